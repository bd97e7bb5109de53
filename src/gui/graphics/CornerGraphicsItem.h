#pragma once

#include "gui/graphics/GraphicsObjectItem.h"

#include <QRectF>

namespace hl::gui {

// A drawing spanned by two corners (x1, y1) and (x2, y2), kept as given and
// drawn normalised: the common part of rectangles and ellipses.
class CornerGraphicsItem : public GraphicsObjectItem {
public:
    CornerGraphicsItem(presentation::GraphicsObject* object, const QRectF& rect, SceneWidget& sceneWidget,
        QGraphicsItem* parent);

    void SetRect(const QRectF& rect);
    const QRectF& GetCornerRect() const { return m_rect; }

    QRectF GetRect() const override;
    int GetPointCount() const override { return 4; }
    QPointF GetPoint(int index) const override;
    void MovePoint(int index, const QPointF& sceneOffset, const QPoint& pixelOffset) override;
    void MoveAllPoints(const QPointF& sceneOffset, const QPoint& pixelOffset) override;

    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    // The outline inside the normalised rectangle.
    virtual void AddShape(QPainterPath& path, const QRectF& rect) const = 0;
    virtual void DrawShape(QPainter& painter, const QRectF& rect) const = 0;
    // Writes the corners as stored into the object in one step.
    void WriteCorners(presentation::GraphicsObject& object, const QString& description) const;

private:
    QRectF m_rect;
};

} // namespace hl::gui
