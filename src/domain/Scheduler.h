#pragma once

// Critical-path scheduling of a project on work calendars: a forward pass
// that places every leaf task by its constraint and its hard dependencies,
// the shifts that keep tasks behind the work of predecessor materials, a
// backward pass for the late dates that also moves as-late-as-possible
// tasks, and a pass that pushes what those moves reach. Stateless.

#include "date/Date.h"
#include "date/TimeDuration.h"
#include "utils/Flags.h"

#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hl::domain {

class Project;
class Task;
class TaskGraph;

enum class SchedulerFlag : unsigned {
    // As-late-as-possible tasks are placed at their earliest finish (the
    // backward pass moves them later); otherwise they stay where they are.
    InitialPass = 1,
    // Constraints are ignored: tasks are only pushed later when their
    // predecessors require it, never pulled earlier.
    PushOnly = 2,
    // Resource levelling in the forward pass.
    LevelResources = 4,
};
using SchedulerFlags = utils::Flags<SchedulerFlag>;

// What a whole run did beyond the dates it left: where its first forward
// pass placed each leaf task (by position in the order), whether an
// as-late-as-possible task moved in the backward pass and whether a move was
// taken back because it changed the project's finish. Recorded only for
// plans without levelling and without material precedence.
struct WholeRunTrace {
    std::vector<std::pair<date::Date, date::Date>> firstPass;
    bool recorded = false;
    bool lateMoved = false;
    bool moveTakenBack = false;
};

// The start and finish of the tasks a link counts from, as the forward
// placement is to read them while a scope of it is open on the thread,
// instead of from the tasks: a partial run replays a whole run's first pass,
// whose dates later passes have moved on since.
class FirstPassDates {
public:
    virtual ~FirstPassDates() = default;
    virtual std::pair<date::Date, date::Date> DatesOf(const Task& task) const = 0;

    class Scope {
    public:
        explicit Scope(const FirstPassDates& dates);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const FirstPassDates* m_previous;
    };
};

class Scheduler {
public:
    // Schedules the whole project; throws only when an invariant fails.
    static void CalculateTimings(Project& project);
    // The whole run without the hook, for callers that ran it already.
    // Returns the graph it scheduled on (none without a root task) and gives
    // the order in which it placed the leaf tasks on request.
    static std::unique_ptr<TaskGraph> ScheduleWholeProject(Project& project,
        std::vector<const Task*>* scheduledOrder = nullptr, WholeRunTrace* trace = nullptr);
    // Places one leaf task and records its early dates.
    static void ProcessTask(Project& project, Task& task, const TaskGraph& graph, SchedulerFlags flags);
    // The same for a task of the graph's scheduling order, which is no sum task.
    static void ProcessLeafTask(Project& project, Task& task, const TaskGraph& graph, SchedulerFlags flags);

    // An observer run at the start of every calculation (an empty one for
    // none), for counting runs or injecting failures; returns the one
    // installed before. An exception from it ends the run.
    using Hook = std::function<void(Project&)>;
    static Hook SetHook(Hook hook);
    static void RunHook(Project& project);
};

using TaskOrder = std::vector<const Task*>;
using ExcludedTasks = std::unordered_set<const Task*>;

// The earliest start the hard predecessors allow, from their current or
// their early dates; 2000-01-01 without predecessors.
date::Date EarliestStartFromDependencies(const TaskGraph& graph, const Task& task, bool useEarlyDates);
// The latest start the hard successors allow, from their current or their late dates.
date::Date LatestStartFromDependencies(const TaskGraph& graph, const Task& task, bool useLateDates);
void ScheduleForward(
    const TaskGraph& graph, Project& project, const TaskOrder& order, SchedulerFlags flags, const ExcludedTasks& excluded);
// The as-late-as-possible tasks and every leaf task after them by hard dependencies.
ExcludedTasks CollectAlapSuccessors(const TaskGraph& graph, const TaskOrder& order);
// Where the backward pass moves an as-late-as-possible task: its late
// finish, never before its duration counted from the project's start, never
// after the project's finish.
date::Date GetLateTarget(const Project& project, const Task& task, const date::Date& projectFinish);
// Records the task's late start and latest free start.
void CalculateLateDates(const TaskGraph& graph, const Project& project, Task& task);
// The same for a task of the graph's scheduling order.
void CalculateLeafLateDates(const TaskGraph& graph, const Project& project, Task& task);
// The same, counting from the given project finish instead of the one the
// project's roll-ups hold now.
void CalculateLeafLateDates(const TaskGraph& graph, const Project& project, Task& task, const date::Date& projectFinish);
// The late start alone, for a pass whose latest free starts are worked out
// again once the tasks hold their last places.
void CalculateLeafLateStart(const TaskGraph& graph, const Project& project, Task& task, const date::Date& projectFinish);
// The earliest start of the successor at which it reaches every station both
// tasks cover no earlier than the predecessor plus the delay; not-a-date-time
// when the tasks share no stations or lack timing.
date::Date GetMaterialDependencyStart(const Task& predecessor, const Task& successor, const date::TimeDuration& delay);

} // namespace hl::domain
