// Links and milestones of Haulora projects: a link binds the starts, the
// finishes or both of two tasks with delays in calendar days or work days;
// a milestone is a filter with a date window that becomes a milestone task
// linked to every task the filter passes.

#include "importexport/HauloraInputArchive.h"

#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/Filter.h"
#include "serialization/Memento.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"

namespace hl::importexport {

namespace {

// The archived type that makes no dependency.
constexpr int HauloraNoDependency = 4;

// Relies on FinishFinish being the lowest and StartStart the highest enumerator. The archived type
// for no dependency has to be handled before this call.
domain::DependencyType ToDependencyType(int value)
{
    using domain::DependencyType;
    if (value < static_cast<int>(DependencyType::FinishFinish) || value > static_cast<int>(DependencyType::StartStart)) {
        HL_THROW_MESSAGE("field 207: " + std::to_string(value) + " is no dependency type");
    }
    return static_cast<DependencyType>(value);
}

// The same day count gives different lengths: 3 days are 72 hours at 24 hours per day, but 24
// hours at 8.
date::TimeDuration HauloraDays(double days, double hoursPerDay)
{
    return date::TimeDuration::FromHours(hoursPerDay) * days;
}

} // namespace

void HauloraInputArchive::RestoreDependency(const serialization::Memento& memento)
{
    // Both tasks are fetched, and restored if need be, before the type is looked at, so even a
    // record that makes no dependency brings its tasks in.
    domain::Task* predecessor = GetOrRestore<domain::Task>(memento, "201");
    domain::Task* successor = GetOrRestore<domain::Task>(memento, "202");
    const int startDelay = memento.Get<int>("203");
    const int finishDelay = memento.Get<int>("206");
    const int type = memento.Get<int>("207");
    const bool workDays = memento.Get<bool>("209");
    const bool starts = memento.Get<bool>("210");
    const bool finishes = memento.Get<bool>("211");
    if (type == HauloraNoDependency) {
        return;
    }
    const domain::DependencyType dependencyType = ToDependencyType(type);
    if (predecessor == nullptr || successor == nullptr) {
        HL_THROW_MESSAGE("a link without a task at each end");
    }
    // Makes one dependency. It is called once for the starts and once for the finishes, so a
    // record with both flags gives two dependencies of the same type, and one with neither gives
    // none.
    const auto link = [&](int days, bool min, bool hard) {
        // A delay in work days depends on the hours of a calendar that may not be restored yet, so
        // it stays 0 until ApplyWorkDayDelays sets it.
        const date::TimeDuration delay = workDays ? date::TimeDuration::FromSeconds(0) : HauloraDays(days, 24);
        auto* dependency
            = serialization::Create<domain::Dependency>(*predecessor, *successor, dependencyType, delay, min, hard);
        if (workDays) {
            dependency->SetProperty("calendar", static_cast<const domain::Calendar*>(predecessor->calendar()));
            m_workDayDelays.emplace_back(dependency, days);
        } else {
            dependency->SetProperty("calendar", static_cast<const domain::Calendar*>(m_project->nullCalendar()));
        }
        dependency->SetProperty("customCalendar", true);
    };
    if (starts) {
        link(startDelay, true, true);
    }
    if (finishes) {
        link(finishDelay, false, false);
    }
}

// Must run after the calendars and the tasks' links to them are restored. A delay of 5 work days
// on a calendar of 8 hours per day becomes 40 hours.
void HauloraInputArchive::ApplyWorkDayDelays()
{
    for (const auto& [dependency, days] : m_workDayDelays) {
        // Read again rather than taken from the dependency, as the predecessor may have received
        // its calendar after the link was made.
        const domain::Calendar* calendar = dependency->GetPredecessor()->calendar();
        if (calendar == nullptr) {
            calendar = m_project->nullCalendar();
        }
        dependency->SetProperty("calendar", calendar);
        dependency->SetProperty("delay", HauloraDays(days, calendar->hoursPerWorkDay()));
    }
}

// Only notes the filter and its window; the task is made in CreateMilestoneTasks, since the filter
// has to be tested against all tasks.
void HauloraInputArchive::RestoreMilestone(const serialization::Memento& memento)
{
    presentation::Filter* filter = RestoreFilter(memento);
    m_milestoneWindows.emplace_back(filter, memento.Get<date::Date>("301"), memento.Get<date::Date>("302"));
}

// Needs every other task and the milestones group to exist, because tasks added later would get no
// links.
void HauloraInputArchive::CreateMilestoneTasks()
{
    for (const auto& [filter, start, finish] : m_milestoneWindows) {
        auto* milestone = serialization::Create<domain::Task>(*m_milestonesGroup);
        milestone->SetName(filter->GetName());
        // Must be set before the loop below, which uses this flag to pass over the new milestone
        // itself and those made in earlier rounds.
        milestone->SetProperty("milestone", true);
        milestone->SetProperty("startTime", start);
        milestone->SetProperty("finishTime", finish);
        for (domain::Task* task : m_project->GetTasks(true)) {
            // The groups above the milestone hold it; milestones never link
            // to each other.
            if (task->milestone() || task->IsPresent(*milestone) || !filter->IsPresent(*task)) {
                continue;
            }
            const date::TimeDuration none = date::TimeDuration::FromSeconds(0);
            // The two links tie the task to the milestone's window at both ends without delay. As
            // in RestoreDependency, min is true for the starts and false for the finishes, but
            // hard is false for both.
            serialization::Create<domain::Dependency>(
                *milestone, *task, domain::DependencyType::StartStart, none, true, false);
            serialization::Create<domain::Dependency>(
                *milestone, *task, domain::DependencyType::FinishFinish, none, false, false);
        }
        // The filter served only to choose the tasks. m_milestoneWindows still lists it
        // afterwards, so the list must not be walked a second time.
        filter->Destroy();
    }
}

} // namespace hl::importexport
