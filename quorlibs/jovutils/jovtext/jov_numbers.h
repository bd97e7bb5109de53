#pragma once

// Numbers as the SDK's wide texts and back. The decimal point is always
// ".", whatever the C locale says.

#include "jovtext/JovString.h"

#include <cstdint>

namespace jov_text {

// "%.12f" without trailing zeros (and without a bare point): 2.5, 3, -0.
// The unset value DBL_MAX and NaN give the empty text.
CJovStringW DoubleToString(double value);

// Rounded half to even to `decimals` places and written with exactly that
// many (2.5 -> "2", 5 -> "5.0" for 1). DBL_MAX and NaN give the empty text.
CJovStringW DoubleToString(double value, int decimals);

// Decimal places a number text needs: the digits after the point less the
// exponent ("1.5e-3" -> 4, "1.25E2" -> 0); never below 0.
int GetDecimalCount(const char16_t* text);

CJovStringW IntToString(int value);
CJovStringW Int64ToString(std::int64_t value);

// wscanf's "%d": leading white space, an optional sign, then digits; what
// follows is ignored. A text without a number, or with one outside the
// range of the type, sets 0 and gives false.
bool ParseInt(const char16_t* text, int& value);

// The same for unsigned numbers; a negative number is refused.
bool ParseUInt(const char16_t* text, unsigned& value);

} // namespace jov_text
