/*
 * Writes small archives in memory, runs the importer over them and checks the dependencies between
 * the resulting tasks. The helpers share fixed object numbers: links refer to tasks 40 and 50, so
 * AddHauloraLinkedTasks has to fill the same writer. Dependencies come about in two ways, from a
 * link record with a flag for each end, and from a milestone record whose filter picks the tasks
 * to link.
 */
#include "HauloraImportFixture.h"

#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Material.h"
#include "domain/Task.h"
#include "presentation/Filter.h"

#include <gtest/gtest.h>

namespace hl::importexport {
namespace {

using test::AddHauloraObject;
using test::HauloraArchiveWriter;
using test::HauloraErrorOf;
using test::HauloraImport;
using test::HauloraRecord;
using test::HauloraSeconds;

// The defaults link neither end, so a test has to set starts or finishes to get a dependency. The
// cases below fill the fields by position, which ties them to the order here.
struct HauloraLinkRecord {
    int startDelay = 0;
    int finishDelay = 0;
    int type = 2;
    bool workDays = false;
    bool starts = false;
    bool finishes = false;
};

void AddHauloraLink(HauloraArchiveWriter& writer, std::uint64_t number, const HauloraLinkRecord& link)
{
    AddHauloraObject(writer, number, 28, "link")
        .Ref(201, 40)
        .Ref(202, 50)
        .Int(203, link.startDelay)
        .Int(206, link.finishDelay)
        .Int(207, link.type)
        .Bool(209, link.workDays)
        .Bool(210, link.starts)
        .Bool(211, link.finishes);
}

// Two work sites, Clearing (40) on an 8-hour calendar (20) and Paving (50),
// both on Road (600) and of Rock (30).
void AddHauloraLinkedTasks(HauloraArchiveWriter& writer)
{
    test::AddHauloraPlainLocation(writer, 600, "Road");
    test::AddHauloraUnit(writer, 29, "m3");
    test::AddHauloraBasicMaterial(writer, 30, "Rock", 29);
    AddHauloraObject(writer, 20, 100, "Day shift").Binary(100, test::HauloraCalendarBlock(8));
    test::HauloraWorkPart part;
    part.location = 600;
    part.other = 100;
    test::HauloraWorkSiteRecord site;
    site.parts = {part};
    site.calendar = 20;
    test::AddHauloraWorkSite(writer, 40, 7, "Clearing", site).Ref(301, 30);
    // The record is reused, so the calendar is cleared before Paving is written. Only the
    // predecessor then refers to calendar 20, the one the work-day case expects.
    site.calendar = 0;
    test::AddHauloraWorkSite(writer, 50, 7, "Paving", site).Ref(301, 30);
}

// Reads the links from the successor's side. The import must have made task 50, since the pointer
// is dereferenced at once.
std::vector<domain::Dependency*> HauloraLinks(HauloraImport& import)
{
    return import.Find<domain::Task>(50)->predecessors();
}

TEST(HauloraDependency, LinksStartsAndFinishes)
{
    struct Case {
        const char* name;
        HauloraLinkRecord link;
        // type, delay in hours, min, hard, on the null calendar
        std::vector<std::tuple<domain::DependencyType, double, bool, bool, bool>> expected;
    };
    using enum domain::DependencyType;
    // Each end has its own delay, and an end whose flag is off adds nothing: the second case gives
    // 2 * 24 h = 48 h and ignores the 5. Work days count the hours of the predecessor's calendar,
    // so 3 days are 3 * 8 h = 24 h. A start link is expected as min and hard, a finish link as
    // neither.
    const Case cases[] = {
        {"no dependency type", {2, 2, 4, false, true, true}, {}},
        {"calendar days on the starts", {2, 5, 3, false, true, false}, {{StartStart, 48, true, true, true}}},
        {"work days on the finishes", {2, 3, 0, true, false, true}, {{FinishFinish, 24, false, false, false}}},
        {"both ends", {1, 0, 2, false, true, true}, {{FinishStart, 24, true, true, true}, {FinishStart, 0, false, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HauloraArchiveWriter writer;
        AddHauloraLinkedTasks(writer);
        AddHauloraLink(writer, 100, c.link);
        // The calendar's record may come before or after the link's.
        for (int reading = 0; reading < 2; ++reading) {
            HauloraImport import;
            import.Run(writer);
            const std::vector<domain::Dependency*> links = HauloraLinks(import);
            // Fatal on a mismatch, because the loop below indexes expected by the link's position.
            // The start link therefore has to come before the finish link.
            ASSERT_EQ(links.size(), c.expected.size());
            for (std::size_t i = 0; i < links.size(); ++i) {
                const auto& [type, hours, min, hard, nullCalendar] = c.expected[i];
                EXPECT_EQ(links[i]->GetPredecessor(), import.Find<domain::Task>(40));
                EXPECT_EQ(links[i]->type(), type);
                EXPECT_EQ(links[i]->delay(), date::TimeDuration::FromHours(hours));
                EXPECT_EQ(links[i]->min(), min);
                EXPECT_EQ(links[i]->hard(), hard);
                EXPECT_TRUE(links[i]->customCalendar());
                EXPECT_EQ(links[i]->GetCalendar(),
                    nullCalendar ? import.Project().nullCalendar() : import.Find<domain::Calendar>(20));
            }
        }
    }
}

TEST(HauloraDependency, RefusesATypeItDoesNotKnow)
{
    // Type 4 is accepted above as a link without dependencies, so 5 is the first value past it,
    // and -1 lies below 0.
    for (const int type : {5, -1}) {
        HauloraLinkRecord link;
        link.type = type;
        link.starts = true;
        HauloraArchiveWriter writer;
        AddHauloraLinkedTasks(writer);
        AddHauloraLink(writer, 100, link);
        EXPECT_EQ(HauloraErrorOf([&] { HauloraImport().Run(writer); }),
            "field 207: " + std::to_string(type) + " is no dependency type");
    }
}

// A milestone record: a filter of the tasks it includes, and its window.
void AddHauloraMilestone(HauloraArchiveWriter& writer, std::uint64_t number, const std::string& name,
    const std::vector<std::uint64_t>& included)
{
    // Both selection flags are off, so only the task list in field 207 picks anything. The equal
    // dates give a window of no length.
    AddHauloraObject(writer, number, 93, name)
        .Bool(210, false)
        .Bool(212, false)
        .Refs(206, {})
        .Refs(207, included)
        .Date(301, HauloraSeconds("2012-06-01 00:00:00"))
        .Date(302, HauloraSeconds("2012-06-01 00:00:00"));
}

TEST(HauloraDependency, MilestonesLinkToTheTasksTheirFiltersPass)
{
    HauloraArchiveWriter writer;
    AddHauloraLinkedTasks(writer);
    AddHauloraMilestone(writer, 100, "Handover", {40});
    // Reference 0 names no object: the list is not empty and yet picks nothing.
    AddHauloraMilestone(writer, 110, "Opening", {0});
    // Picks the same task as Handover, which gives the last loop more milestones that could be
    // linked by mistake.
    AddHauloraMilestone(writer, 120, "Review", {40});
    HauloraImport import;
    import.Run(writer);

    for (const std::uint64_t filter : {100, 110, 120}) {
        EXPECT_EQ(import.Find<presentation::Filter>(filter), nullptr) << filter;
    }
    domain::Task* handover = import.FindTask("Handover");
    domain::Task* opening = import.FindTask("Opening");
    ASSERT_NE(handover, nullptr);
    ASSERT_NE(opening, nullptr);
    EXPECT_TRUE(handover->milestone());
    EXPECT_EQ(handover->GetTaskParent()->GetName(), "Milestones");
    EXPECT_EQ(handover->startTime(), date::Date(2012, 6, 1));
    // A filter that picks nothing passes no task.
    EXPECT_TRUE(opening->successors().empty());

    const domain::Task* clearing = import.Find<domain::Task>(40);
    std::vector<std::tuple<const domain::Task*, domain::DependencyType, bool>> links;
    for (const domain::Dependency* link : handover->successors()) {
        links.emplace_back(link->successor(), link->type(), link->min());
        EXPECT_FALSE(link->hard());
        EXPECT_EQ(link->delay(), date::TimeDuration::FromSeconds(0));
    }
    using enum domain::DependencyType;
    // Clearing gets two links, start to start and finish to finish. Paving is not in the filter's
    // list and must not show up, which comparing the whole list also covers.
    EXPECT_EQ(links, (std::vector<std::tuple<const domain::Task*, domain::DependencyType, bool>> {
                         {clearing, StartStart, true}, {clearing, FinishFinish, false}}));
    // Milestones are never linked to each other.
    for (const domain::Task* task : import.Tasks()) {
        for (const domain::Dependency* link : task->successors()) {
            EXPECT_FALSE(task->milestone() && link->successor()->milestone()) << task->GetName();
        }
    }
}

} // namespace
} // namespace hl::importexport
