// Schedule files as desktop schedulers write them: opened, exported and
// opened again, they keep their tasks, outline, calendars, links, lags,
// starts and finishes; every export is well-formed; every refusal names the
// file, the entry and what is wrong.

#include "importexport/MsProjectXmlExporter.h"
#include "importexport/MsProjectXmlImporter.h"
#include "importexport/WellFormedXml.h"
#include "importexport/fuzz/ScheduleXmlFuzz.h"

#include "FuzzCorpus.h"
#include "SampleProject.h"

#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"
#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/StateManager.h"
#include "utils/TemporaryDirectory.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace hl::importexport {
namespace {

#ifndef HL_SCHEDULE_SOURCE_DIR
// A build that does not define the source folder still compiles and hands a null pointer to the
// corpus lookup.
#define HL_SCHEDULE_SOURCE_DIR nullptr
#endif

// Reads the stored schedule byte for byte; binary mode keeps its line ends as they are. If the
// file cannot be opened the stream yields no characters, so the result is an empty string and the
// failure shows when the caller opens that text.
std::string ReadDesktopSchedule()
{
    const auto folder
        = serialization::test::GetFuzzCorpusDirectory("src/importexport/fuzz/schedule-corpus", HL_SCHEDULE_SOURCE_DIR);
    std::ifstream in(folder / "desktop-road.xml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Compares whole names and returns the first match, so a test that uses it needs task names that
// are unique in its plan. Callers must check for null before they use the result.
domain::Task* FindTask(domain::Project& project, const std::string& name)
{
    for (domain::Task* task : project.GetTasks(true)) {
        if (task->GetName() == name) {
            return task;
        }
    }
    return nullptr;
}

// The name is the key, so of two tasks with the same name the later one would replace the earlier.
// Comparing two such maps checks starts and finishes by name, whatever order the tasks come in.
std::map<std::string, std::pair<date::Date, date::Date>> TaskDates(domain::Project& project)
{
    std::map<std::string, std::pair<date::Date, date::Date>> dates;
    for (const domain::Task* task : project.GetTasks(true)) {
        dates[task->GetName()] = {task->startTime(), task->finishTime()};
    }
    return dates;
}

// Counts bare opening tags by plain text search. The closing bracket is part of the pattern, so
// "Calendar" does not also count "Calendars" or "CalendarUID"; an element written with attributes
// would not be counted.
std::size_t CountElements(const std::string& text, const std::string& name)
{
    std::size_t count = 0;
    for (std::size_t at = text.find("<" + name + ">"); at != std::string::npos; at = text.find("<" + name + ">", at + 1)) {
        ++count;
    }
    return count;
}

TEST(ScheduleXmlRoundTrip, ADesktopScheduleKeepsItsPlanThroughExportAndOpen)
{
    // The opened document has to stay in scope while the project reference and the task pointers
    // below are in use.
    const auto opened = fuzz::OpenScheduleText(ReadDesktopSchedule());
    domain::Project& project = fuzz::ScheduleProject(*opened);

    // Two base calendars; the resource's calendar stands for its base.
    std::vector<std::string> calendars;
    // The project also lists its null calendar, which is no calendar of the file and is skipped.
    // The comparison that follows depends on order as well as on names.
    for (const domain::Calendar* calendar : project.GetCalendars()) {
        if (calendar != project.nullCalendar()) {
            calendars.push_back(calendar->GetName());
        }
    }
    EXPECT_EQ(calendars, (std::vector<std::string> {"Standard", "Six-day week"}));
    ASSERT_NE(project.defaultCalendar(), nullptr);
    EXPECT_EQ(project.defaultCalendar()->GetName(), "Standard");
    EXPECT_EQ(project.defaultCalendar()->GetGenerators().size(), 3u) << "the week and two exceptions";

    // CalendarUID -1 is the project's calendar; the outline and links as written.
    domain::Task* earthworks = FindTask(project, "Earthworks");
    domain::Task* clear = FindTask(project, "Clear site");
    domain::Task* cut = FindTask(project, "Cut");
    domain::Task* fill = FindTask(project, "Fill");
    domain::Task* handover = FindTask(project, "Handover");
    // Stops the test here if a name was not found, because every check below follows these
    // pointers.
    ASSERT_TRUE(earthworks && clear && cut && fill && handover);
    EXPECT_EQ(clear->GetTaskParent(), earthworks);
    EXPECT_EQ(fill->GetTaskParent(), earthworks);
    EXPECT_EQ(handover->GetTaskParent(), project.rootTask());
    EXPECT_EQ(cut->calendar(), project.defaultCalendar());
    EXPECT_EQ(fill->calendar()->GetName(), "Six-day week");
    EXPECT_TRUE(handover->milestone());
    EXPECT_EQ(cut->constraintType(), domain::Task::ConstraintType::AS_SOON_AS_POSSIBLE);
    EXPECT_FALSE(cut->constraintDate().IsValid());
    ASSERT_EQ(cut->predecessors().size(), 1u);
    // LinkLag counts tenths of a minute: 4800 is 480 minutes, or 8 hours.
    EXPECT_EQ(cut->predecessors().front()->delay(), date::TimeDuration::FromHours(8.0)) << "LinkLag 4800";
    ASSERT_EQ(fill->predecessors().size(), 1u);
    EXPECT_EQ(fill->predecessors().front()->type(), domain::DependencyType::StartStart);
    // A negative lag is a lead and must keep its sign: -600 tenths of a minute is one hour before
    // the start of the predecessor.
    EXPECT_EQ(fill->predecessors().front()->delay(), date::TimeDuration::FromHours(-1.0)) << "LinkLag -600";

    // The starts and finishes the file states.
    const struct {
        // The expected dates are written out by hand, not taken from the importer. Fill works from
        // 7 to 15 and the other tasks from 8 to 17, so a task put on the wrong calendar shows up
        // here. The milestone starts and finishes at the same moment.
        domain::Task* task;
        date::Date start;
        date::Date finish;
    } stated[] = {
        {clear, date::Date(2025, 9, 22, 8), date::Date(2025, 9, 23, 17)},
        {cut, date::Date(2025, 9, 25, 8), date::Date(2025, 9, 30, 17)},
        {fill, date::Date(2025, 10, 1, 7), date::Date(2025, 10, 7, 15)},
        {handover, date::Date(2025, 10, 7, 15), date::Date(2025, 10, 7, 15)},
    };
    for (const auto& s : stated) {
        EXPECT_EQ(s.task->startTime(), s.start) << s.task->GetName();
        EXPECT_EQ(s.task->finishTime(), s.finish) << s.task->GetName();
    }

    // Exported and opened again: the same plan, and no calendar more.
    const std::string exported = fuzz::ExportScheduleText(project);
    EXPECT_NO_THROW(CheckWellFormedXml(exported));
    // An unset date must be left out of the export, not written as the text of an invalid date.
    EXPECT_EQ(exported.find("not-a-date-time"), std::string::npos);
    const auto reopened = fuzz::OpenScheduleText(exported);
    domain::Project& back = fuzz::ScheduleProject(*reopened);
    // The two projects hold different objects, so they are compared by a description of the plan
    // and by dates under task names, never by pointer.
    EXPECT_EQ(fuzz::DescribeSchedulePlan(back), fuzz::DescribeSchedulePlan(project));
    EXPECT_EQ(TaskDates(back), TaskDates(project));
    // The second export is made from the reopened plan. Comparing its element counts with those of
    // the first export finds a calendar or task that would be added on each pass, which the
    // comparison of names and dates could miss.
    const std::string again = fuzz::ExportScheduleText(back);
    EXPECT_EQ(CountElements(again, "Calendar"), CountElements(exported, "Calendar"));
    EXPECT_EQ(CountElements(again, "Task"), CountElements(exported, "Task"));
}

TEST(ScheduleXmlRoundTrip, WhatThePlanHoldsWithoutDatesOrToTheHorizonGoesOutAndComesBack)
{
    domain::test::SampleProject sample;
    auto document = domain::test::MakeSampleDocument(&sample);
    domain::Task* open = nullptr;
    document->Edit("plan", [&] {
        // An exception that runs to the end of the horizon.
        auto rule = std::make_unique<date::ExceptionGenerator>();
        rule->SetName("Closed from now on");
        rule->SetBegin(date::Date(2025, 1, 1));
        // The end is the largest date the program can hold, which stands for no end. The export
        // has to turn it into a date a schedule file can state.
        rule->SetEnd(date::Date::Max());
        sample.workCalendar->InsertGenerator(std::move(rule), -1);
        auto week = std::make_unique<date::WorkWeekGenerator>();
        week->SetName("Late");
        week->SetBegin(date::Date(2026, 1, 1));
        week->SetEnd(date::Date::Max());
        // The times are seconds from midnight: 9 * 3600 is 32400, nine in the morning, and 18 *
        // 3600 is 64800, six in the evening.
        week->AddWorkTimeSpan(date::MON, 9 * 3600, 18 * 3600);
        sample.workCalendar->InsertGenerator(std::move(week), -1);
        open = serialization::Create<domain::Task>(document->GetProject());
        // The byte 01 is a control character that XML 1.0 does not allow, and the byte ff never
        // occurs in UTF-8. Written out unchanged, either would make the whole export unreadable.
        // The task gets no start or finish here.
        open->SetName("Not yet planned\x01 \xff");
        open->SetProperty("constraintType", domain::Task::ConstraintType::AS_LATE_AS_POSSIBLE);
    });
    const std::string exported = fuzz::ExportScheduleText(document->GetProject());
    EXPECT_NO_THROW(CheckWellFormedXml(exported)) << "a name with a control character and broken UTF-8";
    // The open end goes out as a moment inside the last year the importer accepts, since it
    // refuses years after 2099.
    EXPECT_NE(exported.find("<ToDate>2099-12-31T23:59:58</ToDate>"), std::string::npos);
    EXPECT_EQ(exported.find("not-a-date-time"), std::string::npos);

    const auto opened = fuzz::OpenScheduleText(exported);
    domain::Project& back = fuzz::ScheduleProject(*opened);
    domain::Calendar* calendar = nullptr;
    // The reopened project has calendars of its own, so the sample's calendar is looked up by
    // name.
    for (domain::Calendar* c : back.GetCalendars()) {
        if (c->GetName() == sample.workCalendar->GetName()) {
            calendar = c;
        }
    }
    ASSERT_NE(calendar, nullptr);
    ASSERT_EQ(calendar->GetGenerators().size(), sample.workCalendar->GetGenerators().size());
    for (const auto& generator : calendar->GetGenerators()) {
        if (generator->GetName() == "Late") {
            // The written end of 2099 must come back as the maximum itself, so that the rule still
            // runs to the horizon after a round trip.
            EXPECT_EQ(generator->GetEnd(), date::Date::Max());
        }
    }
    // Each of the two bad bytes comes back as the replacement character U+FFFD, which is ef bf bd
    // in UTF-8. The space between them stays.
    domain::Task* task = FindTask(back, "Not yet planned\xef\xbf\xbd \xef\xbf\xbd");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->constraintType(), domain::Task::ConstraintType::AS_LATE_AS_POSSIBLE);
}

// A schedule file written into its own folder under the given name.
class NamedScheduleFile {
public:
    NamedScheduleFile(const std::string& name, const std::string& text)
        : m_path(m_folder.GetPath() / name)
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the importer reads it.
        std::ofstream(m_path, std::ios::binary) << text;
    }
    std::string Path() const { return m_path.string(); }

private:
    // Must be declared before the path: members are initialised in the order of declaration, and
    // the path is built from this folder.
    utils::TemporaryDirectory m_folder;
    std::filesystem::path m_path;
};

// Each case pairs a faulty text with the fragments its message must contain. The file name and the
// empty project are checked for all cases alike.
TEST(ScheduleXmlRoundTrip, EveryRefusalNamesTheFileTheEntryAndTheFault)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<Project xmlns=\"http://schemas.microsoft.com/project\">\n";
    // The task is left open on purpose, so that each case can add its own faulty element and close
    // it.
    const std::string cut = "<Task><UID>7</UID><Name>Cut</Name><OutlineLevel>1</OutlineLevel>";
    const struct {
        std::string text;
        std::vector<std::string> said;
    } cases[] = {
        {head + "<Tasks>\n" + cut + "<Start>tomorrow</Start></Task></Tasks></Project>",
            {"task UID 7 \"Cut\" (line 4)", "\"Start\" is \"tomorrow\", which is not a date and time"}},
        {head + "<Tasks>\n" + cut + "<Finish>not-a-date-time</Finish></Task></Tasks></Project>",
            {"task UID 7 \"Cut\"", "\"Finish\" is \"not-a-date-time\""}},
        {head + "<Tasks>\n<Task><UID>x7</UID><Name>Fill</Name></Task></Tasks></Project>",
            {"task UID x7 \"Fill\"", "\"UID\" is \"x7\", which is not a whole number"}},
        {head + "<Tasks>\n" + cut + "<Start>2150-01-01T08:00:00</Start></Task></Tasks></Project>",
            {"\"Start\" is \"2150-01-01T08:00:00\", outside the years 2000 to 2099"}},
        {head + "<Calendars>\n<Calendar><UID>2</UID><Name>Night</Name><WeekDays><WeekDay><DayWorking>1</DayWorking>"
                "</WeekDay></WeekDays></Calendar></Calendars></Project>",
            {"calendar UID 2 \"Night\" (line 4)", "\"DayType\" is missing"}},
        {head + "<Tasks>\n" + cut + "</Tsk></Tasks></Project>", {"line 4, column", "mismatched tag"}},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"\n<Project/>", {"line 1"}},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE Project [<!ENTITY a \"aaaa\">]>\n<Project/>",
            {"a document type declaration is not accepted"}},
        {head + "<Tasks>", {"line 3"}},
    };
    for (const auto& c : cases) {
        // Each case gets a new document, so the check for no tasks at the end concerns this import
        // alone.
        domain::test::Document document;
        const NamedScheduleFile file("Road 9 schedule.xml", c.text);
        // The import runs inside an edit and its exception leaves through that edit. What was read
        // before the fault must not stay in the project.
        const std::string error = utils::test::ThrownText(
            [&] { document.Edit("Open document", [&] { MsProjectXmlImporter({file.Path()}, document.GetProject()).Import(); }); });
        EXPECT_NE(error.find("The schedule file \"Road 9 schedule.xml\" cannot be opened"), std::string::npos) << error;
        for (const std::string& said : c.said) {
            EXPECT_NE(error.find(said), std::string::npos) << error;
        }
        EXPECT_TRUE(document.GetProject().GetTasks(true).empty()) << c.text;
    }
}

// The same date text in a task's Finish is refused in the cases above. In the date of a constraint
// of type 0, as soon as possible, it is passed over, because that constraint needs no date.
TEST(ScheduleXmlRoundTrip, AConstraintWithoutDateFromAnEarlierExportStillOpens)
{
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<Project xmlns=\"http://schemas.microsoft.com/project\"><Tasks>"
                             "<Task><UID>1</UID><Name>Cut</Name><ConstraintType>0</ConstraintType>"
                             "<ConstraintDate>not-a-date-time</ConstraintDate><Manual>0</Manual></Task>"
                             "</Tasks></Project>";
    const auto opened = fuzz::OpenScheduleText(text);
    domain::Task* task = FindTask(fuzz::ScheduleProject(*opened), "Cut");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->constraintType(), domain::Task::ConstraintType::AS_SOON_AS_POSSIBLE);
}

} // namespace
} // namespace hl::importexport
