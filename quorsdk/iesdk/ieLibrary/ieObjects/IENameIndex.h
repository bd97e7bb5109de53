#pragma once

// Finding a record of a growing list by its name without walking the list:
// the dictionaries that refuse a second record of a name ask for every one
// they add, which made reading n records cost n * n comparisons.

#include "jovtext/JovString.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace jov::ie {

// Renames of records that some name index lists. An index built before the
// last such rename is rebuilt on its next use; renames after listing are
// rare, so this costs nothing while a document is read.
std::uint64_t ListedNameChanges();
void CountListedNameChange();

// Positions in a list of owning pointers to named records, which only
// grows, by name. The list is indexed lazily on the first find after it grew.
// The index holds the hash of each name and its position, not the name: a
// record is added without a copy of its name or a node of its own, and a
// name looked up in vain costs one probe of a flat table.
class DexNameIndex {
public:
    enum class Match {
        FirstExact,  // the first record of exactly that name
        LastExact,   // the last record of exactly that name
        FirstFolded, // the first record whose name equals after lower-casing each character
    };

    explicit DexNameIndex(Match match = Match::FirstExact) : m_match(match) {}

    // Position of the wanted record in `list`, or -1.
    template <class List>
    std::ptrdiff_t Find(const List& list, const jov_text::CJovStringW& name) const
    {
        return Find(list, name, false);
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        // The position plus one; 0 marks a free slot.
        std::size_t position = 0;
    };

    template <class List>
    std::ptrdiff_t Find(const List& list, const jov_text::CJovStringW& name, bool rebuilt) const
    {
        if (m_changes != ListedNameChanges() || m_indexed > list.size())
            Clear();
        if (m_indexed < list.size()) {
            Reserve(list.size());
            for (; m_indexed < list.size(); ++m_indexed)
                Enter(list, m_indexed);
        }
        if (m_slots.empty())
            return -1;
        const std::uint64_t hash = Hash(name);
        bool stale = false;
        for (std::size_t slot = hash & m_mask; m_slots[slot].position != 0; slot = (slot + 1) & m_mask) {
            if (m_slots[slot].hash != hash)
                continue;
            const std::size_t position = m_slots[slot].position - 1;
            if (SameKey(list[position]->GetName(), name))
                return std::ptrdiff_t(position);
            stale = true;
        }
        // A record of that hash whose name is another may have been changed in
        // place: the list is indexed again, once.
        if (stale && !rebuilt) {
            Clear();
            return Find(list, name, true);
        }
        return -1;
    }

    template <class List> void Enter(const List& list, std::size_t position) const
    {
        const auto& name = list[position]->GetName();
        const std::uint64_t hash = Hash(name);
        std::size_t slot = hash & m_mask;
        for (; m_slots[slot].position != 0; slot = (slot + 1) & m_mask) {
            if (m_slots[slot].hash == hash && SameKey(list[m_slots[slot].position - 1]->GetName(), name)) {
                if (m_match == Match::LastExact)
                    m_slots[slot].position = position + 1;
                return;
            }
        }
        m_slots[slot] = Slot{hash, position + 1};
        ++m_count;
    }

    std::u16string Key(const jov_text::CJovStringW& name) const;
    std::uint64_t Hash(const jov_text::CJovStringW& name) const;
    bool SameKey(const jov_text::CJovStringW& a, const jov_text::CJovStringW& b) const;
    void Clear() const;
    // Room for `count` names at most half the slots full.
    void Reserve(std::size_t count) const;

    Match m_match;
    mutable std::vector<Slot> m_slots;
    mutable std::size_t m_mask = 0;
    mutable std::size_t m_count = 0;
    mutable std::size_t m_indexed = 0;
    mutable std::uint64_t m_changes = 0;
};

} // namespace jov::ie
