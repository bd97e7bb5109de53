/*
 * Paints a level line, an upright line or both through a stored point; SetPosition stores the
 * point and asks for the repaint that shows it.
 */
#include "gui/views/CrossItem.h"

#include <QPainter>

namespace hl::gui {

CrossItem::CrossItem(bool vertical, bool horizontal)
    : m_pen(Qt::gray, 0.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin)
    , m_vertical(vertical)
    , m_horizontal(horizontal)
{
    setFlag(QGraphicsItem::ItemIsSelectable, false);
    setAcceptedMouseButtons(Qt::NoButton);
}

void CrossItem::SetPosition(const QPointF& position)
{
    m_position = position;
    // The bounding rectangle never changes, so a move needs no prepareGeometryChange.
    update();
}

void CrossItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    painter->save();
    // Width 0 makes the pen cosmetic: one pixel wide at any scale.
    painter->setPen(m_pen);
    if (m_horizontal) {
        painter->drawLine(QPointF(0.0, m_position.y()), QPointF(1.0, m_position.y()));
    }
    if (m_vertical) {
        painter->drawLine(QPointF(m_position.x(), -1.0), QPointF(m_position.x(), 1.0));
    }
    painter->restore();
}

} // namespace hl::gui
