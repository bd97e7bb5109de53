#pragma once

#include "date/TimeDuration.h"
#include "date/WeekDay.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/icl/type_traits/difference_type_of.hpp>
#include <boost/icl/type_traits/identity_element.hpp>
#include <boost/icl/type_traits/is_discrete.hpp>
#include <boost/icl/type_traits/size_type_of.hpp>

#include <compare>
#include <cstdint>
#include <iosfwd>

namespace hl::date {

// A point in time in microseconds (UTC). Holds either not-a-date-time or an
// instant from 2000-01-01 00:00:00 to 2099-12-31 23:59:59.999999; anything
// else, infinities included, is refused with DATE_OUT_OF_RANGE and the date
// keeps its former value.
class Date {
public:
    // Not-a-date-time. Inline and constant: memo tables and arrays of dates
    // build many of these.
    constexpr Date() noexcept
        : m_time(boost::posix_time::not_a_date_time)
    {
    }
    explicit Date(const boost::posix_time::ptime& time);
    // Hours, minutes and seconds beyond their usual range carry into the
    // following days; a day the month does not have raises BAD_DAY_OF_MONTH.
    Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // That day at 00:00:00.
    explicit Date(const boost::gregorian::date& day);

    void SetTime(const boost::posix_time::ptime& time);
    constexpr const boost::posix_time::ptime& GetTime() const noexcept { return m_time; }

    constexpr bool IsValid() const noexcept { return !m_time.is_special(); }

    // The horizon: 2000-01-01 00:00:00 and 2099-12-31 23:59:59.
    static const Date& Min();
    static const Date& Max();

    // The current UTC time in whole seconds.
    static Date Now();
    // The same instant in the operating system's local time zone.
    Date ToLocalTime() const;

    // Parts of a valid date; meaningless for not-a-date-time.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    WeekDay GetDayOfWeek() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    boost::gregorian::date GetDate() const;

    // Seconds since 1970-01-01 00:00:00, truncated toward zero.
    std::int64_t GetAbsoluteSeconds() const;
    static Date FromAbsoluteSeconds(std::int64_t seconds);

    Date& operator+=(const TimeDuration& duration);
    Date& operator-=(const TimeDuration& duration);

    Date& AddDays(int days);
    Date& SubtractDays(int days);
    // Calendar months: the day is clipped to the target month, and the last
    // day of a month stays the last day. The time of day is kept.
    Date& AddMonths(int months);
    Date& SubtractMonths(int months);
    Date& AddYears(int years);
    Date& SubtractYears(int years);

    Date GetDayStart() const;
    Date GetNextDayStart() const;
    Date GetNextHourStart() const;
    Date GetNextMonthStart() const;
    Date GetNextWeekStart(WeekDay firstDayOfWeek) const;

    // Not-a-date-time equals itself and sorts after every valid date.
    friend bool operator==(const Date& a, const Date& b) noexcept { return a.m_time == b.m_time; }
    friend std::strong_ordering operator<=>(const Date& a, const Date& b) noexcept
    {
        const bool aValid = a.IsValid();
        const bool bValid = b.IsValid();
        if (aValid && bValid) {
            return a.m_time < b.m_time   ? std::strong_ordering::less
                   : b.m_time < a.m_time ? std::strong_ordering::greater
                                         : std::strong_ordering::equal;
        }
        return aValid == bValid ? std::strong_ordering::equal
                                : (aValid ? std::strong_ordering::less : std::strong_ordering::greater);
    }

private:
    void AddMonthsChecked(std::int64_t months);

    boost::posix_time::ptime m_time;
};

Date operator+(Date date, const TimeDuration& duration);
Date operator-(Date date, const TimeDuration& duration);
// Not-a-date-time when either date is not-a-date-time.
TimeDuration operator-(const Date& a, const Date& b);

// boost.date_time's default form, e.g. 2024-Jan-05 10:00:00.
std::ostream& operator<<(std::ostream& stream, const Date& date);

// Step by one microsecond, as Boost ICL expects of a discrete domain.
Date& operator++(Date& date);
Date& operator--(Date& date);

// The date at fraction t from d0 to d1, in whole seconds.
Date Interpolate(const Date& d0, const Date& d1, double t);
// The linear map between numbers and dates used by the graphical views.
Date MapValueToDate(double x, double x0, double x1, const Date& d0, const Date& d1);
double MapDateToValue(const Date& d, const Date& d0, const Date& d1, double x0, double x1);
// True when all four dates are valid and [begin1, end1) meets [begin2, end2).
bool Overlaps(const Date& begin1, const Date& end1, const Date& begin2, const Date& end2);

} // namespace hl::date

// Boost ICL traits, matching those Boost gives ptime, so that a Date can be
// the domain of interval sets and maps.
namespace boost::icl {

template <>
struct is_discrete<hl::date::Date> {
    using type = is_discrete;
    static constexpr bool value = true;
};

template <>
struct identity_element<hl::date::Date> {
    static hl::date::Date value() { return hl::date::Date::Min(); }
    hl::date::Date operator()() const { return value(); }
};

template <>
struct has_difference<hl::date::Date> {
    using type = has_difference;
    static constexpr bool value = true;
};

template <>
struct difference_type_of<hl::date::Date> {
    using type = hl::date::TimeDuration;
};

template <>
struct size_type_of<hl::date::Date> {
    using type = hl::date::TimeDuration;
};

} // namespace boost::icl
