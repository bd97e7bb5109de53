#include "domain/TaskOrder.h"

#include "domain/Project.h"
#include "domain/TaskEdges.h"
#include "domain/TaskGraph.h"
#include "utils/Exception.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <map>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace hl::domain {

namespace {

struct OrderEntry {
    std::int64_t label = 0;
    // The walk that last reached the task, and the one that last took its
    // links (as the sum task of a successor, or as a task above a leaf).
    std::uint32_t reached = 0;
    std::uint32_t taken = 0;
};

// The tasks as labels: every edge leads from a lower label to a higher one,
// and labels leave room between them for tasks moved or added in between.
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

    void Make(const Project& from, const std::vector<const Task*>& order)
    {
        Clear();
        project = &from;
        root = from.rootTask();
        m_entries.reserve(order.size() * 2);
        Label label = 0;
        for (const Task* task : order) {
            m_entries[task].label = label;
            m_order.emplace_hint(m_order.end(), label, task);
            label += Spacing;
        }
        taskCount = order.size();
    }

    void Erase(const Task* task)
    {
        if (const auto found = m_entries.find(task); found != m_entries.end()) {
            m_order.erase(found->second.label);
            m_entries.erase(found);
        }
    }

    // Takes in a task that joined the tree without links of its own. Its
    // only edge leads to its sum task, and the links into the sum task and
    // those above it now lead to it too, all from tasks before the sum task:
    // right before the sum task it breaks no edge. Under the root task it
    // has no edge at all. False when its sum task is unknown.
    bool PlaceNewTask(const Task& task)
    {
        const Task* parent = task.GetTaskParent();
        if (parent == nullptr || m_entries.count(&task) != 0) {
            return false;
        }
        if (parent == root) {
            if (m_order.empty()) {
                m_entries[&task].label = 0;
                m_order.emplace(0, &task);
            } else {
                PlaceNextTo(m_order.begin()->second, {&task}, false);
            }
            return true;
        }
        if (m_entries.count(parent) == 0) {
            return false;
        }
        PlaceNextTo(parent, {&task}, false);
        return true;
    }

    task_order::LinkFit FitLink(const Task& predecessor, const Task& successor)
    {
        m_leaves.clear();
        CollectTimingOrigins(root, &successor, m_leaves);
        for (const Task* leaf : m_leaves) {
            if (leaf == &predecessor) {
                return task_order::LinkFit::ClosesLoop;
            }
        }
        for (const Task* leaf : m_leaves) {
            if (const task_order::LinkFit fit = FitEdge(&predecessor, leaf); fit != task_order::LinkFit::Fits) {
                return fit;
            }
        }
        return task_order::LinkFit::Fits;
    }

private:
    // One side of the search between the two ends of an edge: the tasks
    // reached from its start in one direction whose labels lie strictly
    // between the ends.
    struct Side {
        std::uint32_t walk = 0;
        std::vector<const Task*> pending;
        std::vector<std::pair<const Task*, OrderEntry*>> reached;
        std::vector<const Task*> next;

        void Start(const Task* task, OrderEntry* entry, std::uint32_t walkId)
        {
            walk = walkId;
            entry->reached = walk;
            pending.assign(1, task);
            reached.assign(1, {task, entry});
        }
    };

    OrderEntry* Find(const Task* task)
    {
        const auto found = m_entries.find(task);
        return found == m_entries.end() ? nullptr : &found->second;
    }

    // Whether the edge from a task to a leaf fits the order, making it fit
    // when it closes no loop. Only tasks ranked between the two can lie on
    // a path from the leaf back to the task. The search runs from both ends
    // at once, one task each in turn, so that its work is that of the
    // smaller side; the side that finishes holds every task it can reach
    // between the ends and moves past the other end, keeping its own order.
    task_order::LinkFit FitEdge(const Task* from, const Task* to)
    {
        using task_order::LinkFit;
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
            for (auto& [task, entry] : m_entries) {
                entry.reached = 0;
                entry.taken = 0;
            }
            m_walk = 0;
        }
        m_forward.Start(to, end, ++m_walk);
        m_backward.Start(from, start, ++m_walk);
        bool unknown = false;
        const auto firstTime = [this, &unknown](std::uint32_t walk) {
            return [this, &unknown, walk](const Task* task) {
                OrderEntry* entry = Find(task);
                if (entry == nullptr) {
                    unknown = true;
                    return false;
                }
                if (entry->taken == walk) {
                    return false;
                }
                entry->taken = walk;
                return true;
            };
        };
        // One task of a side; true when the sides met.
        const auto step = [&](Side& side, const Side& other, bool isForward) {
            const Task* task = side.pending.back();
            side.pending.pop_back();
            side.next.clear();
            if (isForward) {
                CollectEdgeTargets(root, *task, side.next, firstTime(side.walk));
            } else {
                CollectEdgeSources(root, *task, side.next, firstTime(side.walk));
            }
            for (const Task* found : side.next) {
                OrderEntry* entry = Find(found);
                if (entry == nullptr) {
                    unknown = true;
                    return false;
                }
                if (entry->reached == other.walk) {
                    return true;
                }
                if (entry->reached != side.walk && entry->label > lower && entry->label < upper) {
                    entry->reached = side.walk;
                    side.pending.push_back(found);
                    side.reached.emplace_back(found, entry);
                }
            }
            return false;
        };
        while (!m_forward.pending.empty() && !m_backward.pending.empty()) {
            if (step(m_forward, m_backward, true) || step(m_backward, m_forward, false)) {
                return unknown ? LinkFit::Unknown : LinkFit::ClosesLoop;
            }
            if (unknown) {
                return LinkFit::Unknown;
            }
        }
        const bool forwardDone = m_forward.pending.empty();
        Side& done = forwardDone ? m_forward : m_backward;
        std::sort(done.reached.begin(), done.reached.end(),
            [](const auto& a, const auto& b) { return a.second->label < b.second->label; });
        m_moved.clear();
        for (const auto& [task, entry] : done.reached) {
            m_moved.push_back(task);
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
        std::map<Label, const Task*> spaced;
        for (const auto& [label, task] : m_order) {
            m_entries[task].label = next;
            spaced.emplace_hint(spaced.end(), next, task);
            next += Spacing;
        }
        m_order = std::move(spaced);
    }

    // Gives the tasks, in their order, labels right after (before) the
    // anchor, where no other task lies in between.
    void PlaceNextTo(const Task* anchor, const std::vector<const Task*>& tasks, bool after)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Label at = m_entries.at(anchor).label;
            Label low = at;
            Label high = at;
            const auto count = static_cast<Label>(tasks.size() + 1);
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
                for (const Task* task : tasks) {
                    if (const auto found = m_entries.find(task); found != m_entries.end()) {
                        m_order.erase(found->second.label);
                    }
                }
                Label label = low;
                for (const Task* task : tasks) {
                    label += room;
                    m_entries[task].label = label;
                    m_order.emplace(label, task);
                }
                return;
            }
            Relabel();
        }
        HL_ASSERT(false);
    }

    std::unordered_map<const Task*, OrderEntry> m_entries;
    std::map<Label, const Task*> m_order;
    std::uint32_t m_walk = 0;
    std::vector<const Task*> m_leaves;
    Side m_forward;
    Side m_backward;
    std::vector<const Task*> m_moved;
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
    kept.Clear();
    kept.walkedSinceStale = 0;
    const TaskGraph graph(project);
    kept.hasLoop = graph.HasCycles();
    if (kept.hasLoop) {
        kept.project = &project;
        kept.taskCount = graph.GetTasks().size();
    } else {
        kept.Make(project, graph.GetTopologicalOrder(false));
    }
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

void NoteTaskRemoved(const Task& task)
{
    // Fewer tasks and edges break no order.
    if (CountChangeOfKeptOrder()) {
        s_keptOrder.Erase(&task);
    }
}

} // namespace hl::domain
