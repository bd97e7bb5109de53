#pragma once

// Room in a hash container before many entries are added at once.
//
// reserve() of an unordered container picks the bucket count for the size
// asked, which may be fewer buckets than it has: it then rehashes every
// entry even when nothing is added. A large container given a little more
// room on every commit would pay for all its entries each time.

#include <cmath>
#include <cstddef>

namespace hl::serialization {

// Grows the container's buckets for count more entries; never shrinks them.
template <class HashContainer>
void ReserveHashRoom(HashContainer& container, std::size_t count)
{
    if (count == 0) {
        return;
    }
    const std::size_t wanted = container.size() + count;
    const auto fits = static_cast<double>(container.bucket_count()) * static_cast<double>(container.max_load_factor());
    if (static_cast<double>(wanted) > fits) {
        container.reserve(wanted);
    }
}

} // namespace hl::serialization
