#pragma once

// Where the Haulora field reader takes its bytes from: the decompressed
// stream, the same while keeping each record's bytes in a record store, or
// a record kept in memory.

#include "importexport/HauloraInflater.h"
#include "importexport/HauloraRecordStore.h"
#include "utils/Exception.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace hl::importexport {

// Payloads are taken in steps of this many bytes, so that a length that the
// record allows but the file does not hold costs no more than the bytes
// that are there.
inline constexpr std::uint64_t HauloraPayloadStep = std::uint64_t(1) << 20;

// The decompressed stream; payloads pass through a buffer.
class HauloraStreamSource {
public:
    HauloraStreamSource(HauloraInflater& in, std::vector<std::uint8_t>& buffer)
        : m_in(in)
        , m_buffer(buffer)
    {
    }

    void Read(void* data, std::size_t size)
    {
        if (m_in.Read(data, size) != size) {
            HL_THROW_MESSAGE("eof");
        }
    }

    const std::uint8_t* ReadPayload(std::uint64_t length)
    {
        m_buffer.clear();
        while (m_buffer.size() < length) {
            const std::size_t have = m_buffer.size();
            const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(length - have, HauloraPayloadStep));
            m_buffer.resize(have + chunk);
            Read(m_buffer.data() + have, chunk);
        }
        return m_buffer.data();
    }

    void Skip(std::uint64_t length)
    {
        if (m_in.Skip(length) != length) {
            HL_THROW_MESSAGE("eof");
        }
    }

private:
    HauloraInflater& m_in;
    std::vector<std::uint8_t>& m_buffer;
};

// The decompressed stream, every byte of the record being read kept in the
// store, the bytes of unknown codes too, so the record reads the same later.
// The bytes its header announces are taken at once; fields that run past
// them read on from the stream.
class HauloraStoringSource {
public:
    HauloraStoringSource(HauloraInflater& in, HauloraRecordStore& store)
        : m_in(in)
        , m_store(store)
    {
    }

    // Starts the record begun last in the store, which announces size bytes
    // of fields. A stream that ends first is no error yet: the reader fails
    // "eof" where it runs out of bytes.
    void BeginRecord(std::uint64_t size)
    {
        m_read = 0;
        for (std::uint64_t left = size; left > 0;) {
            const auto chunk = static_cast<std::size_t>(std::min(left, HauloraPayloadStep));
            std::uint8_t* place = m_store.Extend(chunk);
            const std::size_t filled = m_in.Read(place, chunk);
            if (filled < chunk) {
                m_store.Shorten(chunk - filled);
                return;
            }
            left -= chunk;
        }
    }

    void Read(void* data, std::size_t size) { std::memcpy(data, Take(size), size); }

    // Where the payload lies in the store: only until the next read.
    const std::uint8_t* ReadPayload(std::uint64_t length) { return length > 0 ? Take(length) : nullptr; }

    void Skip(std::uint64_t length) { ReadPayload(length); }

private:
    const std::uint8_t* Take(std::uint64_t length)
    {
        for (;;) {
            const std::uint64_t ahead = m_store.GetRecordLength() - m_read;
            if (ahead >= length) {
                break;
            }
            const auto chunk = static_cast<std::size_t>(std::min(length - ahead, HauloraPayloadStep));
            std::uint8_t* place = m_store.Extend(chunk);
            if (m_in.Read(place, chunk) != chunk) {
                HL_THROW_MESSAGE("eof");
            }
        }
        const std::uint8_t* bytes = m_store.GetRecordBytes() + m_read;
        m_read += length;
        return bytes;
    }

    HauloraInflater& m_in;
    HauloraRecordStore& m_store;
    // The bytes of the record the reader has taken.
    std::uint64_t m_read = 0;
};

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
            HL_THROW_MESSAGE("eof");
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
