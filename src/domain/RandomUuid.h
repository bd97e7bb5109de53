#pragma once

#include <boost/uuid/uuid.hpp>

namespace hl::domain {

// A new random (version 4) id for an object or a project. Ids must be
// unique, not secret: each thread draws them from a generator seeded once
// from the system's entropy instead of asking the system for every id,
// which made creating many objects cost a system call each.
boost::uuids::uuid RandomUuid();

} // namespace hl::domain
