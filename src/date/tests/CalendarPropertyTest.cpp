// Checks the calendar's cached answers against a plain minute-by-minute model
// of random calendars, computed here without the generators' own code.

#include "date/Calendar.h"
#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"

#include <gtest/gtest.h>

#include <random>
#include <functional>
#include <optional>
#include <vector>

namespace hl::date {
namespace {

namespace gr = boost::gregorian;

constexpr std::int64_t DAY = 86400;
constexpr int MINUTES_PER_DAY = 1440;
// The queries start in days 14 to 42 and their partners lie at most 10 days away, so each pair
// falls in days 4 to 52. The 56-day window therefore holds both ends, which WorkBetween relies on
// because it does no range check.
constexpr int WINDOW_DAYS = 56;

std::int64_t DayNumber(const gr::date& day)
{
    return (day - gr::date(1970, 1, 1)).days();
}

gr::date DateOfDay(std::int64_t dayNumber)
{
    return gr::date(1970, 1, 1) + gr::days(dayNumber);
}

// The optional must be set, as it is dereferenced unchecked, and the spans must be whole minutes
// within one day. Each step of 60 seconds marks one minute: a span from 28800 to 28920 marks
// minutes 480 and 481, with the end left out.
std::vector<bool> Minutes(const OptionalSpanSet& spans)
{
    std::vector<bool> minutes(MINUTES_PER_DAY, false);
    for (const auto& span : *spans) {
        for (int s = boost::icl::first(span); s < boost::icl::last_next(span); s += 60) {
            minutes[s / 60] = true;
        }
    }
    return minutes;
}

// Whether an exception whose begin is a midnight occurs on the given day.
bool Occurs(const ExceptionGenerator& e, std::int64_t dayNumber)
{
    const std::int64_t beginDay = e.GetBegin().GetAbsoluteSeconds() / DAY;
    // A day counts when its midnight lies before the end, so an end at 10:00 still takes in that
    // whole day, while an end at midnight leaves out the day it starts.
    if (dayNumber < beginDay || !(Date::FromAbsoluteSeconds(dayNumber * DAY) < e.GetEnd())) {
        return false;
    }
    const gr::date day = DateOfDay(dayNumber);
    const gr::date begin = DateOfDay(beginDay);
    const int weekDay = day.day_of_week().as_number();
    const int monthLength = gr::gregorian_calendar::end_of_month_day(day.year(), day.month());
    const int monthsSinceBegin = (day.year() - begin.year()) * 12 + (day.month() - begin.month());
    // Day 15 gives (15 - 1) / 7 + 1 = 3, the third such weekday of its month. Ordinal 5 also
    // stands for the last one: in a month of 30 days the 24th matches, since 24 + 7 goes past 30,
    // though it is just the fourth.
    const bool isOrdinal = weekDay == e.GetWeekDay() &&
                           ((day.day() - 1) / 7 + 1 == e.GetOrdinal() ||
                            (e.GetOrdinal() == 5 && day.day() + 7 > monthLength));
    switch (e.GetRepeatType()) {
    case ExceptionGenerator::RepeatType::Daily: return (dayNumber - beginDay) % e.GetStep() == 0;
    case ExceptionGenerator::RepeatType::Weekly: {
        // Weeks are counted from the Sunday on or before the begin, not from the begin itself.
        // With a step of 2 and a begin on Wednesday, Saturday is still in week 0, while the Monday
        // after is 8 days past that Sunday, in week 1, and is skipped.
        const std::int64_t firstSunday = beginDay - begin.day_of_week().as_number();
        return e.GetWeekDays()[weekDay] && ((dayNumber - firstSunday) / 7) % e.GetStep() == 0;
    }
    case ExceptionGenerator::RepeatType::MonthlyDay:
        // A day number the month lacks matches nothing: day 31 does not occur in April and is not
        // moved to the 30th.
        return monthsSinceBegin % e.GetStep() == 0 && day.day() == e.GetDay();
    case ExceptionGenerator::RepeatType::MonthlyWeekDay: return monthsSinceBegin % e.GetStep() == 0 && isOrdinal;
    case ExceptionGenerator::RepeatType::YearlyDay:
        return day.month() == static_cast<int>(e.GetMonth()) && day.day() == e.GetDay();
    case ExceptionGenerator::RepeatType::YearlyWeekDay:
        return day.month() == static_cast<int>(e.GetMonth()) && isOrdinal;
    }
    return false;
}

// Holds one flag per minute of the window, worked out once in the constructor from the generators
// as they stand then. Later edits of the calendar do not reach it, so it has to be built after the
// last generator is in place.
class Model {
public:
    Model(const Calendar& calendar, std::int64_t firstDay)
        : m_firstMinute(firstDay * MINUTES_PER_DAY)
        , m_work(std::size_t(WINDOW_DAYS) * MINUTES_PER_DAY, false)
    {
        for (int d = 0; d < WINDOW_DAYS; ++d) {
            const std::int64_t dayNumber = firstDay + d;
            std::vector<bool> minutes(MINUTES_PER_DAY, false);
            // The list order matters: each generator that applies to the day replaces the minutes
            // of those before it as a whole, and spans are never merged between generators.
            for (const auto& generator : calendar.GetGenerators()) {
                if (const auto* week = dynamic_cast<const WorkWeekGenerator*>(generator.get())) {
                    const std::int64_t firstCovered = week->GetBegin().GetAbsoluteSeconds() / DAY;
                    const OptionalSpanSet& spans =
                        week->GetWorkTimeSpans(static_cast<WeekDay>(DateOfDay(dayNumber).day_of_week().as_number()));
                    // The begin is cut down to its day, so a week beginning at 10:00 covers that
                    // day from midnight. The end works like that of an exception. A weekday
                    // without a span set keeps the minutes found so far, whereas a set that is
                    // empty wipes them.
                    if (dayNumber >= firstCovered && dayNumber * DAY < week->GetEnd().GetAbsoluteSeconds() && spans) {
                        minutes = Minutes(spans);
                    }
                } else {
                    // The cast is to a reference, so a generator of some third kind throws
                    // std::bad_cast here instead of being passed over.
                    const auto& e = dynamic_cast<const ExceptionGenerator&>(*generator);
                    if (e.GetWorkTimeSpans() && Occurs(e, dayNumber)) {
                        minutes = Minutes(e.GetWorkTimeSpans());
                    }
                }
            }
            std::copy(minutes.begin(), minutes.end(), m_work.begin() + std::ptrdiff_t(d) * MINUTES_PER_DAY);
        }
    }

    bool Inside(std::int64_t minute) const
    {
        return minute >= m_firstMinute && minute < m_firstMinute + std::int64_t(m_work.size());
    }
    // Callers must stay within the window, as the index is not checked.
    bool IsWork(std::int64_t minute) const { return m_work[std::size_t(minute - m_firstMinute)]; }

    // Minutes of work in [a, b), negative when b precedes a.
    std::int64_t WorkBetween(std::int64_t a, std::int64_t b) const
    {
        const int sign = a <= b ? 1 : -1;
        std::int64_t count = 0;
        for (std::int64_t m = std::min(a, b); m < std::max(a, b); ++m) {
            count += IsWork(m) ? 1 : 0;
        }
        return sign * count;
    }

    // The minute reached after that much work, or nothing when the walk leaves the window.
    std::optional<std::int64_t> Add(std::int64_t start, std::int64_t minutes, WorkTimeType type) const
    {
        std::int64_t t = start;
        if (minutes > 0) {
            // Time without work is stepped over at no cost. If work starts at minute 480, adding 5
            // from 470 passes ten idle minutes, uses 480 to 484 and stops with t at 485, one past
            // the last minute used.
            for (std::int64_t left = minutes; left > 0; ++t) {
                if (!Inside(t)) {
                    return std::nullopt;
                }
                left -= IsWork(t) ? 1 : 0;
            }
            // t ends the last minute of work; a begin waits for the next work.
            while (type == WorkTimeType::BeginOfWork && (!Inside(t) || !IsWork(t))) {
                if (!Inside(t)) {
                    return std::nullopt;
                }
                ++t;
            }
        } else {
            // Going back, t is lowered before the test, because the minute before t is the one
            // that gets used. From 485, taking off 5 uses 484 down to 480 and stops at 480.
            for (std::int64_t left = -minutes; left > 0;) {
                --t;
                if (!Inside(t)) {
                    return std::nullopt;
                }
                left -= IsWork(t) ? 1 : 0;
            }
            // t starts the earliest minute of work; an end goes back to the previous work.
            while (type == WorkTimeType::EndOfWork && (!Inside(t - 1) || !IsWork(t - 1))) {
                if (!Inside(t - 1)) {
                    return std::nullopt;
                }
                --t;
            }
        }
        return t;
    }

private:
    std::int64_t m_firstMinute;
    std::vector<bool> m_work;
};

// The fixed seed makes a failing round repeatable with the same build. The numbers may differ with
// another standard library, since the standard leaves the algorithm of uniform_int_distribution to
// the implementation, so no test should depend on particular draws.
class Random {
public:
    explicit Random(unsigned seed)
        : m_engine(seed)
    {
    }
    // Both bounds can be drawn, which is why Chance compares 1 to 100 with <=, and a chance of 40
    // is exactly 40 in 100.
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }

    // Gives a day a value, non-working or with up to two spans in whole minutes.
    void AddSpans(const std::function<void(int, int)>& add)
    {
        const int count = Int(0, 2);
        // This call comes before the loop so that add runs even when count is 0. Without it, such
        // a day would look the same as one that RandomWeek skipped.
        add(0, 0);
        for (int k = 0; k < count; ++k) {
            // A span may start as late as minute 1439 and last up to 600 minutes, so some are
            // passed with an end beyond midnight, and two spans of a day may overlap.
            const int begin = Int(0, MINUTES_PER_DAY - 1) * 60;
            add(begin, begin + Int(1, 600) * 60);
        }
    }

private:
    std::mt19937 m_engine;
};

std::unique_ptr<WorkWeekGenerator> RandomWeek(Random& random, bool everyDay)
{
    auto week = std::make_unique<WorkWeekGenerator>();
    for (int d = SUN; d < WEEKDAY_MAX; ++d) {
        const auto day = static_cast<WeekDay>(d);
        if (!everyDay && random.Chance(40)) {
            continue; // left to the generators before
        }
        random.AddSpans([&](int b, int e) { week->AddWorkTimeSpan(day, b, e); });
    }
    return week;
}

std::unique_ptr<ExceptionGenerator> RandomException(Random& random, std::int64_t firstDay)
{
    auto e = std::make_unique<ExceptionGenerator>();
    // The begin has to be a midnight, because Occurs works with whole days from it. The end below
    // may be any minute.
    e->SetBegin(Date::FromAbsoluteSeconds((firstDay + random.Int(0, 30)) * DAY));
    if (random.Chance(70)) {
        e->SetEnd(e->GetBegin() + TimeDuration::FromSeconds(std::int64_t(random.Int(1, 40 * MINUTES_PER_DAY)) * 60));
    }
    e->RemoveWorkTime();
    if (!random.Chance(10)) {
        random.AddSpans([&](int b, int en) { e->AddWorkTimeSpan(b, en); });
    }
    const auto weekDay = static_cast<WeekDay>(random.Int(0, 6));
    // The window starts on the first of a month and two months in a row have at least 59 days, so
    // an offset of 0 to 56 picks the first or second month. A yearly rule thus names a month that
    // the window touches.
    const auto month = static_cast<Month>(DateOfDay(firstDay + random.Int(0, WINDOW_DAYS)).month().as_number());
    switch (random.Int(0, 5)) {
    case 0: e->SetDaily(random.Int(1, 9)); break;
    case 1: {
        ExceptionGenerator::WeekDays days{};
        for (bool& day : days) {
            day = random.Chance(30);
        }
        e->SetWeekly(random.Int(1, 3), days);
        break;
    }
    case 2: e->SetMonthly(random.Int(1, 2), random.Int(1, 31)); break;
    case 3: e->SetMonthly(random.Int(1, 2), random.Int(1, 5), weekDay); break;
    case 4: e->SetYearly(month, random.Int(1, 31)); break;
    default: e->SetYearly(month, random.Int(1, 5), weekDay); break;
    }
    return e;
}

TEST(CalendarProperty, AgreesWithMinuteByMinuteModel)
{
    Random random(20240515);
    // Six rounds of 60 queries with two types give at most 720 checks. The count guards against a
    // test that passes because nearly every walk was skipped.
    int checkedAdds = 0;
    for (int round = 0; round < 6; ++round) {
        // Years 2001 to 2096 keep the window, and the begins and ends drawn from it, inside the
        // years 2000 to 2099 that Date accepts.
        const std::int64_t firstDay = DayNumber(gr::date(2001 + random.Int(0, 95), random.Int(1, 12), 1));
        Calendar calendar;
        calendar.SetGenerator(RandomWeek(random, true));
        auto limited = RandomWeek(random, false);
        limited->SetBegin(Date::FromAbsoluteSeconds(firstDay * DAY + std::int64_t(random.Int(0, 20 * 1440)) * 60));
        limited->SetEnd(limited->GetBegin() + TimeDuration::FromSeconds(std::int64_t(random.Int(60, 30 * 1440)) * 60));
        calendar.InsertGenerator(std::move(limited), -1);
        for (int k = random.Int(1, 4); k > 0; --k) {
            // An index of -1 appends, while a low index can put an exception before a week, which
            // then overrides it on the days it covers. Both orders need testing.
            calendar.InsertGenerator(RandomException(random, firstDay), random.Int(-1, 3));
        }
        const Model model(calendar, firstDay);

        for (int q = 0; q < 60; ++q) {
            const std::int64_t a = firstDay * MINUTES_PER_DAY + random.Int(14 * 1440, 42 * 1440);
            const std::int64_t b = a + random.Int(-10 * 1440, 10 * 1440);
            const Date da = Date::FromAbsoluteSeconds(a * 60);
            const Date db = Date::FromAbsoluteSeconds(b * 60);
            ASSERT_EQ(calendar.GetWorkTimeBetween(da, db).GetTotalSeconds(), model.WorkBetween(a, b) * 60)
                << "round " << round << ": " << da << " to " << db;

            const std::int64_t minutes = random.Int(-3000, 3000);
            for (WorkTimeType type : {WorkTimeType::BeginOfWork, WorkTimeType::EndOfWork}) {
                const auto expected = model.Add(a, minutes, type);
                // A walk that left the window proves nothing about the calendar. Zero is skipped
                // because the model would still walk back to an end of work, whereas AddWorkTime
                // returns its start unchanged.
                if (!expected || minutes == 0) {
                    continue;
                }
                ++checkedAdds;
                ASSERT_EQ(calendar.AddWorkTime(da, TimeDuration::FromSeconds(minutes * 60), type),
                          Date::FromAbsoluteSeconds(*expected * 60))
                    << "round " << round << ": " << da << " + " << minutes << " min, type " << static_cast<int>(type);
            }
        }
    }
    // Most walks stay inside the modelled weeks.
    EXPECT_GT(checkedAdds, 400);
}

} // namespace
} // namespace hl::date
