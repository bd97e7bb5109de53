/*
 * Keeps the look, handles and mouse dragging of a user's drawing, leaving the points themselves to
 * derived classes through GetPoint, MovePoint and CommitMove. UpdateGeometry turns the points into
 * handle squares, which hit testing, hovering, pressing and painting then read, so handles are
 * right only after it has run for the current transform. A press chooses the drag mode, moves
 * apply offsets step by step to the items alone, and the release writes to the objects or removes
 * a point. The ItemIsMovable flag doubles as the lock that the paint and the move, press and
 * release handlers test.
 */
#include "gui/graphics/GraphicsObjectItem.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/SharedPaintTools.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/SceneWidget.h"

#include "presentation/GraphicsObject.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>

#include <cmath>

namespace hl::gui {

GraphicsObjectItem::GraphicsObjectItem(
    presentation::GraphicsObject* object, SceneWidget& sceneWidget, QGraphicsItem* parent)
    : GraphicsItem(sceneWidget, parent)
    , m_object(object)
{
    if (object) {
        m_brush = GetSharedBrush(object->color().GetValue());
        const QRgb stroke = object->strokeColor().GetValue();
        m_strokeBrush = GetSharedBrush(stroke);
        m_strokeWidth = object->strokeWidth();
        // The width is in pixels, whatever the zoom.
        m_pen = GetSharedPen(stroke, m_strokeWidth, true);
    } else {
        // Without an object the item fills white with a black outline, at the default stroke width
        // of 0.0.
        m_brush = QBrush(QColor(Qt::white));
        m_strokeBrush = QBrush(QColor(Qt::black));
        m_pen = QPen(m_strokeBrush, m_strokeWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        m_pen.setCosmetic(true);
    }
    m_showHandles = true;
    setAcceptHoverEvents(true);
    // The flag and opacity changes below call itemChange while the item is still being built, so
    // an override in a derived class is not reached by them.
    SetLocked(object && object->locked());
    // An item starts opaque; each change of the opacity goes through
    // itemChange.
    const double opacity = object ? object->opacity() : 1.0;
    if (opacity != 1.0) {
        setOpacity(opacity);
    }
    SetPixelMargin(5);
}

void GraphicsObjectItem::SetLocked(bool locked)
{
    // Both in one change: each change of the flags goes through itemChange.
    GraphicsItemFlags itemFlags = flags();
    itemFlags.setFlag(ItemIsSelectable, !locked);
    itemFlags.setFlag(ItemIsMovable, !locked);
    setFlags(itemFlags);
    // With no accepted buttons, a press passes a locked item by and can reach what lies below.
    // Hover events still arrive, which is why hoverMoveEvent tests the flag itself.
    setAcceptedMouseButtons(locked ? Qt::NoButton : Qt::AllButtons);
}

void GraphicsObjectItem::MoveAllPoints(const QPointF& sceneOffset, const QPoint& pixelOffset)
{
    for (int index = 0; index < GetPointCount(); ++index) {
        MovePoint(index, sceneOffset, pixelOffset);
    }
}

void GraphicsObjectItem::UpdateGeometry(const QTransform& viewTransform)
{
    // Cleared before the early return, so that GetRect is empty while handles are hidden and no
    // old bounds are united with the new ones.
    m_handleBounds = QRectF();
    if (!m_showHandles) {
        return;
    }
    const int count = GetPointCount();
    if (count < 0) {
        throw std::length_error("negative point count");
    }
    m_handles.resize(count);
    const QTransform inverse = viewTransform.inverted();
    const QTransform toItem = sceneTransform().inverted();
    for (int index = 0; index < count; ++index) {
        const QPointF pixel = viewTransform.map(GetPoint(index));
        // The square is laid out in view pixels and mapped back, so it keeps its size at every
        // zoom: a point at pixel (100, 50) gets x from 96 to 105 and y from 46 to 55. The handle
        // is kept in scene units, but the bounds need item units, hence the second mapping through
        // toItem.
        const QRectF handle = inverse.mapRect(QRectF(pixel.x() - 4.0, pixel.y() - 4.0, 9.0, 9.0));
        m_handles[index] = handle;
        m_handleBounds = m_handleBounds.united(toItem.mapRect(handle));
    }
}

QRectF GraphicsObjectItem::GetSceneRect() const
{
    if (GetPointCount() < 2) {
        return {};
    }
    // Normalized first, as the comparisons below rely on left not exceeding right. The edges are
    // grown one by one because uniting with a point's zero-sized rectangle would leave the bounds
    // unchanged.
    QRectF rect = QRectF(GetPoint(0), GetPoint(1)).normalized();
    for (int index = 2; index < GetPointCount(); ++index) {
        const QPointF point = GetPoint(index);
        rect.setLeft(std::min(rect.left(), point.x()));
        rect.setRight(std::max(rect.right(), point.x()));
        rect.setTop(std::min(rect.top(), point.y()));
        rect.setBottom(std::max(rect.bottom(), point.y()));
    }
    // All points coincide: there is no length to derive a width or height from.
    if (rect.isNull()) {
        return rect;
    }
    // A straight vertical or horizontal line gets a square around it, so that the result has an
    // area. A vertical line at x = 3 of height 10 becomes x from -2 to 8; its width is then 10.
    if (utils::AreEqual(rect.width(), 0.0, 1e-9, 1e-9)) {
        rect.adjust(-rect.height() / 2.0, 0.0, rect.height() / 2.0, 0.0);
    }
    if (utils::AreEqual(rect.height(), 0.0, 1e-9, 1e-9)) {
        rect.adjust(0.0, -rect.width() / 2.0, 0.0, rect.width() / 2.0);
    }
    return rect;
}

bool GraphicsObjectItem::HitHandle(const QPointF& scenePosition, int& index) const
{
    index = -1;
    if (!m_showHandles) {
        return false;
    }
    for (int handle = 0; handle < m_handles.size(); ++handle) {
        // Where handles overlap, the one with the lowest index wins.
        if (m_handles[handle].contains(scenePosition)) {
            index = handle;
            return true;
        }
    }
    return false;
}

std::optional<QPointF> GraphicsObjectItem::FindPointOnSegment(
    const QPointF& scenePosition, const QPointF& a, const QPointF& b) const
{
    const QTransform view = GetViewTransform();
    const QPointF p = view.map(scenePosition);
    const QPointF pa = view.map(a);
    const QPointF pb = view.map(b);
    const QPointF d = pb - pa;
    const double length2 = QPointF::dotProduct(d, d);
    // The position along the segment, 0 at a and 1 at b, clamped so that the nearest point never
    // leaves it. In pixels, with a (0, 0), b (10, 0) and the position (4, 3), t is 40 / 100 = 0.4,
    // the nearest point (4, 0) and the distance 3, which is a hit. A segment of no length takes a
    // itself instead of dividing by zero.
    const double t = length2 > 0.0 ? std::clamp(QPointF::dotProduct(p - pa, d) / length2, 0.0, 1.0) : 0.0;
    const QPointF nearest = pa + t * d;
    if (QLineF(nearest, p).length() >= 4.5) {
        return std::nullopt;
    }
    return view.inverted().map(nearest);
}

void GraphicsObjectItem::PreparePainter(QPainter& painter) const
{
    // The scene hands the painter over at the item's own opacity (a dimmed
    // item at less); setting it here would undo the dimming.
    painter.setPen(m_pen);
    if (m_brush.style() == Qt::TexturePattern) {
        QBrush brush = m_brush;
        // Cancels the painter's transform for the texture, so that its pattern neither scales nor
        // shifts with the view. It is done on a copy, as m_brush must not gather a further
        // transform at each paint.
        brush.setTransform(brush.transform() * painter.worldTransform().inverted());
        painter.setBrush(brush);
    } else {
        painter.setBrush(m_brush);
    }
}

bool GraphicsObjectItem::IsPlainBrush(const QBrush& brush)
{
    return brush.style() == Qt::NoBrush || brush.style() == Qt::SolidPattern;
}

bool GraphicsObjectItem::HasPlainBrushes() const
{
    return IsPlainBrush(m_brush) && IsPlainBrush(m_pen.brush());
}

bool GraphicsObjectItem::CanCachePaint() const
{
    return !GetSceneWidget().IsPrinting();
}

bool GraphicsObjectItem::contains(const QPointF& point) const
{
    if (GraphicsItem::contains(point)) {
        return true;
    }
    // Handles reach beyond the item's shape and must still take the mouse; they are in scene
    // units, unlike the point passed in.
    const QPointF scene = mapToScene(point);
    for (const QRectF& handle : m_handles) {
        if (handle.contains(scene)) {
            return true;
        }
    }
    return false;
}

void GraphicsObjectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    if (!isSelected() || !(flags() & ItemIsMovable) || !m_showHandles || GetSceneWidget().IsPrinting()) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(Qt::black, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setCompositionMode(QPainter::CompositionMode_Xor);
    // The painter arrives in item units, while the handles are in scene units.
    painter->setTransform(GetViewTransform());
    for (const QRectF& handle : m_handles) {
        painter->drawRect(handle);
    }
    painter->restore();
}

void GraphicsObjectItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (!(flags() & ItemIsMovable)) {
        return;
    }
    int index = -1;
    if (isSelected() && HitHandle(event->scenePos(), index)) {
        setCursor(Qt::CrossCursor);
    } else {
        setCursor(Qt::SizeAllCursor);
    }
}

void GraphicsObjectItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* /*event*/)
{
    unsetCursor();
}

void GraphicsObjectItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!(flags() & ItemIsMovable)) {
        event->ignore();
        return;
    }
    m_pressScenePos = event->scenePos();
    m_lastScenePos = event->scenePos();
    m_pressScreenPos = event->screenPos();
    m_lastScreenPos = event->screenPos();
    int index = -1;
    // Handles count only on a selected item, as only there are they painted; otherwise the press
    // starts a drag of the whole selection.
    if (isSelected() && HitHandle(event->scenePos(), index)) {
        m_dragMode = DragMode::DragPoint;
        m_handleIndex = index;
    } else {
        m_dragMode = DragMode::DragObjects;
    }
    event->accept();
}

void GraphicsObjectItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!(flags() & ItemIsMovable) || m_dragMode == DragMode::NoDrag) {
        return;
    }
    const QPointF sceneOffset = event->scenePos() - m_lastScenePos;
    const QPoint pixelOffset = event->screenPos() - m_lastScreenPos;
    if (m_dragMode == DragMode::DragObjects) {
        // Moves what is selected at this moment, so the pressed item moves only if it is among
        // them. Selected items of other kinds stay where they are.
        for (QGraphicsItem* item : GetSceneWidget().GetSelectedItems()) {
            if (auto* objectItem = dynamic_cast<GraphicsObjectItem*>(item)) {
                objectItem->MoveAllPoints(sceneOffset, pixelOffset);
                objectItem->Update();
            }
        }
    } else {
        MovePoint(m_handleIndex, sceneOffset, pixelOffset);
        Update();
    }
    // Offsets run from the previous event, not from the press: scene x going 10, 13, 14 moves by 3
    // and then 1. Without this step, earlier movement would be added again.
    m_lastScenePos = event->scenePos();
    m_lastScreenPos = event->screenPos();
}

void GraphicsObjectItem::CommitSelectedMoves()
{
    // Encloses the transactions of the single CommitMove calls, so that the drag ends as one
    // change. Should one of them throw, Commit is not reached.
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (QGraphicsItem* item : GetSceneWidget().GetSelectedItems()) {
        if (auto* objectItem = dynamic_cast<GraphicsObjectItem*>(item)) {
            objectItem->CommitMove();
        }
    }
    transaction->Commit(QCoreApplication::translate("hl::gui::GraphicsObjectItem", "Move objects"));
}

void GraphicsObjectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!(flags() & ItemIsMovable)) {
        return;
    }
    const DragMode mode = m_dragMode;
    // Reset before any commit or removal, so that code called from there already sees the drag as
    // ended.
    m_dragMode = DragMode::NoDrag;
    if (mode == DragMode::NoDrag) {
        return;
    }
    // Compares only the press and release positions: a drag that returns exactly to its start
    // counts as a click, unless m_forceCommit is set.
    const bool moved = event->scenePos() != m_pressScenePos;
    if (moved || m_forceCommit) {
        CommitSelectedMoves();
    } else if (mode == DragMode::DragPoint) {
        RemovePoint(m_handleIndex);
    }
}

void GraphicsObjectItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    presentation::GraphicsObject* object = GetObject();
    event->setAccepted(object != nullptr);
    if (!object) {
        return;
    }
    // Only a cancel is swallowed here; any other exception passes on to the caller.
    try {
        RunObjectDialog(*object, nullptr);
    } catch (const utils::UserCancelledException&) {
        // Cancelled: the dialog rolled its own transaction back.
    }
}

} // namespace hl::gui
