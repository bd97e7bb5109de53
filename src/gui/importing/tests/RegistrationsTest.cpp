/*
 * Pins down the fixed tables that are looked up by id or by index: the classes known to the object
 * factory, the time scale rows, and a few import colours and constants. The expected values are
 * written out as literals, so a changed id, label or colour shows up as a failure here. The class
 * test fills the process-wide factory itself before it asks for anything. The time scale tests
 * first make sure that the application object exists. No test relies on another having run before
 * it.
 */
#include "ShellTestApplication.h"

#include "gui/framework/Registrations.h"
#include "gui/framework/TimeInterval.h"
#include "gui/importing/ExcelImportColors.h"
#include "gui/views/ReportNodes.h"

#include "serialization/ObjectFactory.h"
#include "serialization/StateObject.h"

#include <QLocale>
#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <gtest/gtest.h>

namespace {

TEST(StartupRegistrations, EveryClassIdCreatesItsClass)
{
    // Called twice on purpose: a repeated registration must neither fail nor disturb the entries
    // of the first.
    hl::gui::RegisterClasses();
    hl::gui::RegisterClasses();
    // Each row ties a qualified class name to its id. The ids must be valid UUID text, as
    // string_generator throws on a malformed one and would end the test at that row.
    const std::pair<const char*, const char*> classes[] = {
        {"hl::presentation::MassHaulViewSettings", "53a31a94-51e0-4b37-b516-1d9843cb7c0f"},
        {"hl::presentation::GanttViewSettings", "e3af64e9-ccfd-4f79-b1f7-21325d3fea48"},
        {"hl::presentation::TimeLocationViewSettings", "f244b883-fa77-4c96-8194-6d9b8e66db48"},
        {"hl::presentation::MapViewSettings", "adc4f900-631a-4173-99aa-9c07ae0bea22"},
        {"hl::presentation::LocationLayout", "2d670875-b177-575f-8a59-0711aa6cd70c"},
        {"hl::presentation::Filter", "ba2eae67-77f6-5fa8-bba5-a982a3d7f852"},
        {"hl::presentation::ProjectViewSettings", "7758ac6c-11bf-4ebc-b011-eab7d6b1ad53"},
        {"hl::presentation::MassCurveViewSettings", "51d43023-c446-4f02-9d5c-737eb13f4eda"},
        {"hl::presentation::ResourceGraphViewSettings", "b8f4ddae-4fba-4905-ba67-78cd6a8d982a"},
        {"hl::presentation::ChartViewSettings", "962a601b-7ada-48c4-bd79-a4b76d38b0c4"},
        {"hl::presentation::Settings", "72c76a44-6b37-537e-ad7e-60f47a0d1b18"},
        {"hl::presentation::MassCurve", "29fd4a30-537c-4615-b50a-dfba0021476d"},
        {"hl::presentation::Chart", "0033eb86-2320-4182-9f50-2f8ecfc4671d"},
        {"hl::presentation::Report", "9d811322-9cdf-4d58-a973-a801a6d086a7"},
        {"hl::presentation::Polygon", "eef9c68b-8c08-49d9-b277-5dfba9acb05e"},
        {"hl::presentation::Image", "070a4662-39bf-4e27-85b2-61628e4e7a5b"},
        {"hl::presentation::WmsMap", "7b806f2f-bc3d-4a76-afcf-7fff3bbf1c7c"},
        {"hl::presentation::TileMap", "93d0a725-e7b8-439e-a5d1-1b7ec170a57e"},
        {"hl::presentation::Line", "b53a7fb3-dea9-45d5-840b-e008f88a842f"},
        {"hl::presentation::Rectangle", "c793fef3-1483-403d-8280-bc58d5a1a9b7"},
        {"hl::presentation::Ellipse", "d6263e30-49d4-4103-b269-c93732e67db7"},
        {"hl::presentation::TextBox", "c4d88027-f613-42fc-b81a-93abfe234839"},
        {"hl::presentation::ObjectFilter", "ea4aca43-dd85-57d9-80ac-1efc6eb661a2"},
        {"hl::presentation::ViewSettings", "67315d46-98d6-416d-9a1c-373ee1b49300"},
        {"hl::presentation::ObjectGridViewSettings", "6d0e21b5-2409-4284-a3e4-17b68fb4a852"},
        {"hl::presentation::Criterion", "314b6307-093b-5ab7-bf96-c8392b455b6a"},
        {"hl::presentation::Map", "c9aa1997-ac44-455e-aedd-ef44e6085b75"},
        {"hl::presentation::PrintSettings", "8e101255-e247-4ecd-81df-b8ba232fa0df"},
        {"hl::presentation::RouteCriterion", "c741e100-adf9-11e9-a2a3-2a2ae2dbcce4"},
        {"hl::presentation::GraphicsObject", "0703bbc9-3d73-4ab3-87eb-68641bd05702"},
        {"hl::domain::Project", "0e0c364a-0d3c-52b8-abaf-eeb482318529"},
        {"hl::domain::Task", "5b3a000f-0674-57e0-8456-d15af1877117"},
        {"hl::domain::Location", "98b9545f-3b6d-54c0-8b79-a71796178b43"},
        {"hl::domain::Calendar", "2b47317a-5c5d-5a59-ad56-bee4ea0d93b9"},
        {"hl::domain::Baseline", "0a0b4f0c-7f8b-41d0-8862-7f0936c5b7f0"},
        {"hl::domain::Material", "aadf33c5-d197-5aa7-bc11-7c913f8beb84"},
        {"hl::domain::Resource", "c8a8d90f-ec4e-514b-aaca-9a0d62ce732e"},
        {"hl::domain::Haul", "85742dd7-a1b3-5d1a-a8de-4c085441b10c"},
        {"hl::domain::Intersection", "6b28cf66-c351-5479-8284-5d233851dedf"},
        {"hl::domain::UsageBreak", "6550234c-c1cd-5fb8-996c-2fb81dc12875"},
        {"hl::domain::HaulResource", "fd13c4a6-a04e-11e8-98d0-529269fb1459"},
        {"hl::domain::Dependency", "0d85e4ae-3f6a-5f3c-90f7-10df32821da6"},
        {"hl::domain::Object", "06c205e9-236a-4405-900a-2e32131e8b1a"},
        {"hl::domain::ActualHaul", "48a21772-9932-46d1-9051-59e07dc3910d"},
    };
    const auto& factory = hl::serialization::ObjectFactory::GetInstance();
    for (const auto& [className, classId] : classes) {
        const boost::uuids::uuid id = boost::uuids::string_generator()(classId);
        // Checked before the id is used for the lookups below. A failed assertion ends the whole
        // test, so the rows after it are not looked at in that run; the class name in the message
        // tells which row it was.
        ASSERT_TRUE(factory.IsRegistered(id)) << className;
        EXPECT_STREQ(factory.GetClassName(id), className);
        const hl::serialization::StateObject* prototype = factory.GetPrototype(id);
        ASSERT_NE(prototype, nullptr) << className;
        // The name and id are asked of the prototype as well as of the factory, which catches a
        // class registered under the id of another. EXPECT_STREQ compares the characters, not the
        // pointers.
        EXPECT_STREQ(prototype->GetClassName(), className);
        EXPECT_EQ(prototype->GetClassId(), id) << className;
    }
}

TEST(StartupTimeScales, RowsRiseFromHourToDecade)
{
    hl::gui::test::EnsureShellTestApplication();
    using hl::presentation::CalendarAxisInterval;
    // These three values stand for no row of their own, so the lookup gives null and a caller has
    // to check before using the result.
    EXPECT_EQ(hl::gui::GetTimeInterval(CalendarAxisInterval::None), nullptr);
    EXPECT_EQ(hl::gui::GetTimeInterval(CalendarAxisInterval::Automatic), nullptr);
    EXPECT_EQ(hl::gui::GetTimeInterval(CalendarAxisInterval::Max), nullptr);
    EXPECT_EQ(hl::gui::GetTimeInterval(CalendarAxisInterval::Hour)->GetUnit(), hl::date::Interval::Hour);
    EXPECT_EQ(hl::gui::GetTimeInterval(CalendarAxisInterval::Decade)->GetUnit(), hl::date::Interval::Decade);
    // Walks neighbouring values by number, so it depends on the enumerators being consecutive up
    // to 20. Each row is asserted to be non-null before the next pass uses it as the previous one.
    for (int index = 3; index <= 20; ++index) {
        const auto* previous = hl::gui::GetTimeInterval(static_cast<CalendarAxisInterval>(index - 1));
        const auto* row = hl::gui::GetTimeInterval(static_cast<CalendarAxisInterval>(index));
        ASSERT_NE(row, nullptr) << index;
        // Equal units are allowed, because neighbouring rows can count in the same unit and differ
        // only in their label, as Quarter and QuarterYear do.
        EXPECT_GE(static_cast<int>(row->GetUnit()), static_cast<int>(previous->GetUnit())) << index;
    }
}

TEST(StartupTimeScales, RowLabels)
{
    hl::gui::test::EnsureShellTestApplication();
    using enum hl::presentation::CalendarAxisInterval;
    // 1 January 2021 is a Friday and falls in ISO week 53 of 2020. The week label must therefore
    // carry the year of the week, "2020-53", and not that of the date. The last argument is the
    // hour, which gives the label "7".
    const hl::date::Date newYear2021(2021, 1, 1, 7);
    const hl::date::Date may2024(2024, 5, 1);
    // May lies in the second quarter and the first half, so it gives "Q2" and "H1"; 1 July is the
    // first day of "H2". Month and weekday names are taken from the current locale, which keeps
    // the test independent of the language it runs in. Qt counts weekdays from Monday as 1, so 3
    // is Wednesday, the day of 1 May 2024.
    const std::tuple<hl::presentation::CalendarAxisInterval, hl::date::Date, QString> cases[] = {
        {Hour, newYear2021, "7"},
        {Day, newYear2021, "1"},
        {WeekNumber, newYear2021, "53"},
        {WeekNumberYear, newYear2021, "2020-53"},
        {Month, may2024, QLocale().standaloneMonthName(5, QLocale::ShortFormat)},
        {Quarter, may2024, "Q2"},
        {QuarterYear, may2024, "Q2 2024"},
        {Half, may2024, "H1"},
        {HalfYear, hl::date::Date(2024, 7, 1), "H2 2024"},
        {Year, may2024, "2024"},
        {Decade, hl::date::Date(2020, 1, 1), "2020"},
        {Weekday, may2024, QLocale().standaloneDayName(3, QLocale::ShortFormat)},
    };
    for (const auto& [interval, date, label] : cases) {
        EXPECT_EQ(hl::gui::GetTimeInterval(interval)->GetString(date), label) << static_cast<int>(interval);
    }
    // Weeks start on the open project's day, Sunday without a project.
    const auto* week = hl::gui::GetTimeInterval(Week);
    // Noon on Wednesday 1 May goes back to the start of Sunday 28 April.
    EXPECT_EQ(week->RoundDown(hl::date::Date(2024, 5, 1, 12)), hl::date::Date(2024, 4, 28));
    // A date already on a week boundary stays where it is and does not move on to 5 May.
    EXPECT_EQ(week->RoundUp(hl::date::Date(2024, 4, 28)), hl::date::Date(2024, 4, 28));
}

TEST(StartupTables, ImportColoursAndConstants)
{
    const hl::gui::ExcelImportColors& colors = hl::gui::GetExcelImportColors();
    EXPECT_EQ(colors.amount, QColor(Qt::green).lighter(150));
    // The tables by index repeat the named colours: the first cell role is the amount colour, and
    // the connect colour appears both as cell role 7 and as column type 6. Reordering either table
    // breaks these pairs.
    EXPECT_EQ(colors.cellRoles[0], colors.amount);
    EXPECT_EQ(colors.cellRoles[7], colors.connect);
    EXPECT_EQ(colors.columnTypes[0], QColor(Qt::lightGray));
    EXPECT_EQ(colors.columnTypes[6], colors.connect);
    EXPECT_EQ(boost::uuids::to_string(hl::gui::GetReportsNodeId()), "a0f97b89-c6d5-4183-aed0-badfcda7bd8b");
    // Three separate full stops, not the single ellipsis character.
    EXPECT_EQ(hl::gui::g_breakPointsRepeat, "...");
}

} // namespace
