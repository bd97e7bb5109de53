/*
 * Keeps a point in time inside the horizon while it is built, shifted, rounded and converted.
 * Operations that compute a new time hand it to SetTime, which throws before it assigns, so a
 * failed call leaves the date unchanged. Shifts test their size first, because a huge count would
 * overflow the arithmetic before SetTime could judge the result. Not-a-date-time passes through
 * the shifts unchanged. Conversions to and from numbers go through whole seconds counted from
 * Epoch, so they drop the microseconds that the date itself can hold.
 */
#include "date/Date.h"

#include "date/Exception.h"
#include "date/Interval.h"
#include "utils/Numeric.h"

#include <boost/date_time/c_local_time_adjustor.hpp>
#include <boost/date_time/posix_time/posix_time_io.hpp>
#include <boost/numeric/conversion/converter_policies.hpp>

#include <cmath>
#include <limits>
#include <ostream>

namespace hl::date {

namespace pt = boost::posix_time;
namespace gr = boost::gregorian;

namespace {

// Must match the tick length of posix_time, microseconds by default: GetAbsoluteSeconds divides
// raw ticks by it.
constexpr std::int64_t TICKS_PER_SECOND = 1000000;

// A duration longer than this cannot keep a date of the horizon inside it;
// refusing it early also keeps the tick arithmetic from overflowing.
constexpr std::int64_t MAX_SHIFT_TICKS = std::int64_t(200) * 366 * 86400 * TICKS_PER_SECOND;
// Twice the length of the horizon, so no shift that could succeed is refused here; SetTime still
// judges the result.
constexpr std::int64_t MAX_SHIFT_MONTHS = 200 * 12;
constexpr std::int64_t MAX_SHIFT_DAYS = std::int64_t(200) * 366;

// Built on the first call, so a static Date in another source file can use it during static
// initialization.
const pt::ptime& Epoch()
{
    static const pt::ptime epoch(gr::date(1970, 1, 1));
    return epoch;
}

const pt::ptime& HorizonBegin()
{
    static const pt::ptime begin(gr::date(2000, 1, 1));
    return begin;
}

// An exclusive bound: the last microsecond of 2099 is accepted, so a valid date can lie up to
// 999999 microseconds after Max().
const pt::ptime& HorizonEnd()
{
    static const pt::ptime end(gr::date(2100, 1, 1));
    return end;
}

[[noreturn]] void ThrowOutOfRange()
{
    HL_THROW(Exception(ExceptionCode::DATE_OUT_OF_RANGE));
}

// Truncates toward zero; a value outside the 64-bit range raises boost's
// numeric-conversion overflow.
std::int64_t TruncateToInt64(double value)
{
    // NaN compares false with both limits below and would otherwise reach the cast, which is
    // undefined for it.
    if (std::isnan(value)) {
        ThrowOutOfRange();
    }
    // 2^63 is exactly representable; every double below it fits.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit) {
        HL_THROW(boost::numeric::positive_overflow());
    }
    // Strictly less, because -2^63 itself fits in 64 bits while +2^63 does not.
    if (value < -limit) {
        HL_THROW(boost::numeric::negative_overflow());
    }
    return static_cast<std::int64_t>(value);
}

double Seconds(const Date& date)
{
    return static_cast<double>(date.GetAbsoluteSeconds());
}

} // namespace

Date::Date(const pt::ptime& time)
    : Date()
{
    SetTime(time);
}

Date::Date(int year, int month, int day, int hour, int minute, int second)
    : Date()
{
    // Checked in the order boost.date_time checks them: day, month, year,
    // then whether the month has that day.
    if (day < 1 || day > 31) {
        HL_THROW(Exception(ExceptionCode::BAD_DAY_OF_MONTH));
    }
    if (month < 1 || month > 12) {
        HL_THROW(gr::bad_month());
    }
    // Must precede the casts: an unsigned short wraps, so the year 67560 would otherwise turn into
    // 2024.
    if (year < 1400 || year > 9999) {
        HL_THROW(gr::bad_year());
    }
    const auto y = static_cast<unsigned short>(year);
    const auto m = static_cast<unsigned short>(month);
    if (day > gr::gregorian_calendar::end_of_month_day(y, m)) {
        HL_THROW(Exception(ExceptionCode::BAD_DAY_OF_MONTH));
    }
    const gr::date calendarDay(y, m, static_cast<unsigned short>(day));
    // A negative part makes the whole time of day negative, as boost does.
    const pt::time_duration timeOfDay(hour, minute, second);
    // The carry is judged with the rest: 2099-12-31 23:59:60 becomes 2100-01-01 00:00:00 and is
    // refused.
    SetTime(pt::ptime(calendarDay, timeOfDay));
}

Date::Date(const gr::date& day)
    : Date()
{
    SetTime(pt::ptime(day));
}

void Date::SetTime(const pt::ptime& time)
{
    // Tested first because not-a-date-time is also special and would be refused by the next check,
    // which is meant for the infinities.
    if (time.is_not_a_date_time()) {
        m_time = time;
        return;
    }
    if (time.is_special() || time < HorizonBegin() || !(time < HorizonEnd())) {
        ThrowOutOfRange();
    }
    m_time = time;
}

const Date& Date::Min()
{
    static const Date min(2000, 1, 1, 0, 0, 0);
    return min;
}

const Date& Date::Max()
{
    static const Date max(2099, 12, 31, 23, 59, 59);
    return max;
}

Date Date::Now()
{
    return Date(pt::second_clock::universal_time());
}

Date Date::ToLocalTime() const
{
    if (!IsValid()) {
        return *this;
    }
    // The zone offset can push a date near the edge out of the horizon, and the constructor then
    // throws: 2000-01-01 02:00 UTC is still 1999 in a zone five hours behind.
    return Date(boost::date_time::c_local_adjustor<pt::ptime>::utc_to_local(m_time));
}

int Date::GetYear() const
{
    return m_time.date().year();
}

int Date::GetMonth() const
{
    return m_time.date().month();
}

int Date::GetDay() const
{
    return m_time.date().day();
}

WeekDay Date::GetDayOfWeek() const
{
    // The cast needs WeekDay to number the days as boost does, from Sunday 0 to Saturday 6.
    return static_cast<WeekDay>(m_time.date().day_of_week().as_number());
}

int Date::GetHour() const
{
    return static_cast<int>(m_time.time_of_day().hours());
}

int Date::GetMinute() const
{
    return static_cast<int>(m_time.time_of_day().minutes());
}

int Date::GetSecond() const
{
    return static_cast<int>(m_time.time_of_day().seconds());
}

gr::date Date::GetDate() const
{
    return m_time.date();
}

std::int64_t Date::GetAbsoluteSeconds() const
{
    // Inside the horizon the count is positive, 946684800 at its begin, so truncation toward zero
    // rounds down.
    return (m_time - Epoch()).ticks() / TICKS_PER_SECOND;
}

Date Date::FromAbsoluteSeconds(std::int64_t seconds)
{
    // Counts whose microseconds leave the 64-bit range are infinities, which
    // the horizon refuses like any other value outside it.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / TICKS_PER_SECOND;
    if (seconds > limit || seconds < -limit) {
        ThrowOutOfRange();
    }
    return Date(Epoch() + pt::microseconds(seconds * TICKS_PER_SECOND));
}

Date& Date::operator+=(const TimeDuration& duration)
{
    const pt::time_duration& d = duration.GetDuration();
    // Special values skip the size test because their ticks are markers, not lengths. The sum then
    // decides: an infinite duration is refused by SetTime, a not-a-date-time duration makes the
    // date not-a-date-time.
    if (!m_time.is_special() && !d.is_special() && (d.ticks() > MAX_SHIFT_TICKS || d.ticks() < -MAX_SHIFT_TICKS)) {
        ThrowOutOfRange();
    }
    SetTime(m_time + d);
    return *this;
}

Date& Date::operator-=(const TimeDuration& duration)
{
    return *this += -duration;
}

Date& Date::AddDays(int days)
{
    // Checked before the duration is built: a huge count would overflow it,
    // also on not-a-date-time, which stays as it is.
    if (!IsValid()) {
        return *this;
    }
    if (days > MAX_SHIFT_DAYS || days < -MAX_SHIFT_DAYS) {
        ThrowOutOfRange();
    }
    return *this += TimeDuration(pt::hours(std::int64_t(24) * days));
}

Date& Date::SubtractDays(int days)
{
    if (!IsValid()) {
        return *this;
    }
    // The count is checked before it is used; passing -days to AddDays would overflow for the
    // smallest int.
    if (days > MAX_SHIFT_DAYS || days < -MAX_SHIFT_DAYS) {
        ThrowOutOfRange();
    }
    return *this -= TimeDuration(pt::hours(std::int64_t(24) * days));
}

// Takes 64 bits so that callers can negate an int or multiply it by 12 without overflow; the range
// check then makes the narrowing to int below lossless.
void Date::AddMonthsChecked(std::int64_t months)
{
    if (!IsValid()) {
        return;
    }
    if (months > MAX_SHIFT_MONTHS || months < -MAX_SHIFT_MONTHS) {
        ThrowOutOfRange();
    }
    gr::date day;
    try {
        // Boost clips the day and keeps month ends: 2024-01-31 plus one month is 2024-02-29, and
        // one more gives 2024-03-31.
        day = m_time.date() + gr::months(static_cast<int>(months));
    } catch (const std::out_of_range&) {
        ThrowOutOfRange();
    }
    SetTime(pt::ptime(day, m_time.time_of_day()));
}

Date& Date::AddMonths(int months)
{
    AddMonthsChecked(months);
    return *this;
}

Date& Date::SubtractMonths(int months)
{
    AddMonthsChecked(-std::int64_t(months));
    return *this;
}

Date& Date::AddYears(int years)
{
    AddMonthsChecked(std::int64_t(12) * years);
    return *this;
}

Date& Date::SubtractYears(int years)
{
    AddMonthsChecked(std::int64_t(-12) * years);
    return *this;
}

Date Date::GetDayStart() const
{
    if (!IsValid()) {
        return *this;
    }
    return Date(pt::ptime(m_time.date()));
}

// Strictly later than the date, even at midnight. On 2099-12-31 it throws, since the next day lies
// outside the horizon.
Date Date::GetNextDayStart() const
{
    Date next(*this);
    next.AddDays(1);
    return next.GetDayStart();
}

Date Date::GetNextHourStart() const
{
    Date next(*this);
    next += TimeDuration(pt::hours(1));
    return RoundDown(next, Interval::Hour, SUN);
}

Date Date::GetNextMonthStart() const
{
    Date next(*this);
    // Relies on AddMonths clipping the day: 2024-01-31 moves to 2024-02-29 and rounds down to
    // 2024-02-01, where adding 31 days would have skipped February.
    next.AddMonths(1);
    return RoundDown(next, Interval::Month, SUN);
}

Date Date::GetNextWeekStart(WeekDay firstDayOfWeek) const
{
    Date next(*this);
    next.AddDays(7);
    return RoundDown(next, Interval::Week, firstDayOfWeek);
}

Date operator+(Date date, const TimeDuration& duration)
{
    return date += duration;
}

Date operator-(Date date, const TimeDuration& duration)
{
    return date -= duration;
}

TimeDuration operator-(const Date& a, const Date& b)
{
    return TimeDuration(a.GetTime() - b.GetTime());
}

std::ostream& operator<<(std::ostream& stream, const Date& date)
{
    return stream << date.GetTime();
}

Date& operator++(Date& date)
{
    return date += TimeDuration(pt::microseconds(1));
}

Date& operator--(Date& date)
{
    return date -= TimeDuration(pt::microseconds(1));
}

Date Interpolate(const Date& d0, const Date& d1, double t)
{
    // The fraction of a second is cut off, not rounded, and a result outside the horizon throws.
    return Date::FromAbsoluteSeconds(TruncateToInt64(hl::utils::Interpolate(Seconds(d0), Seconds(d1), t)));
}

Date MapValueToDate(double x, double x0, double x1, const Date& d0, const Date& d1)
{
    return Date::FromAbsoluteSeconds(TruncateToInt64(hl::utils::Interpolate(x, x0, x1, Seconds(d0), Seconds(d1))));
}

double MapDateToValue(const Date& d, const Date& d0, const Date& d1, double x0, double x1)
{
    return hl::utils::Interpolate(Seconds(d), Seconds(d0), Seconds(d1), x0, x1);
}

bool Overlaps(const Date& begin1, const Date& end1, const Date& begin2, const Date& end2)
{
    // Validity has to be tested explicitly: not-a-date-time sorts after valid dates, so an invalid
    // end would act as an endless interval. Intervals that only touch do not overlap, since both
    // comparisons are strict.
    return begin1.IsValid() && end1.IsValid() && begin2.IsValid() && end2.IsValid() && begin2 < end1 &&
           begin1 < end2;
}

} // namespace hl::date
