/*
 * Supplies the outline and painting of an ellipse to the two-corner item, either for a stored
 * ellipse, whose corners CommitMove writes back, or for a bare rectangle.
 */
#include "gui/graphics/EllipseGraphicsItem.h"

#include "utils/Exception.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

namespace hl::gui {

EllipseGraphicsItem::EllipseGraphicsItem(presentation::Ellipse& ellipse, SceneWidget& sceneWidget, QGraphicsItem* parent)
    : CornerGraphicsItem(&ellipse, QRectF(QPointF(ellipse.x1(), ellipse.y1()), QPointF(ellipse.x2(), ellipse.y2())), sceneWidget, parent)
    , m_ellipse(&ellipse)
{
}

// m_ellipse stays null here, so CommitMove, which asserts it, is not for such an item.
EllipseGraphicsItem::EllipseGraphicsItem(const QRectF& rect, SceneWidget& sceneWidget, QGraphicsItem* parent)
    : CornerGraphicsItem(nullptr, rect, sceneWidget, parent)
{
}

void EllipseGraphicsItem::CommitMove()
{
    HL_ASSERT(m_ellipse);
    WriteCorners(*m_ellipse, QCoreApplication::translate("hl::gui::EllipseGraphicsItem", "Move ellipse"));
}

void EllipseGraphicsItem::AddShape(QPainterPath& path, const QRectF& rect) const
{
    // The hit shape comes from this, so the corners of the bounding rectangle lie outside it.
    path.addEllipse(rect);
}

void EllipseGraphicsItem::DrawShape(QPainter& painter, const QRectF& rect) const
{
    painter.drawEllipse(rect);
}

} // namespace hl::gui
