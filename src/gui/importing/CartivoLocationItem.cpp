/*
 * Paints one location from values taken in the constructor, so boundingRect and paint do not go
 * back to the domain object. Later changes to the location appear only in a newly made item. The
 * centerline counts towards the bounds as well as the drawing, and its bounds are worked out once
 * because Qt asks for them often.
 */
#include "gui/importing/CartivoLocationItem.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PropertyManager.h"

#include <QPainter>
#include <QPen>

namespace hl::gui {

CartivoLocationItem::CartivoLocationItem(const domain::Location& location, QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , m_polygon(ToQPolygonF(location.polygon()))
    , m_centerline(location.centerline())
    , m_brush(MakeObjectBrush(location, 1.0))
{
    const std::optional<double> opacity =
        PropertyManager::GetInstance().GetValue<double>(location, QStringLiteral("MapView/opacity"));
    // Item opacity applies to fill, outline and centerline together; 0.7 is used when the location
    // has no value of its own.
    setOpacity(opacity.value_or(0.7));
    QPolygonF line;
    for (const auto& [station, point] : m_centerline) {
        line << ToQPointF(point);
    }
    m_centerlineBounds = line.boundingRect();
}

QRectF CartivoLocationItem::boundingRect() const
{
    // The centerline is drawn too: a location without polygon still shows.
    return m_polygon.boundingRect().united(m_centerlineBounds);
}

void CartivoLocationItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    // A cosmetic pen of width 0 stays one pixel wide at any zoom instead of growing with the map.
    QPen pen(Qt::black, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(m_brush);
    // With the odd-even rule, an area that the outline encloses twice is left unfilled.
    painter->drawPolygon(m_polygon, Qt::OddEvenFill);
    pen.setStyle(Qt::DashLine);
    painter->setPen(pen);
    QPolygonF line;
    for (const auto& [station, point] : m_centerline) {
        line << ToQPointF(point);
    }
    // A polyline is neither closed nor filled, so the brush that is still set has no effect on it.
    painter->drawPolyline(line);
}

} // namespace hl::gui
