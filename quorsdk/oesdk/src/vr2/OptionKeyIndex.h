#pragma once

// Positions of options by key, for option lists that only grow: an open
// addressed table of positions, so that entering an option costs no
// allocation of its own. The first option entered under a key keeps it.

#include "vr2/OptionList.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace jov::cloud::vr2 {

class OptionKeyIndex
{
public:
    static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

    // Room for `count` keys without growing.
    void Reserve(std::size_t count, const OptionList& options);
    // Enters the option at `position` of `options` unless its key is entered
    // already; true when it was entered.
    bool Enter(const OptionList& options, std::size_t position);
    // The position entered under `key`, or NotFound.
    std::size_t Find(const OptionList& options, std::u16string_view key) const;

private:
    std::size_t SlotOf(std::u16string_view key) const;
    void Rehash(std::size_t slots, const OptionList& options);

    std::vector<std::size_t> m_slots;   // position + 1; 0 is a free slot
    std::size_t m_used = 0;
};

} // namespace jov::cloud::vr2
