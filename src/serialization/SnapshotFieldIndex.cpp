/*
 * Finds a field's place from its id through a hash table with linear probing. Find and Insert
 * start at the slot given by the hash's low bits and step forward, wrapping at the end. Both loops
 * rely on a slot staying empty, so Reserve must make room before Add. Share and Release count the
 * names of an index, and the last Release deletes it.
 */
#include "serialization/SnapshotFieldIndex.h"

#include "serialization/SnapshotField.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace hl::serialization {

namespace {

// At most half the slots are taken, so that a search ends soon.
std::size_t SlotCountFor(std::size_t count)
{
    // A power of two lets searches wrap with a mask: 20 fields ask for 40 slots and get 64.
    return std::bit_ceil(std::max<std::size_t>(2 * count, 16));
}

} // namespace

SnapshotFieldIndex::SnapshotFieldIndex(const std::vector<SnapshotField*>& fields)
    : m_slots(SlotCountFor(fields.size()), 0)
{
    for (const SnapshotField* field : fields) {
        Add(field->GetId());
    }
}

// The copy starts with one name, however many the source has.
SnapshotFieldIndex::SnapshotFieldIndex(const SnapshotFieldIndex& other)
    : m_slots(other.m_slots)
    , m_count(other.m_count)
{
}

std::uint32_t SnapshotFieldIndex::HashId(std::string_view id) noexcept
{
    const std::size_t hash = std::hash<std::string_view> {}(id);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::uint32_t SnapshotFieldIndex::Find(std::string_view id, const std::vector<SnapshotField*>& fields) const noexcept
{
    const std::uint32_t hash = HashId(id);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = m_slots[i];
        if (slot == 0) {
            return NoPlace;
        }
        if (static_cast<std::uint32_t>(slot >> 32) != hash) {
            continue;
        }
        const auto place = static_cast<std::uint32_t>(slot) - 1;
        // Different ids can have equal hashes, so the id itself decides.
        if (place < fields.size() && fields[place]->GetId() == id) {
            return place;
        }
    }
}

void SnapshotFieldIndex::Insert(std::uint64_t slot) noexcept
{
    // Later fields of one id go further along than earlier ones, so a
    // search meets the first.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = static_cast<std::uint32_t>(slot >> 32) & mask;
    while (m_slots[i] != 0) {
        i = (i + 1) & mask;
    }
    m_slots[i] = slot;
}

void SnapshotFieldIndex::Add(std::string_view id) noexcept
{
    // The count before the increment is the new field's place, so ids must be added in list order.
    Insert(MakeSlot(HashId(id), static_cast<std::uint32_t>(m_count)));
    ++m_count;
}

void SnapshotFieldIndex::Reserve(std::size_t count)
{
    if (2 * (m_count + count) > m_slots.size()) {
        // With 8 fields in 16 slots, room for one more gives 32 slots.
        Grow(SlotCountFor(std::max(m_count + count, 2 * m_count)));
    }
}

void SnapshotFieldIndex::Grow(std::size_t slotCount)
{
    // Slots go back in the order of their places, keeping the first field
    // of an id ahead of later ones.
    std::vector<std::uint64_t> byPlace(m_count, 0);
    for (const std::uint64_t slot : m_slots) {
        if (slot != 0) {
            byPlace[static_cast<std::uint32_t>(slot) - 1] = slot;
        }
    }
    // Both allocations come before the swap, so a failed one leaves the old table whole.
    std::vector<std::uint64_t>(slotCount, 0).swap(m_slots);
    for (const std::uint64_t slot : byPlace) {
        Insert(slot);
    }
}

SnapshotFieldIndex* SnapshotFieldIndex::Share() noexcept
{
    m_names.fetch_add(1, std::memory_order_relaxed);
    return this;
}

void SnapshotFieldIndex::Release(SnapshotFieldIndex* index) noexcept
{
    // fetch_sub returns the count before it, so 1 marks the last name.
    if (index != nullptr && index->m_names.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete index;
    }
}

} // namespace hl::serialization
