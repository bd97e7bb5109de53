/*
 * Finds the group a report cell falls into, scales cells and lists the interval starts of a time
 * span. FindBucket picks a helper by the kinds of cell and interval: named calendar intervals are
 * rounded by the date functions, while durations are cut into equal steps by integer division.
 * Both ways return the start and end of the bucket as values. ParseIntervalName links the stored
 * names to the calendar intervals, and the first day of the week is handed through to the
 * rounding.
 */
#include "presentation/ReportBuckets.h"

#include "utils/Exception.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace hl::presentation {

namespace {

// The whole seconds of a duration interval; fails "false" for one under a
// second, which would divide by zero.
std::int64_t GetIntervalSeconds(const date::TimeDuration& interval)
{
    if (!interval.IsValid() || interval.GetTotalSeconds() < 1) {
        HL_THROW_MESSAGE("false");
    }
    return interval.GetTotalSeconds();
}

Bucket FindDateBucketByName(const date::Date& cell, const std::string& name, date::WeekDay firstDayOfWeek)
{
    // Checked before the name is parsed, so an invalid date has no bucket even where the name is
    // unknown.
    if (!cell.IsValid()) {
        return std::nullopt;
    }
    const date::Interval interval = ParseIntervalName(name);
    if (interval == date::Interval::Invalid) {
        HL_THROW_MESSAGE("false");
    }
    // With false, a cell that lies exactly on a boundary gets the next boundary as its end, not
    // itself. For MONTH, 15 March gives 1 March to 1 April.
    return std::pair(domain::Value(date::RoundDown(cell, interval, firstDayOfWeek)),
        domain::Value(date::RoundUp(cell, interval, firstDayOfWeek, false)));
}

Bucket FindDateBucketByDuration(const date::Date& cell, const date::TimeDuration& interval)
{
    if (!cell.IsValid()) {
        return std::nullopt;
    }
    const std::int64_t seconds = GetIntervalSeconds(interval);
    // The division drops the part within the step. With a step of 21600 seconds (6 hours), a cell
    // at 50000 gives q = 2, so the bucket runs from 43200 to 64800.
    const std::int64_t q = cell.GetAbsoluteSeconds() / seconds;
    const date::Date start = date::Date::FromAbsoluteSeconds(q * seconds);
    return std::pair(domain::Value(start), domain::Value(start + interval));
}

Bucket FindDurationBucket(const date::TimeDuration& cell, const date::TimeDuration& interval)
{
    if (!cell.IsValid()) {
        return std::nullopt;
    }
    const std::int64_t seconds = GetIntervalSeconds(interval);
    // Steps count from zero length: 100 minutes in steps of 45 gives 6000 / 2700 = 2, so the
    // bucket runs from 90 to 135 minutes.
    const std::int64_t q = cell.GetTotalSeconds() / seconds;
    const date::TimeDuration start = date::TimeDuration::FromSeconds(q * seconds);
    return std::pair(domain::Value(start), domain::Value(start + interval));
}

} // namespace

date::Interval ParseIntervalName(const std::string& name)
{
    using date::Interval;
    static constexpr std::array<std::pair<std::string_view, Interval>, 8> names {{
        {"HOUR", Interval::Hour},
        {"DAY", Interval::Day},
        {"WEEK", Interval::Week},
        {"MONTH", Interval::Month},
        {"QUARTER", Interval::Quarter},
        {"HALFYEAR", Interval::HalfYear},
        {"YEAR", Interval::Year},
        {"DECADE", Interval::Decade},
    }};
    for (const auto& [text, interval] : names) {
        if (name == text) {
            return interval;
        }
    }
    return Interval::Invalid;
}

Bucket FindBucket::operator()(const domain::Value& cell, const domain::Value& interval) const
{
    // The local name date does not get in the way of date::TimeDuration below, because a name
    // before :: is looked up only among namespaces, types and templates.
    if (const auto* date = std::get_if<date::Date>(&cell)) {
        if (const auto* name = std::get_if<std::string>(&interval)) {
            return FindDateBucketByName(*date, *name, m_firstDayOfWeek);
        }
        if (const auto* duration = std::get_if<date::TimeDuration>(&interval)) {
            return FindDateBucketByDuration(*date, *duration);
        }
    } else if (const auto* duration = std::get_if<date::TimeDuration>(&cell)) {
        if (const auto* step = std::get_if<date::TimeDuration>(&interval)) {
            return FindDurationBucket(*duration, *step);
        }
    }
    HL_THROW_MESSAGE("false");
}

domain::Value Multiply(const domain::Value& value, const domain::Value& factor)
{
    if (const double* number = std::get_if<double>(&value)) {
        if (const double* scale = std::get_if<double>(&factor)) {
            return *number * *scale;
        }
        if (const auto* quantity = std::get_if<domain::Quantity>(&factor)) {
            // The cell changes its kind here: the number 0.5 with a factor of 8 kg becomes the
            // quantity 4 kg.
            return *quantity * *number;
        }
        return value;
    }
    if (const auto* quantity = std::get_if<domain::Quantity>(&value)) {
        if (const double* scale = std::get_if<double>(&factor)) {
            return *quantity * *scale;
        }
    }
    return value;
}

std::vector<date::Date> MakeIntervalBoundaries(
    date::WeekDay firstDayOfWeek, const date::Date& from, const date::Date& to, date::Interval interval)
{
    std::vector<date::Date> boundaries;
    date::Date d = date::RoundDown(from, interval, firstDayOfWeek);
    const date::Date e = date::RoundUp(to, interval, firstDayOfWeek, true);
    // The end boundary is included: 10 January to 5 March by MONTH gives the firsts of January,
    // February, March and April. If e lies before d, the list stays empty.
    while (!(e < d)) {
        boundaries.push_back(d);
        const date::Date next = date::RoundUp(d, interval, firstDayOfWeek, false);
        // At the end of the calendar's range the next start stays put.
        if (!(d < next)) {
            break;
        }
        d = next;
    }
    return boundaries;
}

} // namespace hl::presentation
