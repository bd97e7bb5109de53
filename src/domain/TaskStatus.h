#pragma once

#include "utils/EnumNames.h"

#include <array>
#include <unordered_set>

namespace hl::domain {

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

} // namespace hl::domain
