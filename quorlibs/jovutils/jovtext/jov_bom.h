#pragma once

#include <cstddef>

namespace jov {

// What detectByteOrderMark found at the start of a text file.
enum ByteOrderMarkResult : int {
    BomUnsupported = 0, // an encoding the SDK does not read, or under 2 bytes
    BomSystemCodePage = 1,
    BomUtf16LE = 2,
    BomUtf8 = 3,
};

// Recognises the byte-order mark at the start of `bytes`. On a mark,
// `markLength` (when given) receives its byte count. Without one, text whose
// odd bytes 1, 3, 5 and 7 are zero (and not all even ones) is taken as
// UTF-16LE; that needs more than 8 bytes, shorter text is 8-bit.
int detectByteOrderMark(const void* bytes, std::size_t count, int* markLength = nullptr);

} // namespace jov
