#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jov {

// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks).
//
// Writes the text of `count` bytes and a terminating zero into `buffer`.
// False when the text or its terminator does not fit in `size` characters;
// the buffer then holds the characters that fitted, without a terminator.
bool base64Encode(const void* bytes, std::size_t count, char* buffer, std::size_t size);

// Characters needed by base64Encode for `count` bytes, the terminator included.
constexpr std::size_t base64EncodedSize(std::size_t count)
{
    return (count + 2) / 3 * 4 + 1;
}

// Decodes a zero-terminated base64 text into `bytes` (cleared first). A null
// text gives no bytes and true. False for a length that is not a multiple of
// four, a character outside the alphabet (white space and line breaks
// included) or an "=" before the last two characters; bytes decoded before
// the fault stay in `bytes`. With "=" next to last, the last character is
// not looked at.
bool base64Decode(const char* text, std::vector<std::uint8_t>& bytes);

} // namespace jov
