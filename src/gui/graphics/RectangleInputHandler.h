#pragma once

#include "gui/graphics/DualPointInputHandler.h"

namespace hl::gui {

// Draws a new rectangle from the press to the release.
class RectangleInputHandler : public DualPointInputHandler {
    Q_OBJECT

public:
    explicit RectangleInputHandler(GraphicalView& view);

    std::unique_ptr<GraphicsObjectItem> MakeItem(SceneWidget& sceneWidget, const QPointF& firstPoint) override;
    void MoveItem(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& currentPoint) override;
    domain::Object* MakeObject(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& secondPoint) override;
};

} // namespace hl::gui
