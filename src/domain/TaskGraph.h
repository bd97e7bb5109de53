#pragma once

// A snapshot of a project's task tree and hard dependencies as a directed
// graph: children point to their parents, predecessors to the leaf tasks of
// their successors. It answers whether the tree and the dependencies (with
// one hypothetical change) are free of loops, in which order the scheduler
// places the leaf tasks, and which leaf tasks and dependencies bind a task.
// Built for one operation; it must not outlive a change of the tree or of
// the dependencies.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hl::domain {

class Dependency;
class Project;
class Task;

class TaskGraph {
public:
    using TaskSet = std::unordered_set<const Task*>;
    using DependencySet = std::unordered_set<const Dependency*>;

    // The extras come in pairs: the child as if moved under the parent, a
    // hard link as if added from the predecessor to the successor.
    explicit TaskGraph(const Project& project, const Task* extraParent = nullptr, const Task* extraChild = nullptr,
        const Task* extraPredecessor = nullptr, const Task* extraSuccessor = nullptr);
    ~TaskGraph();
    TaskGraph(const TaskGraph&) = delete;
    TaskGraph& operator=(const TaskGraph&) = delete;

    // The project's tasks in tree order, then the root task.
    const std::vector<const Task*>& GetTasks() const { return m_tasks; }
    std::uint64_t GetId(const Task& task) const;
    const Task& GetTask(std::uint64_t id) const;
    // Each task before every task its edges lead to; reversed on request.
    std::vector<const Task*> GetTopologicalOrder(bool reverse) const;
    bool HasCycles() const;
    // The leaf tasks whose timing stands for the task (itself for a leaf).
    const TaskSet& GetTimingOrigins(const Task* task) const;
    // The hard dependencies into (out of) a leaf task or a sum task above it.
    const DependencySet& GetPredecessorDependencies(const Task* task) const;
    const DependencySet& GetSuccessorDependencies(const Task* task) const;
    // The leaf tasks, predecessors first, ready ones by descending priority.
    std::vector<const Task*> GetSchedulingOrder() const;

private:
    struct Graph;

    void AddEdge(std::uint64_t from, std::uint64_t to);
    void AddTimingOrigins(const Task* extraParent, const Task* extraChild);
    void AddDependencyEdges();

    const Project& m_project;
    std::unique_ptr<Graph> m_graph;
    std::vector<const Task*> m_tasks;
    std::unordered_map<const Task*, std::uint64_t> m_ids;
    std::unordered_map<const Task*, TaskSet> m_timingOrigins;
    std::unordered_map<const Task*, DependencySet> m_incoming;
    std::unordered_map<const Task*, DependencySet> m_outgoing;
};

// False for the same task at both ends and when the link would close a loop.
bool CanAddDependency(const Project& project, const Task* predecessor, const Task* successor);
inline bool CanAddDependency(const Project& project, const Task& predecessor, const Task& successor)
{
    return CanAddDependency(project, &predecessor, &successor);
}
// False when the child under the parent would close a loop.
bool CanSetTaskParent(const Project& project, const Task* parent, const Task* child);

} // namespace hl::domain
