#pragma once

#include <boost/uuid/uuid.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace hl::serialization {

class Snapshot;

// An object numbered by its place in its parent's list of children stores
// a null number; the archives write that place and read it back as null.

// The field id of an object's list of children.
const std::string& ChildListFieldId();
// The field id of a child's number among its siblings.
const std::string& ChildNumberFieldId();

// Calls visit with the id and the place of every object listed, as a
// valid object id, in the list of children of an object of the snapshot.
void ForEachListedChild(
    const Snapshot& snapshot, const std::function<void(const boost::uuids::uuid&, std::uint64_t)>& visit);

} // namespace hl::serialization
