#pragma once

#include "ws/WebSocketFrame.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace ws {

// Cuts a received byte stream into frames. Bytes arrive in pieces of any
// size; each frame is handed on, unmasked, as soon as its last byte is in,
// and the bytes of an unfinished frame wait for the next piece. Work is
// linear in the bytes received, however they are cut.
class WebSocketFrameCutter
{
public:
    using FrameSink = std::function<void(const WebSocketFrame& frame, bool fin)>;

    // Frames with longer payloads end the stream.
    static constexpr std::uint64_t MaxPayload = std::uint64_t(16) * 1024 * 1024;

    // Adds a piece and hands every frame it completes to `sink`, in order.
    // False when a frame announces a payload above MaxPayload: nothing more
    // can be read from the stream, and the cutter stays refused until Reset.
    bool Append(const std::uint8_t* bytes, std::size_t count, const FrameSink& sink);
    // Forgets the unfinished frame (a new connection starts).
    void Reset();
    // The bytes waiting for the rest of their frame.
    std::size_t PendingBytes() const { return m_pending.size(); }

private:
    std::vector<std::uint8_t> m_pending;
    bool m_refused = false;
};

} // namespace ws
