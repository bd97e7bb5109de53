/*
 * Checks how dates are read from and written to text, and which time of day a date gets when none
 * is given. That time depends on whether the date is a start or a finish and on the calendar's
 * work time of that day. MakeDefaultTime is tested on its own first, then through ToDate, which
 * uses the default only for texts without a time. The fixture fixes an English locale and supplies
 * a working week.
 */
#include "ValueTextTestSupport.h"

#include "SampleProject.h"
#include "date/WorkWeekGenerator.h"
#include "gui/framework/DateText.h"
#include "serialization/ObjectFactory.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace hl::gui {
namespace {

using date::Date;

class DateTextTest : public ::testing::Test {
protected:
    // Monday to Friday 07:00 to 16:00.
    const domain::Calendar& MakeWorkWeek()
    {
        domain::Calendar* calendar = nullptr;
        m_document.Edit("Calendar", [&] {
            calendar = serialization::Create<domain::Calendar>(static_cast<domain::Object*>(&m_document.GetProject()));
            auto week = std::make_unique<date::WorkWeekGenerator>();
            // Weekend days are cleared explicitly, so the result does not depend on what spans a
            // new generator starts with.
            for (date::WeekDay day : {date::SUN, date::SAT}) {
                week->ClearWorkTimeSpans(day);
            }
            for (date::WeekDay day : {date::MON, date::TUE, date::WED, date::THU, date::FRI}) {
                // Spans are in seconds from midnight: 25200 to 57600 here.
                week->AddWorkTimeSpan(day, 7 * 3600, 16 * 3600);
            }
            calendar->SetGenerator(std::move(week));
        });
        return *calendar;
    }

    test::DefaultLocaleScope m_locale {test::EnglishLocale()};
    domain::test::Document m_document {(domain::test::RegisterClasses(), domain::test::Document())};
};

TEST_F(DateTextTest, DefaultTimesOfStartsAndFinishes)
{
    const domain::Calendar& workWeek = MakeWorkWeek();
    // 2024-05-08 is a Wednesday, 2024-05-12 a Sunday.
    const Date wednesday(2024, 5, 8, 15, 30);
    const Date sunday(2024, 5, 12, 15, 30);
    struct Case {
        Date date;
        WorkDateItem::Type type;
        const domain::Calendar* calendar;
        Date expected;
    };
    // On Wednesday the given 15:30 gives way to the start or end of work; Sunday has no work time
    // and keeps it. Without a calendar a start falls to midnight, while the Wednesday finish stays
    // as it is.
    const Case cases[] = {
        {wednesday, WorkDateItem::Start, &workWeek, Date(2024, 5, 8, 7)},
        {wednesday, WorkDateItem::Finish, &workWeek, Date(2024, 5, 8, 16)},
        {sunday, WorkDateItem::Start, &workWeek, sunday},
        {sunday, WorkDateItem::Finish, &workWeek, sunday},
        {wednesday, WorkDateItem::None, &workWeek, wednesday},
        {wednesday, WorkDateItem::Finish, nullptr, wednesday},
        {wednesday, WorkDateItem::Start, nullptr, Date(2024, 5, 8)},
        // The last day of the horizon has no next day to finish on.
        {Date(2099, 12, 31, 12), WorkDateItem::Finish, nullptr, Date(2099, 12, 31, 12)},
        {Date(), WorkDateItem::Start, nullptr, Date()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeDefaultTime(c.date, c.type, c.calendar), c.expected) << c.date << " type " << c.type;
    }
}

TEST_F(DateTextTest, ReadsDatesInFormatsAndMovesTwoDigitYears)
{
    // Qt reads the year 99 as 1999, which is moved on by a century.
    EXPECT_EQ(ToDate("31.12.99", WorkDateItem::None, nullptr, "dd.MM.yy"), Date(2099, 12, 31));
    EXPECT_EQ(ToDate("2024-05-08 10:15", WorkDateItem::None, nullptr, "yyyy-MM-dd HH:mm"), Date(2024, 5, 8, 10, 15));
    EXPECT_EQ(ToDate("2024-05-08", WorkDateItem::None, nullptr), Date(2024, 5, 8));
    // The text has its own time, so type Start does not replace 10:15.
    EXPECT_EQ(ToDate("2024-05-08T10:15:00", WorkDateItem::Start, nullptr), Date(2024, 5, 8, 10, 15));
    EXPECT_FALSE(ToDate("no date", WorkDateItem::None, nullptr).IsValid());
    // Beyond the plan's horizon: no date rather than a failure.
    EXPECT_FALSE(ToDate("2150-01-01", WorkDateItem::None, nullptr).IsValid());
}

TEST_F(DateTextTest, ReadDateWithoutTimeGetsTheDefaultTime)
{
    const domain::Calendar& workWeek = MakeWorkWeek();
    EXPECT_EQ(ToDate("2024-05-08", WorkDateItem::Start, &workWeek), Date(2024, 5, 8, 7));
    EXPECT_EQ(ToDate("2024-05-08", WorkDateItem::Finish, &workWeek), Date(2024, 5, 8, 16));
}

TEST_F(DateTextTest, WritesDatesInUtcOrLocalTime)
{
    const Date date(2024, 5, 8, 10, 15);
    EXPECT_EQ(ToString(date, "yyyy-MM-dd HH:mm"), "2024-05-08 10:15");
    EXPECT_EQ(ToString(Date(), "yyyy"), "");
    // The expected text comes from the same default locale, so the check does not hard-code its
    // short format.
    EXPECT_EQ(ToString(date), QLocale().toString(QDateTime(QDate(2024, 5, 8), QTime(10, 15), Qt::UTC),
                                  QLocale::ShortFormat));
    // Worked out from the same absolute seconds, so the test holds in whatever time zone it runs.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(date.GetAbsoluteSeconds(), Qt::LocalTime);
    EXPECT_EQ(ToString(date, "yyyy-MM-dd HH:mm", true), local.toString("yyyy-MM-dd HH:mm"));
    EXPECT_EQ(ToString(date.GetTime()), ToString(date));
    EXPECT_EQ(ToString(boost::posix_time::ptime()), "");
}

} // namespace
} // namespace hl::gui
