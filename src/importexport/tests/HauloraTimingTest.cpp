/*
 * Checks how the time windows of usage breaks and intersections become timing tasks. A
 * HauloraWindow describes when a window begins and ends, either by a date or by following a task,
 * and AddHauloraWindow writes it into the record of its owner. The surroundings supply the
 * locations and the two work sites that windows refer to, so they are written along with each
 * break or intersection. The tests then compare the timing task, its group and its dates, or the
 * message when the window is refused.
 */
#include "HauloraImportFixture.h"

#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"

#include <gtest/gtest.h>

namespace hl::importexport {
namespace {

using test::AddHauloraObject;
using test::AddHauloraPlainLocation;
using test::AddHauloraStyle;
using test::HauloraArchiveWriter;
using test::HauloraErrorOf;
using test::HauloraImport;
using test::HauloraRecord;
using test::HauloraSeconds;

// The time window of an intersection or usage break.
struct HauloraWindow {
    // For both ends 0 means none, 1 the date below and 2 the task below. A window needs both ends
    // or neither, so the default is no window, even though the dates are filled in.
    int beginType = 0;
    int endType = 0;
    std::uint64_t beginTask = 0;
    std::uint64_t endTask = 0;
    std::string beginDate = "2012-05-01 00:00:00";
    std::string endDate = "2012-05-31 00:00:00";
};

// Two work sites that a window can follow (Clearing 40 from 2012-04-02,
// Paving 50 until 2012-06-20), a material (30) and the locations Road (600)
// and Ramp (610).
void AddHauloraTimingSurroundings(HauloraArchiveWriter& writer)
{
    AddHauloraPlainLocation(writer, 600, "Road");
    AddHauloraPlainLocation(writer, 610, "Ramp");
    test::AddHauloraUnit(writer, 20, "m3");
    test::AddHauloraBasicMaterial(writer, 30, "Rock", 20);
    test::HauloraWorkPart part;
    part.location = 600;
    part.start = "2012-04-02 00:00:00";
    part.finish = "2012-05-10 00:00:00";
    test::HauloraWorkSiteRecord clearing;
    // The list takes a copy, so changing part for the second work site leaves Clearing with its
    // own dates.
    clearing.parts = {part};
    test::AddHauloraWorkSite(writer, 40, 7, "Clearing", clearing).Ref(301, 30);
    part.start = "2012-05-10 00:00:00";
    part.finish = "2012-06-20 00:00:00";
    test::HauloraWorkSiteRecord paving;
    paving.parts = {part};
    test::AddHauloraWorkSite(writer, 50, 7, "Paving", paving).Ref(301, 30);
}

// Every field of the window; those its types do not name are not read.
void AddHauloraWindow(HauloraRecord& record, const HauloraWindow& window)
{
    // The field numbers 201 to 203 recur in an intersection with another meaning, so these fields
    // must stay together and in this place of the record.
    record.Ref(200, window.beginTask)
        .Ref(201, window.endTask)
        .Int(202, window.beginType)
        .Int(203, window.endType)
        .Date(204, HauloraSeconds(window.beginDate))
        .Date(205, HauloraSeconds(window.endDate));
}

// An intersection record (class 26) from Road at 120 to Ramp at 0: its own
// fields follow the window under repeated numbers.
void AddHauloraIntersection(
    HauloraArchiveWriter& writer, std::uint64_t number, const std::string& name, const HauloraWindow& window)
{
    // Field 206 is written twice with different values. The two-way flag is expected to be true,
    // so it has to come from the second one, behind the window.
    HauloraRecord& record = AddHauloraObject(writer, number, 26, name).Bool(206, false);
    AddHauloraWindow(record, window);
    // The numbers 202 and 203 held the types of the window and now refer to the two ends, and 201
    // changes from the end task to the length. Moving this line in front of the window would swap
    // the meanings.
    record.Ref(202, number + 1).Ref(203, number + 2).Double(201, 25).Bool(206, true);
    // Each end is an object of its own with a location and a station, so an intersection fills
    // number to number + 2.
    AddHauloraObject(writer, number + 1, 250, "from").Ref(203, 600).Double(204, 120);
    AddHauloraObject(writer, number + 2, 250, "to").Ref(203, 610).Double(204, 0);
}

void AddHauloraUsageBreak(
    HauloraArchiveWriter& writer, std::uint64_t number, const std::string& name, const HauloraWindow& window)
{
    AddHauloraStyle(writer, number + 1);
    // The stations are integers in the archive, unlike those of an intersection, and are compared
    // as doubles after the import. The fields of a usage break do not share numbers with the
    // window, which can simply follow them.
    HauloraRecord& record
        = AddHauloraObject(writer, number, 25, name).Ref(304, 600).Int(300, 120).Int(301, 180).Ref(312, number + 1);
    AddHauloraWindow(record, window);
}

TEST(HauloraTiming, UsageBreakWindowsBecomeTimingTasks)
{
    struct Case {
        const char* name;
        HauloraWindow window;
        // 0 none, 1 a task of its own, 2 the task 40.
        int timing;
        date::Date start;
        date::Date finish;
    };
    // Fills the dates of cases that never compare them.
    const date::Date none;
    // A begin takes the start of its task and an end the finish: from Clearing to Paving gives
    // 2012-04-02 to 2012-06-20. Ends given as dates use the defaults of HauloraWindow, 2012-05-01
    // and 2012-05-31. When both ends follow the same task, no new task is needed and the break
    // uses that one.
    const Case cases[] = {
        {"no window", {0, 0}, 0, none, none},
        {"one task at both ends", {2, 2, 40, 40}, 2, none, none},
        {"two tasks", {2, 2, 40, 50}, 1, date::Date(2012, 4, 2), date::Date(2012, 6, 20)},
        {"a date and a task", {1, 2, 0, 50}, 1, date::Date(2012, 5, 1), date::Date(2012, 6, 20)},
        {"a task and a date", {2, 1, 40, 0}, 1, date::Date(2012, 4, 2), date::Date(2012, 5, 31)},
        {"two dates", {1, 1}, 1, date::Date(2012, 5, 1), date::Date(2012, 5, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HauloraArchiveWriter writer;
        AddHauloraTimingSurroundings(writer);
        AddHauloraUsageBreak(writer, 100, "Closure", c.window);
        HauloraImport import;
        import.Run(writer);
        const domain::UsageBreak* usageBreak = import.Find<domain::UsageBreak>(100);
        ASSERT_NE(usageBreak, nullptr);
        EXPECT_EQ(usageBreak->location(), import.Find<domain::Location>(600));
        EXPECT_EQ(usageBreak->startStation(), 120.0);
        EXPECT_EQ(usageBreak->endStation(), 180.0);
        const domain::Task* timing = usageBreak->timingTask();
        if (c.timing == 0) {
            EXPECT_EQ(timing, nullptr);
            continue;
        }
        ASSERT_NE(timing, nullptr);
        if (c.timing == 2) {
            // The break shares the work site's task, which must keep its own name, its place under
            // the root task and its start.
            EXPECT_EQ(timing, import.Find<domain::Task>(40));
            EXPECT_EQ(timing->GetName(), "Clearing");
            EXPECT_EQ(timing->GetTaskParent(), import.Project().rootTask());
            EXPECT_EQ(timing->startTime(), date::Date(2012, 4, 2));
            continue;
        }
        // A task made for the window is named after the break, goes into a common group and takes
        // its colour from the break's style.
        EXPECT_EQ(timing->GetName(), "Closure");
        ASSERT_NE(timing->GetTaskParent(), nullptr);
        EXPECT_EQ(timing->GetTaskParent()->GetName(), "Usage breaks");
        EXPECT_EQ(timing->GetProperty<serialization::Color>("color", {}).GetValue(), 0xFF996633u);
        EXPECT_EQ(timing->startTime(), c.start);
        EXPECT_EQ(timing->finishTime(), c.finish);
    }
}

TEST(HauloraTiming, RefusesHalfAWindowOrAnUnknownType)
{
    struct Case {
        HauloraWindow window;
        const char* error;
    };
    // The first two cases lack one end each, and the message is the same for either side. The last
    // two put an unknown type at the begin and at the end; the other end is valid, so the type
    // alone causes the refusal.
    const Case cases[] = {
        {{1, 0}, "a timing has a begin or an end, not both"},
        {{0, 2, 0, 40}, "a timing has a begin or an end, not both"},
        {{3, 1}, "a timing is of type 3, which the archive format does not have"},
        {{1, 5}, "a timing is of type 5, which the archive format does not have"},
    };
    for (const Case& c : cases) {
        HauloraArchiveWriter writer;
        AddHauloraTimingSurroundings(writer);
        AddHauloraUsageBreak(writer, 100, "Closure", c.window);
        // A temporary import for each case, so that a failed conversion leaves nothing behind for
        // the next one.
        EXPECT_EQ(HauloraErrorOf([&] { HauloraImport().Run(writer); }), c.error)
            << c.window.beginType << ", " << c.window.endType;
    }
}

TEST(HauloraTiming, IntersectionTakesEndsAndAnAutomaticName)
{
    HauloraWindow window;
    window.beginType = 1;
    window.endType = 1;
    HauloraArchiveWriter writer;
    AddHauloraTimingSurroundings(writer);
    // The empty name is what makes the intersection name itself, as the autoname check below
    // expects.
    AddHauloraIntersection(writer, 100, "", window);
    HauloraImport import;
    import.Run(writer);

    const domain::Intersection* intersection = import.Find<domain::Intersection>(100);
    ASSERT_NE(intersection, nullptr);
    EXPECT_EQ(intersection->locationFrom(), import.Find<domain::Location>(600));
    EXPECT_EQ(intersection->stationFrom(), 120);
    EXPECT_EQ(intersection->locationTo(), import.Find<domain::Location>(610));
    EXPECT_EQ(intersection->stationTo(), 0);
    EXPECT_EQ(intersection->length(), 25);
    EXPECT_TRUE(intersection->twoWay());
    EXPECT_TRUE(intersection->autoname());
    const domain::Task* timing = intersection->timingTask();
    ASSERT_NE(timing, nullptr);
    ASSERT_NE(timing->GetTaskParent(), nullptr);
    EXPECT_EQ(timing->GetTaskParent()->GetName(), "Intersections");
    EXPECT_EQ(timing->startTime(), date::Date(2012, 5, 1));
    // An intersection's timing task is not styled.
    EXPECT_EQ(timing->GetProperty("lineWidth"), nullptr);
}

} // namespace
} // namespace hl::importexport
