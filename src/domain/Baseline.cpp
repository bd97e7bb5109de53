/*
 * Keeps a start, a finish and a work duration for each task in a map keyed by the task's address.
 * Changes to single timings all end in StoreTiming, which puts the dates in order and works out
 * the duration, so the three values agree. When the map has changed, RestoreSubjects connects to
 * the tasks again, because an entry must be dropped before its task's address goes stale. The same
 * rule on timings is checked after loading and in CheckObject.
 */
#include "domain/Baseline.h"

#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/Memento.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"

namespace hl::domain {

const boost::uuids::uuid& Baseline::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("0a0b4f0c-7f8b-41d0-8862-7f0936c5b7f0");
    return id;
}

Baseline::Baseline(Object* parent)
    : Object(parent)
{
    // A new baseline starts with the current dates of all the project's tasks; without a project
    // above it, it stays empty.
    SetAllTimings();
}

Baseline::Baseline(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Object(manager, objectId)
{
}

Baseline::Baseline(const Baseline& other)
    : Object(other)
{
    // A copy takes over the stored timings and does not read the tasks again, so it keeps the old
    // dates even if the tasks have moved since.
    m_tasks.SetValueDirect(other.tasks());
}

bool Baseline::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Object::IsKindOf(classId);
}

Object* Baseline::Clone() const
{
    return serialization::Create<Baseline>(*this);
}

void Baseline::CheckRestoredReferences(const std::vector<std::string>& danglingFieldIds)
{
    // The timings of tasks that are gone are dropped, as when a task is deleted.
    TakeRestoredReferences(danglingFieldIds, {"tasks"});
    // A timing that could never have been stored refuses the file: the
    // baseline cannot tell which of its dates is wrong.
    if (const char* broken = FindBrokenTimingRule()) {
        HL_THROW_MESSAGE("The file is damaged: Baseline " + serialization::FormatUuid(GetObjectId())
            + " field tasks breaks " + broken + ".");
    }
}

bool Baseline::IsDefault() const
{
    const Project* project = FindProject(this);
    return project != nullptr && project->GetStoredBaseline() == this;
}

Baseline::Tasks Baseline::GetTasks() const
{
    Tasks result;
    result.reserve(tasks().size());
    for (const auto& entry : tasks()) {
        result.insert(entry.first);
    }
    return result;
}

// A task without an entry gives two default-constructed dates and no error.
std::pair<date::Date, date::Date> Baseline::GetTiming(const Task& task) const
{
    const auto found = tasks().find(&task);
    if (found == tasks().end()) {
        return {};
    }
    return {std::get<0>(found->second), std::get<1>(found->second)};
}

date::TimeDuration Baseline::GetDuration(const Task& task) const
{
    const auto found = tasks().find(&task);
    return found == tasks().end() ? date::TimeDuration() : std::get<2>(found->second);
}

void Baseline::SetTiming(const Task& task, const date::Date& start, const date::Date& finish)
{
    // Connecting again is needed only when the map has changed. StoreTiming leaves it to the
    // caller, so that SetAllTimings can store many timings and connect once.
    if (StoreTiming(task, start, finish)) {
        RestoreSubjects();
    }
}

bool Baseline::StoreTiming(const Task& task, const date::Date& start, const date::Date& finish)
{
    // Not-a-date-time sorts after every valid date, so an invalid start
    // makes the finish invalid as well.
    const date::Date raisedFinish = finish < start ? start : finish;
    // Stays at its default when either date is invalid, as there is no span to measure.
    date::TimeDuration duration;
    if (start.IsValid() && raisedFinish.IsValid()) {
        duration = task.calendar()->GetWorkTimeBetween(start, raisedFinish);
    }
    HL_ASSERT(!duration.IsNegative());
    // Announced before the map is touched, and therefore also when the timing turns out to be the
    // same.
    NotifyChange();
    const Timing timing {start, raisedFinish, duration};
    auto& map = const_cast<TaskTimings&>(tasks());
    const auto found = map.find(&task);
    if (found != map.end() && found->second == timing) {
        return false;
    }
    map[&task] = timing;
    return true;
}

void Baseline::SetStart(const Task& task, const date::Date& start)
{
    // A start later than the stored finish pulls the finish along: with 10 May to 12 May stored, a
    // new start of 15 May gives 15 May for both.
    SetTiming(task, start, GetTiming(task).second);
}

void Baseline::SetFinish(const Task& task, const date::Date& finish)
{
    // A finish before the stored start does not move the start but is raised to it: with a start
    // of 10 May, 8 May is stored as 10 May.
    SetTiming(task, GetTiming(task).first, finish);
}

void Baseline::SetDuration(const Task& task, const date::TimeDuration& duration)
{
    // The start is kept if there is one and the finish follows from it; otherwise the start is
    // counted back from the finish. With neither date the given duration has no effect, because
    // StoreTiming works out its own from the dates.
    auto [start, finish] = GetTiming(task);
    const Calendar& calendar = *task.calendar();
    if (start.IsValid()) {
        finish = calendar.AddWorkTime(start, duration, date::WorkTimeType::EndOfWork);
    } else if (finish.IsValid()) {
        start = calendar.AddWorkTime(finish, -duration, date::WorkTimeType::BeginOfWork);
    }
    SetTiming(task, start, finish);
}

bool Baseline::StoreTimingFromTask(const Task& task)
{
    return StoreTiming(task, task.startTime(), task.finishTime());
}

void Baseline::SetAllTimings()
{
    const Project* project = FindProject(this);
    if (project == nullptr) {
        return;
    }
    bool changed = false;
    for (const Task* task : project->GetTasks(true)) {
        // The call stands to the left of the || on purpose: the other way round, the first change
        // would keep all later tasks from being stored. Entries of tasks not in the list are left
        // as they are.
        changed = StoreTimingFromTask(*task) || changed;
    }
    if (changed) {
        RestoreSubjects();
    }
}

void Baseline::RemoveTask(const Task& task)
{
    NotifyChange();
    auto& map = const_cast<TaskTimings&>(tasks());
    if (map.erase(&task) != 0) {
        RestoreSubjects();
    }
}

void Baseline::Clear()
{
    if (tasks().empty()) {
        return;
    }
    NotifyChange();
    const_cast<TaskTimings&>(tasks()).clear();
    RestoreSubjects();
}

void Baseline::RestoreSubjects()
{
    // Connects to what it reads as it is: nothing runs in between.
    const RollUpBatch::ReadHold hold;
    Object::RestoreSubjects();
    NotifyChange();
    for (const auto& entry : tasks()) {
        const Task* task = entry.first;
        // The entry has to go while the task is being destroyed, since the map holds only its
        // address. RemoveTask then runs RestoreSubjects again for the tasks that remain.
        task->GetDestroyedSignal().Connect(*this, [this, task] {
            // Nothing to keep while the whole document is taken down.
            if (!IsDestroying()) {
                RemoveTask(*task);
            }
        });
    }
}

bool Baseline::TasksProperty::Restore(serialization::Memento& memento, const std::string& fieldId)
{
    if (!StaticReadValueProperty::Restore(memento, fieldId)) {
        return false;
    }
    // An element whose task is missing from the file cannot be kept: the
    // baseline follows the destruction of every task it holds.
    const_cast<TaskTimings&>(GetValueRef()).erase(nullptr);
    return true;
}

// Returns the text of the rule if some entry breaks it, otherwise null. An entry lacking either
// date passes whatever its duration is; with both dates, the start may not lie after the finish
// and the duration must be valid and not negative. So 10 May to 8 May is refused, while 10 May
// without a finish is accepted.
const char* Baseline::FindBrokenTimingRule() const
{
    for (const auto& [task, timing] : tasks()) {
        const auto& [start, finish, duration] = timing;
        if (!(!start.IsValid() || !finish.IsValid()
                || (start <= finish && duration.IsValid() && duration >= date::TimeDuration::FromSeconds(0)))) {
            return "!start.IsValid() || !finish.IsValid() || (start <= finish && duration.IsValid() && "
                   "duration >= hl::date::Seconds(0))";
        }
    }
    return nullptr;
}

void Baseline::CheckObject() const
{
    Object::CheckObject();
    if (const char* broken = FindBrokenTimingRule()) {
        HL_THROW_MESSAGE(broken);
    }
}

} // namespace hl::domain
