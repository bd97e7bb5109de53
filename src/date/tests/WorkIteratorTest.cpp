/*
 * Walks a calendar of office hours from one work boundary to the next and derives holidays and
 * work periods from it. The interval passed to GetHolidays decides how long a gap must be to
 * count: by day only whole free days do, by second every night does. GetWorkPeriods gives what
 * lies between those holidays. Further tests cover both ends of the horizon, a calendar with no
 * work and one with nothing but work.
 */
#include "date/Calendar.h"
#include "date/Exception.h"
#include "date/ExceptionGenerator.h"
#include "date/WorkIterator.h"

#include "OfficeCalendar.h"

#include <gtest/gtest.h>

namespace hl::date {
namespace {

// 2024-05-15 is a Wednesday.
const Date Wed08(2024, 5, 15, 8, 0, 0);
const Date Wed10(2024, 5, 15, 10, 0, 0);
const Date Wed12(2024, 5, 15, 12, 0, 0);
const Date Wed16(2024, 5, 15, 16, 0, 0);
const Date Thu08(2024, 5, 16, 8, 0, 0);
const Date Sat00(2024, 5, 18);
const Date Mon00(2024, 5, 20);
const Date NextWed12(2024, 5, 22, 12, 0, 0);

// Each test gets a new calendar, so changes made in one do not reach another.
class OfficeTest : public ::testing::Test {
protected:
    OfficeTest() { test::MakeOffice(calendar); }
    Calendar calendar;
};

TEST_F(OfficeTest, IteratorStepsBetweenBoundaries)
{
    WorkIterator i(Wed10, calendar);
    // 10:00 is inside the 08:00 to 16:00 span, so it is work but not a boundary.
    EXPECT_TRUE(i.IsAtWork());
    EXPECT_FALSE(i.IsOnTheEdge());
    ++i;
    EXPECT_EQ(*i, Wed16);
    // The end of a span is excluded, so 16:00 is a boundary that is no longer at work, while a
    // start such as 08:00 is.
    EXPECT_FALSE(i.IsAtWork());
    EXPECT_TRUE(i.IsOnTheEdge());
    ++i;
    EXPECT_EQ(*i, Thu08);
    EXPECT_TRUE(i.IsAtWork());
    --i;
    EXPECT_EQ(*i, Wed16);

    WorkIterator j(Wed10, calendar);
    --j;
    EXPECT_EQ(*j, Wed08);
    EXPECT_TRUE(j.IsAtWork());
}

TEST_F(OfficeTest, IteratorStopsAtTheHorizon)
{
    WorkIterator last(Date::Max(), calendar);
    EXPECT_TRUE(last.IsMax());
    try {
        ++last;
        FAIL() << "stepped past Date::Max";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetCode(), ExceptionCode::DATE_OUT_OF_RANGE);
    }
    // The failed step must leave the iterator where it was.
    EXPECT_TRUE(last.IsMax());

    WorkIterator first(Date::Min(), calendar);
    EXPECT_TRUE(first.IsMin());
    EXPECT_THROW(--first, Exception);
    EXPECT_TRUE(first.IsMin());

    // 2000-01-01 is a Saturday: the first boundary is Monday's start of work.
    ++first;
    EXPECT_EQ(*first, Date(2000, 1, 3, 8, 0, 0));
    // No boundary lies before the first start of work, so going back ends at Date::Min.
    --first;
    EXPECT_TRUE(first.IsMin());

    Calendar empty;
    // A new calendar is all work, so its generators have to be removed to get one without any. It
    // then has no boundaries, and a step runs straight to the end of the horizon.
    empty.ClearGenerators();
    WorkIterator nothing(Wed10, empty);
    ++nothing;
    EXPECT_TRUE(nothing.IsMax());
    --nothing;
    EXPECT_TRUE(nothing.IsMin());

    EXPECT_THROW(WorkIterator(Date(), calendar), std::runtime_error);
}

TEST_F(OfficeTest, HolidaysByDayAndBySecond)
{
    using Periods = std::vector<Period>;
    // No night fills a whole day, so only the weekend remains.
    EXPECT_EQ(GetHolidays(calendar, Wed12, NextWed12, Interval::Day, MON), (Periods{{Sat00, Mon00}}));

    const Periods nights = GetHolidays(calendar, Wed12, NextWed12, Interval::Second, MON);
    // The five gaps are the nights after Wednesday, Thursday, Monday and Tuesday, and the stretch
    // from Friday 16:00 to Monday 08:00.
    ASSERT_EQ(nights.size(), 5u);
    EXPECT_EQ(nights.front(), Period(Wed16, Thu08));
    EXPECT_EQ(nights[2], Period(Date(2024, 5, 17, 16, 0, 0), Date(2024, 5, 20, 8, 0, 0)));
    EXPECT_EQ(nights.back(), Period(Date(2024, 5, 21, 16, 0, 0), Date(2024, 5, 22, 8, 0, 0)));

    // No full week is free, so nothing is found.
    EXPECT_TRUE(GetHolidays(calendar, Wed12, NextWed12, Interval::Week, MON).empty());
}

TEST_F(OfficeTest, WorkPeriodsLieBetweenHolidays)
{
    using Periods = std::vector<Period>;
    // Nights are no holidays by day, so they count as part of the work periods.
    EXPECT_EQ(GetWorkPeriods(calendar, Wed12, NextWed12, Interval::Day, MON),
              (Periods{{Wed12, Sat00}, {Mon00, NextWed12}}));

    // A holiday reaching past the end is clipped; the work periods end before it.
    const Date sat12(2024, 5, 18, 12, 0, 0);
    EXPECT_EQ(GetHolidays(calendar, Wed12, sat12, Interval::Day, MON), (Periods{{Sat00, sat12}}));
    EXPECT_EQ(GetWorkPeriods(calendar, Wed12, sat12, Interval::Day, MON), (Periods{{Wed12, Sat00}}));

    // Beginning inside a holiday, the first period is the first work.
    EXPECT_EQ(GetWorkPeriods(calendar, sat12, NextWed12, Interval::Day, MON), (Periods{{Mon00, NextWed12}}));

    const Calendar always;
    EXPECT_TRUE(GetHolidays(always, Wed12, NextWed12, Interval::Day, MON).empty());
    EXPECT_EQ(GetWorkPeriods(always, Wed12, NextWed12, Interval::Day, MON), (Periods{{Wed12, NextWed12}}));
}

TEST_F(OfficeTest, HolidaysUpToTheEndOfTheHorizon)
{
    const Date begin(2099, 12, 20);
    const auto holidays = GetHolidays(calendar, begin, Date::Max(), Interval::Day, MON);
    ASSERT_FALSE(holidays.empty());
    // December 26, 2099 is a Saturday; the days from Monday the 28th on are workdays.
    EXPECT_EQ(holidays.back(), Period(Date(2099, 12, 26), Date(2099, 12, 28)));

    Calendar empty;
    empty.ClearGenerators();
    EXPECT_EQ(GetHolidays(empty, begin, Date::Max(), Interval::Second, MON),
              (std::vector<Period>{{begin, Date::Max()}}));
    EXPECT_TRUE(GetWorkPeriods(empty, begin, Date::Max(), Interval::Second, MON).empty());
}

TEST_F(OfficeTest, ChangedHandlerSeesNewHolidays)
{
    signals::Observer observer;
    std::vector<Period> seen;
    // The handler queries the calendar while it is being notified, so the signal has to come after
    // the new generator has taken effect.
    calendar.changed.Connect(observer,
                             [&] { seen = GetHolidays(calendar, Wed12, NextWed12, Interval::Day, MON); });
    auto holiday = std::make_unique<ExceptionGenerator>();
    holiday->SetBegin(Date(2024, 5, 21));
    holiday->SetEnd(Date(2024, 5, 22));
    // The exception must be applied after the office week, or the week would write Tuesday's hours
    // back. It has no spans, which makes May 21 a holiday.
    calendar.InsertGenerator(std::move(holiday), -1);
    EXPECT_EQ(seen, (std::vector<Period>{{Sat00, Mon00}, {Date(2024, 5, 21), Date(2024, 5, 22)}}));
}

} // namespace
} // namespace hl::date
