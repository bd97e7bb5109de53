/*
 * Gathers stream bytes in one buffer and walks it frame by frame: the header is measured first,
 * then the payload is unmasked in place and lent to the sink. The bytes of finished frames are
 * erased once, after the loop. An announced payload above the limit empties the buffer and sets a
 * refusal that lasts until Reset. The sink gets a pointer into that buffer, so it must not call
 * Append or Reset on the same cutter.
 */
#include "ws/WebSocketFrameCutter.h"

#include <cstring>

namespace ws {

namespace {

enum class FrameCut { Complete, Incomplete, TooLarge };

struct FrameLayout
{
    std::size_t header = 0;    // bytes before the payload, masking key included
    std::uint64_t payload = 0;
    bool masked = false;
};

// Reads the header of the frame at `bytes`; how long it is and whether the
// whole frame is there.
FrameCut CutFrame(const std::uint8_t* bytes, std::size_t available, FrameLayout& layout)
{
    if (available < 2)
        return FrameCut::Incomplete;
    layout.masked = (bytes[1] & 0x80) != 0;
    std::uint64_t length = bytes[1] & 0x7F;
    std::size_t header = 2;
    // 126 announces a 2-byte length and 127 an 8-byte one, highest byte first: 7E 01 00 gives a
    // payload of 256 and a header of 4.
    if (length == 126 || length == 127) {
        const std::size_t size = length == 126 ? 2 : 8;
        if (available < header + size)
            return FrameCut::Incomplete;
        length = 0;
        for (std::size_t i = 0; i < size; ++i)
            length = (length << 8) | bytes[header + i];
        header += size;
    }
    // Decided from the header alone, before any payload is waited for; it also keeps the later
    // conversion to a 32-bit length within range.
    if (length > WebSocketFrameCutter::MaxPayload)
        return FrameCut::TooLarge;
    if (layout.masked)
        header += 4;
    layout.header = header;
    layout.payload = length;
    // The header test comes first because the unsigned subtraction would wrap around on a shorter
    // piece.
    return available >= header && available - header >= length ? FrameCut::Complete : FrameCut::Incomplete;
}

} // namespace

bool WebSocketFrameCutter::Append(const std::uint8_t* bytes, std::size_t count, const FrameSink& sink)
{
    if (m_refused)
        return false;
    m_pending.insert(m_pending.end(), bytes, bytes + count);
    std::size_t offset = 0;
    bool refused = false;
    for (;;) {
        std::uint8_t* frame = m_pending.data() + offset;
        const std::size_t available = m_pending.size() - offset;
        FrameLayout layout;
        const FrameCut cut = CutFrame(frame, available, layout);
        if (cut == FrameCut::TooLarge) {
            refused = true;
            break;
        }
        if (cut == FrameCut::Incomplete)
            break;
        std::uint8_t* payload = frame + layout.header;
        const std::size_t length = static_cast<std::size_t>(layout.payload);
        if (layout.masked) {
            const std::uint8_t* key = payload - 4;
            for (std::size_t i = 0; i < length; ++i)
                payload[i] ^= key[i % 4];
        }
        WebSocketFrame handed;
        handed.opcode = frame[0] & 0x0F;
        handed.data = payload;
        handed.length = static_cast<std::int32_t>(length);
        offset += layout.header + length;
        sink(handed, (frame[0] & 0x80) != 0);
    }
    if (refused) {
        m_refused = true;
        m_pending.clear();
        return false;
    }
    if (offset == m_pending.size())
        m_pending.clear();
    else if (offset > 0)
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

void WebSocketFrameCutter::Reset()
{
    m_pending.clear();
    m_refused = false;
}

} // namespace ws
