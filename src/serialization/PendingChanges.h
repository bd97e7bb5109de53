#pragma once

// The objects changed since the last commit, each with what changed of it,
// in the order they first changed. Each object keeps the place of its
// entry: a step that changes every object of a large document (a sort that
// stores the row position of each) finds and adds the entries without
// looking up any id.

#include <boost/uuid/uuid.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

namespace hl::serialization {

class DynamicProperty;
class Property;
class SnapshotObject;
class StateObject;

// What changed of an object since the commit: more than its dynamic
// properties (whole), or these alone, which are then stored without the
// rest; and while the value of one dynamic property is all that changed
// (none was added or removed), that property, whose value alone is stored;
// or, with added, the one property added (and its value), whose entry alone
// is stored. Not whole and with fields: the values of those few static
// properties are all that changed (a place among siblings renumbered, the
// dates a run of the scheduler moved), and they alone are stored.
struct PendingChange {
    // Beyond this many the object is stored whole.
    static constexpr std::size_t MaximumFields = 8;

    bool whole = false;
    const DynamicProperty* single = nullptr;
    bool added = false;
    std::array<Property*, MaximumFields> fields {};
    std::uint8_t fieldCount = 0;

    bool HasFields() const noexcept { return fieldCount != 0; }
    std::span<Property* const> GetFields() const noexcept { return {fields.data(), fieldCount}; }
    // Notes one more changed static value; false when there is no room left.
    bool AddField(Property& property) noexcept
    {
        for (std::size_t i = 0; i < fieldCount; ++i) {
            if (fields[i] == &property) {
                return true;
            }
        }
        if (fieldCount == MaximumFields) {
            return false;
        }
        fields[fieldCount++] = &property;
        return true;
    }
};

// The states an undo or redo restored an object from and over: the stored
// state in the step it moved to, and the one the snapshot of the live
// objects held, so that bringing that snapshot up to the object after the
// restore looks neither up again (nor the object).
struct RestoredFrom {
    StateObject* object = nullptr;
    const SnapshotObject* stored = nullptr;
    // Null when the live snapshot held none.
    const SnapshotObject* live = nullptr;
};

class PendingChanges {
    struct Entry {
        boost::uuids::uuid id;
        PendingChange change;
        // The object was destroyed since: the entry is passed over.
        bool removed = false;
    };

public:
    // Walks the entries as (id, change) pairs.
    class Iterator {
    public:
        using value_type = std::pair<const boost::uuids::uuid&, const PendingChange&>;
        using reference = value_type;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;

        Iterator(const Entry* at, const Entry* end) noexcept
            : m_at(at)
            , m_end(end)
        {
            SkipRemoved();
        }
        value_type operator*() const noexcept { return {m_at->id, m_at->change}; }
        Iterator& operator++() noexcept
        {
            ++m_at;
            SkipRemoved();
            return *this;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) noexcept { return a.m_at == b.m_at; }

    private:
        void SkipRemoved() noexcept
        {
            while (m_at != m_end && m_at->removed) {
                ++m_at;
            }
        }

        const Entry* m_at;
        const Entry* m_end;
    };

    // The object's entry, or null.
    PendingChange* Find(const StateObject& object) noexcept;
    // The object's entry, made as given when it has none; whether it was made.
    // An entry found forgets the restore it noted (SetRestored): what adds
    // to it reports another change.
    std::pair<PendingChange*, bool> Add(const StateObject& object, const PendingChange& change);
    // Sets the object's entry, made when it has none, to change, and notes
    // the restore that gave the object its state.
    void SetRestored(const StateObject& object, const PendingChange& change, const RestoredFrom& from);
    // Calls f(id, change, restored) for each entry, restored null where no
    // restore is noted.
    template <class F>
    void ForEachWithRestored(F&& f) const
    {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (!m_entries[i].removed) {
                const RestoredFrom* restored
                    = i < m_restored.size() && m_restored[i].object != nullptr ? &m_restored[i] : nullptr;
                f(m_entries[i].id, m_entries[i].change, restored);
            }
        }
    }
    // Drops the object's entry, if it has one.
    void Remove(const StateObject& object) noexcept;
    // Room for count more entries.
    void Reserve(std::size_t count);
    void Clear() noexcept;

    std::size_t size() const noexcept { return m_count; }
    bool empty() const noexcept { return m_count == 0; }
    Iterator begin() const noexcept { return {m_entries.data(), m_entries.data() + m_entries.size()}; }
    Iterator end() const noexcept
    {
        const Entry* end = m_entries.data() + m_entries.size();
        return {end, end};
    }

private:
    std::vector<Entry> m_entries;
    // Beside the entries, up to the last one a restore noted.
    std::vector<RestoredFrom> m_restored;
    // Entries not removed.
    std::size_t m_count = 0;
};

} // namespace hl::serialization
