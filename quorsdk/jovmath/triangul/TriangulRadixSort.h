#pragma once

// A stable sort of indices by 64-bit keys, a few bits a pass over the whole
// list (least significant first), for the large point lists of the
// triangulator: linear in their length, where a comparison sort is not.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace jov_math {

struct TTriangulKeyedIndex
{
    std::uint64_t key;
    std::int32_t index;
};

// A key whose unsigned order is the order of the finite values; -0 and +0
// get the same key, as they compare equal.
inline std::uint64_t TriangulOrderedKey(double value)
{
    if (value == 0)
        return std::uint64_t{1} << 63;
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
}

// Sorts entries[0, count) by key; entries with equal keys keep their order.
// scratch holds as many entries; answers the one of both lists that holds
// the sorted entries, the other one's contents are lost.
TTriangulKeyedIndex* TriangulRadixSort(TTriangulKeyedIndex* entries, TTriangulKeyedIndex* scratch, std::size_t count);

} // namespace jov_math
