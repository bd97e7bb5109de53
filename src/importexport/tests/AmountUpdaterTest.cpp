/*
 * Checks how imported amounts rewrite the densities of a target project's tasks: covering tasks
 * share the imported density, uncovered stretches get new tasks, and tasks left with nothing are
 * deleted. Tasks are built from lists of stretches, updated inside EditTarget and read back as the
 * same kind of lists, so that a whole outcome is compared at once. Further tests cover which
 * locations and materials an import speaks for, the run through the importer, and the rollback
 * after a failure.
 */
#include "ProjectImportFixture.h"

#include "importexport/AmountUpdater.h"

#include "domain/Exception.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace hl::importexport {
namespace {

using test::AddIntervalTask;
using test::AddNamedLocation;
using test::AddNamedMaterial;

// One stretch of density: [from, to) at density.
using AmountStretch = std::tuple<double, double, double>;
using AmountStretches = std::vector<AmountStretch>;

// An empty list gives empty intervals, which the deletion case uses to import a key without
// amounts.
domain::Task::Intervals MakeStretchIntervals(const AmountStretches& stretches)
{
    domain::Task::Intervals intervals;
    for (const auto& [from, to, density] : stretches) {
        intervals.add({domain::Task::Interval::right_open(from, to), density});
    }
    return intervals;
}

AmountStretches StretchesOf(const domain::Task& task)
{
    AmountStretches stretches;
    for (const auto& [interval, density] : task.GetStoredIntervals()) {
        stretches.emplace_back(interval.lower(), interval.upper(), density);
    }
    return stretches;
}

// The stretches of every task of the project at that location with that
// material, in the order of their first stretch.
std::vector<AmountStretches> TaskStretches(domain::Project& project, const domain::Location& location,
    const domain::Material& material)
{
    std::vector<AmountStretches> result;
    for (const domain::Task* task : project.GetTasks(true)) {
        if (task->location() == &location && task->material() == &material) {
            result.push_back(StretchesOf(*task));
        }
    }
    // Makes the result independent of the order in which the project lists its tasks. Equal tasks
    // both stay in the list, so the number of tasks is checked too.
    std::sort(result.begin(), result.end());
    return result;
}

// Each inner list is one task. The expected tasks must stand in sorted order, because
// TaskStretches sorts what it finds.
struct AmountUpdateCase {
    const char* description;
    std::vector<AmountStretches> existing;
    AmountStretches imported;
    std::vector<AmountStretches> expected;
};

// The road and rock pointers stay null until AddRoadRockTasks has run, so a test calls it before
// using them as a key.
class AmountUpdaterTest : public test::ProjectImportTest {
protected:
    // The target's road and rock, with one task there for each list of stretches.
    void AddRoadRockTasks(const std::vector<AmountStretches>& tasks)
    {
        EditTarget([&] {
            m_road = &AddNamedLocation(Target(), "Road");
            m_rock = &AddNamedMaterial(Target(), "Rock");
            for (const AmountStretches& stretches : tasks) {
                // Creates the task directly from its intervals, so that one task can hold several
                // stretches.
                serialization::Create<domain::Task>(
                    *Target().rootTask(), m_rock, m_road, MakeStretchIntervals(stretches));
            }
        });
    }

    domain::Location* m_road = nullptr;
    domain::Material* m_rock = nullptr;
};

class AmountUpdaterCaseTest : public AmountUpdaterTest, public ::testing::WithParamInterface<AmountUpdateCase> {};

// The key is entered even when the imported list is empty; this is how a case says that nothing is
// left at the road for the rock.
TEST_P(AmountUpdaterCaseTest, RewritesTheTasksOfTheImportedKey)
{
    const AmountUpdateCase& c = GetParam();
    AddRoadRockTasks(c.existing);
    ImportedAmounts amounts;
    amounts[{m_road, m_rock}] = MakeStretchIntervals(c.imported);
    EditTarget([&] { UpdateAmounts(Target(), amounts); });
    EXPECT_EQ(TaskStretches(Target(), *m_road, *m_rock), c.expected) << c.description;
}

INSTANTIATE_TEST_SUITE_P(Cases, AmountUpdaterCaseTest,
    ::testing::Values(
        AmountUpdateCase {"one covering task takes the imported density", {{{0.0, 100.0, 5.0}}},
            {{0.0, 100.0, 2.0}}, {{{0.0, 100.0, 2.0}}}},
        AmountUpdateCase {"two covering tasks share it", {{{0.0, 100.0, 5.0}}, {{0.0, 100.0, 3.0}}},
            {{0.0, 100.0, 2.0}}, {{{0.0, 100.0, 1.0}}, {{0.0, 100.0, 1.0}}}},
        AmountUpdateCase {"uncovered stretches make new tasks", {{{40.0, 60.0, 5.0}}}, {{0.0, 100.0, 1.0}},
            {{{0.0, 40.0, 1.0}}, {{40.0, 60.0, 1.0}}, {{60.0, 100.0, 1.0}}}},
        AmountUpdateCase {"a task without imported amounts is deleted", {{{0.0, 100.0, 5.0}}}, {}, {}},
        AmountUpdateCase {"zero amounts over a gap make no task", {{{0.0, 10.0, 5.0}}, {{90.0, 100.0, 5.0}}},
            {{0.0, 10.0, 1.0}, {10.0, 90.0, 0.0}, {90.0, 100.0, 1.0}},
            {{{0.0, 10.0, 1.0}}, {{90.0, 100.0, 1.0}}}}));

// The update works on the imported locations crossed with the imported materials, not just on the
// listed pairs. Here that is road and ramp with rock and sand.
TEST_F(AmountUpdaterTest, EveryImportedLocationWithEveryImportedMaterialIsStatedAndTheRestIsKept)
{
    domain::Location* road = nullptr;
    domain::Location* ramp = nullptr;
    domain::Location* quarry = nullptr;
    domain::Material* rock = nullptr;
    domain::Material* sand = nullptr;
    domain::Material* clay = nullptr;
    EditTarget([&] {
        road = &AddNamedLocation(Target(), "Road");
        ramp = &AddNamedLocation(Target(), "Ramp");
        quarry = &AddNamedLocation(Target(), "Quarry");
        rock = &AddNamedMaterial(Target(), "Rock");
        sand = &AddNamedMaterial(Target(), "Sand");
        clay = &AddNamedMaterial(Target(), "Clay");
        // One task for each outcome: the sand at the road is cleared, the clay stays because its
        // material is not imported, and the rock at the quarry stays because its location is not.
        AddIntervalTask(Target(), *sand, *road, 0.0, 100.0, 4.0);
        AddIntervalTask(Target(), *clay, *road, 0.0, 100.0, 2.0);
        AddIntervalTask(Target(), *rock, *quarry, 0.0, 100.0, 3.0);
    });
    // The road and the sand both occur among the imported keys, but never
    // together: the import states no sand at the road, which clears it.
    // Clay and the quarry occur in no key and keep their tasks.
    ImportedAmounts amounts;
    amounts[{road, rock}] = MakeStretchIntervals({{0.0, 50.0, 1.0}});
    amounts[{ramp, sand}] = MakeStretchIntervals({{0.0, 50.0, 1.0}});
    EditTarget([&] { UpdateAmounts(Target(), amounts); });
    EXPECT_TRUE(TaskStretches(Target(), *road, *sand).empty());
    // No rock task stood at the road before, so this stretch belongs to a newly made task.
    EXPECT_EQ(TaskStretches(Target(), *road, *rock), std::vector<AmountStretches>({{{0.0, 50.0, 1.0}}}));
    EXPECT_EQ(TaskStretches(Target(), *ramp, *sand), std::vector<AmountStretches>({{{0.0, 50.0, 1.0}}}));
    EXPECT_EQ(TaskStretches(Target(), *road, *clay), std::vector<AmountStretches>({{{0.0, 100.0, 2.0}}}));
    EXPECT_EQ(TaskStretches(Target(), *quarry, *rock), std::vector<AmountStretches>({{{0.0, 100.0, 3.0}}}));
}

// The source densities sum to 1.5 + 0.5 = 2.0, and the two target tasks over the same stations
// then take 1.0 each.
TEST_F(AmountUpdaterTest, TheImportUnderTheUpdatePolicyRewritesMatchingTasks)
{
    AddRoadRockTasks({{{0.0, 100.0, 5.0}}, {{0.0, 100.0, 5.0}}});
    EditSource([&] {
        domain::Location& sourceRoad = AddNamedLocation(Source(), "Road");
        domain::Material& sourceRock = AddNamedMaterial(Source(), "Rock");
        // Two workspace tasks of one key add up.
        AddIntervalTask(Source(), sourceRock, sourceRoad, 0.0, 100.0, 1.5);
        AddIntervalTask(Source(), sourceRock, sourceRoad, 0.0, 100.0, 0.5);
    });
    // Taken after the source is filled and before the import, so that any change the import made
    // to the source would show.
    const std::string sourceBefore = m_source->Save();
    ImportSource(
        [](OstrelProjectImporter& importer) { importer.m_taskImportPolicy = OstrelProjectImporter::UPDATE_QUANTITIES; });
    EXPECT_EQ(TaskStretches(Target(), *m_road, *m_rock),
        std::vector<AmountStretches>({{{0.0, 100.0, 1.0}}, {{0.0, 100.0, 1.0}}}));
    EXPECT_EQ(m_source->Save(), sourceBefore) << "the workspace is only read";
}

// The failure must leave EditTarget as an exception and still leave no trace in the target.
TEST_F(AmountUpdaterTest, AFailingRunRolledBackLeavesTheTargetAsItWas)
{
    AddRoadRockTasks({{{0.0, 100.0, 5.0}}});
    // Saved after the setup, so the comparison covers the failed run alone.
    const std::string before = m_target->Save();
    ImportedAmounts amounts;
    // A negative imported amount is refused by the task it would go to.
    amounts[{m_road, m_rock}] = MakeStretchIntervals({{0.0, 100.0, -1.0}});
    EXPECT_THROW(EditTarget([&] { UpdateAmounts(Target(), amounts); }), domain::Exception);
    EXPECT_EQ(m_target->Save(), before);
}

} // namespace
} // namespace hl::importexport
