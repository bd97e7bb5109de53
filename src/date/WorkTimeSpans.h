#pragma once

// The working time of one day as used by the generators: an optional set of
// right-open spans of seconds of the day. No value means the generator says
// nothing about the day; an empty set means no work.

#include "date/WeekDay.h"

#include <boost/icl/interval_set.hpp>

#include <cstdint>
#include <optional>

namespace hl::date {

inline constexpr std::int64_t SECONDS_PER_DAY = 86400;

using SpanSet = boost::icl::interval_set<int>;
using OptionalSpanSet = std::optional<SpanSet>;
// Work intervals in absolute seconds, filled by the generators.
using SecondSet = boost::icl::interval_set<std::int64_t>;

namespace spans {

// The start of the day that holds the absolute second.
inline std::int64_t FloorToDay(std::int64_t absoluteSecond)
{
    std::int64_t day = absoluteSecond / SECONDS_PER_DAY;
    if (absoluteSecond % SECONDS_PER_DAY < 0) {
        --day;
    }
    return day * SECONDS_PER_DAY;
}

// 1970-01-01 was a Thursday.
inline WeekDay GetWeekDay(std::int64_t absoluteSecond)
{
    const std::int64_t dayNumber = FloorToDay(absoluteSecond) / SECONDS_PER_DAY;
    return static_cast<WeekDay>(((dayNumber + THU) % 7 + 7) % 7);
}

// Clamps begin to [0, 86400] and end to [begin, 86400]; an unset day becomes
// non-working even when the span is empty.
void Add(OptionalSpanSet& spans, int secondsBegin, int secondsEnd);
// Cuts [begin, end) out of a set day; an unset day stays unset.
void Remove(OptionalSpanSet& spans, int secondsBegin, int secondsEnd);
void Clear(OptionalSpanSet& spans);
void SetWholeDay(OptionalSpanSet& spans);

bool IsHoliday(const OptionalSpanSet& spans);
bool IsWholeDay(const OptionalSpanSet& spans);

// Replaces the work of the day that starts at dayStart, from replaceFrom to
// the end of that day, by the day's spans.
void ApplyToDay(SecondSet& set, std::int64_t dayStart, std::int64_t replaceFrom, const SpanSet& spans);

} // namespace spans

} // namespace hl::date
