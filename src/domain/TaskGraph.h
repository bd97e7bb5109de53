#pragma once

// A snapshot of a project's task tree and hard dependencies as a directed
// graph: children point to their parents, predecessors to the leaf tasks of
// their successors. It answers whether the tree and the dependencies (with
// one hypothetical change) are free of loops, in which order the scheduler
// places the leaf tasks, and which leaf tasks and dependencies bind a task.
// Built for one operation; it must not outlive a change of the tree or of
// the dependencies.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hl::domain {

class Dependency;
enum class DependencyType : int;
class Project;
class Task;

class TaskGraph {
public:
    using TaskSet = std::unordered_set<const Task*>;
    using TaskList = std::span<const Task* const>;
    using DependencyList = std::span<const Dependency* const>;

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
    bool Contains(const Task& task) const { return FindId(&task) != NoId; }
    // Takes in a leaf task that joined the tree under a task of the graph
    // without links, where no hard link binds a task above it: it gets the
    // root task's id and the root task the next one. False, and nothing
    // changed, when that does not hold.
    bool AddLeaf(const Task& task);
    // Lets a leaf task without links go that was destroyed, where no hard
    // link bound a task above it; its id stays, with no task. The parent
    // is the one it had. False, and nothing changed, when that does not hold.
    bool RemoveLeaf(std::uint64_t id, const Task* parent);
    const Task& GetTask(std::uint64_t id) const;
    // Each task before every task its edges lead to; reversed on request.
    std::vector<const Task*> GetTopologicalOrder(bool reverse) const;
    bool HasCycles() const;
    // The leaf tasks whose timing stands for the task (itself for a leaf),
    // each once.
    TaskList GetTimingOrigins(const Task* task) const;
    // The ids of the tasks of a list of timing origins the graph gave, in
    // the same order.
    std::span<const std::uint32_t> GetOriginIds(TaskList origins) const;
    // The id of the sum task right above the task of the id; NoTaskId
    // below the root task.
    static constexpr std::uint32_t NoTaskId = ~std::uint32_t(0);
    std::uint32_t GetAboveId(std::uint64_t id) const { return id < m_aboveIds.size() ? m_aboveIds[id] : NoTaskId; }
    // The hard dependencies into (out of) a leaf task or a sum task above
    // it, each once.
    DependencyList GetPredecessorDependencies(const Task* task) const;
    DependencyList GetSuccessorDependencies(const Task* task) const;
    // The same dependencies, each with the timing origins of its other end
    // (the predecessor's for those into the task, the successor's for those
    // out of it), found with one look-up of the task.
    struct Links {
        DependencyList dependencies;
        std::span<const TaskList> otherOrigins;
    };
    Links GetPredecessorLinks(const Task* task) const;
    Links GetSuccessorLinks(const Task* task) const;
    // The hard links into (out of) the task itself, leaf or sum task, none
    // of those above it, and the sum task right above it (none below the
    // root task): the links above follow from that one's, level by level.
    struct OwnLinks {
        Links links;
        const Task* above = nullptr;
    };
    OwnLinks GetOwnPredecessorLinks(const Task* task) const;
    OwnLinks GetOwnSuccessorLinks(const Task* task) const;
    const Project& GetProject() const { return m_project; }
    // The leaf tasks, predecessors first, ready ones by descending priority.
    std::vector<const Task*> GetSchedulingOrder() const;

private:
    using Id = std::uint32_t;
    static constexpr Id NoId = ~Id(0);

    Id FindId(const Task* task) const;
    std::size_t IdSlot(const Task* task) const;
    void MakeIdSlots();
    // Files the task under the id in the first free slot of its probe, or in its own.
    void PlaceIdSlot(const Task* task, Id id);
    void AddTimingOrigins(const std::vector<std::vector<Id>>& children);
    void AddDependencyEdges();
    // The ids in an order where each comes before those its edges lead to;
    // false when the edges form a loop.
    bool SortIds(std::vector<Id>& sorted) const;

    const Project& m_project;
    std::vector<const Task*> m_tasks;
    // Task to id by open addressing: a look-up mostly reads one slot of one
    // array, where a node-based map would chase pointers across the heap.
    std::vector<std::pair<const Task*, Id>> m_idSlots;
    unsigned m_idShift = 64;
    std::vector<std::pair<Id, Id>> m_edges;
    // Per task id, the range of its timing origins in one list, kept as
    // tasks and as ids.
    std::vector<std::pair<std::size_t, std::size_t>> m_originRanges;
    std::vector<const Task*> m_origins;
    std::vector<Id> m_originIds;
    // Per task id, whether tasks sit below it in the graph's tree.
    std::vector<bool> m_hasChildren;
    // Links grouped by task id: those of a task are [start[id], start[id + 1])
    // of links, each with the timing origins of its other end.
    struct LinkTable {
        std::vector<std::size_t> start;
        std::vector<const Dependency*> links;
        std::vector<TaskList> origins;

        Links At(Id id) const;
    };
    // Per task id, the dependencies into and out of it, with those of the
    // sum tasks above; then the links of each task itself.
    LinkTable m_incoming;
    LinkTable m_outgoing;
    LinkTable m_ownIncoming;
    LinkTable m_ownOutgoing;
    OwnLinks GetOwnLinks(const Task* task, const LinkTable& table) const;
    // Per task id, the id of the sum task right above it; none below the root task.
    std::vector<Id> m_aboveIds;
};

// False for the same task at both ends and when the link would close a loop.
bool CanAddDependency(const Project& project, const Task* predecessor, const Task* successor);
inline bool CanAddDependency(const Project& project, const Task& predecessor, const Task& successor)
{
    return CanAddDependency(project, &predecessor, &successor);
}
// Whether a dependency of the type already leads from the predecessor to
// the successor.
bool HasDependency(const Task& predecessor, const Task& successor, DependencyType type);
// The tasks from which a new link into the successor would close a loop:
// everything reachable from the successor's leaves, the successor among
// them unless it is the root task. One walk answers CanAddDependency for
// every predecessor of that successor: a task P may link to it exactly when
// P is not the successor and not in the set.
std::unordered_set<const Task*> GetLoopClosingPredecessors(const Project& project, const Task& successor);
// The loop check of new links keeps an order of the tasks (TaskOrder.h).
// To be called whenever tasks move in the tree, or tasks or links are
// restored or copied: the check then orders the tasks anew.
void ForgetTaskOrder();
// To be called when a new task joins the tree, before it has links: the
// kept order takes it in without starting anew.
void NoteNewTask(const Task& task);
// To be called when a task is destroyed, while still among its sum task's
// children: the kept order lets it go.
void NoteTaskRemoved(const Task& parent, const Task& task);
// False when the child under the parent would close a loop.
bool CanSetTaskParent(const Project& project, const Task* parent, const Task* child);

} // namespace hl::domain
