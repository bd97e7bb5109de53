/*
 * Wraps the boost duration and guards the conversions from numbers. Floating-point input is
 * rounded to whole units first, and then FromRoundedUnits turns it into microsecond ticks, NaN or
 * an infinity. Whole seconds take a separate integer path, so large counts lose no precision in a
 * double. Scaling goes through the same rounding helper, but in milliseconds, which makes its
 * results coarser than those of addition and subtraction.
 */
#include "date/TimeDuration.h"

#include "utils/Exception.h"

#include <boost/date_time/posix_time/posix_time_io.hpp>

#include <cmath>
#include <limits>
#include <ostream>

namespace hl::date {

namespace pt = boost::posix_time;

namespace {

constexpr std::int64_t TICKS_PER_SECOND = 1000000;
constexpr std::int64_t TICKS_PER_MILLISECOND = 1000;

// A whole number of units as a duration: not-a-date-time for NaN, the
// infinity of the sign when the ticks would leave the 64-bit range.
TimeDuration FromRoundedUnits(double units, std::int64_t ticksPerUnit)
{
    // NaN must be caught first: it fails both range tests below, and converting it to an integer
    // is undefined.
    if (std::isnan(units)) {
        return TimeDuration();
    }
    const double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / ticksPerUnit);
    // The limit itself counts as too large because its conversion to double may round up; anything
    // below it can be multiplied without overflow.
    if (units >= limit) {
        return TimeDuration(pt::time_duration(pt::pos_infin));
    }
    if (units <= -limit) {
        return TimeDuration(pt::time_duration(pt::neg_infin));
    }
    return TimeDuration(pt::microseconds(static_cast<std::int64_t>(units) * ticksPerUnit));
}

} // namespace

TimeDuration::TimeDuration()
    : m_duration(pt::not_a_date_time)
{
}

TimeDuration::TimeDuration(const pt::time_duration& duration)
    : m_duration(duration)
{
}

TimeDuration TimeDuration::FromWholeSeconds(std::int64_t seconds)
{
    // Integer division rounds the limit down, so even the limit itself can be multiplied without
    // overflow.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / TICKS_PER_SECOND;
    if (seconds > limit) {
        return TimeDuration(pt::time_duration(pt::pos_infin));
    }
    if (seconds < -limit) {
        return TimeDuration(pt::time_duration(pt::neg_infin));
    }
    return TimeDuration(pt::microseconds(seconds * TICKS_PER_SECOND));
}

TimeDuration TimeDuration::FromSeconds(double seconds)
{
    // std::round rounds halves away from zero.
    return FromRoundedUnits(std::round(seconds), TICKS_PER_SECOND);
}

TimeDuration TimeDuration::FromMinutes(double minutes)
{
    // The fraction is kept until FromSeconds rounds: 0.01 minutes is 0.6 seconds and becomes 1
    // second.
    return FromSeconds(minutes * 60.0);
}

TimeDuration TimeDuration::FromHours(double hours)
{
    return FromSeconds(hours * 3600.0);
}

std::int64_t TimeDuration::GetTotalSeconds() const
{
    return m_duration.ticks() / TICKS_PER_SECOND;
}

std::int64_t TimeDuration::GetHours() const
{
    return m_duration.hours();
}

int TimeDuration::GetMinutes() const
{
    return static_cast<int>(m_duration.minutes());
}

int TimeDuration::GetSeconds() const
{
    return static_cast<int>(m_duration.seconds());
}

bool TimeDuration::IsNegative() const
{
    // Special values are answered before the ticks are read, since their ticks are markers and not
    // lengths.
    if (m_duration.is_not_a_date_time() || m_duration.is_pos_infinity()) {
        return false;
    }
    return m_duration.is_neg_infinity() || m_duration.ticks() < 0;
}

TimeDuration& TimeDuration::operator+=(const TimeDuration& other)
{
    m_duration += other.m_duration;
    return *this;
}

TimeDuration& TimeDuration::operator-=(const TimeDuration& other)
{
    m_duration -= other.m_duration;
    return *this;
}

TimeDuration TimeDuration::operator-() const
{
    return TimeDuration(-m_duration);
}

TimeDuration& TimeDuration::operator*=(double factor)
{
    HL_ASSERT(IsValid());
    // The part below a millisecond is dropped before scaling, not after: 1999 microseconds times 2
    // gives 2 milliseconds, not 4.
    const auto milliseconds = static_cast<double>(m_duration.ticks() / TICKS_PER_MILLISECOND);
    *this = FromRoundedUnits(std::round(milliseconds * factor), TICKS_PER_MILLISECOND);
    return *this;
}

TimeDuration& TimeDuration::operator/=(double divisor)
{
    HL_ASSERT(IsValid());
    // Division by 0.0 does not trap: 5 milliseconds becomes +infinity, while a zero duration gives
    // NaN and so not-a-date-time.
    const auto milliseconds = static_cast<double>(m_duration.ticks() / TICKS_PER_MILLISECOND);
    *this = FromRoundedUnits(std::round(milliseconds / divisor), TICKS_PER_MILLISECOND);
    return *this;
}

std::ostream& operator<<(std::ostream& stream, const TimeDuration& duration)
{
    return stream << duration.GetDuration();
}

TimeDuration& operator++(TimeDuration& duration)
{
    return duration += TimeDuration(pt::microseconds(1));
}

TimeDuration& operator--(TimeDuration& duration)
{
    return duration -= TimeDuration(pt::microseconds(1));
}

} // namespace hl::date
