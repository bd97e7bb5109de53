#include "domain/TaskGraph.h"

#include "domain/Dependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "utils/Exception.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/topological_sort.hpp>
#include <boost/numeric/conversion/cast.hpp>

#include <iterator>
#include <set>

namespace hl::domain {

struct TaskGraph::Graph {
    boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS> adjacency;
};

namespace {

const TaskGraph::TaskSet& EmptyTasks()
{
    static const TaskGraph::TaskSet empty;
    return empty;
}

const TaskGraph::DependencySet& EmptyDependencies()
{
    static const TaskGraph::DependencySet empty;
    return empty;
}

// The vertices in reverse topological order (each after those its edges
// lead to); false when the graph has a loop.
template <class G>
bool SortVertices(const G& graph, std::vector<std::size_t>& sorted)
{
    try {
        boost::topological_sort(graph, std::back_inserter(sorted));
        return true;
    } catch (const boost::not_a_dag&) {
        return false;
    }
}

} // namespace

TaskGraph::TaskGraph(const Project& project, const Task* extraParent, const Task* extraChild,
    const Task* extraPredecessor, const Task* extraSuccessor)
    : m_project(project)
    , m_graph(std::make_unique<Graph>())
{
    HL_ASSERT((extraParent ? true : false) == (extraChild ? true : false));
    HL_ASSERT((extraPredecessor ? true : false) == (extraSuccessor ? true : false));

    const std::vector<Task*> tasks = project.GetTasks(true);
    m_tasks.reserve(tasks.size() + 1);
    m_tasks.assign(tasks.begin(), tasks.end());
    if (const Task* root = project.rootTask()) {
        m_tasks.push_back(root);
    }
    m_ids.reserve(m_tasks.size());
    for (std::uint64_t id = 0; id < m_tasks.size(); ++id) {
        m_ids.emplace(m_tasks[id], id);
    }
    m_graph->adjacency = decltype(m_graph->adjacency)(m_tasks.size());

    for (const Task* task : tasks) {
        for (const Task* child : task->GetTasks(false)) {
            if (child != extraChild) {
                AddEdge(GetId(*child), GetId(*task));
            }
        }
    }
    if (extraParent != nullptr) {
        AddEdge(GetId(*extraChild), GetId(*extraParent));
    }
    if (HasCycles()) {
        // Only the moved child can close a loop of the tree; the graph keeps
        // the tree edges so that the caller learns of the loop.
        HL_ASSERT(extraParent);
        return;
    }
    AddTimingOrigins(extraParent, extraChild);
    AddDependencyEdges();
    if (extraPredecessor != nullptr) {
        const std::uint64_t from = GetId(*extraPredecessor);
        for (const Task* origin : GetTimingOrigins(extraSuccessor)) {
            AddEdge(from, GetId(*origin));
        }
    }
}

TaskGraph::~TaskGraph() = default;

void TaskGraph::AddEdge(std::uint64_t from, std::uint64_t to)
{
    boost::add_edge(from, to, m_graph->adjacency);
}

void TaskGraph::AddTimingOrigins(const Task* extraParent, const Task* extraChild)
{
    for (const Task* task : GetTopologicalOrder(false)) {
        const Object* parent = task->parent();
        if (parent == nullptr || parent->parent() == nullptr) {
            continue;
        }
        TaskSet& origins = m_timingOrigins[task];
        bool added = false;
        for (const Task* child : task->GetTasks(false)) {
            if (child == extraChild) {
                continue;
            }
            const auto found = m_timingOrigins.find(child);
            HL_ASSERT(found != m_timingOrigins.end());
            origins.insert(found->second.begin(), found->second.end());
            added = true;
        }
        if (task == extraParent) {
            const auto found = m_timingOrigins.find(extraChild);
            HL_ASSERT(found != m_timingOrigins.end());
            origins.insert(found->second.begin(), found->second.end());
        } else if (!added) {
            origins.insert(task);
        }
    }
}

void TaskGraph::AddDependencyEdges()
{
    for (const Task* task : m_tasks) {
        for (const Dependency* dependency : task->successors()) {
            if (!dependency->hard() || !dependency->min() || dependency->successor() == nullptr) {
                continue;
            }
            const std::uint64_t from = GetId(*task);
            for (const Task* origin : GetTimingOrigins(dependency->successor())) {
                AddEdge(from, GetId(*origin));
                m_incoming[origin].insert(dependency);
            }
            for (const Task* origin : GetTimingOrigins(task)) {
                m_outgoing[origin].insert(dependency);
            }
        }
    }
}

std::uint64_t TaskGraph::GetId(const Task& task) const
{
    const auto found = m_ids.find(&task);
    if (found == m_ids.end()) {
        HL_THROW_MESSAGE("TaskGraph::GetId: Task not found");
    }
    return found->second;
}

const Task& TaskGraph::GetTask(std::uint64_t id) const
{
    if (id >= m_tasks.size()) {
        HL_THROW_MESSAGE("TaskGraph::GetTask: Invalid task ID");
    }
    return *m_tasks[id];
}

std::vector<const Task*> TaskGraph::GetTopologicalOrder(bool reverse) const
{
    std::vector<std::size_t> sorted;
    sorted.reserve(m_tasks.size());
    if (!SortVertices(m_graph->adjacency, sorted)) {
        HL_THROW_MESSAGE("TaskGraph::GetTopologicalOrder: task graph has cycles");
    }
    std::vector<const Task*> result;
    result.reserve(sorted.size());
    if (reverse) {
        for (const std::size_t id : sorted) {
            result.push_back(&GetTask(id));
        }
    } else {
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
            result.push_back(&GetTask(*it));
        }
    }
    return result;
}

bool TaskGraph::HasCycles() const
{
    std::vector<std::size_t> sorted;
    sorted.reserve(m_tasks.size());
    return !SortVertices(m_graph->adjacency, sorted);
}

const TaskGraph::TaskSet& TaskGraph::GetTimingOrigins(const Task* task) const
{
    const auto found = m_timingOrigins.find(task);
    return found == m_timingOrigins.end() ? EmptyTasks() : found->second;
}

const TaskGraph::DependencySet& TaskGraph::GetPredecessorDependencies(const Task* task) const
{
    const auto found = m_incoming.find(task);
    return found == m_incoming.end() ? EmptyDependencies() : found->second;
}

const TaskGraph::DependencySet& TaskGraph::GetSuccessorDependencies(const Task* task) const
{
    const auto found = m_outgoing.find(task);
    return found == m_outgoing.end() ? EmptyDependencies() : found->second;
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
    // The graph's own list holds the project's tasks in tree order, with the
    // root task last.
    for (std::size_t id = 0; id < m_tasks.size(); ++id) {
        const Task* task = m_tasks[id];
        if (task == m_project.rootTask() || task->IsSumTask()) {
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
            for (const Task* origin : GetTimingOrigins(dependency->successor())) {
                int& count = counts[GetId(*origin)];
                if (count != notPlaced && --count == 0) {
                    ready.insert(origin);
                }
            }
        }
    }
    return result;
}

namespace {

// The leaf tasks whose timing stands for the task, as the graph defines them.
void CollectTimingOrigins(const Project& project, const Task* task, std::vector<const Task*>& origins)
{
    if (task == project.rootTask()) {
        return;
    }
    const std::vector<Task*> children = task->GetTasks(false);
    if (children.empty()) {
        origins.push_back(task);
        return;
    }
    for (const Task* child : children) {
        CollectTimingOrigins(project, child, origins);
    }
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
    // leaves of its successor). Walking only what is reachable keeps adding
    // links to a large plan from costing a whole graph each.
    std::vector<const Task*> pending;
    CollectTimingOrigins(project, successor, pending);
    std::unordered_set<const Task*> visited(pending.begin(), pending.end());
    while (!pending.empty()) {
        const Task* task = pending.back();
        pending.pop_back();
        if (task == predecessor) {
            return false;
        }
        const auto* parent = dynamic_cast<const Task*>(task->parent());
        if (parent != nullptr && parent != project.rootTask() && visited.insert(parent).second) {
            pending.push_back(parent);
        }
        for (const Dependency* dependency : task->successors()) {
            if (!dependency->hard() || !dependency->min() || dependency->successor() == nullptr) {
                continue;
            }
            std::vector<const Task*> origins;
            CollectTimingOrigins(project, dependency->successor(), origins);
            for (const Task* origin : origins) {
                if (visited.insert(origin).second) {
                    pending.push_back(origin);
                }
            }
        }
    }
    return true;
}

bool CanSetTaskParent(const Project& project, const Task* parent, const Task* child)
{
    return !TaskGraph(project, parent, child, nullptr, nullptr).HasCycles();
}

} // namespace hl::domain
