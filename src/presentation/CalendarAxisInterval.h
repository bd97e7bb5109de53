#pragma once

// The kinds of row a calendar axis can draw: the time scales of the Gantt,
// time-location and resource graph views.

#include "utils/EnumNames.h"

#include <array>
#include <cstdint>

namespace hl::presentation {

// Stored as its number: never renumber.
enum class CalendarAxisInterval : std::int32_t {
    None = 0,
    Automatic = 1,
    Hour = 2,
    WeekdayNarrow = 3,
    Weekday = 4,
    Day = 5,
    DayMonthYear = 6,
    Week = 7,
    WeekMonth = 8,
    WeekMonthYear = 9,
    WeekNumber = 10,
    WeekNumberYear = 11,
    MonthNarrow = 12,
    Month = 13,
    MonthYear = 14,
    Quarter = 15,
    QuarterYear = 16,
    Half = 17,
    HalfYear = 18,
    Year = 19,
    Decade = 20,
    // The end marker; offered to nobody.
    Max = 21,
};

constexpr auto EnumNames(CalendarAxisInterval)
{
    using enum CalendarAxisInterval;
    return std::to_array<utils::EnumName<CalendarAxisInterval>>({{None, "None"}, {Automatic, "Automatic"},
        {Hour, "Hour"}, {WeekdayNarrow, "WeekdayNarrow"}, {Weekday, "Weekday"}, {Day, "Day"},
        {DayMonthYear, "DayMonthYear"}, {Week, "Week"}, {WeekMonth, "WeekMonth"}, {WeekMonthYear, "WeekMonthYear"},
        {WeekNumber, "WeekNumber"}, {WeekNumberYear, "WeekNumberYear"}, {MonthNarrow, "MonthNarrow"},
        {Month, "Month"}, {MonthYear, "MonthYear"}, {Quarter, "Quarter"}, {QuarterYear, "QuarterYear"},
        {Half, "Half"}, {HalfYear, "HalfYear"}, {Year, "Year"}, {Decade, "Decade"}, {Max, "Max"}});
}

} // namespace hl::presentation
