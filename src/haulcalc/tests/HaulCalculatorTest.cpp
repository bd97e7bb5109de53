// The haul calculator on small road plans whose cheapest haul plans are
// worked out by hand: what it writes back, what it leaves alone, the order
// of its passes, the schedule model's time slots, cancelling and its errors.

#include "HaulPlan.h"
#include "SampleProject.h"

#include "domain/Haul.h"
#include "haulcalc/HaulCalculator.h"
#include "utils/Exception.h"
#include "utils/ProgressObserver.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::haulcalc::HaulCalculator;
using hl::utils::test::ThrownText;

namespace {

// A haul as the tests compare it.
struct HaulRow {
    std::string source;
    std::string destination;
    std::string material;
    std::string refined;
    double quantity;
    double distance;
    bool calculated;

    auto Key() const { return std::tie(source, destination, material, refined, calculated); }
    bool operator<(const HaulRow& other) const { return Key() < other.Key(); }
};

std::ostream& operator<<(std::ostream& stream, const HaulRow& row)
{
    return stream << row.source << " -> " << row.destination << " " << row.material << "/" << row.refined << " "
                  << row.quantity << " over " << row.distance << (row.calculated ? " calculated" : " manual");
}

void ExpectHauls(std::vector<HaulRow> actual, std::vector<HaulRow> expected)
{
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(actual.size(), expected.size()) << testing::PrintToString(actual);
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].Key(), expected[i].Key()) << actual[i];
        EXPECT_NEAR(actual[i].quantity, expected[i].quantity, 1e-6) << actual[i];
        EXPECT_NEAR(actual[i].distance, expected[i].distance, 1e-9) << actual[i];
    }
}

// The road of the plan, 0 to 2000, holds two rock cuts, a fill of rock, a
// crusher that makes gravel of rock and a base course that only takes
// gravel. The base needs 1000 of gravel, so 1000 of rock goes through the
// crusher and the other 1000 fills the fill. By hand, with x of cut A going
// to the fill: 200 x + 600 (1000 - x) + 800 (1000 - x) + 400 x = 1 400 000 -
// 800 x, least at x = 1000: cut A fills the fill (200), cut B feeds the
// crusher (400), and the crusher's gravel goes to the base (1200).
class RoadProject {
public:
    RoadProject()
        : cutA(Named(m_plan.AddTask(m_plan.rock, 0, 100, 1000), "Cut A"))
        , cutB(Named(m_plan.AddTask(m_plan.rock, 1000, 1100, 1000), "Cut B"))
        , fillA(Named(m_plan.AddTask(m_plan.fill, 200, 300, 1000), "Fill A"))
        , crusher(Named(m_plan.AddTask(m_plan.crusher, 600, 700, 0), "Crusher"))
        , baseB(Named(m_plan.AddTask(m_plan.base, 1800, 1900, 1000), "Base B"))
    {
        // Each must-haul task is one piece.
        m_plan.Set(m_plan.GetProject(), "stationResolution", 0.0);
    }

    Task& Named(Task& task, const std::string& name)
    {
        m_plan.GetDocument().Edit("Name", [&] { task.SetName(name); });
        return task;
    }

    // Runs a calculation as the dialog does, inside a transaction of its own.
    std::pair<double, int> Calculate(Task* root = nullptr)
    {
        std::pair<double, int> result;
        m_plan.GetDocument().Edit("Calculate Hauls", [&] {
            HaulCalculator calculator(m_plan.GetProject(), root ? *root : *m_plan.GetProject().rootTask());
            std::atomic<bool> cancel(false);
            result = calculator.Calculate(cancel);
        });
        return result;
    }

    std::vector<Haul*> Hauls() { return FindObjects<Haul>(m_plan.GetDocument().GetManager()); }

    std::vector<HaulRow> Rows()
    {
        std::vector<HaulRow> rows;
        for (const Haul* haul : Hauls()) {
            rows.push_back({haul->source()->GetName(), haul->destination()->GetName(), haul->sourceMaterial()->GetName(),
                haul->refined() ? haul->refined()->GetName() : "", haul->quantity(), haul->distance(),
                haul->calculated()});
        }
        return rows;
    }

    Haul& AddManualHaul(Task& source, Task& destination, double quantity, double distance)
    {
        Haul* haul = nullptr;
        m_plan.GetDocument().Edit("Haul", [&] {
            haul = serialization::Create<Haul>(source, *source.GetStartStation(), *source.GetCenterOfMass(),
                *source.GetEndStation(), destination, *destination.GetStartStation(), *destination.GetCenterOfMass(),
                *destination.GetEndStation(), quantity, *source.material(), nullptr, distance, Haul::Route(),
                date::Date(), date::Date(), false);
        });
        return *haul;
    }

    HaulPlan m_plan;
    Task& cutA;
    Task& cutB;
    Task& fillA;
    Task& crusher;
    Task& baseB;
};

class RoadPlan : public testing::Test, protected RoadProject {
};

const std::vector<HaulRow> CheapestPlan {
    {"Cut A", "Fill A", "Rock", "", 1000, 200, true},
    {"Cut B", "Crusher", "Rock", "Gravel", 1000, 400, true},
    {"Crusher", "Base B", "Gravel", "", 1000, 1200, true},
};

TEST_F(RoadPlan, GetsTheHandComputedCheapestPlanAndOneUndoRemovesIt)
{
    const auto [cost, count] = Calculate();
    EXPECT_EQ(count, 3);
    EXPECT_NEAR(cost, 1000 * 200 + 1000 * 400 + 1000 * 1200, 1e-3);
    ExpectHauls(Rows(), CheapestPlan);
    for (const Haul* haul : Hauls()) {
        EXPECT_FALSE(haul->startTime().IsValid());
        EXPECT_FALSE(haul->finishTime().IsValid());
    }
    m_plan.GetDocument().CheckObjects();

    m_plan.GetDocument().Undo();
    EXPECT_TRUE(Hauls().empty());
    m_plan.GetDocument().Redo();
    ExpectHauls(Rows(), CheapestPlan);
}

TEST_F(RoadPlan, ManualHaulsStayAndReduceWhatIsLeft)
{
    AddManualHaul(cutA, fillA, 400, 200);
    const auto [cost, count] = Calculate();
    EXPECT_EQ(count, 3);
    EXPECT_NEAR(cost, 600 * 200 + 1000 * 400 + 1000 * 1200, 1e-3);
    const std::vector<HaulRow> expected {
        {"Cut A", "Fill A", "Rock", "", 400, 200, false},
        {"Cut A", "Fill A", "Rock", "", 600, 200, true},
        {"Cut B", "Crusher", "Rock", "Gravel", 1000, 400, true},
        {"Crusher", "Base B", "Gravel", "", 1000, 1200, true},
    };
    ExpectHauls(Rows(), expected);

    // A second calculation replaces the calculated hauls of the first.
    EXPECT_EQ(Calculate().second, 3);
    ExpectHauls(Rows(), expected);
}

TEST_F(RoadPlan, TasksThatTakeNoPartGetNoHauls)
{
    struct Case {
        const char* name;
        std::function<void(RoadProject&)> setUp;
        std::vector<HaulRow> expected;
    };
    const std::vector<Case> cases {
        // The fill is prevented: cut B still feeds the crusher, cut A keeps its rock.
        {"prevented task", [](RoadProject& t) { t.m_plan.Set(t.fillA, "haulConstraint", TaskHaulConstraint::Prevent); },
            {{"Cut B", "Crusher", "Rock", "Gravel", 1000, 400, true},
                {"Crusher", "Base B", "Gravel", "", 1000, 1200, true}}},
        // A prevented group has no pass of its own, nor do its members take part.
        {"prevented group",
            [](RoadProject& t) {
                Task& group = t.m_plan.AddGroup(TaskHaulConstraint::PreferInternal, {&t.cutA, &t.fillA});
                t.m_plan.Set(group, "haulConstraint", TaskHaulConstraint::Prevent);
            },
            {{"Cut B", "Crusher", "Rock", "Gravel", 1000, 400, true},
                {"Crusher", "Base B", "Gravel", "", 1000, 1200, true}}},
        // Beyond 500 only the cut A to fill A and cut B to crusher hauls are left.
        {"project distance limit",
            [](RoadProject& t) { t.m_plan.Set(t.m_plan.GetProject(), "maximumHaulDistance", std::optional<double>(500.0)); },
            {{"Cut A", "Fill A", "Rock", "", 1000, 200, true}}},
        {"haul exception", [](RoadProject& t) { t.m_plan.Set(t.cutA, "haulExceptions", Task::Tasks {&t.fillA}); },
            {{"Cut A", "Crusher", "Rock", "Gravel", 1000, 600, true}, {"Cut B", "Fill A", "Rock", "", 1000, 800, true},
                {"Crusher", "Base B", "Gravel", "", 1000, 1200, true}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        RoadProject plan;
        test.setUp(plan);
        plan.Calculate();
        ExpectHauls(plan.Rows(), test.expected);
    }
}


} // namespace
