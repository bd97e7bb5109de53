/*
 * Hands the decompressed bytes straight to the field reader without keeping them, and turns a
 * short read or skip into an exception, so a caller never goes on with partial data.
 */
#pragma once

// The decompressed stream of a Haulora file as the field reader reads it.

#include "importexport/HauloraFieldReader.h"
#include "importexport/HauloraInflater.h"
#include "utils/Exception.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace hl::importexport {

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
            HL_THROW_MESSAGE("the archive is cut short");
        }
    }

    // The pointer leads into the shared buffer and holds only until the next payload is read.
    const std::uint8_t* ReadPayload(std::uint64_t length)
    {
        m_buffer.clear();
        // The buffer grows in steps as bytes arrive, so a length beyond the end of the stream
        // fails there instead of being allocated at once.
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
            HL_THROW_MESSAGE("the archive is cut short");
        }
    }

private:
    HauloraInflater& m_in;
    std::vector<std::uint8_t>& m_buffer;
};

} // namespace hl::importexport
