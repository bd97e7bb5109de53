/*
 * Checks what an import writes into target objects: which property values a merged or newly
 * created object receives, and which it must not. Most tests pair a source object with a target
 * object by name, id or an explicit mapping, run ImportSource and compare the target with what it
 * held before. The remaining ones leave a referenced object out, or clear a value, and look at
 * what the new copy holds in its place.
 */
#include "ProjectImportFixture.h"

#include "domain/Calendar.h"
#include "domain/Resource.h"
#include "presentation/Criterion.h"
#include "presentation/Filter.h"
#include "presentation/MassCurve.h"
#include "presentation/ObjectFilter.h"

namespace hl::importexport {
namespace {

using test::AddIntervalTask;
using test::AddNamedLocation;
using test::AddNamedMaterial;

// Name of a dynamic property that the tests set to true on an object to keep a merged pair from
// being copied.
constexpr const char* DONT_COPY_MARKER = "OstrelProjectImporter/DontCopy";

class OstrelPropertyCopyTest : public test::ProjectImportTest {};

// Which side of a merged pair carries the marker.
struct DontCopyCase {
    const char* description;
    // Each case sets exactly one of the two flags, which shows that a marker on either side is
    // enough.
    bool onSource;
    bool onTarget;
};

class OstrelPropertyCopyMarkerTest : public test::ProjectImportTest,
                                     public ::testing::WithParamInterface<DontCopyCase> {};

TEST_P(OstrelPropertyCopyMarkerTest, AMarkedPairLeavesTheTargetAsItWas)
{
    const DontCopyCase& c = GetParam();
    domain::Material* targetMaterial = nullptr;
    EditTarget([&] {
        targetMaterial = &AddNamedMaterial(Target(), "Rock");
        // Differs from the source comment, so an overwrite would be visible.
        targetMaterial->SetProperty("comment", std::string("target comment"));
        if (c.onTarget) {
            targetMaterial->SetDynamicProperty(DONT_COPY_MARKER, std::any(true));
        }
    });
    EditSource([&] {
        domain::Material& material = AddNamedMaterial(Source(), "Rock");
        material.SetProperty("comment", std::string("source comment"));
        // Exists on the source alone and would turn up as a new property if the pair were copied.
        material.SetProperty("custom/Supplier", std::string("Quarry"));
        if (c.onSource) {
            material.SetDynamicProperty(DONT_COPY_MARKER, std::any(true));
        }
    });
    // Taken after the target is set up and before the import. Comparing the whole saved project
    // also catches changes to properties that the other two checks do not name.
    const std::string before = m_target->Save();
    ImportSource();
    EXPECT_EQ(targetMaterial->comment(), "target comment") << c.description;
    EXPECT_EQ(targetMaterial->GetProperty("custom/Supplier"), nullptr) << c.description;
    EXPECT_EQ(m_target->Save(), before) << c.description;
}

INSTANTIATE_TEST_SUITE_P(Cases, OstrelPropertyCopyMarkerTest,
    ::testing::Values(DontCopyCase {"marked source", true, false}, DontCopyCase {"marked target", false, true}));

// The same data as in the marked cases but without a marker. It shows that the values would be
// copied otherwise, so the marker is what stops them.
TEST_F(OstrelPropertyCopyTest, AnUnmarkedMergedPairCopiesScalarsAndCustomProperties)
{
    domain::Material* targetMaterial = nullptr;
    EditTarget([&] { targetMaterial = &AddNamedMaterial(Target(), "Rock"); });
    EditSource([&] {
        domain::Material& material = AddNamedMaterial(Source(), "Rock");
        material.SetProperty("comment", std::string("source comment"));
        material.SetProperty("custom/Supplier", std::string("Quarry"));
    });
    ImportSource();
    EXPECT_EQ(targetMaterial->comment(), "source comment");
    EXPECT_EQ(targetMaterial->GetProperty<std::string>("custom/Supplier", ""), "Quarry");
}

// Both sources are mapped by hand onto one target. The second must not overwrite what the first
// has written.
TEST_F(OstrelPropertyCopyTest, TwoSourcesMergedOntoOneTargetCopyOnlyTheFirst)
{
    domain::Material* targetMaterial = nullptr;
    EditTarget([&] { targetMaterial = &AddNamedMaterial(Target(), "Rock"); });
    domain::Material* first = nullptr;
    domain::Material* second = nullptr;
    EditSource([&] {
        first = &AddNamedMaterial(Source(), "First");
        first->SetProperty("comment", std::string("first"));
        second = &AddNamedMaterial(Source(), "Second");
        second->SetProperty("comment", std::string("second"));
    });
    ImportSource([&](OstrelProjectImporter& importer) {
        // Neither source name matches "Rock", so without these two calls both materials would be
        // created anew.
        importer.SetMapping(*first, targetMaterial);
        importer.SetMapping(*second, targetMaterial);
    });
    // The run imports by class, then running id: the first material first.
    EXPECT_EQ(targetMaterial->comment(), "first");
}

// The source task differs from the target summary in intervals, material and actuals, so anything
// copied across would show in the comparisons.
TEST_F(OstrelPropertyCopyTest, ASummaryTargetReceivesNoTimingLocationMaterialQuantitiesOrActuals)
{
    domain::Task* targetSummary = nullptr;
    domain::Location* targetRoad = nullptr;
    EditTarget([&] {
        targetRoad = &AddNamedLocation(Target(), "Target road");
        domain::Material& clay = AddNamedMaterial(Target(), "Clay");
        targetSummary = &AddIntervalTask(Target(), clay, *targetRoad, 0.0, 10.0);
        // Adding a child makes the target task a summary task. The material and road are the same
        // as the parent's.
        serialization::Create<domain::Task>(*targetSummary, &clay, targetRoad, domain::Task::Intervals());
    });
    // These are copies, not references, taken after the child was added, since that may change the
    // parent's values.
    const auto summaryIntervals = targetSummary->GetStoredIntervals();
    const auto summaryActuals = targetSummary->actuals();
    const auto summaryStart = targetSummary->startTime();
    const auto summaryFinish = targetSummary->finishTime();
    domain::Material* rock = nullptr;
    EditSource([&] {
        domain::Location& road = AddNamedLocation(Source(), "Source road");
        rock = &AddNamedMaterial(Source(), "Rock");
        domain::Task& task = AddIntervalTask(Source(), *rock, road, 100.0, 500.0);
        // Shares the id so that the tasks merge; tasks do not merge by name.
        task.SetObjectId(targetSummary->GetObjectId());
        // Gives the source actuals of its own, so that leaving them out is a real difference.
        task.SetActuals({{100.0, 200.0, 10.0, Source().startTime(), Source().startTime()}});
    });
    ImportSource();
    EXPECT_TRUE(targetSummary->IsSumTask());
    EXPECT_EQ(targetSummary->startTime(), summaryStart);
    EXPECT_EQ(targetSummary->finishTime(), summaryFinish);
    EXPECT_EQ(targetSummary->GetStoredIntervals(), summaryIntervals);
    EXPECT_EQ(targetSummary->actuals(), summaryActuals);
    // The material is still imported as an object of its own. It is the summary's reference to it
    // that must not change, and without this lookup the last check would have nothing to compare
    // with.
    const auto* importedRock = TargetWithId<domain::Material>(rock->GetObjectId());
    ASSERT_NE(importedRock, nullptr);
    EXPECT_NE(targetSummary->material(), importedRock);
}

// The source has a start and work to do but no valid duration. The copy has to work its duration
// out instead of taking over the invalid one.
TEST_F(OstrelPropertyCopyTest, AStartWithoutDurationAndAQuantityGivesAutomaticDuration)
{
    domain::Task* source = nullptr;
    EditSource([&] {
        domain::Location& road = AddNamedLocation(Source(), "Road");
        domain::Material& rock = AddNamedMaterial(Source(), "Rock");
        source = &AddIntervalTask(Source(), rock, road, 0.0, 100.0);
        // Automatic durations need a resource that works the material.
        auto* excavator = serialization::Create<domain::Resource>(static_cast<domain::Object*>(&Source()));
        excavator->SetProductionRate(rock, 0.5);
        source->SetResourceUnits(*excavator, 1.0);
        source->SetStartTime(date::Date(2024, 5, 6, 7));
        // A default TimeDuration is invalid, which clears the duration the task would otherwise
        // have.
        source->SetProperty("duration", date::TimeDuration());
    });
    // These two checks confirm the starting point. If the source still had a valid duration, the
    // test would pass or fail for another reason.
    ASSERT_TRUE(source->startTime().IsValid());
    ASSERT_FALSE(source->duration().IsValid());
    ImportSource();
    auto* copy = TargetWithId<domain::Task>(source->GetObjectId());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->autoDuration());
}

// A rule that refers to a missing object is kept with an empty reference and not dropped, so the
// filter retains its structure.
TEST_F(OstrelPropertyCopyTest, ACriterionNamingAnObjectNotImportedKeepsOperatorAndProperty)
{
    domain::Material* rock = nullptr;
    presentation::Filter* filter = nullptr;
    EditSource([&] {
        rock = &AddNamedMaterial(Source(), "Rock");
        filter = serialization::Create<presentation::Filter>(
            static_cast<domain::Object*>(presentation::FindSettings(Source())));
        filter->SetName("Rock tasks");
        presentation::ObjectFilter* tasks = filter->GetOrCreateFilterForClass(domain::Task::ClassId());
        // The criteria form a tree: an AND group at the top with a single EQUAL rule on "material"
        // below it.
        auto* group = serialization::Create<presentation::Criterion>(tasks, presentation::Criterion::AND);
        serialization::Create<presentation::Criterion>(
            group, "material", presentation::Criterion::EQUAL, domain::Value(static_cast<domain::Object*>(rock)));
    });
    // The filter is still imported, although the material it names is not.
    ImportSource([&](OstrelProjectImporter& importer) { importer.RemoveMapping(*rock); });
    auto* copy = TargetWithId<presentation::Filter>(filter->GetObjectId());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->taskFilter(), nullptr);
    const presentation::Criterion* group = copy->taskFilter()->criterion();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->op(), presentation::Criterion::AND);
    const auto rules = group->GetCriteria();
    // Stops the test on a wrong count, because front() on an empty list is undefined.
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules.front()->op(), presentation::Criterion::EQUAL);
    EXPECT_EQ(rules.front()->property(), "material");
    // The value still has the object type but holds a null pointer. The cast is needed to build
    // such a value from nullptr.
    EXPECT_EQ(rules.front()->value(), domain::Value(static_cast<domain::Object*>(nullptr)));
}

// The station belongs to the location it was set with, so it is reset when that location is lost.
TEST_F(OstrelPropertyCopyTest, AMassCurveWhoseGroundZeroLocationWasNotImportedGetsStationZero)
{
    domain::Location* road = nullptr;
    presentation::MassCurve* curve = nullptr;
    EditSource([&] {
        road = &AddNamedLocation(Source(), "Road");
        curve = serialization::Create<presentation::MassCurve>(
            static_cast<domain::Object*>(presentation::FindSettings(Source())));
        curve->SetProperty("groundZeroLocation", road);
        // Any value other than 0 would do here; it makes the reset to 0 visible.
        curve->SetProperty("groundZeroStation", 250.0);
    });
    ImportSource([&](OstrelProjectImporter& importer) { importer.RemoveMapping(*road); });
    auto* copy = TargetWithId<presentation::MassCurve>(curve->GetObjectId());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->groundZeroLocation(), nullptr);
    EXPECT_EQ(copy->groundZeroStation(), 0.0);
}

// The calendars merge by name, and the source task refers to its calendar. Copying the task must
// not become a way around the marker and change the target calendar's rules.
TEST_F(OstrelPropertyCopyTest, ATaskCopyKeepsTheRulesOfAMarkedTargetCalendar)
{
    domain::Calendar* kept = nullptr;
    EditTarget([&] {
        kept = serialization::Create<domain::Calendar>(static_cast<domain::Object*>(&Target()));
        kept->SetName("Site calendar");
        kept->SetDynamicProperty(DONT_COPY_MARKER, std::any(true));
    });
    const std::size_t keptRules = kept->GetGenerators().size();
    domain::Calendar* sourceCalendar = nullptr;
    EditSource([&] {
        sourceCalendar = serialization::Create<domain::Calendar>(static_cast<domain::Object*>(&Source()));
        sourceCalendar->SetName("Site calendar");
        // Leaves the source calendar with a different number of rules than the target's, so a copy
        // would change the count.
        sourceCalendar->ClearGenerators();
        domain::Location& road = AddNamedLocation(Source(), "Road");
        domain::Material& rock = AddNamedMaterial(Source(), "Rock");
        AddIntervalTask(Source(), rock, road, 0.0, 10.0).SetCalendar(sourceCalendar);
    });
    // With equal counts the final check would pass even if the rules had been copied.
    ASSERT_NE(sourceCalendar->GetGenerators().size(), keptRules);
    ImportSource([&](OstrelProjectImporter& importer) {
        // The marker does not prevent the mapping: the pair still merges, and the copied task can
        // use the kept calendar.
        EXPECT_EQ(importer.GetMapping(*sourceCalendar), std::optional<domain::Object*>(kept));
    });
    EXPECT_EQ(kept->GetGenerators().size(), keptRules);
}

} // namespace
} // namespace hl::importexport
