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

class Scheduler {
public:
    // Schedules the whole project; throws only when an invariant fails.
    static void CalculateTimings(Project& project);
    // The whole run without the hook, for callers that ran it already.
    // Returns the graph it scheduled on (none without a root task) and gives
    // the order in which it placed the leaf tasks on request.
    static std::unique_ptr<TaskGraph> ScheduleWholeProject(
        Project& project, std::vector<const Task*>* scheduledOrder = nullptr);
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
// Records the task's late start and latest free start.
void CalculateLateDates(const TaskGraph& graph, const Project& project, Task& task);
// The same for a task of the graph's scheduling order.
void CalculateLeafLateDates(const TaskGraph& graph, const Project& project, Task& task);
// The earliest start of the successor at which it reaches every station both
// tasks cover no earlier than the predecessor plus the delay; not-a-date-time
// when the tasks share no stations or lack timing.
date::Date GetMaterialDependencyStart(const Task& predecessor, const Task& successor, const date::TimeDuration& delay);

} // namespace hl::domain
