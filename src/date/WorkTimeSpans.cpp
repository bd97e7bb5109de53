/*
 * Edits and queries the working time of a single day and writes it into the absolute set of work
 * intervals. Edits keep the difference between an unset day and an empty one, which the holiday
 * and whole-day tests rely on: both sum the span lengths, but are false for an unset day.
 */
#include "date/WorkTimeSpans.h"

#include <algorithm>

namespace hl::date::spans {

namespace {

constexpr int DAY = static_cast<int>(SECONDS_PER_DAY);

std::int64_t TotalSeconds(const SpanSet& set)
{
    std::int64_t total = 0;
    for (const auto& span : set) {
        total += boost::icl::last_next(span) - boost::icl::first(span);
    }
    return total;
}

} // namespace

void Add(OptionalSpanSet& spans, int secondsBegin, int secondsEnd)
{
    const int begin = std::clamp(secondsBegin, 0, DAY);
    // A reversed span becomes empty: 7200 to 3600 turns into 7200 to 7200 and adds nothing.
    const int end = std::clamp(secondsEnd, begin, DAY);
    if (!spans) {
        spans.emplace();
    }
    if (begin < end) {
        spans->add(boost::icl::interval<int>::right_open(begin, end));
    }
}

void Remove(OptionalSpanSet& spans, int secondsBegin, int secondsEnd)
{
    if (spans && secondsBegin < secondsEnd) {
        spans->subtract(boost::icl::interval<int>::right_open(secondsBegin, secondsEnd));
    }
}

void Clear(OptionalSpanSet& spans)
{
    spans.reset();
    // The empty span makes the day set but without work, thus a holiday.
    Add(spans, 0, 0);
}

void SetWholeDay(OptionalSpanSet& spans)
{
    spans.reset();
    Add(spans, 0, DAY);
}

bool IsHoliday(const OptionalSpanSet& spans)
{
    return spans && TotalSeconds(*spans) == 0;
}

bool IsWholeDay(const OptionalSpanSet& spans)
{
    return spans && TotalSeconds(*spans) == SECONDS_PER_DAY;
}

void ApplyToDay(SecondSet& set, std::int64_t dayStart, std::int64_t replaceFrom, const SpanSet& spans)
{
    using Seconds = boost::icl::interval<std::int64_t>;
    // Earlier work must go first, since the set merges what is added with what it holds.
    set.subtract(Seconds::right_open(replaceFrom, dayStart + SECONDS_PER_DAY));
    for (const auto& span : spans) {
        set.add(Seconds::right_open(dayStart + boost::icl::first(span), dayStart + boost::icl::last_next(span)));
    }
}

} // namespace hl::date::spans
