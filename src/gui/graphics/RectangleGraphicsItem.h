#pragma once

#include "gui/graphics/CornerGraphicsItem.h"

#include "presentation/Rectangle.h"

namespace hl::gui {

// A rectangle drawn on a view; without an object it serves as a rubber band.
class RectangleGraphicsItem : public CornerGraphicsItem {
public:
    RectangleGraphicsItem(presentation::Rectangle& rectangle, SceneWidget& sceneWidget, QGraphicsItem* parent = nullptr);
    RectangleGraphicsItem(const QRectF& rect, SceneWidget& sceneWidget, QGraphicsItem* parent = nullptr);

    void CommitMove() override;

protected:
    void AddShape(QPainterPath& path, const QRectF& rect) const override;
    void DrawShape(QPainter& painter, const QRectF& rect) const override;

private:
    presentation::Rectangle* m_rectangle = nullptr;
};

} // namespace hl::gui
