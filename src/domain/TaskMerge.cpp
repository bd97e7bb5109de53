// Merging tasks of one location and material into one: the first of each
// group by name survives and takes over the others.

#include "domain/TaskSplit.h"

#include "domain/Dependency.h"
#include "domain/Haul.h"

#include <algorithm>
#include <map>
#include <utility>

namespace hl::domain {

namespace {

// Stand-in for the task's own merge until Task::Merge is on this branch:
// the survivor takes the other's amounts, hauls, actuals, dependencies and
// work, and the other goes.
void MergeInto(Task& survivor, Task& other)
{
    if (&other == &survivor || other.location() != survivor.location() || other.material() != survivor.material()) {
        return;
    }
    Task::Intervals sum = survivor.GetStoredIntervals();
    for (const auto& value : other.GetStoredIntervals()) {
        sum.add(value);
    }
    survivor.SetIntervals(sum);

    // A haul between the two would now run from the survivor to itself: it
    // goes with the other task instead of failing the merge.
    for (const Haul* haul : other.GetOutgoingHauls()) {
        if (haul->destination() != &survivor) {
            haul->MakePart(haul->sourceStartStation(), haul->sourceCenterStation(), haul->sourceEndStation(),
                haul->destinationStartStation(), haul->destinationCenterStation(), haul->destinationEndStation(), 1.0,
                survivor, *haul->destination());
        }
    }
    const Task::Hauls incoming = other.incomingHauls();
    for (const Haul* haul : incoming) {
        if (haul->source() != &survivor) {
            haul->MakePart(haul->sourceStartStation(), haul->sourceCenterStation(), haul->sourceEndStation(),
                haul->destinationStartStation(), haul->destinationCenterStation(), haul->destinationEndStation(), 1.0,
                *haul->source(), survivor);
        }
    }

    const Task::Actuals added = other.actuals();
    if (!added.empty()) {
        Task::Actuals actuals = survivor.actuals();
        actuals.insert(actuals.end(), added.begin(), added.end());
        survivor.SetActuals(actuals);
    }

    // A link between the two ends on one task and disappears.
    const Task::Dependencies outgoing = other.successors();
    for (Dependency* dependency : outgoing) {
        dependency->Reconnect(&survivor, nullptr);
    }
    const Task::Dependencies incomingLinks = other.predecessors();
    for (Dependency* dependency : incomingLinks) {
        dependency->Reconnect(nullptr, &survivor);
    }

    if (survivor.autoDuration()) {
        const std::optional<double> own = survivor.GetProductionRate();
        const std::optional<double> theirs = other.GetProductionRate();
        if (own && theirs && *own > *theirs) {
            survivor.SetResourceUnitsImpl(other.resourceUnits());
        }
    } else if (other.duration().IsValid()) {
        survivor.SetDuration(survivor.duration().IsValid() ? survivor.duration() + other.duration() : other.duration());
    }
    other.Destroy();
}

} // namespace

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
            MergeInto(survivor, *other);
        }
        result.insert(&survivor);
    }
    return result;
}

} // namespace hl::domain
