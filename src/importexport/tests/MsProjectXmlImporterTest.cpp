/*
 * Reads schedule XML into projects and checks the tasks, links, calendars and constraints that
 * result, along with the input that must be refused. Most tests put a short XML body into a
 * temporary file and import it inside one Document::Edit, then look the results up by name. An
 * import that throws has to leave the project without the tasks and calendars it had begun to add.
 * The static parsers for durations, times of day and periods are tested directly. The last test
 * exports a sample plan, imports it into a fresh document and compares the two.
 */
#include "importexport/MsProjectXmlExporter.h"
#include "importexport/MsProjectXmlImporter.h"

#include "SampleProject.h"

#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"
#include "domain/Dependency.h"
#include "utils/Random.h"
#include "utils/TemporaryDirectory.h"
#include "utils/tests/ThrownText.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace hl::importexport {
namespace {

using domain::test::Document;
using domain::test::SampleProject;
using utils::test::ThrownText;

// The namespace is the default one, without a prefix, so the root's name stays plain "Project".
// Recognition depends on that, as the first test shows.
const char* const ScheduleHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<Project xmlns=\"http://schemas.microsoft.com/project\">\n";

// A schedule file written into its own folder.
class ScheduleFile {
public:
    // With wrap the body is placed inside a complete Project element; without it the text is the
    // whole file, which lets a test use another root or broken XML. The stream is closed when the
    // constructor ends, so the content is complete on disk before an importer opens it.
    explicit ScheduleFile(const std::string& body, bool wrap = true)
        : m_path(m_folder.GetPath() / "plan.xml")
    {
        std::ofstream out(m_path, std::ios::binary);
        out << (wrap ? std::string(ScheduleHead) + body + "</Project>\n" : body);
    }
    std::string Path() const { return m_path.string(); }

private:
    // Has to be declared before the path: members are initialised in order of declaration, and the
    // path is built from this folder.
    utils::TemporaryDirectory m_folder;
    std::filesystem::path m_path;
};

// Imports the body into the document's project inside one edit.
void ImportSchedule(Document& document, const std::string& body)
{
    // The file object is a local variable that outlives the edit, so its folder is still there
    // while the importer reads. An exception from the import passes through to the caller.
    const ScheduleFile file(body);
    document.Edit("Open document", [&] { MsProjectXmlImporter({file.Path()}, document.GetProject()).Import(); });
}

// For input that has to fail: returns the text of the exception, so that a test can check what the
// message names.
std::string ImportScheduleError(Document& document, const std::string& body)
{
    return ThrownText([&] { ImportSchedule(document, body); });
}

// Returns the first calendar of that name, or null. Looking up by name is needed because a new
// document already has calendars of its own.
domain::Calendar* FindScheduleCalendar(domain::Project& project, const std::string& name)
{
    for (domain::Calendar* calendar : project.GetCalendars()) {
        if (calendar->GetName() == name) {
            return calendar;
        }
    }
    return nullptr;
}

domain::Task* FindImportedTask(domain::Project& project, const std::string& name)
{
    // With true the list holds tasks at every depth, without the root task. The first match wins,
    // so tests give their tasks different names.
    for (domain::Task* task : project.GetTasks(true)) {
        if (task->GetName() == name) {
            return task;
        }
    }
    return nullptr;
}

// The root is compared by its literal name. A prefixed root is refused even with the right
// namespace, while a bare Project without a namespace is accepted. A Project deeper in the file
// does not count, and text that is not XML gives false instead of an exception.
TEST(MsProjectXmlImport, TheRootTellsTheFormat)
{
    const struct {
        std::string text;
        bool recognised;
    } cases[] = {
        {std::string(ScheduleHead) + "</Project>", true},
        {"<Project/>", true},
        {"<p:Project xmlns:p=\"http://schemas.microsoft.com/project\"/>", false},
        {"<project/>", false},
        {"<Plan><Project/></Plan>", false},
        {"not xml at all", false},
    };
    for (const auto& c : cases) {
        const ScheduleFile file(c.text, false);
        EXPECT_EQ(IsMsProjectXml(file.Path()), c.recognised) << c.text;
    }
    // A path that cannot be opened is also just not recognised, so a caller can ask before it
    // knows that the file exists.
    EXPECT_FALSE(IsMsProjectXml("/no/such/folder/plan.xml"));
}

// Both parsers have two ways to reject: text of another shape gives 0, while the right shape with
// a part that is no whole number throws.
TEST(MsProjectXmlImport, DurationsAndTimesOfDay)
{
    // 8 hours and 30 minutes are 28800 + 1800 = 30600 seconds. A day part or a missing PT does not
    // fit the shape and gives 0, so that a caller cannot tell such text from a real zero duration.
    // The sign belongs to the hours, and hours may exceed 24.
    const struct {
        const char* text;
        std::int64_t seconds;
    } durations[] = {{"PT8H30M0S", 30600}, {"PT0H0M0S", 0}, {"P1DT0H0M0S", 0}, {"8H30M0S", 0}, {"PT-1H0M0S", -3600},
        {"PT36H0M0S", 129600}};
    for (const auto& c : durations) {
        EXPECT_EQ(MsProjectXmlImporter::ParseDuration(c.text), c.seconds) << c.text;
    }
    EXPECT_EQ(ThrownText([] { MsProjectXmlImporter::ParseDuration("PT0.5H0M0S"); }), "FromString failed");

    // Hours need two digits: 8:00:00 gives 0, the same as midnight, and not 28800.
    const struct {
        const char* text;
        int seconds;
    } times[] = {{"08:00:00", 28800}, {"8:00:00", 0}, {"23:59:59", 86399}, {"00:00:00", 0}};
    for (const auto& c : times) {
        EXPECT_EQ(MsProjectXmlImporter::ParseTimeOfDay(c.text), c.seconds) << c.text;
    }
    EXPECT_EQ(ThrownText([] { MsProjectXmlImporter::ParseTimeOfDay("ab:00:00"); }), "FromString failed");
}

// Periods in the file end inside their last day, while the domain's end is exclusive. The reader
// therefore moves the end to the midnight that follows.
TEST(MsProjectXmlImport, TimePeriodsEndAtMidnight)
{
    // Wraps the fragment in an element of its own, because XML needs a single root and the reader
    // expects the parent of TimePeriod.
    const auto read = [](const std::string& xml) {
        std::istringstream in("<W>" + xml + "</W>");
        boost::property_tree::ptree tree;
        boost::property_tree::read_xml(in, tree);
        return MsProjectXmlImporter::ReadTimePeriod(tree.get_child("W"));
    };
    const auto period
        = read("<TimePeriod><FromDate>2025-06-02T00:00:00</FromDate><ToDate>2025-06-30T23:59:00</ToDate></TimePeriod>");
    ASSERT_TRUE(period);
    EXPECT_EQ(period->first, date::Date(2025, 6, 2));
    EXPECT_EQ(period->second, date::Date(2025, 7, 1));
    // An end before the start gives no period, just like a missing TimePeriod, and neither of them
    // throws.
    EXPECT_FALSE(read("<TimePeriod><FromDate>2025-06-02T00:00:00</FromDate><ToDate>2025-06-01T00:00:00</ToDate></TimePeriod>"));
    EXPECT_FALSE(read("<Other/>"));
}

// The file lists tasks flat, and only the level says where each belongs. After C at level 3, D at
// level 2 has to go back up and become a child of A, not of C or B. E has no level and goes below
// the root.
TEST(MsProjectXmlImport, OutlineLevelsBuildTheTree)
{
    Document document;
    ImportSchedule(document, "<Tasks>"
                             "<Task><UID>0</UID><OutlineLevel>0</OutlineLevel></Task>"
                             "<Task><UID>1</UID><Name>A</Name><OutlineLevel>1</OutlineLevel></Task>"
                             "<Task><UID>2</UID><Name>B</Name><OutlineLevel>2</OutlineLevel></Task>"
                             "<Task><UID>3</UID><Name>C</Name><OutlineLevel>3</OutlineLevel></Task>"
                             "<Task><UID>4</UID><Name>D</Name><OutlineLevel>2</OutlineLevel></Task>"
                             "<Task><UID>5</UID><Name>E</Name></Task>"
                             "</Tasks>");
    domain::Project& project = document.GetProject();
    // Five of the six elements become tasks. The one at level 0 stands for the project, which has
    // its root task already.
    ASSERT_EQ(project.GetTasks(true).size(), 5u) << "the summary task makes nothing";
    domain::Task* a = FindImportedTask(project, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetTaskParent(), project.rootTask());
    EXPECT_EQ(FindImportedTask(project, "B")->GetTaskParent(), a);
    EXPECT_EQ(FindImportedTask(project, "C")->GetTaskParent(), FindImportedTask(project, "B"));
    EXPECT_EQ(FindImportedTask(project, "D")->GetTaskParent(), a);
    EXPECT_EQ(FindImportedTask(project, "E")->GetTaskParent(), project.rootTask());
}

// Property tree stores attributes and comments as child nodes beside the real elements. A loop
// that took every child for an entry would treat them as calendars, days or tasks without a UID,
// and a calendar without a UID makes the import fail.
TEST(MsProjectXmlImport, CommentsAndAttributesOfListsAreNoEntries)
{
    Document document;
    ImportSchedule(document, "<Calendars kind=\"all\"><!-- calendars --><Calendar><UID>3</UID><Name>Site</Name>"
                             "<WeekDays><!-- days --><WeekDay><DayType>1</DayType><DayWorking>0</DayWorking></WeekDay>"
                             "</WeekDays></Calendar></Calendars>"
                             "<Tasks kind=\"all\"><!-- tasks --><Task><UID>1</UID><Name>A</Name></Task></Tasks>");
    EXPECT_NE(FindScheduleCalendar(document.GetProject(), "Site"), nullptr);
    EXPECT_EQ(document.GetProject().GetTasks(true).size(), 1u);
}

// An empty StartText is enough to have the Start beside it ignored, while the Duration of that
// task still counts. For the manual task, start and finish decide: from 8 to 10 makes two hours,
// whatever its Duration says.
TEST(MsProjectXmlImport, DatesGivenAsTextAreNotApplied)
{
    Document document;
    ImportSchedule(document,
        "<Tasks>"
        "<Task><UID>1</UID><Name>Texts</Name><Start>2030-01-07T08:00:00</Start><StartText/>"
        "<Duration>PT16H0M0S</Duration></Task>"
        "<Task><UID>2</UID><Name>Dates</Name><Manual>1</Manual><Start>2030-01-07T08:00:00</Start>"
        "<Finish>2030-01-07T10:00:00</Finish><Duration>PT99H0M0S</Duration></Task>"
        "</Tasks>");
    domain::Task* texts = FindImportedTask(document.GetProject(), "Texts");
    EXPECT_NE(texts->startTime(), date::Date(2030, 1, 7, 8)) << "a start given as text is not taken";
    EXPECT_EQ(texts->duration(), date::TimeDuration::FromHours(16.0));
    domain::Task* dates = FindImportedTask(document.GetProject(), "Dates");
    EXPECT_EQ(dates->startTime(), date::Date(2030, 1, 7, 8));
    EXPECT_EQ(dates->finishTime(), date::Date(2030, 1, 7, 10));
    EXPECT_EQ(dates->duration(), date::TimeDuration::FromHours(2.0)) << "the duration element is not read";
}

// A manual task loses its constraint even when the file gives one. A missing Manual counts as not
// manual, as the case with type 0 shows. An unknown type such as 9 means no constraint and is not
// an error.
TEST(MsProjectXmlImport, ConstraintsFollowTheManualFlag)
{
    using Constraint = domain::Task::ConstraintType;
    const struct {
        const char* elements;
        Constraint constraint;
    } cases[] = {
        {"<ConstraintType>4</ConstraintType><Manual>1</Manual>", Constraint::NO_CONSTRAINT},
        {"<ConstraintType>4</ConstraintType><Manual>0</Manual>", Constraint::START_NO_EARLIER_THAN},
        {"<ConstraintType>9</ConstraintType>", Constraint::NO_CONSTRAINT},
        {"<ConstraintType>0</ConstraintType>", Constraint::AS_SOON_AS_POSSIBLE},
        {"", Constraint::NO_CONSTRAINT},
    };
    for (const auto& c : cases) {
        // A new document for each case, since all cases use the same task name and the lookup
        // would otherwise find the task of the first one.
        Document document;
        ImportSchedule(document, std::string("<Tasks><Task><UID>1</UID><Name>T</Name>") + c.elements + "</Task></Tasks>");
        EXPECT_EQ(FindImportedTask(document.GetProject(), "T")->constraintType(), c.constraint) << c.elements;
    }
}

// Lags are tenths of a minute: 4800 are 480 minutes or 8 hours, and -600 are one hour of overlap.
// Links that cannot be made are skipped one by one, and the rest of the file is still imported.
TEST(MsProjectXmlImport, LinksCarryTheirLagsAndLoopsAreSkipped)
{
    Document document;
    ImportSchedule(document,
        "<Tasks>"
        "<Task><UID>1</UID><Name>A</Name></Task>"
        "<Task><UID>2</UID><Name>B</Name>"
        "<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>1</Type><LinkLag>4800</LinkLag></PredecessorLink>"
        "</Task>"
        "<Task><UID>3</UID><Name>C</Name>"
        "<PredecessorLink><PredecessorUID>2</PredecessorUID><Type>3</Type><LinkLag>-600</LinkLag></PredecessorLink>"
        "<PredecessorLink><PredecessorUID>99</PredecessorUID><Type>1</Type></PredecessorLink>"
        "</Task>"
        "<Task><UID>4</UID><Name>D</Name>"
        "<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>7</Type></PredecessorLink>"
        "</Task>"
        "</Tasks>");
    domain::Project& project = document.GetProject();
    domain::Task* b = FindImportedTask(project, "B");
    domain::Task* c = FindImportedTask(project, "C");
    ASSERT_EQ(b->predecessors().size(), 1u);
    EXPECT_EQ(b->predecessors().front()->type(), domain::DependencyType::FinishStart);
    EXPECT_EQ(b->predecessors().front()->delay(), date::TimeDuration::FromHours(8.0));
    ASSERT_EQ(c->predecessors().size(), 1u) << "a link to an unknown task is skipped";
    EXPECT_EQ(c->predecessors().front()->type(), domain::DependencyType::StartStart);
    EXPECT_EQ(c->predecessors().front()->delay(), date::TimeDuration::FromHours(-1.0));
    EXPECT_TRUE(FindImportedTask(project, "D")->predecessors().empty()) << "an unknown link type is skipped";

    // Each of the two tasks names the other as its predecessor. Only one link can exist without
    // closing a loop, so one is kept and the other is dropped without an error.
    Document looped;
    ImportSchedule(looped,
        "<Tasks>"
        "<Task><UID>1</UID><Name>A</Name>"
        "<PredecessorLink><PredecessorUID>2</PredecessorUID><Type>1</Type></PredecessorLink></Task>"
        "<Task><UID>2</UID><Name>B</Name>"
        "<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>1</Type></PredecessorLink></Task>"
        "</Tasks>");
    EXPECT_EQ(looped.GetProject().GetDependencies().size(), 1u);
}

// The minutes and days in the header belong to the project, but in the domain they are values of a
// calendar, so they are expected on Site, which CalendarUID makes the default.
TEST(MsProjectXmlImport, CalendarsReadHoursAndRules)
{
    Document document;
    ImportSchedule(document,
        "<CalendarUID>7</CalendarUID><MinutesPerDay>450</MinutesPerDay><MinutesPerWeek>2250</MinutesPerWeek>"
        "<DaysPerMonth>20</DaysPerMonth>"
        "<Calendars><Calendar><UID>7</UID><Name>Site</Name>"
        "<WeekDays>"
        "<WeekDay><DayType>1</DayType><DayWorking>0</DayWorking></WeekDay>"
        "<WeekDay><DayType>2</DayType><DayWorking>1</DayWorking><WorkingTimes>"
        "<WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime></WorkingTime>"
        "<WorkingTime><FromTime>13:00:00</FromTime><ToTime>00:00:00</ToTime></WorkingTime>"
        "</WorkingTimes></WeekDay>"
        "</WeekDays>"
        "<Exceptions><Exception><Name>Last Sunday</Name><Type>5</Type><MonthItem>1</MonthItem>"
        "<MonthPosition>4</MonthPosition><DayWorking>0</DayWorking></Exception></Exceptions>"
        "</Calendar></Calendars>");
    domain::Project& project = document.GetProject();
    domain::Calendar* site = FindScheduleCalendar(project, "Site");
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(project.defaultCalendar(), site);
    // 450 minutes are 7.5 hours and 2250 are 37.5. The month is derived from days and hours per
    // day, 20 * 7.5 = 150.
    EXPECT_DOUBLE_EQ(site->hoursPerWorkDay(), 7.5);
    EXPECT_DOUBLE_EQ(site->hoursPerWorkWeek(), 37.5);
    EXPECT_DOUBLE_EQ(site->hoursPerWorkMonth(), 150.0);
    // The week days come first and the exceptions after them. The round trip below relies on this
    // order when it compares by index.
    ASSERT_EQ(site->GetGenerators().size(), 2u);
    const auto* week = dynamic_cast<const date::WorkWeekGenerator*>(site->GetGenerators()[0].get());
    ASSERT_NE(week, nullptr);
    EXPECT_TRUE(week->IsHoliday(date::SUN));
    const date::OptionalSpanSet& monday = week->GetWorkTimeSpans(date::MON);
    ASSERT_TRUE(monday);
    // The length is the sum of both spans in seconds. The second starts at 13:00 and ends at
    // 00:00, which has to mean the midnight after it and so 11 hours; taken as the start of the
    // day it would lie before 13:00.
    EXPECT_EQ(boost::icl::length(*monday), 4 * 3600 + 11 * 3600);
    EXPECT_FALSE(week->GetWorkTimeSpans(date::TUE)) << "a day not listed has no span set";
    const auto* exception = dynamic_cast<const date::ExceptionGenerator*>(site->GetGenerators()[1].get());
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->GetRepeatType(), date::ExceptionGenerator::RepeatType::MonthlyWeekDay);
    // MonthPosition counts from 0 and the ordinal from 1, so 4 becomes 5, the last one of the
    // month.
    EXPECT_EQ(exception->GetOrdinal(), 5);
    EXPECT_EQ(exception->GetWeekDay(), date::SUN);
    EXPECT_TRUE(exception->IsHoliday());
}

// Numbers that select a day or month have to be checked before they are used, and the message has
// to name the element. Months count from 0, so 12 is the first value too large.
TEST(MsProjectXmlImport, ValuesOutOfRangeFailAndKeepNothing)
{
    const struct {
        const char* calendar;
        const char* element;
    } cases[] = {
        {"<WeekDays><WeekDay><DayType>9</DayType><DayWorking>0</DayWorking></WeekDay></WeekDays>", "DayType"},
        {"<WeekDays><WeekDay><DayType>-1</DayType><DayWorking>0</DayWorking></WeekDay></WeekDays>", "DayType"},
        {"<Exceptions><Exception><Type>5</Type><MonthItem>10</MonthItem><MonthPosition>0</MonthPosition>"
         "</Exception></Exceptions>",
            "MonthItem"},
        {"<Exceptions><Exception><Type>2</Type><Month>12</Month></Exception></Exceptions>", "Month"},
        {"<Exceptions><Exception><Type>3</Type><MonthItem>3</MonthItem><MonthPosition>0</MonthPosition>"
         "<Month>-1</Month></Exception></Exceptions>",
            "Month"},
    };
    for (const auto& c : cases) {
        Document document;
        // Counted before the import because a new document is not empty of calendars. An equal
        // count afterwards shows that the calendar "Bad" was taken back with the failed edit.
        const std::size_t calendars = document.GetProject().GetCalendars().size();
        const std::string error = ImportScheduleError(
            document, std::string("<Calendars><Calendar><UID>1</UID><Name>Bad</Name>") + c.calendar
                + "</Calendar></Calendars><Tasks><Task><UID>1</UID><Name>T</Name></Task></Tasks>");
        // The quotes are part of the search. Without them a message about "MonthItem" would also
        // satisfy the cases that expect "Month".
        EXPECT_NE(error.find(std::string("\"") + c.element + "\""), std::string::npos) << error;
        EXPECT_EQ(document.GetProject().GetCalendars().size(), calendars) << c.element;
        EXPECT_TRUE(document.GetProject().GetTasks(true).empty());
    }
}

// Four kinds of failure: a calendar without a UID, a date that cannot be read, another root
// element and XML that breaks off. The last two are whole files and are written without the
// wrapper.
TEST(MsProjectXmlImport, MissingOrBrokenPartsFail)
{
    const struct {
        const char* text;
        bool wrap;
    } cases[] = {
        {"<Calendars><Calendar><Name>No UID</Name></Calendar></Calendars>", true},
        {"<Tasks><Task><Name>T</Name><Start>yesterday</Start><UID>1</UID></Task></Tasks>", true},
        {"<Plan/>", false},
        {"<Project><Tasks>", false},
    };
    for (const auto& c : cases) {
        Document document;
        const ScheduleFile file(c.text, c.wrap);
        // Accepts any type of exception, since XML parsing, missing elements and bad values can
        // fail in different ways. What counts is that the failure reaches the caller and that no
        // task remains.
        EXPECT_ANY_THROW(document.Edit(
            "Open document", [&] { MsProjectXmlImporter({file.Path()}, document.GetProject()).Import(); }))
            << c.text;
        EXPECT_TRUE(document.GetProject().GetTasks(true).empty());
    }
}

// Carries one plan through both directions. A change of units, numbering or order on one side
// alone shows up here, even where the tests of that side were changed to match.
TEST(MsProjectXmlImport, AnExportOpensAgainAsTheSamePlan)
{
    // A fixed seed makes the random values drawn while the project is built the same in every run,
    // so that a failure can be repeated.
    utils::SetRandomSeed(7);
    SampleProject sample;
    auto document = domain::test::MakeSampleDocument(&sample);
    domain::Task* sub = nullptr;
    document->Edit("plan", [&] {
        serialization::Create<domain::Dependency>(*sample.cutTask, *sample.fillTask,
            domain::DependencyType::StartStart, date::TimeDuration::FromMinutes(90.0), true, true);
        // A task below another task, so that the outline levels have to survive both the writing
        // and the reading.
        auto* group = serialization::Create<domain::Task>(document->GetProject());
        group->SetName("Group");
        sub = serialization::Create<domain::Task>(*group);
        sub->SetName("Sub");
        sample.fillTask->SetProperty("constraintType", domain::Task::ConstraintType::START_NO_EARLIER_THAN);
        sample.fillTask->SetProperty("constraintDate", date::Date(2024, 5, 21, 7));
        auto week = std::make_unique<date::WorkWeekGenerator>();
        week->SetName("Summer");
        week->SetBegin(date::Date(2024, 6, 3));
        week->SetEnd(date::Date(2024, 7, 1));
        // The span is given in seconds of the day, from 6:00 to 12:00. It differs from a whole
        // day, so a loss of the times would be noticed.
        week->AddWorkTimeSpan(date::SAT, 6 * 3600, 12 * 3600);
        sample.workCalendar->InsertGenerator(std::move(week), -1);
        auto holiday = std::make_unique<date::ExceptionGenerator>();
        holiday->SetName("Midsummer");
        holiday->SetBegin(date::Date(2024, 1, 1));
        holiday->SetEnd(date::Date(2027, 1, 1));
        // The fourth Friday of June. Between the start of 2024 and the start of 2027 it falls
        // three times, and that number is what the file carries instead of the rule's end.
        holiday->SetYearly(date::Month::June, 4, date::FRI);
        sample.workCalendar->InsertGenerator(std::move(holiday), -1);
        sample.workCalendar->SetProperty("hoursPerWorkDay", 8.0);
    });
    utils::TemporaryDirectory folder;
    const std::string path = (folder.GetPath() / "plan.xml").string();
    MsProjectXmlExporter(document->GetProject(), {}).Export(path);
    ASSERT_TRUE(IsMsProjectXml(path));

    // A separate document, so that everything compared below can only have come from the file.
    Document opened;
    opened.Edit("Open document", [&] { MsProjectXmlImporter({path}, opened.GetProject()).Import(); });
    domain::Project& back = opened.GetProject();

    for (const domain::Task* original : document->GetProject().GetTasks(true)) {
        domain::Task* task = FindImportedTask(back, original->GetName());
        ASSERT_NE(task, nullptr) << original->GetName();
        // The same object id, not just the same name, shows that the task's GUID was written and
        // taken over.
        EXPECT_EQ(task->GetObjectId(), original->GetObjectId());
        const domain::Task* parent = original->GetTaskParent();
        // Tasks are matched by name since the two projects hold different objects. A top-level
        // task is compared with the new project's own root, because the root itself is not
        // imported as a task and its name need not agree.
        EXPECT_EQ(task->GetTaskParent()->GetName(), parent == document->GetProject().rootTask() ? back.rootTask()->GetName() : parent->GetName());
        EXPECT_EQ(task->constraintType(), original->constraintType()) << original->GetName();
    }
    domain::Task* fill = FindImportedTask(back, "Fill");
    EXPECT_EQ(fill->calendar(), FindScheduleCalendar(back, "Work week"));
    EXPECT_EQ(fill->constraintDate(), date::Date(2024, 5, 21, 7));
    ASSERT_EQ(fill->predecessors().size(), 1u);
    EXPECT_EQ(fill->predecessors().front()->type(), domain::DependencyType::StartStart);
    // 90 minutes are written as 900 tenths and have to come back as 90 minutes.
    EXPECT_EQ(fill->predecessors().front()->delay(), date::TimeDuration::FromMinutes(90.0));

    domain::Calendar* calendar = FindScheduleCalendar(back, "Work week");
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(back.defaultCalendar(), calendar) << "the header names the default calendar";
    EXPECT_DOUBLE_EQ(calendar->hoursPerWorkDay(), 8.0);
    // Asserted and not just expected, because the loop below uses one index for both lists and
    // would run past the shorter one.
    ASSERT_EQ(calendar->GetGenerators().size(), sample.workCalendar->GetGenerators().size());
    for (std::size_t i = 0; i < calendar->GetGenerators().size(); ++i) {
        const date::Generator& read = *calendar->GetGenerators()[i];
        const date::Generator& written = *sample.workCalendar->GetGenerators()[i];
        if (dynamic_cast<const date::WorkWeekGenerator*>(&written) != nullptr) {
            // The first week is written as the calendar's plain week days, which have no place for
            // a name or a period. It comes back as "Default", and its dates are left out of the
            // comparison.
            EXPECT_EQ(read.GetName(), i == 0 ? std::string("Default") : written.GetName());
            if (i > 0) {
                EXPECT_EQ(read.GetBegin(), written.GetBegin());
                EXPECT_EQ(read.GetEnd(), written.GetEnd());
            }
            // Casting to a reference throws std::bad_cast when the generator read back is of
            // another kind, so a swapped order fails the test here instead of comparing unrelated
            // values.
            const auto& readWeek = dynamic_cast<const date::WorkWeekGenerator&>(read);
            const auto& writtenWeek = dynamic_cast<const date::WorkWeekGenerator&>(written);
            EXPECT_EQ(readWeek.GetWorkTimeSpans(), writtenWeek.GetWorkTimeSpans());
            continue;
        }
        // Read back by its number of occurrences, the rule ends the day
        // after its last one.
        const auto& readRule = dynamic_cast<const date::ExceptionGenerator&>(read);
        const auto& writtenRule = dynamic_cast<const date::ExceptionGenerator&>(written);
        EXPECT_EQ(readRule.GetName(), writtenRule.GetName());
        EXPECT_EQ(readRule.GetBegin(), writtenRule.GetBegin());
        EXPECT_EQ(readRule.GetRepeatType(), writtenRule.GetRepeatType());
        EXPECT_EQ(readRule.GetMonth(), writtenRule.GetMonth());
        EXPECT_EQ(readRule.GetOrdinal(), writtenRule.GetOrdinal());
        EXPECT_EQ(readRule.GetWeekDay(), writtenRule.GetWeekDay());
        EXPECT_EQ(readRule.GetWorkTimeSpans(), writtenRule.GetWorkTimeSpans());
        // Since the end may differ, the equal count together with the equal start and pattern
        // shows that the rule still covers the same days.
        EXPECT_EQ(readRule.GetRepeatCount(), writtenRule.GetRepeatCount());
    }
    EXPECT_EQ(back.GetName(), document->GetProject().GetName());
}

} // namespace
} // namespace hl::importexport
