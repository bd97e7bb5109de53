#include "domain/TaskOrder.h"

#include "domain/Project.h"
#include "domain/TaskEdges.h"
#include "domain/TaskGraph.h"
#include "utils/Exception.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

namespace hl::domain {

namespace {

// The order ranks the task graph with one more node for each sum task, its
// entry: a link into a sum task leads to its entry, and the entry to those
// of its children (a leaf is its own entry), so that the link is one edge
// however many leaves lie below. What reaches what among the tasks stays as
// in the task graph. A node is a task's address, with the lowest bit set for
// its entry.
using OrderNode = std::uintptr_t;

OrderNode ExitNode(const Task* task)
{
    return reinterpret_cast<OrderNode>(task);
}

OrderNode EntryNode(const Task* task)
{
    return reinterpret_cast<OrderNode>(task) | 1u;
}

bool IsEntryNode(OrderNode node)
{
    return (node & 1u) != 0;
}

const Task* NodeTask(OrderNode node)
{
    return reinterpret_cast<const Task*>(node & ~OrderNode(1));
}

// Where the links into the task lead.
OrderNode LinkTarget(const Task* task)
{
    return HasTaskChildren(*task) ? EntryNode(task) : ExitNode(task);
}

struct OrderEntry {
    std::int64_t label = 0;
    // The walk that last reached the node.
    std::uint32_t reached = 0;
    // At a task's node: whether it is a sum task, with an entry of its own.
    bool isSum = false;
};

// The nodes as labels: every edge leads from a lower label to a higher one,
// and labels leave room between them for nodes moved or added in between.
class KeptOrder {
public:
    using Label = std::int64_t;
    static constexpr Label Spacing = Label(1) << 32;

    const Project* project = nullptr;
    const Task* root = nullptr;
    std::uint64_t version = 0;
    // The graph had a loop: no order, and plain walks until it changes.
    bool hasLoop = false;
    // The number of tasks when the order was made, and the tasks plain
    // checks walked since it went stale.
    std::size_t taskCount = 0;
    std::size_t walkedSinceStale = 0;

    void Clear()
    {
        project = nullptr;
        root = nullptr;
        m_entries.clear();
        m_order.clear();
    }

    // Orders the project's graph anew (Kahn's order); false when it has a loop.
    bool Make(const Project& from)
    {
        Clear();
        project = &from;
        root = from.rootTask();
        const std::vector<Task*> tasks = from.GetTasks(true);
        taskCount = tasks.size();
        std::unordered_map<OrderNode, std::uint32_t> waiting;
        waiting.reserve(tasks.size() * 2);
        for (const Task* task : tasks) {
            waiting.emplace(ExitNode(task), 0);
            if (HasTaskChildren(*task)) {
                waiting.emplace(EntryNode(task), 0);
            }
        }
        for (auto& [node, count] : waiting) {
            m_next.clear();
            AddTargets(node, m_next);
            for (const OrderNode target : m_next) {
                if (const auto found = waiting.find(target); found != waiting.end()) {
                    ++found->second;
                }
            }
        }
        std::vector<OrderNode> sorted;
        sorted.reserve(waiting.size());
        for (const auto& [node, count] : waiting) {
            if (count == 0) {
                sorted.push_back(node);
            }
        }
        for (std::size_t next = 0; next < sorted.size(); ++next) {
            m_next.clear();
            AddTargets(sorted[next], m_next);
            for (const OrderNode target : m_next) {
                if (const auto found = waiting.find(target); found != waiting.end() && --found->second == 0) {
                    sorted.push_back(target);
                }
            }
        }
        if (sorted.size() != waiting.size()) {
            m_entries.clear();
            return false;
        }
        m_entries.reserve(sorted.size());
        Label label = 0;
        for (const OrderNode node : sorted) {
            OrderEntry& entry = m_entries[node];
            entry.label = label;
            entry.isSum = !IsEntryNode(node) && waiting.count(EntryNode(NodeTask(node))) != 0;
            m_order.emplace_hint(m_order.end(), label, node);
            label += Spacing;
        }
        return true;
    }

    // Lets a destroyed task go; a sum task left without children lets its
    // entry go too. Fewer nodes and edges break no order.
    void EraseTask(const Task& parent, const Task& task)
    {
        Erase(ExitNode(&task));
        Erase(EntryNode(&task));
        if (!HasOtherTaskChild(parent, task)) {
            Erase(EntryNode(&parent));
            if (OrderEntry* entry = Find(ExitNode(&parent))) {
                entry->isSum = false;
            }
        }
    }

    // Takes in a task that joined the tree without links of its own. Its
    // only edge leads to its sum task, and the entry of the sum task leads
    // to it: right before the sum task it breaks no edge. A sum task with
    // its first child gets its entry there too, before the child: the links
    // into the sum task lead to it now, all from nodes before the sum task.
    // Under the root task the task has no edge at all. False when its sum
    // task is unknown.
    bool PlaceNewTask(const Task& task)
    {
        const Task* parent = task.GetTaskParent();
        if (parent == nullptr) {
            return false;
        }
        // Tasks destroyed with their sum task leave their nodes behind; a
        // new task may take the place of one.
        Erase(ExitNode(&task));
        Erase(EntryNode(&task));
        if (parent == root) {
            if (m_order.empty()) {
                m_entries[ExitNode(&task)].label = 0;
                m_order.emplace(0, ExitNode(&task));
            } else {
                PlaceNextTo(m_order.begin()->second, {ExitNode(&task)}, false);
            }
            return true;
        }
        if (m_entries.count(ExitNode(parent)) == 0) {
            return false;
        }
        if (!HasOtherTaskChild(*parent, task)) {
            Erase(EntryNode(parent));
            PlaceNextTo(ExitNode(parent), {EntryNode(parent), ExitNode(&task)}, false);
            m_entries[ExitNode(parent)].isSum = true;
            return true;
        }
        if (m_entries.count(EntryNode(parent)) == 0) {
            return false;
        }
        PlaceNextTo(ExitNode(parent), {ExitNode(&task)}, false);
        return true;
    }

    // Whether a hard link fits the order, making it fit when it closes no
    // loop.
    task_order::LinkFit FitLink(const Task& predecessor, const Task& successor)
    {
        if (&successor == root || &predecessor == root) {
            return task_order::LinkFit::Unknown;
        }
        return FitEdge(ExitNode(&predecessor), FindLinkTarget(&successor).first);
    }

private:
    // One side of the search between the two ends of an edge: the nodes
    // reached from its start in one direction whose labels lie strictly
    // between the ends.
    using Reached = std::pair<OrderNode, OrderEntry*>;

    struct Side {
        std::uint32_t walk = 0;
        std::vector<Reached> pending;
        std::vector<std::pair<Label, OrderNode>> reached;

        void Start(OrderNode node, OrderEntry& entry, std::uint32_t walkId)
        {
            walk = walkId;
            entry.reached = walk;
            pending.assign(1, {node, &entry});
            reached.assign(1, {entry.label, node});
        }
    };

    static bool HasOtherTaskChild(const Task& parent, const Task& task)
    {
        for (const Object* child : parent.children()) {
            if (child != &task && IsTaskObject(child)) {
                return true;
            }
        }
        return false;
    }

    OrderEntry* Find(OrderNode node)
    {
        const auto found = m_entries.find(node);
        return found == m_entries.end() ? nullptr : &found->second;
    }

    void Erase(OrderNode node)
    {
        if (const auto found = m_entries.find(node); found != m_entries.end()) {
            m_order.erase(found->second.label);
            m_entries.erase(found);
        }
    }

    // The nodes the node's edges lead to.
    void AddTargets(OrderNode node, std::vector<OrderNode>& targets) const
    {
        const Task* task = NodeTask(node);
        if (IsEntryNode(node)) {
            for (const Object* child : task->children()) {
                if (IsTaskObject(child)) {
                    targets.push_back(LinkTarget(static_cast<const Task*>(child)));
                }
            }
            return;
        }
        if (const Task* parent = task->GetTaskParent(); parent != nullptr && parent != root) {
            targets.push_back(ExitNode(parent));
        }
        for (const Dependency* dependency : task->successors()) {
            if (IsLoopRelevant(*dependency) && dependency->successor() != root) {
                targets.push_back(LinkTarget(dependency->successor()));
            }
        }
    }

    // Where the links into the task lead, as the order knows it: a sum
    // task's entry. Null when the task is unknown.
    Reached FindLinkTarget(const Task* task)
    {
        OrderEntry* entry = Find(ExitNode(task));
        if (entry != nullptr && entry->isSum) {
            return {EntryNode(task), Find(EntryNode(task))};
        }
        return {ExitNode(task), entry};
    }

    // The nodes the node's edges lead to, and those whose edges lead to it,
    // with their entries; the order's own record of sum tasks spares
    // reading the children of every task a link leads to.
    void ReachTargets(const Reached& from, std::vector<Reached>& targets)
    {
        const Task* task = NodeTask(from.first);
        if (IsEntryNode(from.first)) {
            for (const Object* child : task->children()) {
                if (IsTaskObject(child)) {
                    targets.push_back(FindLinkTarget(static_cast<const Task*>(child)));
                }
            }
            return;
        }
        if (const Task* parent = task->GetTaskParent(); parent != nullptr && parent != root) {
            targets.emplace_back(ExitNode(parent), Find(ExitNode(parent)));
        }
        for (const Dependency* dependency : task->successors()) {
            if (IsLoopRelevant(*dependency) && dependency->successor() != root) {
                targets.push_back(FindLinkTarget(dependency->successor()));
            }
        }
    }

    void ReachSources(const Reached& to, std::vector<Reached>& sources)
    {
        const Task* task = NodeTask(to.first);
        if (!IsEntryNode(to.first) && to.second->isSum) {
            for (const Object* child : task->children()) {
                if (IsTaskObject(child)) {
                    const OrderNode node = ExitNode(static_cast<const Task*>(child));
                    sources.emplace_back(node, Find(node));
                }
            }
            return;
        }
        if (const Task* parent = task->GetTaskParent(); parent != nullptr && parent != root) {
            sources.emplace_back(EntryNode(parent), Find(EntryNode(parent)));
        }
        for (const Dependency* dependency : task->predecessors()) {
            if (IsLoopRelevant(*dependency) && dependency->GetPredecessor() != nullptr) {
                const OrderNode node = ExitNode(dependency->GetPredecessor());
                sources.emplace_back(node, Find(node));
            }
        }
    }

    // Whether the edge fits the order, making it fit when it closes no loop.
    // Only nodes ranked between the two ends can lie on a path from the end
    // back to the start. The search runs from both ends at once, one node
    // each in turn, so that its work is that of the smaller side; the side
    // that finishes holds every node it can reach between the ends and
    // moves past the other end, keeping its own order.
    task_order::LinkFit FitEdge(OrderNode from, OrderNode to)
    {
        using task_order::LinkFit;
        if (from == to) {
            return LinkFit::ClosesLoop;
        }
        OrderEntry* start = Find(from);
        OrderEntry* end = Find(to);
        if (start == nullptr || end == nullptr) {
            return LinkFit::Unknown;
        }
        if (start->label < end->label) {
            return LinkFit::Fits;
        }
        const Label upper = start->label;
        const Label lower = end->label;
        if (m_walk > std::numeric_limits<std::uint32_t>::max() - 4) {
            for (auto& [node, entry] : m_entries) {
                entry.reached = 0;
            }
            m_walk = 0;
        }
        m_forward.Start(to, *end, ++m_walk);
        m_backward.Start(from, *start, ++m_walk);
        bool unknown = false;
        // One node of a side; true when the sides met.
        const auto step = [&](Side& side, const Side& other, bool isForward) {
            const Reached node = side.pending.back();
            side.pending.pop_back();
            m_found.clear();
            if (isForward) {
                ReachTargets(node, m_found);
            } else {
                ReachSources(node, m_found);
            }
            for (const auto& [found, entry] : m_found) {
                if (entry == nullptr) {
                    unknown = true;
                    return false;
                }
                if (entry->reached == other.walk) {
                    return true;
                }
                if (entry->reached != side.walk && entry->label > lower && entry->label < upper) {
                    entry->reached = side.walk;
                    side.pending.emplace_back(found, entry);
                    side.reached.emplace_back(entry->label, found);
                }
            }
            return false;
        };
        while (!m_forward.pending.empty() && !m_backward.pending.empty()) {
            const bool met = step(m_forward, m_backward, true) || (!unknown && step(m_backward, m_forward, false));
            if (unknown) {
                return LinkFit::Unknown;
            }
            if (met) {
                return LinkFit::ClosesLoop;
            }
        }
        const bool forwardDone = m_forward.pending.empty();
        Side& done = forwardDone ? m_forward : m_backward;
        std::sort(done.reached.begin(), done.reached.end());
        m_moved.clear();
        for (const auto& [label, node] : done.reached) {
            m_moved.push_back(node);
        }
        if (forwardDone) {
            PlaceNextTo(from, m_moved, true);
        } else {
            PlaceNextTo(to, m_moved, false);
        }
        return LinkFit::Fits;
    }

    // Spaces the labels evenly again, keeping the order.
    void Relabel()
    {
        Label next = 0;
        std::map<Label, OrderNode> spaced;
        for (const auto& [label, node] : m_order) {
            m_entries[node].label = next;
            spaced.emplace_hint(spaced.end(), next, node);
            next += Spacing;
        }
        m_order = std::move(spaced);
    }

    // Gives the nodes, in their order, labels right after (before) the
    // anchor, where no other node lies in between.
    void PlaceNextTo(OrderNode anchor, const std::vector<OrderNode>& nodes, bool after)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Label at = m_entries.at(anchor).label;
            Label low = at;
            Label high = at;
            const auto count = static_cast<Label>(nodes.size() + 1);
            if (after) {
                const auto next = m_order.upper_bound(at);
                high = next != m_order.end() ? next->first : at + Spacing * count;
            } else {
                const auto here = m_order.find(at);
                low = here != m_order.begin() ? std::prev(here)->first : at - Spacing * count;
            }
            const Label room = (high - low) / count;
            if (room > 0 && high < std::numeric_limits<Label>::max() / 2
                && low > std::numeric_limits<Label>::min() / 2) {
                // Taken out first: the labels handed out may be theirs.
                for (const OrderNode node : nodes) {
                    if (const auto found = m_entries.find(node); found != m_entries.end()) {
                        m_order.erase(found->second.label);
                    }
                }
                Label label = low;
                for (const OrderNode node : nodes) {
                    label += room;
                    m_entries[node].label = label;
                    m_order.emplace(label, node);
                }
                return;
            }
            Relabel();
        }
        HL_ASSERT(false);
    }

    std::unordered_map<OrderNode, OrderEntry> m_entries;
    std::map<Label, OrderNode> m_order;
    std::uint32_t m_walk = 0;
    Side m_forward;
    Side m_backward;
    std::vector<OrderNode> m_next;
    std::vector<Reached> m_found;
    std::vector<OrderNode> m_moved;
};

// Counts the changes of every project's tasks and links, on whatever thread
// they happen: a project opened on a worker thread and edited on the GUI
// thread afterwards must not meet an order kept from before. Each thread
// keeps its own order, checked against this one count.
std::atomic<std::uint64_t> s_taskStructureVersion {1};
thread_local KeptOrder s_keptOrder;

std::uint64_t GetTaskStructureVersion()
{
    return s_taskStructureVersion.load(std::memory_order_relaxed);
}

// Counts a change; true when the kept order was up to date before it, so
// that it may follow the change itself.
bool CountChangeOfKeptOrder()
{
    const std::uint64_t previous = s_taskStructureVersion.fetch_add(1, std::memory_order_relaxed);
    KeptOrder& kept = s_keptOrder;
    if (kept.project == nullptr || kept.version != previous || kept.hasLoop) {
        return false;
    }
    kept.version = previous + 1;
    return true;
}

} // namespace

namespace task_order {

// Making an order walks the whole graph, so a stale one is made anew only
// once plain checks have walked as many tasks: building a plan where every
// step makes the order stale and the walks are short stays linear.
bool HasOrderOf(const Project& project)
{
    KeptOrder& kept = s_keptOrder;
    // Taken before the walk: a change elsewhere meanwhile leaves it stale.
    const std::uint64_t version = GetTaskStructureVersion();
    if (kept.project == &project) {
        if (kept.version == version) {
            return !kept.hasLoop;
        }
        if (kept.walkedSinceStale < kept.taskCount) {
            return false;
        }
    }
    kept.walkedSinceStale = 0;
    kept.hasLoop = !kept.Make(project);
    kept.version = version;
    return !kept.hasLoop;
}

LinkFit FitLink(const Task& predecessor, const Task& successor)
{
    KeptOrder& kept = s_keptOrder;
    const LinkFit fit = kept.FitLink(predecessor, successor);
    if (fit == LinkFit::Unknown) {
        // Only a task that joined unnoticed is unknown: the next check
        // starts anew.
        kept.version = 0;
        kept.walkedSinceStale = kept.taskCount;
    }
    return fit;
}

void CountPlainWalk(std::size_t tasks)
{
    s_keptOrder.walkedSinceStale += tasks;
}

} // namespace task_order

void ForgetTaskOrder()
{
    s_taskStructureVersion.fetch_add(1, std::memory_order_relaxed);
}

void NoteNewTask(const Task& task)
{
    KeptOrder& kept = s_keptOrder;
    if (!CountChangeOfKeptOrder() || kept.project != Object::FindProject(&task)) {
        return;
    }
    if (kept.PlaceNewTask(task)) {
        ++kept.taskCount;
    } else {
        kept.version = 0;
    }
}

void NoteTaskRemoved(const Task& parent, const Task& task)
{
    // Fewer tasks and edges break no order.
    if (CountChangeOfKeptOrder()) {
        s_keptOrder.EraseTask(parent, task);
    }
}

} // namespace hl::domain
