/*
 * Pins down Date, a point in time that is either within the years 2000 to 2099 or not a date-time.
 * The tests go from construction and its error codes through arithmetic, month steps, conversion
 * to seconds and ordering to its use in Boost interval containers. Two rules run through them: a
 * change that would leave the range throws and keeps the former value, and an invalid operand
 * gives an invalid result without throwing. Many cases sit one step on either side of a limit.
 */
#include "date/Date.h"
#include "date/Exception.h"
#include "utils/tests/ThrownText.h"

#include <boost/icl/interval_map.hpp>
#include <boost/icl/interval_set.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace hl::date {
namespace {

namespace pt = boost::posix_time;

// Runs f and returns the code of the Exception it throws. Other exception types pass through and
// fail the test, and when nothing is thrown a failure is recorded and a value that matches none of
// the expected codes is returned.
ExceptionCode CodeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.GetCode();
    }
    ADD_FAILURE() << "no hl::date::Exception";
    return static_cast<ExceptionCode>(-1);
}

std::string Text(const Date& date)
{
    std::ostringstream stream;
    stream << date;
    return stream.str();
}

TEST(Date, DefaultIsNotADateTime)
{
    const Date d;
    EXPECT_FALSE(d.IsValid());
    EXPECT_TRUE(d.GetTime().is_not_a_date_time());
    EXPECT_EQ(d, Date(pt::ptime(pt::not_a_date_time)));
    EXPECT_EQ(Text(d), "not-a-date-time");

    // Built at compile time, and the same in storage that grows.
    constexpr Date constant;
    static_assert(!constant.IsValid());
    static_assert(constant.GetTime().is_not_a_date_time());
    std::vector<Date> grown(3, Date(2024, 1, 1));
    // Growing the vector default-constructs elements 3 to 7, which must equal the compile-time
    // constant.
    grown.resize(8);
    for (std::size_t i = 3; i < grown.size(); ++i) {
        EXPECT_EQ(grown[i], constant) << i;
    }
}

TEST(Date, SixFieldConstructorChecksDayMonthAndYear)
{
    EXPECT_EQ(CodeOf([] { Date(2024, 2, 30); }), ExceptionCode::BAD_DAY_OF_MONTH);
    EXPECT_EQ(CodeOf([] { Date(2023, 2, 29); }), ExceptionCode::BAD_DAY_OF_MONTH);
    EXPECT_EQ(CodeOf([] { Date(2024, 4, 31); }), ExceptionCode::BAD_DAY_OF_MONTH);
    EXPECT_EQ(CodeOf([] { Date(2024, 1, 0); }), ExceptionCode::BAD_DAY_OF_MONTH);
    EXPECT_EQ(CodeOf([] { Date(2024, 1, 32); }), ExceptionCode::BAD_DAY_OF_MONTH);
    // The day is checked before the month.
    EXPECT_EQ(CodeOf([] { Date(2024, 13, 32); }), ExceptionCode::BAD_DAY_OF_MONTH);
    // The day is valid here, so the year check answers. The pair of cases touches both ends: the
    // last day before 2000 and the first after 2099.
    EXPECT_EQ(CodeOf([] { Date(1999, 12, 31); }), ExceptionCode::DATE_OUT_OF_RANGE);
    EXPECT_EQ(CodeOf([] { Date(2100, 1, 1); }), ExceptionCode::DATE_OUT_OF_RANGE);
    // A bad month with a plausible day gets past the day check and is refused by Boost, so the
    // exception is Boost's and carries no code. The same goes for year 10000, as Boost's years end
    // at 9999.
    EXPECT_THROW(Date(2024, 13, 1), boost::gregorian::bad_month);
    // 65537 is 65536 + 1, so cutting it down to 16 bits would turn it into January. The month must
    // be checked at full width.
    EXPECT_THROW(Date(2024, 65537, 1), boost::gregorian::bad_month);
    EXPECT_THROW(Date(10000, 1, 1), boost::gregorian::bad_year);

    EXPECT_EQ(Date(2024, 2, 29).GetDay(), 29);
    // Hours beyond 23 carry into the next day.
    EXPECT_EQ(Date(2024, 1, 1, 25, 0, 0), Date(2024, 1, 2, 1, 0, 0));
    // One negative part makes the whole time of day negative.
    EXPECT_EQ(Date(2024, 1, 2, -1, 30, 0), Date(2024, 1, 1, 22, 30, 0));
}

TEST(Date, HorizonAndSpecialValues)
{
    EXPECT_EQ(Date::Min(), Date(2000, 1, 1, 0, 0, 0));
    EXPECT_EQ(Date::Max(), Date(2099, 12, 31, 23, 59, 59));
    // Of Boost's special values the infinities are refused and not-a-date-time is accepted, so a
    // valid Date is always a finite time.
    EXPECT_EQ(CodeOf([] { Date(pt::ptime(pt::pos_infin)); }), ExceptionCode::DATE_OUT_OF_RANGE);
    EXPECT_EQ(CodeOf([] { Date(pt::ptime(pt::neg_infin)); }), ExceptionCode::DATE_OUT_OF_RANGE);
    EXPECT_FALSE(Date(pt::ptime(pt::not_a_date_time)).IsValid());
    // The last microsecond of 2099 is still inside.
    EXPECT_NO_THROW(Date(pt::ptime(boost::gregorian::date(2100, 1, 1)) - pt::microseconds(1)));

    Date d(2024, 5, 1);
    // The check has to come before the assignment, or the refused time would remain in d.
    EXPECT_THROW(d.SetTime(pt::ptime(boost::gregorian::date(1999, 12, 31))), Exception);
    EXPECT_EQ(d, Date(2024, 5, 1));
}

TEST(Date, LeavingTheHorizonKeepsTheFormerValue)
{
    Date d = Date::Max();
    EXPECT_EQ(CodeOf([&] { d += TimeDuration::FromSeconds(1); }), ExceptionCode::DATE_OUT_OF_RANGE);
    EXPECT_EQ(d, Date::Max());
    // Max is 23:59:59, but the range runs up to midnight. Half a second more is therefore allowed
    // and gives a date greater than Max, so Max is not an upper bound for dates with fractions.
    d += TimeDuration(pt::milliseconds(500));
    EXPECT_TRUE(d.IsValid());
    EXPECT_GT(d, Date::Max());

    Date m = Date::Min();
    EXPECT_THROW(m.SubtractDays(1), Exception);
    // 2000 + 100 is 2100, the first year outside.
    EXPECT_THROW(m.AddYears(100), Exception);
    EXPECT_THROW(m += TimeDuration(pt::time_duration(pt::pos_infin)), Exception);
    // Far too large to be a date of the horizon; must not overflow.
    EXPECT_THROW(m += TimeDuration::FromSeconds(std::int64_t(9000000000000)), Exception);
    // The extreme counts must end in an exception too, not in an integer overflow that wraps to a
    // date within the range.
    EXPECT_THROW(m.AddDays(std::numeric_limits<int>::max()), Exception);
    EXPECT_THROW(m.AddMonths(std::numeric_limits<int>::min()), Exception);
    EXPECT_EQ(m, Date::Min());
}

TEST(Date, NotADateTimeAbsorbsArithmetic)
{
    Date invalid;
    invalid += TimeDuration::FromHours(1.0);
    EXPECT_FALSE(invalid.IsValid());
    invalid.AddMonths(3);
    EXPECT_FALSE(invalid.IsValid());
    // Counts far beyond the horizon must not overflow on the way either.
    invalid.AddDays(std::numeric_limits<int>::max());
    // The smallest int has no positive counterpart, so turning the subtraction into an addition by
    // negating the int would overflow.
    invalid.SubtractDays(std::numeric_limits<int>::min());
    EXPECT_FALSE(invalid.IsValid());

    Date d(2024, 1, 1);
    // A default duration is invalid, not zero, so adding it makes a good date invalid.
    d += TimeDuration();
    EXPECT_FALSE(d.IsValid());
    EXPECT_FALSE((Date(2024, 1, 1) - Date()).IsValid());
}

struct MonthCase {
    Date start;
    int months;
    Date expected;
};

// A start on the last day of its month lands on the last day of the target month: 30 April gives
// 31 May, not 30 May. Other days keep their number, as 15 March does. One consequence is that a
// step forward and back need not return to the start: 30 April plus 1 and minus 1 month is 30
// April, but 29 February plus 1 month is already the 31st.
TEST(Date, AddMonthsClipsAndKeepsTheEndOfMonth)
{
    const MonthCase cases[] = {
        {Date(2024, 1, 31, 10, 0, 0), 1, Date(2024, 2, 29, 10, 0, 0)},
        {Date(2024, 4, 30), 1, Date(2024, 5, 31)},
        {Date(2024, 2, 29), 1, Date(2024, 3, 31)},
        {Date(2024, 3, 15), -1, Date(2024, 2, 15)},
        {Date(2024, 3, 31), -1, Date(2024, 2, 29)},
        {Date(2024, 11, 30), 3, Date(2025, 2, 28)},
    };
    for (const auto& c : cases) {
        Date d = c.start;
        d.AddMonths(c.months);
        EXPECT_EQ(d, c.expected) << c.start << " + " << c.months;
    }
    Date d(2024, 2, 29);
    d.AddYears(1);
    EXPECT_EQ(d, Date(2025, 2, 28));
    Date e(2023, 2, 28);
    // Years follow the month rule: 28 February 2023 is an end of month, so a year later it becomes
    // the 29th.
    e.AddYears(1);
    EXPECT_EQ(e, Date(2024, 2, 29));
    Date f(2024, 3, 31);
    f.SubtractMonths(1);
    EXPECT_EQ(f, Date(2024, 2, 29));
    Date g(2024, 3, 31);
    g.SubtractYears(24);
    EXPECT_EQ(g, Date(2000, 3, 31));
}

TEST(Date, PartsAndAbsoluteSeconds)
{
    const Date d(2024, 5, 15, 13, 45, 30);
    EXPECT_EQ(d.GetYear(), 2024);
    EXPECT_EQ(d.GetMonth(), 5);
    EXPECT_EQ(d.GetDay(), 15);
    EXPECT_EQ(d.GetDayOfWeek(), WED);
    EXPECT_EQ(d.GetHour(), 13);
    EXPECT_EQ(d.GetMinute(), 45);
    EXPECT_EQ(d.GetSecond(), 30);
    EXPECT_EQ(d.GetDate(), boost::gregorian::date(2024, 5, 15));

    // The seconds count from 1970: 10957 days of 86400 seconds lead to 2000. The upper limit,
    // 4102444799, does not fit a signed 32-bit integer, so the count has to stay 64 bits wide.
    EXPECT_EQ(Date::Min().GetAbsoluteSeconds(), 946684800);
    EXPECT_EQ(Date::Max().GetAbsoluteSeconds(), 4102444799);
    EXPECT_EQ(Date::FromAbsoluteSeconds(d.GetAbsoluteSeconds()), d);
    Date fraction(d);
    // Fractions are cut off, not rounded: 999 milliseconds do not reach the next second.
    fraction += TimeDuration(pt::milliseconds(999));
    EXPECT_EQ(fraction.GetAbsoluteSeconds(), d.GetAbsoluteSeconds());

    EXPECT_THROW(Date::FromAbsoluteSeconds(946684799), Exception);
    EXPECT_THROW(Date::FromAbsoluteSeconds(4102444800), Exception);
    // Values this large must be refused before any conversion that could overflow.
    EXPECT_THROW(Date::FromAbsoluteSeconds(std::numeric_limits<std::int64_t>::max()), Exception);
    EXPECT_THROW(Date::FromAbsoluteSeconds(std::numeric_limits<std::int64_t>::min()), Exception);
}

TEST(Date, NextStarts)
{
    const Date d(2024, 5, 15, 13, 45, 30);
    EXPECT_EQ(d.GetDayStart(), Date(2024, 5, 15));
    EXPECT_EQ(d.GetNextDayStart(), Date(2024, 5, 16));
    EXPECT_EQ(d.GetNextHourStart(), Date(2024, 5, 15, 14, 0, 0));
    EXPECT_EQ(Date(2024, 1, 31, 12, 0, 0).GetNextMonthStart(), Date(2024, 2, 1));
    // The 15th is a Wednesday, so the next Monday is the 20th and the next Sunday the 19th.
    EXPECT_EQ(d.GetNextWeekStart(MON), Date(2024, 5, 20));
    EXPECT_EQ(d.GetNextWeekStart(SUN), Date(2024, 5, 19));
    // The next day would start in 2100, outside the range, so it throws.
    EXPECT_THROW(Date::Max().GetNextDayStart(), Exception);
}

TEST(Date, ComparisonPutsNotADateTimeLast)
{
    const Date a(2024, 1, 1);
    const Date b(2024, 1, 2);
    EXPECT_LT(a, b);
    // An invalid date sorts after every valid one and equals itself. That gives a consistent
    // order, which sorted containers depend on.
    EXPECT_LT(b, Date());
    EXPECT_FALSE(Date() < a);
    EXPECT_EQ(Date(), Date());
    EXPECT_LE(Date(), Date());
    EXPECT_NE(a, Date());
    EXPECT_EQ((b - a).GetTotalSeconds(), 86400);
    EXPECT_EQ((a - b).GetTotalSeconds(), -86400);
    EXPECT_EQ(a + TimeDuration::FromHours(24.0), b);
    EXPECT_EQ(b - TimeDuration::FromHours(24.0), a);
}

TEST(Date, StreamForm)
{
    EXPECT_EQ(Text(Date(2024, 1, 5, 10, 0, 0)), "2024-Jan-05 10:00:00");
}

TEST(Date, LinearMaps)
{
    const Date d0(2024, 1, 1);
    const Date d1(2024, 1, 2);
    EXPECT_EQ(Interpolate(d0, d1, 0.5), Date(2024, 1, 1, 12, 0, 0));
    EXPECT_EQ(MapValueToDate(15.0, 10.0, 20.0, d0, d1), Date(2024, 1, 1, 12, 0, 0));
    // 06:00 is a quarter of the way through the day, which maps to 25 on a scale of 0 to 100.
    EXPECT_DOUBLE_EQ(MapDateToValue(Date(2024, 1, 1, 6, 0, 0), d0, d1, 0.0, 100.0), 25.0);
    // The two failures differ: 1e300 is too large for the numeric conversion itself, so Boost's
    // overflow error escapes, while a million days can be converted but lands outside the range.
    EXPECT_THROW(MapValueToDate(1e300, 0.0, 1.0, d0, d1), boost::numeric::positive_overflow);
    EXPECT_THROW(Interpolate(d0, d1, 1e6), Exception);
}

TEST(Date, Overlaps)
{
    const Date h10(2024, 1, 1, 10, 0, 0);
    const Date h12(2024, 1, 1, 12, 0, 0);
    const Date h13(2024, 1, 1, 13, 0, 0);
    // Spans leave out their end, so two that just touch at 12:00 do not overlap.
    EXPECT_FALSE(Overlaps(h10, h12, h12, h13));
    EXPECT_TRUE(Overlaps(h10, h13, h12, h13));
    // As an invalid date sorts last, comparison alone would take this for a span without end that
    // overlaps the other. Invalid bounds must be handled apart.
    EXPECT_FALSE(Overlaps(h10, Date(), h12, h13));
}

TEST(Date, IsADomainOfIntervalContainers)
{
    using Dates = boost::icl::interval<Date>;
    const Date mon(2024, 5, 13);
    const Date tue(2024, 5, 14);
    const Date wed(2024, 5, 15);
    const Date thu(2024, 5, 16);

    boost::icl::interval_map<Date, int> load;
    // Adding to the map sums values where intervals meet: Monday to Wednesday with 1 and Tuesday
    // to Thursday with 2 split into three pieces of 1, 3 and 2. Thursday is the open end and is
    // not found.
    load += std::make_pair(Dates::right_open(mon, wed), 1);
    load += std::make_pair(Dates::right_open(tue, thu), 2);
    ASSERT_EQ(load.iterative_size(), 3u);
    EXPECT_EQ(load(mon), 1);
    EXPECT_EQ(load(tue), 3);
    EXPECT_EQ(load(wed), 2);
    EXPECT_EQ(load.find(thu), load.end());
    EXPECT_EQ(boost::icl::length(load).GetTotalSeconds(), 3 * 86400);

    boost::icl::interval_set<Date> busy;
    // The two intervals touch without overlapping and are joined into one, which needs the end of
    // the first to compare equal to the begin of the second.
    busy += Dates::right_open(mon, tue);
    busy += Dates::right_open(tue, wed);
    ASSERT_EQ(busy.iterative_size(), 1u);
    EXPECT_EQ(boost::icl::first(*busy.begin()), mon);
    EXPECT_EQ(boost::icl::last_next(*busy.begin()), wed);
    EXPECT_TRUE(boost::icl::contains(busy, tue));
    EXPECT_FALSE(boost::icl::contains(busy, wed));
    busy -= Dates::right_open(tue, thu);
    EXPECT_EQ(boost::icl::length(busy), TimeDuration::FromHours(24.0));
}

} // namespace
} // namespace hl::date

namespace hl::date {
namespace {

using hl::utils::test::ThrownText;

TEST(DateException, MessageIsTheCodeName)
{
    EXPECT_STREQ(Exception(ExceptionCode::DATE_OUT_OF_RANGE).what(), "DATE_OUT_OF_RANGE");
    EXPECT_STREQ(Exception(ExceptionCode::INVALID_DATE).what(), "INVALID_DATE");
    EXPECT_STREQ(Exception(ExceptionCode::BEGIN_TIME_GREATER_THAN_END_TIME).what(),
                 "BEGIN_TIME_GREATER_THAN_END_TIME");
    EXPECT_STREQ(Exception(ExceptionCode::BAD_DAY_OF_MONTH).what(), "BAD_DAY_OF_MONTH");
    // The assertion escapes, not a coded exception: ThrownText lets no other type through.
    EXPECT_EQ(ThrownText([] { Exception(static_cast<ExceptionCode>(4)); }), "false");
}

TEST(Date, NowAndLocalTime)
{
    const Date now = Date::Now();
    ASSERT_TRUE(now.IsValid());
    // Now carries whole seconds, while the conversion to local time below has to keep a fraction
    // it is given.
    EXPECT_EQ(now.GetTime().time_of_day().fractional_seconds(), 0);
    Date noon(2024, 6, 1, 12, 0, 0);
    noon += TimeDuration(boost::posix_time::milliseconds(250));
    const Date local = noon.ToLocalTime();
    // The machine's time zone is unknown to the test, so it allows for an offset of up to 14 hours
    // either way.
    EXPECT_LE(std::abs((local - noon).GetTotalSeconds()), 14 * 3600);
    // Fractions are counted in microseconds, so 250 milliseconds read as 250000.
    EXPECT_EQ(local.GetTime().time_of_day().fractional_seconds(), 250000);
}

} // namespace
} // namespace hl::date
