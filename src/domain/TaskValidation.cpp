// The rules a consistent task keeps, and the structural queries about tasks.

#include "domain/TaskValidation.h"

#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/WeightedCompletion.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "utils/Exception.h"

#include <algorithm>

// Each failure names the broken rule in the words of the code that keeps it.
#define HL_TASK_RULE(condition, text)                                                                                  \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            HL_THROW_MESSAGE(text);                                                                                    \
        }                                                                                                              \
    } while (false)

namespace hl::domain {

namespace {

// The object is the one the state manager holds under its id.
bool IsManaged(const Object& owner, const Object* object)
{
    // Null fails, and so does an object whose id now belongs to another one. The id is read from
    // the object itself, so the pointer must still point to a live object.
    return object != nullptr && owner.GetStateManager().GetObjectManager().GetObject(object->GetObjectId()) == object;
}

// Looks one level down only; deeper sum tasks are covered when their own check runs.
void CheckChildTiming(const Task& task)
{
    for (const Task* childTask : task.GetTasks()) {
        HL_TASK_RULE(!childTask->startTime().IsValid() || childTask->startTime() >= task.startTime(),
            "!childTask->startTime().IsValid() || childTask->startTime() >= startTime()");
        HL_TASK_RULE(!childTask->finishTime().IsValid() || childTask->finishTime() <= task.finishTime(),
            "!childTask->finishTime().IsValid() || childTask->finishTime() <= finishTime()");
        // A child with a duration but no dates has no place in the plan yet, so its length is not
        // held against the parent's.
        if (childTask->duration().IsValid() && childTask->startTime().IsValid()
            && childTask->finishTime().IsValid()) {
            HL_TASK_RULE(childTask->duration() <= task.duration(), "childTask->duration() <= duration()");
        }
    }
    // The span must match exactly, not just contain the children. Without children it is a pair of
    // invalid dates, so a childless task checked here must have no dates itself.
    const auto timing = GetTimingFromTasks(task.GetTasks());
    HL_TASK_RULE(task.startTime() == timing.first, "startTime() == timing.first");
    HL_TASK_RULE(task.finishTime() == timing.second, "finishTime() == timing.second");
}

// The same limits seen from the child, so that checking a single changed task also finds a parent
// that was not brought up to date.
void CheckParentTiming(const Task& task, const Task& parentTask)
{
    HL_TASK_RULE(!task.startTime().IsValid() || task.startTime() >= parentTask.startTime(),
        "!startTime().IsValid() || startTime() >= taskParent()->startTime()");
    HL_TASK_RULE(!task.finishTime().IsValid() || task.finishTime() <= parentTask.finishTime(),
        "!finishTime().IsValid() || finishTime() <= taskParent()->finishTime()");
    if (task.startTime().IsValid() && task.finishTime().IsValid() && task.duration().IsValid()) {
        HL_TASK_RULE(task.duration() <= parentTask.duration(), "duration() <= taskParent()->duration()");
    }
}

} // namespace

// Throws at the first broken rule, so the order counts: the calendar and the location are proved
// to be managed before later rules read through them.
void Task::CheckObject() const
{
    Object::CheckObject();
    HL_TASK_RULE(IsManaged(*this, calendar()), "calendar() && GetInternal(calendar)");
    for (const auto& v : resourceUnits()) {
        HL_TASK_RULE(v.second > 0, "v.second > 0");
    }
    // Each dependency is linked from both ends, and both must agree: one listed among the
    // predecessors has this task as its successor, and the other way round.
    for (const Dependency* dep : predecessors()) {
        HL_TASK_RULE(dep->successor() == this, "dep->successor() == this");
    }
    for (const Dependency* dep : successors()) {
        HL_TASK_RULE(dep->GetPredecessor() == this, "dep->predecessor() == this");
    }
    const bool start = startTime().IsValid();
    const bool finish = finishTime().IsValid();
    const bool length = duration().IsValid();
    // Allowed are all three values, exactly one, or none. Two without the third are refused,
    // because the setters derive the third from any two.
    HL_TASK_RULE((start && finish && length) || (start && !finish && !length) || (!start && finish && !length)
            || (!start && !finish && length) || (!start && !finish && !length),
        "(startTime().IsValid() && finishTime().IsValid() && duration().IsValid()) || (startTime().IsValid() && "
        "!finishTime().IsValid() && !duration().IsValid()) || (!startTime().IsValid() && finishTime().IsValid() && "
        "!duration().IsValid()) || (!startTime().IsValid() && !finishTime().IsValid() && duration().IsValid()) || "
        "(!startTime().IsValid() && !finishTime().IsValid() && !duration().IsValid())");
    if (start && finish && length) {
        // The stored duration is work time on the task's calendar, so a change of calendar that
        // skips OnCalendarChanged shows up here.
        HL_TASK_RULE(calendar()->GetWorkTimeBetween(startTime(), finishTime()) == duration(),
            "calendar()->GetWorkTimeBetween(startTime(), finishTime()) == duration()");
    }
    const bool sumTask = IsSumTask();
    const Task* parentTask = GetTaskParent();
    // A task without child tasks is measured against its parent, a sum task against its children.
    // A nested sum task is compared with its own parent when that parent is checked.
    if (!sumTask && parentTask != nullptr) {
        CheckParentTiming(*this, *parentTask);
    }
    if (sumTask || parentTask == nullptr) {
        CheckChildTiming(*this);
    }
    HL_TASK_RULE(IsManaged(*this, location()), "location() && GetInternal(location)");
    const Material* ownMaterial = m_material.GetValueRef();
    HL_TASK_RULE(IsManaged(*this, ownMaterial), "material() && GetInternal(material)");
    HL_TASK_RULE(!IsRoot() || location()->IsRoot(), "!IsRoot() || GetInternal(location)->IsRoot()");
    CheckIntervals(GetStoredIntervals());
    // Sum tasks are exempt: their dates come from children that may follow other calendars, so
    // they can fall on a day off of their own.
    if (!sumTask) {
        HL_TASK_RULE(!startTime().IsValid() || calendar()->IsWorkDay(startTime()),
            "!startTime().IsValid() || calendar()->IsWorkDay(startTime())");
        HL_TASK_RULE(!earlyStart().IsValid() || calendar()->IsWorkDay(earlyStart()),
            "!earlyStart().IsValid() || calendar()->IsWorkDay(earlyStart())");
        HL_TASK_RULE(!lateStart().IsValid() || calendar()->IsWorkDay(lateStart()),
            "!lateStart().IsValid() || calendar()->IsWorkDay(lateStart())");
    }
    // The link to the location must hold from both sides. The cast only serves the lookup, since
    // the set holds non-const pointers; nothing is changed through it.
    const auto& objects = location()->objects();
    HL_TASK_RULE(objects.find(const_cast<Task*>(this)) != objects.end(),
        "objects.find(const_cast<Task*>(this)) != objects.end()");
    if (sumTask) {
        const std::vector<Task*> tasks = GetTasks();
        // Finds the common calendar in the same way as UpdateCalendarFromChildren.
        const Calendar* p = tasks.front()->calendar();
        for (const Task* task : tasks) {
            if (task->calendar() != p) {
                p = nullptr;
                break;
            }
        }
        HL_TASK_RULE((p && p == calendar()) || calendar() == GetProject().nullCalendar(),
            "(p && p == calendar()) || calendar() == GetProject().nullCalendar()");
    }
    // SetDuration keeps this rule by ending the automatic duration when another length is set.
    HL_TASK_RULE(!IsAutomaticDuration() || duration() == MakeDurationFromResources(),
        "!IsAutomaticDuration() || duration() == MakeDurationFromResources()");
    if (sumTask) {
        // The children hold each task once: no set to make of them.
        const std::vector<Task*> tasks = GetTasks();
        HL_TASK_RULE(status() == GetStatusFromTasks(std::span<Task* const>(tasks)),
            "!IsSumTask() || status() == GetStatusFromTasks(utils::MakeNonConst<TaskSet>(GetTasks()))");
    }
    // A sum task's completion goes over its whole subtree: a run of checks
    // notes each one, lest a deep plan walk every subtree again for each sum
    // task above it.
    serialization::ObjectManager::CheckNotes* notes = GetStateManager().GetObjectManager().GetCheckNotes();
    // Without notes, or for a task with no child tasks, there is nothing to share and completion()
    // is read directly.
    if (notes == nullptr || !sumTask) {
        HL_TASK_RULE(completion() >= 0, "completion() >= 0");
        return;
    }
    // A lambda cannot name itself, so it is handed in as self to go down the tree.
    const auto completionOf = [notes](const Task& task, const auto& self) -> double {
        // The roll-ups that wait below a marked task may run when it is read:
        // its completion is worked out afresh and not noted.
        if (!task.IsSumTask() || task.m_rollUpPending) {
            return task.completion();
        }
        // Each sum task is worked out once per run and then found here: with A above B above C,
        // checking A notes B and C as well, and their own checks only look the value up. A note
        // holds only as long as no task changes during the run.
        if (const auto found = notes->find(&task); found != notes->end()) {
            return found->second;
        }
        const double value
            = WeightedCompletion(task.GetTasks(), [&self](const Task& child) { return self(child, self); });
        notes->emplace(&task, value);
        return value;
    };
    HL_TASK_RULE(completionOf(*this, completionOf) >= 0, "completion() >= 0");
}

bool Task::HasIntervals() const
{
    return !intervals().empty();
}

// Tells whether there is a constraint to apply, so NO_CONSTRAINT gives false. The two open-ended
// types need no date, while the six that name a point in time count only with a valid one.
bool Task::HasValidConstraint() const
{
    if (IsSumTask()) {
        return false;
    }
    switch (constraintType()) {
    case ConstraintType::AS_SOON_AS_POSSIBLE:
    case ConstraintType::AS_LATE_AS_POSSIBLE: return true;
    case ConstraintType::MUST_START_ON:
    case ConstraintType::MUST_FINISH_ON:
    case ConstraintType::START_NO_EARLIER_THAN:
    case ConstraintType::START_NO_LATER_THAN:
    case ConstraintType::FINISH_NO_EARLIER_THAN:
    case ConstraintType::FINISH_NO_LATER_THAN: return constraintDate().IsValid();
    case ConstraintType::NO_CONSTRAINT: break;
    }
    return false;
}

bool Task::HasValidTiming() const
{
    // Only a finish before the start is refused, so a task without length passes. The duration is
    // not looked at.
    return !IsRoot() && startTime().IsValid() && finishTime().IsValid() && !(finishTime() < startTime());
}

std::pair<date::Date, date::Date> GetTimingFromTasks(const std::vector<Task*>& tasks)
{
    return GetTimeSpan(tasks);
}

TaskSet GetTasksPresentIn(const std::unordered_set<Object*>& objects)
{
    TaskSet tasks;
    // Must come first, because the first element is read below and an empty set has none.
    if (objects.empty()) {
        return tasks;
    }
    // The project is taken from whichever object the set gives first, so all of them should belong
    // to one project. Without a project the result is empty.
    const Project* project = Object::FindProject(*objects.begin());
    if (project == nullptr) {
        return tasks;
    }
    for (Object* object : project->GetObjectsPresentIn(objects, Task::ClassId())) {
        // The cast relies on the class id passed above, which asks for tasks only.
        tasks.insert(static_cast<Task*>(object));
    }
    return tasks;
}

TaskSet GetTasksPresentIn(const std::vector<Object*>& objects)
{
    // Making a set of the list drops repeated objects.
    return GetTasksPresentIn(std::unordered_set<Object*>(objects.begin(), objects.end()));
}

} // namespace hl::domain
