#pragma once

// Sorts object ids in the order of their bytes, as their operator< does,
// comparing them as two numbers rather than byte by byte: a container of
// references stored by id sorts thousands at a commit.

#include <boost/uuid/uuid.hpp>

#include <vector>

namespace hl::serialization {

void SortUuids(std::vector<boost::uuids::uuid>& ids);

} // namespace hl::serialization
