#pragma once

#include <QGraphicsItem>
#include <QPen>
#include <QPointF>

namespace hl::gui {

// Hair lines through a point across the whole of a scene normalised to x
// from 0 to 1 and y from -1 to 1; it never takes the mouse.
class CrossItem : public QGraphicsItem {
public:
    CrossItem(bool vertical, bool horizontal);

    void SetPosition(const QPointF& position);
    const QPointF& GetPosition() const { return m_position; }

    QRectF boundingRect() const override { return {0.0, -1.0, 1.0, 2.0}; }
    QPainterPath shape() const override { return {}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QPointF m_position;
    QPen m_pen;
    bool m_vertical;
    bool m_horizontal;
};

} // namespace hl::gui
