/*
 * Checks a calendar's work-week and exception generators together with the four hours values
 * derived from them: defaults, calculation, refused values, undo, saving and cloning. Changes run
 * inside an edit or an open transaction, and the results are then read from the live calendar or
 * from a second document opened from the saved text. The restore checks alter that text between
 * saving and opening, which brings in values the calendar's own methods did not write. The fixture
 * gives each check a fresh document with one new calendar beside the project's null calendar.
 */
#include "SampleProject.h"

#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"
#include "domain/Exception.h"
#include "serialization/Exception.h"
#include "serialization/ObjectManager.h"
#include "serialization/Transaction.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <array>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

namespace {

// Gathers the values in the order day, week, month, year, so that one comparison covers all four
// and a failure prints them together. Expected arrays must keep this order.
std::array<double, 4> Hours(const Calendar& calendar)
{
    return {calendar.hoursPerWorkDay(), calendar.hoursPerWorkWeek(), calendar.hoursPerWorkMonth(),
        calendar.hoursPerWorkYear()};
}

// The month counts 30 days and the year 365: 24 * 30 = 720 and 24 * 365 = 8760. Calculated hours
// use 4 and 52 weeks instead, so a 24-hour week gives 168 * 4 = 672 and 168 * 52 = 8736, which
// tells the two sources apart.
const std::array<double, 4> StandardHours {24, 168, 720, 8760};

// Builds a week that works from one time to the other on the listed days. Times are seconds since
// midnight. An empty list gives a week without any work, and the times are then unused.
std::unique_ptr<date::WorkWeekGenerator> MakeWeek(std::initializer_list<date::WeekDay> days, int from, int to)
{
    auto week = std::make_unique<date::WorkWeekGenerator>();
    // Each day is emptied first, so that whatever hours a new generator starts with cannot add to
    // the spans given here.
    for (int day = date::SUN; day <= date::SAT; ++day) {
        week->ClearWorkTimeSpans(static_cast<date::WeekDay>(day));
    }
    for (date::WeekDay day : days) {
        week->AddWorkTimeSpan(day, from, to);
    }
    return week;
}

struct CalendarFixture : ::testing::Test {
    Document document;
    // Bound to the document's own project, so the document has to stay declared before it: members
    // are initialised in declaration order.
    Project& project = document.GetProject();
    Calendar* calendar = nullptr;

    void SetUp() override
    {
        document.Edit("Calendar", [&] { calendar = serialization::Create<Calendar>(static_cast<Object*>(&project)); });
    }
};

} // namespace

TEST_F(CalendarFixture, NewCalendarWorksAroundTheClock)
{
    // Stops here if the count is wrong, because front() on an empty list is undefined.
    ASSERT_EQ(calendar->GetGenerators().size(), 1u);
    EXPECT_TRUE(*calendar->GetGenerators().front() == *date::WorkWeekGenerator::Make24HourWorkWeek());
    EXPECT_EQ(Hours(*calendar), StandardHours);
    EXPECT_FALSE(calendar->IsInvisible());
    // The null calendar already exists but does not use up the number 1.
    EXPECT_EQ(calendar->id(), 1);
    EXPECT_TRUE(project.nullCalendar()->IsInvisible());
    ASSERT_NO_THROW(document.CheckObjects());
}

TEST_F(CalendarFixture, CalculateTimePeriodsFromTheFirstWorkWeek)
{
    const int hour = 3600;
    // The setup runs in the same edit as the calculation, and the expected hours follow the order
    // of Hours().
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::array<double, 4> hours;
    };
    // The cases share one calendar and run in order without a reset, so each setup has to replace
    // the generators the previous one left. Month and year are 4 and 52 times the week: 40 hours
    // give 160 and 2080.
    const Case cases[] = {
        {"Monday to Friday 07:00 to 15:00",
            [&] { calendar->SetGenerator(MakeWeek({date::MON, date::TUE, date::WED, date::THU, date::FRI}, 7 * hour, 15 * hour)); },
            {8, 40, 160, 2080}},
        {"Monday 08:00 to 12:00 and 13:00 to 17:00",
            [&] {
                // Two spans on one day add up: 4 + 4 = 8 hours for the day. As Monday is the sole
                // working day the week is 8 hours too, the month 8 * 4 = 32 and the year 8 * 52 =
                // 416.
                auto week = MakeWeek({date::MON}, 8 * hour, 12 * hour);
                week->AddWorkTimeSpan(date::MON, 13 * hour, 17 * hour);
                calendar->SetGenerator(std::move(week));
            },
            {8, 8, 32, 416}},
        {"24-hour week", [&] { calendar->SetGenerator(date::WorkWeekGenerator::Make24HourWorkWeek()); },
            {24, 168, 672, 8736}},
        {"no work-week generator",
            [&] { calendar->SetGenerator(std::make_unique<date::ExceptionGenerator>()); }, StandardHours},
        {"a week without work", [&] { calendar->SetGenerator(MakeWeek({}, 0, 0)); }, StandardHours},
        {"a second work week changes nothing",
            [&] {
                calendar->SetGenerator(MakeWeek({date::MON, date::TUE, date::WED, date::THU, date::FRI}, 7 * hour, 15 * hour));
                // Position -1 appends, so the Monday to Friday week stays first and remains the
                // one that is calculated from.
                calendar->InsertGenerator(MakeWeek({date::MON}, 0, 2 * hour), -1);
            },
            {8, 40, 160, 2080}},
    };
    for (const Case& c : cases) {
        document.Edit("Calculate time periods", [&] {
            c.setUp();
            calendar->CalculateTimePeriods();
        });
        EXPECT_EQ(Hours(*calendar), c.hours) << c.what;
    }
    ASSERT_NO_THROW(document.CheckObjects());
}

// The null calendar's hours are the standard ones for good: calculating
// them from its 24-hour week would give 672 and 8736 hours.
TEST_F(CalendarFixture, NullCalendarKeepsItsStandardHours)
{
    Calendar& null = *project.nullCalendar();
    document.Edit("Calculate time periods", [&] { null.CalculateTimePeriods(); });
    EXPECT_EQ(Hours(null), StandardHours);
    ASSERT_NO_THROW(document.CheckObjects());

    // Setting an hours value to the value it has is no change; any other
    // value is refused.
    serialization::Transaction transaction(document.GetManager().GetTransactionManager());
    EXPECT_TRUE(null.GetProperty("hoursPerWorkDay")->SetValue(std::any(24.0)));
    EXPECT_EQ(ThrownText([&] { null.GetProperty("hoursPerWorkDay")->SetValue(std::any(8.0)); }), "!IsInvisible()");
    EXPECT_EQ(Hours(null), StandardHours);
    // Neither call changed a value, so the transaction ends without a commit.
    transaction.Rollback();
}

TEST_F(CalendarFixture, HoursMustBePositive)
{
    serialization::Transaction transaction(document.GetManager().GetTransactionManager());
    for (double hours : {0.0, -5.0}) {
        // Caught by hand because the error code matters, not just the type. Zero is the boundary:
        // it is refused like the negative value.
        try {
            calendar->GetProperty("hoursPerWorkWeek")->SetValue(std::any(hours));
            ADD_FAILURE() << hours << " taken";
        } catch (const Exception& e) {
            EXPECT_EQ(e.GetCode(), ExceptionCode::NEGATIVE_OR_ZERO);
        }
    }
    // A refused value leaves the old one in place, and the same transaction can still take a valid
    // value afterwards.
    EXPECT_EQ(calendar->hoursPerWorkWeek(), 168.0);
    EXPECT_TRUE(calendar->GetProperty("hoursPerWorkWeek")->SetValue(std::any(37.5)));
    EXPECT_EQ(calendar->hoursPerWorkWeek(), 37.5);
    transaction.Commit("Hours");
}

TEST_F(CalendarFixture, GeneratorEditsAreUndoable)
{
    const std::string before = document.Save();
    document.Edit("Work week", [&] { calendar->SetGenerator(MakeWeek({date::MON}, 0, 3600)); });
    // Shows that the edit reaches the saved text; otherwise the comparison after the undo would
    // prove nothing. Comparing inside EXPECT_FALSE also keeps a failure from printing two whole
    // files.
    EXPECT_FALSE(document.Save() == before);
    document.Undo();
    EXPECT_TRUE(document.Save() == before);
    EXPECT_TRUE(*calendar->GetGenerators().front() == *date::WorkWeekGenerator::Make24HourWorkWeek());
    // Outside an edit no transaction is open, so the change is refused with this text.
    EXPECT_EQ(ThrownText([&] { calendar->ClearGenerators(); }), "no active transaction during NotifyChange");
}

TEST_F(CalendarFixture, GeneratorsSurviveTheProjectFile)
{
    document.Edit("Generators", [&] {
        // Drops the 24-hour week a new calendar starts with, leaving the named week and the six
        // exceptions added below.
        calendar->ClearGenerators();
        auto week = MakeWeek({date::MON, date::TUE}, 25200, 54000);
        week->SetName("Summer");
        week->SetBegin(date::Date(2024, 4, 1));
        week->SetEnd(date::Date(2024, 10, 1));
        week->RemoveWorkTime(date::WED);
        calendar->InsertGenerator(std::move(week), -1);
        // One rule for each form of recurrence, with the monthly and yearly ones both by day
        // number and by weekday, so that each set of stored fields is written and read.
        const std::function<void(date::ExceptionGenerator&)> rules[] = {
            [](date::ExceptionGenerator& g) { g.SetDaily(3); },
            [](date::ExceptionGenerator& g) { g.SetWeekly(2, {false, true, false, true, false, false, false}); },
            [](date::ExceptionGenerator& g) { g.SetMonthly(1, 15); },
            [](date::ExceptionGenerator& g) { g.SetMonthly(2, 3, date::TUE); },
            [](date::ExceptionGenerator& g) { g.SetYearly(date::Month::December, 24); },
            [](date::ExceptionGenerator& g) { g.SetYearly(date::Month::May, 5, date::FRI); },
        };
        int index = 0;
        for (const auto& rule : rules) {
            auto exception = std::make_unique<date::ExceptionGenerator>();
            exception->SetName("Exception " + std::to_string(index));
            rule(*exception);
            // The weekly exception gets hours from 01:00 to 02:00 and the first monthly one has
            // its work time removed; the others keep the state they were made with.
            if (index == 1) {
                exception->AddWorkTimeSpan(3600, 7200);
            } else if (index == 2) {
                exception->RemoveWorkTime();
            }
            calendar->InsertGenerator(std::move(exception), -1);
            ++index;
        }
    });
    const std::string saved = document.Save();
    auto opened = Document::Open(saved);
    // Looked up by id, since the opened document has objects of its own. They belong to that
    // document, so it must outlive this pointer.
    const auto* restored = static_cast<Calendar*>(opened->GetManager().GetObjectManager().GetObject(calendar->GetObjectId()));
    ASSERT_NE(restored, nullptr);
    // Equal sizes are required before the loop indexes both lists with the same number.
    ASSERT_EQ(restored->GetGenerators().size(), calendar->GetGenerators().size());
    for (std::size_t i = 0; i < restored->GetGenerators().size(); ++i) {
        EXPECT_TRUE(*restored->GetGenerators()[i] == *calendar->GetGenerators()[i]) << "generator " << i;
    }
    EXPECT_TRUE(opened->Save() == saved);
    ASSERT_NO_THROW(opened->CheckObjects());
}

TEST_F(CalendarFixture, RestoreClampsMergesAndSkips)
{
    document.Edit("Generators", [&] {
        // The span limits double as search text in the saved file below, where the first match is
        // replaced. Changing a number here means changing it there as well.
        auto week = MakeWeek({date::MON}, 25200, 54000);
        week->AddWorkTimeSpan(date::TUE, 3600, 7200);
        week->AddWorkTimeSpan(date::TUE, 8000, 10800);
        calendar->SetGenerator(std::move(week));
        calendar->InsertGenerator(MakeWeek({date::FRI}, 0, 3600), -1);
        calendar->InsertGenerator(MakeWeek({date::SAT}, 0, 7200), -1);
    });
    const auto id = calendar->GetObjectId();
    std::string xml = EditObject(document.Save(), id, [](std::string e) {
        // Monday -100 to 90000; Tuesday's second span made to touch the first.
        e.replace(e.find(">25200<"), 7, ">-100<");
        e.replace(e.find(">54000<"), 7, ">90000<");
        e.replace(e.find(">8000<"), 6, ">7200<");
        return ReplaceField(e, "type1", "<type1 type=\"int32\">3</type1>");
    });
    auto opened = Document::Open(xml);
    const auto* restored = static_cast<Calendar*>(opened->GetManager().GetObjectManager().GetObject(id));
    ASSERT_EQ(restored->GetGenerators().size(), 2u) << "the generator of kind 3 is skipped";
    const auto* week = dynamic_cast<const date::WorkWeekGenerator*>(restored->GetGenerators()[0].get());
    ASSERT_NE(week, nullptr);
    const auto& monday = *week->GetWorkTimeSpans(date::MON);
    ASSERT_EQ(monday.iterative_size(), 1u);
    // The limits are cut to one day: -100 becomes 0 and 90000 becomes 86400, which is 24 * 3600.
    EXPECT_EQ(monday.begin()->lower(), 0);
    EXPECT_EQ(monday.begin()->upper(), 86400);
    const auto& tuesday = *week->GetWorkTimeSpans(date::TUE);
    // 3600 to 7200 and 7200 to 10800 share a limit and come back as the single span 3600 to 10800.
    ASSERT_EQ(tuesday.iterative_size(), 1u) << "touching spans merge";
    EXPECT_EQ(tuesday.begin()->lower(), 3600);
    EXPECT_EQ(tuesday.begin()->upper(), 10800);
    const auto* saturday = dynamic_cast<const date::WorkWeekGenerator*>(restored->GetGenerators()[1].get());
    ASSERT_NE(saturday, nullptr);
    EXPECT_TRUE(saturday->GetWorkTimeSpans(date::SAT).has_value());
    EXPECT_NE(opened->Save().find("<type1 type=\"int32\">1</type1>"), std::string::npos)
        << "the following generator moves up";
}

TEST_F(CalendarFixture, RestoreWithoutGeneratorsAndOfTheNullCalendar)
{
    const auto nullId = project.nullCalendar()->GetObjectId();
    // Sets just the stored count to 0; the field elements of the first generator stay in the text,
    // and the restored list is still empty.
    std::string xml = EditObject(document.Save(), calendar->GetObjectId(), [](const std::string& e) {
        return ReplaceField(e, "generators", "<generators type=\"uint64\">0</generators>");
    });
    // The null calendar's stored hours are reset to the standard ones.
    xml = EditObject(xml, nullId, [](const std::string& e) {
        return ReplaceField(e, "hoursPerWorkWeek", "<hoursPerWorkWeek type=\"double\">40</hoursPerWorkWeek>");
    });
    auto opened = Document::Open(xml);
    const auto* restored = static_cast<Calendar*>(opened->GetManager().GetObjectManager().GetObject(calendar->GetObjectId()));
    EXPECT_TRUE(restored->GetGenerators().empty());
    EXPECT_EQ(Hours(*opened->GetProject().nullCalendar()), StandardHours);
}

TEST_F(CalendarFixture, DamagedGeneratorFieldsFailTheRestore)
{
    const std::string saved = document.Save();
    const auto id = calendar->GetObjectId();
    const std::string missing = EditObject(saved, id, [](const std::string& e) { return ReplaceField(e, "name0", ""); });
    EXPECT_EQ(ThrownText([&] { Document::Open(missing); }), "false");
    // A span is stored as two elements of the same name, its start and its end. The extra line
    // goes in right after the end value 86400, giving the span a third value.
    const std::string tooLong = EditObject(saved, id, [](std::string e) {
        const std::size_t at = e.find("<spans0 type=\"int32\">86400</spans0>");
        e.insert(e.find('\n', at), "\n          <spans0 type=\"int32\">1</spans0>");
        return e;
    });
    try {
        Document::Open(tooLong);
        ADD_FAILURE() << "a span of three values was taken";
    } catch (const serialization::Exception& e) {
        EXPECT_EQ(e.GetCode(), serialization::ExceptionCode::InvalidFieldFormat);
    }
}

TEST_F(CalendarFixture, CloneOfTheNullCalendarIsAnOrdinaryCalendar)
{
    Calendar* copy = nullptr;
    document.Edit("Copy", [&] { copy = static_cast<Calendar*>(project.nullCalendar()->Clone()); });
    EXPECT_FALSE(copy->IsInvisible());
    // The fixture's calendar holds number 1, so the copy takes the next one.
    EXPECT_EQ(copy->id(), 2);
    // The hours are those of the null calendar, not calculated anew from the 24-hour week, which
    // would give 672 and 8736.
    EXPECT_EQ(Hours(*copy), StandardHours);
    EXPECT_TRUE(*copy->GetGenerators().front() == *date::WorkWeekGenerator::Make24HourWorkWeek());
    ASSERT_NO_THROW(document.CheckObjects());
}
