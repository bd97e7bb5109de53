#pragma once

// The objects that one commit, undo, redo or restore created, destroyed and
// changed; the argument of the history's and the transaction manager's
// change signals.

#include "serialization/UuidHash.h"

#include <boost/uuid/uuid.hpp>

#include <unordered_set>

namespace hl::serialization {

class DiffStats {
public:
    using IdSet = std::unordered_set<boost::uuids::uuid, UuidHash>;

    DiffStats() = default;
    DiffStats(IdSet createdIds, IdSet destroyedIds, IdSet changedIds);

    void Clear();
    // The union of each set with the other's set of the same name; an id may
    // so end up in two sets.
    void Merge(const DiffStats& other);
    // The same, taking the other's entries: a set still empty takes the
    // other's whole.
    void Merge(DiffStats&& other);

    bool IsEmpty() const noexcept { return created.empty() && destroyed.empty() && changed.empty(); }

    IdSet created;
    IdSet destroyed;
    IdSet changed;
};

} // namespace hl::serialization
