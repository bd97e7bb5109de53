#pragma once

#include <cstdint>

namespace jov::fs {

// The character that a byte of the original PC code page 437 stands for.
// Bytes below 0x80 are ASCII (control characters included, as the system's
// own conversion keeps them); the upper half holds the accented letters,
// the box-drawing set and the few Greek and mathematical signs.
char32_t cp437ToUnicode(std::uint8_t byte);

} // namespace jov::fs
