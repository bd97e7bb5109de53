#include "domain/TaskGraph.h"

#include "domain/Dependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "utils/Exception.h"

#include <boost/numeric/conversion/cast.hpp>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <limits>
#include <map>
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
// as labels: each edge leads from a lower label to a higher one, and labels
// leave room between them for tasks moved or added in between. A link that
// agrees with the order costs one comparison; one that does not searches
// from both ends at once, only among the tasks between them, and moves the
// side it finished first past the other end. Any change of the tree but a
// new task, and links restored or copied, start a new order.
struct KeptTaskOrder {
    using Label = std::int64_t;
    static constexpr Label Spacing = Label(1) << 32;

    const Project* project = nullptr;
    std::uint64_t version = 0;
    std::unordered_map<const Task*, Label> labels;
    std::map<Label, const Task*> order;
    // The graph had a loop: no order, and plain walks until it changes.
    bool hasLoop = false;
    // The number of tasks when the order was made, and the tasks plain
    // checks walked since it went stale.
    std::size_t taskCount = 0;
    std::size_t walkedSinceStale = 0;

    void Clear()
    {
        project = nullptr;
        labels.clear();
        order.clear();
    }

    Label LabelOf(const Task* task) const
    {
        const auto found = labels.find(task);
        HL_ASSERT(found != labels.end());
        return found->second;
    }

    void SetLabel(const Task* task, Label label)
    {
        if (const auto found = labels.find(task); found != labels.end()) {
            if (const auto entry = order.find(found->second); entry != order.end() && entry->second == task) {
                order.erase(entry);
            }
            found->second = label;
        } else {
            labels.emplace(task, label);
        }
        order[label] = task;
    }

    void Relabel()
    {
        Label next = 0;
        std::map<Label, const Task*> spaced;
        for (const auto& [label, task] : order) {
            labels[task] = next;
            spaced.emplace_hint(spaced.end(), next, task);
            next += Spacing;
        }
        order = std::move(spaced);
    }

    // Gives the tasks, in their order, labels right after (before) the
    // anchor, where no other task lies in between.
    void PlaceNextTo(const Task* anchor, const std::vector<const Task*>& tasks, bool after)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Label at = LabelOf(anchor);
            Label low = at;
            Label high = at;
            if (after) {
                const auto next = order.upper_bound(at);
                high = next != order.end() ? next->first : at + Spacing * static_cast<Label>(tasks.size() + 1);
            } else {
                const auto here = order.find(at);
                low = here != order.begin() ? std::prev(here)->first
                                            : at - Spacing * static_cast<Label>(tasks.size() + 1);
            }
            const Label room = (high - low) / static_cast<Label>(tasks.size() + 1);
            if (room > 0 && high < std::numeric_limits<Label>::max() / 2
                && low > std::numeric_limits<Label>::min() / 2) {
                // Taken out first: the labels handed out may be theirs.
                for (const Task* task : tasks) {
                    if (const auto found = labels.find(task); found != labels.end()) {
                        order.erase(found->second);
                    }
                }
                Label label = low;
                for (const Task* task : tasks) {
                    label += room;
                    labels[task] = label;
                    order[label] = task;
                }
                return;
            }
            Relabel();
        }
        HL_ASSERT(false);
    }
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
    kept.Clear();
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
    kept.labels.reserve(order.size());
    KeptTaskOrder::Label label = 0;
    for (const Task* task : order) {
        kept.labels.emplace(task, label);
        kept.order.emplace_hint(kept.order.end(), label, task);
        label += KeptTaskOrder::Spacing;
    }
    kept.project = &project;
    kept.version = version;
    return &kept;
}

// One side of the search between the two ends of a link: the tasks reached
// from its start in one direction whose labels lie strictly within the
// bounds.
struct BoundedSearch {
    std::vector<const Task*> pending;
    std::unordered_set<const Task*> reached;
    std::unordered_set<const Task*> expanded;
    std::vector<const Task*> next;

    explicit BoundedSearch(const Task* start)
        : pending {start}
        , reached {start}
    {
    }
};

// Whether the link closes a loop; when it does not, the order is changed so
// that the predecessor comes before every leaf of the successor.
bool ClosesLoopInOrder(const Project& project, KeptTaskOrder& kept, const Task* predecessor, const Task* successor)
{
    std::vector<const Task*> leaves;
    CollectTimingOrigins(project, successor, leaves);
    for (const Task* leaf : leaves) {
        if (leaf == predecessor) {
            return true;
        }
        const KeptTaskOrder::Label upper = kept.LabelOf(predecessor);
        const KeptTaskOrder::Label lower = kept.LabelOf(leaf);
        if (lower > upper) {
            continue;
        }
        // Only tasks between the two can lie on a path from the leaf to the
        // predecessor. The two sides take turns, one task each, so that the
        // work is that of the smaller side.
        BoundedSearch forward(leaf);
        BoundedSearch backward(predecessor);
        const auto step = [&](BoundedSearch& side, BoundedSearch& other, bool isForward) {
            const Task* task = side.pending.back();
            side.pending.pop_back();
            side.next.clear();
            if (isForward) {
                CollectEdgeTargets(project, *task, side.next, side.expanded);
            } else {
                CollectEdgeSources(project, *task, side.next);
            }
            for (const Task* other_task : side.next) {
                if (other.reached.count(other_task) != 0) {
                    return true;
                }
                const KeptTaskOrder::Label label = kept.LabelOf(other_task);
                if (label > lower && label < upper && side.reached.insert(other_task).second) {
                    side.pending.push_back(other_task);
                }
            }
            return false;
        };
        while (!forward.pending.empty() && !backward.pending.empty()) {
            if (step(forward, backward, true) || step(backward, forward, false)) {
                return true;
            }
        }
        // The side that finished holds every task it can reach between the
        // ends; it moves past the other end, keeping its own order.
        const bool forwardDone = forward.pending.empty();
        BoundedSearch& done = forwardDone ? forward : backward;
        std::vector<const Task*> moved(done.reached.begin(), done.reached.end());
        std::sort(moved.begin(), moved.end(),
            [&kept](const Task* a, const Task* b) { return kept.LabelOf(a) < kept.LabelOf(b); });
        if (forwardDone) {
            kept.PlaceNextTo(predecessor, moved, true);
        } else {
            kept.PlaceNextTo(leaf, moved, false);
        }
    }
    return false;
}

} // namespace

void ForgetTaskOrder()
{
    s_taskStructureVersion.fetch_add(1, std::memory_order_relaxed);
}

void NoteNewTask(const Task& task)
{
    const std::uint64_t previous = s_taskStructureVersion.fetch_add(1, std::memory_order_relaxed);
    KeptTaskOrder& kept = s_keptTaskOrder;
    const Task* parent = task.GetTaskParent();
    if (kept.project == nullptr || kept.version != previous || kept.hasLoop || parent == nullptr
        || kept.project != Object::FindProject(&task) || kept.labels.count(parent) == 0) {
        return;
    }
    // A new task has no links of its own: its only edge leads to its sum
    // task, and the links into the sum task and those above it now lead to
    // it too, all from tasks before the sum task. Right before the sum task
    // it breaks no edge; under the root task it has none at all.
    if (parent == kept.project->rootTask()) {
        if (kept.order.empty() || kept.order.begin()->second == &task) {
            return;
        }
        kept.PlaceNextTo(kept.order.begin()->second, {&task}, false);
    } else {
        kept.PlaceNextTo(parent, {&task}, false);
    }
    ++kept.taskCount;
    kept.version = previous + 1;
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
    if (kept == nullptr || kept->labels.count(predecessor) == 0 || kept->labels.count(successor) == 0) {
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
