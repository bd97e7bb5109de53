/*
 * Reduces the progress of many tasks to one status, and lays a single task's progress out along
 * its stations. The functions over task collections share one loop that fills a TaskStatusCounts
 * and lets its GetStatus decide, so the order of the tasks does not matter. The station map
 * instead grows interval by interval, and where intervals overlap it merges their statuses with
 * the += operator defined here, whose result can depend on the order.
 */
#include "domain/TaskStatus.h"

#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/TaskSegment.h"
#include "utils/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hl::domain {

// Whichever of Unknown and InProgress is in a first stays: Unknown += InProgress is Unknown,
// InProgress += Unknown is InProgress. Only the other three values of a look at b, so a b outside
// the enum throws only for them.
TaskStatus& operator+=(TaskStatus& a, TaskStatus b)
{
    using enum TaskStatus;
    const bool bKnown = b == Unknown || b == NotStarted || b == InProgress || b == Finished || b == Downtime;
    switch (a) {
    case Unknown: return a;
    case InProgress: return a;
    case NotStarted:
    case Finished:
    case Downtime:
        if (!bKnown) {
            HL_THROW_MESSAGE("false");
        }
        if (b == Unknown || b == InProgress) {
            a = b;
        } else if (a != b) {
            // Two different values of NotStarted, Finished and Downtime meet here: NotStarted +=
            // Finished gives Downtime, Finished += Finished stays Finished.
            a = Downtime;
        }
        return a;
    }
    HL_THROW_MESSAGE("false");
}

namespace {

// Counts the statuses of the tasks that taskOf finds among the items;
// one in progress settles the whole.
template <class Items, class TaskOf>
TaskStatus CombineStatuses(const Items& items, const TaskOf& taskOf)
{
    TaskStatusCounts counts;
    for (auto* item : items) {
        const Task* task = taskOf(item);
        if (task == nullptr) {
            continue;
        }
        const TaskStatus status = task->status();
        // Returning early agrees with TaskStatusCounts::GetStatus, where one InProgress outranks
        // every other count.
        if (status == TaskStatus::InProgress) {
            return status;
        }
        counts.Add(status);
    }
    return counts.GetStatus();
}

const Task* Itself(const Task* task)
{
    return task;
}

} // namespace

TaskStatus GetStatusFromTasks(const TaskSet& tasks)
{
    return CombineStatuses(tasks, Itself);
}

TaskStatus GetStatusFromTasks(std::span<Task* const> tasks)
{
    return CombineStatuses(tasks, Itself);
}

TaskStatus GetStatusOfTasksAmong(const std::unordered_set<Object*>& objects)
{
    return CombineStatuses(objects, [](const Object* object) {
        return object->IsKindOf(Task::ClassId()) ? static_cast<const Task*>(object) : nullptr;
    });
}

// The slot order here must match the structured binding in GetStatus.
int& TaskStatusCounts::Count(TaskStatus status)
{
    switch (status) {
    case TaskStatus::NotStarted: return m_counts[1];
    case TaskStatus::InProgress: return m_counts[2];
    case TaskStatus::Finished: return m_counts[3];
    case TaskStatus::Downtime: return m_counts[4];
    default: return m_counts[0];
    }
}

TaskStatus TaskStatusCounts::GetStatus() const
{
    using enum TaskStatus;
    const auto [unknown, notStarted, inProgress, finished, downtime] = m_counts;
    const int count = unknown + notStarted + inProgress + finished + downtime;
    if (inProgress > 0) {
        return InProgress;
    }
    // One unknown task hides the rest: 5 finished and 1 unknown give Unknown.
    if (count == 0 || unknown > 0) {
        return Unknown;
    }
    if (notStarted == count) {
        return NotStarted;
    }
    if (downtime == count) {
        return Downtime;
    }
    if (finished == count) {
        return Finished;
    }
    // Reached only for mixed counts. 3 not started and 1 finished give Downtime; 1 not started and
    // 1 downtime, with none finished, fall through to Unknown.
    if (notStarted > 0 && finished > 0) {
        return Downtime;
    }
    return Unknown;
}

namespace {

// Rounded half away from zero and held inside the range of int.
int ToStation(double station)
{
    const double rounded = std::round(station);
    if (std::isnan(rounded)) {
        return 0;
    }
    // Converting a double outside the range of int is undefined behaviour, so the clamp must come
    // before the cast. Both limits are exact as doubles.
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(rounded, low, high));
}

void AddStatus(StationStatusMap& map, int low, int high, TaskStatus status)
{
    if (low < high) {
        map += std::make_pair(boost::icl::right_open_interval<int>(low, high), status);
    }
}

int StationAt(const TaskSegment& segment, const date::Date& time)
{
    return ToStation(date::MapDateToValue(
        time, segment.start.time, segment.finish.time, segment.start.station, segment.finish.station));
}

// Splits the low-to-high range of one segment by the window from d to u. The order tells which way
// the work runs along the stations.
void AddInProgressSegment(StationStatusMap& map, const TaskSegment& segment, Task::Order order,
    const std::pair<date::Date, date::Date>& window)
{
    using enum TaskStatus;
    const auto& [d, u] = window;
    int low = ToStation(segment.start.station);
    int high = ToStation(segment.finish.station);
    // Work in HIGH order starts at the high station, so its ends are swapped to get low before
    // high. A segment that runs against its order still has low above high and throws below.
    if (order == Task::Order::HIGH) {
        std::swap(low, high);
    }
    if (low == high) {
        return;
    }
    if (low > high) {
        HL_THROW_MESSAGE("segmentLowStation < segmentHighStation");
    }
    if (segment.start.time == segment.finish.time) {
        return;
    }
    if (segment.finish.time < segment.start.time) {
        HL_THROW_MESSAGE("segment.start.time < segment.finish.time");
    }
    // The same comparisons as Task::UpdateStatus makes for a whole task, here for one segment: a
    // window that ends exactly at the segment's start does not return here.
    if (u < segment.start.time) {
        AddStatus(map, low, high, NotStarted);
        return;
    }
    if (!(d < segment.finish.time)) {
        AddStatus(map, low, high, Finished);
        return;
    }
    if (order == Task::Order::NON_LINEAR) {
        AddStatus(map, low, high, InProgress);
        return;
    }
    const bool lowFirst = order == Task::Order::LOW;
    // For a LOW segment over stations 0 to 100, with d at 40 and u at 50, [0, 40) is Finished,
    // [40, 50) InProgress and [50, 100) NotStarted. For HIGH the later time u lies at the lower
    // station, so the two times change places, and so do Finished and NotStarted.
    const int a = StationAt(segment, lowFirst ? d : u);
    const int b = StationAt(segment, lowFirst ? u : d);
    // Holds the window's stations inside the segment when the window reaches beyond its start or
    // finish.
    const int hiEdge = std::min(b, high);
    const int loEdge = std::max(low, a);
    if (hiEdge < loEdge) {
        HL_THROW_MESSAGE("statusLowStation <= statusHighStation");
    }
    AddStatus(map, low, loEdge, lowFirst ? Finished : NotStarted);
    AddStatus(map, loEdge, hiEdge, InProgress);
    AddStatus(map, hiEdge, high, lowFirst ? NotStarted : Finished);
}

} // namespace

StationStatusMap GetStationStatusMap(const Task& task)
{
    StationStatusMap map;
    if (!task.GetStartStation() || !task.GetEndStation()) {
        return map;
    }
    const TaskStatus status = task.status();
    if (status == TaskStatus::InProgress) {
        const auto window = GetStatusPeriod(task.GetProject());
        const Task::Order order = task.order();
        for (const TaskSegment& segment : GetTaskSegments(task, TaskSegmentMode::Span)) {
            AddInProgressSegment(map, segment, order, window);
        }
        return map;
    }
    for (const auto& [interval, density] : task.intervals()) {
        // Rounding outwards lets a partly covered station count as covered: 10.2 to 19.5 becomes
        // [10, 20).
        AddStatus(map, ToStation(std::floor(interval.lower())), ToStation(std::ceil(interval.upper())), status);
    }
    return map;
}

} // namespace hl::domain
