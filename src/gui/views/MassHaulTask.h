#pragma once

#include "gui/views/IntervalPolygons.h"
#include "gui/views/MassHaulItem.h"
#include "gui/views/MassHaulTaskRecord.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QTransform>
#include <QPen>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QStringList>

#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace hl::domain {
class Material;
class Task;
}

namespace hl::gui {

class MassHaulTaskLayerItem;
class MassHaulView;

// The amounts of one task in the mass-haul diagram, stacked on the amounts
// below it: hatched where unhauled, solid where hauled. Source materials are
// drawn above the centre line, the others below, 2 pixels off the line.
class MassHaulTask : public MassHaulItem {
public:
    // What the item paints of its amounts, made from them alone: a build
    // makes those of thousands of items on several threads.
    using Shape = MassHaulTaskShape;
    // upper: drawn above the centre line, as the item of a source task.
    static Shape MakeShape(AmountPieces base, const AmountMap& hauled, AmountMap amounts, bool upper);

    // The shape made for the task's side, its maps in normalised scene
    // heights along the axis; showsLabel: the view's settings show the
    // labels of tasks; upper and color as the task's material gives them
    // (see GetMassHaulTaskColor), which a build looks up once for all.
    MassHaulTask(MassHaulView& view, const domain::Task& task, Shape shape, bool showsLabel, bool upper,
        const QColor& color);
    // The item of a task the layer paints, from its record, which it holds
    // while it lives: it paints nothing itself.
    MassHaulTask(MassHaulView& view, MassHaulTaskLayerItem& layer, MassHaulTaskRecord record);
    ~MassHaulTask() override;

    const domain::Task& GetTask() const { return *m_record.task; }
    // What the item paints, as a layer would paint it.
    const MassHaulTaskRecord& GetRecord() const { return m_record; }
    // The record given back, for the layer to paint again; the item goes.
    MassHaulTaskRecord TakeRecord() { return std::move(m_record); }
    // The layer that paints the item's amounts; null where it paints them
    // itself.
    const MassHaulTaskLayerItem* GetLayer() const { return m_layer; }
    // The item made by the layer paints its amounts itself in its own place
    // among the items, and the layer leaves them out: as the amounts were
    // painted before the layer, to compare with.
    void SetPaintsOwnAmounts(bool own);
    bool PaintsOwnAmounts() const { return !m_layer || m_paintsOwn; }
    // What the view made the item from, as one number (see
    // MakeMassHaulTaskInputKey): a rebuild keeps an item made from the same.
    std::size_t GetInputKey() const { return m_record.inputKey; }
    void SetInputKey(std::size_t key) { m_record.inputKey = key; }
    bool ShowsLabel() const { return m_record.showsLabel; }
    // For a task that changed where the item shows the same inputs: whether
    // its colour, label and font are still those painted. The tool tip is
    // made again when next asked.
    bool KeepsLook();
    bool IsUpper() const { return m_record.upper; }
    // The item shows other amounts of the same task, in its place in the
    // scene: the arrows that end at it stay theirs.
    void SetAmounts(Shape shape);
    // Along the axis, as the item shows them, as the pieces of their map.
    std::span<const AmountPiece> GetAmounts() const { return m_record.GetAmounts(); }
    const PackedPolygons& GetPolygons() const { return m_record.polygons; }
    // Made again where they are not kept: valid until the next call on the
    // thread.
    const PackedPolygons& GetHauledPolygons() const;
    const QPainterPath& GetHauledPath() const;
    // Made at the first call: most items are too small to show it.
    const QString& GetLabel() const;
    // Made when first hovered, and then kept as the item's tool tip.
    QString GetToolTip() const;

    QPointF GetHaulPoint(double x, bool upper) const override;
    const domain::Location* GetLocation() const override;
    const domain::Object* GetObject() const override;
    double GetBaseOffset() const override
    {
        EnsureGeometry();
        return m_baseOffset;
    }
    QPointF GetAnchorPoint() const override { return GetCenter(); }

    QRectF GetSceneRect() const override;
    QPainterPath GetPath() const override { return GetScenePath(); }
    void UpdateGeometry(const QTransform& viewTransform) override;
    QRectF GetRect() const override { return m_record.rect; }
    // The bounds stay at every scale; only the offset from the centre line
    // and the outline's reach, sized in pixels, wait for a new scale.
    bool GetScaleFreeBounds(QRectF& rect, double& reachPixels) const override;
    bool MayPaintOver(const QRectF& sceneRect) const override;
    QPainterPath shape() const override { return GetScenePath(); }
    // Its paint changes nothing of it but the label's measures, and those
    // under the lock of BandedSceneRender; the texts are laid out and
    // painted by each thread in fonts of its own.
    WorkerPaint GetWorkerPaint() const override { return WorkerPaint::AnyThreads; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void TakeShape(Shape shape);
    // Tells the scene of the area the polygons paint.
    void InvalidatePainted();
    bool HasGeometry() const { return m_reachWidth >= 0.0; }
    const QPainterPath& GetScenePath() const;

    MassHaulView* m_view;
    MassHaulTaskLayerItem* m_layer = nullptr;
    // What the item paints, as the layer of many tasks' amounts keeps it.
    MassHaulTaskRecord m_record;
    // Two pixels in scene units, off the centre line; also how far up and
    // down the outline reaches past the polygons in place.
    double m_baseOffset = 0.0;
    // How far across the outline reaches, in scene units, once the
    // geometry is made; below zero before.
    double m_reachWidth = -1.0;
    // In scene units, made when asked: the frame paints the paths in
    // device pixels, made straight from the polygons.
    struct ScenePaths;
    mutable std::unique_ptr<ScenePaths> m_scenePaths;
    bool m_paintsOwn = false;
};

// The base, hauled amounts and amounts of a task's item, to the bit, as one
// number.
std::size_t MakeMassHaulTaskInputKey(const AmountPieces& base, const AmountMap& hauled, const AmountMap& amounts);
// The colour of the amounts of a task of the material (none: gray).
QColor GetMassHaulTaskColor(const domain::Material* material);
// The properties of a task's tool tip in the mass-haul diagram.
const QStringList& GetMassHaulTaskToolTipProperties();
// The value of the piece holding x, or of the piece ending exactly at x.
std::optional<double> ReadAmountAt(const AmountMap& map, double x);
std::optional<double> ReadAmountAt(std::span<const AmountPiece> pieces, double x);
// The position nearest x where the pieces are positive: x itself inside
// such a piece, else the nearer end of the positive pieces around it (a tie
// goes right); none when nothing is positive.
std::optional<double> NearestAmountX(std::span<const AmountPiece> pieces, double x);

} // namespace hl::gui
