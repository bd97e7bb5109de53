#include "jovtext/jov_numbers.h"

#include "formats/jov_fmt_math.h"
#include "formats/jov_number_chars.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace jov_text {

namespace {

namespace fd = jov::formats::detail;

bool IsUnset(double value)
{
    return std::isnan(value) || value == DBL_MAX;
}

using fd::IsDigit;

// Reads an optionally signed decimal number at the start of `text` after
// white space. False when no digit follows, or the value exceeds `limit`.
bool ReadDecimal(const char16_t* text, bool& negative, std::uint64_t& magnitude, std::uint64_t limit)
{
    negative = false;
    magnitude = 0;
    if (!text)
        return false;
    while (*text && fd::IsSpace(*text))
        ++text;
    if (*text == u'+' || *text == u'-') {
        negative = *text == u'-';
        ++text;
    }
    if (!IsDigit(*text))
        return false;
    for (; IsDigit(*text); ++text) {
        magnitude = magnitude * 10 + static_cast<unsigned>(*text - u'0');
        if (magnitude > limit)
            return false;
    }
    return true;
}

} // namespace

CJovStringW DoubleToString(double value)
{
    if (IsUnset(value))
        return {};
    std::string text = fd::FormatFixed(value, 12);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return fd::WidenAscii(text);
}

CJovStringW DoubleToString(double value, int decimals)
{
    if (IsUnset(value))
        return {};
    // "%3.1f" for one decimal: never shorter than three characters anyway.
    return fd::WidenAscii(fd::FormatFixed(jov::formats::RoundTo(value, decimals), decimals));
}

int GetDecimalCount(const char16_t* text)
{
    if (!text)
        return 0;
    const char16_t* p = text;
    while (*p && *p != u'.' && *p != u'e' && *p != u'E')
        ++p;
    long long count = 0;
    if (*p == u'.') {
        for (++p; *p && *p != u'e' && *p != u'E'; ++p)
            count += IsDigit(*p) ? 1 : 0;
    }
    if (*p == u'e' || *p == u'E') {
        ++p;
        const bool negative = *p == u'-';
        if (*p == u'-' || *p == u'+')
            ++p;
        // An exponent beyond any double only has to keep its sign.
        long long exponent = 0;
        for (; IsDigit(*p); ++p)
            exponent = std::min(exponent * 10 + (*p - u'0'), 1'000'000LL);
        count -= negative ? -exponent : exponent;
    }
    if (count < 0)
        return 0;
    return count > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(count);
}

CJovStringW IntToString(int value)
{
    return fd::WidenAscii(fd::FormatInt64(value));
}

CJovStringW Int64ToString(std::int64_t value)
{
    return fd::WidenAscii(fd::FormatInt64(value));
}

bool ParseInt(const char16_t* text, int& value)
{
    value = 0;
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!ReadDecimal(text, negative, magnitude, std::uint64_t(std::numeric_limits<int>::max()) + 1))
        return false;
    if (!negative && magnitude > std::uint64_t(std::numeric_limits<int>::max()))
        return false;
    value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
    return true;
}

bool ParseUInt(const char16_t* text, unsigned& value)
{
    value = 0;
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!ReadDecimal(text, negative, magnitude, std::numeric_limits<unsigned>::max()))
        return false;
    if (negative && magnitude != 0)
        return false;
    value = static_cast<unsigned>(magnitude);
    return true;
}

} // namespace jov_text
