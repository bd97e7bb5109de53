#pragma once

#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/HaulArrowPaths.h"
#include "gui/graphics/KeptTransform.h"
#include "gui/views/MassHaulEnd.h"

#include <QBrush>
#include <QLocale>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hl::domain {
class Haul;
class Material;
}

namespace hl::gui {

class MassHaulView;
class PixelCoverAbove;
class TextAtLayout;
class TextBoundsMemo;

// What the arrows of one build read alike, looked up once for all: the keys
// of the label places kept on the hauls, the length unit, the locale, and
// the layouts of labels made so far; and the labels made so far, whose text
// the arrows of the same amounts and distances share.
struct MassHaulArrowShared {
    explicit MassHaulArrowShared(const MassHaulView& view, TextBoundsMemo* labelBounds);

    std::string xKey;
    std::string yKey;
    QString lengthUnit;
    QLocale locale;
    TextBoundsMemo* labelBounds = nullptr;
    mutable QSet<QString> labels;
    // The font the arrows are made in.
    const QFont* font = nullptr;
};

// One group of planned hauls in the mass-haul diagram: an arrow up or down
// from the source end, across at its level and into the destination, as
// wide as the group's share of the largest group of its unit, with a label
// of the amounts and mean distances that the user drags along the arrow and
// up and down; the dragged place is kept on the hauls ("Move haul").
class MassHaulHaul : public GraphicsItem {
public:
    using Hauls = std::vector<const domain::Haul*>;

    // shared, where given, serves the arrows of a build made with it.
    MassHaulHaul(MassHaulView& view, const MassHaulEnd& source, const MassHaulEnd& destination,
        const Hauls& hauls, bool calculated, double largestQuantity, const MassHaulArrowShared* shared = nullptr);
    ~MassHaulHaul() override;

    // Reads the label place kept on the first haul that has one.
    void LoadPosition(const MassHaulView& view, const Hauls& hauls);
    // The automatic level; a kept place wins. With changed, the areas to
    // paint again are added to it, in scene units, for the caller to tell
    // the scene together; an arrow that must be painted whole tells itself.
    void SetLevel(double level, std::vector<QRectF>* changed = nullptr);

    // Whether the arrow, made for the same ends, shows and does what the
    // other made anew does: a rebuild then keeps it instead.
    bool IsSameAs(const MassHaulHaul& other) const;
    const Hauls& GetHauls() const { return m_hauls; }
    // The tool tip is made again when next asked: the hauls' names may
    // have changed.
    void ForgetToolTip();
    // Whether both ends have a place on the axis; the view leaves out an
    // arrow whose centre station lies where the axis shows none.
    bool IsPlaced() const { return m_placed; }
    const MassHaulEnd& GetSource() const { return m_source; }
    // Whether the items place the ends where they did along the axis, as
    // an item that took new amounts over the same stations does.
    bool KeepsEndPlaces() const;
    const MassHaulEnd& GetDestination() const { return m_destination; }
    QPointF GetSourcePoint() const
    {
        EnsureGeometry();
        return m_sourcePoint;
    }
    QPointF GetDestinationPoint() const
    {
        EnsureGeometry();
        return m_destinationPoint;
    }
    double GetLevel() const { return m_level; }
    double GetLabelFraction() const { return m_labelFraction; }
    bool HasStoredPosition() const { return m_hasStoredPosition; }
    // Its label moved by the mouse since the arrow was made: the place it
    // shows may not be its haul's, even where the haul is as it was at the
    // last build (the move undone before the views updated).
    bool IsMovedSinceBuild() const { return m_movedSinceBuild; }
    // Made when asked from the colour and the width: thousands of arrows
    // would each hold a pen of their own.
    QPen GetPen() const;
    const QString& GetLabel() const { return m_label; }
    // The name, the dates and the amounts of the hauls, made anew on each
    // call: the item keeps the one its first hover shows.
    QString GetToolTip() const;
    // In device pixels.
    const QRectF& GetLabelRect() const
    {
        EnsureGeometry();
        return m_labelRect;
    }
    QPainterPath GetLine() const
    {
        EnsureGeometry();
        return m_paths.GetLine();
    }
    // Whether the arrow paints what it kept of its paints at this zoom.
    bool KeepsParts() const
    {
        EnsureGeometry();
        return m_kept != nullptr;
    }

    void UpdateGeometry(const QTransform& viewTransform) override;
    // The arrow's own extent: its bounds reach over the band of levels.
    QRectF GetSceneRect() const override;
    QRectF GetRect() const override { return m_bounds; }
    // The ends' points on their items and the band of levels; the label,
    // the turn before a short drop, the offsets of the ends, the head and
    // the dot are sized in pixels.
    bool GetScaleFreeBounds(QRectF& rect, double& reachPixels) const override;
    bool PaintsSelection() const override { return false; }
    // Without children, and no opacity of its own.
    bool DimsByItsOpacity() const override { return true; }
    bool MayPaintOver(const QRectF& sceneRect) const override;
    void AddOpaquePixels(const QPainter& painter, std::vector<QRect>& pixels) const override;
    QPainterPath shape() const override;
    // The kept parts, the budget for them, the cut line and the label's
    // layout are made before the bands, which read them; each thread paints
    // the label's text from a layout of its own.
    WorkerPaint GetWorkerPaint() const override { return WorkerPaint::AnyThreads; }
    void PrepareWorkerPaint(QPainter& painter) override;
    void PaintOnWorker(QPainter* painter, const QStyleOptionGraphicsItem* option) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // Keeps the parts of the last straight paint, if it could have been
    // kept, as a second paint there would; painter is as the frame's was.
    void KeepWhileIdle(QPainter& painter);
    // Whether the view's idle keeping holds the arrow.
    void SetNotedForKeeping(bool noted) { m_notedForKeeping = noted; }
    // Lets go of the outlines of the bends and the head the straight paint
    // made, most of what it keeps, as its frame ends: a paint at that zoom
    // before the parts are kept makes them again.
    void ReleaseOutlines();
    // Lets go of the image all arrows make their parts on, a quarter of a
    // megabyte, until one makes parts again: once the view kept what its
    // arrows painted, no other may for long.
    static void ReleaseKeepingScratch();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QPointF ToDevice(const QPointF& scenePoint) const;
    void LoadPosition(const Hauls& hauls, const std::string& xKey, const std::string& yKey);
    std::optional<double> GetEndX(const MassHaulEnd& end, double weighted, double quantity, double plain) const;
    // Where the source or destination end attaches as it gives it at the
    // side facing the level, asked again only where the end or that side
    // changed.
    QPointF GetEndPoint(const MassHaulEnd& end, double x, bool source) const;
    // Where the level is drawn, in device pixels, for one at level there.
    double DrawLevel(double level) const;
    // The route in device pixels between the ends (scene units) at the
    // transform, and the centre of the label on it.
    std::vector<QPointF> MakeRoute(const QTransform& viewTransform, const QPointF& source,
        const QPointF& destination, QPointF& labelPoint) const;
    // Those of the route, its head and dot and the label alone, in device
    // pixels.
    QRectF MakeRouteBounds() const;
    // Whether the geometry made for that transform is what the arrow, as it
    // is now, would make again.
    bool IsLaidOutAt(const QTransform& viewTransform) const;
    // Makes the route again at a new level or label place. While the bounds
    // stay, only the areas the arrow painted and paints now are painted
    // again, not all that its bounds cover.
    void Relayout(std::vector<QRectF>* changed);
    // Tells the scene where the arrow paints now, in the picture of the
    // transform it was laid out for; false, telling nothing, where it may
    // have painted at another.
    bool UpdatePaintedAreas();
    // Which of the dot, the head and each corner a move changed.
    struct MovedParts {
        bool dot = true;
        bool head = true;
        std::vector<bool> corners;
    };
    // Where the label and the moved corners, head and dot paint, in device
    // pixels; the legs are left to the move that compares them.
    std::vector<QRectF> MakePaintedAreas(
        const std::vector<QPointF>& route, const QRectF& labelRect, const MovedParts& moved) const;
    // The parts of the arrow as painted at one painter transform, kept
    // from its second paint there; their blend is that of the parts.
    struct KeptPartMaking;
    class KeptPart;
    struct KeptPaint;
    // Whether the painter paints as the kept parts were made for.
    bool CanKeep(const QPainter& painter) const;
    void MakeKept(QPainter& painter);
    void MakeKeptParts(QPainter& painter);
    // False, painting nothing, where the painter is not as they were made for.
    bool PaintKept(QPainter& painter, const PixelCoverAbove& cover) const;
    void PaintStraight(QPainter& painter, const PixelCoverAbove& cover);
    // The label as the straight paint paints it.
    void PaintStraightLabel(QPainter& painter, const PixelCoverAbove& cover);
    // A straight paint in a frame of the view that could have been kept
    // is kept while the view is idle.
    void NoteForKeeping(const QPainter& painter);
    // Whether the last straight paint that could have been kept was at the
    // transform; notes the one painted now.
    bool IsStraightAt(const QTransform& transform) const;
    void NoteStraight(bool keepable, const QTransform& transform);
    // The shape, a drag's offset and a straight paint's transform.
    struct Passing;
    Passing& GetPassing() const;
    // Lets go of it where it holds nothing.
    void DropEmptyPassing() const;
    // The layout of the label for the straight paint, made again where the
    // kept parts let go of it.
    TextAtLayout& GetLabelLayout();
    // The centre of the label at a painter transform.
    QPointF MapLabelPoint(const QTransform& transform) const;
    // Whether the kept parts were made at the transform.
    bool IsKeptAt(const QTransform& transform) const;
    // Whether the straight paint paints the label with the painter as it
    // is, and where its centre lies then after a reset of the transform.
    bool IsLabelPainted(const QPainter& painter, const PixelCoverAbove& cover, QPointF& labelPoint) const;
    // The painter's state for the label, after a reset of its transform.
    void SetLabelPainter(QPainter& painter) const;

    MassHaulView* m_view;
    QBrush m_brush;
    // That of the pen, round-capped and round-joined in the brush.
    double m_penWidth = 1.0;
    // The line, the head and the dot at the source.
    HaulArrowPaths m_paths;
    // What an arrow holds only for a while, apart, as few do at once.
    mutable std::unique_ptr<Passing> m_passing;
    // Over the band of the arrows on the arrow's side, so that moving the
    // level or the label within it keeps them.
    QRectF m_bounds;
    Hauls m_hauls;
    MassHaulEnd m_source;
    MassHaulEnd m_destination;
    // Where the ends attach along the axis, before the items move them.
    double m_sourceX = 0.0;
    double m_destinationX = 0.0;
    QPointF m_sourcePoint;
    QPointF m_destinationPoint;
    // As the ends gave them, and their counts then.
    mutable QPointF m_sourceEndPoint;
    mutable QPointF m_destinationEndPoint;
    QString m_label;
    QRectF m_labelRect;
    double m_labelFraction = 0.5;
    double m_level = 0.0;
    const domain::Haul* m_positionHaul = nullptr;
    // One for all arrows made in the same font.
    const QFont* m_font;
    // Only while the arrow paints straight: the kept parts hold the line
    // they paint.
    std::unique_ptr<TextAtLayout> m_labelLayout;
    std::unique_ptr<KeptPaint> m_kept;
    // The frame the last straight paint that could have been kept was
    // painted in, if any.
    std::uint64_t m_straightFrame = 0;
    mutable std::uint32_t m_sourceEndCount = 0;
    mutable std::uint32_t m_destinationEndCount = 0;
    // Whether the bands of the frame paint the kept parts, as
    // PrepareWorkerPaint found; apart from the bits below, which the gui
    // thread changes while the bands read this.
    bool m_workerKept = false;
    // Together, as thousands of arrows hold them.
    mutable bool m_shapeMade : 1 = false;
    // The side of the line the bounds were made for.
    bool m_boundsBelow : 1 = false;
    bool m_hasStoredPosition : 1 = false;
    bool m_dragging : 1 = false;
    bool m_moved : 1 = false;
    bool m_movedSinceBuild : 1 = false;
    bool m_calculated : 1 = false;
    bool m_placed : 1 = false;
    bool m_painted : 1 = false;
    bool m_keepTried : 1 = false;
    bool m_notedForKeeping : 1 = false;
    // Whether the item holds a tool tip a hover set.
    bool m_toolTipMade : 1 = false;
    // Whether the arrow was painted straight at a transform it could keep
    // its parts at, and in a frame.
    bool m_straightKnown : 1 = false;
    bool m_straightInFrame : 1 = false;
    // Whether the end points above are known, and at which side.
    mutable bool m_sourceEndKnown : 1 = false;
    mutable bool m_sourceEndUpper : 1 = false;
    mutable bool m_destinationEndKnown : 1 = false;
    mutable bool m_destinationEndUpper : 1 = false;
};

// The pen width of a group's arrow in pixels: 3 for the largest group of
// its unit, 1 for a group without quantity.
double GetHaulArrowWidth(double quantity, double largestQuantity);

} // namespace hl::gui
