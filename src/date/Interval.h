#pragma once

#include "date/Date.h"
#include "date/WeekDay.h"

#include <vector>

namespace hl::date {

// Units of the time scales, used for rounding, grouping and axes.
enum class Interval : int {
    Invalid = -1,
    Second = 0,
    Minute = 1,
    Hour = 2,
    Day = 3,
    Week = 4,
    Month = 5,
    Quarter = 6,
    HalfYear = 7,
    Year = 8,
    Decade = 9,
    Max = 10,
};

// The start of the interval that contains the date; Date::Min when that start
// lies before the horizon.
Date RoundDown(const Date& date, Interval interval, WeekDay firstDayOfWeek);
// The start of the next interval (the date itself when keepIfRounded and it
// already is a start); Date::Max when that start lies beyond the horizon.
Date RoundUp(const Date& date, Interval interval, WeekDay firstDayOfWeek, bool keepIfRounded);
// The interval starts within [begin, end), plus end itself when it is Date::Max.
// The interval must be Minute or coarser.
std::vector<Date> GetIntervalBoundaries(const Date& begin, const Date& end, Interval interval, WeekDay firstDayOfWeek);

} // namespace hl::date
