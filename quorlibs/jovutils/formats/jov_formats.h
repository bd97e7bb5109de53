#pragma once

// Length and number texts of the exchange format.

#include "jovtext/JovString.h"

#include <cstdint>

namespace jov::formats {

// A length in feet as feet, inches and a fraction of an inch:
// -1'0"3/16. Precision 0 gives whole inches (ties to an even count);
// precisions 1 to 5 give eighths to 128ths and any other 256ths, the
// fraction reduced. "#####" when the length is too large for the text,
// the empty text for NaN.
jov_text::CJovStringW FormatFeetAndInches(double feet, int precision);

// The exchange text of a double: "NaN", "INF" for the unset value DBL_MAX,
// "-INF" for DBL_MIN (the smallest positive normal double, not -DBL_MAX),
// else six significant digits as "%g" writes them.
jov_text::CJovStringW FormatDouble(double value);

// As above, but a text without exponent is written with `precision` digits
// after the point and its trailing zeros (and a bare point) removed.
jov_text::CJovStringW FormatDouble(double value, int precision);

// The inverse of FormatDouble: "NaN", "INF" and "-INF" (white space around
// them allowed), else the number that starts the text; 0 for an empty text.
double ParseDouble(const char16_t* text);

// 1 to 40 characters, all digits but for an optional leading '-'.
bool IsIntegerText(const char16_t* text);

// Removes the longest tail made only of characters of `set`.
void TrimTrailing(jov_text::CJovStringW& text, const char16_t* set);

} // namespace jov::formats

namespace jov_text {

CJovStringW UInt64ToString(std::uint64_t value);

} // namespace jov_text
