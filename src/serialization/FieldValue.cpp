/*
 * Converts run-time values to their stored forms and times back again. An any becomes a
 * FieldValue, whose active alternative selects the field type; times and durations become 64-bit
 * tick counts. Both tick directions share three reserved counts and test for them before any
 * arithmetic, so that not-a-date-time and the infinities survive a round trip.
 */
#include "serialization/FieldValue.h"

#include "utils/Exception.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include <limits>
#include <utility>

namespace hl::serialization {

namespace {

constexpr std::int64_t notADateTimeTicks = std::numeric_limits<std::int64_t>::max() - 1;
constexpr std::int64_t positiveInfinityTicks = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t negativeInfinityTicks = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t ticksPerDay = 86400LL * 1000000LL;

} // namespace

void ToFieldValue(const std::any* value, std::optional<FieldValue>& result)
{
    const bool matched = value != nullptr && VisitFieldValue(*value, [&result]<class T>(const T& content) {
        // A result already holding this type is assigned in place, so a string or byte vector can
        // reuse its memory when the caller passes the same optional again.
        if (result && std::holds_alternative<T>(*result)) {
            std::get<T>(*result) = content;
        } else {
            result.emplace(std::in_place_type<T>, content);
        }
    });
    // Drops a value left from an earlier call, which would otherwise pass for this one's.
    if (!matched) {
        result.reset();
    }
}

SnapshotField::Type GetFieldType(const FieldValue& value)
{
    // Indexed by the alternative's position in FieldValue, so both orders must match. The
    // assertion below compares only the lengths: two swapped entries would still compile.
    static constexpr SnapshotField::Type types[] = {SnapshotField::FT_BOOL, SnapshotField::FT_INT8,
        SnapshotField::FT_UINT8, SnapshotField::FT_INT16, SnapshotField::FT_UINT16, SnapshotField::FT_INT32,
        SnapshotField::FT_UINT32, SnapshotField::FT_INT64, SnapshotField::FT_UINT64, SnapshotField::FT_FLOAT,
        SnapshotField::FT_DOUBLE, SnapshotField::FT_STRING, SnapshotField::FT_BINARY, SnapshotField::FT_COLOR,
        SnapshotField::FT_UUID, SnapshotField::FT_DATE, SnapshotField::FT_DURATION};
    static_assert(std::size(types) == std::variant_size_v<FieldValue>);
    return types[value.index()];
}

std::int64_t ToTicks(const boost::posix_time::ptime& time)
{
    // ticksPerDay counts microseconds; a Boost build with another tick resolution stops here.
    static_assert(boost::posix_time::time_duration::ticks_per_second() == 1000000);
    if (time.is_not_a_date_time()) {
        return notADateTimeTicks;
    }
    if (time.is_pos_infinity()) {
        return positiveInfinityTicks;
    }
    if (time.is_neg_infinity()) {
        return negativeInfinityTicks;
    }
    return static_cast<std::int64_t>(time.date().day_number()) * ticksPerDay + time.time_of_day().ticks();
}

boost::posix_time::ptime PtimeFromTicks(std::int64_t ticks)
{
    switch (ticks) {
    case notADateTimeTicks: return boost::posix_time::ptime(boost::posix_time::not_a_date_time);
    case positiveInfinityTicks: return boost::posix_time::ptime(boost::posix_time::pos_infin);
    case negativeInfinityTicks: return boost::posix_time::ptime(boost::posix_time::neg_infin);
    default: break;
    }
    std::int64_t day = ticks / ticksPerDay;
    std::int64_t timeOfDay = ticks % ticksPerDay;
    // Division truncates toward zero, so a negative remainder is moved into the day before: -1
    // gives day 0 and time -1, which become day -1 and time 86399999999. The range check below
    // then rejects that day.
    if (timeOfDay < 0) {
        timeOfDay += ticksPerDay;
        --day;
    }
    static const std::int64_t firstDay = boost::gregorian::date(1400, 1, 1).day_number();
    static const std::int64_t lastDay = boost::gregorian::date(9999, 12, 31).day_number();
    // Must come before the cast below, which could narrow an out-of-range day to one that looks
    // valid.
    if (day < firstDay || day > lastDay) {
        HL_THROW(boost::gregorian::bad_year());
    }
    const auto ymd = boost::gregorian::gregorian_calendar::from_day_number(
        static_cast<boost::gregorian::gregorian_calendar::date_int_type>(day));
    return {boost::gregorian::date(ymd), boost::posix_time::time_duration(0, 0, 0, timeOfDay)};
}

std::int64_t ToTicks(const boost::posix_time::time_duration& duration)
{
    if (duration.is_not_a_date_time()) {
        return notADateTimeTicks;
    }
    if (duration.is_pos_infinity()) {
        return positiveInfinityTicks;
    }
    if (duration.is_neg_infinity()) {
        return negativeInfinityTicks;
    }
    return duration.ticks();
}

boost::posix_time::time_duration DurationFromTicks(std::int64_t ticks)
{
    switch (ticks) {
    case notADateTimeTicks: return boost::posix_time::time_duration(boost::posix_time::not_a_date_time);
    case positiveInfinityTicks: return boost::posix_time::time_duration(boost::posix_time::pos_infin);
    case negativeInfinityTicks: return boost::posix_time::time_duration(boost::posix_time::neg_infin);
    // The whole count goes in as fractional seconds, which are ticks: 1500000 gives one and a half
    // seconds.
    default: return boost::posix_time::time_duration(0, 0, 0, ticks);
    }
}

} // namespace hl::serialization
