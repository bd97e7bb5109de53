/*
 * Builds test plans by creating calendars, tasks and links inside a project. The helpers compute
 * no dates: callers use them within an edit of the document, and the scheduler places the tasks
 * when it ends. A guard can replace the scheduler's hook for its lifetime, so that this placing
 * does not happen.
 */
#include "SchedulingPlan.h"

#include "date/WorkWeekGenerator.h"
#include "serialization/ObjectFactory.h"

#include <any>
#include <memory>
#include <stdexcept>

namespace hl::domain::test {

Calendar* AddWorkWeekCalendar(Project& project, const std::string& name)
{
    auto* calendar = serialization::Create<Calendar>(static_cast<Object*>(&project));
    calendar->SetName(name);
    auto week = std::make_unique<date::WorkWeekGenerator>();
    for (date::WeekDay day : {date::SUN, date::SAT}) {
        week->ClearWorkTimeSpans(day);
    }
    for (date::WeekDay day : {date::MON, date::TUE, date::WED, date::THU, date::FRI}) {
        // Seconds since midnight, 25200 to 54000, which is a work day of eight hours.
        week->AddWorkTimeSpan(day, 7 * 3600, 15 * 3600);
    }
    calendar->SetGenerator(std::move(week));
    // Comes after the generator, from which the periods follow.
    calendar->CalculateTimePeriods();
    return calendar;
}

Task* AddTimedTask(Project& project, double hours, Task::ConstraintType constraint, Task* parent)
{
    auto* task = serialization::Create<Task>(parent != nullptr ? *parent : *project.rootTask());
    task->GetProperty("constraintType")->SetValue(std::any(constraint));
    task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(hours)));
    return task;
}

Dependency* Link(Task& predecessor, Task& successor, DependencyType type, double delayHours, bool hard)
{
    return serialization::Create<Dependency>(
        predecessor, successor, type, date::TimeDuration::FromHours(delayHours), true, hard);
}

SchedulerOff::SchedulerOff()
    : m_previous(Scheduler::SetHook([](Project&) { throw std::runtime_error("scheduler off"); }))
{
}

SchedulerOff::~SchedulerOff()
{
    // Puts back the earlier hook, so guards may nest.
    Scheduler::SetHook(m_previous);
}

} // namespace hl::domain::test
