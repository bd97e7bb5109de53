#include "domain/TaskGraph.h"

#include "domain/Dependency.h"
#include "domain/Project.h"

#include <unordered_set>
#include <vector>

namespace hl::domain {

namespace {

// The tasks a link to the task constrains: the task itself and its subtree.
void AddSubtree(const Task& task, std::vector<const Task*>& pending)
{
    pending.push_back(&task);
    for (const Task* child : task.GetTasks(true)) {
        pending.push_back(child);
    }
}

} // namespace

bool CanAddDependency(const Project&, const Task& predecessor, const Task& successor)
{
    if (&predecessor == &successor || predecessor.IsSelfOrAncestorOf(successor)
        || successor.IsSelfOrAncestorOf(predecessor)) {
        return false;
    }
    // A loop exists when the predecessor (or a task below it) is reachable
    // from the successor over hard links and from sub-tasks up to their sum tasks.
    std::unordered_set<const Task*> targets {&predecessor};
    for (const Task* task : predecessor.GetTasks(true)) {
        targets.insert(task);
    }
    std::unordered_set<const Task*> visited;
    std::vector<const Task*> pending;
    AddSubtree(successor, pending);
    while (!pending.empty()) {
        const Task* task = pending.back();
        pending.pop_back();
        if (!visited.insert(task).second) {
            continue;
        }
        if (targets.count(task) != 0) {
            return false;
        }
        for (const Dependency* dependency : task->successors()) {
            if (dependency->hard() && dependency->min() && dependency->successor() != nullptr) {
                AddSubtree(*dependency->successor(), pending);
            }
        }
        if (const Task* parent = task->GetTaskParent(); parent != nullptr && !parent->IsRoot()) {
            pending.push_back(parent);
        }
    }
    return true;
}

} // namespace hl::domain
