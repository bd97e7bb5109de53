#pragma once

// The scratch state of one restore of a snapshot: the ids of the objects
// reached (then validated) with their stored states, and the live objects waiting for their RESTORE
// step. A whole stored state reaches every object of a document while those
// objects are made, so the ids take their entries from a pool of their own:
// handed back to the heap one by one between the objects' memory, they would
// leave it in as many pieces for the next allocations to sort through.

#include "serialization/ObjectIdIndex.h"
#include "serialization/Snapshot.h"
#include "serialization/UuidHash.h"

#include <boost/uuid/uuid.hpp>

#include <cstddef>
#include <memory_resource>
#include <unordered_map>
#include <vector>

namespace hl::serialization {

struct Snapshot::RestoreScratch {
    std::pmr::unsynchronized_pool_resource pool;
    struct Passed {
        // Null where none is stored.
        SnapshotObject* stored = nullptr;
        // The live object last reached under the id; null where none was.
        StateObject* object = nullptr;
        // Restored in place (StateObject::IsRestoredInPlace): not validated.
        bool inPlace = false;
    };
    // With the stored state of each, so that validating an object looks
    // nothing up again.
    std::pmr::unordered_map<boost::uuids::uuid, Passed, UuidHash> passed {&pool};
    // Taken from the front (next), each with its stored state, if any.
    struct Queued {
        StateObject* object;
        SnapshotObject* stored;
        // Made by this restore: the history counts it as created already.
        bool created;
        // Its entry among those passed, which stays where it is.
        Passed* passed;
    };
    std::vector<Queued> queue;
    std::size_t next = 0;
    // A whole stored state reached from its root: every stored object is
    // looked up once, when first named, and the snapshot's own map would
    // cost a walk through its buckets and nodes for each. Filled on the walk
    // that checks the classes; empty otherwise.
    ObjectIdIndex<SnapshotObject> stored;
    bool storedIndexed = false;
    // The manager's counts of removals and additions when the first id was
    // reached. While the removals stay the same, each live object reached is
    // still the one filed under its id, and neither a later reference to it
    // nor ordering them looks it up again. When the manager held no object
    // then and every object added since is one this restore made (made),
    // each live object is one reached: an id not reached yet names none.
    std::size_t removals = 0;
    std::size_t additions = 0;
    std::size_t made = 0;
    bool startedEmpty = false;
    bool removalsNoted = false;
    // A restore of some ids only: a live object outside them is as this
    // snapshot stores it already, so a reference to it is not followed.
    const IdSet* only = nullptr;
};

} // namespace hl::serialization
