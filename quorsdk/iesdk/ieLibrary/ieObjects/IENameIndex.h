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
#include <unordered_map>

namespace jov::ie {

// Renames of records that some name index lists. An index built before the
// last such rename is rebuilt on its next use; renames after listing are
// rare, so this costs nothing while a document is read.
std::uint64_t ListedNameChanges();
void CountListedNameChange();

// Positions in a list of owning pointers to named records, which only
// grows, by name. The list is indexed lazily on the first find after it grew.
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
        if (m_changes != ListedNameChanges() || m_indexed > list.size())
            Clear();
        for (; m_indexed < list.size(); ++m_indexed)
            Enter(list[m_indexed]->GetName(), m_indexed);
        const std::ptrdiff_t found = Lookup(name);
        if (found >= 0 && !SameKey(list[std::size_t(found)]->GetName(), name)) {
            // The list was changed in place: start again.
            Clear();
            return Find(list, name);
        }
        return found;
    }

private:
    // Exact names are looked up as they are, without a copy.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view key) const { return std::hash<std::u16string_view>{}(key); }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(std::u16string_view a, std::u16string_view b) const { return a == b; }
    };

    std::u16string Key(const jov_text::CJovStringW& name) const;
    bool SameKey(const jov_text::CJovStringW& a, const jov_text::CJovStringW& b) const;
    void Clear() const;
    void Enter(const jov_text::CJovStringW& name, std::size_t position) const;
    std::ptrdiff_t Lookup(const jov_text::CJovStringW& name) const;

    Match m_match;
    mutable std::unordered_map<std::u16string, std::size_t, KeyHash, KeyEqual> m_positions;
    mutable std::size_t m_indexed = 0;
    mutable std::uint64_t m_changes = 0;
};

} // namespace jov::ie
