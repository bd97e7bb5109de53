#include "formats/jov_number_chars.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cwctype>
#include <limits>

namespace jov::formats::detail {

namespace {

// Room for the longest "%.*f" of a double (309 digits, sign, point) besides
// the decimals.
constexpr std::size_t kFixedRoom = 320;

std::string ToChars(double value, std::chars_format format, int precision)
{
    if (precision < 0)
        precision = 6;
    std::string out(kFixedRoom + static_cast<std::size_t>(precision), '\0');
    const auto result = std::to_chars(out.data(), out.data() + out.size(), value, format, precision);
    out.resize(static_cast<std::size_t>(result.ptr - out.data()));
    return out;
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// from_chars leaves the value alone when it overflows or underflows; tell
// the two apart by the position of the first significant digit.
bool IsOverflow(const char* first, const char* last, bool hex)
{
    const char exponentMark = hex ? 'p' : 'e';
    long long magnitude = 0;
    bool seenPoint = false;
    bool seenSignificant = false;
    const char* p = first;
    for (; p != last && Lower(*p) != exponentMark; ++p) {
        if (*p == '.') {
            seenPoint = true;
            continue;
        }
        const bool zero = *p == '0';
        if (!seenSignificant && zero) {
            if (seenPoint)
                --magnitude;
            continue;
        }
        seenSignificant = true;
        if (!seenPoint)
            ++magnitude;
    }
    if (p != last) {
        ++p;
        const bool negative = p != last && *p == '-';
        if (p != last && (*p == '-' || *p == '+'))
            ++p;
        long long exponent = 0;
        for (; p != last && IsAsciiDigit(*p) && exponent < 1'000'000'000; ++p)
            exponent = exponent * 10 + (*p - '0');
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude > 0;
}

} // namespace

jov_text::CJovStringW WidenAscii(std::string_view text)
{
    char16_t buffer[64];
    if (text.size() <= std::size(buffer)) {
        for (std::size_t i = 0; i < text.size(); ++i)
            buffer[i] = static_cast<unsigned char>(text[i]);
        return jov_text::CJovStringW(buffer, static_cast<int>(text.size()));
    }
    std::u16string wide(text.begin(), text.end());
    return jov_text::CJovStringW(wide.data(), static_cast<int>(wide.size()));
}

std::string FormatFixed(double value, int precision)
{
    return ToChars(value, std::chars_format::fixed, precision);
}

std::string FormatGeneral(double value, int precision)
{
    return ToChars(value, std::chars_format::general, precision);
}

std::string FormatInt64(std::int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string FormatUInt64(std::uint64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

bool IsSpace(char16_t unit)
{
    return std::iswspace(static_cast<std::wint_t>(unit)) != 0;
}

double ParseDoubleC(const char16_t* text)
{
    if (!text)
        return 0.0;
    while (*text && IsSpace(*text))
        ++text;

    // A number is ASCII: copy the units that may belong to it.
    std::string chars;
    for (const char16_t* p = text; *p && *p < 0x80; ++p) {
        const char c = static_cast<char>(*p);
        const bool numberChar = IsAsciiDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'z') || c == '.' ||
                                c == '+' || c == '-' || c == '(' || c == ')' || c == '_';
        if (!numberChar)
            break;
        chars.push_back(c);
    }

    const char* first = chars.data();
    const char* last = first + chars.size();
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    bool hex = false;
    std::chars_format format = std::chars_format::general;
    if (last - first > 2 && first[0] == '0' && Lower(first[1]) == 'x' &&
        (std::isxdigit(static_cast<unsigned char>(first[2])) ||
         (first[2] == '.' && last - first > 3 && std::isxdigit(static_cast<unsigned char>(first[3]))))) {
        hex = true;
        format = std::chars_format::hex;
        first += 2;
    }
    // from_chars takes no sign of its own besides "-", which was taken above.
    if (first != last && (*first == '+' || *first == '-'))
        return 0.0;

    double value = 0.0;
    const auto result = std::from_chars(first, last, value, format);
    if (result.ec == std::errc::invalid_argument)
        return 0.0;
    if (result.ec == std::errc::result_out_of_range)
        value = IsOverflow(first, result.ptr, hex) ? HUGE_VAL : 0.0;
    return negative ? -value : value;
}

} // namespace jov::formats::detail
