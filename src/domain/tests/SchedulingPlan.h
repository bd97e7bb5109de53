#pragma once

// Small plans for the scheduling tests: tasks under the root task with a
// duration and a constraint, hard or soft links between them, and a work
// week calendar beside the project's round-the-clock default.

#include "SampleProject.h"

#include "domain/Dependency.h"
#include "domain/Scheduler.h"

#include <string>

namespace hl::domain::test {

inline date::TimeDuration Hours(double hours)
{
    return date::TimeDuration::FromHours(hours);
}

// Monday to Friday, 07:00 to 15:00.
Calendar* AddWorkWeekCalendar(Project& project, const std::string& name);
// A leaf under the parent (the root task when null) with the duration in hours.
Task* AddTimedTask(Project& project, double hours, Task::ConstraintType constraint = Task::ConstraintType::AS_SOON_AS_POSSIBLE,
    Task* parent = nullptr);
Dependency* Link(Task& predecessor, Task& successor, DependencyType type = DependencyType::FinishStart,
    double delayHours = 0.0, bool hard = true);

// While it lives the scheduler fails at once, so that timings stay as set
// or as a file states them.
class SchedulerOff {
public:
    SchedulerOff();
    ~SchedulerOff();
    SchedulerOff(const SchedulerOff&) = delete;
    SchedulerOff& operator=(const SchedulerOff&) = delete;

private:
    Scheduler::Hook m_previous;
};

} // namespace hl::domain::test
