#include "domain/Scheduler.h"

#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/LeafExtremes.h"
#include "domain/LinkBaseMemo.h"
#include "domain/MaterialDependency.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/ResourceUsage.h"
#include "domain/RollUpBatch.h"
#include "domain/Task.h"
#include "domain/TaskGraph.h"
#include "domain/TaskSegment.h"
#include "utils/Exception.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace hl::domain {

namespace {

using Constraint = Task::ConstraintType;
using date::WorkTimeType;

date::TimeDuration DurationOrZero(const Task& task)
{
    return task.duration().IsValid() ? task.duration() : date::TimeDuration::FromSeconds(0);
}

date::Date Later(const date::Date& a, const date::Date& b)
{
    return a < b ? b : a;
}

date::Date Earlier(const date::Date& a, const date::Date& b)
{
    return b < a ? b : a;
}

// The root task and sum tasks are not placed: the root task sits directly
// under the project, and sum tasks follow their children.
bool IsBelowRootTask(const Task& task)
{
    const Object* parent = task.parent();
    return parent != nullptr && parent->parent() != nullptr;
}

bool IsPlaced(const Task& task)
{
    return IsBelowRootTask(task) && !task.IsSumTask();
}

// The dependency's calendar, as its GetCalendar gives it, for a link of the
// graph's project.
// Null when the link has none and takes the task's it binds.
const Calendar* OwnDelayCalendar(const TaskGraph& graph, const Dependency& dependency)
{
    // Both ends of a link of the graph are tasks: only the rule that names
    // the predecessor's calendar needs to find it.
    const Calendar* calendar = nullptr;
    if (dependency.customCalendar()) {
        calendar = dependency.GetCalendar();
    } else if (dependency.successor() != nullptr) {
        const Project& project = graph.GetProject();
        switch (project.dependencyCalendar()) {
        case DependencyCalendar::Predecessor:
            if (const Task* predecessor = dependency.GetPredecessor()) {
                calendar = predecessor->calendar();
            }
            break;
        case DependencyCalendar::Successor: calendar = dependency.successor()->calendar(); break;
        case DependencyCalendar::NullCalendar: calendar = project.nullCalendar(); break;
        case DependencyCalendar::DefaultCalendar: calendar = project.defaultCalendar(); break;
        default: calendar = dependency.GetCalendar(); break;
        }
    }
    return calendar;
}

const date::Calendar& DelayCalendar(const TaskGraph& graph, const Dependency& dependency, const Task& fallback)
{
    const Calendar* calendar = OwnDelayCalendar(graph, dependency);
    return calendar != nullptr ? *calendar : *fallback.calendar();
}

// Whether some task that levelling may move asks for a resource that can be levelled.
bool IsLevellingNeeded(const Project& project, const TaskGraph& graph)
{
    if (!project.autoLevelResources()) {
        return false;
    }
    for (const Task* task : graph.GetTasks()) {
        if (task == project.rootTask() || task->IsDoNotLevel()) {
            continue;
        }
        for (const auto& [resource, units] : task->resourceUnits()) {
            if (resource->IsCanLevel()) {
                return true;
            }
        }
    }
    return false;
}

// A task read from an older file may hold a finish and a duration without a
// start; the start follows from the two.
void CompleteStart(Task& task)
{
    if (task.startTime().IsValid() || !task.finishTime().IsValid() || !task.duration().IsValid()) {
        return;
    }
    const date::Date start
        = task.calendar()->AddWorkTime(task.finishTime(), -task.duration(), WorkTimeType::BeginOfWork);
    if (start.IsValid()) {
        task.SetStartTime(start);
    }
}

// Shifts the successors of material pairs behind their predecessors' work.
// Returns whether a task moved.
bool ApplyMaterialDependencies(const std::vector<MaterialDependency>& dependencies)
{
    bool moved = false;
    for (const MaterialDependency& dependency : dependencies) {
        const date::Date start
            = GetMaterialDependencyStart(*dependency.predecessor, *dependency.successor, dependency.delay);
        auto& successor = const_cast<Task&>(*dependency.successor);
        if (start.IsValid() && successor.startTime().IsValid() && successor.startTime() < start) {
            const date::Date before = successor.startTime();
            successor.SetStartTime(start);
            moved = moved || successor.startTime() != before;
        }
    }
    return moved;
}

// The memoised base of the task's leaves at the end given, or the computed
// one. A task that is its own leaf is cheaper to work out than to look up.
template <class Compute>
date::Date Memoised(
    LinkBaseMemo::Kind kind, const Object& owner, bool atStart, std::size_t originCount, const Compute& compute)
{
    LinkBaseMemo* memo = LinkBaseMemo::Get();
    if (memo == nullptr || originCount <= 1) {
        return compute();
    }
    auto& bases = memo->Bases(kind, atStart);
    if (const date::Date* found = bases.Find(&owner)) {
        return *found;
    }
    const date::Date base = compute();
    bases.Emplace(&owner, base);
    return base;
}

struct Placement {
    Task* task;
    date::Date start;
    date::Date finish;
};

// The date a link counts from at one of the leaves standing for its
// predecessor, from the leaf's current dates: the bound end, else the other.
date::Date CurrentBase(const date::Date& start, const date::Date& finish, bool fromStart)
{
    const date::Date& bound = fromStart ? start : finish;
    return bound.IsValid() ? bound : (fromStart ? finish : start);
}

bool FromStart(const Dependency& dependency)
{
    const DependencyType type = dependency.type();
    return type == DependencyType::StartFinish || type == DependencyType::StartStart;
}

// While single leaf tasks move one after another, the latest current base
// among the leaves below each task that links count from, kept up to date
// move by move. Every task already starts where its predecessors allow, so
// a link can only push a task when the move raised the latest base of the
// link's predecessor; a move that leaves it leaves the link's bound. Moving
// the latest leaf earlier drops the task's entry, to be worked out again
// when next asked.
class LinkReach {
public:
    LinkReach(const TaskGraph& graph, const Task* root)
        : m_graph(graph)
        , m_root(root)
    {
    }

    // After the leaf moved away from the dates given.
    void NoteMove(const Task& leaf, const date::Date& oldStart, const date::Date& oldFinish)
    {
        ++m_move;
        m_leaf = &leaf;
        m_oldStart = oldStart;
        m_oldFinish = oldFinish;
        for (const Task* up = &leaf; up != nullptr && up != m_root; up = up->GetTaskParent()) {
            const auto found = m_latest.find(up);
            if (found == m_latest.end()) {
                continue;
            }
            for (const bool fromStart : {false, true}) {
                Entry& entry = found->second[fromStart ? 1 : 0];
                if (!entry.known) {
                    continue;
                }
                const date::Date before = CurrentBase(oldStart, oldFinish, fromStart);
                const date::Date after = CurrentBase(leaf.startTime(), leaf.finishTime(), fromStart);
                entry.move = m_move;
                entry.rose = false;
                if (after.IsValid() && (!entry.latest.IsValid() || entry.latest < after)) {
                    entry.latest = after;
                    entry.rose = true;
                } else if (before.IsValid() && before == entry.latest && (!after.IsValid() || after < before)) {
                    entry.known = false;
                }
            }
        }
    }

    // Whether the last move noted raised the latest base of the link's
    // predecessor, a task at or above the moved leaf.
    bool Rose(const Dependency& dependency)
    {
        const Task* predecessor = dependency.GetPredecessor();
        const bool fromStart = FromStart(dependency);
        Entry& entry = m_latest[predecessor][fromStart ? 1 : 0];
        if (entry.known) {
            // An entry the move did not reach: the link is not above the
            // leaf; it is treated as raised, as before this shortcut.
            return entry.move != m_move || entry.rose;
        }
        // The latest among the other leaves, with the moved leaf before and after.
        date::Date others;
        for (const Task* origin : m_graph.GetTimingOrigins(predecessor)) {
            if (origin == m_leaf) {
                continue;
            }
            const date::Date base = CurrentBase(origin->startTime(), origin->finishTime(), fromStart);
            if (base.IsValid() && (!others.IsValid() || others < base)) {
                others = base;
            }
        }
        const auto with = [&others](const date::Date& base) {
            return base.IsValid() && (!others.IsValid() || others < base) ? base : others;
        };
        const date::Date before = with(CurrentBase(m_oldStart, m_oldFinish, fromStart));
        const date::Date after = m_leaf != nullptr ? with(CurrentBase(m_leaf->startTime(), m_leaf->finishTime(), fromStart)) : others;
        entry = {after, m_move, after.IsValid() && (!before.IsValid() || before < after), true};
        return entry.rose;
    }

private:
    struct Entry {
        date::Date latest;
        std::uint64_t move = 0;
        bool rose = false;
        bool known = false;
    };

    const TaskGraph& m_graph;
    const Task* m_root;
    std::unordered_map<const Task*, std::array<Entry, 2>> m_latest;
    std::uint64_t m_move = 0;
    const Task* m_leaf = nullptr;
    date::Date m_oldStart;
    date::Date m_oldFinish;
};

// Whether the moves may have changed the project's finish, the latest date
// of all leaf tasks: only a task that moved past it, or away from a date at
// or after it, can change it.
bool MayMoveProjectFinish(const std::vector<Placement>& moves, const date::Date& finish)
{
    const auto atOrAfter = [&finish](const date::Date& date) { return date.IsValid() && !(date < finish); };
    const auto after = [&finish](const date::Date& date) { return date.IsValid() && finish < date; };
    return std::any_of(moves.begin(), moves.end(), [&](const Placement& move) {
        return atOrAfter(move.start) || atOrAfter(move.finish) || after(move.task->startTime())
            || after(move.task->finishTime());
    });
}

// Drops what the memo holds of the links that count from or bind the leaf
// after it moved: those of the leaf and of every sum task above it. A move
// leaves the late dates as they are.
void ForgetLinksOf(LinkBaseMemo& memo, const Task& leaf, const Task* root)
{
    // What the sum tasks share counts from all of that.
    memo.ForgetShared();
    for (const Task* up = &leaf; up != nullptr && up != root; up = up->GetTaskParent()) {
        memo.Forget(*up, {LinkBaseMemo::Current, LinkBaseMemo::Early, LinkBaseMemo::CurrentLate});
        for (const Dependency* dependency : up->successors()) {
            memo.Bounds(LinkBaseMemo::Current).Erase(dependency);
            memo.Bounds(LinkBaseMemo::Early).Erase(dependency);
        }
        for (const Dependency* dependency : up->predecessors()) {
            memo.Bounds(LinkBaseMemo::CurrentLate).Erase(dependency);
        }
    }
}

date::Date EarliestStartFromLink(const TaskGraph& graph, const Dependency& dep, TaskGraph::TaskList origins,
    const Task& task, bool useEarlyDates);

// Whether the links would push the task: every other link already allows
// where it is.
bool IsPushedBy(const TaskGraph& graph, const Task& task, const std::vector<const Dependency*>& links)
{
    const date::Date at = task.startTime().IsValid() ? task.startTime() : task.finishTime();
    if (!at.IsValid()) {
        return false;
    }
    return std::any_of(links.begin(), links.end(), [&](const Dependency* dep) {
        const date::Date start
            = EarliestStartFromLink(graph, *dep, graph.GetTimingOrigins(dep->GetPredecessor()), task, false);
        return start.IsValid() && at < start;
    });
}

// Pushes the leaf tasks that follow the task by hard links, in scheduling
// order, and records where each was. Each task already starts no earlier
// than its predecessors allow: only the links out of a task that moved can
// push another one, and only a task they push is placed again.
void PushSuccessors(const TaskGraph& graph, Project& project, const TaskOrder& order,
    const std::unordered_map<const Task*, std::size_t>& positions, const Task& from, std::vector<Placement>& undo,
    LinkReach& reach)
{
    // By position in the order: the links out of moved tasks into it.
    std::map<std::size_t, std::vector<const Dependency*>> pending;
    const auto queueSuccessors = [&](const Task& task) {
        for (const Dependency* dep : graph.GetSuccessorDependencies(&task)) {
            if (!reach.Rose(*dep)) {
                continue;
            }
            for (const Task* origin : graph.GetTimingOrigins(dep->successor())) {
                if (const auto found = positions.find(origin); found != positions.end()) {
                    std::vector<const Dependency*>& links = pending[found->second];
                    if (std::find(links.begin(), links.end(), dep) == links.end()) {
                        links.push_back(dep);
                    }
                }
            }
        }
    };
    queueSuccessors(from);
    // The tasks a link counts from come before the tasks it binds, and this
    // push places each task once, in order.
    const LinkBaseMemo memo;
    while (!pending.empty()) {
        const auto next = pending.begin();
        auto& task = const_cast<Task&>(*order[next->first]);
        const std::vector<const Dependency*> links = std::move(next->second);
        pending.erase(next);
        if (!IsPushedBy(graph, task, links)) {
            continue;
        }
        const date::Date start = task.startTime();
        const date::Date finish = task.finishTime();
        undo.push_back({&task, start, finish});
        Scheduler::ProcessLeafTask(project, task, graph, SchedulerFlag::PushOnly);
        if (task.startTime() != start || task.finishTime() != finish) {
            reach.NoteMove(task, start, finish);
            queueSuccessors(task);
        }
    }
}

// Puts the tasks back where they were, the last moved first.
void Restore(const std::vector<Placement>& undo, LinkReach& reach)
{
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        const date::Date start = it->task->startTime();
        const date::Date finish = it->task->finishTime();
        if (it->start.IsValid()) {
            it->task->MoveStartTime(it->start);
        } else if (it->finish.IsValid()) {
            it->task->MoveFinishTime(it->finish);
        }
        reach.NoteMove(*it->task, start, finish);
    }
}

} // namespace

namespace {

// The date a link counts from at one task standing for its predecessor
// (successor): the bound end, else whichever end the task has; invalid
// when it has neither. The finish is only worked out when it is needed.
template <class Start, class Finish>
date::Date LinkBase(bool fromStart, const Start& start, const Finish& finish)
{
    const date::Date bound = fromStart ? start() : finish();
    if (bound.IsValid()) {
        return bound;
    }
    return fromStart ? finish() : start();
}

thread_local const FirstPassDates* s_firstPassDates = nullptr;

date::Date EarlyBase(const Task& origin, bool fromStart, bool useEarlyDates)
{
    if (useEarlyDates) {
        return LinkBase(fromStart, [&] { return origin.earlyStart(); }, [&] { return origin.GetEarlyFinish(); });
    }
    if (s_firstPassDates != nullptr) {
        const auto [start, finish] = s_firstPassDates->DatesOf(origin);
        return LinkBase(fromStart, [&] { return start; }, [&] { return finish; });
    }
    return LinkBase(fromStart, [&] { return origin.startTime(); }, [&] { return origin.finishTime(); });
}

date::Date LateBase(const Task& origin, bool toStart, bool useLateDates)
{
    if (useLateDates) {
        return LinkBase(toStart, [&] { return origin.lateStart(); }, [&] { return origin.GetLateFinish(); });
    }
    return LinkBase(toStart, [&] { return origin.startTime(); }, [&] { return origin.finishTime(); });
}

} // namespace

namespace {

// The latest base among the leaves the link counts from.
date::Date LatestEarlyBase(const Dependency& dep, TaskGraph::TaskList origins, bool fromStart, bool useEarlyDates)
{
    // The link's parent is its predecessor, a task of the graph.
    return Memoised(useEarlyDates ? LinkBaseMemo::Early : LinkBaseMemo::Current, *dep.parent(), fromStart,
        origins.size(), [&] {
            if (LeafExtremes* extremes = LeafExtremes::Get(); extremes != nullptr && origins.size() > 1) {
                if (useEarlyDates) {
                    return extremes->Find(LeafExtremes::Early, *dep.GetPredecessor(), fromStart, origins);
                }
                if (s_firstPassDates == nullptr) {
                    return extremes->Find(LeafExtremes::Current, *dep.GetPredecessor(), fromStart, origins);
                }
                if (extremes->IsFirstPass(s_firstPassDates)) {
                    return extremes->Find(LeafExtremes::FirstPass, *dep.GetPredecessor(), fromStart, origins);
                }
            }
            date::Date found;
            for (const Task* origin : origins) {
                const date::Date base = EarlyBase(*origin, fromStart, useEarlyDates);
                if (base.IsValid() && (!found.IsValid() || found < base)) {
                    found = base;
                }
            }
            return found;
        });
}

bool BindsFinish(const Dependency& dep)
{
    const DependencyType type = dep.type();
    return type == DependencyType::FinishFinish || type == DependencyType::StartFinish;
}

// The task's calendar and duration are read only for a link that binds the
// finish or counts on the task's calendar.
date::Date EarliestStartFromLink(const TaskGraph& graph, const Dependency& dep, TaskGraph::TaskList origins,
    const Task& task, bool useEarlyDates)
{
    const DependencyType type = dep.type();
    const bool fromStart = type == DependencyType::StartFinish || type == DependencyType::StartStart;
    const bool toFinish = type == DependencyType::FinishFinish || type == DependencyType::StartFinish;
    // A start bound on a calendar of the link's own is the same for every
    // leaf the link binds.
    LinkBaseMemo* memo = LinkBaseMemo::Get();
    const LinkBaseMemo::Kind kind = useEarlyDates ? LinkBaseMemo::Early : LinkBaseMemo::Current;
    const Calendar* ownCalendar = nullptr;
    if (memo != nullptr && !toFinish) {
        if (const date::Date* found = memo->Bounds(kind).Find(&dep)) {
            return *found;
        }
        ownCalendar = OwnDelayCalendar(graph, dep);
    }
    const date::Calendar& delayCalendar = ownCalendar != nullptr ? *ownCalendar : DelayCalendar(graph, dep, task);
    const auto bound = [&](const date::Date& base) {
        const date::Date delayed = delayCalendar.AddWorkTime(base, dep.delay(), WorkTimeType::EndOfWork);
        return toFinish ? task.calendar()->AddWorkTime(delayed, -DurationOrZero(task), WorkTimeType::BeginOfWork)
                        : delayed;
    };
    const date::Date latest = LatestEarlyBase(dep, origins, fromStart, useEarlyDates);
    const auto shared = [&](const date::Date& result) {
        if (ownCalendar != nullptr) {
            memo->Bounds(kind).Emplace(&dep, result);
        }
        return result;
    };
    if (!latest.IsValid()) {
        return shared(latest);
    }
    if (const date::Date start = bound(latest); start.IsValid()) {
        return shared(start);
    }
    LinkBaseMemo::NoteLeafByLeaf();
    date::Date result;
    for (const Task* origin : origins) {
        const date::Date base = EarlyBase(*origin, fromStart, useEarlyDates);
        if (const date::Date start = base.IsValid() ? bound(base) : base;
            start.IsValid() && (!result.IsValid() || result < start)) {
            result = start;
        }
    }
    return shared(result);
}

// The delayed base of a link that binds the finish, on a calendar of its
// own, kept for the pass: the same for every leaf the link binds. Null when
// the link counts on the leaf's calendar or the delay cannot be added.
const date::Date* EarlyDelayedBase(const TaskGraph& graph, const Dependency& dep, TaskGraph::TaskList origins,
    bool useEarlyDates, LinkBaseMemo& memo)
{
    auto& bounds = memo.Bounds(useEarlyDates ? LinkBaseMemo::Early : LinkBaseMemo::Current);
    if (const date::Date* found = bounds.Find(&dep)) {
        return found;
    }
    const Calendar* own = OwnDelayCalendar(graph, dep);
    if (own == nullptr) {
        return nullptr;
    }
    const DependencyType type = dep.type();
    const bool fromStart = type == DependencyType::StartFinish || type == DependencyType::StartStart;
    const date::Date latest = LatestEarlyBase(dep, origins, fromStart, useEarlyDates);
    date::Date delayed;
    if (latest.IsValid()) {
        delayed = own->AddWorkTime(latest, dep.delay(), WorkTimeType::EndOfWork);
        if (!delayed.IsValid()) {
            return nullptr;
        }
    }
    bounds.Emplace(&dep, delayed);
    return bounds.Find(&dep);
}

// What the links into the sum task and into those above it give every leaf
// below, worked out once per pass and sum task from its own links and what
// the sum task above gives.
LinkBaseMemo::Shared SharedEarlyBounds(const TaskGraph& graph, const Task& sum, bool useEarlyDates, LinkBaseMemo& memo)
{
    const LinkBaseMemo::Kind kind = useEarlyDates ? LinkBaseMemo::Early : LinkBaseMemo::Current;
    if (const LinkBaseMemo::Shared* found = memo.FindShared(kind, sum)) {
        return *found;
    }
    const TaskGraph::OwnLinks own = graph.GetOwnPredecessorLinks(&sum);
    LinkBaseMemo::Shared shared;
    if (own.above != nullptr) {
        shared = SharedEarlyBounds(graph, *own.above, useEarlyDates, memo);
    }
    for (std::size_t index = 0; index < own.links.dependencies.size() && !shared.perLeaf; ++index) {
        const Dependency& dep = *own.links.dependencies[index];
        HL_ASSERT(dep.hard());
        const TaskGraph::TaskList origins = own.links.otherOrigins[index];
        if (BindsFinish(dep)) {
            const date::Date* delayed = EarlyDelayedBase(graph, dep, origins, useEarlyDates, memo);
            if (delayed == nullptr) {
                shared.perLeaf = true;
            } else if (delayed->IsValid() && (!shared.delayed.IsValid() || shared.delayed < *delayed)) {
                shared.delayed = *delayed;
            }
        } else if (OwnDelayCalendar(graph, dep) == nullptr) {
            shared.perLeaf = true;
        } else if (const date::Date start = EarliestStartFromLink(graph, dep, origins, sum, useEarlyDates);
                   start.IsValid()) {
            shared.start = shared.start.IsValid() ? Later(shared.start, start) : start;
        }
    }
    memo.KeepShared(kind, sum, shared);
    return shared;
}

// The leaf's own links and what the sum task above it gives; none when a
// link above depends on the leaf or the leaf's duration cannot be taken
// off the shared finish base, where the leaf works out every link itself.
std::optional<date::Date> EarliestStartSharing(
    const TaskGraph& graph, const Task& task, bool useEarlyDates, LinkBaseMemo& memo)
{
    const TaskGraph::OwnLinks own = graph.GetOwnPredecessorLinks(&task);
    LinkBaseMemo::Shared above;
    if (own.above != nullptr) {
        above = SharedEarlyBounds(graph, *own.above, useEarlyDates, memo);
        if (above.perLeaf) {
            return std::nullopt;
        }
    }
    date::Date result = date::Date::Min();
    if (above.start.IsValid()) {
        result = Later(result, above.start);
    }
    date::Date latestDelayed = above.delayed;
    for (std::size_t index = 0; index < own.links.dependencies.size(); ++index) {
        const Dependency& dep = *own.links.dependencies[index];
        HL_ASSERT(dep.hard());
        const TaskGraph::TaskList origins = own.links.otherOrigins[index];
        if (BindsFinish(dep)) {
            if (const date::Date* delayed = EarlyDelayedBase(graph, dep, origins, useEarlyDates, memo)) {
                if (delayed->IsValid() && (!latestDelayed.IsValid() || latestDelayed < *delayed)) {
                    latestDelayed = *delayed;
                }
                continue;
            }
        }
        if (const date::Date start = EarliestStartFromLink(graph, dep, origins, task, useEarlyDates);
            start.IsValid()) {
            result = Later(result, start);
        }
    }
    if (latestDelayed.IsValid()) {
        const date::Date start
            = task.calendar()->AddWorkTime(latestDelayed, -DurationOrZero(task), WorkTimeType::BeginOfWork);
        if (!start.IsValid()) {
            return std::nullopt;
        }
        result = Later(result, start);
    }
    HL_ASSERT(result.IsValid());
    return result;
}

bool BoundsFinish(const Dependency& dep)
{
    const DependencyType type = dep.type();
    return type == DependencyType::FinishFinish || type == DependencyType::FinishStart;
}

bool ToStartOf(const Dependency& dep)
{
    const DependencyType type = dep.type();
    return type == DependencyType::StartStart || type == DependencyType::FinishStart;
}

LinkBaseMemo::Kind LateKind(bool useLateDates)
{
    return useLateDates ? LinkBaseMemo::Late : LinkBaseMemo::CurrentLate;
}

// The earliest base among the leaves the link binds.
date::Date EarliestLateBase(const Dependency& dep, TaskGraph::TaskList origins, bool useLateDates)
{
    const bool toStart = ToStartOf(dep);
    return Memoised(LateKind(useLateDates), *dep.successor(), toStart, origins.size(), [&] {
        if (LeafExtremes* extremes = LeafExtremes::Get(); extremes != nullptr && origins.size() > 1) {
            return extremes->Find(
                useLateDates ? LeafExtremes::Late : LeafExtremes::CurrentLate, *dep.successor(), toStart, origins);
        }
        date::Date found;
        for (const Task* origin : origins) {
            const date::Date base = LateBase(*origin, toStart, useLateDates);
            if (base.IsValid() && (!found.IsValid() || base < found)) {
                found = base;
            }
        }
        return found;
    });
}

// The latest start the link alone allows the task, invalid when it allows
// any. The task's calendar and duration are read only for a link that
// bounds the finish or counts on the task's calendar.
date::Date LatestStartFromLink(const TaskGraph& graph, const Dependency& dep, TaskGraph::TaskList origins,
    const Task& task, bool useLateDates)
{
    LinkBaseMemo* memo = LinkBaseMemo::Get();
    const LinkBaseMemo::Kind kind = LateKind(useLateDates);
    const bool toStart = ToStartOf(dep);
    const bool fromFinish = BoundsFinish(dep);
    // A bound of the task's start on a calendar of the link's own is the
    // same for every leaf the link binds.
    const Calendar* ownCalendar = nullptr;
    if (memo != nullptr && !fromFinish) {
        if (const date::Date* found = memo->Bounds(kind).Find(&dep)) {
            return *found;
        }
        ownCalendar = OwnDelayCalendar(graph, dep);
    }
    date::Date shared;
    const date::Calendar& delayCalendar = ownCalendar != nullptr ? *ownCalendar : DelayCalendar(graph, dep, task);
    const auto bound = [&](const date::Date& base) {
        const date::Date delayed = delayCalendar.AddWorkTime(base, -dep.delay(), WorkTimeType::BeginOfWork);
        return fromFinish ? task.calendar()->AddWorkTime(delayed, -DurationOrZero(task), WorkTimeType::BeginOfWork)
                          : delayed;
    };
    if (const date::Date earliest = EarliestLateBase(dep, origins, useLateDates); earliest.IsValid()) {
        if (const date::Date start = bound(earliest); start.IsValid()) {
            shared = start;
        } else {
            LinkBaseMemo::NoteLeafByLeaf();
            for (const Task* origin : origins) {
                const date::Date base = LateBase(*origin, toStart, useLateDates);
                if (const date::Date start = base.IsValid() ? bound(base) : base; start.IsValid()) {
                    shared = shared.IsValid() ? Earlier(shared, start) : start;
                }
            }
        }
    }
    if (ownCalendar != nullptr) {
        memo->Bounds(kind).Emplace(&dep, shared);
    }
    return shared;
}

// Links that bound the finish on a calendar of their own share the delayed
// base with every leaf they bind: the leaf takes its duration off the
// earliest of them once. Null when the link counts on the leaf's calendar
// or the delay cannot be taken off.
const date::Date* LateDelayedBase(const TaskGraph& graph, const Dependency& dep, TaskGraph::TaskList origins,
    bool useLateDates, LinkBaseMemo& memo)
{
    auto& bounds = memo.Bounds(LateKind(useLateDates));
    if (const date::Date* found = bounds.Find(&dep)) {
        return found;
    }
    const Calendar* own = OwnDelayCalendar(graph, dep);
    if (own == nullptr) {
        return nullptr;
    }
    date::Date delayed;
    if (const date::Date earliest = EarliestLateBase(dep, origins, useLateDates); earliest.IsValid()) {
        delayed = own->AddWorkTime(earliest, -dep.delay(), WorkTimeType::BeginOfWork);
        if (!delayed.IsValid()) {
            return nullptr;
        }
    }
    bounds.Emplace(&dep, delayed);
    return bounds.Find(&dep);
}

// The backward mirror of SharedEarlyBounds, over the links out of the sum
// tasks.
LinkBaseMemo::Shared SharedLateBounds(const TaskGraph& graph, const Task& sum, bool useLateDates, LinkBaseMemo& memo)
{
    const LinkBaseMemo::Kind kind = LateKind(useLateDates);
    if (const LinkBaseMemo::Shared* found = memo.FindShared(kind, sum)) {
        return *found;
    }
    const TaskGraph::OwnLinks own = graph.GetOwnSuccessorLinks(&sum);
    LinkBaseMemo::Shared shared;
    if (own.above != nullptr) {
        shared = SharedLateBounds(graph, *own.above, useLateDates, memo);
    }
    for (std::size_t index = 0; index < own.links.dependencies.size() && !shared.perLeaf; ++index) {
        const Dependency& dep = *own.links.dependencies[index];
        HL_ASSERT(dep.hard());
        const TaskGraph::TaskList origins = own.links.otherOrigins[index];
        if (BoundsFinish(dep)) {
            const date::Date* delayed = LateDelayedBase(graph, dep, origins, useLateDates, memo);
            if (delayed == nullptr) {
                shared.perLeaf = true;
            } else if (delayed->IsValid() && (!shared.delayed.IsValid() || *delayed < shared.delayed)) {
                shared.delayed = *delayed;
            }
        } else if (OwnDelayCalendar(graph, dep) == nullptr) {
            shared.perLeaf = true;
        } else if (const date::Date start = LatestStartFromLink(graph, dep, origins, sum, useLateDates);
                   start.IsValid()) {
            shared.start = shared.start.IsValid() ? Earlier(shared.start, start) : start;
        }
    }
    memo.KeepShared(kind, sum, shared);
    return shared;
}

date::Date LatestStartWithoutLinks(const Task& task)
{
    const date::Date result
        = task.calendar()->AddWorkTime(date::Date::Max(), -DurationOrZero(task), WorkTimeType::BeginOfWork);
    return result.IsValid() ? result : date::Date::Max();
}

// The backward mirror of EarliestStartSharing.
std::optional<date::Date> LatestStartSharing(
    const TaskGraph& graph, const Task& task, bool useLateDates, LinkBaseMemo& memo)
{
    const TaskGraph::OwnLinks own = graph.GetOwnSuccessorLinks(&task);
    LinkBaseMemo::Shared above;
    if (own.above != nullptr) {
        above = SharedLateBounds(graph, *own.above, useLateDates, memo);
        if (above.perLeaf) {
            return std::nullopt;
        }
    }
    date::Date result = LatestStartWithoutLinks(task);
    if (above.start.IsValid()) {
        result = Earlier(result, above.start);
    }
    date::Date earliestDelayed = above.delayed;
    for (std::size_t index = 0; index < own.links.dependencies.size(); ++index) {
        const Dependency& dep = *own.links.dependencies[index];
        HL_ASSERT(dep.hard());
        const TaskGraph::TaskList origins = own.links.otherOrigins[index];
        if (BoundsFinish(dep)) {
            if (const date::Date* delayed = LateDelayedBase(graph, dep, origins, useLateDates, memo)) {
                if (delayed->IsValid() && (!earliestDelayed.IsValid() || *delayed < earliestDelayed)) {
                    earliestDelayed = *delayed;
                }
                continue;
            }
        }
        if (const date::Date start = LatestStartFromLink(graph, dep, origins, task, useLateDates); start.IsValid()) {
            result = Earlier(result, start);
        }
    }
    if (earliestDelayed.IsValid()) {
        const date::Date start
            = task.calendar()->AddWorkTime(earliestDelayed, -DurationOrZero(task), WorkTimeType::BeginOfWork);
        if (!start.IsValid()) {
            return std::nullopt;
        }
        result = Earlier(result, start);
    }
    HL_ASSERT(result.IsValid());
    return result;
}

} // namespace

// Adding or taking off work time never puts a later date before an earlier
// one, so the latest (earliest) base among a sum task's leaves gives the
// bound of the whole link: the calendar is asked once per link, not once per
// leaf. Only when that one result cannot be represented are the leaves
// worked out one by one.
// Links that bind the finish on a calendar of their own share the delayed
// base with every leaf they bind: the leaf takes its duration off the
// latest of them once, not once per link. For the same reason what the
// links of the sum tasks above a leaf give it is kept per sum task.
date::Date EarliestStartFromDependencies(const TaskGraph& graph, const Task& task, bool useEarlyDates)
{
    LinkBaseMemo* memo = LinkBaseMemo::Get();
    if (memo != nullptr) {
        if (const std::optional<date::Date> shared = EarliestStartSharing(graph, task, useEarlyDates, *memo)) {
            return *shared;
        }
    }
    date::Date result = date::Date::Min();
    const TaskGraph::Links links = graph.GetPredecessorLinks(&task);
    const LinkBaseMemo::Kind kind = useEarlyDates ? LinkBaseMemo::Early : LinkBaseMemo::Current;
    date::Date latestDelayed;
    for (std::size_t index = 0; index < links.dependencies.size(); ++index) {
        const Dependency* dep = links.dependencies[index];
        HL_ASSERT(dep->hard());
        if (memo != nullptr && BindsFinish(*dep)) {
            if (const date::Date* delayed
                = EarlyDelayedBase(graph, *dep, links.otherOrigins[index], useEarlyDates, *memo)) {
                if (delayed->IsValid() && (!latestDelayed.IsValid() || latestDelayed < *delayed)) {
                    latestDelayed = *delayed;
                }
                continue;
            }
        }
        if (const date::Date start = EarliestStartFromLink(graph, *dep, links.otherOrigins[index], task, useEarlyDates);
            start.IsValid()) {
            result = Later(result, start);
        }
    }
    if (latestDelayed.IsValid()) {
        const date::Date start
            = task.calendar()->AddWorkTime(latestDelayed, -DurationOrZero(task), WorkTimeType::BeginOfWork);
        if (start.IsValid()) {
            result = Later(result, start);
        } else {
            // Link by link, as each would bind alone.
            for (std::size_t index = 0; index < links.dependencies.size(); ++index) {
                const Dependency* dep = links.dependencies[index];
                if (BindsFinish(*dep) && memo->Bounds(kind).Find(dep) != nullptr) {
                    if (const date::Date linkStart
                        = EarliestStartFromLink(graph, *dep, links.otherOrigins[index], task, useEarlyDates);
                        linkStart.IsValid()) {
                        result = Later(result, linkStart);
                    }
                }
            }
        }
    }
    HL_ASSERT(result.IsValid());
    return result;
}

date::Date LatestStartFromDependencies(const TaskGraph& graph, const Task& task, bool useLateDates)
{
    LinkBaseMemo* memo = LinkBaseMemo::Get();
    if (memo != nullptr) {
        if (const std::optional<date::Date> shared = LatestStartSharing(graph, task, useLateDates, *memo)) {
            return *shared;
        }
    }
    const date::Calendar& taskCalendar = *task.calendar();
    const date::TimeDuration duration = DurationOrZero(task);
    date::Date result = LatestStartWithoutLinks(task);
    const TaskGraph::Links links = graph.GetSuccessorLinks(&task);
    const LinkBaseMemo::Kind kind = LateKind(useLateDates);
    date::Date earliestDelayed;
    for (std::size_t index = 0; index < links.dependencies.size(); ++index) {
        const Dependency* dep = links.dependencies[index];
        HL_ASSERT(dep->hard());
        if (memo != nullptr && BoundsFinish(*dep)) {
            if (const date::Date* delayed
                = LateDelayedBase(graph, *dep, links.otherOrigins[index], useLateDates, *memo)) {
                if (delayed->IsValid() && (!earliestDelayed.IsValid() || *delayed < earliestDelayed)) {
                    earliestDelayed = *delayed;
                }
                continue;
            }
        }
        if (const date::Date start = LatestStartFromLink(graph, *dep, links.otherOrigins[index], task, useLateDates);
            start.IsValid()) {
            result = Earlier(result, start);
        }
    }
    if (earliestDelayed.IsValid()) {
        if (const date::Date start = taskCalendar.AddWorkTime(earliestDelayed, -duration, WorkTimeType::BeginOfWork);
            start.IsValid()) {
            result = Earlier(result, start);
        } else {
            // Link by link, as each would bound alone.
            for (std::size_t index = 0; index < links.dependencies.size(); ++index) {
                const Dependency* dep = links.dependencies[index];
                if (BoundsFinish(*dep) && memo->Bounds(kind).Find(dep) != nullptr) {
                    if (const date::Date linkStart
                        = LatestStartFromLink(graph, *dep, links.otherOrigins[index], task, useLateDates);
                        linkStart.IsValid()) {
                        result = Earlier(result, linkStart);
                    }
                }
            }
        }
    }
    HL_ASSERT(result.IsValid());
    return result;
}

FirstPassDates::Scope::Scope(const FirstPassDates& dates)
    : m_previous(s_firstPassDates)
{
    s_firstPassDates = &dates;
}

FirstPassDates::Scope::~Scope()
{
    s_firstPassDates = m_previous;
}

void Scheduler::ProcessTask(Project& project, Task& task, const TaskGraph& graph, SchedulerFlags flags)
{
    if (IsPlaced(task)) {
        ProcessLeafTask(project, task, graph, flags);
    }
}

void Scheduler::ProcessLeafTask(Project& project, Task& task, const TaskGraph& graph, SchedulerFlags flags)
{
    if (!IsBelowRootTask(task)) {
        return;
    }
    CompleteStart(task);
    date::Date e = EarliestStartFromDependencies(graph, task, false);
    date::Date ee = EarliestStartFromDependencies(graph, task, true);
    const date::Date projectStart = project.startTime();
    const date::Calendar& calendar = *task.calendar();
    const date::TimeDuration duration = DurationOrZero(task);

    if (task.HasActiveLeafConstraint() && !flags.IsSet(SchedulerFlag::PushOnly)) {
        e = Later(e, projectStart);
        ee = Later(ee, projectStart);
        const date::Date cd = task.constraintDate();
        const date::Date cs = calendar.AddWorkTime(cd, -duration, WorkTimeType::BeginOfWork);
        const auto raise = [&](const date::Date& floor) {
            if (floor.IsValid()) {
                e = Later(e, floor);
                ee = Later(ee, floor);
            }
        };
        const auto earlyFinish = [&] { return calendar.AddWorkTime(e, duration, WorkTimeType::EndOfWork); };
        const auto currentStart = [&] { return task.startTime().IsValid() ? task.startTime() : e; };
        const auto currentFinish
            = [&](const date::Date& f) { return task.finishTime().IsValid() ? task.finishTime() : f; };
        switch (task.constraintType()) {
        case Constraint::AS_SOON_AS_POSSIBLE:
            task.InitStartTime();
            task.MoveStartTime(e);
            break;
        case Constraint::AS_LATE_AS_POSSIBLE:
            if (flags.IsSet(SchedulerFlag::InitialPass)) {
                task.InitFinishTime();
                task.MoveFinishTime(earlyFinish());
            }
            break;
        case Constraint::MUST_START_ON:
            raise(cd);
            task.InitStartTime();
            task.MoveStartTime(e);
            break;
        case Constraint::MUST_FINISH_ON:
            raise(cs);
            task.InitFinishTime();
            task.MoveFinishTime(earlyFinish());
            break;
        case Constraint::START_NO_EARLIER_THAN: {
            raise(cd);
            task.InitStartTime();
            task.MoveStartTime(Later(currentStart(), e));
            break;
        }
        case Constraint::START_NO_LATER_THAN: {
            task.InitStartTime();
            const date::Date x = currentStart();
            const date::Date m = Later(e, cd);
            task.MoveStartTime(m < x ? m : Later(x, e));
            break;
        }
        case Constraint::FINISH_NO_EARLIER_THAN: {
            raise(cs);
            const date::Date f = earlyFinish();
            task.InitFinishTime();
            task.MoveFinishTime(Later(currentFinish(f), f));
            break;
        }
        case Constraint::FINISH_NO_LATER_THAN: {
            const date::Date f = earlyFinish();
            task.InitFinishTime();
            const date::Date y = currentFinish(f);
            const date::Date m = Later(f, cd);
            task.MoveFinishTime(m < y ? m : Later(y, f));
            break;
        }
        case Constraint::NO_CONSTRAINT:
            break;
        }
    } else if (task.startTime().IsValid()) {
        if (task.startTime() < e) {
            task.MoveStartTime(e);
        }
        e = Earlier(task.startTime(), Later(e, projectStart));
        ee = Earlier(task.startTime(), Later(ee, projectStart));
    } else if (task.finishTime().IsValid()) {
        if (task.finishTime() < e) {
            task.MoveFinishTime(e);
        }
        e = Earlier(task.finishTime(), Later(e, projectStart));
        ee = Earlier(task.finishTime(), Later(ee, projectStart));
    } else {
        e = Later(e, projectStart);
        ee = Later(ee, projectStart);
    }
    task.SetEarliestFreeStart(e);
    task.SetEarlyStart(ee);
}

date::Date GetLateTarget(const Project& project, const Task& task, const date::Date& projectFinish)
{
    const date::Date target = Later(task.GetLateFinish(),
        task.calendar()->AddWorkTime(project.startTime(), DurationOrZero(task), WorkTimeType::EndOfWork));
    // Late starts snap to the next begin of work, which may lie after
    // the project's finish; no move may change the finish.
    return Earlier(target, projectFinish);
}

void CalculateLateDates(const TaskGraph& graph, const Project& project, Task& task)
{
    if (IsPlaced(task)) {
        CalculateLeafLateDates(graph, project, task);
    }
}

void CalculateLeafLateDates(const TaskGraph& graph, const Project& project, Task& task)
{
    CalculateLeafLateDates(graph, project, task, project.finishTime());
}

namespace {

void SetLeafLateDates(
    const TaskGraph& graph, const Project& project, Task& task, const date::Date& projectFinish, bool withFree)
{
    if (!IsBelowRootTask(task)) {
        return;
    }
    date::Date l1 = withFree ? LatestStartFromDependencies(graph, task, false) : date::Date::Max();
    date::Date l2 = LatestStartFromDependencies(graph, task, true);
    const date::Calendar& calendar = *task.calendar();
    const date::TimeDuration duration = DurationOrZero(task);
    date::Date p = calendar.AddWorkTime(projectFinish, -duration, WorkTimeType::BeginOfWork);
    p = p.IsValid() ? Later(p, project.startTime()) : project.startTime();
    l1 = Earlier(Earlier(l1, p), l2);
    l2 = Earlier(l2, p);
    l1 = Earlier(l1, l2);
    if (task.HasActiveLeafConstraint()) {
        const date::Date cd = task.constraintDate();
        const date::Date cs = calendar.AddWorkTime(cd, -duration, WorkTimeType::BeginOfWork);
        switch (task.constraintType()) {
        case Constraint::MUST_START_ON:
        case Constraint::START_NO_LATER_THAN:
            l1 = Earlier(l1, cd);
            l2 = Earlier(l2, cd);
            break;
        case Constraint::MUST_FINISH_ON:
        case Constraint::FINISH_NO_LATER_THAN:
            if (cs.IsValid()) {
                l1 = Earlier(l1, cs);
                l2 = Earlier(l2, cs);
            }
            break;
        default:
            break;
        }
    }
    if (withFree) {
        task.SetLatestFreeStart(l1);
    }
    task.SetLateStart(l2);
}

} // namespace

void CalculateLeafLateDates(const TaskGraph& graph, const Project& project, Task& task, const date::Date& projectFinish)
{
    SetLeafLateDates(graph, project, task, projectFinish, true);
}

void CalculateLeafLateStart(const TaskGraph& graph, const Project& project, Task& task, const date::Date& projectFinish)
{
    SetLeafLateDates(graph, project, task, projectFinish, false);
}

namespace {

void ScheduleForwardOn(LinkBaseMemo::Tables& tables, const TaskGraph& graph, Project& project,
    const TaskOrder& order, SchedulerFlags flags, const ExcludedTasks& excluded)
{
    const LinkBaseMemo memo(tables);
    ResourceUsage usage(true);
    for (const Task* entry : order) {
        auto& task = const_cast<Task&>(*entry);
        Scheduler::ProcessLeafTask(project, task, graph, flags);
        if (!flags.IsSet(SchedulerFlag::LevelResources) || excluded.count(entry) != 0) {
            continue;
        }
        // Greedy in scheduling order: each task against the usage of those placed before it.
        if (!task.IsDoNotLevel()) {
            date::Date start = usage.GetEarliestAvailableStart(task);
            if (start.IsValid() && project.levelWithinFloat()) {
                start = Earlier(start, task.lateStart());
            }
            // The late start may lie before where the predecessors put the
            // task (a broken constraint); levelling never moves it earlier.
            if (start.IsValid() && task.startTime() < start) {
                task.MoveStartTime(start);
            }
        }
        usage.AddTask(task);
    }
}

} // namespace

void ScheduleForward(
    const TaskGraph& graph, Project& project, const TaskOrder& order, SchedulerFlags flags, const ExcludedTasks& excluded)
{
    LinkBaseMemo::Tables tables;
    ScheduleForwardOn(tables, graph, project, order, flags, excluded);
}

ExcludedTasks CollectAlapSuccessors(const TaskGraph& graph, const TaskOrder& order)
{
    ExcludedTasks result;
    for (const Task* task : order) {
        if (task->constraintType() == Constraint::AS_LATE_AS_POSSIBLE) {
            result.insert(task);
        }
        if (result.count(task) == 0) {
            continue;
        }
        for (const Dependency* dep : graph.GetSuccessorDependencies(task)) {
            const TaskGraph::TaskList origins = graph.GetTimingOrigins(dep->successor());
            result.insert(origins.begin(), origins.end());
        }
    }
    return result;
}

date::Date GetMaterialDependencyStart(const Task& predecessor, const Task& successor, const date::TimeDuration& delay)
{
    const auto hasSpan = [](const Task& task) {
        return task.startTime().IsValid() && task.finishTime().IsValid() && task.startTime() != task.finishTime();
    };
    if (!hasSpan(predecessor) || !hasSpan(successor)) {
        return date::Date();
    }
    if (predecessor.order() == Task::Order::NON_LINEAR && successor.order() == Task::Order::NON_LINEAR) {
        return predecessor.finishTime();
    }
    if (!GetCommonStationRange(predecessor, successor)) {
        return date::Date();
    }
    const std::vector<TaskSegment> before = GetTaskSegments(predecessor, TaskSegmentMode::AtFinish);
    const std::vector<TaskSegment> after = GetTaskSegments(successor, TaskSegmentMode::AtStart);
    const Calendar* dependencyCalendar = GetDependencyCalendar(predecessor, successor);
    const date::Calendar& delayCalendar
        = dependencyCalendar != nullptr ? *dependencyCalendar : *successor.calendar();
    const date::Calendar& successorCalendar = *successor.calendar();
    bool hasLag = false;
    std::int64_t lag = 0;
    for (const TaskSegment& a : before) {
        const double aLow = std::min(a.start.station, a.finish.station);
        const double aHigh = std::max(a.start.station, a.finish.station);
        for (const TaskSegment& b : after) {
            const double low = std::max(aLow, std::min(b.start.station, b.finish.station));
            const double high = std::min(aHigh, std::max(b.start.station, b.finish.station));
            if (!(low < high)) {
                continue;
            }
            for (const double station : {low, high}) {
                const date::Date ready
                    = delayCalendar.AddWorkTime(GetTimeAtStation(a, station), delay, WorkTimeType::EndOfWork);
                const date::Date reached = GetTimeAtStation(b, station);
                if (!ready.IsValid() || !reached.IsValid()) {
                    continue;
                }
                const std::int64_t gap = reached <= ready
                    ? successorCalendar.GetWorkTimeBetween(reached, ready).GetTotalSeconds()
                    : -successorCalendar.GetWorkTimeBetween(ready, reached).GetTotalSeconds();
                if (!hasLag || lag < gap) {
                    lag = gap;
                    hasLag = true;
                }
            }
        }
    }
    if (!hasLag) {
        return date::Date();
    }
    return successorCalendar.AddWorkTime(
        successor.startTime(), date::TimeDuration::FromSeconds(lag), WorkTimeType::BeginOfWork);
}

namespace {

void CalculateAllLateDates(
    LinkBaseMemo::Tables& tables, const TaskGraph& graph, const Project& project, const TaskOrder& reverseOrder)
{
    const LinkBaseMemo memo(tables);
    for (const Task* task : reverseOrder) {
        CalculateLeafLateDates(graph, project, const_cast<Task&>(*task));
    }
}

Scheduler::Hook& GetHook()
{
    static Scheduler::Hook hook;
    return hook;
}

} // namespace

Scheduler::Hook Scheduler::SetHook(Hook hook)
{
    return std::exchange(GetHook(), std::move(hook));
}

void Scheduler::RunHook(Project& project)
{
    // A copy: the hook may install another one while it runs.
    if (const Hook hook = GetHook()) {
        hook(project);
    }
}

void Scheduler::CalculateTimings(Project& project)
{
    RunHook(project);
    ScheduleWholeProject(project);
}

std::unique_ptr<TaskGraph> Scheduler::ScheduleWholeProject(
    Project& project, TaskOrder* scheduledOrder, WholeRunTrace* trace)
{
    if (project.rootTask() == nullptr) {
        return nullptr;
    }
    // Sum tasks, locations and the project add up their children once per
    // flush, not once per moved task; the project's finish is read only
    // after a flush.
    RollUpBatch batch;
    // Each pass's memo starts from the room the one before it took.
    LinkBaseMemo::Tables tables;
    auto kept = std::make_unique<TaskGraph>(project);
    const TaskGraph& graph = *kept;
    TaskOrder order = graph.GetSchedulingOrder();
    const TaskOrder reverseOrder(order.rbegin(), order.rend());

    const bool levelling = IsLevellingNeeded(project, graph);
    ExcludedTasks excluded;
    SchedulerFlags flags = SchedulerFlag::InitialPass;
    if (levelling) {
        excluded = CollectAlapSuccessors(graph, order);
        if (!project.levelWithinFloat()) {
            flags |= SchedulerFlag::LevelResources;
        }
    }
    ScheduleForwardOn(tables, graph, project, order, flags, excluded);
    const std::vector<MaterialDependency> materialDependencies = GetMaterialDependencies(project);
    if (trace != nullptr) {
        *trace = WholeRunTrace();
        if (!levelling && materialDependencies.empty()) {
            trace->recorded = true;
            trace->firstPass.reserve(order.size());
            for (const Task* task : order) {
                trace->firstPass.emplace_back(task->startTime(), task->finishTime());
            }
        }
    }
    if (levelling && project.levelWithinFloat()) {
        batch.Flush();
        CalculateAllLateDates(tables, graph, project, reverseOrder);
        ScheduleForwardOn(tables, graph, project, order, SchedulerFlags(SchedulerFlag::PushOnly) | SchedulerFlag::LevelResources,
            excluded);
    }

    // A shifted task passes the shift on to its hard successors, whose own
    // material successors may shift in turn; every round only moves tasks
    // later, and the rounds are bounded should the pairs form a loop with
    // hard dependencies.
    for (std::size_t round = 0; round <= materialDependencies.size(); ++round) {
        if (!ApplyMaterialDependencies(materialDependencies)) {
            break;
        }
        ScheduleForwardOn(tables, graph, project, order, SchedulerFlag::PushOnly, ExcludedTasks());
    }

    // The late dates and the moves read the leaves' dates and the project's
    // finish alone: the sum tasks' float dates wait for the last flush,
    // where each sum task adds up its children once instead of twice.
    batch.FlushTimings();
    const date::Date projectFinishTime = project.finishTime();
    // The positions in the order, made when a first task moves.
    std::unordered_map<const Task*, std::size_t> positions;
    bool moved = false;
    LinkBaseMemo memo(tables);
    LinkReach reach(graph, project.rootTask());
    for (const Task* entry : reverseOrder) {
        auto& task = const_cast<Task&>(*entry);
        CalculateLeafLateDates(graph, project, task);
        if (!IsBelowRootTask(task) || task.constraintType() != Constraint::AS_LATE_AS_POSSIBLE) {
            continue;
        }
        const date::Date target = GetLateTarget(project, task, projectFinishTime);
        if (!target.IsValid() || target == task.finishTime()) {
            continue;
        }
        std::vector<Placement> undo {{&task, task.startTime(), task.finishTime()}};
        {
            // The memo holds nothing that counts from the task itself, and
            // the push keeps its own: what the moves change is dropped after.
            task.InitFinishTime();
            task.MoveFinishTime(target);
            moved = true;
            // What the move pushes is tried at once: a task of no length at
            // the end of work, or a successor on another calendar, may snap
            // on to the next work after the finish. Such a move is taken back.
            // The project's finish is the latest date of its leaf tasks: the
            // roll-ups run to tell only when a move may have changed it.
            const auto keepsFinish = [&] {
                if (!MayMoveProjectFinish(undo, projectFinishTime)) {
                    return true;
                }
                batch.FlushTimings();
                return project.finishTime() == projectFinishTime;
            };
            bool kept = keepsFinish();
            if (kept) {
                // A late finish below the predecessors' limit pushes the task back.
                Scheduler::ProcessLeafTask(project, task, graph, SchedulerFlag::PushOnly);
                reach.NoteMove(task, undo.front().start, undo.front().finish);
                if (positions.empty()) {
                    positions.reserve(order.size());
                    for (std::size_t index = 0; index < order.size(); ++index) {
                        positions.emplace(order[index], index);
                    }
                }
                PushSuccessors(graph, project, order, positions, task, undo, reach);
                kept = keepsFinish();
            } else {
                reach.NoteMove(task, undo.front().start, undo.front().finish);
            }
            if (!kept) {
                if (trace != nullptr) {
                    trace->moveTakenBack = true;
                }
                Restore(undo, reach);
                batch.FlushTimings();
            }
        }
        // Only what links of the tasks that moved count from has changed.
        for (const Placement& placement : undo) {
            ForgetLinksOf(memo, *placement.task, project.rootTask());
        }
    }
    if (trace != nullptr) {
        trace->lateMoved = moved;
    }
    if (moved) {
        HL_ASSERT(projectFinishTime == project.finishTime());
        ScheduleForwardOn(tables, graph, project, order, SchedulerFlag::PushOnly, ExcludedTasks());
        batch.Flush();
        HL_ASSERT(projectFinishTime == project.finishTime());
        CalculateAllLateDates(tables, graph, project, reverseOrder);
        batch.Flush();
        HL_ASSERT(project.finishTime() == projectFinishTime);
    }
    batch.Flush();
    if (scheduledOrder != nullptr) {
        *scheduledOrder = std::move(order);
    }
    return kept;
}

} // namespace hl::domain
