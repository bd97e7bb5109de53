#pragma once

// The places of a stored object's fields by id, for objects with many.
//
// It keeps places in the list of fields, not their addresses: a copy of the
// object, or one whose records moved to a pool or a shared table, lists the
// same ids in the same order, so it names the same index instead of hashing
// every id again (a project's child list holds ten thousand). An index named
// by several objects is never changed; one that adds a field copies it first.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace hl::serialization {

class SnapshotField;

class SnapshotFieldIndex {
public:
    static constexpr std::uint32_t NoPlace = std::numeric_limits<std::uint32_t>::max();

    // The index of all the fields, by their places in the list.
    explicit SnapshotFieldIndex(const std::vector<SnapshotField*>& fields);
    SnapshotFieldIndex(const SnapshotFieldIndex& other);
    SnapshotFieldIndex& operator=(const SnapshotFieldIndex&) = delete;

    // The place of the first field of that id in the list it was made for,
    // or NoPlace.
    std::uint32_t Find(std::string_view id, const std::vector<SnapshotField*>& fields) const noexcept;
    // Lists the field at the next place; room for it is made by Reserve.
    void Add(std::string_view id) noexcept;
    void Reserve(std::size_t count);
    std::size_t GetCount() const noexcept { return m_count; }

    // Another name for this index; each name is given back by Release.
    SnapshotFieldIndex* Share() noexcept;
    static void Release(SnapshotFieldIndex* index) noexcept;
    bool IsShared() const noexcept { return m_names.load(std::memory_order_acquire) > 1; }

private:
    // A slot is empty (0) or the place plus one below, the id's hash above:
    // slots move when the table grows without hashing ids again, and most
    // other ids are passed without reading their fields.
    static std::uint64_t MakeSlot(std::uint32_t hash, std::uint32_t place) noexcept
    {
        return (std::uint64_t {hash} << 32) | (std::uint64_t {place} + 1);
    }
    static std::uint32_t HashId(std::string_view id) noexcept;
    void Insert(std::uint64_t slot) noexcept;
    void Grow(std::size_t slotCount);

    std::vector<std::uint64_t> m_slots;
    std::size_t m_count = 0;
    std::atomic<std::uint32_t> m_names {1};
};

} // namespace hl::serialization
