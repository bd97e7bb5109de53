#pragma once

#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/HaulArrowPaths.h"

#include <QBrush>
#include <QPainterPath>
#include <QPen>

namespace hl::gui {

// The rubber band of the haul input: an arrow up or down from the start,
// across at half height and into the end, drawn like a mass-haul arrow.
class HaulItem : public GraphicsItem {
public:
    explicit HaulItem(SceneWidget& sceneWidget);

    void SetEnds(const QPointF& start, const QPointF& end);
    QPointF GetStart() const { return m_start; }
    QPointF GetEnd() const { return m_end; }

    QPointF GetCenter() const override { return (m_start + m_end) / 2.0; }
    void UpdateGeometry(const QTransform& viewTransform) override;
    QRectF GetRect() const override { return m_shape.boundingRect(); }
    QPainterPath shape() const override { return m_shape; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QPen m_pen {Qt::black, 1.0};
    QBrush m_brush {Qt::black};
    QPointF m_start;
    QPointF m_end;
    HaulArrowPaths m_paths;
    QPainterPath m_shape;
};

} // namespace hl::gui
