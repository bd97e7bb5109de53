#pragma once

// A project location on the truck-haul map: its polygon filled in the
// location's colour and its centerline dashed, copied when the item is made.

#include "domain/Location.h"

#include <QBrush>
#include <QGraphicsItem>
#include <QPolygonF>

namespace hl::gui {

class CartivoLocationItem : public QGraphicsItem {
public:
    explicit CartivoLocationItem(const domain::Location& location, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QPolygonF m_polygon;
    domain::Location::Centerline m_centerline;
    QBrush m_brush;
    QRectF m_centerlineBounds;
};

} // namespace hl::gui
