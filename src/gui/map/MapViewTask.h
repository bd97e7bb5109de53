#pragma once

#include "gui/graphics/TextBoxGraphicsItem.h"

namespace hl::domain {
class Task;
}

namespace hl::gui {

// The label box of a task in progress at a station of its location, with a
// leader to the station's point. The box keeps one offset per task, held
// relative to the centerline's direction so that it stays on its side of
// the road; dragging it stores the new offset.
class MapViewTask : public TextBoxGraphicsItem {
    Q_OBJECT

public:
    MapViewTask(domain::Task& task, double station, GraphicalView& view, QGraphicsItem* parent = nullptr);

    domain::Task& GetTask() const { return *m_task; }
    double GetCenterlineAngle() const { return m_centerlineAngle; }
    void CommitMove() override;

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    domain::Task* m_task;
    double m_angle;
    double m_distance;
    double m_centerlineAngle = 0.0;
};

} // namespace hl::gui
