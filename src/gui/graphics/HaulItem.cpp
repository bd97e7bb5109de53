/*
 * Keeps the two ends in scene units and rebuilds the arrow from them each time UpdateGeometry gets
 * a view transform, while paint draws the paths stored there.
 */
#include "gui/graphics/HaulItem.h"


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
    // The halving is done after mapping: ends mapped to y 100 and 40 put the crossbar at 70.
    const double level = (a.y() + b.y()) / 2.0;
    m_paths = MakeHaulArrowPaths({a, QPointF(a.x(), level), QPointF(b.x(), level), b}, viewTransform);
    m_shape = m_paths.GetLine();
    m_shape.addPath(m_paths.GetHead());
    m_shape.addPath(m_paths.GetDot());
}

void HaulItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    PaintHaulArrow(*painter, m_paths, m_pen, m_brush, false);
}

} // namespace hl::gui
