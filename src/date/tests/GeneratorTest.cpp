/*
 * Runs work week and exception generators over the whole horizon and compares the sets of seconds
 * they leave behind. A generator edits a set it is given, so many tests start from a base of
 * earlier work and check what is kept, replaced or erased. Three states of a day matter
 * throughout: with work spans, cleared (a holiday that erases earlier work) and unset (earlier
 * work stays). Other tests cover the order of begin and end, equality, and the checks in the rule
 * setters.
 */
#include "date/Exception.h"
#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"

#include <gtest/gtest.h>

#include <vector>

namespace hl::date {
namespace {

using Seconds = boost::icl::interval<std::int64_t>;

std::int64_t AS(const Date& date)
{
    return date.GetAbsoluteSeconds();
}

// Spans are seconds of one day, closed at the start and open at the end. The set joins spans that
// touch, so the expected value must be written in joined form.
SpanSet Spans(std::initializer_list<std::pair<int, int>> spans)
{
    SpanSet set;
    for (const auto& [b, e] : spans) {
        set.add(boost::icl::interval<int>::right_open(b, e));
    }
    return set;
}

// The set is taken by value, so a base passed in stays unchanged for later calls. With no base,
// the result holds just the work this generator adds.
SecondSet Generated(const Generator& generator, SecondSet set = {})
{
    generator.Generate(set, AS(Date::Min()), AS(Date::Max()));
    return set;
}

// The days on which an exception with a one-hour span occurs.
std::vector<Date> Occurrences(ExceptionGenerator exception)
{
    // The argument is a copy, so the caller's rule is untouched. Old spans go first; the single
    // hour then keeps neighbouring days apart, whereas whole days in a row would merge into one
    // interval and be counted as one occurrence.
    exception.RemoveWorkTime();
    exception.AddWorkTimeSpan(0, 3600);
    std::vector<Date> days;
    for (const auto& span : Generated(exception)) {
        // The span starts at second 0, so the first second of an interval is midnight of its day.
        // The set iterates in ascending order, and so the days come out sorted.
        days.push_back(Date::FromAbsoluteSeconds(boost::icl::first(span)));
    }
    return days;
}

// Both bounds are used to the second, and the end is excluded. A time of day is not rounded away,
// which the noon bound in a later test relies on.
SecondSet WholeDays(const Date& from, const Date& to)
{
    SecondSet set;
    set.add(Seconds::right_open(AS(from), AS(to)));
    return set;
}

TEST(WorkWeekGenerator, SpanEditing)
{
    WorkWeekGenerator week;
    EXPECT_TRUE(week.HasNoWorkTime(MON));
    // The end is cut to the 86400 seconds of a day, so 100000 becomes 86400.
    week.AddWorkTimeSpan(MON, 3600, 100000);
    EXPECT_EQ(*week.GetWorkTimeSpans(MON), Spans({{3600, 86400}}));

    // Cut to the day, -5 to 0 leaves nothing, but the call still counts as setting the day:
    // Tuesday turns from unset into a holiday.
    week.AddWorkTimeSpan(TUE, -5, 0);
    EXPECT_FALSE(week.HasNoWorkTime(TUE));
    EXPECT_TRUE(week.IsHoliday(TUE));

    week.AddWorkTimeSpan(WED, 28800, 43200);
    week.AddWorkTimeSpan(WED, 43200, 61200);
    EXPECT_EQ(*week.GetWorkTimeSpans(WED), Spans({{28800, 61200}}));
    // Taking 36000 to 39600 out of the middle splits the joined span into two.
    week.RemoveWorkTimeSpan(WED, 36000, 39600);
    EXPECT_EQ(*week.GetWorkTimeSpans(WED), Spans({{28800, 36000}, {39600, 61200}}));
    // Removing from an unset day must not turn it into a holiday, or it would start to erase
    // earlier work.
    week.RemoveWorkTimeSpan(THU, 0, 100);
    EXPECT_TRUE(week.HasNoWorkTime(THU));

    week.SetWholeDayWorkTime(FRI);
    EXPECT_TRUE(week.IsWholeDayWorkTime(FRI));
    // Clearing leaves the day set but without work, a holiday; RemoveWorkTime below takes it back
    // to unset.
    week.ClearWorkTimeSpans(FRI);
    EXPECT_TRUE(week.IsHoliday(FRI));
    week.RemoveWorkTime(FRI);
    EXPECT_TRUE(week.HasNoWorkTime(FRI));

    EXPECT_THROW(week.AddWorkTimeSpan(WEEKDAY_MAX, 0, 10), std::runtime_error);
    EXPECT_THROW(week.GetWorkTimeSpans(static_cast<WeekDay>(200)), std::runtime_error);
}

TEST(WorkWeekGenerator, UnsetDaysKeepEarlierWork)
{
    const Date sat(2024, 5, 18);
    const Date mon(2024, 5, 20);
    WorkWeekGenerator week;
    for (WeekDay day : {MON, TUE, WED, THU, FRI}) {
        week.AddWorkTimeSpan(day, 8 * 3600, 16 * 3600);
    }
    const SecondSet base = Generated(*WorkWeekGenerator::Make24HourWorkWeek());
    // Saturday and Sunday are unset here, so the round-the-clock work of the base survives from
    // Saturday 00:00 to Monday 00:00.
    EXPECT_TRUE(boost::icl::contains(Generated(week, base), Seconds::right_open(AS(sat), AS(mon))));

    // Once cleared, the same two days erase the base instead of letting it through.
    week.ClearWorkTimeSpans(SAT);
    week.ClearWorkTimeSpans(SUN);
    const SecondSet free = Generated(week, base);
    EXPECT_FALSE(boost::icl::intersects(free, Seconds::right_open(AS(sat), AS(mon))));
    EXPECT_TRUE(boost::icl::contains(free, Seconds::right_open(AS(mon) + 8 * 3600, AS(mon) + 16 * 3600)));
    // 16:00 itself is already free, because spans exclude their end. It also shows that a weekday
    // with spans replaces the base rather than adding to it.
    EXPECT_FALSE(boost::icl::contains(free, AS(mon) + 16 * 3600));
}

TEST(WorkWeekGenerator, CoversWholeDaysFromBeginToBeforeEnd)
{
    auto week = WorkWeekGenerator::Make24HourWorkWeek();
    // The noon in begin is ignored by a work week: the 15th is covered from midnight. The end on
    // the 17th is excluded, which leaves the 15th and 16th.
    week->SetBegin(Date(2024, 5, 15, 12, 0, 0));
    week->SetEnd(Date(2024, 5, 17));
    const SecondSet set = Generated(*week);
    // iterative_size counts intervals, while size would count seconds. The two days touch and form
    // one interval.
    ASSERT_EQ(set.iterative_size(), 1u);
    EXPECT_EQ(boost::icl::first(*set.begin()), AS(Date(2024, 5, 15)));
    EXPECT_EQ(boost::icl::last_next(*set.begin()), AS(Date(2024, 5, 17)));
}

TEST(Generator, BeginAndEndKeepTheirOrder)
{
    WorkWeekGenerator g;
    g.SetEnd(Date(2024, 1, 10));
    // Begin now lies after the end of January 10, so end is moved to one day after begin, February
    // 2. SetEnd does the reverse: an end of January 1 pulls begin back to December 31.
    g.SetBegin(Date(2024, 2, 1));
    EXPECT_EQ(g.GetEnd(), Date(2024, 2, 2));
    g.SetEnd(Date(2024, 1, 1));
    EXPECT_EQ(g.GetBegin(), Date(2023, 12, 31));

    try {
        g.SetBegin(Date());
        // FAIL returns from the test, so it is reached just when the setter did not throw.
        FAIL() << "accepted not-a-date-time";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetCode(), ExceptionCode::INVALID_DATE);
    }
    EXPECT_THROW(g.SetEnd(Date()), Exception);
    // The refused dates must have changed neither bound.
    EXPECT_EQ(g.GetBegin(), Date(2023, 12, 31));
    EXPECT_EQ(g.GetEnd(), Date(2024, 1, 1));

    // The one-day move would leave the horizon: begin is stored, end stays.
    ExceptionGenerator e;
    e.SetEnd(Date(2099, 12, 31));
    try {
        e.SetBegin(Date(2099, 12, 31, 12, 0, 0));
        FAIL() << "moved end beyond the horizon";
    } catch (const Exception& ex) {
        EXPECT_EQ(ex.GetCode(), ExceptionCode::DATE_OUT_OF_RANGE);
    }
    // After this throw begin is twelve hours later than end, so a caller that catches it cannot
    // count on begin lying before end.
    EXPECT_EQ(e.GetBegin(), Date(2099, 12, 31, 12, 0, 0));
    EXPECT_EQ(e.GetEnd(), Date(2099, 12, 31));
}

TEST(Generator, Equality)
{
    const auto a = WorkWeekGenerator::Make24HourWorkWeek();
    auto b = a->Clone();
    EXPECT_TRUE(*a == *b);
    // The name takes part in equality, not just the work time.
    b->SetName("night");
    EXPECT_TRUE(*a != *b);

    WorkWeekGenerator unset;
    WorkWeekGenerator nonWorking;
    // Neither week has any work, yet they differ: a cleared Sunday erases earlier work and an
    // unset one keeps it.
    nonWorking.ClearWorkTimeSpans(SUN);
    EXPECT_NE(unset, nonWorking);

    ExceptionGenerator e1;
    // Compared through the base class, generators of different types are unequal.
    EXPECT_NE(static_cast<const Generator&>(e1), static_cast<const Generator&>(unset));
    ExceptionGenerator e2;
    EXPECT_EQ(e1, e2);
    e2.SetWeekly(1, {true, false, false, false, false, false, false});
    e2.SetDaily(1);
    // Only the week days differ, which a daily rule ignores.
    EXPECT_NE(e1, e2);
    EXPECT_EQ(*e2.Clone(), static_cast<const Generator&>(e2));
}

TEST(ExceptionGenerator, DefaultMakesEveryDayAHoliday)
{
    const ExceptionGenerator holiday;
    EXPECT_TRUE(holiday.IsHoliday());
    // No rule or span has been set, and still the whole of January is erased from the base.
    EXPECT_TRUE(Generated(holiday, WholeDays(Date(2024, 1, 1), Date(2024, 2, 1))).empty());

    ExceptionGenerator unset;
    unset.RemoveWorkTime();
    // Without work time the exception has no effect, so the base comes back as one unbroken
    // interval.
    EXPECT_EQ(Generated(unset, WholeDays(Date(2024, 1, 1), Date(2024, 2, 1))).iterative_size(), 1u);

    ExceptionGenerator shortDay;
    shortDay.SetBegin(Date(2024, 1, 10));
    shortDay.SetEnd(Date(2024, 1, 11));
    // January 10 keeps work from 08:00 to 12:00 only. The checks below find 07:00 and 12:00 free,
    // 11:00 at work, and January 11 untouched because the end is excluded.
    shortDay.AddWorkTimeSpan(8 * 3600, 12 * 3600);
    const SecondSet set = Generated(shortDay, WholeDays(Date(2024, 1, 1), Date(2024, 2, 1)));
    EXPECT_FALSE(boost::icl::contains(set, AS(Date(2024, 1, 10, 12, 0, 0))));
    EXPECT_TRUE(boost::icl::contains(set, AS(Date(2024, 1, 10, 11, 0, 0))));
    EXPECT_FALSE(boost::icl::contains(set, AS(Date(2024, 1, 10, 7, 0, 0))));
    EXPECT_TRUE(boost::icl::contains(set, AS(Date(2024, 1, 11))));
}

TEST(ExceptionGenerator, OccurrenceLaterInTheDayReplacesOnlyTheRestOfIt)
{
    ExceptionGenerator afternoon;
    afternoon.SetBegin(Date(2024, 1, 10, 12, 0, 0));
    afternoon.SetEnd(Date(2024, 1, 11));
    // Spans count from midnight, not from begin: this is 14:00 to 15:00. Begin at noon only limits
    // where the base is replaced, so the morning of the 10th keeps its work.
    afternoon.AddWorkTimeSpan(14 * 3600, 15 * 3600);
    const SecondSet set = Generated(afternoon, WholeDays(Date(2024, 1, 1), Date(2024, 2, 1)));

    SecondSet expected = WholeDays(Date(2024, 1, 1), Date(2024, 1, 10, 12, 0, 0));
    expected += Seconds::right_open(AS(Date(2024, 1, 10, 14, 0, 0)), AS(Date(2024, 1, 10, 15, 0, 0)));
    expected += WholeDays(Date(2024, 1, 11), Date(2024, 2, 1));
    EXPECT_EQ(set, expected);
}

TEST(ExceptionGenerator, MonthlyDay31OnlyInLongMonths)
{
    ExceptionGenerator e;
    e.SetBegin(Date(2024, 1, 1));
    e.SetEnd(Date(2025, 1, 1));
    // Months without a 31st are skipped; the occurrence does not fall back to their last day.
    e.SetMonthly(1, 31);
    std::vector<int> months;
    for (const Date& d : Occurrences(e)) {
        EXPECT_EQ(d.GetDay(), 31);
        months.push_back(d.GetMonth());
    }
    EXPECT_EQ(months, (std::vector<int>{1, 3, 5, 7, 8, 10, 12}));
}

TEST(ExceptionGenerator, FifthWeekDayIsTheLast)
{
    ExceptionGenerator e;
    e.SetBegin(Date(2024, 1, 1));
    e.SetEnd(Date(2025, 1, 1));
    // Ordinal 5 means the last such weekday. January 2024 has four Fridays and gives the 26th,
    // March has five and gives the 29th.
    e.SetMonthly(1, 5, FRI);
    const std::vector<Date> days = Occurrences(e);
    ASSERT_EQ(days.size(), 12u);
    for (const Date& d : days) {
        EXPECT_EQ(d.GetDayOfWeek(), FRI);
        // A Friday is the last of its month exactly when seven days later is another month.
        Date nextWeek(d);
        nextWeek.AddDays(7);
        EXPECT_NE(nextWeek.GetMonth(), d.GetMonth()) << d;
    }
    EXPECT_EQ(days[0], Date(2024, 1, 26));
    EXPECT_EQ(days[2], Date(2024, 3, 29));

    // The Thursdays of November 2024 are the 7th, 14th, 21st and 28th, so the fourth is the 28th.
    e.SetYearly(Month::November, 4, THU);
    EXPECT_EQ(Occurrences(e), std::vector<Date>{Date(2024, 11, 28)});
}

TEST(ExceptionGenerator, WeeklyStepsWholeWeeks)
{
    ExceptionGenerator e;
    e.SetBegin(Date(2024, 5, 15)); // a Wednesday
    e.SetEnd(Date(2024, 6, 15));
    // The braces set all days to false before two are switched on.
    ExceptionGenerator::WeekDays days{};
    days[MON] = true;
    days[THU] = true;
    // The step counts calendar weeks from the one that holds begin. Monday May 13 lies before
    // begin and is dropped, Thursday the 16th counts, and the next week used is that of May 27.
    e.SetWeekly(2, days);
    EXPECT_EQ(Occurrences(e), (std::vector<Date>{Date(2024, 5, 16), Date(2024, 5, 27), Date(2024, 5, 30),
                                                 Date(2024, 6, 10), Date(2024, 6, 13)}));
}

TEST(ExceptionGenerator, YearlyTwentyNinthOfFebruaryInLeapYearsOnly)
{
    ExceptionGenerator e;
    e.SetBegin(Date(2021, 1, 1));
    e.SetEnd(Date(2030, 1, 1));
    e.SetYearly(Month::February, 29);
    EXPECT_EQ(Occurrences(e), (std::vector<Date>{Date(2024, 2, 29), Date(2028, 2, 29)}));
    // The count covers real occurrences, not the years passed over.
    EXPECT_EQ(e.GetRepeatCount(), 2);
}

TEST(ExceptionGenerator, RulesReachTheLastYearOfTheHorizon)
{
    ExceptionGenerator e;
    // No end is set, so the rules run up to the horizon.
    e.SetBegin(Date(2098, 12, 1));
    e.SetMonthly(1, 15);
    EXPECT_EQ(Occurrences(e).back(), Date(2099, 12, 15));
    e.SetMonthly(1, 31);
    EXPECT_EQ(Occurrences(e).back(), Date(2099, 12, 31));
    e.SetYearly(Month::December, 25);
    EXPECT_EQ(Occurrences(e), (std::vector<Date>{Date(2098, 12, 25), Date(2099, 12, 25)}));
    // The fifth Friday of December 2099 would be in 2100: the last one is the fourth.
    e.SetYearly(Month::December, 5, FRI);
    EXPECT_EQ(Occurrences(e).back(), Date(2099, 12, 25));
    e.SetDaily(1);
    EXPECT_EQ(Occurrences(e).back(), Date(2099, 12, 31));
}

TEST(ExceptionGenerator, RepeatCount)
{
    ExceptionGenerator e;
    e.SetBegin(Date(2024, 1, 1));
    e.SetDaily(2);
    e.SetRepeatCount(3);
    // The occurrences are January 1, 3 and 5, and end is one day after the last.
    EXPECT_EQ(e.GetEnd(), Date(2024, 1, 6));
    EXPECT_EQ(e.GetRepeatCount(), 3);

    // Daily and weekly occurrences keep begin's time of day.
    e.SetBegin(Date(2024, 1, 1, 12, 0, 0));
    // Two occurrences at noon, on January 1 and 3, put end at noon on January 4.
    e.SetRepeatCount(2);
    EXPECT_EQ(e.GetEnd(), Date(2024, 1, 4, 12, 0, 0));

    // A negative count changes nothing, while zero lifts the limit and puts end back at the
    // horizon.
    e.SetRepeatCount(-1);
    EXPECT_EQ(e.GetEnd(), Date(2024, 1, 4, 12, 0, 0));
    e.SetRepeatCount(0);
    EXPECT_EQ(e.GetEnd(), Date::Max());

    ExceptionGenerator monthly;
    monthly.SetBegin(Date(2024, 1, 20));
    monthly.SetMonthly(1, 10);
    monthly.SetRepeatCount(2);
    // The 10th of January is before begin, so the two occurrences are February 10 and March 10.
    EXPECT_EQ(monthly.GetEnd(), Date(2024, 3, 11));
    EXPECT_EQ(monthly.GetRepeatCount(), 2);
}

TEST(ExceptionGenerator, RuleSettersRefuseValuesOutsideTheirRange)
{
    ExceptionGenerator e;
    // Starting from a rule other than the default lets the comparison below notice a setter that
    // stored some values before it refused others.
    e.SetMonthly(3, 2, TUE);
    const ExceptionGenerator before = e;
    const auto refused = [&](const std::function<void()>& set, const char* text) {
        try {
            set();
            // ADD_FAILURE does not return, so the comparison after the catch still runs.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& error) {
            // The message is the text of the condition that failed, so rewording a check in a
            // setter means changing the text here too.
            EXPECT_STREQ(error.what(), text);
        }
        EXPECT_EQ(e, before) << text;
    };
    refused([&] { e.SetDaily(0); }, "step > 0");
    refused([&] { e.SetDaily(-2); }, "step > 0");
    refused([&] { e.SetWeekly(0, {}); }, "step > 0");
    refused([&] { e.SetMonthly(1, 0); }, "day >= 1 && day <= 31");
    refused([&] { e.SetMonthly(1, 32); }, "day >= 1 && day <= 31");
    refused([&] { e.SetMonthly(0, 1, MON); }, "step > 0");
    refused([&] { e.SetMonthly(1, 0, MON); }, "ordinal > 0");
    refused([&] { e.SetMonthly(1, 6, MON); }, "ordinal <= 5");
    refused([&] { e.SetMonthly(1, 1, WEEKDAY_MAX); }, "weekDay < WEEKDAY_MAX");
    refused([&] { e.SetYearly(Month::March, 0); }, "day >= 1 && day <= 31");
    refused([&] { e.SetYearly(static_cast<Month>(13), 1); }, "month >= Month::January && month <= Month::December");
    refused([&] { e.SetYearly(Month::March, 9, MON); }, "ordinal <= 5");
    refused([&] { e.SetYearly(static_cast<Month>(0), 1, MON); },
            "month >= Month::January && month <= Month::December");
}

} // namespace
} // namespace hl::date
