#include "domain/TaskGraph.h"

#include "domain/Dependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/TaskEdges.h"
#include "domain/TaskOrder.h"
#include "utils/Exception.h"

#include <algorithm>
#include <cstddef>
#include <queue>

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
    MakeIdSlots();

    // The tree: each task below another one than the root task points to it.
    std::vector<std::vector<Id>> children(m_tasks.size());
    m_aboveIds.assign(m_tasks.size(), NoId);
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
        m_aboveIds[id] = parentId;
    }
    if (extraParent != nullptr) {
        const Id parentId = static_cast<Id>(GetId(*extraParent));
        const Id childId = static_cast<Id>(GetId(*extraChild));
        m_edges.emplace_back(childId, parentId);
        children[parentId].push_back(childId);
        m_aboveIds[childId] = parentId;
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

void TaskGraph::MakeIdSlots()
{
    // At most half the slots taken, so that probes stay short.
    std::size_t slots = 8;
    m_idShift = 61;
    while (slots < 2 * m_tasks.size()) {
        slots *= 2;
        --m_idShift;
    }
    m_idSlots.assign(slots, {nullptr, NoId});
    for (Id id = 0; id < m_tasks.size(); ++id) {
        if (m_tasks[id] == nullptr) {
            continue;
        }
        PlaceIdSlot(m_tasks[id], id);
    }
}

void TaskGraph::PlaceIdSlot(const Task* task, Id id)
{
    for (std::size_t slot = IdSlot(task);; slot = (slot + 1) & (m_idSlots.size() - 1)) {
        if (m_idSlots[slot].first == task || m_idSlots[slot].first == nullptr) {
            m_idSlots[slot] = {task, id};
            return;
        }
    }
}

namespace {

// Marks the slot of a task let go: probes pass it, look-ups never match it.
const Task* const GoneSlot = reinterpret_cast<const Task*>(alignof(std::max_align_t));

// Whether a hard link leads into or out of the sum tasks from the parent up
// to the root task.
bool BindsAbove(const Task* parent, const Task* root)
{
    const auto binds = [](const Task::Dependencies& dependencies) {
        return std::any_of(dependencies.begin(), dependencies.end(),
            [](const Dependency* dependency) { return dependency->hard() && dependency->min(); });
    };
    for (const Task* up = parent; up != nullptr && up != root; up = up->GetTaskParent()) {
        if (binds(up->predecessors()) || binds(up->successors())) {
            return true;
        }
    }
    return false;
}

} // namespace

bool TaskGraph::RemoveLeaf(std::uint64_t removed, const Task* parent)
{
    const Task* root = m_project.rootTask();
    if (removed + 1 >= m_tasks.size() || m_tasks[removed] == nullptr || m_hasChildren[removed]
        || (parent != root && (parent == nullptr || !HasTaskChildren(*parent))) || BindsAbove(parent, root)) {
        return false;
    }
    const auto id = static_cast<Id>(removed);
    const std::size_t mask = m_idSlots.size() - 1;
    for (std::size_t slot = IdSlot(m_tasks[id]);; slot = (slot + 1) & mask) {
        if (m_idSlots[slot].first == m_tasks[id]) {
            m_idSlots[slot] = {GoneSlot, NoId};
            break;
        }
        if (m_idSlots[slot].first == nullptr) {
            return false;
        }
    }
    // The sum tasks above it keep their origins but it; its own range empties.
    for (const Task* up = parent; up != nullptr && up != root; up = up->GetTaskParent()) {
        const Id sum = FindId(up);
        if (sum == NoId) {
            continue;
        }
        auto& [begin, end] = m_originRanges[sum];
        const auto at = std::find(m_originIds.begin() + static_cast<std::ptrdiff_t>(begin),
            m_originIds.begin() + static_cast<std::ptrdiff_t>(end), id);
        if (at == m_originIds.begin() + static_cast<std::ptrdiff_t>(end)) {
            continue;
        }
        const std::size_t k = static_cast<std::size_t>(at - m_originIds.begin());
        // The range keeps its place: the last origin takes the gap.
        m_origins[k] = m_origins[end - 1];
        m_originIds[k] = m_originIds[end - 1];
        --end;
    }
    m_originRanges[id] = {0, 0};
    m_tasks[id] = nullptr;
    return true;
}

bool TaskGraph::AddLeaf(const Task& task)
{
    const Task* root = m_project.rootTask();
    const Task* parent = task.GetTaskParent();
    if (root == nullptr || m_tasks.empty() || m_tasks.back() != root || parent == nullptr || Contains(task)
        || HasTaskChildren(task) || !task.predecessors().empty() || !task.successors().empty()
        || m_originRanges.size() != m_tasks.size()) {
        return false;
    }
    // The sum tasks above it, which must be sum tasks of the graph already.
    std::vector<Id> above;
    for (const Task* up = parent; up != root; up = up->GetTaskParent()) {
        const Id id = up != nullptr ? FindId(up) : NoId;
        if (id == NoId || !m_hasChildren[id]) {
            return false;
        }
        above.push_back(id);
    }
    if (BindsAbove(parent, root)) {
        return false;
    }
    const Id id = static_cast<Id>(m_tasks.size() - 1);
    m_tasks.back() = &task;
    m_tasks.push_back(root);
    if (2 * m_tasks.size() > m_idSlots.size()) {
        MakeIdSlots();
    } else {
        for (const Id placed : {id, static_cast<Id>(id + 1)}) {
            PlaceIdSlot(m_tasks[placed], placed);
        }
    }
    // The root task has no origins, links or edges; the new leaf is its
    // own origin, and each sum task above it takes it in: their ranges
    // move to the end of the list, with it.
    const Task* const* base = m_origins.data();
    m_originRanges.back() = {m_origins.size(), m_origins.size() + 1};
    m_origins.push_back(&task);
    m_originIds.push_back(id);
    m_originRanges.emplace_back(0, 0);
    m_hasChildren.back() = false;
    m_hasChildren.push_back(false);
    m_aboveIds.back() = above.empty() ? NoId : above.front();
    m_aboveIds.push_back(NoId);
    for (const Id sum : above) {
        const auto [begin, end] = m_originRanges[sum];
        const std::size_t first = m_origins.size();
        for (std::size_t k = begin; k < end; ++k) {
            m_origins.push_back(m_origins[k]);
            m_originIds.push_back(m_originIds[k]);
        }
        m_origins.push_back(&task);
        m_originIds.push_back(id);
        m_originRanges[sum] = {first, m_origins.size()};
    }
    if (m_origins.data() != base) {
        // The links' lists of origins point into the list that moved.
        for (LinkTable* table : {&m_incoming, &m_outgoing, &m_ownIncoming, &m_ownOutgoing}) {
            for (TaskList& list : table->origins) {
                if (!list.empty()) {
                    list = TaskList(m_origins.data() + (list.data() - base), list.size());
                }
            }
        }
    }
    if (!above.empty()) {
        m_edges.emplace_back(id, above.front());
    }
    for (LinkTable* table : {&m_incoming, &m_outgoing, &m_ownIncoming, &m_ownOutgoing}) {
        if (!table->start.empty()) {
            table->start.push_back(table->start.back());
        }
    }
    return true;
}

std::size_t TaskGraph::IdSlot(const Task* task) const
{
    // Fibonacci hashing: the top bits of the address times the golden ratio.
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(task) * 0x9E3779B97F4A7C15ull) >> m_idShift);
}

TaskGraph::Id TaskGraph::FindId(const Task* task) const
{
    if (task == nullptr) {
        return NoId;
    }
    const std::size_t mask = m_idSlots.size() - 1;
    for (std::size_t slot = IdSlot(task);; slot = (slot + 1) & mask) {
        const auto& [known, id] = m_idSlots[slot];
        if (known == task) {
            return id;
        }
        if (known == nullptr) {
            return NoId;
        }
    }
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
    // Each entry with the id of the dependency's other end.
    using Entry = std::pair<const Dependency*, Id>;
    std::vector<std::pair<Id, Entry>> incoming;
    std::vector<std::pair<Id, Entry>> outgoing;
    std::vector<std::pair<Id, Entry>> ownIncoming;
    std::vector<std::pair<Id, Entry>> ownOutgoing;
    for (Id from = 0; from < m_tasks.size(); ++from) {
        for (const Dependency* dependency : m_tasks[from]->successors()) {
            if (!dependency->hard() || !dependency->min() || dependency->successor() == nullptr) {
                continue;
            }
            const Id to = FindId(dependency->successor());
            ownOutgoing.emplace_back(from, Entry(dependency, to));
            if (to != NoId) {
                ownIncoming.emplace_back(to, Entry(dependency, from));
                const auto [begin, end] = m_originRanges[to];
                for (std::size_t k = begin; k < end; ++k) {
                    m_edges.emplace_back(from, m_originIds[k]);
                    incoming.emplace_back(m_originIds[k], Entry(dependency, from));
                }
            }
            const auto [begin, end] = m_originRanges[from];
            for (std::size_t k = begin; k < end; ++k) {
                outgoing.emplace_back(m_originIds[k], Entry(dependency, to));
            }
        }
    }
    // The origins of the other end, as GetTimingOrigins gives them.
    const auto origins = [this](Id id) {
        if (id == NoId || id >= m_originRanges.size()) {
            return TaskList();
        }
        const auto [begin, end] = m_originRanges[id];
        return TaskList(m_origins.data() + begin, end - begin);
    };
    const auto group = [&](const std::vector<std::pair<Id, Entry>>& entries, LinkTable& table) {
        std::vector<Entry> grouped;
        GroupByTaskId(m_tasks.size(), entries, table.start, grouped);
        table.links.reserve(grouped.size());
        table.origins.reserve(grouped.size());
        for (const auto& [dependency, other] : grouped) {
            table.links.push_back(dependency);
            table.origins.push_back(origins(other));
        }
    };
    group(incoming, m_incoming);
    group(outgoing, m_outgoing);
    group(ownIncoming, m_ownIncoming);
    group(ownOutgoing, m_ownOutgoing);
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

std::span<const std::uint32_t> TaskGraph::GetOriginIds(TaskList origins) const
{
    if (origins.empty()) {
        return {};
    }
    const auto offset = static_cast<std::size_t>(origins.data() - m_origins.data());
    HL_ASSERT(origins.data() >= m_origins.data() && offset + origins.size() <= m_origins.size());
    return {m_originIds.data() + offset, origins.size()};
}

TaskGraph::Links TaskGraph::LinkTable::At(Id id) const
{
    if (id == NoId || id + 1 >= start.size()) {
        return {};
    }
    const std::size_t begin = start[id];
    const std::size_t count = start[id + 1] - begin;
    return {DependencyList(links.data() + begin, count), std::span<const TaskList>(origins.data() + begin, count)};
}

TaskGraph::DependencyList TaskGraph::GetPredecessorDependencies(const Task* task) const
{
    return m_incoming.At(FindId(task)).dependencies;
}

TaskGraph::DependencyList TaskGraph::GetSuccessorDependencies(const Task* task) const
{
    return m_outgoing.At(FindId(task)).dependencies;
}

TaskGraph::Links TaskGraph::GetPredecessorLinks(const Task* task) const
{
    return m_incoming.At(FindId(task));
}

TaskGraph::Links TaskGraph::GetSuccessorLinks(const Task* task) const
{
    return m_outgoing.At(FindId(task));
}

TaskGraph::OwnLinks TaskGraph::GetOwnLinks(const Task* task, const LinkTable& table) const
{
    const Id id = FindId(task);
    if (id == NoId) {
        return {};
    }
    const Id above = id < m_aboveIds.size() ? m_aboveIds[id] : NoId;
    return {table.At(id), above != NoId ? m_tasks[above] : nullptr};
}

TaskGraph::OwnLinks TaskGraph::GetOwnPredecessorLinks(const Task* task) const
{
    return GetOwnLinks(task, m_ownIncoming);
}

TaskGraph::OwnLinks TaskGraph::GetOwnSuccessorLinks(const Task* task) const
{
    return GetOwnLinks(task, m_ownOutgoing);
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
    // A heap takes out the first task by that order, as a sorted set would.
    const auto after = [&before](const Task* a, const Task* b) { return before(b, a); };
    std::priority_queue<const Task*, std::vector<const Task*>, decltype(after)> ready(after);
    // Waiting links by task id; none for the tasks that are not placed. A
    // link waits until every leaf it counts from is placed, and is counted
    // once, however many leaves lie at either end: pairs of leaves would
    // cost the product of the two counts for every link between sum tasks.
    constexpr int notPlaced = -1;
    std::vector<int> counts(m_tasks.size(), notPlaced);
    std::size_t placed = 0;
    const Task* root = m_project.rootTask();
    for (Id id = 0; id < m_tasks.size(); ++id) {
        const Task* task = m_tasks[id];
        // Ids of leaves let go hold no task.
        if (task == nullptr || task == root || id >= m_hasChildren.size() || m_hasChildren[id]) {
            continue;
        }
        int count = 0;
        for (const TaskList& origins : m_incoming.At(id).otherOrigins) {
            // A link from a task without leaves never holds one back.
            count += origins.empty() ? 0 : 1;
        }
        counts[id] = count;
        ++placed;
        if (count == 0) {
            ready.push(task);
        }
    }
    // Per link of a task itself, the leaves it counts from still to be placed.
    std::vector<std::size_t> unplaced(m_ownOutgoing.links.size(), 0);
    for (Id id = 0; id < m_originRanges.size(); ++id) {
        const auto [begin, end] = m_originRanges[id];
        if (id + 1 < m_ownOutgoing.start.size()) {
            std::fill(unplaced.begin() + static_cast<std::ptrdiff_t>(m_ownOutgoing.start[id]),
                unplaced.begin() + static_cast<std::ptrdiff_t>(m_ownOutgoing.start[id + 1]), end - begin);
        }
    }
    std::vector<const Task*> result;
    result.reserve(placed);
    while (!ready.empty()) {
        const Task* task = ready.top();
        ready.pop();
        result.push_back(task);
        // The links out of the leaf and out of the sum tasks above it.
        for (Id up = FindId(task); up != NoId && up < m_aboveIds.size(); up = m_aboveIds[up]) {
            if (up + 1 >= m_ownOutgoing.start.size()) {
                continue;
            }
            for (std::size_t k = m_ownOutgoing.start[up]; k < m_ownOutgoing.start[up + 1]; ++k) {
                if (--unplaced[k] != 0) {
                    continue;
                }
                // The origins lie in the graph's one list, beside their ids.
                const TaskList origins = m_ownOutgoing.origins[k];
                const std::size_t begin = origins.empty() ? 0 : static_cast<std::size_t>(origins.data() - m_origins.data());
                for (std::size_t o = begin; o < begin + origins.size(); ++o) {
                    int& count = counts[m_originIds[o]];
                    if (count != notPlaced && --count == 0) {
                        ready.push(m_origins[o]);
                    }
                }
            }
        }
    }
    return result;
}

namespace {

// Whether the predecessor is reachable from one of the successor's leaves
// along the graph's edges; the tasks reached go to the set (all that is
// reachable when the predecessor is not). Each sum task's leaves are taken
// once per walk.
bool IsReachableFromLeaves(const Project& project, const Task* predecessor, const Task& successor,
    std::unordered_set<const Task*>& reached)
{
    const Task* root = project.rootTask();
    std::vector<const Task*> pending;
    CollectTimingOrigins(root, &successor, pending);
    reached.insert(pending.begin(), pending.end());
    std::unordered_set<const Task*> taken;
    const auto firstTime = [&taken](const Task* sum) { return taken.insert(sum).second; };
    std::vector<const Task*> targets;
    while (!pending.empty()) {
        const Task* task = pending.back();
        pending.pop_back();
        if (task == predecessor) {
            return true;
        }
        targets.clear();
        CollectEdgeTargets(root, *task, targets, firstTime);
        for (const Task* target : targets) {
            if (reached.insert(target).second) {
                pending.push_back(target);
            }
        }
    }
    return false;
}

} // namespace

bool CanAddDependency(const Project& project, const Task* predecessor, const Task* successor)
{
    if (predecessor == successor) {
        return false;
    }
    // The new link leads from the predecessor to the successor's leaves: it
    // closes a loop exactly when the predecessor is already reachable from
    // one of them along the graph's edges (child to parent, hard link to the
    // leaves of its successor). The kept order limits the search to the
    // tasks ranked between the two ends.
    if (task_order::HasOrderOf(project)) {
        const task_order::LinkFit fit = task_order::FitLink(*predecessor, *successor);
        if (fit != task_order::LinkFit::Unknown) {
            return fit == task_order::LinkFit::Fits;
        }
    }
    std::unordered_set<const Task*> reached;
    const bool closes = IsReachableFromLeaves(project, predecessor, *successor, reached);
    task_order::CountPlainWalk(reached.size());
    return !closes;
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
    std::unordered_set<const Task*> reached;
    IsReachableFromLeaves(project, nullptr, successor, reached);
    return reached;
}

bool CanSetTaskParent(const Project& project, const Task* parent, const Task* child)
{
    return !TaskGraph(project, parent, child, nullptr, nullptr).HasCycles();
}

} // namespace hl::domain
