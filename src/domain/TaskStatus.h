#pragma once

#include "utils/EnumNames.h"

#include <boost/icl/interval_map.hpp>
#include <boost/icl/right_open_interval.hpp>

#include <array>
#include <span>
#include <unordered_set>

namespace hl::domain {

class Object;
class Task;

// The progress of a task, a location or the whole plan against the
// project's status-date window.
enum class TaskStatus : int {
    Unknown = -1,
    NotStarted = 0,
    InProgress = 1,
    Finished = 2,
    Downtime = 3,
};

constexpr auto EnumNames(TaskStatus)
{
    using enum TaskStatus;
    return std::to_array<utils::EnumName<TaskStatus>>({
        {Unknown, "Unknown"},
        {NotStarted, "NotStarted"},
        {InProgress, "InProgress"},
        {Finished, "Finished"},
        {Downtime, "Downtime"},
    });
}

using TaskSet = std::unordered_set<Task*>;

// Combines b into a: anything with Unknown stays Unknown unless a task is in
// progress; a mix of not started and finished is Downtime.
TaskStatus& operator+=(TaskStatus& a, TaskStatus b);

// The combined status of the tasks, whatever their order; Unknown for none.
TaskStatus GetStatusFromTasks(const TaskSet& tasks);
// The same for a list that holds each task once, such as a sum task's
// children, without making a set of it.
TaskStatus GetStatusFromTasks(std::span<Task* const> tasks);
// The same for the tasks among a location's objects, read where they are.
TaskStatus GetStatusOfTasksAmong(const std::unordered_set<Object*>& objects);

// How many of a set of tasks have each status, kept up as the tasks come,
// go and change, so that the combined status needs no walk over them.
class TaskStatusCounts {
public:
    void Add(TaskStatus status) { Count(status) += 1; }
    // The status must be among those counted.
    void Remove(TaskStatus status) { Count(status) -= 1; }
    // As GetStatusFromTasks over the tasks counted.
    TaskStatus GetStatus() const;
    friend bool operator==(const TaskStatusCounts&, const TaskStatusCounts&) = default;

private:
    int& Count(TaskStatus status);

    // Unknown (and anything else), then NotStarted, InProgress, Finished and Downtime.
    std::array<int, 5> m_counts {};
};

// The status along a task's stations: whole-station right-open intervals;
// overlapping additions combine by +=, equal neighbours join.
using StationStatusMap = boost::icl::interval_map<int, TaskStatus, boost::icl::partial_enricher, std::less,
    boost::icl::inplace_plus, boost::icl::inter_section, boost::icl::right_open_interval<int>>;

// Empty for a task without start or end station. A task in progress is cut
// along its work segments by the project's status window; any other status
// covers every quantity entry, widened to whole stations.
StationStatusMap GetStationStatusMap(const Task& task);

} // namespace hl::domain
