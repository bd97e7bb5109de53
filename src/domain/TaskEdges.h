#pragma once

// The task graph's edges read from the tree and the links directly, for the
// walks of the loop checks: a child leads to its sum task (the root task's
// children to nothing), a hard link from a task to the leaves of its
// successor.

#include "domain/Dependency.h"
#include "domain/Task.h"

#include <vector>

namespace hl::domain {

inline bool IsTaskObject(const Object* object)
{
    return object->GetClassId() == Task::ClassId();
}

inline bool HasTaskChildren(const Task& task)
{
    for (const Object* child : task.children()) {
        if (IsTaskObject(child)) {
            return true;
        }
    }
    return false;
}

inline bool IsLoopRelevant(const Dependency& dependency)
{
    return dependency.hard() && dependency.min() && dependency.successor() != nullptr;
}

// The leaf tasks whose timing stands for the task, as the graph defines them;
// none for the root task.
void CollectTimingOrigins(const Task* root, const Task* task, std::vector<const Task*>& origins);

// The tasks the edges lead to from the task: its sum task, and the leaves of
// its hard successors. firstTime(sum) answers whether the leaves of a sum
// successor are still wanted in this walk, so that they are gathered once.
template <class FirstTime>
void CollectEdgeTargets(const Task* root, const Task& task, std::vector<const Task*>& targets, FirstTime&& firstTime)
{
    const Task* parent = task.GetTaskParent();
    if (parent != nullptr && parent != root) {
        targets.push_back(parent);
    }
    for (const Dependency* dependency : task.successors()) {
        if (!IsLoopRelevant(*dependency)) {
            continue;
        }
        const Task* successor = dependency->successor();
        if (HasTaskChildren(*successor)) {
            if (firstTime(successor)) {
                CollectTimingOrigins(root, successor, targets);
            }
        } else if (successor != root) {
            targets.push_back(successor);
        }
    }
}

} // namespace hl::domain
