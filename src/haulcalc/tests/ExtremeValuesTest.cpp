// The linear program at amounts, costs and coefficients far outside real
// sites: Clp either solves it exactly enough or the pass fails with a clear
// error and no haul keeps an amount; nothing may stop the process. And
// facilities never pass material round a loop.

#include "HaulTestSupport.h"

#include "haulcalc/SimplexRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace hl::haulcalc::test {
namespace {

const std::string NumericFailureStart = "Linear programming model could not be solved accurately";

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

// Two cuts of the amount and two fills, the first taking one and a half
// times the amount, all to be hauled in full; hauls of the given costs.
struct TwoByTwoPass {
    TwoByTwoPass(const Materials& materials, double amount, double cost, const SimpleMaterial* fillMaterial = nullptr)
    {
        const SimpleMaterial& filled = fillMaterial ? *fillMaterial : materials.embankment;
        Cut& first = model.AddCut(materials.rock, 1, 0, 1);
        Cut& second = model.AddCut(materials.rock, 1, 0, 1);
        Fill& wide = model.AddFill(filled, 1, 0, 1);
        Fill& narrow = model.AddFill(filled, 1, 0, 1);
        first.SetRowMaximum(0, amount);
        second.SetRowMaximum(0, amount);
        wide.SetRowMaximum(0, 1.5 * amount);
        narrow.SetRowMaximum(0, amount);
        first.AddHaul(0, 0, wide, 0, cost, 1, {});
        first.AddHaul(0, 0, narrow, 0, 2 * cost, 1, {});
        second.AddHaul(0, 0, wide, 0, 3 * cost, 1, {});
        second.AddHaul(0, 0, narrow, 0, cost, 1, {});
    }

    Model model;
};

TEST(ExtremeValues, RealAmountsAndCostsSolveAsBefore)
{
    Materials materials;
    TwoByTwoPass pass(materials, 1000, 100);
    const auto hauls = pass.model.Solve(nullptr);
    ASSERT_EQ(hauls.size(), 2u);
    EXPECT_NEAR(pass.model.GetTotalCost(), 1000 * 100 + 1000 * 100, 1e-6);
}

// Each case fails its pass with the expected start of a message; the pass
// leaves no amount behind.
TEST(ExtremeValues, ModelsBeyondWhatClpSolvesFailClearly)
{
    struct Case {
        std::string name;
        double amount;
        double cost;
        double fillCoefficient;
        std::string error;
    };
    const Case cases[] = {
        // Clp calls a point optimal that overfills the first cut by half.
        {"amount 1e20", 1e20, 100, 1.0, NumericFailureStart},
        {"amount 1e25", 1e25, 100, 1.0, NumericFailureStart},
        // Clp reads these as no bounds at all, or stops the process.
        {"amount 1e30", 1e30, 100, 1.0, "Linear programming model has an amount of 1e+30"},
        {"amount 1e300", 1e300, 100, 1.0, "Linear programming model has an amount of 1e+300"},
        {"infinite amount", std::numeric_limits<double>::infinity(), 100, 1.0,
            "Linear programming model has an amount of inf"},
        // The slack would cost more than Clp takes.
        {"cost 2.5e24", 1000, 2.5e24, 1.0, "Linear programming model has a haul cost of"},
        {"infinite cost", 1000, std::numeric_limits<double>::infinity(), 1.0,
            "Linear programming model has a haul cost of inf"},
        // Clp calls these infeasible though no haul at all is a solution.
        {"cost 1e20", 1000, 1e20, 1.0, NumericFailureStart},
        {"coefficient 1e30", 1000, 100, 1e30, NumericFailureStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Materials materials;
        SimpleMaterial heavy;
        heavy.AddSource(materials.rock, c.fillCoefficient);
        TwoByTwoPass pass(materials, c.amount, c.cost, &heavy);
        const std::string error = ErrorOf([&] { pass.model.Solve(nullptr); });
        EXPECT_TRUE(StartsWith(error, c.error)) << error;
        for (Task* task : pass.model.GetTasks()) {
            for (const auto& haul : task->GetOutgoingHauls()) {
                EXPECT_EQ(haul->GetAmount(), 0);
            }
        }
    }
}

// A stockpile makes 1.2 of every unit of rock it keeps: two or three
// stockpiles hauling to each other in a loop would make rock from nothing.
// The candidate that closes a loop is not made; others are.
TEST(ExtremeValues, FacilitiesNeverHaulRoundALoop)
{
    Materials materials;
    Model model;
    Facility& first = model.AddFacility(materials.stockpile, 0, 1);
    Facility& second = model.AddFacility(materials.stockpile, 0, 1);
    Facility& third = model.AddFacility(materials.stockpile, 0, 1);
    const auto haul = [&](Facility& from, Facility& to) {
        return from.AddHaul(0, to, materials.rock, materials.rock, 1, 1, {});
    };
    EXPECT_TRUE(haul(first, second));
    EXPECT_TRUE(haul(first, second)) << "a second candidate in the same direction";
    EXPECT_FALSE(haul(second, first));
    EXPECT_TRUE(haul(second, third));
    EXPECT_FALSE(haul(third, first)) << "three facilities";
    EXPECT_FALSE(haul(third, second));
    EXPECT_TRUE(haul(first, third)) << "no loop: first feeds third on two paths";

    // A new pass starts without the former candidates.
    for (Task* task : model.GetTasks()) {
        task->Clear();
    }
    EXPECT_TRUE(haul(third, first));
    EXPECT_FALSE(haul(first, third));
}

} // namespace
} // namespace hl::haulcalc::test
