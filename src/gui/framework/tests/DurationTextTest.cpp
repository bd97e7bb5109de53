/*
 * Pins how durations and clock times turn into text and back, with fixed unit lengths or with
 * those of a project's calendar. The fixture sets an English locale and holds a fresh document for
 * each test, and tests change project settings through the document's Edit. Interval::Invalid as
 * the resolution selects the compound form such as "1d 1h", while a real unit selects a plain
 * amount in that unit. Passing a null calendar means fixed lengths: a day of 86400 seconds, a
 * month of 30 days and a year of 365.
 */
#include "ValueTextTestSupport.h"

#include "SampleProject.h"
#include "gui/framework/DurationText.h"
#include "gui/framework/NumberText.h"

#include "serialization/ObjectFactory.h"

#include <gtest/gtest.h>

namespace hl::gui {
namespace {

using date::Interval;
using date::TimeDuration;

class DurationTextTest : public ::testing::Test {
protected:
    // The project's settings are read with their registered defaults; the
    // registry takes its class names from the gui's class table.
    DurationTextTest() { test::EnsureGuiApplication(); }

    // A calendar of the project with the given hours per work day; the other
    // lengths as the argument says, the standard ones otherwise.
    domain::Calendar& MakeCalendar(double dayHours, double weekHours = 168, double monthHours = 720,
        double yearHours = 8760)
    {
        // The default arguments match the fixed lengths: 168 hours are 7 days of 24, 720 are 30
        // days and 8760 are 365. A test that passes only the day's hours therefore changes nothing
        // else.
        domain::Calendar* calendar = nullptr;
        m_document.Edit("Calendar", [&] {
            calendar = serialization::Create<domain::Calendar>(static_cast<domain::Object*>(&m_document.GetProject()));
            domain::test::SetByName(*calendar, "hoursPerWorkDay", dayHours);
            domain::test::SetByName(*calendar, "hoursPerWorkWeek", weekHours);
            domain::test::SetByName(*calendar, "hoursPerWorkMonth", monthHours);
            domain::test::SetByName(*calendar, "hoursPerWorkYear", yearHours);
        });
        return *calendar;
    }

    test::DefaultLocaleScope m_locale {test::EnglishLocale()};
    // The comma operator registers the classes before the document is built in the same
    // initializer.
    domain::test::Document m_document {(domain::test::RegisterClasses(), domain::test::Document())};
};

TEST_F(DurationTextTest, WritesTheCompoundFormWithFixedLengths)
{
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit from day to second. Units that come to zero
    // are left out, except that a zero duration still reads "0s". In a negative duration each part
    // carries its own sign.
    const std::pair<std::int64_t, const char*> cases[] = {
        {90061, "1d 1h 1m 1s"},
        {0, "0s"},
        {-90, "-1m -30s"},
        {31536000 + 90061, "1y 1d 1h 1m 1s"},
        {2592000 + 604800, "1mo 1w"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(FormatDuration(TimeDuration::FromSeconds(seconds), nullptr, Interval::Invalid, 0), text) << seconds;
    }
    // A default-constructed duration is not the same as zero: it gives an empty text, not "0s".
    EXPECT_EQ(FormatDuration(TimeDuration(), nullptr, Interval::Invalid, 0), "");
}

TEST_F(DurationTextTest, WritesAmountsInTheResolution)
{
    struct Case {
        std::int64_t seconds;
        Interval resolution;
        int decimals;
        const char* text;
    };
    // The amount is the seconds divided by the unit's length, so 129600 / 86400 gives 1.50 days. A
    // quarter is a fourth of the 365-day year and a half-year is half of it. The unit's name stays
    // plural even for one, as in "1 weeks".
    const Case cases[] = {
        {129600, Interval::Day, 2, "1.50 days"},
        {5400, Interval::Hour, 1, "1.5 hours"},
        {90, Interval::Minute, 1, "1.5 minutes"},
        {7, Interval::Second, 0, "7 seconds"},
        {604800, Interval::Week, 0, "1 weeks"},
        {31536000, Interval::Quarter, 0, "4 quarters"},
        {31536000, Interval::HalfYear, 0, "2 half-years"},
        {31536000, Interval::Year, 1, "1.0 years"},
        {315360000, Interval::Decade, 0, "1 decades"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDuration(TimeDuration::FromSeconds(c.seconds), nullptr, c.resolution, c.decimals), c.text)
            << c.seconds;
    }
    // Interval::Max is no unit to count in, so it is refused with an exception and not written in
    // some other unit.
    EXPECT_THROW(FormatDuration(TimeDuration::FromSeconds(1), nullptr, Interval::Max, 0), std::runtime_error);
}

TEST_F(DurationTextTest, CountsDaysInWorkingHoursOfTheCalendar)
{
    // With 8 hours a day and 40 a week, 49 hours split into 40 + 8 + 1, which is "1w 1d 1h". With
    // the fixed lengths they would be two days and one hour.
    const domain::Calendar& eightHours = MakeCalendar(8, 40, 160, 1920);
    EXPECT_EQ(FormatDuration(TimeDuration::FromHours(16.0), &eightHours, Interval::Day, 0), "2 days");
    EXPECT_EQ(ParseDuration("3", &eightHours, Interval::Day), TimeDuration::FromHours(24.0));
    EXPECT_EQ(FormatDuration(TimeDuration::FromHours(49.0), &eightHours, Interval::Invalid, 0), "1w 1d 1h");
    EXPECT_EQ(ParseDuration("1w 1d 1h", &eightHours, Interval::Invalid), TimeDuration::FromHours(49.0));
}

TEST_F(DurationTextTest, ReadsNumbersAndUnits)
{
    struct Case {
        const char* text;
        Interval resolution;
        std::int64_t seconds;
    };
    // Text that can't be read gives a valid duration of zero, and so does a bare number when the
    // resolution names no unit. Unit letters are case-sensitive: "3 H" counts as unreadable. A
    // fraction of a second is dropped after a written unit ("0.9s" is 0) but rounded for a bare
    // number ("0.9" is 1). A written unit wins over the resolution, so "2y" is two years even when
    // the resolution is Day.
    const Case cases[] = {
        {"1h 30mi", Interval::Invalid, 5400},
        {"2 d 4 h", Interval::Invalid, 187200},
        {"3 hours", Interval::Invalid, 10800},
        {"3 H", Interval::Invalid, 0},
        {"abc", Interval::Invalid, 0},
        {"5", Interval::Invalid, 0},
        {"0.9s", Interval::Invalid, 0},
        {"0.9", Interval::Second, 1},
        {"1.5", Interval::Minute, 90},
        {"2", Interval::Week, 1209600},
        {"1", Interval::Quarter, 7884000},
        {"1mo", Interval::Invalid, 2592000},
        {"10 min", Interval::Invalid, 600},
        {"2y", Interval::Day, 63072000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDuration(c.text, nullptr, c.resolution), TimeDuration::FromSeconds(c.seconds)) << c.text;
    }
    EXPECT_FALSE(ParseDuration("", nullptr, Interval::Invalid).IsValid());
    // 100000000000000 years are about 3.2e21 seconds, more than 64 bits hold. The result is
    // invalid, like that of an empty text, and not zero.
    EXPECT_FALSE(ParseDuration("100000000000000 y", nullptr, Interval::Invalid).IsValid());
    // This scope overrides the fixture's English locale until the test ends. The comma is now the
    // decimal sign, and 1.5 months of 2592000 seconds are 3888000.
    test::DefaultLocaleScope german(test::GermanLocale());
    EXPECT_EQ(ParseDuration("1,5mo", nullptr, Interval::Invalid), TimeDuration::FromSeconds(3888000));
}

// Every compound text reads back as the duration it was written from,
// minute parts included.
TEST_F(DurationTextTest, CompoundTextsReadBackWhole)
{
    // The last value holds one each of year, month, week, day, hour and minute. In -90 the sign
    // has to survive on both parts, "-1m -30s".
    const std::int64_t durations[] = {90061, 5400, 60, 59, 3599, -90, 31536000 + 2592000 + 604800 + 86400 + 3660};
    for (const std::int64_t seconds : durations) {
        const TimeDuration duration = TimeDuration::FromSeconds(seconds);
        const QString text = FormatDuration(duration, nullptr, Interval::Invalid, 0);
        EXPECT_EQ(ParseDuration(text, nullptr, Interval::Invalid), duration) << text.toStdString();
    }
    EXPECT_EQ(ParseDuration("1d 1h 30m", nullptr, Interval::Invalid), TimeDuration::FromSeconds(86400 + 5400));
}

// A calendar whose day comes to no whole second would divide by zero: it
// counts with the fixed lengths.
TEST_F(DurationTextTest, CalendarOfLessThanASecondADayUsesFixedLengths)
{
    // 0.0001 hours are 0.36 seconds.
    const domain::Calendar& tiny = MakeCalendar(0.0001);
    const DurationUnitLengths lengths = GetDurationUnitLengths(&tiny);
    EXPECT_EQ(lengths.daySeconds, 86400);
    EXPECT_EQ(lengths.yearSeconds, 31536000);
    EXPECT_EQ(FormatDuration(TimeDuration::FromSeconds(90061), &tiny, Interval::Invalid, 0), "1d 1h 1m 1s");
    EXPECT_EQ(FormatDuration(TimeDuration::FromSeconds(129600), &tiny, Interval::Day, 1), "1.5 days");
}

TEST_F(DurationTextTest, WithoutProjectTheResolutionIsDay)
{
    EXPECT_EQ(GetDurationResolution(), Interval::Day);
    EXPECT_EQ(GetDurationResolution(&m_document.GetProject()), Interval::Day);
    m_document.Edit("Resolution", [&] {
        m_document.GetProject().SetProperty("durationResolution", static_cast<int>(Interval::Invalid));
    });
    EXPECT_EQ(GetDurationResolution(&m_document.GetProject()), Interval::Invalid);
    // No project is passed here, so the Invalid resolution just stored has no effect: the text is
    // in days without decimals, and 1.5 rounds up to 2.
    EXPECT_EQ(ToString(TimeDuration::FromSeconds(129600)), "2 days");
    EXPECT_EQ(ToDuration("2"), TimeDuration::FromSeconds(172800));
}

TEST_F(DurationTextTest, ProjectSettingsWithTheirDefaults)
{
    domain::Project& project = m_document.GetProject();
    EXPECT_EQ(GetDecimalPlaces(&project), 0);
    EXPECT_EQ(GetDecimalPlaces(nullptr), 0);
    m_document.Edit("Decimals", [&] { project.SetProperty("decimalPlaces", 2); });
    EXPECT_EQ(GetDecimalPlaces(&project), 2);
    // Only a damaged project holds another type.
    m_document.Edit("Damage", [&] { project.SetProperty("decimalPlaces", std::string("two")); });
    // The wrong type surfaces as an exception; it does not fall back to the default of 0.
    EXPECT_THROW(GetDecimalPlaces(&project), std::bad_any_cast);
}

TEST_F(DurationTextTest, ReadsClockTimes)
{
    // The period separates hours from minutes here and is no decimal sign: "7.30" is half past
    // seven. Hours wrap at 24, so "25" becomes 1:00, while negative, empty or unreadable text
    // gives a null time.
    const std::pair<const char*, QTime> cases[] = {
        {"7.30", QTime(7, 30, 0)},
        {"7:30:15", QTime(7, 30, 15)},
        {"25", QTime(1, 0, 0)},
        {"-5", QTime()},
        {"", QTime()},
        {"x", QTime()},
    };
    for (const auto& [text, time] : cases) {
        EXPECT_EQ(ToQTime(QString(text)), time) << text;
    }
    // 7 * 3600 + 30 * 60 = 27000 seconds since midnight.
    EXPECT_EQ(ToTimeOfDay("7.30"), TimeDuration::FromSeconds(27000));
    EXPECT_FALSE(ToTimeOfDay("-5").IsValid());
}

} // namespace
} // namespace hl::gui
