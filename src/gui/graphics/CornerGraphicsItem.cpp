/*
 * Keeps a drawing as two corners in m_rect and lets handles drag them. Moves change only m_rect;
 * the object is not touched until a derived class calls WriteCorners. Bounds, hit shape and
 * painting work on a normalised copy, while the handles and the stored values keep the order of
 * the corners.
 */
#include "gui/graphics/CornerGraphicsItem.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"

#include "presentation/GraphicsObject.h"
#include "utils/Exception.h"

#include <QPainter>
#include <QPainterPath>

namespace hl::gui {

CornerGraphicsItem::CornerGraphicsItem(
    presentation::GraphicsObject* object, const QRectF& rect, SceneWidget& sceneWidget, QGraphicsItem* parent)
    : GraphicsObjectItem(object, sceneWidget, parent)
    , m_rect(rect)
{
}

void CornerGraphicsItem::SetRect(const QRectF& rect)
{
    m_rect = rect;
    Update();
}

QRectF CornerGraphicsItem::GetRect() const
{
    return GraphicsObjectItem::GetRect().united(m_rect.normalized());
}

// Indices go round the rectangle: 0 is (x1, y1), 1 is (x2, y1), 2 is (x2, y2), 3 is (x1, y2).
// MovePoint relies on the same numbering.
QPointF CornerGraphicsItem::GetPoint(int index) const
{
    switch (index) {
    case 0:
        return {m_rect.left(), m_rect.top()};
    case 1:
        return {m_rect.right(), m_rect.top()};
    case 2:
        return {m_rect.right(), m_rect.bottom()};
    case 3:
        return {m_rect.left(), m_rect.bottom()};
    default:
        HL_ASSERT(false);
    }
    return {};
}

void CornerGraphicsItem::MovePoint(int index, const QPointF& sceneOffset, const QPoint& /*pixelOffset*/)
{
    // The rectangle is not normalised: left is x1 and top is y1 even when
    // they lie right of or below the other corner.
    const bool first = index == 0 || index == 3;
    const bool top = index == 0 || index == 1;
    if (index < 0 || index > 3) {
        HL_ASSERT(false);
    }
    // Dragging index 1 of a rectangle from 0 to 10 by -15 sets right to -5 and leaves left at 0.
    // The handle still means x2, so the drag goes on without switching corners.
    if (first) {
        m_rect.setLeft(m_rect.left() + sceneOffset.x());
    } else {
        m_rect.setRight(m_rect.right() + sceneOffset.x());
    }
    if (top) {
        m_rect.setTop(m_rect.top() + sceneOffset.y());
    } else {
        m_rect.setBottom(m_rect.bottom() + sceneOffset.y());
    }
}

void CornerGraphicsItem::MoveAllPoints(const QPointF& sceneOffset, const QPoint& /*pixelOffset*/)
{
    m_rect.translate(sceneOffset);
}

QPainterPath CornerGraphicsItem::shape() const
{
    QPainterPath path;
    AddShape(path, m_rect.normalized());
    return path;
}

void CornerGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // The rectangle is mapped to view pixels here, which is why the painter's transform is reset
    // before drawing; keeping it would apply a transform twice.
    const QRectF rect = GetViewTransform().mapRect(m_rect.normalized());
    const QRectF bounds = ItemPaintCache::PadForPen(rect, GetPen());
    if (!PaintKept(*painter, bounds)) {
        painter->save();
        PreparePainter(*painter);
        painter->resetTransform();
        painter->setRenderHint(QPainter::Antialiasing, true);
        PaintCached(*painter, bounds, HasPlainBrushes(), [this, &rect](QPainter& target) { DrawShape(target, rect); });
        painter->restore();
    }
    // Runs whether or not the shape was drawn above, and after the restore, so the base gets the
    // painter in the state it came in.
    GraphicsObjectItem::paint(painter, option, widget);
}

void CornerGraphicsItem::WriteCorners(presentation::GraphicsObject& object, const QString& description) const
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // x1 may be greater than x2 after a drag across the opposite edge; it is written that way.
    object.SetProperty("x1", m_rect.left());
    object.SetProperty("y1", m_rect.top());
    object.SetProperty("x2", m_rect.right());
    object.SetProperty("y2", m_rect.bottom());
    transaction->Commit(description);
}

} // namespace hl::gui
