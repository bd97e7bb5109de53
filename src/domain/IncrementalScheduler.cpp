#include "domain/IncrementalScheduler.h"

#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/LeafExtremes.h"
#include "domain/LinkBaseMemo.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/RollUpBatch.h"
#include "domain/Scheduler.h"
#include "domain/Task.h"
#include "domain/TaskEdges.h"
#include "domain/TaskGraph.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "signals/Observer.h"

#include <boost/uuid/uuid.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <queue>
#include <unordered_set>
#include <vector>

namespace hl::domain {

namespace {

using Constraint = Task::ConstraintType;
using Position = std::uint32_t;
constexpr Position NoPosition = ~Position(0);

// What the placement of a leaf task reads of the task itself, and the float
// dates it writes: these follow from the rest and from the links, but a
// task that was a sum task for a moment lost them to the roll-up, with all
// else as it was.
struct TaskPrint {
    date::Date start;
    date::Date finish;
    date::TimeDuration duration;
    const Calendar* calendar = nullptr;
    Constraint constraint = Constraint::NO_CONSTRAINT;
    date::Date constraintDate;
    date::Date early;
    date::Date late;
    date::Date earliestFree;
    date::Date latestFree;

    bool operator==(const TaskPrint&) const = default;
};

TaskPrint PrintOf(const Task& task)
{
    return {task.startTime(), task.finishTime(), task.duration(), task.calendar(), task.constraintType(),
        task.constraintDate(), task.earlyStart(), task.lateStart(), task.earliestFreeStart(),
        task.latestFreeStart()};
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

namespace {

// Where the first forward pass of a whole run would place a leaf task now,
// with the duration that placement leaves.
struct FirstPlace {
    date::Date start;
    date::Date finish;
    date::TimeDuration duration;

    bool operator==(const FirstPlace&) const = default;
};

FirstPlace FirstPlaceOf(const Task& task)
{
    return {task.startTime(), task.finishTime(), task.duration()};
}

// A task's dates as a run found them, to put back when the run gives up.
struct SavedDates {
    Task* task = nullptr;
    FirstPlace timing;
    date::Date early;
    date::Date late;
    date::Date earliestFree;
    date::Date latestFree;
};

SavedDates SaveDates(Task& task)
{
    return {&task, FirstPlaceOf(task), task.earlyStart(), task.lateStart(), task.earliestFreeStart(),
        task.latestFreeStart()};
}

void PutBack(const SavedDates& saved)
{
    Task& task = *saved.task;
    task.RestoreTiming(saved.timing.start, saved.timing.finish, saved.timing.duration);
    task.SetEarlyStart(saved.early);
    task.SetLateStart(saved.late);
    task.SetEarliestFreeStart(saved.earliestFree);
    task.SetLatestFreeStart(saved.latestFree);
}

// The ids of the objects that commits, undo, redo and restores changed
// since the memory was made: with those still pending, they name every task
// whose print may differ from the one kept. A commit names only what it
// stores as changed; an object changed after a run and changed back before
// the commit differs from what the run kept, so what each commit finds
// pending counts. Unless no object reported a change since the run: then
// the run saw or made all that is pending, and the commit of it adds none.
class ChangedObjects : public signals::Observer {
public:
    void Watch(const serialization::HistoryManager& history)
    {
        DisconnectAll();
        ids.clear();
        history.GetCommittingSignal().Connect(*this, [this, &history] {
            if (history.GetReportCount() != m_seen) {
                history.CollectPendingIds(ids);
            }
        });
        history.GetChangedSignal().Connect(*this, [this, &history](const serialization::DiffStats& stats) {
            if (history.GetReportCount() == m_seen) {
                return;
            }
            ids.insert(stats.created.begin(), stats.created.end());
            ids.insert(stats.destroyed.begin(), stats.destroyed.end());
            ids.insert(stats.changed.begin(), stats.changed.end());
        });
        history.GetRestoredSignal().Connect(
            *this, [this](const serialization::DiffStats::IdSet& restored) { ids.insert(restored.begin(), restored.end()); });
        watching = true;
        Seen(history);
    }
    // After a run: everything pending now is known to the memory.
    void Seen(const serialization::HistoryManager& history)
    {
        ids.clear();
        m_seen = history.GetReportCount();
    }

    serialization::DiffStats::IdSet ids;
    bool watching = false;

private:
    std::uint64_t m_seen = 0;
};

} // namespace

// The graph, order and prints of the last run, and whether a calendar
// changed since. A whole run places as-late-as-possible tasks in its
// backward pass and pushes what they reach; when one of them moved, every
// leaf task's dates follow from where the run's first forward pass would
// place it, which the memory keeps for each.
class IncrementalScheduler::Memory : public signals::Observer, public FirstPassDates {
public:
    std::unique_ptr<TaskGraph> graph;
    TaskOrder order;
    // By graph id: the task, whether it is placed, where in the order, its print.
    std::vector<const Task*> tasks;
    // A task made where a destroyed one was may take its address: the
    // object ids tell them apart.
    std::vector<boost::uuids::uuid> objectIds;
    std::vector<const Object*> parents;
    // Graph id by object id, for the tasks destroyed since.
    std::unordered_map<boost::uuids::uuid, std::size_t, serialization::UuidHash> idsByObject;
    // What changed since, to compare instead of every task of the tree.
    ChangedObjects changes;
    std::vector<Position> positions;
    std::vector<TaskPrint> prints;
    // By graph id, the range of the links out of the task.
    std::vector<std::size_t> linkStarts;
    std::vector<LinkPrint> links;
    ProjectPrint project;
    date::Date finish;
    bool calendarsChanged = false;
    // The calendars whose changes set calendarsChanged; a task or link that
    // takes another one takes the whole run.
    std::unordered_set<const Calendar*> watched;
    // What the runs read of the sum tasks' leaves; made anew when the graph
    // takes in or lets go a task, or is made anew.
    std::unique_ptr<LeafExtremes> extremes;
    // What each pass's memo holds, kept with its room from pass to pass.
    LinkBaseMemo::Tables memoTables;

    bool IsWatched(const Calendar* calendar) const { return calendar == nullptr || watched.count(calendar) != 0; }

    void FileObjectIds()
    {
        idsByObject.clear();
        idsByObject.reserve(tasks.size());
        for (std::size_t id = 0; id < tasks.size(); ++id) {
            if (tasks[id] != nullptr) {
                idsByObject.emplace(objectIds[id], id);
            }
        }
    }
    // By graph id: where the first pass places the task, and for an
    // as-late-as-possible task whether the backward pass moves it, and
    // whether that move could change the project's finish.
    std::vector<FirstPlace> firstPlaces;
    std::vector<bool> lateMoves;
    std::vector<bool> lateRisks;
    std::size_t lateMoveCount = 0;
    std::size_t lateRiskCount = 0;
    std::size_t lateCount = 0;
    // Whether the last run moved an as-late-as-possible task.
    bool lateMoved = false;
    // Ids whose tasks were destroyed since the graph was made; their
    // places in the order hold no task.
    std::size_t removedCount = 0;
    // The links worked out leaf by leaf before the whole run: while no
    // other one is, every bound follows from the extreme bases alone.
    std::uint64_t leafByLeaf = 0;

    // How often each date is a start or finish of the first pass: the
    // project's finish is the latest of them.
    std::map<date::Date, std::uint32_t> firstDates;

    std::pair<date::Date, date::Date> DatesOf(const Task& task) const override
    {
        const FirstPlace& place = firstPlaces[graph->GetId(task)];
        return {place.start, place.finish};
    }

    void CountDates(const FirstPlace& place, int sign)
    {
        for (const date::Date& date : {place.start, place.finish}) {
            if (!date.IsValid()) {
                continue;
            }
            if (sign > 0) {
                ++firstDates[date];
            } else if (const auto found = firstDates.find(date); found != firstDates.end() && --found->second == 0) {
                firstDates.erase(found);
            }
        }
    }

    void SetFirstPlace(std::size_t id, const FirstPlace& place)
    {
        if (firstPlaces[id] == place) {
            return;
        }
        CountDates(firstPlaces[id], -1);
        firstPlaces[id] = place;
        CountDates(place, 1);
    }

    date::Date LatestFirstDate() const { return firstDates.empty() ? date::Date() : firstDates.rbegin()->first; }

    // Whether the backward pass moves the task, and whether the move could
    // change the project's finish: only a whole run tells then.
    void UpdateLateFlags(const Project& plan, std::size_t id)
    {
        const Task& task = *tasks[id];
        bool moves = false;
        bool risk = false;
        if (positions[id] != NoPosition && task.constraintType() == Constraint::AS_LATE_AS_POSSIBLE) {
            const FirstPlace& place = firstPlaces[id];
            const date::Date target = GetLateTarget(plan, task, finish);
            moves = target.IsValid() && target != place.finish;
            const auto atFinish = [this](const date::Date& date) { return date.IsValid() && !(date < finish); };
            risk = moves && (atFinish(place.start) || atFinish(place.finish));
        }
        lateMoveCount += static_cast<std::size_t>(moves) - static_cast<std::size_t>(lateMoves[id]);
        lateRiskCount += static_cast<std::size_t>(risk) - static_cast<std::size_t>(lateRisks[id]);
        lateMoves[id] = moves;
        lateRisks[id] = risk;
    }

    // False when the plan holds what only the whole run schedules: what
    // that run's extra passes left is no starting point for a partial one.
    bool Remember(Project& plan, const WholeRunTrace& trace)
    {
        if (!trace.recorded || trace.moveTakenBack || HasMaterialPrecedence(plan)) {
            return false;
        }
        const bool levelling = plan.autoLevelResources();
        const std::vector<const Task*>& all = graph->GetTasks();
        // The root task comes last and is never placed.
        const std::size_t count = all.size() - 1;
        tasks.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count));
        objectIds.resize(count);
        for (std::size_t id = 0; id < count; ++id) {
            objectIds[id] = tasks[id]->GetObjectId();
        }
        FileObjectIds();
        parents.resize(count);
        positions.assign(count, NoPosition);
        prints.resize(count);
        linkStarts.assign(count + 1, 0);
        links.clear();
        for (Position position = 0; position < order.size(); ++position) {
            positions[graph->GetId(*order[position])] = position;
        }
        lateCount = 0;
        for (std::size_t id = 0; id < count; ++id) {
            const Task& task = *tasks[id];
            if (positions[id] != NoPosition) {
                if (levelling && AsksForLevelling(task)) {
                    return false;
                }
                lateCount += task.constraintType() == Constraint::AS_LATE_AS_POSSIBLE ? 1 : 0;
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
        firstPlaces.assign(count, FirstPlace());
        firstDates.clear();
        lateMoved = trace.lateMoved;
        if (lateMoved) {
            // Where a first pass would place each task from the dates it
            // holds now: tried on the task, then taken back.
            RollUpBatch batch;
            const FirstPassDates::Scope scope(*this);
            const LinkBaseMemo memo(memoTables);
            for (const Task* entry : order) {
                auto& task = const_cast<Task&>(*entry);
                const SavedDates saved = SaveDates(task);
                Scheduler::ProcessLeafTask(plan, task, *graph, SchedulerFlag::InitialPass);
                SetFirstPlace(graph->GetId(task), FirstPlaceOf(task));
                PutBack(saved);
            }
            batch.Flush();
        } else {
            for (const Task* task : order) {
                SetFirstPlace(graph->GetId(*task), FirstPlaceOf(*task));
            }
        }
        lateMoves.assign(count, false);
        lateRisks.assign(count, false);
        lateMoveCount = 0;
        lateRiskCount = 0;
        if (lateCount != 0) {
            for (const Task* task : order) {
                UpdateLateFlags(plan, graph->GetId(*task));
            }
        }
        if ((lateMoveCount != 0) != lateMoved || lateRiskCount != 0) {
            return false;
        }
        LearnExtremes();
        WatchCalendars(plan);
        changes.Watch(plan.GetStateManager().GetHistoryManager());
        return true;
    }

    // What the links of the sum tasks read of their leaves, learnt from the
    // dates the whole run left: the first edit after it then passes on
    // only what moves an extreme, as later ones do, instead of everything
    // its leaf reaches. Kinds and ends the links read only, of sum tasks
    // with links.
    void LearnExtremes()
    {
        extremes = std::make_unique<LeafExtremes>(*graph, *this);
        const auto fromStart = [](const Dependency& dependency) {
            const DependencyType type = dependency.type();
            return type == DependencyType::StartFinish || type == DependencyType::StartStart;
        };
        const auto toStart = [](const Dependency& dependency) {
            const DependencyType type = dependency.type();
            return type == DependencyType::FinishStart || type == DependencyType::StartStart;
        };
        for (std::size_t id = 0; id < tasks.size(); ++id) {
            const Task& task = *tasks[id];
            const TaskGraph::TaskList origins = graph->GetTimingOrigins(&task);
            if (positions[id] != NoPosition || origins.size() <= 1) {
                continue;
            }
            // A bit per end: 1 the finish, 2 the start.
            unsigned out = 0;
            unsigned in = 0;
            for (const Dependency* dependency : graph->GetOwnSuccessorLinks(&task).links.dependencies) {
                out |= fromStart(*dependency) ? 2u : 1u;
            }
            for (const Dependency* dependency : graph->GetOwnPredecessorLinks(&task).links.dependencies) {
                in |= toStart(*dependency) ? 2u : 1u;
            }
            for (const bool atStart : {false, true}) {
                const unsigned end = atStart ? 2u : 1u;
                if ((out & end) != 0) {
                    for (const LeafExtremes::Kind kind : {LeafExtremes::Current, LeafExtremes::FirstPass, LeafExtremes::Early}) {
                        extremes->Find(kind, task, atStart, origins);
                    }
                }
                if ((in & end) != 0) {
                    for (const LeafExtremes::Kind kind : {LeafExtremes::CurrentLate, LeafExtremes::Late}) {
                        extremes->Find(kind, task, atStart, origins);
                    }
                }
            }
        }
    }

    // Takes in a new leaf task without links: placed last in the order,
    // where nothing depends on it; the run places it as changed. False when
    // the graph cannot take it in.
    bool Add(const Task& task)
    {
        extremes.reset();
        if (!graph->AddLeaf(task)) {
            return false;
        }
        const std::size_t id = tasks.size();
        if (graph->GetId(task) != id) {
            return false;
        }
        tasks.push_back(&task);
        objectIds.push_back(task.GetObjectId());
        idsByObject.emplace(task.GetObjectId(), id);
        parents.push_back(task.parent());
        positions.push_back(static_cast<Position>(order.size()));
        order.push_back(&task);
        prints.emplace_back();
        linkStarts.push_back(links.size());
        firstPlaces.emplace_back();
        lateMoves.push_back(false);
        lateRisks.push_back(false);
        return true;
    }

    // Lets a destroyed leaf task without links go; it had no part in any
    // other task's dates. False when the graph cannot let it go.
    bool Remove(const Project& plan, std::size_t id, const std::vector<bool>& seen)
    {
        const Object* parent = parents[id];
        const Task* parentTask = parent == plan.rootTask() ? plan.rootTask() : nullptr;
        if (parentTask == nullptr) {
            // Alive only when the walk saw it.
            const auto* asTask = static_cast<const Task*>(parent);
            if (parent == nullptr || positions[id] == NoPosition || linkStarts[id] != linkStarts[id + 1]
                || !graph->Contains(*asTask)) {
                return false;
            }
            const std::size_t parentId = graph->GetId(*asTask);
            if (parentId >= tasks.size() || tasks[parentId] == nullptr || !seen[parentId]) {
                return false;
            }
            parentTask = asTask;
        }
        if (positions[id] == NoPosition || linkStarts[id] != linkStarts[id + 1] || !graph->RemoveLeaf(id, parentTask)) {
            return false;
        }
        extremes.reset();
        lateCount -= prints[id].constraint == Constraint::AS_LATE_AS_POSSIBLE ? 1 : 0;
        lateMoveCount -= lateMoves[id] ? 1 : 0;
        lateRiskCount -= lateRisks[id] ? 1 : 0;
        lateMoves[id] = false;
        lateRisks[id] = false;
        CountDates(firstPlaces[id], -1);
        firstPlaces[id] = FirstPlace();
        order[positions[id]] = nullptr;
        tasks[id] = nullptr;
        idsByObject.erase(objectIds[id]);
        ++removedCount;
        return true;
    }

    // The graph and the order made anew after links changed, with what is
    // kept of each task moved to its new id. False when a task of the tree
    // is unknown, or a task is placed now that was not, or the other way.
    bool Rebuild(const Project& plan)
    {
        auto fresh = std::make_unique<TaskGraph>(plan);
        TaskOrder freshOrder = fresh->GetSchedulingOrder();
        const std::vector<const Task*>& all = fresh->GetTasks();
        const std::size_t count = all.size() - 1;
        std::vector<Position> freshPositions(count, NoPosition);
        for (Position position = 0; position < freshOrder.size(); ++position) {
            freshPositions[fresh->GetId(*freshOrder[position])] = position;
        }
        std::vector<const Object*> freshParents(count);
        std::vector<TaskPrint> freshPrints(count);
        std::vector<std::size_t> freshLinkStarts(count + 1, 0);
        std::vector<LinkPrint> freshLinks;
        std::vector<FirstPlace> freshFirstPlaces(count);
        std::vector<bool> freshLateMoves(count, false);
        std::vector<bool> freshLateRisks(count, false);
        for (std::size_t id = 0; id < count; ++id) {
            const Task& task = *all[id];
            if (!graph->Contains(task)) {
                return false;
            }
            const std::size_t old = graph->GetId(task);
            if (old >= tasks.size() || tasks[old] != &task || objectIds[old] != task.GetObjectId()
                || (positions[old] == NoPosition) != (freshPositions[id] == NoPosition)) {
                return false;
            }
            freshParents[id] = parents[old];
            freshPrints[id] = prints[old];
            freshFirstPlaces[id] = firstPlaces[old];
            freshLateMoves[id] = lateMoves[old];
            freshLateRisks[id] = lateRisks[old];
            for (const Dependency* dependency : task.successors()) {
                freshLinks.push_back(PrintOf(*dependency));
            }
            freshLinkStarts[id + 1] = freshLinks.size();
        }
        tasks.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count));
        objectIds.resize(count);
        for (std::size_t id = 0; id < count; ++id) {
            objectIds[id] = tasks[id]->GetObjectId();
        }
        FileObjectIds();
        parents = std::move(freshParents);
        positions = std::move(freshPositions);
        prints = std::move(freshPrints);
        linkStarts = std::move(freshLinkStarts);
        links = std::move(freshLinks);
        firstPlaces = std::move(freshFirstPlaces);
        lateMoves = std::move(freshLateMoves);
        lateRisks = std::move(freshLateRisks);
        extremes.reset();
        graph = std::move(fresh);
        order = std::move(freshOrder);
        removedCount = 0;
        return true;
    }

    void WatchCalendars(const Project& plan)
    {
        DisconnectAll();
        calendarsChanged = false;
        watched.clear();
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
    // Whether the position was pushed, taken since or not.
    bool Contains(Position position) const { return m_queued[position]; }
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
    WholeRunTrace trace;
    memory->leafByLeaf = LinkBaseMemo::LeafByLeafCount();
    memory->graph = Scheduler::ScheduleWholeProject(project, &memory->order, &trace);
    m_lastRun = {true, memory->order.size(), memory->order.size()};
    if (memory->graph == nullptr) {
        return;
    }
    const bool remembered = memory->Remember(project, trace);
    if (remembered) {
        m_memory = std::move(memory);
    }
}

bool IncrementalScheduler::RescheduleChanges(Project& project)
{
    Memory& memory = *m_memory;
    if (memory.calendarsChanged || !(PrintOf(project) == memory.project) || HasMaterialPrecedence(project)) {
        return false;
    }
    // The project's finish as the first pass leaves it, before destroyed
    // tasks let their dates go.
    const date::Date latestFirst = memory.LatestFirstDate();
    const std::size_t count = memory.tasks.size();
    const std::vector<const Task*>& tasks = memory.tasks;
    const bool levelling = project.autoLevelResources();
    // The placed tasks whose own inputs changed, and the links whose bounds did.
    std::vector<std::size_t> changedTasks;
    std::vector<std::size_t> changedLinks;
    std::vector<std::size_t> changedSums;
    // The ends of links whose bounds changed, or that were made or taken
    // away: predecessor and successor.
    std::vector<std::pair<const Task*, const Task*>> linkEnds;
    bool relinked = false;
    // False when the task is not the one the last run had there, or its
    // links join other tasks now.
    const auto compare = [&](const Task& task, std::size_t id) {
        if (&task != memory.tasks[id] || task.GetObjectId() != memory.objectIds[id]
            || task.parent() != memory.parents[id]) {
            return false;
        }
        const std::size_t first = memory.linkStarts[id];
        const Task::Dependencies& successors = task.successors();
        bool sameEdges = successors.size() == memory.linkStarts[id + 1] - first;
        for (std::size_t k = 0; sameEdges && k < successors.size(); ++k) {
            sameEdges = PrintOf(*successors[k]).SameEdges(memory.links[first + k]);
        }
        if (!sameEdges) {
            // Links made, taken away or made hard or soft: the graph is made
            // anew, and what the links joined, then or now, counts as changed.
            for (std::size_t k = first; k < memory.linkStarts[id + 1]; ++k) {
                if (memory.links[k].Binds()) {
                    linkEnds.emplace_back(&task, memory.links[k].successor);
                }
            }
            for (const Dependency* dependency : successors) {
                const LinkPrint now = PrintOf(*dependency);
                if (now.Binds()) {
                    if (!memory.IsWatched(now.ownCalendar)) {
                        return false;
                    }
                    linkEnds.emplace_back(&task, dependency->successor());
                }
            }
            relinked = true;
        }
        for (std::size_t k = 0; sameEdges && k < successors.size(); ++k) {
            const LinkPrint now = PrintOf(*successors[k]);
            if (now.Binds() && !now.SameBounds(memory.links[first + k])) {
                if (!memory.IsWatched(now.ownCalendar)) {
                    return false;
                }
                changedLinks.push_back(first + k);
            }
        }
        if (memory.positions[id] == NoPosition) {
            if (!(SumPrintOf(task) == memory.prints[id])) {
                if (!memory.IsWatched(task.calendar())) {
                    return false;
                }
                changedSums.push_back(id);
            }
            return true;
        }
        if (levelling && AsksForLevelling(task)) {
            return false;
        }
        if (!(PrintOf(task) == memory.prints[id])) {
            if (!memory.IsWatched(task.calendar())) {
                return false;
            }
            changedTasks.push_back(id);
        }
        return true;
    };
    std::vector<const Task*> added;
    // The tasks that changed objects name, each compared once: a task, or
    // the predecessor of a link. A new leaf task without links joins the
    // graph, to be placed as changed. Only the scan of the whole tree tells
    // which tasks went away, and in which order several new ones come.
    enum class Found { Changes, Scan, Whole };
    const auto compareChanged = [&]() {
        serialization::DiffStats::IdSet ids;
        ids.swap(memory.changes.ids);
        if (!memory.changes.watching) {
            return Found::Scan;
        }
        // More ids only make the scan more worth it: a commit that stored
        // many already takes it without collecting what is pending.
        if (ids.size() * 4 >= count) {
            return Found::Scan;
        }
        const serialization::StateManager& state = project.GetStateManager();
        state.GetHistoryManager().CollectPendingIds(ids);
        if (ids.size() * 4 >= count) {
            return Found::Scan;
        }
        const Task* root = project.rootTask();
        const auto inTree = [root](const Task& task) {
            for (const Object* up = task.parent(); up != nullptr; up = up->parent()) {
                if (up == root) {
                    return true;
                }
            }
            return false;
        };
        std::vector<bool> compared(count, false);
        const auto visit = [&](const Task& task) {
            if (&task == root) {
                return Found::Changes;
            }
            const bool known = memory.graph->Contains(task);
            if (!inTree(task)) {
                return known ? Found::Scan : Found::Changes;
            }
            if (!known) {
                if (HasTaskChildren(task)) {
                    return Found::Whole;
                }
                // Made again under the id of a task the memory still holds:
                // only the scan lets the old one go.
                if (memory.idsByObject.count(task.GetObjectId()) != 0) {
                    return Found::Scan;
                }
                added.push_back(&task);
                return added.size() > 1 ? Found::Scan : Found::Changes;
            }
            const std::size_t id = memory.graph->GetId(task);
            if (id >= count) {
                return Found::Whole;
            }
            if (compared[id]) {
                return Found::Changes;
            }
            compared[id] = true;
            return compare(task, id) ? Found::Changes : Found::Whole;
        };
        const serialization::ObjectManager& objects = state.GetObjectManager();
        for (const boost::uuids::uuid& id : ids) {
            const serialization::StateObject* object = objects.GetObject(id);
            Found found = Found::Changes;
            if (object == nullptr) {
                found = memory.idsByObject.count(id) != 0 ? Found::Scan : Found::Changes;
            } else if (object->IsKindOf(Task::ClassId())) {
                found = visit(static_cast<const Task&>(*object));
            } else if (object->IsKindOf(Dependency::ClassId())) {
                if (const Task* predecessor = static_cast<const Dependency&>(*object).GetPredecessor()) {
                    found = visit(*predecessor);
                }
            } else if (levelling && object->IsKindOf(Resource::ClassId())) {
                // Whether a task asks for levelling follows its resources too.
                found = Found::Scan;
            }
            if (found != Found::Changes) {
                return found;
            }
        }
        return Found::Changes;
    };
    const Found found = compareChanged();
    if (found == Found::Whole) {
        return false;
    }
    // The tree, each task compared with what the last run left of it.
    std::size_t seen = 0;
    std::vector<bool> seenIds;
    const auto walk = [&](const Task& parent, const auto& self) -> bool {
        for (const Object* child : parent.children()) {
            if (child->GetClassId() != Task::ClassId()) {
                continue;
            }
            const auto& task = static_cast<const Task&>(*child);
            if (!memory.graph->Contains(task)) {
                if (HasTaskChildren(task)) {
                    return false;
                }
                added.push_back(&task);
                continue;
            }
            const std::size_t id = memory.graph->GetId(task);
            if (id >= count || !compare(task, id) || !self(task, self)) {
                return false;
            }
            if (!seenIds.empty()) {
                seenIds[id] = true;
            }
            ++seen;
        }
        return true;
    };
    // What a pass over the tree found, forgotten before the next.
    const auto forgetFound = [&] {
        added.clear();
        changedTasks.clear();
        changedLinks.clear();
        changedSums.clear();
        linkEnds.clear();
        relinked = false;
    };
    if (found == Found::Scan) {
        forgetFound();
        if (!walk(*project.rootTask(), walk)) {
            return false;
        }
    }
    if (found == Found::Scan && seen != count - memory.removedCount) {
        // Destroyed leaf tasks without links: walked again to tell which.
        if (seen > count - memory.removedCount) {
            return false;
        }
        seen = 0;
        forgetFound();
        seenIds.assign(count, false);
        if (!walk(*project.rootTask(), walk)) {
            return false;
        }
        for (std::size_t id = 0; id < count; ++id) {
            if (!seenIds[id] && memory.tasks[id] != nullptr && !memory.Remove(project, id, seenIds)) {
                return false;
            }
        }
    }
    for (const Task* task : added) {
        if ((levelling && AsksForLevelling(*task)) || !memory.IsWatched(task->calendar()) || !memory.Add(*task)) {
            return false;
        }
        changedTasks.push_back(memory.tasks.size() - 1);
    }
    for (const std::size_t id : changedTasks) {
        const bool late = memory.prints[id].constraint == Constraint::AS_LATE_AS_POSSIBLE;
        const bool lateNow = tasks[id]->constraintType() == Constraint::AS_LATE_AS_POSSIBLE;
        memory.lateCount += static_cast<std::size_t>(lateNow) - static_cast<std::size_t>(late);
    }
    for (const std::size_t index : changedLinks) {
        linkEnds.emplace_back(memory.links[index].dependency->GetPredecessor(), memory.links[index].successor);
    }
    if (relinked) {
        // The graph and the order anew; the ids then follow the tree again.
        std::vector<const Task*> changedTaskList;
        std::vector<const Task*> changedSumList;
        for (const std::size_t id : changedTasks) {
            changedTaskList.push_back(tasks[id]);
        }
        for (const std::size_t id : changedSums) {
            changedSumList.push_back(tasks[id]);
        }
        if (!memory.Rebuild(project)) {
            return false;
        }
        changedTasks.clear();
        changedSums.clear();
        changedLinks.clear();
        for (const Task* task : changedTaskList) {
            changedTasks.push_back(memory.graph->GetId(*task));
        }
        for (const Task* task : changedSumList) {
            changedSums.push_back(memory.graph->GetId(*task));
        }
    }

    const TaskGraph& graph = *memory.graph;
    const TaskOrder& order = memory.order;
    // What every pass reads of the sum tasks' leaves, kept from run to
    // run: the edited leaves are reported first, then each change the run
    // makes, as it makes it.
    // By the position of an edited task, which extremes above it the edit
    // left as the last run had them, level by level; none when the
    // extremes are made anew.
    std::unordered_map<Position, std::vector<std::uint16_t>> editSteady;
    const bool fresh = memory.extremes == nullptr || !memory.extremes->IsOf(graph);
    if (fresh) {
        memory.extremes = std::make_unique<LeafExtremes>(graph, memory);
    }
    for (const std::size_t id : changedTasks) {
        std::vector<std::uint16_t>& steady = editSteady[memory.positions[id]];
        if (fresh) {
            continue;
        }
        memory.extremes->Moved(*tasks[id]);
        for (std::uint32_t up = graph.GetAboveId(id); up != TaskGraph::NoTaskId; up = graph.GetAboveId(up)) {
            steady.push_back(memory.extremes->SteadyAt(steady.size()));
        }
    }
    LeafExtremes& extremes = *memory.extremes;
    const LeafExtremes::Scope useExtremes(extremes);
    // By the origins' ids, which the graph keeps beside them: no look-up per origin.
    const auto originsOf = [&](const Task* task, const auto& visit) {
        for (const std::uint32_t id : graph.GetOriginIds(graph.GetTimingOrigins(task))) {
            visit(memory.positions[id]);
        }
    };
    const auto idAt = [&](Position position) { return memory.graph->GetId(*order[position]); };
    const auto taskAt = [&](Position position) -> Task& { return const_cast<Task&>(*order[position]); };
    // Tasks whose own inputs changed are placed again and pass their dates
    // on whatever they come to.
    std::vector<bool> seeds(order.size(), false);
    std::vector<Position> seedList;
    const auto seed = [&](Position position) {
        if (position != NoPosition && !seeds[position]) {
            seeds[position] = true;
            seedList.push_back(position);
        }
    };
    for (const std::size_t id : changedTasks) {
        seed(memory.positions[id]);
    }
    for (const auto& [predecessor, successor] : linkEnds) {
        originsOf(successor, seed);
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

    // What the run changed, to put back should it find that only a whole
    // run can tell; that run then starts from the dates it would have met.
    constexpr std::uint32_t NotSaved = ~std::uint32_t(0);
    std::vector<std::uint32_t> savedAt(order.size(), NotSaved);
    std::vector<SavedDates> before;
    const auto save = [&](Position position) {
        if (savedAt[position] == NotSaved) {
            savedAt[position] = static_cast<std::uint32_t>(before.size());
            before.push_back(SaveDates(taskAt(position)));
        }
    };
    RollUpBatch batch;
    const auto giveUp = [&] {
        for (auto it = before.rbegin(); it != before.rend(); ++it) {
            PutBack(*it);
        }
        batch.Flush();
        return false;
    };
    const auto queueSuccessors = [&](Queue& queue, const Task& task) {
        for (const Dependency* dependency : graph.GetSuccessorDependencies(&task)) {
            originsOf(dependency->successor(), [&](Position position) { queue.Push(position); });
        }
    };
    // The leaves after a task just placed and reported: by its own links
    // when asked, and by the links of each sum task above it whose extremes
    // of the slots given, at the end the link counts from, the report may
    // have moved, or the edit did for an edited task. A leaf that holds no
    // extreme of a sum task passes nothing on through its links. Only
    // while every bound follows from the extremes, and the root task,
    // which no level reaches, has no links.
    const bool reachByExtremes = LinkBaseMemo::LeafByLeafCount() == memory.leafByLeaf
        && graph.GetOwnSuccessorLinks(project.rootTask()).links.dependencies.empty();
    const auto queueReached = [&](Queue& queue, Position position, bool own, std::uint16_t startSlots,
                                  std::uint16_t finishSlots) {
        const Task& task = *order[position];
        const auto push = [&](TaskGraph::TaskList origins) {
            for (const std::uint32_t id : graph.GetOriginIds(origins)) {
                queue.Push(memory.positions[id]);
            }
        };
        if (own) {
            for (const TaskGraph::TaskList origins : graph.GetOwnSuccessorLinks(&task).links.otherOrigins) {
                push(origins);
            }
        }
        const auto edited = editSteady.find(position);
        std::size_t level = 0;
        for (std::uint32_t up = graph.GetAboveId(idAt(position)); up != TaskGraph::NoTaskId;
             up = graph.GetAboveId(up), ++level) {
            std::uint16_t steady = extremes.SteadyAt(level);
            if (edited != editSteady.end()) {
                steady &= level < edited->second.size() ? edited->second[level] : std::uint16_t(0);
            }
            const bool startMoved = (startSlots & ~steady) != 0;
            const bool finishMoved = (finishSlots & ~steady) != 0;
            if (!startMoved && !finishMoved) {
                continue;
            }
            const TaskGraph::Links links = graph.GetOwnSuccessorLinks(&graph.GetTask(up)).links;
            for (std::size_t k = 0; k < links.dependencies.size(); ++k) {
                if (startMoved && finishMoved) {
                    push(links.otherOrigins[k]);
                    continue;
                }
                const DependencyType type = links.dependencies[k]->type();
                const bool fromStart = type == DependencyType::StartFinish || type == DependencyType::StartStart;
                if (fromStart ? startMoved : finishMoved) {
                    push(links.otherOrigins[k]);
                }
            }
        }
    };
    // The leaves before a task, as queueReached finds those after it: by
    // its own links that bind an end given, and by the links into each sum
    // task above it, at an end given, whose extremes of the slots given the
    // edit or the changes steadyAt tells of (by level) may have moved.
    const auto queueReachedBefore = [&](Queue& queue, Position position, bool ownStart, bool ownFinish,
                                        std::uint16_t startSlots, std::uint16_t finishSlots, const auto& steadyAt) {
        if (!ownStart && !ownFinish) {
            return;
        }
        const auto push = [&](TaskGraph::TaskList origins) {
            for (const std::uint32_t id : graph.GetOriginIds(origins)) {
                queue.Push(memory.positions[id]);
            }
        };
        // Pushes the other ends of the links that bind a moved end.
        const auto pushBinding = [&](const TaskGraph::Links& links, bool startMoved, bool finishMoved) {
            for (std::size_t k = 0; k < links.dependencies.size(); ++k) {
                if (!(startMoved && finishMoved)) {
                    const DependencyType type = links.dependencies[k]->type();
                    const bool toStart = type == DependencyType::FinishStart || type == DependencyType::StartStart;
                    if (!(toStart ? startMoved : finishMoved)) {
                        continue;
                    }
                }
                push(links.otherOrigins[k]);
            }
        };
        pushBinding(graph.GetOwnPredecessorLinks(order[position]).links, ownStart, ownFinish);
        const auto edited = editSteady.find(position);
        std::size_t level = 0;
        for (std::uint32_t up = graph.GetAboveId(idAt(position)); up != TaskGraph::NoTaskId;
             up = graph.GetAboveId(up), ++level) {
            std::uint16_t steady = steadyAt(level);
            if (edited != editSteady.end()) {
                steady &= level < edited->second.size() ? edited->second[level] : std::uint16_t(0);
            }
            const bool startMoved = ownStart && (startSlots & ~steady) != 0;
            const bool finishMoved = ownFinish && (finishSlots & ~steady) != 0;
            if (startMoved || finishMoved) {
                pushBinding(graph.GetOwnPredecessorLinks(&graph.GetTask(up)).links, startMoved, finishMoved);
            }
        }
    };
    // What the last report left alone.
    const auto lastReport = [&](std::size_t level) { return extremes.SteadyAt(level); };
    // By the position of a task that the last pass placed again, which
    // extremes above it that placement left alone, level by level.
    std::unordered_map<Position, std::vector<std::uint16_t>> placedSteady;
    const auto keepSteady = [&](Position position) {
        std::vector<std::uint16_t>& steady = placedSteady[position];
        steady.clear();
        for (std::uint32_t up = graph.GetAboveId(idAt(position)); up != TaskGraph::NoTaskId; up = graph.GetAboveId(up)) {
            steady.push_back(extremes.SteadyAt(steady.size()));
        }
    };
    // What the last pass's placement of the task left alone: everything
    // when it did not place it.
    const auto placedAt = [&](Position position) {
        const auto found = placedSteady.find(position);
        const std::vector<std::uint16_t>* steady = found != placedSteady.end() ? &found->second : nullptr;
        return [steady](std::size_t level) {
            if (steady == nullptr) {
                return LeafExtremes::AllSlots;
            }
            return level < steady->size() ? (*steady)[level] : std::uint16_t(0);
        };
    };
    constexpr std::uint16_t LateStart = LeafExtremes::SlotBit(LeafExtremes::Late, true);
    constexpr std::uint16_t LateFinish = LeafExtremes::SlotBit(LeafExtremes::Late, false);
    constexpr std::uint16_t CurrentLateStart = LeafExtremes::SlotBit(LeafExtremes::CurrentLate, true);
    constexpr std::uint16_t CurrentLateFinish = LeafExtremes::SlotBit(LeafExtremes::CurrentLate, false);
    constexpr std::uint16_t CurrentStart
        = LeafExtremes::SlotBit(LeafExtremes::Current, true) | LeafExtremes::SlotBit(LeafExtremes::Early, true);
    constexpr std::uint16_t CurrentFinish
        = LeafExtremes::SlotBit(LeafExtremes::Current, false) | LeafExtremes::SlotBit(LeafExtremes::Early, false);
    const auto queuePredecessors = [&](Queue& queue, const Task& task) {
        for (const Dependency* dependency : graph.GetPredecessorDependencies(&task)) {
            originsOf(dependency->GetPredecessor(), [&](Position position) { queue.Push(position); });
        }
    };
    // The tasks before one whose dates (current or late) moved from was to
    // now, start and finish, through the links that bind the end that
    // moved; a link counts from the other end when its own is unset.
    using Ends = std::pair<date::Date, date::Date>;
    // Whether the start and the finish a link counts from moved.
    const auto shifted = [](const Ends& was, const Ends& now) {
        const auto either = [](const date::Date& first, const date::Date& second) {
            return first.IsValid() ? first : second;
        };
        const auto same = [](const date::Date& a, const date::Date& b) {
            return a.IsValid() == b.IsValid() && (!a.IsValid() || a == b);
        };
        return std::pair {!same(either(was.first, was.second), either(now.first, now.second)),
            !same(either(was.second, was.first), either(now.second, now.first))};
    };
    const auto queueBeforeShifted = [&](Queue& queue, const Task& task, const Ends& was, const Ends& now) {
        const auto [startShifted, finishShifted] = shifted(was, now);
        if (!startShifted && !finishShifted) {
            return;
        }
        for (const Dependency* dependency : graph.GetPredecessorDependencies(&task)) {
            const DependencyType type = dependency->type();
            const bool toStart = type == DependencyType::FinishStart || type == DependencyType::StartStart;
            if (toStart ? startShifted : finishShifted) {
                originsOf(dependency->GetPredecessor(), [&](Position position) { queue.Push(position); });
            }
        }
    };
    RunStats stats;
    stats.walked = found == Found::Scan;
    const auto place = [&](Position position, SchedulerFlags flags) {
        save(position);
        Scheduler::ProcessLeafTask(project, taskAt(position), graph, flags);
        ++stats.forward;
    };
    // Late dates count from the finish the whole run would meet, which the
    // memory holds by the time they are worked out: tasks not reached yet
    // may still hold dates of the last run beyond it.
    // Without the latest free start when a later pass works it out again.
    const auto lateDates = [&](Position position, bool startOnly = false) {
        save(position);
        if (startOnly) {
            CalculateLeafLateStart(graph, project, taskAt(position), memory.finish);
        } else {
            CalculateLeafLateDates(graph, project, taskAt(position), memory.finish);
        }
        extremes.Moved(taskAt(position));
        ++stats.backward;
    };
    const auto updateLateFlags = [&](Position position) { memory.UpdateLateFlags(project, idAt(position)); };
    const auto isLate = [&](Position position) {
        return taskAt(position).constraintType() == Constraint::AS_LATE_AS_POSSIBLE;
    };
    // The tasks whose late start changed.
    std::vector<Position> lateChanged;
    // After the finish moved: every task's late dates, latest first. Each
    // task worked on goes to touched when given, which takes its latest
    // free start to a later pass.
    const auto allLateDates = [&](std::vector<Position>* touched) {
        const LinkBaseMemo memo(memory.memoTables);
        for (Position position = static_cast<Position>(order.size()); position-- > 0;) {
            if (order[position] == nullptr) {
                continue;
            }
            const date::Date late = taskAt(position).lateStart();
            lateDates(position, touched != nullptr);
            if (touched != nullptr) {
                touched->push_back(position);
            }
            if (taskAt(position).lateStart() != late) {
                lateChanged.push_back(position);
            }
        }
    };
    // Every as-late-as-possible task's target counts from the finish.
    const auto allLateFlags = [&] {
        for (Position position = 0; position < order.size(); ++position) {
            if (order[position] != nullptr && isLate(position)) {
                updateLateFlags(position);
            }
        }
    };
    // Late starts again from the seeds, the predecessors of the moved tasks
    // and the origins of changed links, on through every predecessor whose
    // late start changed; each task worked on goes to touched when given,
    // as in allLateDates.
    const auto backwardPass = [&](const std::vector<Position>& movedTasks, std::vector<Position>* touched) {
        Queue backward(order.size(), true);
        // Without latest free starts, a seed whose own values alone changed
        // reaches the tasks before it only through links whose bound late
        // end moved since the last run.
        std::vector<bool> lateSeeds(touched != nullptr ? order.size() : 0, false);
        for (const std::size_t id : changedTasks) {
            const Position position = memory.positions[id];
            if (touched != nullptr && taskAt(position).calendar() == memory.prints[id].calendar) {
                lateSeeds[position] = true;
            }
        }
        for (const Position position : seedList) {
            backward.Push(position);
            if (lateSeeds.empty() || !lateSeeds[position]) {
                queuePredecessors(backward, *order[position]);
            }
        }
        for (const Position position : movedTasks) {
            queuePredecessors(backward, *order[position]);
        }
        for (const auto& [predecessor, successor] : linkEnds) {
            originsOf(predecessor, [&](Position position) { backward.Push(position); });
        }
        const LinkBaseMemo memo(memory.memoTables);
        while (!backward.IsEmpty()) {
            const Position position = backward.Pop();
            Task& task = taskAt(position);
            const date::Date late = task.lateStart();
            lateDates(position, touched != nullptr);
            if (touched != nullptr) {
                touched->push_back(position);
            }
            if (task.lateStart() != late) {
                lateChanged.push_back(position);
            }
            if (!lateSeeds.empty() && lateSeeds[position]) {
                const TaskPrint& was = memory.prints[idAt(position)];
                const date::Date wasFinish = was.late.IsValid() && was.duration.IsValid()
                    ? was.calendar->AddWorkTime(was.late, was.duration, date::WorkTimeType::EndOfWork)
                    : was.late;
                const Ends wasEnds {was.late, wasFinish};
                const Ends nowEnds {task.lateStart(), task.GetLateFinish()};
                if (reachByExtremes) {
                    const auto [startShifted, finishShifted] = shifted(wasEnds, nowEnds);
                    queueReachedBefore(backward, position, startShifted, finishShifted, LateStart, LateFinish, lastReport);
                } else {
                    queueBeforeShifted(backward, task, wasEnds, nowEnds);
                }
            } else if (task.lateStart() != late) {
                queuePredecessors(backward, task);
            }
        }
    };

    if (!memory.lateMoved) {
        // No task moves after the first pass: that pass and the late dates
        // are the run.
        Queue forward(order.size(), false);
        for (const Position position : seedList) {
            forward.Push(position);
        }
        // The tasks whose dates the forward pass changed.
        std::vector<Position> moved;
        // When much of the plan changed, walking the order from the first
        // changed task costs less than following the links from each.
        const bool broad = seedList.size() * 4 >= order.size();
        {
            const LinkBaseMemo memo(memory.memoTables);
            const auto placeFirst = [&](Position position) {
                Task& task = taskAt(position);
                const date::Date start = task.startTime();
                const date::Date finish = task.finishTime();
                const date::Date early = task.earlyStart();
                place(position, SchedulerFlag::InitialPass);
                memory.SetFirstPlace(idAt(position), FirstPlaceOf(task));
                extremes.Moved(task);
                const bool changed = !SameDates(task, start, finish, early);
                if (changed) {
                    moved.push_back(position);
                }
                return changed;
            };
            if (broad) {
                const auto first = static_cast<Position>(std::find(seeds.begin(), seeds.end(), true) - seeds.begin());
                for (Position position = first; position < order.size(); ++position) {
                    if (order[position] != nullptr) {
                        placeFirst(position);
                    }
                }
            } else {
                while (!forward.IsEmpty()) {
                    const Position position = forward.Pop();
                    const bool own = placeFirst(position) || seeds[position];
                    if (reachByExtremes) {
                        queueReached(forward, position, own, CurrentStart, CurrentFinish);
                    } else if (own) {
                        queueSuccessors(forward, taskAt(position));
                    }
                }
            }
        }
        // The locations' and the float dates' roll-ups wait for the flush
        // after the late dates.
        batch.FlushTimings();
        // Every task holds its first place: the project's finish is the
        // whole run's.
        const bool finishMoved = project.finishTime() != memory.finish;
        memory.finish = project.finishTime();
        if (broad || finishMoved) {
            // Every late date counts from the project's finish.
            allLateDates(nullptr);
        } else {
            backwardPass(moved, nullptr);
        }
        batch.Flush();
        if (memory.lateCount != 0) {
            // An as-late-as-possible task that now moves changes how every
            // task's early dates are worked out.
            for (const std::size_t id : changedTasks) {
                memory.UpdateLateFlags(project, id);
            }
            for (const Position position : moved) {
                updateLateFlags(position);
            }
            for (const Position position : lateChanged) {
                updateLateFlags(position);
            }
            if (finishMoved) {
                allLateFlags();
            }
            if (memory.lateMoveCount != 0 || memory.lateRiskCount != 0) {
                return giveUp();
            }
        }
    } else {
        // Replays the whole run on what the change reaches: the first pass
        // from where each task was, the late starts, the moves of the
        // as-late-as-possible tasks and the pushes they cause, the latest
        // free starts, and where the next run's first pass would start from.
        std::vector<Position> firstTouched;
        // The seeds and the tasks whose first place or early dates changed.
        std::vector<Position> firstChanged;
        {
            Queue first(order.size(), false);
            for (const Position position : seedList) {
                first.Push(position);
            }
            const FirstPassDates::Scope scope(memory);
            const LinkBaseMemo memo(memory.memoTables);
            while (!first.IsEmpty()) {
                const Position position = first.Pop();
                Task& task = taskAt(position);
                place(position, SchedulerFlag::InitialPass);
                firstTouched.push_back(position);
                const std::size_t id = idAt(position);
                const FirstPlace now = FirstPlaceOf(task);
                const bool changed = !(now == memory.firstPlaces[id]);
                memory.SetFirstPlace(id, now);
                extremes.Moved(task);
                if (reachByExtremes) {
                    // The first places count from the first places alone.
                    queueReached(first, position, changed || seeds[position],
                        LeafExtremes::SlotBit(LeafExtremes::FirstPass, true),
                        LeafExtremes::SlotBit(LeafExtremes::FirstPass, false));
                }
                if (changed || seeds[position]) {
                    firstChanged.push_back(position);
                    if (!reachByExtremes) {
                        queueSuccessors(first, task);
                    }
                } else if (const SavedDates& was = before[savedAt[position]];
                           task.earlyStart() != was.early || task.earliestFreeStart() != was.earliestFree) {
                    // Its early dates count from its predecessors' now.
                    firstChanged.push_back(position);
                }
            }
        }
        batch.FlushTimings();
        // The whole run's finish follows the latest date of its first pass; the
        // tasks not reached keep the dates the last run's moves gave them.
        const date::Date finish = project.GetFinishFrom(memory.LatestFirstDate());
        const bool finishMoved = finish != memory.finish;
        if (!finishMoved && (memory.LatestFirstDate() != latestFirst || project.finishTime() != memory.finish)) {
            return giveUp();
        }
        const date::Date previousFinish = std::exchange(memory.finish, finish);
        // Late starts count from the successors' late dates and the
        // project's finish only; the latest free starts follow below.
        std::vector<Position> backwardTouched;
        if (finishMoved) {
            allLateDates(&backwardTouched);
        } else {
            backwardPass({}, &backwardTouched);
        }
        for (const std::size_t id : changedTasks) {
            memory.UpdateLateFlags(project, id);
        }
        for (const Position position : firstTouched) {
            updateLateFlags(position);
        }
        for (const Position position : lateChanged) {
            updateLateFlags(position);
        }
        if (finishMoved) {
            allLateFlags();
        }
        if (memory.lateMoveCount == 0 || memory.lateRiskCount != 0) {
            return giveUp();
        }
        // Each task from its first place: an as-late-as-possible one moved
        // to its late finish, then pushed behind its predecessors.
        std::vector<Position> finalChanged;
        {
            Queue final(order.size(), false);
            for (const Position position : firstChanged) {
                final.Push(position);
            }
            for (const Position position : lateChanged) {
                if (isLate(position)) {
                    final.Push(position);
                }
            }
            // An as-late-as-possible task's target never passes the finish:
            // one whose late finish did not move may still find it moved.
            for (Position position = 0; finishMoved && position < order.size(); ++position) {
                if (order[position] != nullptr && isLate(position)
                    && GetLateTarget(project, taskAt(position), previousFinish)
                        != GetLateTarget(project, taskAt(position), finish)) {
                    final.Push(position);
                }
            }
            for (const std::size_t id : changedTasks) {
                final.Push(memory.positions[id]);
            }
            // A task whose first place and target stayed keeps its place
            // unless a predecessor's changes, which reach it below. Those
            // to be placed again hold their dates from before the run till
            // then, so that each placement moves the extremes from there.
            for (const Position position : firstTouched) {
                const SavedDates& was = before[savedAt[position]];
                if (!final.Contains(position)) {
                    PutBack(was);
                } else if (reachByExtremes) {
                    Task& task = taskAt(position);
                    task.RestoreTiming(was.timing.start, was.timing.finish, was.timing.duration);
                    task.SetEarlyStart(was.early);
                    task.SetEarliestFreeStart(was.earliestFree);
                } else {
                    continue;
                }
                extremes.Moved(taskAt(position));
            }
            const auto beyondFinish = [&](const date::Date& date) { return date.IsValid() && memory.finish < date; };
            const LinkBaseMemo memo(memory.memoTables);
            while (!final.IsEmpty()) {
                const Position position = final.Pop();
                Task& task = taskAt(position);
                save(position);
                const FirstPlace& first = memory.firstPlaces[idAt(position)];
                if (!(FirstPlaceOf(task) == first)) {
                    task.RestoreTiming(first.start, first.finish, first.duration);
                }
                if (isLate(position)) {
                    const date::Date target = GetLateTarget(project, task, memory.finish);
                    if (target.IsValid() && target != task.finishTime()) {
                        task.InitFinishTime();
                        task.MoveFinishTime(target);
                    }
                }
                Scheduler::ProcessLeafTask(project, task, graph, SchedulerFlag::PushOnly);
                extremes.Moved(task);
                ++stats.forward;
                if (beyondFinish(task.startTime()) || beyondFinish(task.finishTime())) {
                    // The whole run takes such a move back.
                    return giveUp();
                }
                const SavedDates& was = before[savedAt[position]];
                const bool changed = !(FirstPlaceOf(task) == was.timing) || task.earlyStart() != was.early
                    || task.earliestFreeStart() != was.earliestFree;
                if (changed) {
                    finalChanged.push_back(position);
                }
                // The edit itself may have moved the seed's dates, as a new
                // duration or calendar moves its finish: the tasks after it
                // were placed from the dates it had before.
                if (reachByExtremes) {
                    queueReached(final, position, changed || seeds[position], CurrentStart, CurrentFinish);
                    if (changed || seeds[position]) {
                        keepSteady(position);
                    }
                } else if (changed || seeds[position]) {
                    queueSuccessors(final, task);
                }
            }
        }
        {
            // A latest free start counts from the task's own values, its
            // late start and its successors' places: worked out for the
            // seeds and the tasks before them, the tasks before changed
            // links, those whose late start changed and the predecessors of
            // what moved; for every task once the finish moved.
            Queue again(order.size(), true);
            if (finishMoved) {
                for (const Position position : backwardTouched) {
                    again.Push(position);
                }
            } else {
                // The tasks before a seed count from the dates it has now,
                // which the edit itself may have moved: through each link
                // from the end the link binds, when only the task's own
                // values changed and its calendar stayed.
                std::vector<bool> own(order.size(), false);
                for (const std::size_t id : changedTasks) {
                    own[memory.positions[id]] = true;
                }
                for (const Position position : seedList) {
                    again.Push(position);
                    const Task& task = taskAt(position);
                    const TaskPrint& was = memory.prints[idAt(position)];
                    if (!own[position] || task.calendar() != was.calendar) {
                        queuePredecessors(again, task);
                        continue;
                    }
                    const Ends wasEnds {was.start, was.finish};
                    const Ends nowEnds {task.startTime(), task.finishTime()};
                    if (reachByExtremes) {
                        // The edit and the last placement moved its dates
                        // since the last run.
                        const auto [startShifted, finishShifted] = shifted(wasEnds, nowEnds);
                        queueReachedBefore(again, position, startShifted, finishShifted, CurrentLateStart,
                            CurrentLateFinish, placedAt(position));
                    } else {
                        queueBeforeShifted(again, task, wasEnds, nowEnds);
                    }
                }
                for (const Position position : lateChanged) {
                    again.Push(position);
                }
                for (const auto& [predecessor, successor] : linkEnds) {
                    originsOf(predecessor, [&](Position position) { again.Push(position); });
                }
            }
            for (const Position position : finalChanged) {
                const FirstPlace& was = before[savedAt[position]].timing;
                const Ends wasEnds {was.start, was.finish};
                const Ends nowEnds {taskAt(position).startTime(), taskAt(position).finishTime()};
                if (reachByExtremes) {
                    const auto [startShifted, finishShifted] = shifted(wasEnds, nowEnds);
                    queueReachedBefore(again, position, startShifted, finishShifted, CurrentLateStart, CurrentLateFinish,
                        placedAt(position));
                } else {
                    queueBeforeShifted(again, taskAt(position), wasEnds, nowEnds);
                }
            }
            const LinkBaseMemo memo(memory.memoTables);
            while (!again.IsEmpty()) {
                const Position position = again.Pop();
                Task& task = taskAt(position);
                const date::Date late = task.lateStart();
                lateDates(position);
                if (task.lateStart() != late) {
                    queuePredecessors(again, task);
                }
            }
        }
        {
            // The next run's first pass starts from the dates this one left.
            Queue next(order.size(), false);
            for (const Position position : finalChanged) {
                next.Push(position);
            }
            const FirstPassDates::Scope scope(memory);
            const LinkBaseMemo memo(memory.memoTables);
            while (!next.IsEmpty()) {
                const Position position = next.Pop();
                Task& task = taskAt(position);
                const SavedDates now = SaveDates(task);
                Scheduler::ProcessLeafTask(project, task, graph, SchedulerFlag::InitialPass);
                const FirstPlace first = FirstPlaceOf(task);
                PutBack(now);
                const std::size_t id = idAt(position);
                if (!(first == memory.firstPlaces[id])) {
                    memory.SetFirstPlace(id, first);
                    extremes.Moved(task);
                    updateLateFlags(position);
                    queueSuccessors(next, task);
                }
            }
        }
        batch.Flush();
        if (project.finishTime() != memory.finish || memory.lateMoveCount == 0 || memory.lateRiskCount != 0) {
            return giveUp();
        }
    }

    // What the run changed is what the next one compares with.
    for (const SavedDates& saved : before) {
        memory.prints[memory.graph->GetId(*saved.task)] = PrintOf(*saved.task);
    }
    for (const std::size_t id : changedTasks) {
        memory.prints[id] = PrintOf(*tasks[id]);
    }
    for (const std::size_t index : changedLinks) {
        memory.links[index] = PrintOf(*memory.links[index].dependency);
    }
    for (const std::size_t id : changedSums) {
        memory.prints[id] = SumPrintOf(*tasks[id]);
    }
    memory.finish = project.finishTime();
    memory.changes.Seen(project.GetStateManager().GetHistoryManager());
    m_lastRun = stats;
    return true;
}

} // namespace hl::domain
