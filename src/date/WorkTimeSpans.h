#pragma once

// The working time of one day as used by the generators: an optional set of
// right-open spans of seconds of the day. No value means the generator says
// nothing about the day; an empty set means no work.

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
