#include "HaulTestSupport.h"

#include "haulcalc/SimplexRunner.h"
#include "utils/Exception.h"

#include <ClpSimplex.hpp>
#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <limits>

namespace hl::haulcalc::test {
namespace {

// Runs the constraint building and closure finding of Solve, then builds the
// runner of closure 0 without solving.
std::unique_ptr<SimplexRunner> BuildFirstClosure(Model& model)
{
    for (Task* task : model.GetTasks()) {
        task->MakeConstraints();
    }
    model.FindClosures();
    return std::make_unique<SimplexRunner>(model.GetTasks(0));
}

class ModelTest : public ::testing::Test {
protected:
    Materials materials;
    Model model;
};

TEST_F(ModelTest, PassWithoutCandidatesSolvesNothing)
{
    Cut& cut = model.AddCut(materials.rock, 1, 0, 1);
    Fill& fill = model.AddFill(materials.embankment, 1, 0, 1);
    cut.SetRowMaximum(0, 3);
    fill.SetRowMaximum(0, 3);
    EXPECT_TRUE(model.Solve(nullptr).empty());
    EXPECT_EQ(model.GetClosureCount(), 0);
    EXPECT_FALSE(cut.GetClosure());
    EXPECT_EQ(model.GetTotalCost(), 0);
}

TEST_F(ModelTest, TasksComeCutsFillsFacilitiesThenByClosure)
{
    Fill& fill = model.AddFill(materials.embankment, 1, 0, 1);
    Facility& crusher = model.AddFacility(materials.crusher, 0, 1);
    Cut& first = model.AddCut(materials.rock, 1, 0, 1);
    Cut& second = model.AddCut(materials.rock, 1, 0, 1);
    Fill& base = model.AddFill(materials.base, 1, 0, 1);
    EXPECT_EQ(model.GetTasks(), (std::vector<Task*>{&first, &second, &fill, &base, &crusher}));

    ASSERT_TRUE(second.AddHaul(0, 0, crusher, materials.aggregate, 1, 1, {}));
    ASSERT_TRUE(crusher.AddHaul(0, base, 0, materials.aggregate, 1, 1, {}));
    ASSERT_TRUE(first.AddHaul(0, 0, fill, 0, 1, 1, {}));
    model.FindClosures();
    EXPECT_EQ(model.GetClosureCount(), 2);
    EXPECT_EQ(model.GetTasks(0), (std::vector<Task*>{&first, &fill}));
    EXPECT_EQ(model.GetTasks(1), (std::vector<Task*>{&second, &base, &crusher}));
}

// Neither end must be hauled: both rows are bounds, there is no row, and
// nothing is worth moving.
TEST_F(ModelTest, SingleHaulRowsBecomeColumnBounds)
{
    Cut& cut = model.AddCut(materials.rock, 1, 0, 1);
    Fill& fill = model.AddFill(materials.lightFill, 1, 0, 1);
    cut.SetMustHaulAll(false);
    fill.SetMustHaulAll(false);
    cut.SetRowMaximum(0, 10);
    fill.SetRowMaximum(0, 4); // light fill takes 0.1 of rock
    ASSERT_TRUE(cut.AddHaul(0, 0, fill, 0, 2, 2, {}));

    const auto runner = BuildFirstClosure(model);
    EXPECT_EQ(runner->GetRowCount(), 0);
    EXPECT_EQ(runner->GetHaulCount(), 1);
    EXPECT_EQ(runner->GetSlackCount(), 0);
    const Haul& haul = *cut.GetOutgoingHauls()[0];
    EXPECT_EQ(haul.GetIndex(), 0);
    EXPECT_EQ(haul.GetSimplexMinimum(), 0);
    EXPECT_DOUBLE_EQ(haul.GetSimplexMaximum(), 10); // min(10, 4 / 0.1)
    EXPECT_TRUE(runner->Run().empty());
    EXPECT_EQ(haul.GetAmount(), 0);
}

// One haul from a cut that need not be hauled to a must-haul fill. The haul
// takes the smaller remainder, unless the fill's coefficient makes a unit of
// fill dearer than its slack (5 x largest cost + 1) or the amount is no more
// than a millionth.
TEST_F(ModelTest, OneHaulToAMustHaulFill)
{
    struct Case {
        double coeff;
        double cut;
        double fill;
        double expected; // 0: no haul
    };
    const Case cases[] = {
        {1.0, 10, 4, 4},
        {1.0, 3, 4, 3},
        {0.1, 100, 1, 0},
        {0.2, 100, 1, 5},
        {1.0, 10, 1e-6, 0},
        {1.0, 10, 1.1e-6, 1.1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.coeff << " " << c.cut << " " << c.fill);
        Materials local(c.coeff);
        Model pass;
        Cut& cut = pass.AddCut(local.rock, 1, 0, 1);
        Fill& fill = pass.AddFill(local.lightFill, 1, 0, 1);
        cut.SetMustHaulAll(false);
        cut.SetRowMaximum(0, c.cut);
        fill.SetRowMaximum(0, c.fill);
        ASSERT_TRUE(cut.AddHaul(0, 0, fill, 0, 7, 7, {}));
        const std::vector<Haul*> hauls = pass.Solve(nullptr);
        ASSERT_EQ(hauls.size(), c.expected > 0 ? 1U : 0U);
        if (c.expected > 0) {
            EXPECT_NEAR(hauls[0]->GetAmount(), c.expected, 1e-9 * c.expected);
        }
        EXPECT_NEAR(pass.GetTotalCost(), 7 * c.expected, 1e-9 * c.expected);
    }
}

TEST_F(ModelTest, SlackColumnsFollowTheHaulsAtPenaltyCost)
{
    struct Case {
        double cost1;
        double cost2;
        double slackCost;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{2, 3, 16}}) {
        Model pass;
        Cut& cut = pass.AddCut(materials.rock, 2, 0, 1);
        Fill& fill = pass.AddFill(materials.embankment, 1, 0, 1);
        fill.SetRowMaximum(0, 5);
        cut.SetRowMaximum(1, 6);
        ASSERT_TRUE(cut.AddHaul(0, 0, fill, 0, c.cost1, 1, {}));
        ASSERT_TRUE(cut.AddHaul(1, 0, fill, 0, c.cost2, 1, {}));
        const auto runner = BuildFirstClosure(pass);
        // Cut row 1 holds one haul but must be hauled: a row with slack.
        EXPECT_EQ(runner->GetRowCount(), 2);
        EXPECT_EQ(runner->GetSlackCount(), 2);
        const ClpSimplex& simplex = runner->GetSimplex();
        ASSERT_EQ(simplex.numberColumns(), 4);
        EXPECT_EQ(simplex.objective()[0], c.cost1);
        EXPECT_EQ(simplex.objective()[1], c.cost2);
        EXPECT_EQ(simplex.objective()[2], c.slackCost);
        EXPECT_EQ(simplex.objective()[3], c.slackCost);
        // The cut's rows come before the fill's.
        EXPECT_EQ(simplex.getRowLower()[0], 6);
        EXPECT_EQ(simplex.getRowUpper()[0], 6);
        EXPECT_EQ(simplex.getRowLower()[1], 5);
        EXPECT_EQ(simplex.getRowUpper()[1], 5);
    }
}

// One slot: what the crusher makes must all leave, so the base's demand
// pulls the rock through it.
TEST_F(ModelTest, FacilityDeliversWhatItMakes)
{
    Cut& rock = model.AddCut(materials.rock, 1, 0, 1);
    Facility& crusher = model.AddFacility(materials.crusher, 0, 1);
    Fill& base = model.AddFill(materials.base, 1, 0, 1);
    rock.SetMustHaulAll(false);
    rock.SetRowMaximum(0, 100);
    crusher.SetMustHaulAll(false);
    base.SetRowMaximum(0, 8);
    ASSERT_TRUE(rock.AddHaul(0, 0, crusher, materials.aggregate, 2, 2, {}));
    ASSERT_TRUE(crusher.AddHaul(0, base, 0, materials.aggregate, 3, 3, {}));
    const std::vector<Haul*> hauls = model.Solve(nullptr);
    ASSERT_EQ(hauls.size(), 2U);
    EXPECT_NEAR(rock.GetOutgoingHauls()[0]->GetAmount(), 10, 1e-9);
    EXPECT_NEAR(crusher.GetOutgoingHauls()[0]->GetAmount(), 8, 1e-9);
    EXPECT_NEAR(model.GetTotalCost(), 2 * 10 + 3 * 8, 1e-9);
}

// A stockpile over two slots delivers in a slot at most what it has received
// up to that slot (times 1.2), and at most its output capacity.
TEST_F(ModelTest, FacilityDeliversOnlyWhatItHasReceived)
{
    struct Case {
        int cutSlot;
        int fillSlot;
        std::optional<double> outputMaximum;
        double delivered;
    };
    const Case cases[] = {
        {0, 1, std::nullopt, 12},
        {1, 1, std::nullopt, 12},
        {1, 0, std::nullopt, 0},
        {0, 1, 5.0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cutSlot << " " << c.fillSlot);
        Model pass;
        Cut& cut = pass.AddCut(materials.rock, 1, c.cutSlot, 1);
        Facility& stockpile = pass.AddFacility(materials.stockpile, 0, 2);
        Fill& fill = pass.AddFill(materials.embankment, 1, c.fillSlot, 1);
        cut.SetMustHaulAll(false);
        cut.SetRowMaximum(0, 100);
        fill.SetRowMaximum(0, 12);
        if (c.outputMaximum) {
            stockpile.SetOutputTimeSlotMaximum(c.fillSlot, materials.rock, *c.outputMaximum);
        }
        ASSERT_TRUE(cut.AddHaul(0, c.cutSlot, stockpile, materials.rock, 1, 1, {}));
        ASSERT_TRUE(stockpile.AddHaul(c.fillSlot, fill, 0, materials.rock, 1, 1, {}));
        pass.Solve(nullptr);
        EXPECT_NEAR(cut.GetOutgoingHauls()[0]->GetAmount(), c.delivered / 1.2, 1e-9);
        EXPECT_NEAR(stockpile.GetOutgoingHauls()[0]->GetAmount(), c.delivered, 1e-9);
    }
}

// A stockpile that hauled to itself would turn 1 unit into 1.2 and feed the
// fill from nothing. Such a haul is never made, so the fill's slack stays.
TEST_F(ModelTest, FacilityNeverFeedsItself)
{
    Facility& stockpile = model.AddFacility(materials.stockpile, 0, 1);
    Fill& fill = model.AddFill(materials.embankment, 1, 0, 1);
    fill.SetRowMaximum(0, 10);
    EXPECT_FALSE(stockpile.AddHaul(0, stockpile, materials.rock, materials.rock, 0, 0, {}));
    ASSERT_TRUE(stockpile.AddHaul(0, fill, 0, materials.rock, 1, 1, {}));
    EXPECT_TRUE(stockpile.GetIncomingHauls().empty());
    EXPECT_TRUE(model.Solve(nullptr).empty());
    EXPECT_EQ(model.GetTotalCost(), 0);
}

TEST_F(ModelTest, ResetCarriesTheRemaindersToTheNextPass)
{
    Cut& cut = model.AddCut(materials.rock, 1, 0, 1);
    Fill& near = model.AddFill(materials.embankment, 1, 0, 1);
    Fill& far = model.AddFill(materials.embankment, 1, 0, 1);
    Facility& crusher = model.AddFacility(materials.crusher, 0, 1);
    Fill& base = model.AddFill(materials.base, 1, 0, 1);
    cut.SetRowMaximum(0, 10);
    cut.SetTimeSlotMaximum(0, 9);
    near.SetRowMaximum(0, 4);
    far.SetRowMaximum(0, 20);
    crusher.SetMustHaulAll(false);
    crusher.SetRowMaximum(0, 5);
    crusher.SetOutputTimeSlotMaximum(0, materials.aggregate, 3.5);
    base.SetRowMaximum(0, 2);
    ASSERT_TRUE(cut.AddHaul(0, 0, near, 0, 1, 1, {}));
    ASSERT_TRUE(cut.AddHaul(0, 0, crusher, materials.aggregate, 5, 5, {}));
    ASSERT_TRUE(crusher.AddHaul(0, base, 0, materials.aggregate, 1, 1, {}));
    ASSERT_EQ(model.Solve(nullptr).size(), 3U);
    EXPECT_NEAR(model.GetTotalCost(), 4 + 5 * 2.5 + 2, 1e-9);

    model.Reset();
    EXPECT_EQ(model.GetClosureCount(), 0);
    for (Task* task : model.GetTasks()) {
        EXPECT_TRUE(task->GetOutgoingHauls().empty());
        EXPECT_TRUE(task->GetIncomingHauls().empty());
        EXPECT_FALSE(task->GetClosure());
    }
    EXPECT_NEAR(*cut.GetRowMaximum(0), 3.5, 1e-9);
    EXPECT_NEAR(*cut.GetTimeSlotMaximum(0), 2.5, 1e-9);
    EXPECT_FALSE(near.HasRowCapacity(0));
    EXPECT_NEAR(*crusher.GetRowMaximum(0), 2.5, 1e-9);
    EXPECT_TRUE(crusher.HasOutputCapacity(0, materials.aggregate));
    EXPECT_FALSE(base.HasRowCapacity(0));
    EXPECT_EQ(model.GetTotalCost(), 0);

    // The second pass can only move what the cut's slot has left.
    EXPECT_FALSE(cut.AddHaul(0, 0, near, 0, 1, 1, {}));
    ASSERT_TRUE(cut.AddHaul(0, 0, far, 0, 1, 1, {}));
    const std::vector<Haul*> hauls = model.Solve(nullptr);
    ASSERT_EQ(hauls.size(), 1U);
    EXPECT_NEAR(hauls[0]->GetAmount(), 2.5, 1e-9);
}

TEST_F(ModelTest, CancelBeforeSolvingThrows)
{
    Cut& cut = model.AddCut(materials.rock, 1, 0, 1);
    Fill& fill = model.AddFill(materials.embankment, 1, 0, 1);
    fill.SetRowMaximum(0, 1);
    ASSERT_TRUE(cut.AddHaul(0, 0, fill, 0, 1, 1, {}));
    std::atomic<bool> cancel = true;
    EXPECT_THROW(model.Solve(&cancel), utils::UserCancelledException);
    EXPECT_EQ(model.GetTotalCost(), 0);
    cancel = false;
    EXPECT_EQ(model.Solve(&cancel).size(), 1U);
}

// One closure whose haul of negative cost runs away next to one that solves:
// the failure comes out of Solve on the calling thread, whatever the thread
// count, and the pass leaves no amounts behind.
TEST_F(ModelTest, FailedClosureFailsTheWholePass)
{
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        omp_set_num_threads(threads);
        Model pass;
        Cut& good = pass.AddCut(materials.rock, 1, 0, 1);
        Fill& goodFill = pass.AddFill(materials.embankment, 1, 0, 1);
        goodFill.SetRowMaximum(0, 5);
        ASSERT_TRUE(good.AddHaul(0, 0, goodFill, 0, 1, 1, {}));

        Cut& bad = pass.AddCut(materials.rock, 1, 0, 1);
        Fill& bounded = pass.AddFill(materials.embankment, 1, 0, 1);
        Fill& open = pass.AddFill(materials.embankment, 1, 0, 1);
        bounded.SetRowMaximum(0, 5);
        ASSERT_TRUE(bad.AddHaul(0, 0, bounded, 0, 1, 1, {}));
        ASSERT_TRUE(bad.AddHaul(0, 0, open, 0, -1, 1, {}));

        EXPECT_EQ(ErrorOf([&] { pass.Solve(nullptr); }), "Calculation could not be proven optimal.");
        EXPECT_EQ(pass.GetClosureCount(), 2);
        EXPECT_EQ(pass.GetTotalCost(), 0);
    }
    omp_set_num_threads(omp_get_num_procs());
}

} // namespace
} // namespace hl::haulcalc::test
