/*
 * Pins down the calendar's answers with fixed dates around the weekend after Friday 17 May 2024,
 * mostly for an office week of 08:00 to 16:00 from Monday to Friday. Work time is added, taken off
 * and measured across idle time, and results that cannot exist come back as invalid dates instead
 * of exceptions. Further tests edit the generator list, where order decides which generator wins a
 * day, and count the change signals. The last ones cover the cached work times: they must be
 * renewed before handlers run, stay separate between copies, and survive a generator that throws.
 */
#include "date/Calendar.h"
#include "date/Exception.h"
#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"

#include "OfficeCalendar.h"

#include <gtest/gtest.h>

namespace hl::date {
namespace {

using test::MakeOffice;
using test::MakeOfficeWeek;

const TimeDuration Hours(double hours)
{
    return TimeDuration::FromHours(hours);
}

// 2024-05-17 is a Friday.
const Date Fri08(2024, 5, 17, 8, 0, 0);
const Date Fri12(2024, 5, 17, 12, 0, 0);
const Date Fri16(2024, 5, 17, 16, 0, 0);
const Date Sat10(2024, 5, 18, 10, 0, 0);
const Date Mon08(2024, 5, 20, 8, 0, 0);
const Date Mon12(2024, 5, 20, 12, 0, 0);

// The test framework constructs a new fixture for each test, so edits to this calendar cannot leak
// from one test into another.
class OfficeCalendarTest : public ::testing::Test {
protected:
    OfficeCalendarTest() { MakeOffice(calendar); }
    Calendar calendar;
};

TEST(Calendar, DefaultCountsEverySecond)
{
    const Calendar calendar;
    ASSERT_EQ(calendar.GetGenerators().size(), 1u);
    EXPECT_EQ(*calendar.GetGenerators().front(), *WorkWeekGenerator::Make24HourWorkWeek());
    EXPECT_EQ(calendar.AS2WS(Date::Min().GetAbsoluteSeconds()), 0);
    // When each second is work, work time equals elapsed time, here 76 hours from Friday 08:00 to
    // Monday 12:00.
    EXPECT_EQ(calendar.GetWorkTimeBetween(Fri08, Mon12), Mon12 - Fri08);
    EXPECT_EQ(calendar.AddWorkTime(Fri08, Hours(100), WorkTimeType::EndOfWork), Fri08 + Hours(100));
    EXPECT_TRUE(calendar.IsWorkDay(Sat10));
    // Starts at the last whole second of the range, so a walk back must work from the very edge of
    // the cached times.
    EXPECT_EQ(calendar.AddWorkTime(Date::Max(), Hours(-1), WorkTimeType::BeginOfWork), Date::Max() - Hours(1));
}

// An empty list is a legal state. The totals stay 0 up to the last date, and searches for a time
// of work give an invalid date, not an exception.
TEST(Calendar, WithoutGeneratorsThereIsNoWork)
{
    Calendar calendar;
    calendar.ClearGenerators();
    EXPECT_EQ(calendar.AS2WS(Fri12.GetAbsoluteSeconds()), 0);
    EXPECT_EQ(calendar.AS2WS(Date::Max().GetAbsoluteSeconds()), 0);
    EXPECT_FALSE(calendar.AddWorkTime(Fri12, Hours(1), WorkTimeType::BeginOfWork).IsValid());
    EXPECT_FALSE(calendar.AddWorkTime(Fri12, Hours(-1), WorkTimeType::EndOfWork).IsValid());
    EXPECT_FALSE(calendar.IsWorkDay(Fri12));
    EXPECT_FALSE(calendar.GetNextBeginOfWorkIfHoliday(Fri12).IsValid());
    EXPECT_FALSE(calendar.GetPreviousEndOfWorkIfHoliday(Fri12).IsValid());
}

TEST_F(OfficeCalendarTest, AddWorkTimeAcrossTheWeekend)
{
    struct Case {
        Date start;
        double hours;
        WorkTimeType type;
        Date expected;
    };
    // Friday 12:00 plus 8 hours uses 4 until 16:00 and 4 from Monday 08:00, ending at Monday 12:00
    // for either type. The type matters when the work runs out exactly at a border: Friday 08:00
    // plus 8 hours is Friday 16:00 as an end but Monday 08:00 as a begin. Monday 12:00 minus 4
    // hours shows the same choice going back.
    const Case cases[] = {
        {Fri12, 8, WorkTimeType::BeginOfWork, Mon12},
        {Fri12, 8, WorkTimeType::EndOfWork, Mon12},
        {Fri08, 8, WorkTimeType::EndOfWork, Fri16},
        {Fri08, 8, WorkTimeType::BeginOfWork, Mon08},
        {Mon12, -4, WorkTimeType::BeginOfWork, Mon08},
        {Mon12, -4, WorkTimeType::EndOfWork, Fri16},
        {Sat10, 1, WorkTimeType::BeginOfWork, Mon08 + Hours(1)},
        {Sat10, -1, WorkTimeType::EndOfWork, Fri16 - Hours(1)},
        {Fri12, 40, WorkTimeType::BeginOfWork, Date(2024, 5, 24, 12, 0, 0)},
        // Values other than EndOfWork behave as BeginOfWork.
        {Fri08, 8, static_cast<WorkTimeType>(7), Mon08},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calendar.AddWorkTime(c.start, Hours(c.hours), c.type), c.expected)
            << c.start << " + " << c.hours << " h, type " << static_cast<int>(c.type);
    }
}

TEST_F(OfficeCalendarTest, NothingToAddLeavesTheStartAlone)
{
    // The start is a Saturday on purpose: even with BeginOfWork it is not moved on to Monday when
    // there is nothing to add. A duration of 900 milliseconds counts as nothing because it holds
    // no whole second, and so does an invalid duration, although an invalid start gives an invalid
    // result.
    EXPECT_EQ(calendar.AddWorkTime(Sat10, TimeDuration::FromSeconds(0), WorkTimeType::BeginOfWork), Sat10);
    EXPECT_EQ(calendar.AddWorkTime(Sat10, TimeDuration(boost::posix_time::milliseconds(900)),
                                   WorkTimeType::BeginOfWork),
              Sat10);
    EXPECT_EQ(calendar.AddWorkTime(Sat10, TimeDuration(), WorkTimeType::BeginOfWork), Sat10);
    EXPECT_FALSE(calendar.AddWorkTime(Date(), Hours(1), WorkTimeType::BeginOfWork).IsValid());
}

// Swapping the two dates flips the sign, an idle stretch measures 0, and an invalid date makes the
// duration invalid instead of 0.
TEST_F(OfficeCalendarTest, WorkTimeBetween)
{
    EXPECT_EQ(calendar.GetWorkTimeBetween(Fri12, Mon12), Hours(8));
    EXPECT_EQ(calendar.GetWorkTimeBetween(Mon12, Fri12), Hours(-8));
    EXPECT_EQ(calendar.GetWorkTimeBetween(Fri16, Mon08), Hours(0));
    EXPECT_FALSE(calendar.GetWorkTimeBetween(Fri16, Date()).IsValid());
}

TEST_F(OfficeCalendarTest, NextBeginAndPreviousEnd)
{
    // The end of a span is no longer work, so Friday 16:00 moves on to Monday, while Monday 08:00
    // is work already and stays. Looking back, the border counts the other way: Friday 16:00 is
    // itself an end and stays, and Monday 08:00 goes back to Friday.
    EXPECT_EQ(calendar.GetNextBeginOfWorkIfHoliday(Fri16), Mon08);
    EXPECT_EQ(calendar.GetNextBeginOfWorkIfHoliday(Sat10), Mon08);
    EXPECT_EQ(calendar.GetNextBeginOfWorkIfHoliday(Mon08), Mon08);
    EXPECT_EQ(calendar.GetNextBeginOfWorkIfHoliday(Fri12), Fri12);
    EXPECT_EQ(calendar.GetPreviousEndOfWorkIfHoliday(Mon08), Fri16);
    EXPECT_EQ(calendar.GetPreviousEndOfWorkIfHoliday(Sat10), Fri16);
    EXPECT_EQ(calendar.GetPreviousEndOfWorkIfHoliday(Fri16), Fri16);
    EXPECT_EQ(calendar.GetPreviousEndOfWorkIfHoliday(Fri12), Fri12);
    EXPECT_FALSE(calendar.GetNextBeginOfWorkIfHoliday(Date()).IsValid());
    EXPECT_FALSE(calendar.GetPreviousEndOfWorkIfHoliday(Date()).IsValid());
}

TEST_F(OfficeCalendarTest, WorkDays)
{
    EXPECT_TRUE(calendar.IsWorkDay(Fri12));
    EXPECT_FALSE(calendar.IsWorkDay(Sat10));
    // Checks the weekday first, since the two expectations after it rest on the 31st being a
    // Thursday and so the 27th a Sunday. They also reach the last day Date accepts.
    ASSERT_EQ(Date(2099, 12, 31).GetDayOfWeek(), THU);
    // At 01:00 the office is closed, yet the answer is true: the question is about the day, not
    // the moment.
    EXPECT_TRUE(calendar.IsWorkDay(Date(2099, 12, 31, 1, 0, 0)));
    EXPECT_FALSE(calendar.IsWorkDay(Date(2099, 12, 27)));
    // Not a day at all, so no work on it.
    EXPECT_FALSE(calendar.IsWorkDay(Date()));
    EXPECT_FALSE(Calendar().IsWorkDay(Date()));
}

TEST(Calendar, NoWorkBeyondTheGenerators)
{
    Calendar calendar;
    auto week = MakeOfficeWeek();
    week->SetBegin(Date(2024, 1, 1));
    // The end is midnight at the start of Saturday, so Friday the 17th is the last day with work.
    week->SetEnd(Date(2024, 5, 18));
    calendar.SetGenerator(std::move(week));
    calendar.InsertGenerator(std::make_unique<ExceptionGenerator>(), 0); // holidays everywhere, then overridden

    // Four hours use up the last work there is, and an end needs nothing after it. With a fifth
    // hour the walk finds no work left, and the result is invalid.
    EXPECT_EQ(calendar.AddWorkTime(Fri12, Hours(4), WorkTimeType::EndOfWork), Fri16);
    EXPECT_FALSE(calendar.AddWorkTime(Fri12, Hours(5), WorkTimeType::EndOfWork).IsValid());
    EXPECT_FALSE(calendar.GetNextBeginOfWorkIfHoliday(Fri16).IsValid());
    EXPECT_FALSE(calendar.GetPreviousEndOfWorkIfHoliday(Date(2023, 12, 31)).IsValid());
    EXPECT_EQ(calendar.GetNextBeginOfWorkIfHoliday(Date(2023, 12, 31)), Date(2024, 1, 1, 8, 0, 0));
    // The first work second of the horizon has no previous end.
    EXPECT_FALSE(calendar.AddWorkTime(Date(2024, 1, 1, 10, 0, 0), Hours(-2), WorkTimeType::EndOfWork).IsValid());
    EXPECT_EQ(calendar.AddWorkTime(Date(2024, 1, 1, 10, 0, 0), Hours(-2), WorkTimeType::BeginOfWork),
              Date(2024, 1, 1, 8, 0, 0));
}

TEST(Calendar, LaterGeneratorsOverrideEarlierOnesDayByDay)
{
    Calendar calendar;
    MakeOffice(calendar);
    auto holiday = std::make_unique<ExceptionGenerator>();
    holiday->SetBegin(Date(2024, 5, 20));
    holiday->SetEnd(Date(2024, 5, 21));
    calendar.InsertGenerator(std::move(holiday), -1);
    // With Monday a holiday, 4 hours are used on Friday and the other 4 on Tuesday from 08:00,
    // which gives Tuesday 12:00.
    EXPECT_EQ(calendar.AddWorkTime(Fri12, Hours(8), WorkTimeType::BeginOfWork), Date(2024, 5, 21, 12, 0, 0));

    // Moved in front of the work week, the holiday is overridden again.
    calendar.MoveGenerator(calendar.GetGenerators()[1].get(), 0);
    EXPECT_EQ(calendar.AddWorkTime(Fri12, Hours(8), WorkTimeType::BeginOfWork), Mon12);
}

class CountingObserver : public signals::Observer {
public:
    int count = 0;
};

TEST(Calendar, EditsEmitOnlyWhenTheyChangeSomething)
{
    Calendar calendar;
    CountingObserver observer;
    calendar.changed.Connect(observer, [&observer] { ++observer.count; });

    auto a = MakeOfficeWeek();
    a->SetName("a");
    auto b = MakeOfficeWeek();
    b->SetName("b");
    auto c = MakeOfficeWeek();
    c->SetName("c");
    // The raw pointers are taken before ownership moves to the calendar. They stay good because
    // the calendar keeps the very objects it was given, which the order checks below confirm.
    const Generator* pa = a.get();
    const Generator* pb = b.get();
    const Generator* pc = c.get();
    const Generator* initial = calendar.GetGenerators().front().get();

    // The list starts with the default week, so index 5 is past its end and appends, as -1 does.
    calendar.InsertGenerator(std::move(a), 5);  // appended
    calendar.InsertGenerator(std::move(b), 0);  // in front
    calendar.InsertGenerator(std::move(c), -1); // appended
    EXPECT_EQ(observer.count, 3);
    auto order = [&] {
        std::vector<const Generator*> list;
        for (const auto& g : calendar.GetGenerators()) {
            list.push_back(g.get());
        }
        return list;
    };
    EXPECT_EQ(order(), (std::vector<const Generator*>{pb, initial, pa, pc}));

    // Moving exchanges two places and does not shift the rest: c goes from last to first and b,
    // which was first, becomes last. A shift would have given c, b, initial, a.
    calendar.MoveGenerator(pc, 0);
    EXPECT_EQ(order(), (std::vector<const Generator*>{pc, initial, pa, pb}));
    EXPECT_EQ(observer.count, 4);
    // None of these changes the list, so none may emit: c is already at 0, 4 equals the size, and
    // -1, which appends on insertion, is no place to move to. A null or unknown generator is
    // ignored as well.
    calendar.MoveGenerator(pc, 0);
    calendar.MoveGenerator(pc, 4);
    calendar.MoveGenerator(pc, -1);
    calendar.MoveGenerator(nullptr, 1);
    WorkWeekGenerator stranger;
    calendar.RemoveGenerator(&stranger);
    EXPECT_EQ(observer.count, 4);

    calendar.RemoveGenerator(pa);
    EXPECT_EQ(order(), (std::vector<const Generator*>{pc, initial, pb}));
    EXPECT_EQ(observer.count, 5);

    calendar.SetGenerator(MakeOfficeWeek());
    EXPECT_EQ(observer.count, 6);
    // The new week is another object with equal contents. The comparison is by value, so nothing
    // is emitted.
    calendar.SetGenerator(MakeOfficeWeek());
    EXPECT_EQ(observer.count, 6);

    // Copying a calendar onto itself must not clear the list before reading it. Unlike setting an
    // equal generator, it does emit.
    calendar.CopyGenerators(calendar);
    EXPECT_EQ(calendar.GetGenerators().size(), 1u);
    EXPECT_EQ(observer.count, 7);

    calendar.ClearGenerators();
    calendar.ClearGenerators();
    EXPECT_EQ(observer.count, 8);
    EXPECT_THROW(calendar.InsertGenerator(nullptr, 0), std::runtime_error);
}

TEST(Calendar, HandlersSeeTheNewWorkingTime)
{
    Calendar calendar;
    MakeOffice(calendar);
    // Fills the cache before the edit. Otherwise the handler could not show a stale answer, which
    // would be Monday 12:00 instead of Friday 20:00.
    EXPECT_EQ(calendar.AddWorkTime(Fri12, Hours(8), WorkTimeType::BeginOfWork), Mon12);

    CountingObserver observer;
    // Starts invalid, so the final check also fails if the handler never runs.
    Date seen;
    calendar.changed.Connect(observer,
                             [&] { seen = calendar.AddWorkTime(Fri12, Hours(8), WorkTimeType::BeginOfWork); });
    calendar.SetGenerator(WorkWeekGenerator::Make24HourWorkWeek());
    EXPECT_EQ(seen, Fri12 + Hours(8));
}

TEST(Calendar, CopiesAreIndependent)
{
    Calendar original;
    MakeOffice(original);
    // Builds the cache up front, so the copy is taken from a calendar that already has one. The
    // end of the test covers the other case.
    original.GenerateSecondsVector();
    CountingObserver observer;
    original.changed.Connect(observer, [&observer] { ++observer.count; });

    Calendar copy(original);
    ASSERT_EQ(copy.GetGenerators().size(), 1u);
    EXPECT_NE(copy.GetGenerators().front().get(), original.GetGenerators().front().get());
    EXPECT_EQ(*copy.GetGenerators().front(), *original.GetGenerators().front());
    EXPECT_EQ(copy.AddWorkTime(Fri12, Hours(8), WorkTimeType::BeginOfWork), Mon12);

    // Clearing the copy must neither signal the original's observer, as connections are not
    // copied, nor touch the work times of the original.
    copy.ClearGenerators();
    EXPECT_EQ(observer.count, 0);
    EXPECT_EQ(original.AddWorkTime(Fri12, Hours(8), WorkTimeType::BeginOfWork), Mon12);

    // A copy shares the original's work times until either changes; an edit
    // of the original leaves those of the copy.
    const Calendar kept(original);
    original.SetGenerator(WorkWeekGenerator::Make24HourWorkWeek());
    EXPECT_EQ(original.AddWorkTime(Fri12, Hours(8), WorkTimeType::BeginOfWork), Fri12 + Hours(8));
    EXPECT_EQ(kept.AddWorkTime(Fri12, Hours(8), WorkTimeType::BeginOfWork), Mon12);
    EXPECT_EQ(kept.GetWorkTimeBetween(Fri12, Mon12), Hours(8));
    // A copy of one whose cache is not made yet makes its own.
    Calendar unmade;
    MakeOffice(unmade);
    const Calendar fromUnmade(unmade);
    // The original is edited before either calendar has answered anything, so each has to build
    // its times from its own generators.
    unmade.SetGenerator(WorkWeekGenerator::Make24HourWorkWeek());
    EXPECT_EQ(fromUnmade.AddWorkTime(Fri12, Hours(8), WorkTimeType::BeginOfWork), Mon12);
    EXPECT_EQ(unmade.AddWorkTime(Fri12, Hours(8), WorkTimeType::BeginOfWork), Fri12 + Hours(8));
}

// Fails on its first use, as a generator with broken data might.
class FailingOnceGenerator : public WorkWeekGenerator {
public:
    explicit FailingOnceGenerator(bool& failed)
        : m_failed(failed)
    {
    }
    std::unique_ptr<Generator> Clone() const override { return std::make_unique<FailingOnceGenerator>(*this); }
    void Generate(SecondSet& set, std::int64_t from, std::int64_t to) const override
    {
        // The flag is set before the throw, so the next call goes through to the base class. It
        // lives outside the object and is shared by clones, so a clone does not fail a second
        // time.
        if (!m_failed) {
            m_failed = true;
            HL_THROW_MESSAGE("generator failed");
        }
        WorkWeekGenerator::Generate(set, from, to);
    }

private:
    bool& m_failed;
};

TEST(Calendar, GeneratorFailureLeavesNoHalfBuiltCache)
{
    // Declared before the calendar so that it outlives the generator, which keeps a reference to
    // it.
    bool failed = false;
    Calendar calendar;
    MakeOffice(calendar);
    // Placed last, so the office week has already been generated when the failure comes. The
    // generator has no span sets, so once it works it leaves the office hours as they are.
    calendar.InsertGenerator(std::make_unique<FailingOnceGenerator>(failed), -1);
    EXPECT_THROW(calendar.AddWorkTime(Fri12, Hours(8), WorkTimeType::BeginOfWork), std::runtime_error);
    ASSERT_TRUE(failed);
    // The same question again must rebuild the times from the start. A cache marked as done before
    // the throw would give a wrong answer here.
    EXPECT_EQ(calendar.AddWorkTime(Fri12, Hours(8), WorkTimeType::BeginOfWork), Mon12);
    EXPECT_EQ(calendar.GetWorkTimeBetween(Fri12, Mon12), Hours(8));
}

} // namespace
} // namespace hl::date
