/*
 * Supplies the rectangle's outline and drawing to the corner item it derives from, which holds the
 * corners and writes them back on a commit.
 */
#include "gui/graphics/RectangleGraphicsItem.h"

#include "utils/Exception.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

namespace hl::gui {

// The corners are taken in the object's order, so x2 below x1 gives a rectangle of negative width.
RectangleGraphicsItem::RectangleGraphicsItem(presentation::Rectangle& rectangle, SceneWidget& sceneWidget, QGraphicsItem* parent)
    : CornerGraphicsItem(&rectangle, QRectF(QPointF(rectangle.x1(), rectangle.y1()), QPointF(rectangle.x2(), rectangle.y2())), sceneWidget, parent)
    , m_rectangle(&rectangle)
{
}

RectangleGraphicsItem::RectangleGraphicsItem(const QRectF& rect, SceneWidget& sceneWidget, QGraphicsItem* parent)
    : CornerGraphicsItem(nullptr, rect, sceneWidget, parent)
{
}

void RectangleGraphicsItem::CommitMove()
{
    // An item made from a bare QRectF has no object to write to.
    HL_ASSERT(m_rectangle);
    WriteCorners(*m_rectangle, QCoreApplication::translate("hl::gui::RectangleGraphicsItem", "Move rectangle"));
}

void RectangleGraphicsItem::AddShape(QPainterPath& path, const QRectF& rect) const
{
    path.addRect(rect);
}

void RectangleGraphicsItem::DrawShape(QPainter& painter, const QRectF& rect) const
{
    painter.drawRect(rect);
}

} // namespace hl::gui
