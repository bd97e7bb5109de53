// The haul calculator on small road plans whose cheapest haul plans are
// worked out by hand: what it writes back, what it leaves alone, the order
// of its passes, the schedule model's time slots, cancelling and its errors.

#include "HaulPlan.h"
#include "SampleProject.h"

#include "domain/Haul.h"
#include "domain/Resource.h"
#include "haulcalc/HaulCalculator.h"
#include "haulcalc/SimpleMaterial.h"
#include "utils/Exception.h"
#include "utils/ProgressObserver.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <optional>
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

const date::Date Monday(2024, 5, 6);
const date::Date Saturday = Monday + date::TimeDuration::FromSeconds(5 * 24 * 3600);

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

    // Every task runs from Monday to Saturday around the clock; the schedule
    // model at day resolution.
    void UseScheduleForTheWeek()
    {
        for (Task* task : {&cutA, &cutB, &fillA, &crusher, &baseB}) {
            m_plan.Set(*task, "calendar", m_plan.GetProject().nullCalendar());
            m_plan.Set(*task, "startTime", Monday);
            m_plan.Set(*task, "finishTime", Saturday);
        }
        m_plan.Set(m_plan.GetProject(), "useSchedule", true);
        m_plan.Set(m_plan.GetProject(), "timeResolution", date::Interval::Day);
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

// All tasks run Monday to Saturday: one time slot holds the whole work, so
// the schedule model finds the plan model's hauls, dated with that slot.
TEST_F(RoadPlan, ScheduleModelWithOneSlotFindsTheSamePlan)
{
    UseScheduleForTheWeek();
    const auto [cost, count] = Calculate();
    EXPECT_EQ(count, 3);
    EXPECT_NEAR(cost, 1000 * 200 + 1000 * 400 + 1000 * 1200, 1e-3);
    ExpectHauls(Rows(), CheapestPlan);
    for (const Haul* haul : Hauls()) {
        EXPECT_EQ(haul->startTime(), Monday);
        EXPECT_EQ(haul->finishTime(), Saturday);
    }
}

// The crusher's machine makes 500 of gravel over the five days: the base
// gets only that, and the crusher takes only as much rock as it passes on.
TEST_F(RoadPlan, FacilityOutputIsCappedByItsProductionRates)
{
    m_plan.GetDocument().Edit("Crusher machine", [&] {
        auto* machine = serialization::Create<Resource>(static_cast<Object*>(&m_plan.GetProject()));
        machine->SetProductionRate(m_plan.gravel, 500.0 / (5 * 24 * 3600));
        crusher.SetResourceUnits(*machine, 1.0);
    });
    UseScheduleForTheWeek();
    Calculate();
    ExpectHauls(Rows(),
        {
            {"Cut A", "Fill A", "Rock", "", 1000, 200, true},
            {"Cut B", "Crusher", "Rock", "Gravel", 500, 400, true},
            {"Crusher", "Base B", "Gravel", "", 500, 1200, true},
        });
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


// Sets the cancel flag at the nth progress report of the calculation.
class CancelAtReport : public utils::ProgressObserver {
public:
    CancelAtReport(std::atomic<bool>& flag, int report)
        : m_flag(flag)
        , m_report(report)
    {
    }

    void OnProgress(double fraction) override
    {
        m_fractions.push_back(fraction);
        if (static_cast<int>(m_fractions.size()) == m_report) {
            m_flag = true;
        }
    }

    const std::vector<double>& GetFractions() const { return m_fractions; }

private:
    std::atomic<bool>& m_flag;
    int m_report;
    std::vector<double> m_fractions;
};

TEST_F(RoadPlan, CancelAtAnyPassLeavesTheProjectAsItWas)
{
    Calculate();
    AddManualHaul(cutB, fillA, 10, 800);
    const std::vector<HaulRow> before = Rows();
    // Reports: opening, model tasks, candidates, solved, applied.
    for (int report = 1; report <= 4; ++report) {
        SCOPED_TRACE(report);
        std::atomic<bool> cancel(false);
        CancelAtReport observer(cancel, report);
        // Without a transaction of the caller's the calculation's own is the only one.
        HaulCalculator calculator(m_plan.GetProject(), *m_plan.GetProject().rootTask());
        EXPECT_THROW(calculator.Calculate(cancel), utils::UserCancelledException);
        ExpectHauls(Rows(), before);
        m_plan.GetDocument().CheckObjects();
    }
}

TEST_F(RoadPlan, ReportsProgressAndMakesOneHistoryStepOfItsOwn)
{
    std::atomic<bool> cancel(false);
    CancelAtReport observer(cancel, -1);
    HaulCalculator calculator(m_plan.GetProject(), *m_plan.GetProject().rootTask());
    EXPECT_EQ(calculator.Calculate(cancel).second, 3);
    // The calculation's own reports come first, up to the whole; the
    // history's commit reports after them.
    const std::vector<double>& fractions = observer.GetFractions();
    const auto whole = std::find(fractions.begin(), fractions.end(), 1.0);
    ASSERT_NE(whole, fractions.end());
    EXPECT_GE(whole - fractions.begin(), 3);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), whole + 1));
    EXPECT_DOUBLE_EQ(fractions.front(), 0.0);
    ExpectHauls(Rows(), CheapestPlan);
    m_plan.GetDocument().Undo();
    EXPECT_TRUE(Hauls().empty());
}

TEST(HaulCalculation, NothingToHaulGivesNoHauls)
{
    HaulPlan plan;
    // A cut alone has nowhere to go; a task of no amount is no candidate.
    plan.AddTask(plan.rock, 0, 100, 0);
    for (bool useSchedule : {false, true}) {
        plan.Set(plan.GetProject(), "useSchedule", useSchedule);
        std::pair<double, int> result {-1, -1};
        plan.GetDocument().Edit("Calculate Hauls", [&] {
            HaulCalculator calculator(plan.GetProject(), *plan.GetProject().rootTask());
            std::atomic<bool> cancel(false);
            result = calculator.Calculate(cancel);
        });
        EXPECT_EQ(result, (std::pair<double, int>(0.0, 0))) << useSchedule;
        EXPECT_TRUE(FindObjects<Haul>(plan.GetDocument().GetManager()).empty());
    }
}

// Cut G would rather go to the nearby outside fill and cut O to fill G; with
// the group preferring internal hauls, fill G is served from cut G first.
TEST(HaulCalculation, PreferInternalGroupIsServedFirst)
{
    struct Case {
        TaskHaulConstraint constraint;
        double internal;
        double cost;
    };
    for (const Case& test : {Case {TaskHaulConstraint::None, 200, 400 * 200 + 200 * 1500 + 800 * 200},
             Case {TaskHaulConstraint::PreferInternal, 600, 600 * 1500 + 400 * 200 + 400 * 1500}}) {
        SCOPED_TRACE(static_cast<int>(test.constraint));
        HaulPlan plan;
        plan.Set(plan.GetProject(), "stationResolution", 0.0);
        Task& cutG = plan.AddTask(plan.rock, 0, 100, 1000);
        Task& fillG = plan.AddTask(plan.fill, 1500, 1600, 600);
        plan.AddTask(plan.fill, 200, 300, 800);
        plan.AddTask(plan.rock, 1700, 1800, 400);
        plan.AddGroup(test.constraint, {&cutG, &fillG});
        std::pair<double, int> result;
        plan.GetDocument().Edit("Calculate Hauls", [&] {
            HaulCalculator calculator(plan.GetProject(), *plan.GetProject().rootTask());
            std::atomic<bool> cancel(false);
            result = calculator.Calculate(cancel);
        });
        EXPECT_NEAR(result.first, test.cost, 1e-3);
        double internal = 0;
        for (const Haul* haul : cutG.GetOutgoingHauls()) {
            if (haul->destination() == &fillG) {
                internal += haul->quantity();
            }
        }
        EXPECT_NEAR(internal, test.internal, 1e-6);
    }
}

// Rock cut Monday 08:00 to Wednesday 08:00 fills the fill over the same
// time; with day resolution both are hauled in [Monday, Thursday).
TEST(HaulCalculation, ScheduleHaulsCarryTheirTimeSlotBounds)
{
    HaulPlan plan;
    const date::Date monday(2024, 5, 6);
    const date::Date start = monday + date::TimeDuration::FromSeconds(8 * 3600);
    const date::Date finish = start + date::TimeDuration::FromSeconds(48 * 3600);
    Task& cut = plan.AddTask(plan.rock, 0, 100, 1000);
    Task& fill = plan.AddTask(plan.fill, 200, 300, 1000);
    for (Task* task : {&cut, &fill}) {
        plan.Set(*task, "calendar", plan.GetProject().nullCalendar());
        plan.Set(*task, "startTime", start);
        plan.Set(*task, "finishTime", finish);
    }
    plan.Set(plan.GetProject(), "stationResolution", 0.0);
    plan.Set(plan.GetProject(), "useSchedule", true);
    plan.Set(plan.GetProject(), "timeResolution", date::Interval::Day);
    int slots = 0;
    plan.GetDocument().Edit("Calculate Hauls", [&] {
        HaulCalculator calculator(plan.GetProject(), *plan.GetProject().rootTask());
        std::atomic<bool> cancel(false);
        EXPECT_EQ(calculator.Calculate(cancel).second, 1);
        slots = calculator.GetTimeSlotCount();
        EXPECT_EQ(calculator.GetTimeSlotBegin(1), monday);
    });
    EXPECT_EQ(slots, 3);
    const auto hauls = FindObjects<Haul>(plan.GetDocument().GetManager());
    ASSERT_EQ(hauls.size(), 1u);
    EXPECT_EQ(hauls.front()->startTime(), monday);
    EXPECT_EQ(hauls.front()->finishTime(), monday + date::TimeDuration::FromSeconds(3 * 24 * 3600));
    EXPECT_NEAR(hauls.front()->quantity(), 1000, 1e-6);
}

// The only road to the fill is open on Wednesday: hauls move in Wednesday's
// time slot only, routed over the junction, and the cut's production rate
// (its amount over its five days) caps them at one day's work.
TEST(HaulCalculation, ScheduleRoutesOverTheNetworkOfEachTimeSlot)
{
    HaulPlan plan;
    const date::Date monday(2024, 5, 6);
    const auto day = [&](int n) { return monday + date::TimeDuration::FromSeconds(24 * 3600 * n); };
    Location& spur = plan.GetNetwork().AddLocation();
    Intersection& junction = plan.GetNetwork().Join(plan.road, 1000.0, spur, 0.0, 0.0);
    Task& works = plan.AddTask(plan.GetNetwork().AddMaterial(), 0, 10, 1);
    Task& cut = plan.AddTask(plan.rock, 900, 1000, 1000);
    Task& fill = plan.AddTask(plan.fill, 0, 100, 1000, &spur);
    const auto time = [&](Task& task, int from, int to) {
        plan.Set(task, "calendar", plan.GetProject().nullCalendar());
        plan.Set(task, "startTime", day(from));
        plan.Set(task, "finishTime", day(to));
    };
    time(works, 2, 3);
    time(cut, 0, 5);
    time(fill, 0, 5);
    plan.Set(junction, "timingTask", static_cast<const Task*>(&works));
    plan.Set(plan.GetProject(), "stationResolution", 0.0);
    plan.Set(plan.GetProject(), "useSchedule", true);
    plan.Set(plan.GetProject(), "timeResolution", date::Interval::Day);
    plan.GetDocument().Edit("Calculate Hauls", [&] {
        HaulCalculator calculator(plan.GetProject(), *plan.GetProject().rootTask());
        std::atomic<bool> cancel(false);
        EXPECT_EQ(calculator.Calculate(cancel).second, 1);
    });
    ASSERT_EQ(cut.GetOutgoingHauls().size(), 1u);
    const Haul& haul = *cut.GetOutgoingHauls().front();
    EXPECT_EQ(haul.destination(), &fill);
    EXPECT_EQ(haul.startTime(), day(2));
    EXPECT_EQ(haul.finishTime(), day(3));
    EXPECT_NEAR(haul.quantity(), 200, 1e-6);
    EXPECT_NEAR(haul.distance(), 100, 1e-9);
    EXPECT_EQ(haul.route(), (Haul::Route {{&junction, true}, {&junction, false}}));
}

// A stockpile passes rock on as rock, so it could feed itself or another
// stockpile; a haul from a task to itself is never made.
TEST(HaulCalculation, NeverHaulsFromATaskToItself)
{
    HaulPlan plan;
    Material& stockpile = plan.GetNetwork().AddMaterial();
    plan.GetDocument().Edit("Stockpile", [&] { stockpile.AddOrUpdateRefining(plan.rock, plan.rock, 1.0); });
    plan.Set(plan.GetProject(), "stationResolution", 0.0);
    plan.AddTask(plan.rock, 0, 100, 1000);
    plan.AddTask(stockpile, 400, 500, 0);
    plan.AddTask(stockpile, 800, 900, 0);
    Task& fill = plan.AddTask(plan.fill, 1500, 1600, 1000);
    plan.GetDocument().Edit("Calculate Hauls", [&] {
        HaulCalculator calculator(plan.GetProject(), *plan.GetProject().rootTask());
        std::atomic<bool> cancel(false);
        EXPECT_GT(calculator.Calculate(cancel).second, 0);
    });
    double filled = 0;
    for (const Haul* haul : FindObjects<Haul>(plan.GetDocument().GetManager())) {
        EXPECT_NE(haul->source(), haul->destination());
        if (haul->destination() == &fill) {
            filled += haul->quantity();
        }
    }
    EXPECT_NEAR(filled, 1000, 1e-6);
}

TEST(HaulCalculation, ErrorsNameTheirCause)
{
    HaulPlan plan;
    const auto contains = [](const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    };
    HaulCalculator calculator(plan.GetProject(), *plan.GetProject().rootTask());
    EXPECT_PRED2(contains, ThrownText([&] { calculator.GetTimeSlotBegin(0); }), "Invalid timeslot");
    EXPECT_PRED2(contains, ThrownText([&] { calculator.GetTimeSlotEnd(-1); }), "Invalid timeslot");
    EXPECT_PRED2(contains,
        ThrownText([] { haulcalc::GetTimeSlot(date::Date(2024, 1, 1), {date::Date::Min(), date::Date::Max()}); }),
        "Unknown timeslot");
    EXPECT_EQ(haulcalc::GetTimeSlot(date::Date::Max(), {date::Date::Min(), date::Date(2024, 1, 1), date::Date::Max()}), 2);

    haulcalc::Model model;
    haulcalc::SimpleMaterial cutMaterial;
    haulcalc::SimpleMaterial material;
    material.AddSource(cutMaterial, 1.0);
    haulcalc::Task& foreign = model.AddFill(material, 1, 0, 1);
    EXPECT_PRED2(contains, ThrownText([&] { calculator.GetChunk(foreign, 0); }), "HaulCalculator::GetChunk: task not found");
    EXPECT_PRED2(contains, ThrownText([&] { calculator.GetDomainTask(foreign); }), "HaulCalculator::GetChunk: task not found");

    plan.GetDocument().Edit("Resolution", [&] {
        plan.GetProject().GetProperty("stationResolution")->SetValue(std::any(-1.0));
    });
    if (plan.GetProject().stationResolution() < 0) {
        EXPECT_PRED2(contains, ThrownText([&] { HaulCalculator(plan.GetProject(), *plan.GetProject().rootTask()); }),
            "HaulCalculator: negative precision");
    }
}

// A station resolution of 12.5 cuts must-haul tasks every 13 stations.
TEST(HaulCalculation, StationResolutionIsRoundedToWholeStations)
{
    HaulPlan plan;
    plan.Set(plan.GetProject(), "stationResolution", 12.5);
    plan.AddTask(plan.rock, 0, 26, 260);
    Task& fill = plan.AddTask(plan.fill, 26, 52, 260);
    plan.GetDocument().Edit("Calculate Hauls", [&] {
        HaulCalculator calculator(plan.GetProject(), *plan.GetProject().rootTask());
        std::atomic<bool> cancel(false);
        calculator.Calculate(cancel);
    });
    std::set<std::pair<double, double>> pieces;
    for (const Haul* haul : fill.incomingHauls()) {
        pieces.insert({haul->sourceStartStation(), haul->sourceEndStation()});
    }
    EXPECT_EQ(pieces, (std::set<std::pair<double, double>> {{0, 13}, {13, 26}}));
}

} // namespace
