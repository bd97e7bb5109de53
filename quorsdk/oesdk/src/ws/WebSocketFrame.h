#pragma once

#include <cstdint>

namespace ws {

// One received frame as RFC 6455 frames it: the opcode (0 continuation,
// 1 text, 2 binary, 8 close, 9 ping, 10 pong) and the unmasked payload,
// which is valid only while the frame is being handled.
struct WebSocketFrame
{
    std::int32_t opcode = 0;
    const std::uint8_t* data = nullptr;
    std::int32_t length = 0;
};

} // namespace ws
