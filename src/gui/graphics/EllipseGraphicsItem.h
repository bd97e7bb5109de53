#pragma once

#include "gui/graphics/CornerGraphicsItem.h"

#include "presentation/Ellipse.h"

namespace hl::gui {

// A ellipse drawn on a view; without an object it serves as a rubber band.
class EllipseGraphicsItem : public CornerGraphicsItem {
public:
    EllipseGraphicsItem(presentation::Ellipse& ellipse, SceneWidget& sceneWidget, QGraphicsItem* parent = nullptr);
    EllipseGraphicsItem(const QRectF& rect, SceneWidget& sceneWidget, QGraphicsItem* parent = nullptr);

    void CommitMove() override;

protected:
    void AddShape(QPainterPath& path, const QRectF& rect) const override;
    void DrawShape(QPainter& painter, const QRectF& rect) const override;

private:
    presentation::Ellipse* m_ellipse = nullptr;
};

} // namespace hl::gui
