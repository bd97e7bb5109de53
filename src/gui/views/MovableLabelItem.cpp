/*
 * Wraps a label in a scene item of its own that follows another item's path. The item keeps no
 * layout or text itself: it fetches the base item's path at each layout, paint and drag and hands
 * it to the label, along with the mouse events. The base item must not be null and must outlive
 * those calls. Bounds at every scale come from the base item's bounds, shifted between the two
 * items' positions.
 */
#include "gui/views/MovableLabelItem.h"

#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/TaskItem.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>

namespace hl::gui {

MovableLabelItem::MovableLabelItem(GraphicalView& view, GraphicsItem* baseItem, const QString& text,
    bool defaultHinting, domain::Object& object, const QString& key, const QStringList& toolTipProperties,
    double defaultPosition)
    : GraphicsItem(*view.GetSceneWidget())
    , m_baseItem(baseItem)
    , m_label(view, *this, text, defaultHinting, object, key, toolTipProperties, defaultPosition)
{
    setAcceptHoverEvents(true);
    setFlag(ItemIsSelectable, true);
    SetPixelMargin(MovableLabel::GetPixelMargin());
    if (auto* taskItem = dynamic_cast<TaskItem*>(baseItem)) {
        taskItem->AddFollower(*this);
    }
}

MovableLabelItem::Label::Label(GraphicalView& view, MovableLabelItem& item, const QString& text, bool defaultHinting,
    domain::Object& object, const QString& key, const QStringList& toolTipProperties, double defaultPosition)
    : MovableLabel(item, text, defaultHinting, object, key, defaultPosition)
    , m_view(&view)
    , m_object(&object)
    , m_key(key)
    , m_toolTipProperties(toolTipProperties)
{
}

bool MovableLabelItem::Label::GetTextBounds(QRectF& rect, double& reachPixels) const
{
    // The cast is unchecked: it holds while the host is the MovableLabelItem given to the
    // constructor, so SetHost() must not pass another type.
    const auto& item = static_cast<const MovableLabelItem&>(GetHost());
    const GraphicsItem& base = *item.m_baseItem;
    QRectF baseRect;
    double baseReach = 0.0;
    if (!base.GetScaleFreeBounds(baseRect, baseReach)) {
        return false;
    }
    // The text is laid out on the base's path as in the scene.
    if (!base.IsOnlyMoved() || !item.IsOnlyMoved()) {
        return false;
    }
    // From the base's units to the scene, then into the item's: with the base at (100, 50) and the
    // item at (20, 10), the shift is (80, 40).
    rect = baseRect.translated(base.pos() - item.pos());
    reachPixels = GetReachPixels(baseReach);
    return true;
}

bool MovableLabelItem::Label::GetPathSceneBounds(QRectF& sceneRect, double& reachPixels) const
{
    const auto& item = static_cast<const MovableLabelItem&>(GetHost());
    const GraphicsItem& base = *item.m_baseItem;
    QRectF baseRect;
    // On false, reachPixels may already be overwritten, unlike in GetTextBounds().
    if (!base.GetScaleFreeBounds(baseRect, reachPixels) || !base.IsOnlyMoved() || !item.IsOnlyMoved()) {
        return false;
    }
    sceneRect = baseRect.translated(base.pos() - item.pos());
    sceneRect.translate(item.pos());
    return true;
}

bool MovableLabelItem::GetScaleFreeBounds(QRectF& rect, double& reachPixels) const
{
    return !m_label.IsPressed() && m_label.GetTextBounds(rect, reachPixels);
}

bool MovableLabelItem::Reuse(const QString& text, domain::Object& object, const QString& key, double defaultPosition)
{
    // Qt sends a second quick press as a double click, so the item can hold the mouse without a
    // Press().
    if (m_label.IsPressed() || (scene() && scene()->mouseGrabberItem() == this)) {
        return false;
    }
    // The result can be ignored, as a pressed label was turned away above.
    m_label.Reuse(text, object, key, defaultPosition);
    // A tip or cursor left from the last hover would belong to the old text.
    if (!toolTip().isEmpty()) {
        setToolTip(QString());
    }
    if (hasCursor()) {
        unsetCursor();
    }
    return true;
}

void MovableLabelItem::UpdateGeometry(const QTransform& viewTransform)
{
    m_label.UpdateGeometry(viewTransform, m_baseItem->GetPath(), IsMakingDeferredGeometry());
}

void MovableLabelItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    if (m_label.IsCrowded()) {
        return;
    }
    m_label.Paint(*painter, m_baseItem->GetPath());
}

void MovableLabelItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    m_label.HoverMove();
    GraphicsItem::hoverMoveEvent(event);
}

void MovableLabelItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_label.Press();
    // Accepting makes this item the mouse grabber, so moves and the release arrive here; the base
    // class's own press handling is skipped.
    event->accept();
}

void MovableLabelItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    m_label.Move(event->scenePos(), m_baseItem->GetPath());
}

void MovableLabelItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* /*event*/)
{
    m_label.Release();
}

void MovableLabelItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* /*event*/)
{
    m_label.DoubleClick();
}

} // namespace hl::gui
