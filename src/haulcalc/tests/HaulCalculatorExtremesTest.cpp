// The haul calculator on plans with amounts, offsets and resolutions far
// outside real sites, and on stockpiles that could pass material round a
// loop: a clear error that names its cause and leaves the project as it
// was, or a plan that delivers no more than its sources can supply.

#include "HaulPlan.h"
#include "SampleProject.h"

#include "domain/Haul.h"
#include "haulcalc/HaulCalculator.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

Task& NamedTaskOf(HaulPlan& plan, Task& task, const std::string& name)
{
    plan.GetDocument().Edit("Name", [&] { task.SetName(name); });
    return task;
}

void CalculateHaulsOf(HaulPlan& plan)
{
    haulcalc::HaulCalculator calculator(plan.GetProject(), *plan.GetProject().rootTask());
    std::atomic<bool> cancel(false);
    calculator.Calculate(cancel);
}

// Each case sets up an extreme plan; the calculation fails with an error
// holding the text, and the project saves as before.
TEST(HaulCalculatorExtremes, RefusesWhatTheLinearProgramCannotHold)
{
    struct Case {
        std::string name;
        double cutAmount;
        double fillAmount;
        std::function<void(HaulPlan&, Task& cut)> setUp;
        std::string error;
    };
    const auto nothingMore = [](HaulPlan&, Task&) {};
    const Case cases[] = {
        {"amount 1e300", 1e300, 1000, nothingMore, "Task 'Cut' has an amount of 1e+300 to haul"},
        {"infinite amount", std::numeric_limits<double>::infinity(), 1000, nothingMore,
            "Task 'Cut' has an amount of inf to haul"},
        {"route cost 2.5e24", 1000, 1000, [](HaulPlan& plan, Task& cut) { plan.Set(cut, "offset", 2.5e24); },
            "The route from 'Cut' to 'Fill' costs"},
        {"station resolution 1e12", 1000, 1000,
            [](HaulPlan& plan, Task&) { plan.Set(plan.GetProject(), "stationResolution", 1e12); },
            "HaulCalculator: station resolution out of range"},
        // Clp calls a point optimal that overfills a fill.
        {"amounts 1e20", 1e20, 1.5e20,
            [](HaulPlan& plan, Task&) {
                plan.AddTask(plan.rock, 1000, 1100, 1e20);
                plan.AddTask(plan.fill, 1800, 1900, 1e20);
            },
            "Linear programming model could not be solved accurately"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HaulPlan plan;
        plan.Set(plan.GetProject(), "stationResolution", 0.0);
        Task& cut = NamedTaskOf(plan, plan.AddTask(plan.rock, 0, 100, c.cutAmount), "Cut");
        NamedTaskOf(plan, plan.AddTask(plan.fill, 200, 300, c.fillAmount), "Fill");
        c.setUp(plan, cut);
        const std::string before = plan.GetDocument().Save();
        const std::string error = utils::test::ThrownText([&] { CalculateHaulsOf(plan); });
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(plan.GetDocument().Save(), before);
    }
}

// Rock cut 500, stockpiles that keep rock as rock and make 1.2 of each unit,
// and a fill that wants far more than the cut gives. Through the
// stockpiles along paths without a loop the fill can get at most
// 500 x 1.2^n with n stockpiles; passing rock round a loop of stockpiles
// would make more from nothing.
TEST(HaulCalculatorExtremes, StockpilesMakeNoMaterialByPassingItRound)
{
    for (const int stockpiles : {2, 3}) {
        SCOPED_TRACE(stockpiles);
        HaulPlan plan;
        Material& stockpile = plan.GetNetwork().AddMaterial();
        plan.GetDocument().Edit("Stockpile", [&] { stockpile.AddOrUpdateRefining(plan.rock, plan.rock, 1.2); });
        plan.Set(plan.GetProject(), "stationResolution", 0.0);
        plan.AddTask(plan.rock, 0, 100, 500);
        std::set<const Task*> facilities;
        for (int i = 0; i < stockpiles; ++i) {
            facilities.insert(&plan.AddTask(stockpile, 400 + 300 * i, 500 + 300 * i, 0));
        }
        Task& fill = plan.AddTask(plan.fill, 1500, 1600, 3000);
        CalculateHaulsOf(plan);

        double delivered = 0;
        std::map<const Task*, std::set<const Task*>> feeds;
        for (const Haul* haul : FindObjects<Haul>(plan.GetDocument().GetManager())) {
            if (haul->destination() == &fill) {
                delivered += haul->quantity();
            }
            if (facilities.contains(haul->source()) && facilities.contains(haul->destination())) {
                feeds[haul->source()].insert(haul->destination());
            }
        }
        EXPECT_GT(delivered, 500);
        EXPECT_LE(delivered, 500 * std::pow(1.2, stockpiles) + 1e-6);
        // No stockpile gets back what it passed on.
        for (const Task* start : facilities) {
            std::vector<const Task*> toVisit(feeds[start].begin(), feeds[start].end());
            std::set<const Task*> seen;
            while (!toVisit.empty()) {
                const Task* next = toVisit.back();
                toVisit.pop_back();
                EXPECT_NE(next, start);
                if (seen.insert(next).second) {
                    toVisit.insert(toVisit.end(), feeds[next].begin(), feeds[next].end());
                }
            }
        }
    }
}

} // namespace
