/*
 * Checks how imported amounts become actuals records on the tasks of a target project, and when a
 * new task is made for them. The amounts are keyed by location and material and hold densities
 * over stations; UpdateActuals turns them into records inside a fixed ten-hour window. Setup and
 * update run inside EditTarget, and the results are read from the tasks afterwards. The
 * parameterized cases work on one existing task, while the separate tests cover tasks that compete
 * for stations and the path through the importer.
 */
#include "ProjectImportFixture.h"

#include "importexport/ActualsUpdater.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace hl::importexport {
namespace {

using test::AddIntervalTask;
using test::AddNamedLocation;
using test::AddNamedMaterial;

using ActualStretch = std::tuple<double, double, double>;

// The third value is a density per station, not an amount: {60, 100, 2.0} stands for 40 * 2.0 =
// 80.
domain::Task::Intervals MakeActualIntervals(const std::vector<ActualStretch>& stretches)
{
    domain::Task::Intervals intervals;
    for (const auto& [from, to, density] : stretches) {
        intervals.add({domain::Task::Interval::right_open(from, to), density});
    }
    return intervals;
}

// One expected record: stations, amount, and its times as seconds after the
// window's start.
struct ExpectedRecord {
    // The start lies above the end when the task works downwards, as in {100, 60}.
    double startStation;
    double endStation;
    double amount;
    std::int64_t startSecond;
    std::int64_t finishSecond;
};

// The existing task (its stations and order), the imported amounts and the
// records the existing task, and a new task when one is expected, get.
struct ActualsCase {
    const char* description;
    domain::Task::Order order;
    std::vector<ActualStretch> imported;
    std::vector<ExpectedRecord> existingRecords;
    // Without a value, the case expects no task besides the existing one.
    std::optional<std::vector<ExpectedRecord>> newTaskRecords;
};

// 7:00 to 17:00 is 10 * 3600 = 36000 seconds. ACTUALS_WINDOW_SECONDS is written out separately, so
// a change to either end must be carried over to it and to the split times in the cases.
const date::Date ACTUALS_WINDOW_START(2024, 5, 6, 7);
const date::Date ACTUALS_WINDOW_FINISH(2024, 5, 6, 17);
constexpr std::int64_t ACTUALS_WINDOW_SECONDS = 36000;

class ActualsUpdaterCaseTest : public test::ProjectImportTest, public ::testing::WithParamInterface<ActualsCase> {};

// Compares the records by position, so their order counts. The size is asserted first because the
// loop indexes the actuals by the expected count; a failed assertion leaves only this helper, and
// the calling test goes on.
void ExpectRecords(const domain::Task::Actuals& actuals, const std::vector<ExpectedRecord>& expected,
    const char* description)
{
    ASSERT_EQ(actuals.size(), expected.size()) << description;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [from, to, amount, start, finish] = actuals[i];
        EXPECT_DOUBLE_EQ(from, expected[i].startStation) << description << " record " << i;
        EXPECT_DOUBLE_EQ(to, expected[i].endStation) << description << " record " << i;
        EXPECT_NEAR(amount, expected[i].amount, 1e-9) << description << " record " << i;
        EXPECT_EQ((start - ACTUALS_WINDOW_START).GetTotalSeconds(), expected[i].startSecond) << description << " record " << i;
        EXPECT_EQ((finish - ACTUALS_WINDOW_START).GetTotalSeconds(), expected[i].finishSecond)
            << description << " record " << i;
    }
}

TEST_P(ActualsUpdaterCaseTest, RecordsTheImportedAmounts)
{
    const ActualsCase& c = GetParam();
    domain::Location* road = nullptr;
    domain::Material* rock = nullptr;
    domain::Task* existing = nullptr;
    EditTarget([&] {
        road = &AddNamedLocation(Target(), "Road");
        rock = &AddNamedMaterial(Target(), "Rock");
        existing = &AddIntervalTask(Target(), *rock, *road, 0.0, 100.0);
        existing->SetOrder(c.order);
    });
    ImportedAmounts amounts;
    amounts[{road, rock}] = MakeActualIntervals(c.imported);
    EditTarget([&] { UpdateActuals(Target(), amounts, ACTUALS_WINDOW_START, ACTUALS_WINDOW_FINISH); });
    ExpectRecords(existing->actuals(), c.existingRecords, c.description);
    std::vector<domain::Task*> others;
    // The existing task is told apart by its address; whatever else the project holds must have
    // been made by the update.
    for (domain::Task* task : Target().GetTasks(true)) {
        if (task != existing) {
            others.push_back(task);
        }
    }
    if (!c.newTaskRecords) {
        EXPECT_TRUE(others.empty()) << c.description;
        return;
    }
    // Stops the test here if the count is wrong, since front() needs an element.
    ASSERT_EQ(others.size(), 1u) << c.description;
    EXPECT_EQ(others.front()->location(), road);
    EXPECT_EQ(others.front()->material(), rock);
    ExpectRecords(others.front()->actuals(), *c.newTaskRecords, c.description);
}

using ActualsOrder = domain::Task::Order;

// The window is shared out by amount: 40 * 1.0 = 40 and 40 * 2.0 = 80 total 120, so the first
// record ends at 36000 * 40 / 120 = 12000. Working downwards, the 80 comes first and ends at
// 24000, with its stations reversed. A non-linear task gives both records the whole window. The
// task at 0 to 100 still takes amounts at 150, but those at 250 go to a new task. A total of zero
// leaves neither a record nor a task.
INSTANTIATE_TEST_SUITE_P(Cases, ActualsUpdaterCaseTest,
    ::testing::Values(
        ActualsCase {"one amount over the whole window", ActualsOrder::LOW, {{0.0, 100.0, 1.0}},
            {{0.0, 100.0, 100.0, 0, ACTUALS_WINDOW_SECONDS}}, std::nullopt},
        ActualsCase {"two amounts share the window by amount", ActualsOrder::LOW, {{0.0, 40.0, 1.0}, {60.0, 100.0, 2.0}},
            {{0.0, 40.0, 40.0, 0, 12000}, {60.0, 100.0, 80.0, 12000, ACTUALS_WINDOW_SECONDS}}, std::nullopt},
        ActualsCase {"a task working downwards", ActualsOrder::HIGH, {{0.0, 40.0, 1.0}, {60.0, 100.0, 2.0}},
            {{100.0, 60.0, 80.0, 0, 24000}, {40.0, 0.0, 40.0, 24000, ACTUALS_WINDOW_SECONDS}}, std::nullopt},
        ActualsCase {"a non-linear task", ActualsOrder::NON_LINEAR, {{0.0, 40.0, 1.0}, {60.0, 100.0, 2.0}},
            {{0.0, 40.0, 40.0, 0, ACTUALS_WINDOW_SECONDS}, {60.0, 100.0, 80.0, 0, ACTUALS_WINDOW_SECONDS}}, std::nullopt},
        ActualsCase {"amounts within the margin", ActualsOrder::LOW, {{150.0, 160.0, 1.0}},
            {{150.0, 160.0, 10.0, 0, ACTUALS_WINDOW_SECONDS}}, std::nullopt},
        ActualsCase {"amounts beyond the margin", ActualsOrder::LOW, {{250.0, 260.0, 1.0}}, {},
            std::vector<ExpectedRecord> {{250.0, 260.0, 10.0, 0, ACTUALS_WINDOW_SECONDS}}},
        ActualsCase {"amounts that total zero", ActualsOrder::LOW, {{0.0, 100.0, 0.0}}, {}, std::nullopt}));

class ActualsUpdaterTest : public test::ProjectImportTest {};

// The gap from 100 to 120 is split at its middle, (100 + 120) / 2 = 110. On the sides without a
// neighbour a task reaches 100 further than its own stations: 0 - 100 = -100 and 200 + 100 = 300.
TEST_F(ActualsUpdaterTest, NeighbouringTasksSplitTheGapBetweenThem)
{
    domain::Location* road = nullptr;
    domain::Material* rock = nullptr;
    domain::Task* first = nullptr;
    domain::Task* second = nullptr;
    EditTarget([&] {
        road = &AddNamedLocation(Target(), "Road");
        rock = &AddNamedMaterial(Target(), "Rock");
        first = &AddIntervalTask(Target(), *rock, *road, 0.0, 100.0);
        second = &AddIntervalTask(Target(), *rock, *road, 120.0, 200.0);
    });
    ImportedAmounts amounts;
    amounts[{road, rock}] = MakeActualIntervals({{100.0, 120.0, 1.0}});
    // The updater is also built by hand, because the coverage can be checked only on the object;
    // UpdateActuals below does the recording.
    ActualsUpdater updater(Target(), amounts);
    updater.CollectTasks();
    const ActualsUpdater::Coverage& coverage = updater.GetCoverage({road, rock});
    // Both entries must exist before begin() and the one after it are dereferenced.
    ASSERT_EQ(std::distance(coverage.begin(), coverage.end()), 2);
    EXPECT_EQ(coverage.begin()->first, domain::Task::Interval::right_open(-100.0, 110.0));
    EXPECT_EQ(std::next(coverage.begin())->first, domain::Task::Interval::right_open(110.0, 300.0));
    EditTarget([&] { UpdateActuals(Target(), amounts, ACTUALS_WINDOW_START, ACTUALS_WINDOW_FINISH); });
    ASSERT_EQ(first->actuals().size(), 1u);
    ASSERT_EQ(second->actuals().size(), 1u);
    // The imported stretch from 100 to 120 is cut where the coverage changes hands, so one record
    // ends at the station where the other starts.
    EXPECT_EQ(std::get<1>(first->actuals().front()), 110.0);
    EXPECT_EQ(std::get<0>(second->actuals().front()), 110.0);
}

// The inner task keeps 80 to 120, and the outer one is left with two pieces of 80 each. The window
// is shared within a task, not between tasks: the outer pieces take 18000 seconds each, while the
// inner record spans all 36000.
TEST_F(ActualsUpdaterTest, ALaterTaskInsideAnotherTakesItsStationsAndTheOuterOneBothSides)
{
    domain::Location* road = nullptr;
    domain::Material* rock = nullptr;
    domain::Task* outer = nullptr;
    domain::Task* inner = nullptr;
    EditTarget([&] {
        road = &AddNamedLocation(Target(), "Road");
        rock = &AddNamedMaterial(Target(), "Rock");
        outer = &AddIntervalTask(Target(), *rock, *road, 0.0, 200.0);
        inner = &AddIntervalTask(Target(), *rock, *road, 80.0, 120.0);
    });
    ImportedAmounts amounts;
    amounts[{road, rock}] = MakeActualIntervals({{0.0, 200.0, 1.0}});
    EditTarget([&] { UpdateActuals(Target(), amounts, ACTUALS_WINDOW_START, ACTUALS_WINDOW_FINISH); });
    ExpectRecords(outer->actuals(), {{0.0, 80.0, 80.0, 0, 18000}, {120.0, 200.0, 80.0, 18000, ACTUALS_WINDOW_SECONDS}},
        "the outer task");
    ExpectRecords(inner->actuals(), {{80.0, 120.0, 40.0, 0, ACTUALS_WINDOW_SECONDS}}, "the inner task");
    // The two tasks cover every imported station, so no third one is made.
    EXPECT_EQ(Target().GetTasks(true).size(), 2u);
}

// Source and target hold separate objects that agree by name, and the source task's amounts land
// on the target's task.
TEST_F(ActualsUpdaterTest, TheImportUnderTheActualsPolicyRecordsOnMatchingTasks)
{
    domain::Task* existing = nullptr;
    EditTarget([&] {
        domain::Location& road = AddNamedLocation(Target(), "Road");
        domain::Material& rock = AddNamedMaterial(Target(), "Rock");
        existing = &AddIntervalTask(Target(), rock, road, 0.0, 100.0);
    });
    EditSource([&] {
        domain::Location& road = AddNamedLocation(Source(), "Road");
        domain::Material& rock = AddNamedMaterial(Source(), "Rock");
        AddIntervalTask(Source(), rock, road, 0.0, 100.0);
    });
    ImportSource([](OstrelProjectImporter& importer) {
        // The actuals policy is set together with the window that the records are to fill.
        importer.m_taskImportPolicy = OstrelProjectImporter::IMPORT_ACTUALS;
        importer.m_actualsStartTime = ACTUALS_WINDOW_START;
        importer.m_actualsFinishTime = ACTUALS_WINDOW_FINISH;
    });
    ExpectRecords(existing->actuals(), {{0.0, 100.0, 100.0, 0, ACTUALS_WINDOW_SECONDS}}, "through the importer");
    // The source task supplies amounts only and is not itself added to the target.
    EXPECT_EQ(Target().GetTasks(true).size(), 1u);
}

} // namespace
} // namespace hl::importexport
