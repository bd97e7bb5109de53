#include "domain/TaskStatus.h"

#include "domain/Task.h"
#include "utils/Exception.h"

namespace hl::domain {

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
            a = Downtime;
        }
        return a;
    }
    HL_THROW_MESSAGE("false");
}

TaskStatus GetStatusFromTasks(const TaskSet& tasks)
{
    using enum TaskStatus;
    if (tasks.empty()) {
        return Unknown;
    }
    int notStarted = 0;
    int finished = 0;
    int downtime = 0;
    bool unknown = false;
    for (const Task* task : tasks) {
        switch (task->status()) {
        case InProgress: return InProgress;
        case NotStarted: ++notStarted; break;
        case Finished: ++finished; break;
        case Downtime: ++downtime; break;
        default: unknown = true; break;
        }
    }
    if (unknown) {
        return Unknown;
    }
    const int count = static_cast<int>(tasks.size());
    if (notStarted == count) {
        return NotStarted;
    }
    if (downtime == count) {
        return Downtime;
    }
    if (finished == count) {
        return Finished;
    }
    if (notStarted > 0 && finished > 0) {
        return Downtime;
    }
    return Unknown;
}

} // namespace hl::domain
