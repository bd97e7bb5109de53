/*
 * Shows a task's recorded progress as one dotted line and hands nearly all the work to the
 * TimeLocationTaskLine it owns. The constructor widens the segments through AddWholeTaskSegment
 * before the line is built from them. Paths, bounds, hit shape and painting then come straight
 * from that line. The item itself adds the tooltip and the handling of a press.
 */
#include "gui/views/TimeLocationActualTask.h"

#include "gui/framework/ObjectNaming.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/TimeLocationTaskLine.h"
#include "gui/views/TimeLocationView.h"

#include "domain/Task.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>

namespace hl::gui {

namespace {

// An invalid date gives way to a valid one; of two valid ones the rule keeps one.
date::Date PickActualDate(const date::Date& a, const date::Date& b, bool earliest)
{
    if (!a.IsValid()) {
        return b;
    }
    if (!b.IsValid()) {
        return a;
    }
    return earliest ? std::min(a, b) : std::max(a, b);
}

} // namespace

// Segments over stations 0 to 1 dated 3 to 5 May and 8 to 9 May gain a third from 3 to 9 May. A
// single segment that starts at station 0.5 makes the list come back unchanged.
std::vector<domain::TaskSegment> AddWholeTaskSegment(std::vector<domain::TaskSegment> segments)
{
    if (segments.empty()) {
        return segments;
    }
    for (const domain::TaskSegment& segment : segments) {
        if (segment.start.station != 0.0 || segment.finish.station != 1.0) {
            return segments;
        }
    }
    // The copy brings stations 0 and 1 along. Its dates are cleared so that the first valid date
    // found replaces them.
    domain::TaskSegment whole = segments.front();
    whole.start.time = date::Date();
    whole.finish.time = date::Date();
    for (const domain::TaskSegment& segment : segments) {
        // Both dates of a segment compete for both ends, so a segment with one valid date still
        // counts.
        for (const date::Date& date : {segment.start.time, segment.finish.time}) {
            whole.start.time = PickActualDate(whole.start.time, date, true);
            whole.finish.time = PickActualDate(whole.finish.time, date, false);
        }
    }
    segments.push_back(whole);
    return segments;
}

TimeLocationActualTask::TimeLocationActualTask(TimeLocationView& view, const domain::Task& task,
    const std::vector<domain::TaskSegment>& actualSegments, std::shared_ptr<WorkPeriodCache> workPeriods)
    : GraphicsItem(*view.GetSceneWidget())
    , m_task(&task)
{
    setAcceptHoverEvents(true);
    setFlag(ItemIsSelectable, true);
    m_line = std::make_unique<TimeLocationTaskLine>(
        view, task, AddWholeTaskSegment(actualSegments), std::move(workPeriods), true);
    m_line->SetDottedPen();
    m_toolTip = MakeToolTip(task, {"actualStartTime", "actualFinishTime", "material", "actualQuantity_u"}, {});
}

TimeLocationActualTask::~TimeLocationActualTask() = default;

QPainterPath TimeLocationActualTask::GetPath() const
{
    return m_line->GetLabelPath();
}

void TimeLocationActualTask::UpdateGeometry(const QTransform& viewTransform)
{
    // No start date and a scale of 1 draw the line at its recorded dates.
    m_line->UpdateGeometry(viewTransform, std::nullopt, 1.0);
}

QRectF TimeLocationActualTask::GetRect() const
{
    return m_line->GetShapeRect();
}

QPainterPath TimeLocationActualTask::shape() const
{
    return m_line->GetShape();
}

void TimeLocationActualTask::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    m_line->Paint(painter);
}

void TimeLocationActualTask::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setToolTip(m_toolTip);
    GraphicsItem::hoverMoveEvent(event);
}

void TimeLocationActualTask::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Taken so that the press selects the line and nothing else reacts.
    event->accept();
}

} // namespace hl::gui
