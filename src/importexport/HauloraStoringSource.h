#pragma once

// The decompressed stream of a Haulora file as the field reader reads it
// while every byte of a record is kept in a record store.

#include "importexport/HauloraFieldReader.h"
#include "importexport/HauloraInflater.h"
#include "importexport/HauloraRecordStore.h"
#include "utils/Exception.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace hl::importexport {

// The decompressed stream, every byte of the record being read kept in the
// store, the bytes of unknown codes too, so the record reads the same later.
// Whatever of the bytes its header announces is decompressed already is
// taken at once; the stream is read on only as far as the reader asks, so
// that it fails where and as the stream read field by field does.
class HauloraStoringSource {
public:
    HauloraStoringSource(HauloraInflater& in, HauloraRecordStore& store)
        : m_in(in)
        , m_store(store)
    {
    }

    // Starts the record begun last in the store, which announces size bytes of fields.
    void BeginRecord(std::uint64_t size)
    {
        m_read = 0;
        m_announced = size;
        TakeDecompressed();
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
                HL_THROW_MESSAGE("the archive is cut short");
            }
            TakeDecompressed();
        }
        const std::uint8_t* bytes = m_store.GetRecordBytes() + m_read;
        m_read += length;
        return bytes;
    }

    // The announced bytes of the record that the stream holds decompressed.
    void TakeDecompressed()
    {
        const std::uint64_t have = m_store.GetRecordLength();
        if (have >= m_announced) {
            return;
        }
        const auto wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(m_announced - have, m_in.GetDecompressedSize()));
        if (wanted > 0) {
            m_in.ReadDecompressed(m_store.Extend(wanted), wanted);
        }
    }

    HauloraInflater& m_in;
    HauloraRecordStore& m_store;
    // The bytes of the record the reader has taken.
    std::uint64_t m_read = 0;
    // The bytes of fields the record's header announces.
    std::uint64_t m_announced = 0;
};

} // namespace hl::importexport
