/*
 * Shows a closed ring of points and lets the user edit its vertices. Edits change m_points, while
 * painting and hit tests work from m_shapePoints, the copy taken by UpdateGeometry, so an edit
 * shows only after the geometry is updated. Pixel polygon, area and outline band are made from
 * that copy when first needed. Hovering picks the edge and the index for a new vertex, a press
 * inserts it, and CommitMove writes the whole ring to the polygon in one transaction.
 */
#include "gui/graphics/PolygonGraphicsItem.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/SceneWidget.h"

#include "presentation/Polygon.h"
#include "utils/Exception.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>

namespace hl::gui {

namespace {

constexpr double OutlineBand = 9.0;
constexpr double MarkerHalf = 4.5;

QPolygonF ToPolygon(const presentation::Polygon::Points& points)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<int>(points.size()));
    for (const geometry::Point& point : points) {
        polygon.append(QPointF(point.x, point.y));
    }
    return polygon;
}

} // namespace

PolygonGraphicsItem::PolygonGraphicsItem(presentation::Polygon& polygon, SceneWidget& sceneWidget, QGraphicsItem* parent)
    : GraphicsObjectItem(&polygon, sceneWidget, parent)
    , m_polygon(&polygon)
    , m_points(ToPolygon(polygon.points()))
{
    setFlag(ItemIsFocusable, true);
}

// Leaves m_polygon null: such an item can be shown, but CommitMove and RemovePoint assert on it.
PolygonGraphicsItem::PolygonGraphicsItem(const QPolygonF& points, SceneWidget& sceneWidget, QGraphicsItem* parent)
    : GraphicsObjectItem(nullptr, sceneWidget, parent)
    , m_points(points)
{
    setFlag(ItemIsFocusable, true);
}

void PolygonGraphicsItem::SetInsertMarker(const QPointF& point, int index)
{
    // Hover moves arrive in quick succession; a repaint is asked for only when the marker differs.
    if (point != m_insertPoint || index != m_insertIndex) {
        m_insertPoint = point;
        m_insertIndex = index;
        update();
    }
}

void PolygonGraphicsItem::ClearInsertMarker()
{
    SetInsertMarker(QPointF(), -1);
}

void PolygonGraphicsItem::UpdateGeometry(const QTransform& viewTransform)
{
    GraphicsObjectItem::UpdateGeometry(viewTransform);
    // Dropped even on the early return below, where the transform may still have moved.
    m_pixelPolygonMade = false;
    // Area and outline band are in scene units; stroking thousands of
    // outlines again on every scroll step made panning a map stall.
    if (m_shapeMade && m_shapePoints == m_points && HasSameScale(viewTransform, m_shapeTransform)) {
        return;
    }
    m_shapeMade = true;
    m_shapePoints = m_points;
    m_shapeTransform = viewTransform;
    // The band is stroked at the first hit test: a rebuild of thousands of
    // polygons, each stroked, cost more than all else they do.
    m_area.reset();
    m_outline.reset();
}

const QPolygonF& PolygonGraphicsItem::GetPixelPolygon()
{
    // Mapped from the scene at the very transform a view opened there
    // maps with, so a scrolled view paints what that view paints.
    const QTransform& transform = GetSceneWidget().GetTransform();
    // The transform is compared as well as the flag, since a scroll may change it without a call
    // to UpdateGeometry.
    if (!m_pixelPolygonMade || m_pixelTransform != transform) {
        m_pixelPolygon = transform.map(m_shapePoints);
        m_pixelTransform = transform;
        m_pixelPolygonMade = true;
    }
    return m_pixelPolygon;
}

const QPainterPath& PolygonGraphicsItem::GetArea() const
{
    if (!m_area) {
        QPainterPath area;
        area.addPolygon(m_shapePoints);
        area.closeSubpath();
        area.setFillRule(Qt::OddEvenFill);
        m_area = std::move(area);
    }
    return *m_area;
}

const QPainterPath& PolygonGraphicsItem::GetOutline() const
{
    if (!m_outline) {
        QPainterPath ring;
        // Stroked in pixels and mapped back, so the band keeps its width on screen at any zoom: at
        // a scale of 3, its 9 pixels become 3 scene units, half of them on either side of the
        // edge.
        ring.addPolygon(m_shapeTransform.map(m_shapePoints));
        ring.closeSubpath();
        QPainterPathStroker stroker;
        stroker.setWidth(OutlineBand);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        m_outline = m_shapeTransform.inverted().map(stroker.createStroke(ring));
    }
    return *m_outline;
}

QRectF PolygonGraphicsItem::GetRect() const
{
    // Uses the points as edited, not m_shapePoints, so that a vertex dragged outward is already
    // covered.
    return GraphicsObjectItem::GetRect().united(m_points.boundingRect());
}

void PolygonGraphicsItem::MovePoint(int index, const QPointF& sceneOffset, const QPoint& /*pixelOffset*/)
{
    // Changes the item's copy alone; the polygon keeps its old points until CommitMove.
    m_points[index] += sceneOffset;
}

void PolygonGraphicsItem::CommitMove()
{
    HL_ASSERT(m_polygon);
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    presentation::Polygon::Points points;
    points.reserve(static_cast<std::size_t>(m_points.size()));
    for (const QPointF& point : m_points) {
        points.emplace_back(point.x(), point.y());
    }
    m_polygon->SetPoints(points);
    transaction->Commit(QCoreApplication::translate("hl::gui::PolygonGraphicsItem", "Move polygon"));
}

void PolygonGraphicsItem::RemovePoint(int index)
{
    HL_ASSERT(m_polygon);
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // Only the polygon loses the point here; m_points is left as it is.
    m_polygon->RemovePoint(index);
    transaction->Commit(QCoreApplication::translate("hl::gui::PolygonGraphicsItem", "Delete polygon point"));
}

bool PolygonGraphicsItem::contains(const QPointF& point) const
{
    // The outline comes second, so a point that the base class accepts never causes the band to be
    // stroked.
    return GraphicsObjectItem::contains(point) || GetOutline().contains(point);
}

void PolygonGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    const QPolygonF& pixels = GetPixelPolygon();
    // The pen reaches beyond the ring, so the bounds are padded by it.
    const QRectF bounds = ItemPaintCache::PadForPen(pixels.boundingRect(), GetPen());
    if (!PaintKept(*painter, bounds)) {
        painter->save();
        PreparePainter(*painter);
        painter->setRenderHint(QPainter::Antialiasing, true);
        // The ring is already in pixels; the painter's transform would map it a second time.
        painter->resetTransform();
        PaintCached(*painter, bounds, HasPlainBrushes(),
            [&pixels](QPainter& target) { target.drawPolygon(pixels, Qt::OddEvenFill); });
        painter->restore();
    }
    if (isSelected() && m_insertIndex >= 0 && GetDragMode() == DragMode::NoDrag) {
        painter->save();
        painter->resetTransform();
        painter->setPen(Qt::gray);
        painter->setBrush(Qt::NoBrush);
        // Only the centre is mapped; the half size is added in pixels, so the square does not grow
        // with the zoom.
        const QPointF p = GetViewTransform().map(m_insertPoint);
        painter->drawRect(QRectF(QPointF(p.x() - MarkerHalf, p.y() - MarkerHalf),
            QPointF(p.x() + MarkerHalf, p.y() + MarkerHalf)));
        painter->restore();
    }
    GraphicsObjectItem::paint(painter, option, widget);
}

void PolygonGraphicsItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    // Cleared first, so that a pointer that has left the edge, or reached a handle, leaves no
    // marker behind.
    ClearInsertMarker();
    int handle = -1;
    // The ring's own points: a derived item may number more handles.
    const int count = static_cast<int>(m_points.size());
    // A handle goes before the edges: at a vertex both adjoining edges are near too, and a marker
    // there would stand in the way of the handle.
    if (isSelected() && count > 0 && !HitHandle(event->scenePos(), handle)) {
        // Edge i runs from point i - 1 to point i, and a new vertex takes index i between them.
        // With 4 points, i = 4 is the closing edge from point 3 to point 0, and index 4 appends.
        // The first edge near enough wins.
        for (int i = 1; i <= count; ++i) {
            const QPointF a = m_points.at((i - 1) % count);
            const QPointF b = m_points.at(i % count);
            if (const std::optional<QPointF> point = FindPointOnSegment(event->scenePos(), a, b)) {
                SetInsertMarker(*point, i);
                break;
            }
        }
    }
    if (m_insertIndex < 0) {
        GraphicsObjectItem::hoverMoveEvent(event);
    } else {
        setCursor(Qt::CrossCursor);
    }
}

void PolygonGraphicsItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    GraphicsObjectItem::hoverLeaveEvent(event);
    // Without this the marker would stay painted, and its index set, after the pointer has gone.
    ClearInsertMarker();
}

void PolygonGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_insertIndex >= 0 && (flags() & ItemIsMovable)) {
        // Inserted before the base class handles the press, so that it already finds the new
        // vertex among the points.
        m_points.insert(m_insertIndex, m_insertPoint);
        SetForceCommit(true);
        Update();
    }
    GraphicsObjectItem::mousePressEvent(event);
}

} // namespace hl::gui
