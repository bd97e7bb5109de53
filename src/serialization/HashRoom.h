#pragma once

// Room in a hash container before many entries are added at once.
//
// reserve() of an unordered container picks the bucket count for the size
// asked, which may be fewer buckets than it has: it then rehashes every
// entry even when nothing is added. A large container given a little more
// room on every commit would pay for all its entries each time; so would one
// given just the room asked whenever it runs out, as a history node that
// takes the ids of every step's creations does, step after step.

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace hl::serialization {

// Grows the container's buckets for count more entries, at least doubling
// them when they run out; never shrinks them.
template <class HashContainer>
void ReserveHashRoom(HashContainer& container, std::size_t count)
{
    if (count == 0) {
        return;
    }
    const std::size_t wanted = container.size() + count;
    const auto fits = static_cast<double>(container.bucket_count()) * static_cast<double>(container.max_load_factor());
    if (static_cast<double>(wanted) > fits) {
        container.reserve(std::max(wanted, 2 * container.size()));
    }
}

} // namespace hl::serialization
