#pragma once

#include "gui/graphics/DualPointInputHandler.h"

namespace hl::gui {

// Draws a new ellipse from the press to the release.
class EllipseInputHandler : public DualPointInputHandler {
    Q_OBJECT

public:
    explicit EllipseInputHandler(GraphicalView& view);

    std::unique_ptr<GraphicsObjectItem> MakeItem(SceneWidget& sceneWidget, const QPointF& firstPoint) override;
    void MoveItem(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& currentPoint) override;
    domain::Object* MakeObject(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& secondPoint) override;
};

} // namespace hl::gui
