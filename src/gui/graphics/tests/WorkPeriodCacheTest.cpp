/*
 * Tests a cache of work periods by comparing its answers with those computed directly from the
 * same calendar. The cache is asked for a span, an interval and a first day of the week, and gives
 * back a pointer, so equal pointers show that an answer was kept and not made again.
 * BeginGeneration ages the answers: one that goes a whole generation without being asked for is
 * dropped. The last test covers the comparison of working times, by which a cache can be told to
 * be out of date.
 */
#include "gui/graphics/WorkPeriodCache.h"

#include "date/Calendar.h"
#include "date/TimeDuration.h"
#include "date/WorkWeekGenerator.h"

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using hl::date::Date;
using hl::date::Interval;
using hl::gui::WorkPeriodCache;

// Spans are given in seconds from midnight: 7 * 3600 to 15 * 3600 is 7:00 to 15:00. Saturday, if
// wanted, ends at 12:00, which makes the two kinds of week unequal.
std::unique_ptr<hl::date::WorkWeekGenerator> MakeWeek(bool saturday)
{
    auto week = std::make_unique<hl::date::WorkWeekGenerator>();
    week->ClearWorkTimeSpans(hl::date::SUN);
    week->ClearWorkTimeSpans(hl::date::SAT);
    for (hl::date::WeekDay day : {hl::date::MON, hl::date::TUE, hl::date::WED, hl::date::THU, hl::date::FRI}) {
        week->AddWorkTimeSpan(day, 7 * 3600, 15 * 3600);
    }
    if (saturday) {
        week->AddWorkTimeSpan(hl::date::SAT, 7 * 3600, 12 * 3600);
    }
    return week;
}

// Each call makes a separate calendar, so two results with the same argument are equal in content
// but not the same object.
std::shared_ptr<hl::date::Calendar> MakeCalendar(bool saturday)
{
    auto calendar = std::make_shared<hl::date::Calendar>();
    calendar->SetGenerator(MakeWeek(saturday));
    return calendar;
}

TEST(WorkPeriodCacheTest, PeriodsAreTheCalendarsAndKeptWhileAsked)
{
    const auto calendar = MakeCalendar(false);
    WorkPeriodCache cache(calendar);
    struct Case {
        Date begin;
        Date end;
        Interval interval;
    };
    // 6 May 2024 is a Monday, so the first three spans cover two working weeks. The fourth runs
    // from Friday noon over the weekend to Monday morning, and the last is a Saturday without any
    // work, for which the pointer must still not be null.
    const Case cases[] = {
        {Date(2024, 5, 6, 7), Date(2024, 5, 17, 15), Interval::Day},
        {Date(2024, 5, 6, 7), Date(2024, 5, 17, 15), Interval::Hour},
        {Date(2024, 5, 6, 7), Date(2024, 5, 17, 15), Interval::Week},
        {Date(2024, 5, 10, 12), Date(2024, 5, 13, 9), Interval::Day},
        {Date(2024, 5, 11), Date(2024, 5, 12), Interval::Day},
    };
    for (const Case& entry : cases) {
        const auto periods = cache.GetWorkPeriods(entry.begin, entry.end, entry.interval, hl::date::MON);
        ASSERT_NE(periods, nullptr);
        EXPECT_EQ(*periods, hl::date::GetWorkPeriods(*calendar, entry.begin, entry.end, entry.interval, hl::date::MON))
            << entry.begin << " to " << entry.end;
        EXPECT_EQ(cache.GetWorkPeriods(entry.begin, entry.end, entry.interval, hl::date::MON), periods)
            << "asked again: the same periods";
        EXPECT_EQ(*cache.GetWorkPeriods(entry.begin, entry.end, entry.interval, hl::date::SUN),
            hl::date::GetWorkPeriods(*calendar, entry.begin, entry.end, entry.interval, hl::date::SUN))
            << "another first day of the week is another question";
    }
    const Case& first = cases[0];
    const auto kept = cache.GetWorkPeriods(first.begin, first.end, first.interval, hl::date::MON);
    cache.BeginGeneration();
    EXPECT_EQ(cache.GetWorkPeriods(first.begin, first.end, first.interval, hl::date::MON), kept)
        << "asked in the next generation: still kept";
    // The answer was last asked for in the generation just ended. The first call opens a
    // generation in which nobody asks, and the second closes it, so the answer is dropped.
    cache.BeginGeneration();
    cache.BeginGeneration();
    const auto remade = cache.GetWorkPeriods(first.begin, first.end, first.interval, hl::date::MON);
    EXPECT_NE(remade, kept) << "a generation without the question drops it";
    // The old periods are read after the cache has dropped them, so the pointer held here must
    // keep them alive.
    EXPECT_EQ(*remade, *kept);
}

TEST(WorkPeriodCacheTest, ManyQuestionsEachGetTheirOwnPeriods)
{
    // As a large plan asks: spans a few hours and seconds apart, of one
    // length and of the same begin, in two generations.
    const auto calendar = MakeCalendar(true);
    WorkPeriodCache cache(calendar);
    std::vector<std::pair<Date, Date>> spans;
    const Date start(2024, 1, 1, 6);
    for (int i = 0; i < 600; ++i) {
        // Each step gives three spans that are easily confused: 30 hours long, the same begin with
        // an end 1 to 600 seconds later, and the same end with a begin one second later. This
        // makes 1800 spans, each asked with two intervals.
        const Date begin = start + hl::date::TimeDuration::FromHours(5.0 * i);
        spans.emplace_back(begin, begin + hl::date::TimeDuration::FromHours(30.0));
        spans.emplace_back(begin, begin + hl::date::TimeDuration::FromSeconds(1 + i));
        spans.emplace_back(begin + hl::date::TimeDuration::FromSeconds(1), begin + hl::date::TimeDuration::FromHours(30.0));
    }
    for (int generation = 0; generation < 2; ++generation) {
        cache.BeginGeneration();
        // The first pass of the first generation fills the cache; the second pass and the next
        // generation ask for answers that are already there.
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto& [begin, end] : spans) {
                for (const Interval interval : {Interval::Hour, Interval::Day}) {
                    EXPECT_EQ(*cache.GetWorkPeriods(begin, end, interval, hl::date::MON),
                        hl::date::GetWorkPeriods(*calendar, begin, end, interval, hl::date::MON))
                        << begin << " to " << end;
                }
            }
        }
    }
}

TEST(WorkPeriodCacheTest, TheCopyWorksAtTheSameTimesOnlyWithEqualGenerators)
{
    const auto calendar = MakeCalendar(false);
    // The cache gets its own copy of the calendar, so the later change to the original does not
    // reach it.
    const WorkPeriodCache cache(std::make_shared<hl::date::Calendar>(*calendar));
    EXPECT_TRUE(cache.HasSameWorkTime(*calendar));
    EXPECT_TRUE(cache.HasSameWorkTime(*MakeCalendar(false))) << "another calendar with the same week";
    EXPECT_FALSE(cache.HasSameWorkTime(*MakeCalendar(true)));
    EXPECT_FALSE(cache.HasSameWorkTime(hl::date::Calendar())) << "work around the clock";
    // Only the original gets the new generator. The cache still holds the week without Saturday,
    // and the comparison that succeeded above now fails.
    calendar->SetGenerator(MakeWeek(true));
    EXPECT_FALSE(cache.HasSameWorkTime(*calendar)) << "the calendar was edited after the copy";
}

} // namespace
