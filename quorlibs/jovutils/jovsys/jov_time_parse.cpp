#include "jovsys/jov_time.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <array>
#include <cstring>
#include <locale>
#include <sstream>

namespace {

struct Pattern {
    const char* format;
    char dateSeparator;
};

// Tried in this order; the first that reads a valid time wins.
constexpr std::array<Pattern, 4> kPatterns = {{
    {"%Y-%m-%d %H:%M:%S", '-'},
    {"%m/%d/%Y %H:%M:%S", '/'},
    {"%Y/%m/%d %H:%M:%S", '/'},
    {"%d.%m.%Y %H:%M:%S", '.'},
}};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char* SkipDigits(const char* p)
{
    while (IsDigit(*p))
        ++p;
    return p;
}

// The input facet takes any character for a literal of its pattern, which
// would read "05.03.2020" as a month-first date. Check the separators first:
// the date's must be the pattern's, date and time are split by a blank or
// "T", and the time's (when present) are colons.
bool SeparatorsFit(const char* text, char dateSeparator)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    for (int field = 0; field < 2; ++field) {
        p = SkipDigits(p);
        if (*p != dateSeparator)
            return false;
        ++p;
    }
    p = SkipDigits(p);
    if (*p == '\0')
        return true;
    if (*p != ' ' && *p != 'T')
        return false;
    ++p;
    // Hours and minutes end in a colon unless the text ends; the facet
    // would otherwise take an offset's sign for the colon and its hours
    // for the seconds.
    for (int field = 0; field < 2; ++field) {
        p = SkipDigits(p);
        if (*p == '\0')
            return true;
        if (*p != ':')
            return false;
        ++p;
    }
    return true;
}

// The facets are built once per thread: building a locale per call would
// cost more than the parse.
const std::locale& PatternLocale(std::size_t index)
{
    thread_local const std::array<std::locale, kPatterns.size()> locales = [] {
        std::array<std::locale, kPatterns.size()> result;
        for (std::size_t i = 0; i < kPatterns.size(); ++i)
            result[i] = std::locale(std::locale::classic(), new boost::posix_time::time_input_facet(kPatterns[i].format));
        return result;
    }();
    return locales[index];
}

int TwoDigits(const char* p)
{
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// What follows the seconds: optional sub-second digits (ignored), then "Z",
// "+hh:mm", "-hh:mm", "+hhmm" or anything else (ignored). Returns false for
// an offset whose hours or minutes are out of range.
bool ReadZoneOffset(const char* rest, std::int64_t& offsetSeconds)
{
    offsetSeconds = 0;
    const char* p = rest;
    if (*p == '.' || *p == ',')
        p = SkipDigits(p + 1);
    if (*p != '+' && *p != '-')
        return true;
    const int sign = *p == '-' ? -1 : 1;
    ++p;
    if (!IsDigit(p[0]) || !IsDigit(p[1]))
        return true;
    const int hours = TwoDigits(p);
    p += 2;
    if (*p == ':')
        ++p;
    if (!IsDigit(p[0]) || !IsDigit(p[1]))
        return true;
    const int minutes = TwoDigits(p);
    if (hours > 23 || minutes > 59)
        return false;
    offsetSeconds = sign * (hours * 3600 + minutes * 60);
    return true;
}

} // namespace

bool CTime::Parse(const char* text, CTime& time)
{
    if (!text)
        return false;
    static const boost::posix_time::ptime epoch(boost::gregorian::date(1970, 1, 1));
    for (std::size_t i = 0; i < kPatterns.size(); ++i) {
        if (!SeparatorsFit(text, kPatterns[i].dateSeparator))
            continue;
        std::istringstream stream(text);
        stream.imbue(PatternLocale(i));
        boost::posix_time::ptime parsed;
        stream >> parsed;
        if (stream.fail() || parsed.is_not_a_date_time())
            continue;

        const std::streamoff consumed = stream.eof() ? std::streamoff(std::strlen(text)) : std::streamoff(stream.tellg());
        std::int64_t offsetSeconds = 0;
        if (!ReadZoneOffset(text + consumed, offsetSeconds))
            return false;
        time = CTime((parsed - epoch).total_seconds() - offsetSeconds);
        return true;
    }
    return false;
}
