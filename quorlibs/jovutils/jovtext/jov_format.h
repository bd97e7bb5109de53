#pragma once

// The SDK's own bounded printf-style formatter for narrow and wide text.
// It never uses the C library's wide printf (whose "%s" and character width
// differ between platforms) and prints numbers without regard to the locale.
//
// Conventions the SDK's messages rely on:
// - wide format: "%s", "%ls" and "%ws" take a wide text, "%hs" and "%S" a
//   narrow (UTF-8) text; "%c" a wide character, "%hc" and "%C" a narrow one;
// - narrow format: "%s" takes a narrow text, "%ls", "%ws" and "%S" a wide
//   one (written as UTF-8);
// - "%I64d", "%I64u", "%lld", "%llu" take 64-bit integers, "%I32d" an int,
//   "%Id" a pointer-sized one; the "l" in "%lf" changes nothing;
// - "%n" is accepted but writes nothing.

#include <cstdarg>

namespace jov_text {

// Formats into `out`, writing at most `capacity` characters. Returns the
// number of characters written when they fit, with a terminator after them
// when there is room for it; returns -1 when the text is longer than the
// capacity, in which case `out` holds its first `capacity` characters.
int FormatBounded(char* out, int capacity, const char* format, va_list args);
int FormatBounded(char16_t* out, int capacity, const char16_t* format, va_list args);

} // namespace jov_text
