#pragma once

// Number texts of the SDK without regard to the C locale: the decimal point
// is always ".", whatever LC_NUMERIC the toolkit took from the environment.

#include "jovtext/JovString.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace jov::formats::detail {

jov_text::CJovStringW WidenAscii(std::string_view text);

// printf's "%.*f" and "%.*g"; a negative precision counts as 6, as there.
std::string FormatFixed(double value, int precision);
std::string FormatGeneral(double value, int precision);

std::string FormatInt64(std::int64_t value);
std::string FormatUInt64(std::uint64_t value);

// wcstod: leading white space, an optional sign, then a decimal or "0x"
// hexadecimal number, "inf", "infinity" or "nan"; anything after the number
// is ignored. 0 when no number starts the text; +-HUGE_VAL on overflow.
double ParseDoubleC(const char16_t* text);

// Whether wcstod and wscanf skip this unit as white space.
bool IsSpace(char16_t unit);

// An ASCII decimal digit: other scripts' digits are not numbers here.
inline bool IsDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

} // namespace jov::formats::detail
