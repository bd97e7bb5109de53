#pragma once

// Where a search for a field of a stored object found it last, for the next
// search of the same kind. Objects of one class hold their fields in one
// order and are searched in another (a file lists the fields by id, a class
// stores and restores them in the order of its properties), the same for
// every object of the class: where the field was for one object tells where
// it is for the next one of as many fields. Only a hint: the caller checks
// the field at the place against the id. Kept per thread, since stored
// objects are read from several threads at once.

#include <array>
#include <cstddef>
#include <cstdint>

namespace hl::serialization {

struct FieldPlaceHint {
    // Where the search stood, how many fields were searched, the id's key
    // (SnapshotField::MakeIdKey) and where the field was.
    std::uint16_t place;
    std::uint16_t size;
    std::uint16_t key;
    std::uint16_t index;

    // The index of a hint left by a search like this one, or size when none.
    std::size_t Find(std::size_t at, std::size_t count, std::uint16_t idKey) const noexcept
    {
        const bool same = place == static_cast<std::uint16_t>(at) && size == static_cast<std::uint16_t>(count)
            && key == idKey && index < count;
        return same ? index : count;
    }

    void Remember(std::size_t at, std::size_t count, std::uint16_t idKey, std::size_t found) noexcept
    {
        *this = {static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(count), idKey,
            static_cast<std::uint16_t>(found)};
    }
};

// The slot of a search; Search tells kinds of searches apart, each kind
// keeping slots of its own.
template <class Search>
FieldPlaceHint& GetFieldPlaceHint(std::size_t place, std::size_t size, std::uint16_t key) noexcept
{
    constexpr std::size_t slots = 512;
    thread_local std::array<FieldPlaceHint, slots> hints {};
    const std::size_t slot = (static_cast<std::size_t>(key) * 0x9e37u + place * 131u + size * 7919u) >> 4;
    return hints[slot % slots];
}

} // namespace hl::serialization
