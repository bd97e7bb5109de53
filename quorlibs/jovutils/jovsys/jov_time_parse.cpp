#include "jovsys/jov_time.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>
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

// The facet takes hours, minutes and seconds past their range and rolls
// them over ("09:61:61" would read as 10:02:01). The fields of the clock
// reading, when the text has them; absent ones stay 0.
struct ClockFields {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

ClockFields ReadClockFields(const char* text)
{
    ClockFields fields;
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    // Past the date: three numbers and two separators.
    for (int field = 0; field < 3; ++field) {
        p = SkipDigits(p);
        if (field < 2 && *p != '\0')
            ++p;
    }
    if (*p != ' ' && *p != 'T')
        return fields;
    ++p;
    int* const targets[] = {&fields.hour, &fields.minute, &fields.second};
    for (int* target : targets) {
        int value = 0;
        const char* end = p;
        // More digits than a field holds are as far out of range as 99.
        for (; IsDigit(*end); ++end)
            value = std::min(value * 10 + (*end - '0'), 99);
        *target = value;
        if (*end != ':')
            break;
        p = end + 1;
    }
    return fields;
}

// Hours 0 to 23 and minutes 0 to 59; seconds 0 to 59, and 60 only for a
// leap second, which UTC inserts as the last second of a day: the reading
// less its zone offset is then 23:59:60.
bool ClockFieldsInRange(const ClockFields& fields, std::int64_t offsetSeconds)
{
    if (fields.hour > 23 || fields.minute > 59 || fields.second > 60)
        return false;
    if (fields.second < 60)
        return true;
    constexpr std::int64_t day = 86400;
    const std::int64_t utcMinute = ((fields.hour * 3600 + fields.minute * 60 - offsetSeconds) % day + day) % day;
    return utcMinute == day - 60;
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
        if (!ClockFieldsInRange(ReadClockFields(text), offsetSeconds))
            return false;
        time = CTime((parsed - epoch).total_seconds() - offsetSeconds);
        return true;
    }
    return false;
}
