#include "domain/TaskOrder.h"

#include "domain/Project.h"
#include "domain/TaskEdges.h"
#include "domain/TaskGraph.h"
#include "utils/Exception.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory_resource>
#include <unordered_map>
#include <utility>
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

// The nodes as labels, with the graph's edges among them kept beside the
// tasks: every edge leads from a lower label to a higher one, and labels
// leave room between them for nodes moved or added in between. The searches
// walk the kept edges, dense and close together, rather than the tasks and
// links scattered over the heap. The kept edges hold every edge of the
// graph, maybe a few more (of a link gone without notice): a loop found is
// checked against the graph itself before a link is refused.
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
        m_lastFit = {};
        m_nodes.clear();
        m_ranks.clear();
        m_free.clear();
        m_index.clear();
        m_first = None;
        m_last = None;
    }

    // Orders the project's graph anew (Kahn's order); false when it has a loop.
    bool Make(const Project& from)
    {
        Clear();
        project = &from;
        root = from.rootTask();
        const std::vector<Task*> tasks = from.GetTasks(true);
        taskCount = tasks.size();
        m_index.reserve(tasks.size() * 2);
        m_nodes.reserve(tasks.size() * 2);
        m_ranks.reserve(tasks.size() * 2);
        for (const Task* task : tasks) {
            const Index exit = AddNode(ExitNode(task));
            if (HasTaskChildren(*task)) {
                AddNode(EntryNode(task));
                m_nodes[exit].isSum = true;
            }
        }
        for (Index index = 0; index < m_nodes.size(); ++index) {
            m_next.clear();
            AddTargets(m_nodes[index].node, m_next);
            for (const OrderNode target : m_next) {
                if (const auto found = m_index.find(target); found != m_index.end()) {
                    AddEdge(index, found->second);
                }
            }
        }
        std::vector<std::uint32_t> waiting(m_nodes.size());
        std::vector<Index> sorted;
        sorted.reserve(m_nodes.size());
        for (Index index = 0; index < m_nodes.size(); ++index) {
            waiting[index] = static_cast<std::uint32_t>(m_nodes[index].in.size());
            if (waiting[index] == 0) {
                sorted.push_back(index);
            }
        }
        for (std::size_t next = 0; next < sorted.size(); ++next) {
            for (const Index target : m_nodes[sorted[next]].out) {
                if (--waiting[target] == 0) {
                    sorted.push_back(target);
                }
            }
        }
        if (sorted.size() != m_nodes.size()) {
            Clear();
            project = &from;
            root = from.rootTask();
            return false;
        }
        Label label = 0;
        for (const Index index : sorted) {
            m_ranks[index].label = label;
            Link(index, m_last, None);
            label += Spacing;
        }
        return true;
    }

    // Lets a destroyed task go with its edges; a sum task left without
    // children lets its entry go too, and the links into it lead to the
    // task again. Fewer nodes and edges break no order.
    void EraseTask(const Task& parent, const Task& task)
    {
        EraseNode(ExitNode(&task));
        EraseNode(EntryNode(&task));
        if (!HasOtherTaskChild(parent, task)) {
            const Index entry = Find(EntryNode(&parent));
            const Index exit = Find(ExitNode(&parent));
            if (entry != None && exit != None) {
                MoveEdgesInto(entry, exit);
            }
            EraseNode(EntryNode(&parent));
            if (exit != None) {
                m_nodes[exit].isSum = false;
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
        EraseNode(ExitNode(&task));
        EraseNode(EntryNode(&task));
        if (parent == root) {
            const Index added = AddNode(ExitNode(&task));
            if (m_first == None) {
                m_ranks[added].label = 0;
                Link(added, None, None);
            } else {
                PlaceNextTo(m_first, {added}, false);
            }
            return true;
        }
        const Index exit = Find(ExitNode(parent));
        if (exit == None) {
            return false;
        }
        if (!HasOtherTaskChild(*parent, task)) {
            EraseNode(EntryNode(parent));
            const Index entry = AddNode(EntryNode(parent));
            const Index added = AddNode(ExitNode(&task));
            MoveEdgesInto(exit, entry);
            AddEdge(entry, added);
            AddEdge(added, exit);
            PlaceNextTo(exit, {entry, added}, false);
            m_nodes[exit].isSum = true;
            return true;
        }
        const Index entry = Find(EntryNode(parent));
        if (entry == None) {
            return false;
        }
        const Index added = AddNode(ExitNode(&task));
        AddEdge(entry, added);
        AddEdge(added, exit);
        PlaceNextTo(exit, {added}, false);
        return true;
    }

    // A hard link made after the check: its edge joins the kept ones. False
    // when the order cannot take it.
    bool AddLink(const Task& predecessor, const Task& successor)
    {
        if (&predecessor == root || &successor == root) {
            return true;
        }
        const bool fitted = IsLastFit(predecessor, successor);
        const Index from = fitted ? m_lastFit.from : Find(ExitNode(&predecessor));
        const Index to = fitted ? m_lastFit.to : FindLinkTarget(&successor);
        if (from == None || to == None || m_ranks[from].label >= m_ranks[to].label) {
            return false;
        }
        AddEdge(from, to);
        return true;
    }

    // A hard link gone, or made soft: its edge goes, once.
    void RemoveLink(const Task& predecessor, const Task& successor)
    {
        const Index from = Find(ExitNode(&predecessor));
        const Index to = FindLinkTarget(&successor);
        if (from != None && to != None) {
            RemoveEdge(from, to);
        }
    }

    // Whether the link is the one the last check let in, while its nodes
    // still stand as they were: a link made right after its check.
    bool IsLastFit(const Task& predecessor, const Task& successor) const
    {
        return m_lastFit.predecessor == &predecessor && m_lastFit.successor == &successor;
    }

    // Whether a hard link fits the order, making it fit when it closes no
    // loop.
    task_order::LinkFit FitLink(const Task& predecessor, const Task& successor)
    {
        if (&successor == root || &predecessor == root) {
            return task_order::LinkFit::Unknown;
        }
        const task_order::LinkFit fit = FitKnownLink(predecessor, successor);
        if (fit != task_order::LinkFit::ClosesLoop || IsLoopFound()) {
            return fit;
        }
        // A kept edge that the graph no longer has: the order starts anew
        // from the graph, whose edges it then keeps exactly.
        const Project& of = *project;
        if (!Make(of)) {
            hasLoop = true;
            return task_order::LinkFit::Unknown;
        }
        return FitKnownLink(predecessor, successor);
    }

private:
    using Index = std::uint32_t;
    static constexpr Index None = std::numeric_limits<Index>::max();

    // What the searches read of every node they pass, packed apart from
    // the rest.
    struct Rank {
        Label label = 0;
        // The walk that last reached the node, and the node it came from.
        std::uint32_t reached = 0;
        Index via = None;
        // The neighbours in the order.
        Index before = None;
        Index after = None;
    };

    struct Node {
        explicit Node(std::pmr::memory_resource* memory)
            : out(memory)
            , in(memory)
        {
        }

        OrderNode node = 0;
        // At a task's node: whether it is a sum task, with an entry of its own.
        bool isSum = false;
        // The kept edges, one for each edge of the graph: where they lead,
        // and where those leading here come from. Drawn from the order's own
        // pool, so that a node's edges lie close to those of others.
        std::pmr::vector<Index> out;
        std::pmr::vector<Index> in;
    };

    // One side of the search between the two ends of an edge: the nodes
    // reached from its start in one direction whose labels lie strictly
    // between the ends.
    struct Side {
        std::uint32_t walk = 0;
        std::vector<Index> pending;
        std::vector<std::pair<Label, Index>> reached;

        void Start(Index index, Rank& node, std::uint32_t walkId)
        {
            walk = walkId;
            node.reached = walk;
            node.via = None;
            pending.assign(1, index);
            reached.assign(1, {node.label, index});
        }
    };

    task_order::LinkFit FitKnownLink(const Task& predecessor, const Task& successor)
    {
        m_searchFrom = Find(ExitNode(&predecessor));
        m_searchTo = FindLinkTarget(&successor);
        if (m_searchFrom == None || m_searchTo == None) {
            return task_order::LinkFit::Unknown;
        }
        const task_order::LinkFit fit = FitEdge(m_searchFrom, m_searchTo);
        if (fit == task_order::LinkFit::Fits) {
            m_lastFit = {&predecessor, &successor, m_searchFrom, m_searchTo};
        }
        return fit;
    }

    static bool HasOtherTaskChild(const Task& parent, const Task& task)
    {
        for (const Object* child : parent.children()) {
            if (child != &task && IsTaskObject(child)) {
                return true;
            }
        }
        return false;
    }

    Index Find(OrderNode node) const
    {
        const auto found = m_index.find(node);
        return found == m_index.end() ? None : found->second;
    }

    Index AddNode(OrderNode node)
    {
        m_lastFit = {};
        Index index = None;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
            m_nodes[index] = Node(&m_pool);
            m_ranks[index] = Rank {};
        } else {
            index = static_cast<Index>(m_nodes.size());
            m_nodes.emplace_back(&m_pool);
            m_ranks.emplace_back();
        }
        m_nodes[index].node = node;
        m_index.emplace(node, index);
        return index;
    }

    static void EraseOne(std::pmr::vector<Index>& list, Index index)
    {
        if (const auto found = std::find(list.begin(), list.end(), index); found != list.end()) {
            *found = list.back();
            list.pop_back();
        }
    }

    void AddEdge(Index from, Index to)
    {
        m_nodes[from].out.push_back(to);
        m_nodes[to].in.push_back(from);
    }

    void RemoveEdge(Index from, Index to)
    {
        std::pmr::vector<Index>& out = m_nodes[from].out;
        if (const auto found = std::find(out.begin(), out.end(), to); found != out.end()) {
            *found = out.back();
            out.pop_back();
            EraseOne(m_nodes[to].in, from);
        }
    }

    // The edges into one node lead into the other instead.
    void MoveEdgesInto(Index from, Index to)
    {
        std::pmr::vector<Index> sources = std::move(m_nodes[from].in);
        m_nodes[from].in.clear();
        for (const Index source : sources) {
            std::pmr::vector<Index>& out = m_nodes[source].out;
            std::replace(out.begin(), out.end(), from, to);
            m_nodes[to].in.push_back(source);
        }
    }

    void EraseNode(OrderNode node)
    {
        const auto found = m_index.find(node);
        if (found == m_index.end()) {
            return;
        }
        m_lastFit = {};
        const Index index = found->second;
        const Node& erased = m_nodes[index];
        for (const Index target : erased.out) {
            std::erase(m_nodes[target].in, index);
        }
        for (const Index source : erased.in) {
            std::erase(m_nodes[source].out, index);
        }
        Unlink(index);
        m_index.erase(found);
        m_nodes[index] = Node(&m_pool);
        m_ranks[index] = Rank {};
        m_free.push_back(index);
    }

    // The nodes the node's edges lead to in the graph itself.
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
    // task's entry. None when the task is unknown.
    Index FindLinkTarget(const Task* task) const
    {
        const Index exit = Find(ExitNode(task));
        if (exit != None && m_nodes[exit].isSum) {
            return Find(EntryNode(task));
        }
        return exit;
    }

    // Whether the graph itself has the kept edge.
    bool HasEdge(Index from, Index to)
    {
        m_next.clear();
        AddTargets(m_nodes[from].node, m_next);
        return std::find(m_next.begin(), m_next.end(), m_nodes[to].node) != m_next.end();
    }

    // Whether the path the last search found from the end back to the start
    // is one of the graph itself. Walked from the end, a live task, each
    // edge found leads to a live task again.
    bool IsLoopFound()
    {
        const Index from = m_searchFrom;
        const Index to = m_searchTo;
        if (from == to) {
            return true;
        }
        m_path.clear();
        // The forward side reached the first node of the meeting edge, the
        // backward side its second.
        for (Index node = m_meeting.first; node != to; node = m_ranks[node].via) {
            m_path.emplace_back(m_ranks[node].via, node);
        }
        std::reverse(m_path.begin(), m_path.end());
        m_path.push_back(m_meeting);
        for (Index node = m_meeting.second; node != from; node = m_ranks[node].via) {
            m_path.emplace_back(node, m_ranks[node].via);
        }
        for (const auto& [source, target] : m_path) {
            if (!HasEdge(source, target)) {
                return false;
            }
        }
        return true;
    }

    // Whether the edge fits the order, making it fit when it closes no loop.
    // Only nodes ranked between the two ends can lie on a path from the end
    // back to the start. The search runs from both ends at once, one node
    // each in turn, so that its work is that of the smaller side; the side
    // that finishes holds every node it can reach between the ends and
    // moves past the other end, keeping its own order.
    task_order::LinkFit FitEdge(Index from, Index to)
    {
        using task_order::LinkFit;
        if (from == to) {
            return LinkFit::ClosesLoop;
        }
        Rank& start = m_ranks[from];
        Rank& end = m_ranks[to];
        if (start.label < end.label) {
            return LinkFit::Fits;
        }
        const Label upper = start.label;
        const Label lower = end.label;
        if (m_walk > std::numeric_limits<std::uint32_t>::max() - 4) {
            for (Rank& rank : m_ranks) {
                rank.reached = 0;
            }
            m_walk = 0;
        }
        m_forward.Start(to, end, ++m_walk);
        m_backward.Start(from, start, ++m_walk);
        // One node of a side; true when the sides met.
        const auto step = [&](Side& side, const Side& other, bool isForward) {
            const Index index = side.pending.back();
            side.pending.pop_back();
            for (const Index found : isForward ? m_nodes[index].out : m_nodes[index].in) {
                Rank& node = m_ranks[found];
                if (node.reached == other.walk) {
                    m_meeting = isForward ? std::pair {index, found} : std::pair {found, index};
                    return true;
                }
                if (node.reached != side.walk && node.label > lower && node.label < upper) {
                    node.reached = side.walk;
                    node.via = index;
                    side.pending.push_back(found);
                    side.reached.emplace_back(node.label, found);
                }
            }
            return false;
        };
        while (!m_forward.pending.empty() && !m_backward.pending.empty()) {
            if (step(m_forward, m_backward, true) || step(m_backward, m_forward, false)) {
                return LinkFit::ClosesLoop;
            }
        }
        const bool forwardDone = m_forward.pending.empty();
        Side& done = forwardDone ? m_forward : m_backward;
        std::sort(done.reached.begin(), done.reached.end());
        m_moved.clear();
        for (const auto& [label, index] : done.reached) {
            m_moved.push_back(index);
        }
        if (forwardDone) {
            PlaceNextTo(from, m_moved, true);
        } else {
            PlaceNextTo(to, m_moved, false);
        }
        return LinkFit::Fits;
    }

    bool IsLinked(Index index) const
    {
        return m_ranks[index].before != None || m_first == index;
    }

    // Puts the node between two neighbours in the order (None at its ends).
    void Link(Index index, Index before, Index after)
    {
        Rank& rank = m_ranks[index];
        rank.before = before;
        rank.after = after;
        (before == None ? m_first : m_ranks[before].after) = index;
        (after == None ? m_last : m_ranks[after].before) = index;
    }

    void Unlink(Index index)
    {
        if (!IsLinked(index)) {
            return;
        }
        Rank& rank = m_ranks[index];
        (rank.before == None ? m_first : m_ranks[rank.before].after) = rank.after;
        (rank.after == None ? m_last : m_ranks[rank.after].before) = rank.before;
        rank.before = None;
        rank.after = None;
    }

    // Spaces the labels evenly again, keeping the order.
    void Relabel()
    {
        Label next = 0;
        for (Index index = m_first; index != None; index = m_ranks[index].after) {
            m_ranks[index].label = next;
            next += Spacing;
        }
    }

    // Gives the nodes, in their order, labels right after (before) the
    // anchor, where no other node lies in between. The nodes may have no
    // place yet.
    void PlaceNextTo(Index anchor, const std::vector<Index>& nodes, bool after)
    {
        for (const Index index : nodes) {
            Unlink(index);
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Label at = m_ranks[anchor].label;
            const auto count = static_cast<Label>(nodes.size() + 1);
            const Index before = after ? anchor : m_ranks[anchor].before;
            const Index next = after ? m_ranks[anchor].after : anchor;
            const Label low = before != None ? m_ranks[before].label : at - Spacing * count;
            const Label high = next != None ? m_ranks[next].label : at + Spacing * count;
            const Label room = (high - low) / count;
            if (room > 0 && high < std::numeric_limits<Label>::max() / 2
                && low > std::numeric_limits<Label>::min() / 2) {
                Label label = low;
                Index previous = before;
                for (const Index index : nodes) {
                    label += room;
                    m_ranks[index].label = label;
                    Link(index, previous, next);
                    previous = index;
                }
                return;
            }
            Relabel();
        }
        HL_ASSERT(false);
    }

    // First made, last gone: the containers below draw from it.
    std::pmr::unsynchronized_pool_resource m_pool;
    std::vector<Node> m_nodes;
    std::vector<Rank> m_ranks;
    std::vector<Index> m_free;
    std::unordered_map<OrderNode, Index> m_index;
    // The nodes in their order, each linked to its neighbours.
    Index m_first = None;
    Index m_last = None;
    std::uint32_t m_walk = 0;
    Side m_forward;
    Side m_backward;
    // The last link let in, with its nodes, until any node comes or goes.
    struct LastFit {
        const Task* predecessor = nullptr;
        const Task* successor = nullptr;
        Index from = None;
        Index to = None;
    };
    LastFit m_lastFit;
    // The ends of the last search's edge, and the edge at which its sides met.
    Index m_searchFrom = None;
    Index m_searchTo = None;
    std::pair<Index, Index> m_meeting {None, None};
    std::vector<std::pair<Index, Index>> m_path;
    std::vector<OrderNode> m_next;
    std::vector<Index> m_moved;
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

namespace task_order {

void NoteHardLinkAdded(const Task& predecessor, const Task& successor)
{
    KeptOrder& kept = s_keptOrder;
    // A link let in by the kept order's last check is one of its project.
    if (!CountChangeOfKeptOrder()
        || (!kept.IsLastFit(predecessor, successor) && kept.project != Object::FindProject(&predecessor))) {
        return;
    }
    if (!kept.AddLink(predecessor, successor)) {
        kept.version = 0;
    }
}

void NoteHardLinkRemoved(const Task& predecessor, const Task& successor)
{
    // Only the nodes of live tasks can be found, and a link's tasks are
    // those of one project.
    if (CountChangeOfKeptOrder()) {
        s_keptOrder.RemoveLink(predecessor, successor);
    }
}

} // namespace task_order

} // namespace hl::domain
