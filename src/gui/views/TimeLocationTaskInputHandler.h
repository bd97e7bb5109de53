#pragma once

#include "gui/graphics/DualPointInputHandler.h"

namespace hl::gui {

// The insert mode of the time-location chart: a drag from one end of a new
// task to the other in station and time. Without a modifier the task is
// non-linear over the whole range; Shift at the press makes a linear task
// running the way of the drag.
class TimeLocationTaskInputHandler : public DualPointInputHandler {
    Q_OBJECT

public:
    explicit TimeLocationTaskInputHandler(GraphicalView& view);

    bool LButtonDown(const Event& event) override;
    std::optional<QCursor> GetCursor() const override { return QCursor(Qt::CrossCursor); }
    std::unique_ptr<GraphicsObjectItem> MakeItem(SceneWidget& sceneWidget, const QPointF& firstPoint) override;
    void MoveItem(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& currentPoint) override;
    domain::Object* MakeObject(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& secondPoint) override;

    bool IsNonLinear() const { return m_nonLinear; }

private:
    bool m_nonLinear = true;
};

} // namespace hl::gui
