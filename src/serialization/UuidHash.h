#pragma once

// The hash of an object or class id for the unordered containers that hold
// a whole document's ids. Boost's own hash folds the sixteen bytes in one at
// a time, a chain of sixteen dependent steps before the first bucket can be
// read; a look-up among a hundred thousand ids then waits on that chain as
// much as on memory. This one mixes both halves in a few instructions. Ids
// are mostly random, but not all are (hand-made ids in tests and files
// differ in a byte or two), hence the mixing of the halves.

#include <boost/uuid/uuid.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace hl::serialization {

struct UuidHash {
    std::size_t operator()(const boost::uuids::uuid& id) const noexcept
    {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        std::memcpy(&low, id.data, sizeof low);
        std::memcpy(&high, id.data + sizeof low, sizeof high);
        std::uint64_t h = low ^ (high * 0x9e3779b97f4a7c15ull);
        h ^= h >> 32;
        h *= 0xd6e8feb86659fd93ull;
        h ^= h >> 32;
        return static_cast<std::size_t>(h);
    }
};

} // namespace hl::serialization
