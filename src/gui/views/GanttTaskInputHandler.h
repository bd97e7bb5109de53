#pragma once

#include "gui/graphics/DualPointInputHandler.h"

namespace hl::gui {

class GanttView;

// The insert mode of the Gantt chart: a press in a row at the start date
// and a release at the finish date make a task in that row. The band stays
// in the pressed row however the mouse moves.
class GanttTaskInputHandler : public DualPointInputHandler {
    Q_OBJECT

public:
    explicit GanttTaskInputHandler(GanttView& view);

    std::optional<QCursor> GetCursor() const override { return QCursor(Qt::CrossCursor); }
    std::unique_ptr<GraphicsObjectItem> MakeItem(SceneWidget& sceneWidget, const QPointF& firstPoint) override;
    void MoveItem(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& currentPoint) override;
    domain::Object* MakeObject(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& secondPoint) override;

    // The grid row under the scene point; the last row below them all.
    int FindRow(const QPointF& scenePoint) const;

private:
    GanttView* m_view;
};

} // namespace hl::gui
