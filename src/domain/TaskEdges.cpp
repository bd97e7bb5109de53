/*
 * Gathers a task's leaves depth-first in child order, appending them without clearing the caller's
 * list.
 */
#include "domain/TaskEdges.h"

namespace hl::domain {

void CollectTimingOrigins(const Task* root, const Task* task, std::vector<const Task*>& origins)
{
    if (task == root) {
        return;
    }
    // A task whose children are all other objects still counts as a leaf.
    if (!HasTaskChildren(*task)) {
        origins.push_back(task);
        return;
    }
    for (const Object* child : task->children()) {
        if (IsTaskObject(child)) {
            CollectTimingOrigins(root, static_cast<const Task*>(child), origins);
        }
    }
}

} // namespace hl::domain
