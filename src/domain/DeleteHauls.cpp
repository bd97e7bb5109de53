/*
 * Collects the ids of a task's incoming and outgoing hauls that match the wanted kinds, destroys
 * them through the object manager, and on request repeats this with the same flags for each child
 * task.
 */
#include "domain/DeleteHauls.h"

#include "domain/Haul.h"
#include "domain/Task.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"

#include <unordered_set>
#include <vector>

namespace hl::domain {

void DeleteHauls(Task& task, DeleteHaulsFlags flags)
{
    const bool manual = flags.IsSet(DeleteHaulsFlag::MANUAL);
    const bool calculated = flags.IsSet(DeleteHaulsFlag::CALCULATED);
    // A copy, so adding the outgoing hauls leaves the task's own list as it is.
    std::vector<Haul*> hauls = task.incomingHauls();
    for (Haul* haul : task.GetOutgoingHauls()) {
        hauls.push_back(haul);
    }
    // A haul listed twice (incoming and outgoing) is destroyed once; ids
    // rather than pointers, so that nothing destroyed on the way is touched.
    std::vector<boost::uuids::uuid> doomed;
    std::unordered_set<const Haul*> seen;
    for (const Haul* haul : hauls) {
        if ((haul->calculated() ? calculated : manual) && seen.insert(haul).second) {
            doomed.push_back(haul->GetObjectId());
        }
    }
    serialization::ObjectManager& objects = task.GetStateManager().GetObjectManager();
    for (const boost::uuids::uuid& id : doomed) {
        // An id that no longer resolves, because its haul went away along with an earlier one, is
        // passed over.
        if (serialization::StateObject* haul = objects.GetObject(id)) {
            haul->Destroy();
        }
    }
    if (flags.IsSet(DeleteHaulsFlag::RECURSIVE)) {
        for (Task* child : task.GetTasks(false)) {
            DeleteHauls(*child, flags);
        }
    }
}

} // namespace hl::domain
