#pragma once

#include "gui/graphics/GraphicsItem.h"

#include "domain/TaskSegment.h"

#include <QPainterPath>
#include <QString>

#include <memory>
#include <vector>

namespace hl::date {
class Calendar;
}
namespace hl::domain {
class Task;
}

namespace hl::gui {

class TimeLocationTaskLine;
class TimeLocationView;
class WorkPeriodCache;

// The recorded progress of a task in the time-location chart: a dotted line
// through the stations and dates of its actuals. It can be selected and
// shows the actual figures, but it is never dragged.
class TimeLocationActualTask : public GraphicsItem {
public:
    TimeLocationActualTask(TimeLocationView& view, const domain::Task& task,
        const std::vector<domain::TaskSegment>& actualSegments, std::shared_ptr<WorkPeriodCache> workPeriods);
    ~TimeLocationActualTask() override;

    const domain::Task& GetTask() const { return *m_task; }
    const TimeLocationTaskLine& GetLine() const { return *m_line; }
    const QString& GetToolTipText() const { return m_toolTip; }

    QPainterPath GetPath() const override;
    void UpdateGeometry(const QTransform& viewTransform) override;
    QRectF GetRect() const override;
    QPainterPath shape() const override;
    bool IsScrollInvariant() const override { return true; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* /*event*/) override {}
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* /*event*/) override {}
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* /*event*/) override {}

private:
    const domain::Task* m_task;
    std::unique_ptr<TimeLocationTaskLine> m_line;
    QString m_toolTip;
};

// With every segment over stations 0 to 1 (progress recorded for the whole
// task), one more segment from the earliest to the latest actual date.
std::vector<domain::TaskSegment> AddWholeTaskSegment(std::vector<domain::TaskSegment> segments);

} // namespace hl::gui
