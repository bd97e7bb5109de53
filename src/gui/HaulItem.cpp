/*
 * Draws an arrow between two points, with a dot at the start, a bend halfway and a head. SetEnds
 * and changes of the view lead to UpdateGeometry, which lays out the paths in view pixels and
 * stores them in item units for paint.
 */
#include "gui/HaulItem.h"

#include "gui/PaintHelpers.h"

#include <QPainter>

namespace hl::gui {

HaulItem::HaulItem(SceneWidget& sceneWidget)
    : GraphicsItem(sceneWidget)
{
    SetPixelMargin(2);
}

void HaulItem::SetEnds(const QPointF& start, const QPointF& end)
{
    prepareGeometryChange();
    m_start = start;
    m_end = end;
    Update();
}

void HaulItem::UpdateGeometry(const QTransform& viewTransform)
{
    const QPointF a = viewTransform.map(m_start);
    const QPointF b = viewTransform.map(m_end);
    // The route turns at mid-height. Ends at (10, 20) and (110, 60) give level 40, so it runs
    // through (10, 40) and (110, 40).
    const double level = (a.y() + b.y()) / 2.0;
    const std::vector<QPointF> route {a, QPointF(a.x(), level), QPointF(b.x(), level), b};
    QPainterPath dot;
    dot.addEllipse(a, 4.0, 4.0);
    const QTransform inverse = viewTransform.inverted();
    m_line = inverse.map(MakeRoundedPath(route, 40.0));
    m_head = inverse.map(MakeArrowPath(route, 5.0));
    m_dot = inverse.map(dot);
    m_shape = m_line;
    m_shape.addPath(m_head);
    m_shape.addPath(m_dot);
}

void HaulItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    painter->save();
    const QTransform transform = painter->transform();
    // The paths are mapped by hand and drawn without a transform, so the zoom does not distort the
    // pen or the sizes.
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(m_pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(transform.map(m_line));
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_brush);
    painter->drawPath(transform.map(m_head));
    painter->drawPath(transform.map(m_dot));
    painter->restore();
}

} // namespace hl::gui
