/*
 * Rounds dates to units of the time scale and lists the unit starts in a range. Rounding down cuts
 * the date and time fields back to the start of the unit; rounding up first steps one unit ahead
 * and then rounds down. The arithmetic runs on boost times and is clamped to the horizon only at
 * the end. The boundary list is built by rounding begin down once and then rounding up repeatedly.
 */
#include "date/Interval.h"

#include "utils/Exception.h"

namespace hl::date {

namespace pt = boost::posix_time;
namespace gr = boost::gregorian;

namespace {

// Works on the plain boost time, which reaches beyond the horizon, so that
// the public functions can clamp to Date::Min and Date::Max without throwing.
pt::ptime RoundDownTime(const pt::ptime& time, Interval interval, WeekDay firstDayOfWeek)
{
    const gr::date day = time.date();
    const pt::time_duration timeOfDay = time.time_of_day();
    const gr::date::ymd_type ymd = day.year_month_day();
    switch (interval) {
    case Interval::Second: return time;
    case Interval::Minute: return pt::ptime(day, pt::hours(timeOfDay.hours()) + pt::minutes(timeOfDay.minutes()));
    case Interval::Hour: return pt::ptime(day, pt::hours(timeOfDay.hours()));
    case Interval::Day: return pt::ptime(day);
    case Interval::Week: {
        HL_ASSERT(firstDayOfWeek < WEEKDAY_MAX);
        // Adding 7 keeps the difference from going negative before the remainder: a Sunday (0) in
        // a week that starts on Monday (1) goes back 6 days.
        const int back = (day.day_of_week().as_number() - firstDayOfWeek + 7) % 7;
        return pt::ptime(day - gr::days(back));
    }
    case Interval::Month: return pt::ptime(gr::date(ymd.year, ymd.month, 1));
    // Integer division drops the months into the quarter: August gives (8 - 1) / 3 * 3 + 1 = 7, so
    // July.
    case Interval::Quarter: return pt::ptime(gr::date(ymd.year, (ymd.month - 1) / 3 * 3 + 1, 1));
    case Interval::HalfYear: return pt::ptime(gr::date(ymd.year, (ymd.month - 1) / 6 * 6 + 1, 1));
    case Interval::Year: return pt::ptime(gr::date(ymd.year, 1, 1));
    case Interval::Decade: return pt::ptime(gr::date(ymd.year / 10 * 10, 1, 1));
    case Interval::Invalid:
    case Interval::Max: break;
    }
    HL_ASSERT(false);
}

pt::ptime AddMonths(const pt::ptime& time, int months)
{
    // Boost keeps the result inside the target month: 31 January plus one month is the last day of
    // February, so rounding up from it cannot skip to March.
    return pt::ptime(time.date() + gr::months(months), time.time_of_day());
}

} // namespace

Date RoundDown(const Date& date, Interval interval, WeekDay firstDayOfWeek)
{
    if (!date.IsValid()) {
        return date;
    }
    const pt::ptime result = RoundDownTime(date.GetTime(), interval, firstDayOfWeek);
    if (result < Date::Min().GetTime()) {
        return Date::Min();
    }
    return Date(result);
}

Date RoundUp(const Date& date, Interval interval, WeekDay firstDayOfWeek, bool keepIfRounded)
{
    if (!date.IsValid()) {
        return date;
    }
    const pt::ptime& time = date.GetTime();
    // Date::Min can count as rounded even in mid-interval, because RoundDown clamps to it.
    if (keepIfRounded && RoundDown(date, interval, firstDayOfWeek) == date) {
        return date;
    }
    pt::ptime next;
    switch (interval) {
    case Interval::Second: return date;
    case Interval::Minute: next = time + pt::minutes(1); break;
    case Interval::Hour: next = time + pt::hours(1); break;
    case Interval::Day: next = time + pt::hours(24); break;
    case Interval::Week: next = time + pt::hours(24 * 7); break;
    case Interval::Month: next = AddMonths(time, 1); break;
    case Interval::Quarter: next = AddMonths(time, 3); break;
    case Interval::HalfYear: next = AddMonths(time, 6); break;
    case Interval::Year: next = AddMonths(time, 12); break;
    case Interval::Decade: next = AddMonths(time, 120); break;
    case Interval::Invalid:
    case Interval::Max: HL_ASSERT(false);
    }
    // The step lands somewhere inside the next interval, and this finds its start: 10:42 plus one
    // hour is 11:42, which becomes 11:00.
    const pt::ptime result = RoundDownTime(next, interval, firstDayOfWeek);
    if (result > Date::Max().GetTime()) {
        return Date::Max();
    }
    return Date(result);
}

std::vector<Date> GetIntervalBoundaries(const Date& begin, const Date& end, Interval interval, WeekDay firstDayOfWeek)
{
    // With seconds the walk would not advance.
    HL_ASSERT(interval != Interval::Second);
    std::vector<Date> result;
    Date d = RoundDown(begin, interval, firstDayOfWeek);
    while (d < end) {
        // The first value is the start of the interval that holds begin and may lie before it.
        if (!(d < begin)) {
            result.push_back(d);
        }
        // The walk stands on a start already, so keepIfRounded must be false or it would not move
        // on.
        const Date next = RoundUp(d, interval, firstDayOfWeek, false);
        if (!(d < next)) {
            // Rounding stops at Date::Max; an end beyond it must not hold the walk.
            break;
        }
        d = next;
    }
    if (end == Date::Max()) {
        result.push_back(end);
    }
    return result;
}

} // namespace hl::date
