/*
 * Fills a black band of unit length centred on scene y 0; UpdateGeometry rebuilds the path for
 * each view transform, and paint only fills what it left.
 */
#include "gui/views/MassHaulCenterLine.h"

#include "gui/graphics/GraphicalView.h"

#include <QPainter>

namespace hl::gui {

MassHaulCenterLine::MassHaulCenterLine(GraphicalView& view)
    : GraphicsItem(*view.GetSceneWidget())
{
}

void MassHaulCenterLine::UpdateGeometry(const QTransform& viewTransform)
{
    // Four device pixels mapped back to scene units: at 100 pixels per unit h is 0.04, so the band
    // runs from -0.02 to 0.02.
    const double h = viewTransform.inverted().mapRect(QRectF(0.0, 0.0, 4.0, 4.0)).height();
    m_path = QPainterPath();
    m_path.addRect(QRectF(0.0, -h / 2.0, 1.0, h));
}

void MassHaulCenterLine::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::black);
    painter->drawPath(m_path);
    painter->restore();
}

} // namespace hl::gui
