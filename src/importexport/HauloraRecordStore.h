#pragma once

// The records of a Haulora file as the file holds them: their field bytes
// one after another in large blocks, a small entry per record, and a hashed
// index by object id. A record becomes a stored object only when the
// conversion asks for it, so the whole file costs little more than its
// decompressed size.

#include <boost/uuid/uuid.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace hl::importexport {

// One archived record: its header and where its field bytes lie.
struct HauloraRecord {
    boost::uuids::uuid objectId;
    std::uint64_t objectNumber = 0;
    const std::uint8_t* fields = nullptr;
    std::uint64_t length = 0;
    std::uint32_t classNumber = 0;
    // The record size its header gives, header included.
    std::uint32_t size = 0;
    // The stored fields it makes, container elements included.
    std::uint32_t fieldCount = 0;
};

class HauloraRecordStore {
public:
    HauloraRecordStore() = default;
    HauloraRecordStore(const HauloraRecordStore&) = delete;
    HauloraRecordStore& operator=(const HauloraRecordStore&) = delete;

    // Starts the next record; an id already stored fails "object already exists".
    void BeginRecord(const boost::uuids::uuid& objectId, std::uint64_t objectNumber, std::uint32_t classNumber,
        std::uint32_t size);
    // Room for size more bytes of the record begun last, to be filled at once.
    std::uint8_t* Extend(std::size_t size);
    // Gives back the last size bytes of the record begun last.
    void Shorten(std::size_t size) noexcept { m_used -= size; }
    // The bytes of the record begun last so far; they move when it is extended.
    const std::uint8_t* GetRecordBytes() const noexcept { return m_block + m_recordStart; }
    std::size_t GetRecordLength() const noexcept { return m_used - m_recordStart; }
    // The record begun last is complete.
    void EndRecord(std::uint32_t fieldCount);

    // The record of that id, or null.
    const HauloraRecord* Find(const boost::uuids::uuid& objectId) const;
    // In the order they were read.
    const std::vector<HauloraRecord>& GetRecords() const noexcept { return m_records; }

private:
    // A new block that takes the record begun last and size more bytes.
    void Grow(std::size_t size);
    // The slot of the id in m_slots: its record's, or the empty one it would take.
    std::size_t FindSlot(const boost::uuids::uuid& objectId) const;
    void Rehash(std::size_t slotCount);

    std::vector<HauloraRecord> m_records;
    // Open addressing over the records: index + 1, 0 for an empty slot; the
    // count is a power of two, at most half of them used.
    std::vector<std::uint32_t> m_slots;

    std::vector<std::unique_ptr<std::uint8_t[]>> m_blocks;
    std::uint8_t* m_block = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_used = 0;
    // Where the record begun last starts in the current block.
    std::size_t m_recordStart = 0;
};

} // namespace hl::importexport
