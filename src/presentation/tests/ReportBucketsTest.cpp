/*
 * Checks the rules that place a cell in a group interval, scale a value and list interval
 * boundaries. FindBucket takes the first day of the week, then a cell and an interval, and has
 * three outcomes that the tests keep apart: a pair of bounds, no bucket for a special date or
 * duration, and a failure when the kinds do not combine. The tests built on a table name the
 * failing case by its first element.
 */
#include "ReportTestHelpers.h"

#include "presentation/ReportBuckets.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>
#include <gtest/gtest.h>

#include <optional>

using namespace hl;
using namespace hl::presentation;
using namespace hl::presentation::test;

namespace {

TEST(ReportBuckets, IntervalNamesAreExactUpperCase)
{
    using date::Interval;
    // Names match as a whole and by case, so "month" and "Monthly" are as unknown as an empty
    // name. "SECOND" and "MINUTE" are unknown too; steps that short are given as durations.
    const std::pair<const char*, Interval> cases[] = {
        {"HOUR", Interval::Hour},
        {"DAY", Interval::Day},
        {"WEEK", Interval::Week},
        {"MONTH", Interval::Month},
        {"QUARTER", Interval::Quarter},
        {"HALFYEAR", Interval::HalfYear},
        {"YEAR", Interval::Year},
        {"DECADE", Interval::Decade},
        {"Monthly", Interval::Invalid},
        {"month", Interval::Invalid},
        {"SECOND", Interval::Invalid},
        {"MINUTE", Interval::Invalid},
        {"", Interval::Invalid},
    };
    for (const auto& [name, interval] : cases) {
        EXPECT_EQ(ParseIntervalName(name), interval) << name;
    }
}

struct BucketCase {
    const char* what;
    Value cell;
    Value interval;
    // Empty when the cell has no bucket although the call succeeds; otherwise the start of the
    // bucket and the start of the next one.
    std::optional<std::pair<Value, Value>> expected;
};

TEST(ReportBuckets, DateAndDurationBuckets)
{
    // A duration step counts whole steps, from 1970 for a date and from zero for a duration.
    // 1715250600 / 604800 gives 2836 whole steps, and 2836 * 604800 = 1715212800 is 2024-05-09
    // 00:00. For durations the fraction is dropped: 5400 / 3600 gives 1 and the bounds 3600 and
    // 7200, -5400 / 3600 gives -1 and the bounds -3600 and 0. The 2040 case lies beyond a signed
    // 32-bit count of seconds.
    const BucketCase cases[] = {
        {"month of a leap day", DateValue(2024, 2, 29, 12), Text("MONTH"),
            std::pair(DateValue(2024, 2, 1), DateValue(2024, 3, 1))},
        {"week from Monday", DateValue(2024, 5, 9, 10), Text("WEEK"),
            std::pair(DateValue(2024, 5, 6), DateValue(2024, 5, 13))},
        {"a week start starts its own week", DateValue(2024, 5, 6), Text("WEEK"),
            std::pair(DateValue(2024, 5, 6), DateValue(2024, 5, 13))},
        {"year", DateValue(2024, 7, 1), Text("YEAR"), std::pair(DateValue(2024, 1, 1), DateValue(2025, 1, 1))},
        {"one day aligned to 1970", DateValue(2024, 5, 9, 10, 30), Seconds(86400),
            std::pair(DateValue(2024, 5, 9), DateValue(2024, 5, 10))},
        // 2024-05-09 10:30 is 1715250600 s; 7-day steps from 1970 start on Thursdays.
        {"seven days aligned to 1970", DateValue(2024, 5, 9, 10, 30), Seconds(7 * 86400),
            std::pair(DateValue(2024, 5, 9), DateValue(2024, 5, 16))},
        {"one second after 2038", DateValue(2040, 1, 1, 0, 0), Seconds(1),
            std::pair(DateValue(2040, 1, 1), Value(date::Date(2040, 1, 1, 0, 0, 1)))},
        {"not a date", Value(date::Date()), Text("MONTH"), std::nullopt},
        {"not a date by duration", Value(date::Date()), Seconds(60), std::nullopt},
        {"duration", Seconds(5400), Seconds(3600), std::pair(Seconds(3600), Seconds(7200))},
        {"negative duration towards zero", Seconds(-5400), Seconds(3600), std::pair(Seconds(-3600), Seconds(0))},
        {"special duration", Value(date::TimeDuration()), Seconds(3600), std::nullopt},
    };
    for (const BucketCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Bucket bucket = FindBucket(date::MON)(c.cell, c.interval);
        // Ends the test on a mismatch, because the bounds below can be read only when both
        // optionals are filled.
        ASSERT_EQ(bucket.has_value(), c.expected.has_value());
        if (bucket) {
            EXPECT_EQ(bucket->first, c.expected->first);
            EXPECT_EQ(bucket->second, c.expected->second);
        }
    }
}

TEST(ReportBuckets, WeeksStartOnTheProjectsFirstDay)
{
    // 2024-05-09 is a Thursday. Its week starts on May 5 when counted from Sunday, but on May 6
    // when counted from Monday as in the table above.
    const Bucket bucket = FindBucket(date::SUN)(DateValue(2024, 5, 9, 10), Text("WEEK"));
    ASSERT_TRUE(bucket);
    EXPECT_EQ(bucket->first, DateValue(2024, 5, 5));
}

TEST(ReportBuckets, KindsThatDoNotCombineFail)
{
    // A date takes a known name or a step of at least one second, a duration only such a step; the
    // other kinds of cell take neither.
    const std::pair<const char*, std::pair<Value, Value>> cases[] = {
        {"unknown name", {DateValue(2024, 1, 1), Text("Monthly")}},
        {"lower case name", {DateValue(2024, 1, 1), Text("month")}},
        {"date by number", {DateValue(2024, 1, 1), Value(5.0)}},
        {"duration by name", {Seconds(60), Text("DAY")}},
        {"text", {Text("a"), Text("DAY")}},
        {"yes/no", {Value(true), Seconds(60)}},
        {"empty", {Value(), Text("DAY")}},
        {"object", {Value(static_cast<domain::Object*>(nullptr)), Text("DAY")}},
        // No division by zero: a step under one second is refused like a bad name.
        {"half a second for a date", {DateValue(2024, 1, 1), Value(date::TimeDuration(boost::posix_time::milliseconds(500)))}},
        {"zero for a duration", {Seconds(60), Seconds(0)}},
        {"negative for a date", {DateValue(2024, 1, 1), Seconds(-60)}},
    };
    for (const auto& [what, values] : cases) {
        // The call itself must fail here; returning an empty bucket would not be enough.
        EXPECT_EQ(FailureText([&] { FindBucket(date::MON)(values.first, values.second); }), "false") << what;
    }
}

TEST(ReportBuckets, MultiplyScalesNumbersAndQuantitiesOnly)
{
    const domain::Quantity cubic(120.0, "m3");
    // A product is formed for two numbers, or for a number and a quantity in either order, and the
    // unit comes from the quantity: 2 * 120 m3 = 240 m3. In the other cases the first argument
    // comes back unchanged, even for two quantities.
    const std::tuple<const char*, Value, Value, Value> cases[] = {
        {"numbers", Value(8.0), Value(0.25), Value(2.0)},
        {"quantity by number", Value(cubic), Value(0.25), Value(domain::Quantity(30.0, "m3"))},
        {"number by quantity", Value(2.0), Value(cubic), Value(domain::Quantity(240.0, "m3"))},
        {"number by text", Value(2.0), Text("x"), Value(2.0)},
        {"quantity by quantity", Value(cubic), Value(cubic), Value(cubic)},
        {"empty", Value(), Value(0.5), Value()},
        {"text", Text("a"), Value(0.5), Text("a")},
        {"date", DateValue(2024, 1, 1), Value(0.5), DateValue(2024, 1, 1)},
        {"duration", Seconds(60), Value(0.5), Seconds(60)},
        {"yes/no", Value(true), Value(0.5), Value(true)},
    };
    for (const auto& [what, value, factor, expected] : cases) {
        EXPECT_EQ(Multiply(value, factor), expected) << what;
    }
    // Unit and validity are checked on their own, so that they do not depend on how quantities
    // compare.
    const auto scaled = std::get<domain::Quantity>(Multiply(Value(cubic), Value(0.25)));
    EXPECT_EQ(scaled.GetUnit(), "m3");
    EXPECT_TRUE(scaled.IsValid());
}

TEST(ReportBuckets, IntervalBoundariesCoverFromTo)
{
    using date::Date;
    // The list begins with the start of the interval that holds the first date and ends with the
    // first boundary at or after the second. May 10 therefore needs June 1, while April 1 is a
    // boundary itself and closes its list.
    EXPECT_EQ(MakeIntervalBoundaries(date::SUN, Date(2024, 3, 15), Date(2024, 5, 10), date::Interval::Month),
        (std::vector<Date> {Date(2024, 3, 1), Date(2024, 4, 1), Date(2024, 5, 1), Date(2024, 6, 1)}));
    EXPECT_EQ(MakeIntervalBoundaries(date::SUN, Date(2024, 3, 1), Date(2024, 4, 1), date::Interval::Month),
        (std::vector<Date> {Date(2024, 3, 1), Date(2024, 4, 1)}));
    EXPECT_EQ(MakeIntervalBoundaries(date::SUN, Date(2024, 3, 1), Date(2024, 3, 1), date::Interval::Month),
        (std::vector<Date> {Date(2024, 3, 1)}));
    // The last interval of the calendar's range ends the list.
    const auto last = MakeIntervalBoundaries(date::SUN, Date(2099, 6, 1), Date::Max(), date::Interval::Year);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.front(), Date(2099, 1, 1));
    // One boundary after the start of 2099 is accepted but not required.
    EXPECT_LE(last.size(), 2u);
}

} // namespace
