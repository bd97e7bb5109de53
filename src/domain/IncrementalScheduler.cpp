#include "domain/IncrementalScheduler.h"

#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/LinkBaseMemo.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/RollUpBatch.h"
#include "domain/Scheduler.h"
#include "domain/Task.h"
#include "domain/TaskGraph.h"
#include "signals/Observer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_set>
#include <vector>

namespace hl::domain {

namespace {

using Constraint = Task::ConstraintType;
using Position = std::uint32_t;
constexpr Position NoPosition = ~Position(0);

// What the placement of a leaf task reads of the task itself. The dates the
// scheduler writes follow from these and from the links.
struct TaskPrint {
    date::Date start;
    date::Date finish;
    date::TimeDuration duration;
    const Calendar* calendar = nullptr;
    Constraint constraint = Constraint::NO_CONSTRAINT;
    date::Date constraintDate;

    bool operator==(const TaskPrint&) const = default;
};

TaskPrint PrintOf(const Task& task)
{
    return {task.startTime(), task.finishTime(), task.duration(), task.calendar(), task.constraintType(),
        task.constraintDate()};
}

// A sum task's calendar counts the delays of its links while the project
// takes them from the tasks they join.
TaskPrint SumPrintOf(const Task& task)
{
    TaskPrint print;
    print.calendar = task.calendar();
    return print;
}

// A link out of a task: its ends and flags make the graph, the rest binds.
// A calendar the link takes from one of its tasks or from the project is
// theirs to change: the tasks then count as changed, the project's setting
// takes the whole run.
struct LinkPrint {
    const Dependency* dependency = nullptr;
    const Task* successor = nullptr;
    bool hard = false;
    bool min = false;
    DependencyType type = DependencyType::FinishStart;
    date::TimeDuration delay;
    const Calendar* ownCalendar = nullptr;

    bool SameEdges(const LinkPrint& other) const
    {
        return dependency == other.dependency && successor == other.successor && hard == other.hard
            && min == other.min;
    }
    bool Binds() const { return hard && min && successor != nullptr; }
    bool SameBounds(const LinkPrint& other) const
    {
        return type == other.type && delay == other.delay && ownCalendar == other.ownCalendar;
    }
};

LinkPrint PrintOf(const Dependency& dependency)
{
    return {&dependency, dependency.successor(), dependency.hard(), dependency.min(), dependency.type(),
        dependency.delay(), dependency.customCalendar() ? dependency.GetCalendar() : nullptr};
}

// The project's settings that every task's placement reads.
struct ProjectPrint {
    date::Date start;
    bool autoFinish = true;
    date::Date storedFinish;
    bool autoLevel = false;
    bool levelWithinFloat = false;
    DependencyCalendar dependencyCalendar = DependencyCalendar::Successor;
    const Calendar* defaultCalendar = nullptr;
    const Calendar* nullCalendar = nullptr;

    bool operator==(const ProjectPrint&) const = default;
};

ProjectPrint PrintOf(const Project& project)
{
    ProjectPrint print {project.startTime(), project.autoFinishTime(), date::Date(), project.autoLevelResources(),
        project.levelWithinFloat(), project.dependencyCalendar(), project.defaultCalendar(), project.nullCalendar()};
    if (!project.autoFinishTime()) {
        print.storedFinish = project.finishTime();
    }
    return print;
}

bool HasMaterialPrecedence(const Project& project)
{
    for (const Material* material : project.GetMaterials()) {
        if (material->HasPredecessorsOrSuccessors()) {
            return true;
        }
    }
    return false;
}

bool AsksForLevelling(const Task& task)
{
    if (task.IsDoNotLevel()) {
        return false;
    }
    for (const auto& [resource, units] : task.resourceUnits()) {
        if (resource->IsCanLevel()) {
            return true;
        }
    }
    return false;
}

bool SameDates(const Task& task, const date::Date& start, const date::Date& finish, const date::Date& early)
{
    return task.startTime() == start && task.finishTime() == finish && task.earlyStart() == early;
}

} // namespace

// The graph, order and prints of the last run, and whether a calendar
// changed since.
class IncrementalScheduler::Memory : public signals::Observer {
public:
    std::unique_ptr<TaskGraph> graph;
    TaskOrder order;
    // By graph id: the task, whether it is placed, where in the order, its print.
    std::vector<const Task*> tasks;
    std::vector<const Object*> parents;
    std::vector<Position> positions;
    std::vector<TaskPrint> prints;
    // By graph id, the range of the links out of the task.
    std::vector<std::size_t> linkStarts;
    std::vector<LinkPrint> links;
    ProjectPrint project;
    date::Date finish;
    bool calendarsChanged = false;

    // False when the plan holds what only the whole run schedules: what
    // that run's extra passes left is no starting point for a partial one.
    bool Remember(const Project& plan)
    {
        if (HasMaterialPrecedence(plan)) {
            return false;
        }
        const bool levelling = plan.autoLevelResources();
        const std::vector<const Task*>& all = graph->GetTasks();
        // The root task comes last and is never placed.
        const std::size_t count = all.size() - 1;
        tasks.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count));
        parents.resize(count);
        positions.assign(count, NoPosition);
        prints.resize(count);
        linkStarts.assign(count + 1, 0);
        links.clear();
        for (Position position = 0; position < order.size(); ++position) {
            positions[graph->GetId(*order[position])] = position;
        }
        for (std::size_t id = 0; id < count; ++id) {
            const Task& task = *tasks[id];
            if (positions[id] != NoPosition
                && (task.constraintType() == Constraint::AS_LATE_AS_POSSIBLE || (levelling && AsksForLevelling(task)))) {
                return false;
            }
            parents[id] = task.parent();
            prints[id] = positions[id] != NoPosition ? PrintOf(task) : SumPrintOf(task);
            for (const Dependency* dependency : task.successors()) {
                links.push_back(PrintOf(*dependency));
            }
            linkStarts[id + 1] = links.size();
        }
        project = PrintOf(plan);
        finish = plan.finishTime();
        WatchCalendars(plan);
        return true;
    }

    void WatchCalendars(const Project& plan)
    {
        DisconnectAll();
        calendarsChanged = false;
        std::unordered_set<const Calendar*> watched;
        std::vector<Calendar*> calendars = plan.GetCalendars();
        calendars.push_back(plan.nullCalendar());
        calendars.push_back(plan.defaultCalendar());
        for (const Calendar* calendar : calendars) {
            if (calendar != nullptr && watched.insert(calendar).second) {
                calendar->changed.Connect(*this, [this] { calendarsChanged = true; });
            }
        }
    }

    Position PositionOf(const Task& task) const { return positions[graph->GetId(task)]; }
};

IncrementalScheduler::IncrementalScheduler() = default;

IncrementalScheduler::~IncrementalScheduler() = default;

void IncrementalScheduler::Forget()
{
    m_memory.reset();
}

namespace {

// Positions taken in order, each once.
class Queue {
public:
    Queue(std::size_t size, bool latestFirst)
        : m_queued(size, false)
        , m_latestFirst(latestFirst)
    {
    }
    void Push(Position position)
    {
        if (position == NoPosition || m_queued[position]) {
            return;
        }
        m_queued[position] = true;
        m_heap.push_back(position);
        if (m_latestFirst) {
            std::push_heap(m_heap.begin(), m_heap.end());
        } else {
            std::push_heap(m_heap.begin(), m_heap.end(), std::greater<>());
        }
    }
    bool IsEmpty() const { return m_heap.empty(); }
    Position Pop()
    {
        if (m_latestFirst) {
            std::pop_heap(m_heap.begin(), m_heap.end());
        } else {
            std::pop_heap(m_heap.begin(), m_heap.end(), std::greater<>());
        }
        const Position position = m_heap.back();
        m_heap.pop_back();
        return position;
    }

private:
    std::vector<bool> m_queued;
    std::vector<Position> m_heap;
    bool m_latestFirst;
};

} // namespace

void IncrementalScheduler::Reschedule(Project& project)
{
    Scheduler::RunHook(project);
    if (project.rootTask() == nullptr) {
        Forget();
        return;
    }
    try {
        if (m_memory == nullptr || !RescheduleChanges(project)) {
            ScheduleWhole(project);
        }
    } catch (...) {
        Forget();
        throw;
    }
}

void IncrementalScheduler::ScheduleWhole(Project& project)
{
    m_memory.reset();
    auto memory = std::make_unique<Memory>();
    memory->graph = Scheduler::ScheduleWholeProject(project, &memory->order);
    m_lastRun = {true, memory->order.size(), memory->order.size()};
    if (memory->graph == nullptr) {
        return;
    }
    if (memory->Remember(project)) {
        m_memory = std::move(memory);
    }
}

bool IncrementalScheduler::RescheduleChanges(Project& project)
{
    Memory& memory = *m_memory;
    if (memory.calendarsChanged || !(PrintOf(project) == memory.project) || HasMaterialPrecedence(project)) {
        return false;
    }
    const std::size_t count = memory.tasks.size();
    const std::vector<const Task*>& tasks = memory.tasks;
    const bool levelling = project.autoLevelResources();
    // The placed tasks whose own inputs changed, and the links whose bounds did.
    std::vector<std::size_t> changedTasks;
    std::vector<std::size_t> changedLinks;
    std::vector<std::size_t> changedSums;
    // False when the task is not the one the last run had there, or its
    // links join other tasks now.
    const auto compare = [&](const Task& task, std::size_t id) {
        if (&task != memory.tasks[id] || task.parent() != memory.parents[id]) {
            return false;
        }
        const std::size_t first = memory.linkStarts[id];
        const Task::Dependencies& successors = task.successors();
        if (successors.size() != memory.linkStarts[id + 1] - first) {
            return false;
        }
        for (std::size_t k = 0; k < successors.size(); ++k) {
            const LinkPrint now = PrintOf(*successors[k]);
            const LinkPrint& then = memory.links[first + k];
            if (!now.SameEdges(then)) {
                return false;
            }
            if (now.Binds() && !now.SameBounds(then)) {
                changedLinks.push_back(first + k);
            }
        }
        if (memory.positions[id] == NoPosition) {
            if (!(SumPrintOf(task) == memory.prints[id])) {
                changedSums.push_back(id);
            }
            return true;
        }
        if (task.constraintType() == Constraint::AS_LATE_AS_POSSIBLE || (levelling && AsksForLevelling(task))) {
            return false;
        }
        if (!(PrintOf(task) == memory.prints[id])) {
            changedTasks.push_back(id);
        }
        return true;
    };
    // The tree in the order the graph numbered it, each task compared as
    // it is reached.
    std::size_t next = 0;
    const auto walk = [&](const Task& parent, const auto& self) -> bool {
        for (const Object* child : parent.children()) {
            if (child->GetClassId() != Task::ClassId()) {
                continue;
            }
            const auto& task = static_cast<const Task&>(*child);
            if (next >= count || !compare(task, next++) || !self(task, self)) {
                return false;
            }
        }
        return true;
    };
    if (!walk(*project.rootTask(), walk) || next != count) {
        return false;
    }

    const TaskGraph& graph = *memory.graph;
    const TaskOrder& order = memory.order;
    const auto originsOf = [&](const Task* task, const auto& visit) {
        for (const Task* origin : graph.GetTimingOrigins(task)) {
            visit(memory.PositionOf(*origin));
        }
    };
    // Tasks whose own inputs changed are placed again and pass their dates
    // on whatever they come to.
    std::vector<bool> seeds(order.size(), false);
    Queue forward(order.size(), false);
    for (const std::size_t id : changedTasks) {
        seeds[memory.positions[id]] = true;
        forward.Push(memory.positions[id]);
    }
    const auto seed = [&](Position position) {
        seeds[position] = true;
        forward.Push(position);
    };
    for (const std::size_t index : changedLinks) {
        originsOf(memory.links[index].successor, seed);
    }
    // The links of a sum task whose calendar changed bind as links that
    // changed, and so does everything they join.
    for (const std::size_t id : changedSums) {
        const Task& sum = *tasks[id];
        originsOf(&sum, seed);
        for (const Dependency* dependency : sum.successors()) {
            if (dependency->hard() && dependency->min() && dependency->successor() != nullptr) {
                originsOf(dependency->successor(), seed);
            }
        }
        for (const Dependency* dependency : sum.predecessors()) {
            if (dependency->hard() && dependency->min() && dependency->GetPredecessor() != nullptr) {
                originsOf(dependency->GetPredecessor(), seed);
            }
        }
    }

    RollUpBatch batch;
    RunStats stats;
    // The tasks the forward pass placed again, and those whose dates it changed.
    std::vector<Position> forwardTouched;
    std::vector<Position> moved;
    // When much of the plan changed, walking the order from the first
    // changed task costs less than following the links from each.
    const std::size_t seedCount = static_cast<std::size_t>(std::count(seeds.begin(), seeds.end(), true));
    const bool broad = seedCount * 4 >= order.size();
    if (broad) {
        const LinkBaseMemo memo;
        const auto first = static_cast<Position>(std::find(seeds.begin(), seeds.end(), true) - seeds.begin());
        for (Position position = first; position < order.size(); ++position) {
            Scheduler::ProcessLeafTask(project, const_cast<Task&>(*order[position]), graph, SchedulerFlag::InitialPass);
            ++stats.forward;
        }
    } else {
        const LinkBaseMemo memo;
        while (!forward.IsEmpty()) {
            const Position position = forward.Pop();
            auto& task = const_cast<Task&>(*order[position]);
            const date::Date start = task.startTime();
            const date::Date finish = task.finishTime();
            const date::Date early = task.earlyStart();
            Scheduler::ProcessLeafTask(project, task, graph, SchedulerFlag::InitialPass);
            ++stats.forward;
            forwardTouched.push_back(position);
            const bool changed = !SameDates(task, start, finish, early);
            if (changed) {
                moved.push_back(position);
            }
            if (!changed && !seeds[position]) {
                continue;
            }
            for (const Dependency* dependency : graph.GetSuccessorDependencies(&task)) {
                originsOf(dependency->successor(), [&](Position next) { forward.Push(next); });
            }
        }
    }
    batch.Flush();

    const auto queuePredecessors = [&](Queue& queue, const Task& task) {
        for (const Dependency* dependency : graph.GetPredecessorDependencies(&task)) {
            originsOf(dependency->GetPredecessor(), [&](Position position) { queue.Push(position); });
        }
    };
    std::vector<Position> backwardTouched;
    if (broad || project.finishTime() != memory.finish) {
        // Every late date counts from the project's finish.
        const LinkBaseMemo memo;
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            CalculateLeafLateDates(graph, project, const_cast<Task&>(**it));
        }
        stats.backward = order.size();
    } else {
        Queue backward(order.size(), true);
        for (Position position = 0; position < seeds.size(); ++position) {
            if (seeds[position]) {
                backward.Push(position);
                queuePredecessors(backward, *order[position]);
            }
        }
        for (const Position position : moved) {
            queuePredecessors(backward, *order[position]);
        }
        for (const std::size_t index : changedLinks) {
            originsOf(memory.links[index].dependency->GetPredecessor(),
                [&](Position position) { backward.Push(position); });
        }
        const LinkBaseMemo memo;
        while (!backward.IsEmpty()) {
            const Position position = backward.Pop();
            auto& task = const_cast<Task&>(*order[position]);
            const date::Date late = task.lateStart();
            CalculateLeafLateDates(graph, project, task);
            ++stats.backward;
            backwardTouched.push_back(position);
            if (task.lateStart() != late) {
                queuePredecessors(backward, task);
            }
        }
    }
    batch.Flush();

    // What the run changed is what the next one compares with.
    if (stats.backward == order.size()) {
        for (Position position = 0; position < order.size(); ++position) {
            memory.prints[memory.graph->GetId(*order[position])] = PrintOf(*order[position]);
        }
    } else {
        const auto reprint = [&](Position position) {
            memory.prints[memory.graph->GetId(*order[position])] = PrintOf(*order[position]);
        };
        for (const std::size_t id : changedTasks) {
            memory.prints[id] = PrintOf(*tasks[id]);
        }
        for (Position position = 0; position < seeds.size(); ++position) {
            if (seeds[position]) {
                reprint(position);
            }
        }
        for (const Position position : forwardTouched) {
            reprint(position);
        }
        for (const Position position : backwardTouched) {
            reprint(position);
        }
    }
    for (const std::size_t index : changedLinks) {
        memory.links[index] = PrintOf(*memory.links[index].dependency);
    }
    for (const std::size_t id : changedSums) {
        memory.prints[id] = SumPrintOf(*tasks[id]);
    }
    memory.finish = project.finishTime();
    m_lastRun = stats;
    return true;
}

} // namespace hl::domain
