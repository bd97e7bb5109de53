/*
 * Packs each id into a pair of 64-bit numbers, sorts the pairs, then unpacks them over the
 * caller's vector.
 */
#include "serialization/UuidSort.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace hl::serialization {

namespace {

// The first or last eight bytes as a number that compares as they do.
std::uint64_t BigEndianWord(const boost::uuids::uuid& id, std::size_t from) noexcept
{
    std::uint64_t word = 0;
    for (std::size_t i = from; i < from + 8; ++i) {
        // The earliest byte ends in the top bits on a host of either byte order, so it outweighs
        // all later ones.
        word = (word << 8) | id.data[i];
    }
    return word;
}

} // namespace

void SortUuids(std::vector<boost::uuids::uuid>& ids)
{
    struct Key {
        std::uint64_t high;
        std::uint64_t low;
    };
    std::vector<Key> keys;
    keys.reserve(ids.size());
    for (const boost::uuids::uuid& id : ids) {
        keys.push_back({BigEndianWord(id, 0), BigEndianWord(id, 8)});
    }
    // Equal keys mean identical ids, so an unstable sort loses nothing.
    std::sort(keys.begin(), keys.end(),
        [](const Key& a, const Key& b) { return a.high != b.high ? a.high < b.high : a.low < b.low; });
    for (std::size_t i = 0; i < keys.size(); ++i) {
        for (std::size_t b = 0; b < 8; ++b) {
            // Undoes BigEndianWord: b = 0 shifts by 56, b = 7 by 0, and the cast keeps the low
            // eight bits.
            ids[i].data[b] = static_cast<std::uint8_t>(keys[i].high >> (56 - 8 * b));
            ids[i].data[8 + b] = static_cast<std::uint8_t>(keys[i].low >> (56 - 8 * b));
        }
    }
}

} // namespace hl::serialization
