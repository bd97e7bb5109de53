#pragma once

// A Haulora record kept in a record store as the field reader reads it.

#include "importexport/HauloraRecordStore.h"
#include "utils/Exception.h"

#include <cstdint>
#include <cstring>

namespace hl::importexport {

// The field bytes of a record in the store.
class HauloraMemorySource {
public:
    explicit HauloraMemorySource(const HauloraRecord& record)
        : m_next(record.fields)
        , m_left(record.length)
    {
    }

    void Read(void* data, std::size_t size)
    {
        if (size > 0) {
            std::memcpy(data, Take(size), size);
        }
    }

    const std::uint8_t* ReadPayload(std::uint64_t length) { return length > 0 ? Take(length) : nullptr; }

    void Skip(std::uint64_t length) { ReadPayload(length); }

private:
    const std::uint8_t* Take(std::uint64_t length)
    {
        if (length > m_left) {
            HL_THROW_MESSAGE("the archive is cut short");
        }
        const std::uint8_t* bytes = m_next;
        m_next += length;
        m_left -= length;
        return bytes;
    }

    const std::uint8_t* m_next;
    std::uint64_t m_left;
};

} // namespace hl::importexport
