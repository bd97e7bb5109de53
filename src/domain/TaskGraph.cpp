#include "domain/TaskGraph.h"

#include "domain/Dependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "utils/Exception.h"

#include <boost/numeric/conversion/cast.hpp>

#include <algorithm>
#include <atomic>
#include <set>

namespace hl::domain {

namespace {

// Groups the entries by task id, keeping their order within a task: the
// offsets of each task's range (one more than there are tasks) and the values.
template <class T>
void GroupByTaskId(std::size_t taskCount, const std::vector<std::pair<std::uint32_t, T>>& entries,
    std::vector<std::size_t>& starts, std::vector<T>& values)
{
    starts.assign(taskCount + 1, 0);
    for (const auto& entry : entries) {
        ++starts[entry.first + 1];
    }
    for (std::size_t id = 0; id < taskCount; ++id) {
        starts[id + 1] += starts[id];
    }
    values.resize(entries.size());
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (const auto& [id, value] : entries) {
        values[next[id]++] = value;
    }
}

} // namespace

TaskGraph::TaskGraph(const Project& project, const Task* extraParent, const Task* extraChild,
    const Task* extraPredecessor, const Task* extraSuccessor)
    : m_project(project)
{
    HL_ASSERT((extraParent ? true : false) == (extraChild ? true : false));
    HL_ASSERT((extraPredecessor ? true : false) == (extraSuccessor ? true : false));

    const Task* root = project.rootTask();
    const std::vector<Task*> tasks = project.GetTasks(true);
    m_tasks.reserve(tasks.size() + 1);
    m_tasks.assign(tasks.begin(), tasks.end());
    if (root != nullptr) {
        m_tasks.push_back(root);
    }
    m_ids.reserve(m_tasks.size());
    for (Id id = 0; id < m_tasks.size(); ++id) {
        m_ids.emplace(m_tasks[id], id);
    }

    // The tree: each task below another one than the root task points to it.
    std::vector<std::vector<Id>> children(m_tasks.size());
    for (Id id = 0; id < tasks.size(); ++id) {
        const Task* task = m_tasks[id];
        const Task* parent = task->GetTaskParent();
        if (task == extraChild || parent == nullptr || parent == root) {
            continue;
        }
        const Id parentId = FindId(parent);
        HL_ASSERT(parentId != NoId);
        m_edges.emplace_back(id, parentId);
        children[parentId].push_back(id);
    }
    if (extraParent != nullptr) {
        const Id parentId = static_cast<Id>(GetId(*extraParent));
        const Id childId = static_cast<Id>(GetId(*extraChild));
        m_edges.emplace_back(childId, parentId);
        children[parentId].push_back(childId);
    }
    if (HasCycles()) {
        // Only the moved child can close a loop of the tree; the graph keeps
        // the tree edges so that the caller learns of the loop.
        HL_ASSERT(extraParent);
        return;
    }
    AddTimingOrigins(children);
    AddDependencyEdges();
    if (extraPredecessor != nullptr) {
        const Id from = static_cast<Id>(GetId(*extraPredecessor));
        for (const Task* origin : GetTimingOrigins(extraSuccessor)) {
            m_edges.emplace_back(from, static_cast<Id>(GetId(*origin)));
        }
    }
}

TaskGraph::~TaskGraph() = default;

TaskGraph::Id TaskGraph::FindId(const Task* task) const
{
    const auto found = m_ids.find(task);
    return found == m_ids.end() ? NoId : found->second;
}

void TaskGraph::AddTimingOrigins(const std::vector<std::vector<Id>>& children)
{
    // Children come before their parents, so a sum task copies its
    // children's finished ranges; the root task has none.
    std::vector<Id> order;
    const bool sorted = SortIds(order);
    HL_ASSERT(sorted);
    m_originRanges.assign(m_tasks.size(), {0, 0});
    m_hasChildren.assign(m_tasks.size(), false);
    m_origins.reserve(m_tasks.size());
    m_originIds.reserve(m_tasks.size());
    for (const Id id : order) {
        const Task* task = m_tasks[id];
        const Object* parent = task->parent();
        if (parent == nullptr || parent->parent() == nullptr) {
            continue;
        }
        const std::size_t first = m_origins.size();
        for (const Id child : children[id]) {
            const auto [begin, end] = m_originRanges[child];
            for (std::size_t k = begin; k < end; ++k) {
                m_origins.push_back(m_origins[k]);
                m_originIds.push_back(m_originIds[k]);
            }
        }
        if (children[id].empty()) {
            m_origins.push_back(task);
            m_originIds.push_back(id);
        } else {
            m_hasChildren[id] = true;
        }
        m_originRanges[id] = {first, m_origins.size()};
    }
}

void TaskGraph::AddDependencyEdges()
{
    std::vector<std::pair<Id, const Dependency*>> incoming;
    std::vector<std::pair<Id, const Dependency*>> outgoing;
    for (Id from = 0; from < m_tasks.size(); ++from) {
        for (const Dependency* dependency : m_tasks[from]->successors()) {
            if (!dependency->hard() || !dependency->min() || dependency->successor() == nullptr) {
                continue;
            }
            if (const Id to = FindId(dependency->successor()); to != NoId) {
                const auto [begin, end] = m_originRanges[to];
                for (std::size_t k = begin; k < end; ++k) {
                    m_edges.emplace_back(from, m_originIds[k]);
                    incoming.emplace_back(m_originIds[k], dependency);
                }
            }
            const auto [begin, end] = m_originRanges[from];
            for (std::size_t k = begin; k < end; ++k) {
                outgoing.emplace_back(m_originIds[k], dependency);
            }
        }
    }
    GroupByTaskId(m_tasks.size(), incoming, m_incomingStart, m_incoming);
    GroupByTaskId(m_tasks.size(), outgoing, m_outgoingStart, m_outgoing);
}

std::uint64_t TaskGraph::GetId(const Task& task) const
{
    const Id id = FindId(&task);
    if (id == NoId) {
        HL_THROW_MESSAGE("TaskGraph::GetId: Task not found");
    }
    return id;
}

const Task& TaskGraph::GetTask(std::uint64_t id) const
{
    if (id >= m_tasks.size()) {
        HL_THROW_MESSAGE("TaskGraph::GetTask: Invalid task ID");
    }
    return *m_tasks[id];
}

bool TaskGraph::SortIds(std::vector<Id>& sorted) const
{
    // Kahn's order over the edges grouped by their start.
    const std::size_t count = m_tasks.size();
    std::vector<std::size_t> starts;
    std::vector<Id> targets;
    GroupByTaskId(count, m_edges, starts, targets);
    std::vector<Id> waiting(count, 0);
    for (const Id target : targets) {
        ++waiting[target];
    }
    sorted.clear();
    sorted.reserve(count);
    for (Id id = 0; id < count; ++id) {
        if (waiting[id] == 0) {
            sorted.push_back(id);
        }
    }
    for (std::size_t next = 0; next < sorted.size(); ++next) {
        const Id id = sorted[next];
        for (std::size_t k = starts[id]; k < starts[id + 1]; ++k) {
            if (--waiting[targets[k]] == 0) {
                sorted.push_back(targets[k]);
            }
        }
    }
    return sorted.size() == count;
}

std::vector<const Task*> TaskGraph::GetTopologicalOrder(bool reverse) const
{
    std::vector<Id> sorted;
    if (!SortIds(sorted)) {
        HL_THROW_MESSAGE("TaskGraph::GetTopologicalOrder: task graph has cycles");
    }
    std::vector<const Task*> result;
    result.reserve(sorted.size());
    for (const Id id : sorted) {
        result.push_back(m_tasks[id]);
    }
    if (reverse) {
        std::reverse(result.begin(), result.end());
    }
    return result;
}

bool TaskGraph::HasCycles() const
{
    std::vector<Id> sorted;
    return !SortIds(sorted);
}

TaskGraph::TaskList TaskGraph::GetTimingOrigins(const Task* task) const
{
    const Id id = FindId(task);
    if (id == NoId || id >= m_originRanges.size()) {
        return {};
    }
    const auto [begin, end] = m_originRanges[id];
    return TaskList(m_origins.data() + begin, end - begin);
}

TaskGraph::DependencyList TaskGraph::GetPredecessorDependencies(const Task* task) const
{
    const Id id = FindId(task);
    if (id == NoId || id + 1 >= m_incomingStart.size()) {
        return {};
    }
    return DependencyList(m_incoming.data() + m_incomingStart[id], m_incomingStart[id + 1] - m_incomingStart[id]);
}

TaskGraph::DependencyList TaskGraph::GetSuccessorDependencies(const Task* task) const
{
    const Id id = FindId(task);
    if (id == NoId || id + 1 >= m_outgoingStart.size()) {
        return {};
    }
    return DependencyList(m_outgoing.data() + m_outgoingStart[id], m_outgoingStart[id + 1] - m_outgoingStart[id]);
}

std::vector<const Task*> TaskGraph::GetSchedulingOrder() const
{
    // Ready tasks: the highest priority first, then the usual object order.
    const auto before = [](const Task* a, const Task* b) {
        if (a->priority() != b->priority()) {
            return a->priority() > b->priority();
        }
        return Object::Less()(a, b);
    };
    std::set<const Task*, decltype(before)> ready(before);
    // Waiting links by task id; none for the tasks that are not placed.
    constexpr int notPlaced = -1;
    std::vector<int> counts(m_tasks.size(), notPlaced);
    std::size_t placed = 0;
    const Task* root = m_project.rootTask();
    for (Id id = 0; id < m_tasks.size(); ++id) {
        const Task* task = m_tasks[id];
        if (task == root || id >= m_hasChildren.size() || m_hasChildren[id]) {
            continue;
        }
        int count = 0;
        for (const Dependency* dependency : GetPredecessorDependencies(task)) {
            count += boost::numeric_cast<int>(GetTimingOrigins(dependency->GetPredecessor()).size());
        }
        counts[id] = count;
        ++placed;
        if (count == 0) {
            ready.insert(task);
        }
    }
    std::vector<const Task*> result;
    result.reserve(placed);
    while (!ready.empty()) {
        const Task* task = *ready.begin();
        ready.erase(ready.begin());
        result.push_back(task);
        for (const Dependency* dependency : GetSuccessorDependencies(task)) {
            const Id successor = FindId(dependency->successor());
            if (successor == NoId) {
                continue;
            }
            const auto [begin, end] = m_originRanges[successor];
            for (std::size_t k = begin; k < end; ++k) {
                int& count = counts[m_originIds[k]];
                if (count != notPlaced && --count == 0) {
                    ready.insert(m_origins[k]);
                }
            }
        }
    }
    return result;
}

namespace {

bool IsTaskObject(const Object* object)
{
    return object->GetClassId() == Task::ClassId();
}

bool HasTaskChildren(const Task& task)
{
    return std::any_of(task.children().begin(), task.children().end(), IsTaskObject);
}

// The leaf tasks whose timing stands for the task, as the graph defines them.
void CollectTimingOrigins(const Project& project, const Task* task, std::vector<const Task*>& origins)
{
    if (task == project.rootTask()) {
        return;
    }
    if (!HasTaskChildren(*task)) {
        origins.push_back(task);
        return;
    }
    for (const Object* child : task->children()) {
        if (IsTaskObject(child)) {
            CollectTimingOrigins(project, static_cast<const Task*>(child), origins);
        }
    }
}

bool IsLoopRelevant(const Dependency& dependency)
{
    return dependency.hard() && dependency.min() && dependency.successor() != nullptr;
}

// The tasks the graph's edges lead to from the task: its sum task, and the
// leaves of its hard successors. A walk passes the sum tasks whose leaves it
// already took, so that each sum task's leaves are gathered once per walk.
void CollectEdgeTargets(const Project& project, const Task& task, std::vector<const Task*>& targets,
    std::unordered_set<const Task*>& expanded)
{
    const Task* parent = task.GetTaskParent();
    if (parent != nullptr && parent != project.rootTask()) {
        targets.push_back(parent);
    }
    for (const Dependency* dependency : task.successors()) {
        if (!IsLoopRelevant(*dependency)) {
            continue;
        }
        const Task* successor = dependency->successor();
        if (HasTaskChildren(*successor) && !expanded.insert(successor).second) {
            continue;
        }
        CollectTimingOrigins(project, successor, targets);
    }
}

// The tasks whose edges lead to the task: its children, and for a leaf the
// hard predecessors of the leaf and of the sum tasks above it.
void CollectEdgeSources(const Project& project, const Task& task, std::vector<const Task*>& sources)
{
    if (&task == project.rootTask()) {
        return;
    }
    if (HasTaskChildren(task)) {
        for (const Object* child : task.children()) {
            if (IsTaskObject(child)) {
                sources.push_back(static_cast<const Task*>(child));
            }
        }
        return;
    }
    for (const Task* up = &task; up != nullptr && up != project.rootTask(); up = up->GetTaskParent()) {
        for (const Dependency* dependency : up->predecessors()) {
            if (IsLoopRelevant(*dependency) && dependency->GetPredecessor() != nullptr) {
                sources.push_back(dependency->GetPredecessor());
            }
        }
    }
}

// Whether the predecessor is reachable from one of the successor's leaves
// along the graph's edges, walking all that is reachable; adds the number of
// tasks walked to the count.
bool IsReachableFromLeaves(const Project& project, const Task* predecessor, const Task* successor, std::size_t& walked)
{
    std::vector<const Task*> pending;
    CollectTimingOrigins(project, successor, pending);
    std::unordered_set<const Task*> visited(pending.begin(), pending.end());
    std::unordered_set<const Task*> expanded;
    std::vector<const Task*> targets;
    while (!pending.empty()) {
        const Task* task = pending.back();
        pending.pop_back();
        ++walked;
        if (task == predecessor) {
            return true;
        }
        targets.clear();
        CollectEdgeTargets(project, *task, targets, expanded);
        for (const Task* target : targets) {
            if (visited.insert(target).second) {
                pending.push_back(target);
            }
        }
    }
    return false;
}

// A topological order of a project's task graph kept between loop checks,
// as ranks: each edge leads from a lower rank to a higher one. A link the
// check approves reorders only the tasks between its ends, so that the order
// holds with the link (and without it, should it not be added); any other
// change of the tree or of the links starts a new order.
struct KeptTaskOrder {
    const Project* project = nullptr;
    std::uint64_t version = 0;
    std::unordered_map<const Task*, std::int64_t> ranks;
    // The graph had a loop: no order, and plain walks until it changes.
    bool hasLoop = false;
    // The number of tasks when the order was made, and the tasks plain
    // checks walked since it went stale.
    std::size_t taskCount = 0;
    std::size_t walkedSinceStale = 0;
};

// Counts the changes of every project's tasks and links, on whatever thread
// they happen: a project opened on a worker thread and edited on the GUI
// thread afterwards must not meet an order kept from before. Each thread
// keeps its own order, checked against this one count.
std::atomic<std::uint64_t> s_taskStructureVersion {1};
thread_local KeptTaskOrder s_keptTaskOrder;

std::uint64_t GetTaskStructureVersion()
{
    return s_taskStructureVersion.load(std::memory_order_relaxed);
}

// The kept order of the project; null when the graph has a loop, or when
// the order went stale and plain walks are still cheaper. Making an order
// walks the whole graph, so a stale one is made anew only once plain checks
// have walked as many tasks: building a plan task by task, where every new
// task makes the order stale and the walks are short, stays linear.
KeptTaskOrder* GetKeptTaskOrder(const Project& project)
{
    KeptTaskOrder& kept = s_keptTaskOrder;
    // Taken before the walk: a change elsewhere meanwhile leaves it stale.
    const std::uint64_t version = GetTaskStructureVersion();
    if (kept.project == &project) {
        if (kept.version == version) {
            return kept.hasLoop ? nullptr : &kept;
        }
        if (kept.walkedSinceStale < kept.taskCount) {
            return nullptr;
        }
    }
    kept.project = nullptr;
    kept.ranks.clear();
    kept.walkedSinceStale = 0;
    const TaskGraph graph(project);
    kept.taskCount = graph.GetTasks().size();
    kept.hasLoop = graph.HasCycles();
    if (kept.hasLoop) {
        kept.project = &project;
        kept.version = version;
        return nullptr;
    }
    const std::vector<const Task*> order = graph.GetTopologicalOrder(false);
    kept.ranks.reserve(order.size());
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        kept.ranks.emplace(order[rank], static_cast<std::int64_t>(rank));
    }
    kept.project = &project;
    kept.version = version;
    return &kept;
}

// The tasks reached from the start in one direction whose ranks lie strictly
// between the bounds, the start included; stops early at the task sought.
template <class Neighbours>
bool CollectWithinRanks(const KeptTaskOrder& kept, const Task* start, std::int64_t lower, std::int64_t upper,
    const Task* sought, const Neighbours& neighbours, std::vector<const Task*>& reached)
{
    std::unordered_set<const Task*> visited {start};
    std::vector<const Task*> pending {start};
    std::vector<const Task*> next;
    reached.clear();
    while (!pending.empty()) {
        const Task* task = pending.back();
        pending.pop_back();
        if (task == sought) {
            return true;
        }
        reached.push_back(task);
        next.clear();
        neighbours(*task, next);
        for (const Task* other : next) {
            const auto found = kept.ranks.find(other);
            HL_ASSERT(found != kept.ranks.end());
            if (found->second > lower && found->second < upper && visited.insert(other).second) {
                pending.push_back(other);
            } else if (other == sought) {
                return true;
            }
        }
    }
    return false;
}

// Whether the link closes a loop, reordering the kept ranks so that the
// predecessor comes before every leaf of the successor when it does not.
bool ClosesLoopInOrder(const Project& project, KeptTaskOrder& kept, const Task* predecessor, const Task* successor)
{
    const auto rankOf = [&kept](const Task* task) {
        const auto found = kept.ranks.find(task);
        HL_ASSERT(found != kept.ranks.end());
        return found->second;
    };
    std::unordered_set<const Task*> expanded;
    const auto targets = [&project, &expanded](const Task& task, std::vector<const Task*>& out) {
        CollectEdgeTargets(project, task, out, expanded);
    };
    const auto sources = [&project](const Task& task, std::vector<const Task*>& out) {
        CollectEdgeSources(project, task, out);
    };
    std::vector<const Task*> leaves;
    CollectTimingOrigins(project, successor, leaves);
    std::vector<const Task*> forward;
    std::vector<const Task*> backward;
    for (const Task* leaf : leaves) {
        if (leaf == predecessor) {
            return true;
        }
        const std::int64_t upper = rankOf(predecessor);
        const std::int64_t lower = rankOf(leaf);
        if (lower > upper) {
            continue;
        }
        // Only tasks ranked below the predecessor can lead to it.
        expanded.clear();
        if (CollectWithinRanks(kept, leaf, lower - 1, upper, predecessor, targets, forward)) {
            return true;
        }
        CollectWithinRanks(kept, predecessor, lower, upper + 1, nullptr, sources, backward);
        // The tasks that lead to the predecessor take the lowest of the
        // ranks involved, each group keeping its own order.
        const auto byRank = [&rankOf](const Task* a, const Task* b) { return rankOf(a) < rankOf(b); };
        std::sort(forward.begin(), forward.end(), byRank);
        std::sort(backward.begin(), backward.end(), byRank);
        std::vector<std::int64_t> ranks;
        ranks.reserve(forward.size() + backward.size());
        for (const Task* task : backward) {
            ranks.push_back(rankOf(task));
        }
        for (const Task* task : forward) {
            ranks.push_back(rankOf(task));
        }
        std::sort(ranks.begin(), ranks.end());
        std::size_t next = 0;
        for (const Task* task : backward) {
            kept.ranks[task] = ranks[next++];
        }
        for (const Task* task : forward) {
            kept.ranks[task] = ranks[next++];
        }
    }
    return false;
}

} // namespace

void ForgetTaskOrder()
{
    s_taskStructureVersion.fetch_add(1, std::memory_order_relaxed);
}

bool CanAddDependency(const Project& project, const Task* predecessor, const Task* successor)
{
    if (predecessor == successor) {
        return false;
    }
    // The new link leads from the predecessor to the successor's leaves: it
    // closes a loop exactly when the predecessor is already reachable from
    // one of them along the graph's edges (child to parent, hard link to the
    // leaves of its successor). A kept order of the tasks limits the walk to
    // the tasks ranked between the two ends.
    KeptTaskOrder* kept = GetKeptTaskOrder(project);
    if (kept == nullptr || kept->ranks.count(predecessor) == 0 || kept->ranks.count(successor) == 0) {
        return !IsReachableFromLeaves(project, predecessor, successor, s_keptTaskOrder.walkedSinceStale);
    }
    return !ClosesLoopInOrder(project, *kept, predecessor, successor);
}

bool HasDependency(const Task& predecessor, const Task& successor, DependencyType type)
{
    const Task::Dependencies& successors = predecessor.successors();
    return std::any_of(successors.begin(), successors.end(), [&successor, type](const Dependency* dependency) {
        return dependency->successor() == &successor && dependency->type() == type;
    });
}

std::unordered_set<const Task*> GetLoopClosingPredecessors(const Project& project, const Task& successor)
{
    std::vector<const Task*> pending;
    CollectTimingOrigins(project, &successor, pending);
    std::unordered_set<const Task*> reached(pending.begin(), pending.end());
    std::unordered_set<const Task*> expanded;
    std::vector<const Task*> targets;
    while (!pending.empty()) {
        const Task* task = pending.back();
        pending.pop_back();
        targets.clear();
        CollectEdgeTargets(project, *task, targets, expanded);
        for (const Task* target : targets) {
            if (reached.insert(target).second) {
                pending.push_back(target);
            }
        }
    }
    return reached;
}

bool CanSetTaskParent(const Project& project, const Task* parent, const Task* child)
{
    return !TaskGraph(project, parent, child, nullptr, nullptr).HasCycles();
}

} // namespace hl::domain
