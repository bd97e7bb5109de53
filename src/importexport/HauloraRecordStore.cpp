#include "importexport/HauloraRecordStore.h"

#include "utils/Exception.h"

#include <algorithm>
#include <cstring>

namespace hl::importexport {

namespace {

// Most records share a block; a larger record gets one of its own.
constexpr std::size_t HauloraBlockBytes = std::size_t(1) << 20;

// Object ids are name-based SHA-1 uuids: any eight of their bytes are as
// good a hash as any.
std::size_t HauloraSlotHash(const boost::uuids::uuid& id)
{
    std::uint64_t hash = 0;
    std::memcpy(&hash, id.data + 8, sizeof(hash));
    return static_cast<std::size_t>(hash);
}

} // namespace

void HauloraRecordStore::BeginRecord(
    const boost::uuids::uuid& objectId, std::uint64_t objectNumber, std::uint32_t classNumber, std::uint32_t size)
{
    if ((m_records.size() + 1) * 2 > m_slots.size()) {
        Rehash(std::max<std::size_t>(1024, m_slots.size() * 2));
    }
    const std::size_t slot = FindSlot(objectId);
    if (m_slots[slot] != 0) {
        HL_THROW_MESSAGE("object already exists");
    }
    HauloraRecord record;
    record.objectId = objectId;
    record.objectNumber = objectNumber;
    record.classNumber = classNumber;
    record.size = size;
    m_records.push_back(record);
    m_slots[slot] = static_cast<std::uint32_t>(m_records.size());
    m_recordStart = m_used;
}

std::uint8_t* HauloraRecordStore::Extend(std::size_t size)
{
    if (m_capacity - m_used < size) {
        Grow(size);
    }
    std::uint8_t* place = m_block + m_used;
    m_used += size;
    return place;
}

void HauloraRecordStore::EndRecord(std::uint32_t fieldCount)
{
    HauloraRecord& record = m_records.back();
    record.length = m_used - m_recordStart;
    record.fields = record.length > 0 ? m_block + m_recordStart : nullptr;
    record.fieldCount = fieldCount;
    m_recordStart = m_used;
}

void HauloraRecordStore::Grow(std::size_t size)
{
    const std::size_t partial = m_used - m_recordStart;
    // A record that outgrows its block doubles, so that one read in many
    // steps is copied a few times only.
    const std::size_t capacity = std::max(HauloraBlockBytes, partial > 0 ? 2 * (partial + size) : size);
    auto block = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    if (partial > 0) {
        std::memcpy(block.get(), m_block + m_recordStart, partial);
    }
    // A block that held nothing but the part just moved is of no more use.
    if (m_recordStart == 0 && !m_blocks.empty()) {
        m_blocks.pop_back();
    }
    m_blocks.push_back(std::move(block));
    m_block = m_blocks.back().get();
    m_capacity = capacity;
    m_used = partial;
    m_recordStart = 0;
}

const HauloraRecord* HauloraRecordStore::Find(const boost::uuids::uuid& objectId) const
{
    if (m_slots.empty()) {
        return nullptr;
    }
    const std::uint32_t index = m_slots[FindSlot(objectId)];
    return index != 0 ? &m_records[index - 1] : nullptr;
}

std::size_t HauloraRecordStore::FindSlot(const boost::uuids::uuid& objectId) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = HauloraSlotHash(objectId) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t index = m_slots[slot];
        if (index == 0 || m_records[index - 1].objectId == objectId) {
            return slot;
        }
    }
}

void HauloraRecordStore::Rehash(std::size_t slotCount)
{
    m_slots.assign(slotCount, 0);
    const std::size_t mask = slotCount - 1;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        std::size_t slot = HauloraSlotHash(m_records[i].objectId) & mask;
        while (m_slots[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        m_slots[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

} // namespace hl::importexport
