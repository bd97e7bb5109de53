/*
 * Checks what the import takes from the project record: dates, units, default calendar, map order,
 * Gantt columns and the rows of tasks. Each test fills a HauloraProjectRecord, and
 * ImportHauloraProject writes it as the first record, lets a callback add the objects it refers
 * to, and runs the import. HauloraProjectError takes the same path with an import of its own and
 * returns the message of the failure. The callback is needed because rows, map order and calendar
 * are only object numbers in the project record.
 */
#include "HauloraImportFixture.h"

#include "SampleProject.h"

#include "domain/Calendar.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/Settings.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <functional>

namespace hl::importexport {
namespace {

using test::AddHauloraFont;
using test::AddHauloraIntRefMap;
using test::AddHauloraObject;
using test::AddHauloraProject;
using test::HauloraArchiveWriter;
using test::HauloraBytes;
using test::HauloraErrorOf;
using test::HauloraImport;
using test::HauloraProjectRecord;
using test::HauloraRecord;

// Expects the form "2012-03-01 00:00:00" and throws on text that is no time.
date::Date HauloraProjectDate(const std::string& time)
{
    return date::Date(boost::posix_time::time_from_string(time));
}

// A task with the archived id of object number: an empty note belonging to
// a bar record (class 30) of that task.
void AddHauloraArchivedTask(HauloraArchiveWriter& writer, std::uint64_t number, const std::string& name)
{
    // A task group record, whose style is the note's.
    AddHauloraObject(writer, number, 9, name)
        .Ref(206, 0)
        .Text(211, "")
        .Ref(223, number + 3)
        .Bool(207, false)
        .Bool(233, false);
    // The chain that makes the group a task runs backwards: the note refers to the bar, and the
    // bar to the group. The task gets the name of the group record, while bar and note carry fixed
    // names.
    AddHauloraObject(writer, number + 1, 30, "bar").Ref(201, number);
    HauloraRecord& note = AddHauloraObject(writer, number + 2, 132, "note")
                              .Text(200, "")
                              .Ref(202, number + 3)
                              .Ref(203, number + 1)
                              .Text(204, "")
                              .Bool(205, false)
                              .Date(206, 0)
                              .Date(207, 0);
    AddHauloraIntRefMap(note, 201, {});
    // Serves as the style of both the group and the note. With the font behind it one task fills
    // number to number + 4, so the tasks 60 and 70 do not collide.
    AddHauloraObject(writer, number + 3, 221, "style").UInt(200, 0).Int(215, 1).Ref(217, number + 4);
    AddHauloraFont(writer, number + 4, {});
}

// Imports a project with whatever records the callback adds. The project record goes in first, and
// RefusesMissingRecords relies on finding it at the front. The returned reference is the import
// passed in.
HauloraImport& ImportHauloraProject(HauloraImport& import, const HauloraProjectRecord& project,
    const std::function<void(HauloraArchiveWriter&)>& more = {})
{
    HauloraArchiveWriter writer;
    AddHauloraProject(writer, project);
    // Calling an empty std::function would throw, so the default argument has to be skipped.
    if (more) {
        more(writer);
    }
    import.Run(writer);
    return import;
}

// Returns "no exception" if the import succeeds, so a test that expects an error then fails with a
// readable difference.
std::string HauloraProjectError(
    const HauloraProjectRecord& project, const std::function<void(HauloraArchiveWriter&)>& more = {})
{
    return HauloraErrorOf([&] {
        HauloraImport import;
        ImportHauloraProject(import, project, more);
    });
}

TEST(HauloraProject, TakesTheProjectRecord)
{
    HauloraProjectRecord record;
    record.client = "";
    record.planner = "";
    HauloraImport import;
    ImportHauloraProject(import, record);
    domain::Project& project = import.Project();
    EXPECT_EQ(project.GetObjectId(), import.Id(1));
    EXPECT_EQ(project.GetName(), "Highway 7");
    EXPECT_EQ(project.startTime(), HauloraProjectDate("2012-03-01 00:00:00"));
    EXPECT_EQ(project.currencySymbol(), "EUR");
    EXPECT_EQ(project.lengthUnit(), "m");
    EXPECT_EQ(project.firstDayOfWeek(), date::MON);
    EXPECT_EQ(project.minimalDaysInFirstWeek(), 4);
    // An empty client is still stored. The check for the property itself, and the fallback "unset"
    // below, tell an empty value from a missing one.
    ASSERT_NE(project.GetProperty("custom/Client"), nullptr);
    EXPECT_EQ(project.GetProperty<std::string>("custom/Client", "unset"), "");
    EXPECT_EQ(project.GetProperty<std::string>("custom/Planner", "unset"), "");
    EXPECT_EQ(project.statusStartTime(), HauloraProjectDate("2012-03-05 08:30:00"));
    // The archive gives only the start of the status period here; the finish lies seven days later
    // at the same time of day.
    EXPECT_EQ(project.statusFinishTime(), HauloraProjectDate("2012-03-12 08:30:00"));
    // Without a calendar in the record the project falls back to the null calendar.
    EXPECT_EQ(project.defaultCalendar(), project.nullCalendar());
}

TEST(HauloraProject, ClampsDatesToTheTimeModel)
{
    HauloraProjectRecord record;
    record.start = "1995-06-01 00:00:00";
    // The start is already clamped to Max, and the week added for the finish must not lead beyond
    // it.
    record.statusStart = "2150-01-01 00:00:00";
    HauloraImport import;
    ImportHauloraProject(import, record);
    EXPECT_EQ(import.Project().startTime(), date::Date::Min());
    EXPECT_EQ(import.Project().statusStartTime(), date::Date::Max());
    EXPECT_EQ(import.Project().statusFinishTime(), date::Date::Max());

    // This start needs no year beyond 2099, but a week later is 2100-01-04 10:00, which the time
    // model no longer covers. The finish is therefore clamped separately from the start.
    record.statusStart = "2099-12-28 10:00:00";
    HauloraImport late;
    ImportHauloraProject(late, record);
    EXPECT_EQ(late.Project().statusFinishTime(), date::Date::Max());
}

TEST(HauloraProject, RefusesADayOfTheWeekOutsideTheWeek)
{
    // 7 is the first number past a week counted from 0. The message must quote 300 and -1
    // unchanged, so the value may not be narrowed before it is checked.
    for (const int day : {7, 300, -1}) {
        HauloraProjectRecord record;
        record.firstDayOfWeek = day;
        EXPECT_EQ(HauloraProjectError(record), "field 300: " + std::to_string(day) + " is no day of the week");
    }
}

TEST(HauloraProject, TakesTheDefaultCalendar)
{
    HauloraProjectRecord record;
    record.defaultCalendar = 20;
    HauloraImport import;
    ImportHauloraProject(import, record, [](HauloraArchiveWriter& writer) {
        // The calendar keeps its content in one binary field, so the bytes are put together by
        // hand in the order in which they are read.
        AddHauloraObject(writer, 20, 100, "Five days")
            .Binary(100, HauloraBytes().BigI32(14).BigI32(0).F64(8).F64(40).F64(168).F64(2000).Str());
    });
    ASSERT_NE(import.Find<domain::Calendar>(20), nullptr);
    EXPECT_EQ(import.Project().defaultCalendar(), import.Find<domain::Calendar>(20));
}

TEST(HauloraProject, OrdersTheMapTopologically)
{
    HauloraProjectRecord chain;
    // In each pair the second object comes before the first: 51 before 50 and 52 before 51 gives
    // 52, 51, 50. The pair of 53 with 0 names no second object, and 53 does not appear in the
    // order although its location exists.
    chain.mapOrder = {{50, 51}, {51, 52}, {53, 0}};
    HauloraImport import;
    // The map draws what it orders: locations sharing one style.
    ImportHauloraProject(import, chain, [](HauloraArchiveWriter& writer) {
        for (const std::uint64_t number : {50, 51, 52, 53}) {
            AddHauloraObject(writer, number, 148, "location").Ref(217, 0).Ref(216, 60);
        }
        AddHauloraObject(writer, 60, 220, "style").Map(202, 7, 6, {}).Double(206, 1).Ref(201, 61);
        AddHauloraFont(writer, 61, {});
    });
    EXPECT_EQ(HauloraArchiveTestAccess::MapOrder(import.Archive()),
        (std::vector<boost::uuids::uuid> {import.Id(52), import.Id(51), import.Id(50)}));

    HauloraProjectRecord cycle;
    // 50 and 51 each demand to come after the other, so no order exists. The import fails even
    // though neither location is written.
    cycle.mapOrder = {{50, 51}, {51, 50}};
    EXPECT_EQ(HauloraProjectError(cycle), "The graph must be a DAG.");
}

TEST(HauloraProject, LaysOutTheGanttColumns)
{
    HauloraProjectRecord record;
    // Each entry holds the kind, position, width and visibility of a column. Sorted by position,
    // the visible ones are 1, 4, 12 and 21, yet only three names result, so one of these kinds has
    // no column here.
    record.columns = {
        {12, 3, 50, true},
        {1, 0, 200, true},
        {21, 5, 60, true},
        {22, 6, 70, false},
        {16, 1, 90, false},
        {4, 2, 33, true},
    };
    HauloraImport import;
    ImportHauloraProject(import, record);
    const presentation::GanttViewSettings& gantt = *import.Settings().ganttViewSettings();
    EXPECT_EQ(gantt.columns(), (std::vector<std::string> {"name", "resources", "resources"}));
    // Widths are taken from hidden columns too: 90 belongs to kind 16 and 70 to kind 22. Several
    // kinds share the name "resources", and the last width wins over the earlier ones.
    EXPECT_EQ(gantt.GetProperty<int>("column/resources/width", 0), 70);
    EXPECT_EQ(gantt.GetProperty<int>("column/startTime/width", 0), 90);
    EXPECT_EQ(gantt.GetProperty<int>("column/name/width", 0), 200);

    HauloraProjectRecord hidden;
    // With no visible column at all the view keeps its default columns instead of becoming empty.
    // A project without a Gantt layout must give the same columns and take no width either.
    hidden.columns = {{1, 0, 200, false}};
    HauloraImport defaults;
    ImportHauloraProject(defaults, hidden);
    HauloraProjectRecord noGantt;
    noGantt.ganttLayout = false;
    noGantt.columns = {{1, 0, 200, true}};
    HauloraImport other;
    ImportHauloraProject(other, noGantt);
    const auto& expected = defaults.Settings().ganttViewSettings()->columns();
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(other.Settings().ganttViewSettings()->columns(), expected);
    EXPECT_EQ(other.Settings().ganttViewSettings()->GetProperty("column/name/width"), nullptr);
}

TEST(HauloraProject, GivesTasksTheirGanttRows)
{
    HauloraProjectRecord record;
    // The position in this list is the row. No record has the number 77, but it still uses up row
    // 1, so Y stays in row 2.
    record.rows = {60, 77, 70};
    record.expanded = {70};
    record.emptyRows = {{60, 2}};
    HauloraImport import;
    ImportHauloraProject(import, record, [](HauloraArchiveWriter& writer) {
        AddHauloraArchivedTask(writer, 60, "X");
        AddHauloraArchivedTask(writer, 70, "Y");
    });
    domain::Task* x = import.Find<domain::Task>(60);
    domain::Task* y = import.Find<domain::Task>(70);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(x->GetName(), "X");
    EXPECT_EQ(x->GetProperty<int>("GanttView/row", -1), 0);
    EXPECT_EQ(y->GetProperty<int>("GanttView/row", -1), 2);
    EXPECT_TRUE(y->GetProperty<bool>("GanttView/expanded", false));
    // Only expanded tasks get the property; for the others it is missing rather than false.
    EXPECT_EQ(x->GetProperty("GanttView/expanded"), nullptr);
    EXPECT_EQ(x->GetProperty<int>("GanttView/emptyRows", 0), 2);
}

TEST(HauloraProject, RefusesMissingRecords)
{
    EXPECT_EQ(HauloraProjectError({}, [](HauloraArchiveWriter& writer) {
        // Replaces the complete project record by one with the same number but just three fields,
        // whose reference 241 points to no object. The import must stop at the nil id.
        writer.Records().front() = HauloraRecord(1, 29);
        writer.Records().front().Text(100, "p").Text(101, "").Ref(241, 0);
    }),
        "!objectId.is_nil()");
}

} // namespace
} // namespace hl::importexport
