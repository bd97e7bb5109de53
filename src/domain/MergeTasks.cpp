// Merging tasks of one location and material into one: the first of each
// group by name survives and takes over the others.

#include "domain/TaskSplit.h"

#include <algorithm>
#include <map>
#include <utility>

namespace hl::domain {

Task::Tasks MergeTasks(const Task::Tasks& tasks)
{
    // Keyed by object ids, so that the groups merge in the same order each time.
    std::map<std::pair<boost::uuids::uuid, boost::uuids::uuid>, std::vector<Task*>> groups;
    Task::Tasks result;
    for (Task* task : tasks) {
        // A sum task holds no amounts of its own; merging it would take its
        // children with it.
        if (task->IsSumTask()) {
            result.insert(task);
            continue;
        }
        groups[{task->location()->GetObjectId(), task->material()->GetObjectId()}].push_back(task);
    }
    for (auto& [key, group] : groups) {
        std::sort(group.begin(), group.end(), Object::NameLess());
        Task& survivor = *group.front();
        for (Task* other : group) {
            survivor.Merge(*other);
        }
        result.insert(&survivor);
    }
    return result;
}

} // namespace hl::domain
