/*
 * Turns a zlib-compressed stream into plain bytes on demand, holding at most one output buffer of
 * them at a time. Read hands out buffered bytes and calls Refill once they are used up; Skip is
 * built on Read, while ReadDecompressed stops at what is buffered. They all advance the same
 * position, so calls can be mixed freely and the bytes still come in stream order.
 */
#include "importexport/HauloraInflater.h"

#include "utils/Exception.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace hl::importexport {

namespace {

constexpr std::size_t HauloraInputBufferSize = 4096;

} // namespace

// The stream keeps pointers into these buffers between calls, so a State must stay at one address
// while in use.
struct HauloraInflater::State {
    z_stream stream {};
    std::array<unsigned char, HauloraInputBufferSize> input {};
    // Decompressed bytes not handed out yet: [next, end) of output.
    std::array<unsigned char, HauloraInputBufferSize> output {};
    std::size_t next = 0;
    std::size_t end = 0;
    bool initialised = false;
    bool finished = false;
};

HauloraInflater::HauloraInflater(std::istream& in)
    : m_in(in)
    , m_state(std::make_unique<State>())
{
    // RFC 1950 header, 15-bit window.
    if (inflateInit2(&m_state->stream, 15) != Z_OK) {
        HL_THROW_MESSAGE("the archive's compressed data are damaged");
    }
    m_state->initialised = true;
}

HauloraInflater::~HauloraInflater()
{
    if (m_state->initialised) {
        inflateEnd(&m_state->stream);
    }
}

std::size_t HauloraInflater::Read(void* data, std::size_t size)
{
    auto* out = static_cast<unsigned char*>(data);
    std::size_t filled = 0;
    while (filled < size) {
        if (m_state->next == m_state->end && !Refill()) {
            break;
        }
        // With 4096 bytes buffered, a request for 5000 copies 4096, refills, then copies up to 904
        // more.
        const std::size_t count = std::min(size - filled, m_state->end - m_state->next);
        std::memcpy(out + filled, m_state->output.data() + m_state->next, count);
        m_state->next += count;
        filled += count;
    }
    return filled;
}

std::size_t HauloraInflater::GetDecompressedSize() const noexcept
{
    return m_state->end - m_state->next;
}

// A result of 0 means only that the buffer is empty, not that the stream has ended.
std::size_t HauloraInflater::ReadDecompressed(void* data, std::size_t size)
{
    const std::size_t count = std::min(size, GetDecompressedSize());
    std::memcpy(data, m_state->output.data() + m_state->next, count);
    m_state->next += count;
    return count;
}

// Overwrites the output buffer, so it may be called only when next equals end.
bool HauloraInflater::Refill()
{
    z_stream& stream = m_state->stream;
    m_state->next = 0;
    m_state->end = 0;
    // One pass can consume input, such as the header, without producing output, hence the loop.
    while (m_state->end == 0 && !m_state->finished) {
        if (stream.avail_in == 0) {
            if (m_in.eof()) {
                return false; // the file ends inside the compressed stream
            }
            m_in.read(reinterpret_cast<char*>(m_state->input.data()), m_state->input.size());
            // A short last read sets eof and fail but not bad, and its bytes still count.
            if (m_in.bad()) {
                HL_THROW_MESSAGE("the archive's compressed data are damaged");
            }
            const std::streamsize got = m_in.gcount();
            if (got <= 0) {
                return false;
            }
            stream.next_in = m_state->input.data();
            stream.avail_in = static_cast<uInt>(got);
        }
        stream.next_out = m_state->output.data();
        stream.avail_out = static_cast<uInt>(m_state->output.size());
        // Z_BUF_ERROR with no input left only means that zlib needs more, which the next pass
        // fetches.
        const int result = inflate(&stream, Z_NO_FLUSH);
        // If 1000 of the 4096 bytes stay free, end becomes 3096.
        m_state->end = m_state->output.size() - stream.avail_out;
        if (result == Z_STREAM_END) {
            m_state->finished = true;
        } else if (result != Z_OK && !(result == Z_BUF_ERROR && stream.avail_in == 0)) {
            HL_THROW_MESSAGE("the archive's compressed data are damaged");
        }
    }
    return m_state->end > 0;
}

std::uint64_t HauloraInflater::Skip(std::uint64_t size)
{
    std::array<unsigned char, HauloraInputBufferSize> scratch {};
    std::uint64_t skipped = 0;
    while (skipped < size) {
        // The minimum is taken in 64 bits before narrowing, so a huge size is not truncated: 10000
        // goes as 4096, 4096 and 1808.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size - skipped, scratch.size()));
        const std::size_t got = Read(scratch.data(), want);
        skipped += got;
        if (got < want) {
            break;
        }
    }
    return skipped;
}

} // namespace hl::importexport
