/*
 * Checks rounding of dates down and up to interval boundaries, and the listing of boundaries
 * between two dates. Rounding is held inside the horizon: a result that would fall outside becomes
 * Date::Min or Date::Max. The boundary lists depend on that limit, since the walk has to end
 * there.
 */
#include "date/Exception.h"
#include "date/Interval.h"

#include <gtest/gtest.h>

namespace hl::date {
namespace {

// One row of the RoundDown table; firstDayOfWeek only affects the Week rows.
struct RoundCase {
    Date date;
    Interval interval;
    WeekDay firstDayOfWeek;
    Date down;
};

TEST(Interval, RoundDown)
{
    const Date wed(2024, 5, 15, 13, 45, 30);
    // The Week rows show the effect of the first day: from Wednesday the 15th, a Monday start
    // gives the 13th, a Sunday start the 12th and a Wednesday start the 15th itself. Quarters and
    // half years start in January or July among others, so August rounds to July 1 for both.
    const RoundCase cases[] = {
        {wed, Interval::Second, MON, wed},
        {wed, Interval::Minute, MON, Date(2024, 5, 15, 13, 45, 0)},
        {wed, Interval::Hour, MON, Date(2024, 5, 15, 13, 0, 0)},
        {wed, Interval::Day, MON, Date(2024, 5, 15)},
        {wed, Interval::Week, MON, Date(2024, 5, 13)},
        {wed, Interval::Week, SUN, Date(2024, 5, 12)},
        {wed, Interval::Week, WED, Date(2024, 5, 15)},
        {wed, Interval::Month, MON, Date(2024, 5, 1)},
        {Date(2024, 8, 20), Interval::Quarter, MON, Date(2024, 7, 1)},
        {Date(2024, 8, 20), Interval::HalfYear, MON, Date(2024, 7, 1)},
        {Date(2024, 3, 20), Interval::HalfYear, MON, Date(2024, 1, 1)},
        {Date(2024, 8, 20), Interval::Year, MON, Date(2024, 1, 1)},
        {Date(2024, 8, 20), Interval::Decade, MON, Date(2020, 1, 1)},
        // 2000-01-01 is a Saturday: its week would start before the horizon.
        {Date(2000, 1, 1, 10, 0, 0), Interval::Week, MON, Date::Min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundDown(c.date, c.interval, c.firstDayOfWeek), c.down)
            << c.date << " interval " << static_cast<int>(c.interval);
    }
}

TEST(Interval, RoundUp)
{
    const Date monday(2024, 5, 13);
    // The last argument decides what happens to a date already on a boundary: true keeps it, false
    // moves it on to the next one.
    EXPECT_EQ(RoundUp(monday, Interval::Day, MON, true), monday);
    EXPECT_EQ(RoundUp(monday, Interval::Day, MON, false), Date(2024, 5, 14));
    // Off a boundary the flag makes no difference; the date moves up to the next Monday.
    EXPECT_EQ(RoundUp(Date(2024, 5, 15, 13, 0, 0), Interval::Week, MON, true), Date(2024, 5, 20));
    EXPECT_EQ(RoundUp(Date(2024, 1, 31, 1, 0, 0), Interval::Month, MON, false), Date(2024, 2, 1));
    EXPECT_EQ(RoundUp(Date(2024, 8, 20), Interval::Quarter, MON, false), Date(2024, 10, 1));
    EXPECT_EQ(RoundUp(Date(2024, 8, 20), Interval::Decade, MON, false), Date(2030, 1, 1));
    // For seconds the date comes back as it is, even with false.
    EXPECT_EQ(RoundUp(monday, Interval::Second, MON, false), monday);
    // The next boundary lies beyond the horizon.
    EXPECT_EQ(RoundUp(Date(2099, 12, 31, 12, 0, 0), Interval::Day, MON, false), Date::Max());
    // The next decade would begin in 2100, so the result is held at Date::Max.
    EXPECT_EQ(RoundUp(Date(2095, 1, 1, 12, 0, 0), Interval::Decade, MON, false), Date::Max());
    EXPECT_EQ(RoundUp(Date::Max(), Interval::Minute, MON, true), Date::Max());
}

TEST(Interval, InvalidIntervalFails)
{
    // Both ends of the enum are refused, as is a first day of the week that is out of range.
    EXPECT_THROW(RoundDown(Date(2024, 1, 1), Interval::Invalid, MON), std::runtime_error);
    EXPECT_THROW(RoundUp(Date(2024, 1, 1), Interval::Max, MON, false), std::runtime_error);
    EXPECT_THROW(RoundDown(Date(2024, 1, 1), Interval::Week, WEEKDAY_MAX), std::runtime_error);
}

TEST(Interval, Boundaries)
{
    const auto days = GetIntervalBoundaries(Date(2024, 5, 15, 13, 0, 0), Date(2024, 5, 17), Interval::Day, MON);
    // Begin at 13:00 is not a boundary, so the list starts on the 16th; the end on the 17th is
    // excluded.
    EXPECT_EQ(days, std::vector<Date>{Date(2024, 5, 16)});

    const auto months = GetIntervalBoundaries(Date(2024, 1, 1), Date(2024, 4, 1), Interval::Month, MON);
    // A begin that is a boundary itself is included, while April 1 is left out as the end.
    EXPECT_EQ(months, (std::vector<Date>{Date(2024, 1, 1), Date(2024, 2, 1), Date(2024, 3, 1)}));

    const auto last = GetIntervalBoundaries(Date(2099, 12, 30, 12, 0, 0), Date::Max(), Interval::Day, MON);
    // At the horizon the rule differs: Date::Max closes the list although it equals the end.
    EXPECT_EQ(last, (std::vector<Date>{Date(2099, 12, 31), Date::Max()}));

    // An end within the last second of the horizon must not hold the walk at Date::Max.
    Date lateEnd = Date::Max();
    // RoundUp returns Date::Max for Date::Max, so a loop that only waited to reach this later end
    // would go on forever. Date::Max must appear once.
    lateEnd += TimeDuration(boost::posix_time::milliseconds(500));
    EXPECT_EQ(GetIntervalBoundaries(Date(2099, 12, 31, 22, 0, 0), lateEnd, Interval::Hour, MON),
              (std::vector<Date>{Date(2099, 12, 31, 22, 0, 0), Date(2099, 12, 31, 23, 0, 0), Date::Max()}));

    // Listing boundaries second by second is refused.
    EXPECT_THROW(GetIntervalBoundaries(Date(2024, 1, 1), Date(2024, 1, 2), Interval::Second, MON),
                 std::runtime_error);
}

} // namespace
} // namespace hl::date
