#pragma once

#include "gui/views/IntervalPolygons.h"

#include <QBrush>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class QPainter;
class QPainterPath;

namespace hl::domain {
class Task;
}

namespace hl::gui {

class MassHaulView;
class PixelCoverAbove;

// A brush held as its place among the brushes given so far, in a quarter of
// a QBrush's room beside other small members: the records of thousands of
// tasks share a few colours' brushes.
class MassHaulKeptBrush {
public:
    MassHaulKeptBrush& operator=(const QBrush& brush);
    // The brush given, shared: a default brush where none was.
    const QBrush& Get() const;

private:
    // Zero for none; past it the places in the shared table.
    std::uint32_t m_place = 0;
};

// A rectangle with an edge on the centre line, as the amounts' rectangles
// are, held in three numbers, unaligned: the one on the line is left out.
// It gives back the QRectF it was given, to the bit.
class MassHaulLineRect {
public:
    MassHaulLineRect& operator=(const QRectF& rect);
    operator QRectF() const;
    // As QRectF's, for the code reading the rectangle as one.
    bool isNull() const { return QRectF(*this).isNull(); }
    QPointF center() const { return QRectF(*this).center(); }

private:
    // Left, width and, below the line, the height; above it the top, the
    // height being what reaches from there to the line.
    unsigned char m_numbers[3 * sizeof(double)] = {};
    bool m_above = false;
};

// What the hauled amounts of a task keep where they are not all the
// amounts: their polygons, or the pieces they are made again from over the
// polygons' base, in one block of the heap; nothing where they keep neither,
// as most tasks, hauled nowhere or whole, do.
class MassHaulHauledParts {
public:
    MassHaulHauledParts() = default;
    // The pieces, where given, are kept rather than the polygons: those are
    // made from them.
    MassHaulHauledParts(PackedPolygons polygons, std::span<const AmountPiece> overPolygons);
    MassHaulHauledParts(MassHaulHauledParts&& other) noexcept;
    MassHaulHauledParts& operator=(MassHaulHauledParts&& other) noexcept;
    MassHaulHauledParts(const MassHaulHauledParts&) = delete;
    MassHaulHauledParts& operator=(const MassHaulHauledParts&) = delete;
    ~MassHaulHauledParts();

    bool empty() const { return m_block == 0; }
    // Empty where the pieces are kept.
    const PackedPolygons& GetPolygons() const;
    // Empty where the polygons are kept.
    std::span<const AmountPiece> GetOverPolygons() const;

private:
    // The polygons, or, marked by the lowest bit, the count of the pieces
    // followed by the pieces.
    std::uintptr_t m_block = 0;
};

// The pieces of a task's amounts and, where they are held apart, of the
// base under them, in one block of the heap: ten thousand records hold
// them, most of one or two pieces and no base.
class MassHaulRecordPieces {
public:
    MassHaulRecordPieces() = default;
    MassHaulRecordPieces(std::span<const AmountPiece> amounts, std::span<const AmountPiece> base);
    MassHaulRecordPieces(MassHaulRecordPieces&& other) noexcept;
    MassHaulRecordPieces& operator=(MassHaulRecordPieces&& other) noexcept;
    MassHaulRecordPieces(const MassHaulRecordPieces&) = delete;
    MassHaulRecordPieces& operator=(const MassHaulRecordPieces&) = delete;
    ~MassHaulRecordPieces();

    std::span<const AmountPiece> GetAmounts() const;
    std::span<const AmountPiece> GetBase() const;

private:
    // The two counts, then the amounts' pieces and the base's; or, marked by
    // the lowest bit, the one piece of amounts without a base; 0 for none.
    std::uintptr_t m_block = 0;
};

// What the amounts of one task paint, made from its shape and look: held by
// the task's own item, or by the layer that paints the amounts of thousands
// of tasks from one such record each.
struct MassHaulTaskRecord {
    // What painting the label needs, made for the first label painted.
    struct LabelPaint;

    MassHaulTaskRecord();
    MassHaulTaskRecord(MassHaulTaskRecord&& other) noexcept;
    MassHaulTaskRecord& operator=(MassHaulTaskRecord&& other) noexcept;
    ~MassHaulTaskRecord();

    // Made again where they are not kept: valid until the next call on the
    // thread.
    const PackedPolygons& GetHauledPolygons() const;
    // Made at the first call: most tasks are too small to show it.
    const QString& GetLabel(const MassHaulView& view) const;
    LabelPaint& GetLabelPaint(const QTransform& viewTransform);
    // For a task that changed where the record shows the same inputs:
    // whether its side, colour, label and font are still those painted.
    bool KeepsLook(const MassHaulView& view) const;
    // The base under the amounts at x, as the base pieces give it.
    std::optional<double> ReadBaseAt(double x) const;
    // Where an arrow attaches near the x, on the side facing up (upper) or
    // down; without the gap to the centre line.
    QPointF GetHaulPoint(double x, bool upperSide) const;
    // From the polygons to the scene: mirrored above the centre line and
    // moved off it by the offset.
    QTransform MakePlacement(double baseOffset) const;
    // The scene rectangle of the polygons, without the offset.
    QRectF GetSceneRect() const;
    // The area the polygons paint, their outline and labels with them, at
    // the offset and reach (in scene units) of a scale.
    QRectF GetPaintedRect(double baseOffset, double reachWidth) const;
    // False only where the record surely paints nothing over the scene
    // rectangle: its bounds reach from the centre line to the top of the
    // stack, over the amounts below, but it paints only its polygons, their
    // outline and the labels inside them.
    bool MayPaintOver(const QRectF& sceneRect, double baseOffset, double reachWidth) const;

    // The pieces of the amounts' map.
    std::span<const AmountPiece> GetAmounts() const { return pieces.GetAmounts(); }

    const domain::Task* task = nullptr;
    // The amounts, and the base held apart, as most tasks keep none: none
    // once its polygons are made when the amounts lie in one piece, the
    // polygons' base sides then hold it.
    MassHaulRecordPieces pieces;
    PackedPolygons polygons;
    MassHaulHauledParts hauled;
    // What the view made the record from (see MakeMassHaulTaskInputKey).
    std::size_t inputKey = 0;
    // Made with the first label that is not empty, which it holds.
    mutable std::unique_ptr<LabelPaint> labelPaint;
    // From the centre line to the top of the stack, in scene units.
    MassHaulLineRect rect;
    // Together, as thousands of records hold them.
    bool baseInPolygons : 1 = false;
    // The hauled amounts are all the amounts.
    bool hauledWhole : 1 = false;
    bool showsLabel : 1 = false;
    // Drawn above the centre line, as the amounts of a source task.
    bool upper : 1 = false;
    // Apart from the others: it is set while other threads paint the
    // record.
    mutable bool labelMade = false;
    // The hatch is made in its colour when painted, in device pixels.
    MassHaulKeptBrush solidBrush;
};

// What a task paints of its amounts, made from them alone: a build makes
// those of thousands of tasks on several threads.
struct MassHaulTaskShape {
    AmountPieces base;
    bool baseInPolygons = false;
    AmountPieces amounts;
    PackedPolygons polygons;
    PackedPolygons hauledPolygons;
    bool hauledWhole = false;
    // The hauled amounts, where their polygons are made again from them on
    // the base the polygons keep, as they were: then the hauled polygons
    // are not kept.
    AmountPieces hauledOverPolygons;
    QRectF rect;
    // As the record made of the shape gives them.
    const PackedPolygons& GetHauledPolygons() const;
};
// The record's amounts and what it paints of them become the shape's.
void TakeMassHaulTaskShape(MassHaulTaskRecord& record, MassHaulTaskShape shape);

// How a frame paints records.
struct MassHaulTaskPaint {
    const MassHaulView* view = nullptr;
    // Two pixels in scene units, off the centre line, up for the upper side.
    double baseOffset = 0.0;
    bool printing = false;
    // The pixels that items painted later cover opaque; null for none.
    const PixelCoverAbove* cover = nullptr;
    QTransform viewTransform;
};

// Paints the amounts of the record: hatched where unhauled, solid where
// hauled, outlined, with the label inside them where it fits. It changes
// nothing of the record but its label's measures, under the lock of
// BandedSceneRender: it may paint on worker threads.
void PaintMassHaulTask(QPainter& painter, MassHaulTaskRecord& record, const MassHaulTaskPaint& paint);
// The hauled polygons as kept, or made again from the hauled pieces over
// the polygons' base (valid until the next call on the thread).
const PackedPolygons& ReadHauledPolygons(const PackedPolygons& polygons, const PackedPolygons& hauled,
    std::span<const AmountPiece> hauledOver, bool whole);
// The polygons moved into place as closed subpaths of a path.
QPainterPath MakePlacedPath(const PackedPolygons& polygons, const QTransform& placement);
// The offset off the centre line, two pixels, at the view's transform, for
// the upper side or the lower.
double MakeMassHaulBaseOffset(const QTransform& viewTransform, bool upper);
// How far across the outline reaches past the polygons, in scene units.
double MakeMassHaulReachWidth(const QTransform& viewTransform);

} // namespace hl::gui
