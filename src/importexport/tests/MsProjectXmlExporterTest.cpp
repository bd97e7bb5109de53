/*
 * Exports small in-memory projects through MsProjectXmlExporter and checks the schedule XML
 * element by element. Most tests change a sample project inside Document::Edit, export it to a
 * string, parse that text with Boost property tree and compare single values. The child and task
 * lookups return pointers into the parsed tree, so a test has to keep the tree in a local variable
 * for as long as it uses them. Text that must not appear anywhere, such as an unset date, is
 * searched for in the raw string. The last test exports to disk instead, to cover the failure to
 * create a file.
 */
#include "importexport/Exception.h"
#include "importexport/MsProjectXmlExporter.h"

#include "SampleProject.h"

#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"
#include "domain/Dependency.h"
#include "domain/Resource.h"
#include "utils/TemporaryDirectory.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace hl::importexport {
namespace {

using domain::test::Document;
using domain::test::SampleProject;
using domain::test::SetByName;
using ScheduleTree = boost::property_tree::ptree;

// Exports into a string stream, so most tests need no folder. Without display names the exporter
// gets an empty map, and a property then appears under its own name.
std::string WriteSchedule(const domain::Project& project, MsProjectXmlExporter::DisplayNames names = {})
{
    std::ostringstream out;
    MsProjectXmlExporter(project, std::move(names)).Export(out);
    return out.str();
}

// Returns a copy of the Project subtree. get_child throws when the root has another name, which
// fails the calling test at once. Property tree does not resolve namespaces, so the default xmlns
// leaves the name as plain "Project".
ScheduleTree ParseSchedule(const std::string& text)
{
    std::istringstream in(text);
    ScheduleTree tree;
    boost::property_tree::read_xml(in, tree);
    return tree.get_child("Project");
}

// Collects the direct children of that name in document order. Filtering by name also passes over
// the attribute and comment nodes that property tree stores among the children. The pointers refer
// into the parent and become invalid with it.
std::vector<const ScheduleTree*> ScheduleChildren(const ScheduleTree& parent, const std::string& name)
{
    std::vector<const ScheduleTree*> children;
    for (const auto& [key, child] : parent) {
        if (key == name) {
            children.push_back(&child);
        }
    }
    return children;
}

// The task element of that name.
const ScheduleTree* FindScheduleTask(const ScheduleTree& project, const std::string& name)
{
    // Reads the name with an empty default, because get without one would throw at a task that has
    // no Name, as the project's summary task may. The first match wins, and a missing task gives
    // null, which callers assert on.
    for (const ScheduleTree* task : ScheduleChildren(project.get_child("Tasks"), "Task")) {
        if (task->get<std::string>("Name", "") == name) {
            return task;
        }
    }
    return nullptr;
}

// Pins the text of each value kind apart from any project. The unset date does have a text at this
// level, so it is up to the code that writes elements to leave such a date out; the tests below
// search whole files for that text.
TEST(MsProjectXmlExport, ValuesHaveTheirTextForms)
{
    using Value = MsProjectXmlExporter::ExportValue;
    // Edge cases worth keeping: a CR LF pair becomes one space and not two, 36 hours stay hours
    // instead of becoming a day and a half, and fractions of a second appear only when there are
    // any. 5430 seconds are 3600 + 1800 + 30, hence PT1H30M30S.
    const struct {
        Value value;
        const char* text;
    } cases[] = {
        {Value(-12), "-12"},
        {Value(0.1), "0.1"},
        {Value(std::string("a<b> & \"c\" 'd'")), "a&lt;b&gt; &amp; &quot;c&quot; &apos;d&apos;"},
        {Value(std::string("one\r\ntwo\nthree")), "one two three"},
        {Value(date::Date(2025, 6, 30, 23, 59, 59)), "2025-06-30T23:59:59"},
        {Value(date::Date()), "not-a-date-time"},
        {Value(date::Date(boost::posix_time::ptime(boost::gregorian::date(2025, 1, 2),
             boost::posix_time::time_duration(3, 4, 5) + boost::posix_time::microseconds(250)))),
            "2025-01-02T03:04:05.000250"},
        {Value(date::TimeDuration::FromHours(36.0)), "PT36H0M0S"},
        {Value(date::TimeDuration::FromSeconds(5430)), "PT1H30M30S"},
        {Value(MsProjectXmlExporter::TimeOfDay {7 * 3600 + 30 * 60}), "07:30:00"},
        {Value(true), "1"},
        {Value(false), "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MsProjectXmlExporter::ToText(c.value), c.text);
    }
}

// Shows what is written even when the project holds no tasks, resources or custom values of its
// own.
TEST(MsProjectXmlExport, AnEmptyProjectHasTheFixedParts)
{
    Document document;
    const std::string text = WriteSchedule(document.GetProject());
    // rfind with position 0 can match only at the start of the text, so this tests the prefix,
    // including the XML declaration, without scanning the rest.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Project xmlns=", 0), 0u);
    EXPECT_EQ(text.find("not-a-date-time"), std::string::npos) << "unset dates stay out";
    const ScheduleTree project = ParseSchedule(text);
    EXPECT_EQ(project.get<int>("SaveVersion"), 14);

    const auto calendars = ScheduleChildren(project.get_child("Calendars"), "Calendar");
    // The file holds one calendar more for each material, so the expected count is the project's
    // calendars plus its materials, and not a fixed number.
    const std::size_t materials = document.GetProject().GetMaterials().size();
    ASSERT_EQ(calendars.size(), document.GetProject().GetCalendars().size() + materials);
    EXPECT_EQ(calendars.front()->get<std::string>("Name"), "24h");
    EXPECT_EQ(calendars.front()->get<int>("UID"), 0);
    EXPECT_EQ(project.get<int>("CalendarUID"), 0);

    // The single task is the summary task at outline level 0 that stands for the project itself.
    // Tests that list tasks have to expect it as the first entry.
    const auto tasks = ScheduleChildren(project.get_child("Tasks"), "Task");
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks.front()->get<int>("OutlineLevel"), 0);
    EXPECT_EQ(tasks.front()->get<int>("Priority"), 900);
    // The sections have to be present though empty: get_child throws for a missing one, and
    // empty() is true when it has no child elements.
    for (const char* section : {"Resources", "Assignments", "ExtendedAttributes"}) {
        EXPECT_TRUE(project.get_child(section).empty()) << section;
    }
}

// Adds a dated work week and a monthly rule to the sample's calendar and follows both into their
// elements. Ends are exclusive in the domain and inclusive in the file.
TEST(MsProjectXmlExport, CalendarsWriteDaysWorkWeeksAndExceptions)
{
    SampleProject sample;
    auto document = domain::test::MakeSampleDocument(&sample);
    document->Edit("calendar", [&] {
        auto week = std::make_unique<date::WorkWeekGenerator>();
        week->SetName("Summer");
        week->SetBegin(date::Date(2025, 6, 2));
        // Midnight at the start of 1 July is the exclusive end, so 30 June is the last day covered
        // and the file is expected to say 2025-06-30T23:59:59.
        week->SetEnd(date::Date(2025, 7, 1));
        week->SetWholeDayWorkTime(date::SAT);
        sample.workCalendar->InsertGenerator(std::move(week), -1);
        auto holiday = std::make_unique<date::ExceptionGenerator>();
        holiday->SetName("Last Sunday");
        holiday->SetBegin(date::Date(2025, 1, 1));
        holiday->SetEnd(date::Date(2026, 1, 1));
        // Every month, the fifth Sunday, where 5 stands for the last one of the month. The file
        // counts positions from 0, so it is written as MonthPosition 4.
        holiday->SetMonthly(1, 5, date::SUN);
        sample.workCalendar->InsertGenerator(std::move(holiday), -1);
    });
    const ScheduleTree project = ParseSchedule(WriteSchedule(document->GetProject()));
    // The calendar is looked up by name because the file also lists the other calendars, among
    // them those made for materials.
    const ScheduleTree* calendar = nullptr;
    for (const ScheduleTree* entry : ScheduleChildren(project.get_child("Calendars"), "Calendar")) {
        if (entry->get<std::string>("Name") == "Work week") {
            calendar = entry;
        }
    }
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(project.get<int>("CalendarUID"), sample.workCalendar->id());
    // Adding 0.5 before the cut to int rounds to the nearest minute; 7.5 hours give 450.5 and so
    // 450. A plain cast could lose a minute to floating-point error.
    EXPECT_EQ(project.get<int>("MinutesPerDay"), int(sample.workCalendar->hoursPerWorkDay() * 60 + 0.5));

    // The calendar's own week lists all seven days, and DayType counts from 1 for Sunday. Index 0
    // is therefore the free Sunday and index 1 the working Monday.
    const auto days = ScheduleChildren(calendar->get_child("WeekDays"), "WeekDay");
    ASSERT_EQ(days.size(), 7u);
    EXPECT_EQ(days[0]->get<int>("DayType"), 1);
    EXPECT_EQ(days[0]->get<int>("DayWorking"), 0);
    EXPECT_EQ(days[1]->get<std::string>("WorkingTimes.WorkingTime.FromTime"), "07:00:00");
    EXPECT_EQ(days[1]->get<std::string>("WorkingTimes.WorkingTime.ToTime"), "15:00:00");

    const ScheduleTree& summer = calendar->get_child("WorkWeeks.WorkWeek");
    EXPECT_EQ(summer.get<std::string>("Name"), "Summer");
    EXPECT_EQ(summer.get<std::string>("TimePeriod.FromDate"), "2025-06-02T00:00:00");
    EXPECT_EQ(summer.get<std::string>("TimePeriod.ToDate"), "2025-06-30T23:59:59");
    const auto summerDays = ScheduleChildren(summer.get_child("WeekDays"), "WeekDay");
    ASSERT_EQ(summerDays.size(), 1u) << "only days with spans of their own";
    // DayType 7 is Saturday, the one day given a span in the summer week. A whole working day runs
    // from midnight to midnight, so both times read 00:00:00.
    EXPECT_EQ(summerDays[0]->get<int>("DayType"), 7);
    EXPECT_EQ(summerDays[0]->get<std::string>("WorkingTimes.WorkingTime.FromTime"), "00:00:00");
    EXPECT_EQ(summerDays[0]->get<std::string>("WorkingTimes.WorkingTime.ToTime"), "00:00:00");

    const ScheduleTree& exception = calendar->get_child("Exceptions.Exception");
    EXPECT_EQ(exception.get<int>("Type"), 5);
    EXPECT_EQ(exception.get<int>("MonthItem"), 3);
    EXPECT_EQ(exception.get<int>("MonthPosition"), 4);
    // The rule runs from 1 January 2025 up to 1 January 2026 and repeats monthly, which makes
    // twelve occurrences.
    EXPECT_EQ(exception.get<int>("Occurrences"), 12);
    EXPECT_EQ(exception.get<int>("DayWorking"), 0);
}

// Covers the link lags first, then how a constraint decides between a manual and an automatic
// task, and last the constraint's date.
TEST(MsProjectXmlExport, TasksCarryDatesConstraintsAndLinks)
{
    SampleProject sample;
    auto document = domain::test::MakeSampleDocument(&sample);
    // LinkLag counts tenths of a minute: 90 minutes give 900 and -60 minutes give -600. One second
    // is a sixth of a tenth, which comes out as 0.
    const struct {
        double minutes;
        int lag;
    } lags[] = {{90.0, 900}, {1.0 / 60.0, 0}, {-60.0, -600}};
    for (const auto& c : lags) {
        document->Edit("link", [&] {
            // Removes the links of the previous round. The path PredecessorLink.LinkLag reads the
            // first such element, so a leftover link would hide the new lag.
            for (domain::Dependency* link : sample.cutTask->successors()) {
                link->Destroy();
            }
            serialization::Create<domain::Dependency>(*sample.cutTask, *sample.fillTask,
                domain::DependencyType::StartStart, date::TimeDuration::FromMinutes(c.minutes), true, true);
        });
        const ScheduleTree project = ParseSchedule(WriteSchedule(document->GetProject()));
        const ScheduleTree* fill = FindScheduleTask(project, "Fill");
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->get<int>("PredecessorLink.LinkLag"), c.lag) << c.minutes;
        EXPECT_EQ(fill->get<int>("PredecessorLink.Type"), 3);
        EXPECT_EQ(fill->get<int>("PredecessorLink.PredecessorUID"), sample.cutTask->id());
    }

    document->Edit("constraint", [&] {
        // An ASSERT inside the lambda leaves only the lambda, not the test, so the lines after the
        // edit run even when setting the property fails.
        ASSERT_TRUE(SetByName(*sample.fillTask, "constraintType", domain::Task::ConstraintType::AS_SOON_AS_POSSIBLE));
    });
    const ScheduleTree project = ParseSchedule(WriteSchedule(document->GetProject()));
    const ScheduleTree* cut = FindScheduleTask(project, "Cut");
    const ScheduleTree* fill = FindScheduleTask(project, "Fill");
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(fill, nullptr);
    // Cut has no constraint and is written as a manual task: no ConstraintType, but a
    // ManualDuration equal to its Duration. Fill has one and is written as automatic, where 0
    // means as soon as possible.
    EXPECT_EQ(cut->get<int>("Manual"), 1);
    EXPECT_FALSE(cut->get_child_optional("ConstraintType"));
    EXPECT_EQ(cut->get<std::string>("ManualDuration"), cut->get<std::string>("Duration"));
    EXPECT_EQ(cut->get<std::string>("RemainingDuration"), cut->get<std::string>("Duration"));
    EXPECT_EQ(fill->get<int>("Manual"), 0);
    EXPECT_EQ(fill->get<int>("ConstraintType"), 0);
    EXPECT_FALSE(fill->get_child_optional("ConstraintDate")) << "as soon as possible has no date";
    EXPECT_FALSE(fill->get_child_optional("ManualDuration"));
    EXPECT_EQ(cut->get<int>("CalendarUID"), sample.workCalendar->id());
    // The GUID carries the task's object id, from which an import can give the task the same
    // identity again.
    EXPECT_EQ(cut->get<std::string>("GUID"), boost::uuids::to_string(sample.cutTask->GetObjectId()));

    // A dated constraint writes its date; one whose date was never set writes none.
    for (const bool dated : {true, false}) {
        document->Edit("dated constraint", [&] {
            sample.fillTask->SetProperty("constraintType", domain::Task::ConstraintType::START_NO_EARLIER_THAN);
            sample.fillTask->SetProperty("constraintDate", dated ? date::Date(2024, 5, 21, 7) : date::Date());
        });
        const std::string text = WriteSchedule(document->GetProject());
        EXPECT_EQ(text.find("not-a-date-time"), std::string::npos) << text;
        const ScheduleTree written = ParseSchedule(text);
        const ScheduleTree* datedFill = FindScheduleTask(written, "Fill");
        ASSERT_NE(datedFill, nullptr);
        EXPECT_EQ(datedFill->get<int>("ConstraintType"), 4);
        // get_optional tells a missing element from an empty one: a missing ConstraintDate turns
        // into "none", while an empty one would give "" and fail.
        EXPECT_EQ(datedFill->get_optional<std::string>("ConstraintDate").value_or("none"),
            dated ? "2024-05-21T07:00:00" : "none");
    }
}

// Cut was made before Fill but has the higher row, 5 against 2, so creation order would fail here.
// Third is given no row and is expected last. The leading empty name belongs to the summary task.
TEST(MsProjectXmlExport, SiblingsFollowTheirGanttRows)
{
    SampleProject sample;
    auto document = domain::test::MakeSampleDocument(&sample);
    domain::Task* third = nullptr;
    document->Edit("rows", [&] {
        third = serialization::Create<domain::Task>(document->GetProject());
        third->SetName("Third");
        sample.cutTask->SetProperty("GanttView/row", 5);
        sample.fillTask->SetProperty("GanttView/row", 2);
    });
    const ScheduleTree project = ParseSchedule(WriteSchedule(document->GetProject()));
    std::vector<std::string> names;
    for (const ScheduleTree* task : ScheduleChildren(project.get_child("Tasks"), "Task")) {
        names.push_back(task->get<std::string>("Name", ""));
    }
    EXPECT_EQ(names, (std::vector<std::string> {"", "Fill", "Cut", "Third"}));
}

// Uses up the pool of text fields to show which values get one, what happens to the rest and how
// the aliases are built.
TEST(MsProjectXmlExport, ExtendedAttributesTakeFieldsFromTheirPools)
{
    SampleProject sample;
    auto document = domain::test::MakeSampleDocument(&sample);
    document->Edit("custom", [&] {
        // With the location and the material, 31 more texts exceed the thirty fields. Starting the
        // numbers at 101 gives all names three digits, so their order is the same by number and by
        // text.
        for (int i = 1; i <= 31; ++i) {
            sample.cutTask->SetProperty("custom/text" + std::to_string(100 + i), std::string("v") + std::to_string(i));
        }
        sample.cutTask->SetProperty("custom/Note", std::string("muddy"));
        sample.cutTask->SetProperty("hidden", std::string("not shown"));
    });
    const std::string text = WriteSchedule(document->GetProject(), {{"comment", "Comment"}});
    const ScheduleTree project = ParseSchedule(text);
    std::map<std::string, int> aliases;
    for (const ScheduleTree* definition : ScheduleChildren(project.get_child("ExtendedAttributes"), "ExtendedAttribute")) {
        aliases[definition->get<std::string>("Alias")] = definition->get<int>("FieldID");
    }
    EXPECT_EQ(aliases.count("OSTREL/location"), 1u);
    EXPECT_EQ(aliases.count("OSTREL/material"), 1u);
    EXPECT_EQ(aliases.count("OSTREL/Comment"), 1u) << "the display name";
    EXPECT_EQ(aliases.count("OSTREL/hidden"), 0u);
    EXPECT_EQ(aliases.count("OSTREL/order"), 0u) << "an enumeration has no field";
    EXPECT_EQ(text.find("not shown"), std::string::npos);
    // The location's name is the first text value.
    EXPECT_EQ(aliases["OSTREL/location"], 188743731);
    // Counts by field number, adding each comparison as 0 or 1. The text fields do not form one
    // unbroken run of numbers, hence the two ranges.
    int texts = 0;
    for (const auto& [alias, id] : aliases) {
        texts += (id >= 188743731 && id <= 188743750) || (id >= 188743997 && id <= 188744016);
    }
    EXPECT_EQ(texts, 30) << "thirty text fields, the rest dropped";
    // Custom properties come in table order: the last one found no field.
    EXPECT_EQ(aliases.count("OSTREL/custom/Note"), 0u);

    // With room in the pool the custom prefix makes the alias.
    SampleProject other;
    // A second sample without the 31 texts. It shows that the note was missing above for lack of a
    // free field and not because of its name.
    auto small = domain::test::MakeSampleDocument(&other);
    small->Edit("note", [&] { other.cutTask->SetProperty("custom/Note", std::string("muddy")); });
    const ScheduleTree withNote = ParseSchedule(WriteSchedule(small->GetProject()));
    bool found = false;
    for (const ScheduleTree* definition : ScheduleChildren(withNote.get_child("ExtendedAttributes"), "ExtendedAttribute")) {
        found = found || definition->get<std::string>("Alias") == "OSTREL/custom/Note";
    }
    EXPECT_TRUE(found);
}

// Brackets and commas have a meaning in Microsoft Project's resource lists, where they enclose
// units and separate names, so the exporter has to drop them from a resource's name.
TEST(MsProjectXmlExport, ResourcesAndAssignmentsCleanTheirNames)
{
    SampleProject sample;
    auto document = domain::test::MakeSampleDocument(&sample);
    // Forty characters exceed the label's limit: 31 of them are kept and a full stop is added, 32
    // in all. A short unit gets the full stop too, so m3 becomes "m3.".
    const std::string unit(40, 'u');
    document->Edit("resources", [&] {
        auto* dozer = serialization::Create<domain::Resource>(static_cast<domain::Object*>(&document->GetProject()));
        dozer->SetName("Dozer [D8], big");
        sample.cutTask->SetResourceUnits(*dozer, 2.0);
        sample.rock->GetProperty("unit")->SetValue(std::any(unit));
    });
    const ScheduleTree project = ParseSchedule(WriteSchedule(document->GetProject()));
    std::map<std::string, const ScheduleTree*> resources;
    for (const ScheduleTree* resource : ScheduleChildren(project.get_child("Resources"), "Resource")) {
        resources[resource->get<std::string>("Name")] = resource;
    }
    ASSERT_EQ(resources.count("Dozer D8 big"), 1u);
    EXPECT_EQ(resources["Dozer D8 big"]->get<int>("Type"), 1);
    ASSERT_EQ(resources.count(sample.rock->GetName()), 1u);
    EXPECT_EQ(resources[sample.rock->GetName()]->get<std::string>("MaterialLabel"), unit.substr(0, 31) + ".");
    EXPECT_EQ(resources[sample.fill->GetName()]->get<std::string>("MaterialLabel"), "m3.");

    const auto assignments = ScheduleChildren(project.get_child("Assignments"), "Assignment");
    ASSERT_EQ(assignments.size(), 3u) << "two quantities and one resource";
    // Assignments are numbered through from 1 without gaps, across material quantities and
    // resources alike.
    for (std::size_t i = 0; i < assignments.size(); ++i) {
        EXPECT_EQ(assignments[i]->get<int>("UID"), int(i + 1));
    }
}

// The folder "none" does not exist and the exporter does not create it. The exception is caught by
// hand because its code is checked as well as its type.
TEST(MsProjectXmlExport, AFileThatCannotBeCreatedFails)
{
    Document document;
    utils::TemporaryDirectory folder;
    try {
        MsProjectXmlExporter(document.GetProject(), {}).Export((folder.GetPath() / "none" / "plan.xml").string());
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetCode(), ExceptionCode::EXPORT_ERROR);
    }
    // The same project exported into an existing folder must succeed, which ties the failure above
    // to the path alone.
    const auto path = folder.GetPath() / "plan.xml";
    MsProjectXmlExporter(document.GetProject(), {}).Export(path.string());
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

} // namespace
} // namespace hl::importexport
