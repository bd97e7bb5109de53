#pragma once

#include "gui/graphics/DualPointInputHandler.h"

namespace hl::gui {

// The insert mode of the mass-haul diagram: a click makes a non-linear task
// at one station; a drag makes a linear task over the dragged stations whose
// amount is the dragged area, of a cut material above the centre line and a
// fill material below it.
class MassHaulTaskInputHandler : public DualPointInputHandler {
    Q_OBJECT

public:
    explicit MassHaulTaskInputHandler(GraphicalView& view);

    std::optional<QCursor> GetCursor() const override { return QCursor(Qt::CrossCursor); }
    std::unique_ptr<GraphicsObjectItem> MakeItem(SceneWidget& sceneWidget, const QPointF& firstPoint) override;
    void MoveItem(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& currentPoint) override;
    domain::Object* MakeObject(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& secondPoint) override;
};

} // namespace hl::gui
