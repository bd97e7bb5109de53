/*
 * Checks how a work site record turns into tasks: which of its three amounts and which material
 * count, how its parts add up along the location, and how dates, labels, resources and options
 * carry over. The work site tests fill a writer with AddHauloraSurroundings, add the site as
 * number 100, run an import and, unless they expect a refusal, find the task by that number. The
 * surroundings are needed because sites refer to their numbers. Tables of cases use a new writer
 * and import for each row, so no row sees another's objects. The last test treats task groups
 * likewise.
 */
#include "HauloraImportFixture.h"

#include "domain/Calendar.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Resource.h"
#include "domain/Task.h"

#include <gtest/gtest.h>

namespace hl::importexport {
namespace {

using test::AddHauloraBasicMaterial;
using test::AddHauloraObject;
using test::AddHauloraPlainLocation;
using test::AddHauloraStyle;
using test::AddHauloraUnit;
using test::AddHauloraWorkSite;
using test::HauloraArchiveWriter;
using test::HauloraErrorOf;
using test::HauloraImport;
using test::HauloraWorkPart;
using test::HauloraWorkSiteRecord;

using HauloraIntervals = domain::Task::Intervals;

// Two materials (Rock 500, Fill 510 in m3), two locations (Road 600,
// Ramp 610), a day calendar of 8 hours (700) and a task group (800).
void AddHauloraSurroundings(HauloraArchiveWriter& writer)
{
    // Records that a test adds itself must keep clear of the numbers taken here; the tests below
    // use 100 and numbers from 850 up.
    test::AddHauloraProject(writer, {});
    AddHauloraUnit(writer, 490, "m3");
    AddHauloraBasicMaterial(writer, 500, "Rock", 490);
    AddHauloraBasicMaterial(writer, 510, "Fill", 490);
    AddHauloraPlainLocation(writer, 600, "Road");
    AddHauloraPlainLocation(writer, 610, "Ramp");
    AddHauloraObject(writer, 700, 100, "Day shift").Binary(100, test::HauloraCalendarBlock(8));
    test::AddHauloraTaskGroup(writer, 800, "Earthworks");
}

// The parts overlap between 50 and 100, so a test can see whether their amounts are added there.
// No calendar is named.
HauloraWorkSiteRecord HauloraTwoParts()
{
    HauloraWorkSiteRecord site;
    site.parent = 800;
    HauloraWorkPart first;
    first.location = 600;
    first.startStation = 0;
    first.endStation = 100;
    first.cut = 1000;
    first.fill = 200;
    first.start = "2012-04-02 00:00:00";
    first.finish = "2012-04-10 00:00:00";
    // Copying the first part keeps location 600 for both, which matters because a site with parts
    // on two locations is refused.
    HauloraWorkPart second = first;
    second.startStation = 50;
    second.endStation = 150;
    second.cut = 500;
    second.fill = 100;
    // Starts before the first part and finishes after it, so taking the dates of the first part
    // alone would give a wrong result.
    second.start = "2012-03-26 00:00:00";
    second.finish = "2012-04-20 00:00:00";
    site.parts = {first, second};
    // Pairs of a view and an item. View 0 lists item 3 twice, yet the expected label has two
    // lines, so a repeat adds nothing. {3, 1} has an unknown view and {2, 5} an unknown item, and
    // neither leaves a label.
    site.labels = {{0, 3}, {0, 0}, {0, 3}, {4, 9}, {3, 1}, {2, 5}};
    site.comment = "north end";
    return site;
}

// Lets the tests state densities, while MakeMapValue is given the amount for the whole stretch:
// {50, 100, 15} is passed on as 15 * 50 = 750.
HauloraIntervals HauloraDensities(const std::vector<std::tuple<double, double, double>>& entries)
{
    HauloraIntervals intervals;
    for (const auto& [start, end, density] : entries) {
        intervals += domain::Task::MakeMapValue(start, end, density * (end - start));
    }
    return intervals;
}

TEST(HauloraWorkSite, CutAndFillSiteBecomesTwoTasks)
{
    HauloraArchiveWriter writer;
    AddHauloraSurroundings(writer);
    AddHauloraWorkSite(writer, 100, 14, "Cut 1", HauloraTwoParts()).Ref(401, 500).Ref(400, 510);
    HauloraImport import;
    import.Run(writer);

    domain::Task* cut = import.Find<domain::Task>(100);
    ASSERT_NE(cut, nullptr);
    std::vector<domain::Task*> fills;
    for (domain::Task* task : import.Tasks()) {
        // The record number leads to the cut task, so the fill task has to be found by its
        // material, Fill, among the remaining tasks.
        if (task != cut && task->material() == import.Find<domain::Material>(510)) {
            fills.push_back(task);
        }
    }
    // Must stop the test on failure, because front() on an empty vector is undefined.
    ASSERT_EQ(fills.size(), 1u);
    domain::Task* fill = fills.front();

    EXPECT_EQ(cut->material(), import.Find<domain::Material>(500));
    // Each part spreads its amount evenly over its length. Cut gives 1000 / 100 = 10 and 500 / 100
    // = 5, which add up to 15 in the overlap; fill gives 2 and 1, so 3 there.
    EXPECT_EQ(cut->GetStoredIntervals(), HauloraDensities({{0, 50, 10}, {50, 100, 15}, {100, 150, 5}}));
    EXPECT_EQ(fill->GetStoredIntervals(), HauloraDensities({{0, 50, 2}, {50, 100, 3}, {100, 150, 1}}));
    for (domain::Task* task : {cut, fill}) {
        EXPECT_EQ(task->GetTaskParent(), import.Find<domain::Task>(800));
        EXPECT_EQ(task->calendar(), import.Project().nullCalendar());
        EXPECT_EQ(task->location(), import.Find<domain::Location>(600));
        EXPECT_TRUE(task->mustHaul());
        // The parts carry dates, but these set the start and finish checked below without becoming
        // a constraint.
        EXPECT_EQ(task->constraintType(), domain::Task::ConstraintType::NO_CONSTRAINT);
        EXPECT_EQ(task->GetProperty<std::string>("comment", ""), "north end");
        EXPECT_EQ(task->GetProperty<serialization::Color>("color", {}).GetValue(), 0xFF996633u);
        EXPECT_EQ(task->GetProperty<std::string>("MassHaulView/label", ""), "[name]\n[location]");
        EXPECT_EQ(task->GetProperty<std::string>("GanttView/label", ""), "[completion]");
        // View 3 and item 5 have no meaning.
        EXPECT_EQ(task->GetProperty("TimeLocationView/label"), nullptr);
        EXPECT_EQ(task->GetProperty("MapView/label"), nullptr);
        // The earliest start and latest finish of the parts.
        EXPECT_EQ(task->startTime(), date::Date(2012, 3, 26));
        EXPECT_EQ(task->finishTime(), date::Date(2012, 4, 20));
    }
}

TEST(HauloraWorkSite, EachClassChoosesMaterialAndOptions)
{
    // One row per variant: the fields to write, kept apart by type because Ref, Bool and Int are
    // different calls, and then what the task must look like. The stock pile values are in hours.
    struct Case {
        std::uint32_t classNumber;
        std::vector<std::pair<std::uint32_t, std::uint64_t>> refs;
        std::vector<std::pair<std::uint32_t, bool>> flags;
        std::vector<std::pair<std::uint32_t, int>> ints;
        std::uint64_t material;
        HauloraIntervals intervals;
        bool mustHaul;
        double stockPileAfterHours;
        double stockPileBeforeHours;
    };
    // The amounts 200, 300 and 400 set below, divided by the length of 100, give 2, 3 and 4. As
    // they differ, the intervals show which amount a class picked.
    const HauloraIntervals cut = HauloraDensities({{0, 100, 2}});
    const HauloraIntervals fill = HauloraDensities({{0, 100, 3}});
    const HauloraIntervals other = HauloraDensities({{0, 100, 4}});
    // The stock pile number is multiplied by 8, the hours in a day of calendar 700: 3 becomes 24
    // and 2 becomes 16. Class 2 fills the time after only, class 3 both. Class 4 fills both if
    // field 416 is true and neither if it is false, though it must haul either way. For classes 5
    // and 10 a false flag turns mustHaul off.
    const Case cases[] = {
        {5, {{402, 500}}, {{404, false}}, {}, 500, cut, false, 0, 0},
        {2, {{402, 510}}, {{404, true}}, {{405, 3}}, 510, fill, true, 24, 0},
        {3, {{400, 510}}, {{402, true}}, {{403, 2}}, 510, fill, true, 16, 16},
        {4, {{402, 500}}, {{416, true}}, {{407, 1}}, 500, cut, true, 8, 8},
        {4, {{402, 500}}, {{416, false}}, {{407, 1}}, 500, cut, true, 0, 0},
        {7, {{301, 510}}, {}, {}, 510, other, true, 0, 0},
        {8, {{400, 510}}, {}, {}, 510, fill, true, 0, 0},
        {10, {{401, 510}}, {{402, false}}, {}, 510, fill, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classNumber);
        HauloraWorkSiteRecord site;
        site.calendar = 700;
        HauloraWorkPart part;
        part.location = 600;
        part.cut = 200;
        part.fill = 300;
        part.other = 400;
        site.parts = {part};
        HauloraArchiveWriter writer;
        AddHauloraSurroundings(writer);
        test::HauloraRecord& record = AddHauloraWorkSite(writer, 100, c.classNumber, "Site", site);
        for (const auto& [field, ref] : c.refs) {
            record.Ref(field, ref);
        }
        for (const auto& [field, flag] : c.flags) {
            record.Bool(field, flag);
        }
        for (const auto& [field, value] : c.ints) {
            record.Int(field, value);
        }
        HauloraImport import;
        import.Run(writer);
        const domain::Task* task = import.Find<domain::Task>(100);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->material(), import.Find<domain::Material>(c.material));
        EXPECT_EQ(task->calendar(), import.Find<domain::Calendar>(700));
        EXPECT_EQ(task->GetStoredIntervals(), c.intervals);
        EXPECT_EQ(task->mustHaul(), c.mustHaul);
        EXPECT_EQ(task->localStockPileAfter(), date::TimeDuration::FromHours(c.stockPileAfterHours));
        EXPECT_EQ(task->localStockPileBefore(), date::TimeDuration::FromHours(c.stockPileBeforeHours));
    }
}

TEST(HauloraWorkSite, TakesOrderAndAutomaticDuration)
{
    // The duration is automatic when the factor is 1 within a small tolerance, so 1.0000000001
    // counts and 1.5 and 0 do not. The order depends on lowOrder alone.
    struct Case {
        bool lowOrder;
        double durationFactor;
        domain::Task::Order order;
        bool autoDuration;
    };
    const Case cases[] = {
        {true, 1.0000000001, domain::Task::Order::LOW, true},
        {false, 1, domain::Task::Order::HIGH, true},
        {true, 1.5, domain::Task::Order::LOW, false},
        {false, 0, domain::Task::Order::HIGH, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.durationFactor);
        // A crew that works the part's 100 in exactly the day the part
        // takes, so that the duration can follow the crew.
        HauloraWorkSiteRecord site;
        site.lowOrder = c.lowOrder;
        site.durationFactor = c.durationFactor;
        HauloraWorkPart part;
        part.location = 600;
        // Class 7 works with the other amount, so this is the 100 the crew has to get through.
        part.other = 100;
        part.start = "2012-04-02 00:00:00";
        part.finish = "2012-04-03 00:00:00";
        site.parts = {part};
        site.resources = {{0, 900}};
        HauloraArchiveWriter writer;
        AddHauloraSurroundings(writer);
        AddHauloraWorkSite(writer, 100, 7, "Site", site).Ref(301, 500);
        test::HauloraRecord& crew = AddHauloraObject(writer, 900, 44, "Crew").Ref(214, 0);
        test::AddHauloraRefIntMap(crew, 212, {});
        // The site names no calendar, so its day has 24 hours, and a rate of 100 / 24, about 4.17
        // an hour, finishes 100 in one day. The entry is keyed by 500, which must be the material
        // of the site.
        crew.Map(213, test::HauloraReference, test::HauloraPair,
            {{test::HauloraBytes().U64(500), test::HauloraBytes().U32(2).U8(13).F64(100.0 / 24).U8(13).F64(0)}});
        HauloraImport import;
        import.Run(writer);
        const domain::Task* task = import.Find<domain::Task>(100);
        EXPECT_EQ(task->order(), c.order);
        EXPECT_EQ(task->autoDuration(), c.autoDuration);
        EXPECT_EQ(task->constraintType(), domain::Task::ConstraintType::NO_CONSTRAINT);
    }
}

TEST(HauloraWorkSite, WithoutPartsKeepsItsDates)
{
    HauloraArchiveWriter writer;
    AddHauloraSurroundings(writer);
    // The default record has no parts. It still needs a material, since a site without one is
    // refused.
    AddHauloraWorkSite(writer, 100, 7, "Empty", {}).Ref(301, 500);
    HauloraImport import;
    import.Run(writer);
    const domain::Task* task = import.Find<domain::Task>(100);
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(task->GetStoredIntervals().empty());
    EXPECT_LE(task->startTime(), task->finishTime());
    // A search for the earliest start that begins at Date::Max and meets no part would end with
    // that value; it must not reach the task.
    EXPECT_NE(task->startTime(), date::Date::Max());
    import.Manager().GetObjectManager().CheckObjects();
}

TEST(HauloraWorkSite, RefusesBrokenRecords)
{
    struct Case {
        const char* name;
        std::vector<std::uint64_t> partLocations;
        std::uint64_t material;
        // The expected text is the failed condition itself, so renaming a variable in that
        // condition also means changing the row here.
        const char* error;
    };
    const Case cases[] = {
        {"parts on two locations", {600, 610}, 500, "workPlaceLocation == location"},
        {"no material", {600}, 0, "(sourceType ? 1 : 0) + (destinationType ? 1 : 0) + (otherType ? 1 : 0) == 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HauloraWorkSiteRecord site;
        for (const std::uint64_t location : c.partLocations) {
            HauloraWorkPart part;
            part.location = location;
            site.parts.push_back(part);
        }
        HauloraArchiveWriter writer;
        AddHauloraSurroundings(writer);
        // For the second row this writes 0, that is no material, so none of the three types is set
        // and the sum in the condition is 0 instead of 1.
        AddHauloraWorkSite(writer, 100, 7, "Site", site).Ref(301, c.material);
        EXPECT_EQ(HauloraErrorOf([&] { HauloraImport().Run(writer); }), c.error);
    }
}

TEST(HauloraWorkSite, AssignsOneUnitOfEachResourceItKnows)
{
    HauloraWorkSiteRecord site;
    // 900 appears twice but is expected once with 1.0 unit, so repeats are not added up. 920 is
    // the entry that must drop out.
    site.resources = {{0, 900}, {1, 910}, {2, 920}, {3, 900}};
    HauloraArchiveWriter writer;
    AddHauloraSurroundings(writer);
    AddHauloraWorkSite(writer, 100, 7, "Site", site).Ref(301, 500);
    for (const std::uint64_t number : {900, 910}) {
        AddHauloraStyle(writer, number + 1);
        test::AddHauloraRefIntMap(AddHauloraObject(writer, number, 38, "Excavator").Ref(203, number + 1), 200, {});
    }
    // Class 124 yields no resource. The import still succeeds, without an assignment and without
    // an object for this number.
    AddHauloraObject(writer, 920, 124, "crew");
    HauloraImport import;
    import.Run(writer);
    const domain::Task* task = import.Find<domain::Task>(100);
    const domain::ResourceUnits expected {
        {import.Find<domain::Resource>(900), 1.0},
        {import.Find<domain::Resource>(910), 1.0},
    };
    EXPECT_EQ(task->resourceUnits(), expected);
    EXPECT_EQ(import.Manager().GetObjectManager().GetObject(import.Id(920)), nullptr);
}

TEST(HauloraWorkSite, TaskGroupsTakeParentCommentAndHaulConstraint)
{
    struct Case {
        bool preferInternal;
        bool onlyInternal;
        domain::TaskHaulConstraint constraint;
    };
    // If both flags are set the stricter one wins, so the last row expects OnlyInternal.
    const Case cases[] = {
        {false, false, domain::TaskHaulConstraint::None},
        {true, false, domain::TaskHaulConstraint::PreferInternal},
        {false, true, domain::TaskHaulConstraint::OnlyInternal},
        {true, true, domain::TaskHaulConstraint::OnlyInternal},
    };
    for (const Case& c : cases) {
        HauloraArchiveWriter writer;
        AddHauloraSurroundings(writer);
        AddHauloraStyle(writer, 851);
        AddHauloraObject(writer, 850, 9, "Section A")
            .Ref(206, 800)
            .Text(211, "first lot")
            .Ref(223, 851)
            .Bool(207, c.preferInternal)
            .Bool(233, c.onlyInternal);
        HauloraImport import;
        import.Run(writer);
        const domain::Task* group = import.Find<domain::Task>(850);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetTaskParent(), import.Find<domain::Task>(800));
        EXPECT_EQ(group->GetProperty<std::string>("comment", ""), "first lot");
        EXPECT_EQ(group->haulConstraint(), c.constraint);
        // Group 850 hangs under 800, and 800 itself ends up directly under the project's root
        // task.
        EXPECT_EQ(import.Find<domain::Task>(800)->GetTaskParent(), import.Project().rootTask());
    }
}

} // namespace
} // namespace hl::importexport
