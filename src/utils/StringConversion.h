#pragma once

// Text forms of numbers as the persisted state, the project archive and the
// exchange formats write and read them, plus the few text encodings the
// program needs (UTF-8/wide/code page, Base64) and the natural name order.
// All functions are stateless and safe to call from any thread.

#include <string>
#include <string_view>
#include <type_traits>

namespace hl::utils {

// '0' to '9', whatever the locale says.
inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The arithmetic types that have a text form. Characters and long double
// have none; 8-bit integers are numbers here ("65", never "A").
template <class T>
concept TextConvertibleNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>
    && !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t>
    && !std::is_same_v<T, char32_t> && !std::is_same_v<T, long double>;

// Integers as plain decimal digits with a leading "-" when negative.
// Floating point as the shortest text that reads back to the same value,
// "inf"/"-inf", and "nan", "-nan", "-nan(ind)", "nan(snan)", "-nan(snan)" for
// the NaN kinds. Raises "ToString failed" when the text cannot be produced.
template <TextConvertibleNumber T>
std::string ToString(const T& value);

// Reads the whole text as a T: no spaces, no "+", no trailing characters,
// the value must fit. Floating point also takes "inf", "infinity" and "nan"
// (any case, optional "-", "nan" with an optional "(...)" suffix).
// Raises "FromString failed" otherwise. FromString<bool> accepts "true" and
// "false" in any case, else any number (true when non-zero and not NaN).
template <class T>
T FromString(std::string_view text);

template <>
bool FromString<bool>(std::string_view text);

// UTF-8 to wide text (UTF-16 where wchar_t has 16 bits, UTF-32 where it has
// 32). Ill-formed sequences become U+FFFD; an embedded NUL ends the result.
// Texts of 2 GiB and more raise Boost's numeric positive overflow, as for
// ToUtf8.
std::wstring ToWide(std::string_view utf8);

// Text in the platform's narrow code page to UTF-8; what cannot be decoded
// becomes U+FFFD.
std::string ToUtf8(std::string_view narrow);

// The Unicode name of a code point ("LATIN CAPITAL LETTER A"), or an empty
// text when it has none.
std::string GetCharacterName(int codePoint);

// Tells ICU where its data file lies. Call once at start-up before any
// other use of ICU.
void SetIcuDataDirectory(const std::string& path);

// Standard Base64 with padding and no line breaks.
std::string EncodeBase64(std::string_view bytes);

// Decodes up to the first "=" or character outside the alphabet; never fails.
std::string DecodeBase64(std::string_view text);

// Natural order of names: digit runs compare by value ("x9" < "x10"),
// white space is ignored, and with fold set letter case is ignored.
// Returns a negative number, 0 or a positive number.
int NaturalCompare(std::string_view a, std::string_view b, bool fold);

} // namespace hl::utils
