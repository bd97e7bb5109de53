// The task tree: sum tasks, re-parenting and the roll-ups that carry the
// children's calendar, location, timing, actual timing, floats and status up
// to their sum task.

#include "date/Exception.h"
#include "domain/ChildTaskScope.h"
#include "domain/DeleteHauls.h"
#include "domain/Exception.h"
#include "domain/Project.h"
#include "domain/RollUpBatch.h"
#include "domain/Task.h"
#include "domain/TaskGraph.h"
#include "utils/Exception.h"

#include <algorithm>
#include <optional>

namespace hl::domain {

namespace {

// Puts a flag back as it was on every way out of a scope.
class FlagGuard {
public:
    // Remembers the earlier value instead of assuming false, so an inner guard on the same flag
    // does not clear it for the outer one. The flag must outlive the guard.
    explicit FlagGuard(bool& flag)
        : m_flag(flag)
        , m_previous(flag)
    {
        m_flag = true;
    }
    ~FlagGuard() { m_flag = m_previous; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

// Grows the span just enough to hold the date. Invalid dates are skipped, and the first valid one
// becomes both ends: 5, 3, 9 in turn give (5, 5), (3, 5), (3, 9).
void Widen(std::pair<date::Date, date::Date>& span, const date::Date& date)
{
    if (!date.IsValid()) {
        return;
    }
    if (!span.first.IsValid() || date < span.first) {
        span.first = date;
    }
    if (!span.second.IsValid() || span.second < date) {
        span.second = date;
    }
}

} // namespace

// Worked out from the children at each call and not stored, so the answer changes as soon as the
// first child task comes or the last one goes.
bool Task::IsSumTask() const
{
    return std::any_of(children().begin(), children().end(),
        [](const Object* child) { return child->GetClassId() == Task::ClassId(); });
}

// Stops at the second child task, so the cost stays small however many follow.
bool Task::HasSecondTaskChild() const
{
    int found = 0;
    for (const Object* child : children()) {
        if (child->GetClassId() == ClassId() && ++found == 2) {
            return true;
        }
    }
    return false;
}

// With all levels, each task comes right before the tasks below it, sum tasks included. The list
// is a copy, so a caller may change the tree while going through it.
std::vector<Task*> Task::GetTasks(bool allLevels) const
{
    std::vector<Task*> result;
    for (Object* child : children()) {
        if (child->GetClassId() == ClassId()) {
            auto* task = static_cast<Task*>(child);
            result.push_back(task);
            if (allLevels) {
                const std::vector<Task*> below = task->GetTasks(true);
                result.insert(result.end(), below.begin(), below.end());
            }
        }
    }
    return result;
}

Task* Task::GetTaskParent() const
{
    Object* owner = parent();
    return owner != nullptr && owner->IsKindOf(ClassId()) ? static_cast<Task*>(owner) : nullptr;
}

void Task::SetTaskParentValue(Task* const& newParent)
{
    SetTaskParent(newParent);
}

void Task::SetTaskParent(Task* newParent)
{
    // The flag stays up while Object::SetParent runs, and the guard lowers it also when the check
    // below throws.
    FlagGuard guard(m_settingTaskParent);
    // Tested before anything moves, so a refused parent leaves the tree as it was.
    if (newParent != nullptr && !CanSetTaskParent(GetProject(), newParent, this)) {
        HL_THROW(Exception(ExceptionCode::CIRCULAR_DEPENDENCY));
    }
    if (newParent == GetTaskParent()) {
        return;
    }
    // A null parent means the top level, which in the tree is the project's root task.
    Object::SetParent(newParent != nullptr ? newParent : GetProject().rootTask());
    RequestTimingUpdate();
}

void Task::OnBecameSumTask()
{
    HL_ASSERT(IsSumTask());
    // A sum task does no work of its own: its hauls go, also when it stands
    // on the root location already and no change of location takes them.
    // Each new child comes through here; only the first finds hauls to take,
    // and looking for them among many children would make adding n children
    // quadratic.
    if (!HasSecondTaskChild()) {
        DeleteHauls(*this, DeleteHaulsFlag::MANUAL | DeleteHaulsFlag::CALCULATED);
    }
    {
        // The roll-ups below set the sum task's own values: no need to run
        // what waits before.
        const RollUpBatch::ReadHold hold;
        // A sum task has no material or location of its own choosing. UpdateLocationFromChildren
        // can give it a location again, when its children share one.
        m_material.SetValueImpl(nullptr);
        m_location.SetValueImpl(nullptr);
    }
    // Runs after the block above, when the hold has been released.
    RunSumTaskRollUps();
}

// Takes the earliest and latest dates of the children and measures the work time between them on
// the sum task's own calendar.
void Task::UpdateTimingFromChildren()
{
    std::vector<Task*> own;
    const std::vector<Task*>& tasks = ChildTaskScope::TasksOf(*this, own);
    // A sum task.
    HL_ASSERT(!tasks.empty());
    const auto [low, high] = GetTimeSpan(tasks);
    const date::TimeDuration span = calendar()->GetWorkTimeBetween(low, high);
    // The duration is compared too, because a changed calendar can alter the work time between the
    // same two dates. An unchanged result ends the climb to the parents here.
    if (low == startTime() && high == finishTime() && span == duration()) {
        return;
    }
    NotifyValuesChange(m_startTime, m_finishTime, m_duration);
    // Written directly, since the public setters do not serve a sum task: SetFinishTime and
    // SetDuration return without effect, and SetStartTime would move the leaves.
    m_startTime.SetValueDirect(low);
    m_finishTime.SetValueDirect(high);
    m_duration.SetValueDirect(span);
    if (Task* parentTask = GetTaskParent(); parentTask != nullptr && parentTask->IsSumTask()) {
        RollUpBatch::Timing(*parentTask);
    }
    UpdateStatus();
    RequestTimingUpdate();
}

void Task::UpdateCalendarFromChildren()
{
    HL_ASSERT(IsSumTask());
    std::vector<Task*> own;
    const std::vector<Task*>& tasks = ChildTaskScope::TasksOf(*this, own);
    // Reading the first child needs at least one, which the assertion above stands for. Children
    // with different calendars store null, and CheckObject then expects calendar() to be the
    // project's null calendar.
    Calendar* common = tasks.front()->calendar();
    for (const Task* task : tasks) {
        if (task->calendar() != common) {
            common = nullptr;
            break;
        }
    }
    m_calendar.SetValueImpl(common);
}

void Task::UpdateLocationFromChildren()
{
    HL_ASSERT(IsSumTask());
    std::vector<Task*> own;
    const std::vector<Task*>& tasks = ChildTaskScope::TasksOf(*this, own);
    // The same scheme as for the calendar: children at A, A and A give A, while A, A and B give
    // null.
    Location* common = tasks.front()->location();
    for (const Task* task : tasks) {
        if (task->location() != common) {
            common = nullptr;
            break;
        }
    }
    m_location.SetValueImpl(common);
}

void Task::UpdateActualTimingFromChildren()
{
    HL_ASSERT(IsSumTask());
    std::vector<Task*> own;
    const auto [low, high] = GetActualTimeSpan(ChildTaskScope::TasksOf(*this, own));
    if (low == actualStartTime() && high == actualFinishTime()) {
        return;
    }
    NotifyValuesChange(m_actualStartTime, m_actualFinishTime);
    m_actualStartTime.SetValueDirect(low);
    m_actualFinishTime.SetValueDirect(high);
    // Climbs by calling the parent directly, not through RollUpBatch, and ends at the first sum
    // task whose actual span stays the same.
    if (Task* parentTask = GetTaskParent(); parentTask != nullptr && parentTask->IsSumTask()) {
        parentTask->UpdateActualTimingFromChildren();
    }
}

void Task::UpdateActualTimingFromActuals()
{
    const Actuals& list = m_actuals.GetValueRef();
    // Without entries the actual times stay as they are instead of being cleared.
    if (list.empty()) {
        return;
    }
    std::pair<date::Date, date::Date> span;
    // Both dates of each entry widen the span, so neither the order of the entries nor a missing
    // date matters.
    for (const Actual& actual : list) {
        Widen(span, std::get<3>(actual));
        Widen(span, std::get<4>(actual));
    }
    NotifyChange();
    m_actualStartTime.SetValueDirect(span.first);
    m_actualFinishTime.SetValueDirect(span.second);
    if (Task* parentTask = GetTaskParent(); parentTask != nullptr && parentTask->IsSumTask()) {
        parentTask->UpdateActualTimingFromChildren();
    }
}

// Turns the children's early and late starts into limits for the sum task's own start, by taking
// each child's offset from that start away. The tightest limit wins: the latest early start and
// the earliest late start. Within one work day, child A at offset 0 h with early 2 h and late 10
// h, and child B at offset 8 h with early 12 h and late 15 h, give early max(2, 4) = 4 h and late
// min(10, 7) = 7 h.
void Task::UpdateFloatFromChildren()
{
    std::vector<Task*> gathered;
    const std::vector<Task*>& tasks = ChildTaskScope::TasksOf(*this, gathered);
    // A sum task.
    HL_ASSERT(!tasks.empty());
    date::Date early;
    date::Date late;
    // The offsets are work time from the sum task's start to each child's:
    // the start's work second is found once, not once per child.
    const date::Calendar& own = *calendar();
    std::optional<std::int64_t> startWork;
    if (startTime().IsValid()) {
        try {
            // If the calendar cannot convert the start, startWork stays empty and each child's
            // offset comes from GetWorkTimeBetween instead.
            startWork = own.AS2WS(startTime().GetAbsoluteSeconds());
        } catch (const date::Exception&) {
        }
    }
    for (const Task* task : tasks) {
        date::TimeDuration offset = date::TimeDuration::FromSeconds(0);
        if (startTime().IsValid() && task->startTime().IsValid()) {
            if (startWork.has_value()) {
                try {
                    offset = date::TimeDuration::FromSeconds(own.AS2WS(task->startTime().GetAbsoluteSeconds()) - *startWork);
                } catch (const date::Exception&) {
                    offset = date::TimeDuration();
                }
            } else {
                offset = own.GetWorkTimeBetween(startTime(), task->startTime());
            }
        }
        // Stops at the earliest date there is, so a large offset cannot produce a value below the
        // range of Date.
        const auto shifted = [&offset](const date::Date& date) {
            const std::int64_t seconds = date.GetAbsoluteSeconds() - offset.GetTotalSeconds();
            return seconds < date::Date::Min().GetAbsoluteSeconds() ? date::Date::Min()
                                                                    : date::Date::FromAbsoluteSeconds(seconds);
        };
        if (task->earlyStart().IsValid()) {
            const date::Date e = shifted(task->earlyStart());
            if (!early.IsValid() || early < e) {
                early = e;
            }
        }
        if (task->lateStart().IsValid()) {
            const date::Date l = shifted(task->lateStart());
            if (!late.IsValid() || l < late) {
                late = l;
            }
        }
    }
    // The subtraction may land outside working time, so both results are moved on to a begin of
    // work.
    early = calendar()->GetNextBeginOfWorkIfHoliday(early);
    late = calendar()->GetNextBeginOfWorkIfHoliday(late);
    // A sum task keeps no free starts. Equal early and late starts are therefore not enough to
    // stop: a free start left from before must still be cleared.
    if (early == earlyStart() && late == lateStart() && !earliestFreeStart().IsValid()
        && !latestFreeStart().IsValid()) {
        return;
    }
    NotifyValuesChange(m_earlyStart, m_lateStart, m_earliestFreeStart, m_latestFreeStart);
    m_earlyStart.SetValueDirect(early);
    m_lateStart.SetValueDirect(late);
    m_earliestFreeStart.SetValueDirect(date::Date());
    m_latestFreeStart.SetValueDirect(date::Date());
    if (Task* parentTask = GetTaskParent(); parentTask != nullptr && parentTask->IsSumTask()) {
        RollUpBatch::Floats(*parentTask);
    }
}

void Task::UpdateStatus()
{
    TaskStatus next = TaskStatus::Unknown;
    if (IsSumTask()) {
        // A sum task being destroyed no longer reads its children and becomes Unknown.
        if (!IsDestroying()) {
            std::vector<Task*> own;
            next = GetStatusFromTasks(ChildTaskScope::TasksOf(*this, own));
        }
    } else if (Project* project = FindProject(this)) {
        // With a window from 10 to 12, a task from 13 to 15 is NotStarted, 8 to 11 is InProgress
        // and 5 to 10 is Finished. One that starts exactly at 12 is already InProgress. A missing
        // date leaves Unknown.
        const auto [from, to] = GetStatusPeriod(*project);
        if (from.IsValid() && startTime().IsValid() && finishTime().IsValid()) {
            if (to < startTime()) {
                next = TaskStatus::NotStarted;
            } else if (from < finishTime()) {
                next = TaskStatus::InProgress;
            } else {
                next = TaskStatus::Finished;
            }
        }
    }
    if (next == status()) {
        // Nothing for the history to store again at the commit (a sum task
        // with many children would store them all); the rule holds all the
        // same, and the update still climbs.
        CheckTransaction();
    } else {
        // The old status must be read before the write, because the location is told both the old
        // and the new one.
        const TaskStatus before = GetSetStatus();
        NotifyValuesChange(m_status);
        m_status.SetValueDirect(next);
        if (Location* at = m_location.GetValueRef(); at != nullptr) {
            at->ChangeTaskStatus(*this, before, next);
        }
    }
    Task* parentTask = GetTaskParent();
    if (parentTask == nullptr) {
        if (IsSumTask() || IsRoot()) {
            if (Project* project = FindProject(this); project != nullptr && !project->IsDestroying()) {
                RollUpBatch::Status(*project);
            }
        }
    } else if (!parentTask->IsDestroying()) {
        // Objects being destroyed are left out of the roll-ups, here for the parent and below for
        // the location.
        RollUpBatch::Status(*parentTask);
    }
    if (location() != nullptr && !location()->IsDestroying()) {
        RollUpBatch::Status(*location());
    }
}

// A task with only one of its dates still counts: a start at 3 alone beside a task from 5 to 9
// gives (3, 9). No tasks, or none with dates, give two invalid dates.
std::pair<date::Date, date::Date> GetTimeSpan(const std::vector<Task*>& tasks)
{
    std::pair<date::Date, date::Date> span;
    for (const Task* task : tasks) {
        Widen(span, task->startTime());
        Widen(span, task->finishTime());
    }
    return span;
}

std::pair<date::Date, date::Date> GetActualTimeSpan(const std::vector<Task*>& tasks)
{
    std::pair<date::Date, date::Date> span;
    for (const Task* task : tasks) {
        Widen(span, task->actualStartTime());
        Widen(span, task->actualFinishTime());
    }
    return span;
}

} // namespace hl::domain
