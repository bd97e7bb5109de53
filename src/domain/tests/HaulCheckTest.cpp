// Haul closures of task trees, the haul problems of single tasks and the
// haul checker's answers for pairs of tasks and for existing hauls.

#include "HaulPlan.h"

#include "domain/ExternalHaulChecker.h"
#include "domain/Haul.h"
#include "domain/HaulChecker.h"
#include "domain/ProjectAnalysis.h"
#include "serialization/ObjectFactory.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

namespace {

using Problems = std::vector<HaulProblem>;

// A plan whose closures nest: outer (OnlyInternal) holds a1 and inner
// (OnlyInternal) with b1 and b2; c lies outside both.
class HaulClosures : public testing::Test {
protected:
    // AddGroup takes tasks that already exist, so the tree is built from the leaves upwards: inner
    // needs b1 and b2, and outer needs inner.
    HaulClosures()
        : a1(m_plan.AddTask(m_plan.rock, 0, 100, 100))
        , b1(m_plan.AddTask(m_plan.rock, 100, 200, 100))
        , b2(m_plan.AddTask(m_plan.fill, 200, 300, 100))
        , c(m_plan.AddTask(m_plan.fill, 300, 400, 100))
        , inner(m_plan.AddGroup(TaskHaulConstraint::OnlyInternal, {&b1, &b2}))
        , outer(m_plan.AddGroup(TaskHaulConstraint::OnlyInternal, {&a1, &inner}))
    {
    }

    // Has to stay the first member. The references below are bound in declaration order, and each
    // one is made by calling the plan.
    HaulPlan m_plan;
    Task& a1;
    Task& b1;
    Task& b2;
    Task& c;
    Task& inner;
    Task& outer;
};

// Each task belongs to the nearest OnlyInternal task at or above it, and a haul is external when
// the two ends belong to different ones. So b1 counts for inner alone and is external to a1,
// although outer holds both, while c belongs to none.
TEST_F(HaulClosures, TasksInDifferentClosuresAreExternal)
{
    const ExternalHaulChecker checker(*m_plan.GetProject().rootTask());
    struct Case {
        const char* name;
        const Task* a;
        const Task* b;
        bool external;
    };
    for (const Case& test : std::vector<Case> {
             {"same task", &c, &c, false},
             {"two leaves of the inner closure", &b1, &b2, false},
             {"closure task and its descendant", &outer, &a1, false},
             {"inner closure task belongs to it", &inner, &b2, false},
             {"nested closure against outer", &a1, &b1, true},
             {"inside against outside", &a1, &c, true},
             {"outside against inside, reversed", &c, &b2, true},
         }) {
        EXPECT_EQ(checker.IsHaulExternalBetween(*test.a, *test.b), test.external) << test.name;
    }
}

TEST_F(HaulClosures, WithoutOnlyInternalNothingIsExternalAndForeignTasksFail)
{
    // Only OnlyInternal opens a closure. With PreferInternal on outer and None on inner, no
    // boundary is left between any of the tasks.
    m_plan.Set(outer, "haulConstraint", TaskHaulConstraint::PreferInternal);
    m_plan.Set(inner, "haulConstraint", TaskHaulConstraint::None);
    const ExternalHaulChecker checker(*m_plan.GetProject().rootTask());
    EXPECT_FALSE(checker.IsHaulExternalBetween(a1, c));
    EXPECT_FALSE(checker.IsHaulExternalBetween(b1, c));

    // Numbered from the inner closure task only: the others are unknown.
    const ExternalHaulChecker partial(inner);
    EXPECT_FALSE(partial.IsHaulExternalBetween(b1, b2));
    // The expected text is the failed condition itself: it1 belongs to the first argument and it2
    // to the second. Swapping the arguments shows that both are looked up. Renaming those
    // variables in the checker means changing these strings too.
    EXPECT_NE(ThrownText([&] { partial.IsHaulExternalBetween(a1, b1); }).find("it1 != m_closures.end()"),
        std::string::npos);
    EXPECT_NE(ThrownText([&] { partial.IsHaulExternalBetween(b1, a1); }).find("it2 != m_closures.end()"),
        std::string::npos);
}

TEST_F(HaulClosures, ClosureTaskThatIsTheRootOfTheCheckOpensItsOwnClosure)
{
    // The walk starts at outer itself, so the constraint of the starting task has to count as
    // well, not only those of the tasks below it.
    const ExternalHaulChecker checker(outer);
    EXPECT_FALSE(checker.IsHaulExternalBetween(outer, a1));
    EXPECT_TRUE(checker.IsHaulExternalBetween(a1, b1));
}

// Each case builds its task on a fresh plan.
TEST(TaskHaulProblem, ChecksComeInTheirOrder)
{
    const date::Date monday(2024, 5, 6, 8);
    // One hour after the start, which gives the timed cases a real duration. The zero duration
    // case passes monday for both ends instead.
    const date::Date later = monday + date::TimeDuration::FromSeconds(3600);
    const auto timed = [&](HaulPlan& plan, Task& task, const date::Date& start, const date::Date& finish) -> Task& {
        plan.Set(task, "calendar", plan.GetProject().nullCalendar());
        plan.Set(task, "startTime", start);
        plan.Set(task, "finishTime", finish);
        return task;
    };
    // Makes a task with an empty interval list, which is reported as having no amount. That
    // differs from AddTask with an amount of 0, where there is an interval and the problem is a
    // zero amount.
    const auto bare = [](HaulPlan& plan, Material& material, Location* location) -> Task& {
        Task* task = nullptr;
        plan.GetDocument().Edit("Task", [&] {
            task = serialization::Create<Task>(*plan.GetProject().rootTask(), &material, location, Task::Intervals());
        });
        return *task;
    };
    // Each case holds two answers, as timing problems are reported only when asked for. They
    // differ in just the last two cases, the missing start and the zero duration.
    struct Case {
        const char* name;
        std::function<Task&(HaulPlan&)> make;
        HaulProblem withoutTiming;
        HaulProblem withTiming;
    };
    // GetHaulProblem returns one problem, so tasks with several faults show which check comes
    // first. The zero amounts show that the task's role counts as well: 0 is a problem for a cut
    // in rock, but not for the crusher facility.
    const std::vector<Case> cases {
        {"timed cut", [&](HaulPlan& p) -> Task& { return timed(p, p.AddTask(p.rock, 0, 100, 10), monday, later); },
            HaulProblem::OK, HaulProblem::OK},
        {"sum task",
            [&](HaulPlan& p) -> Task& {
                // The returned task is the group, which counts as a sum task because it has a
                // child; the cut inside it would pass.
                Task& group = p.AddGroup(TaskHaulConstraint::None, {&p.AddTask(p.rock, 0, 100, 10)});
                return group;
            },
            HaulProblem::TASK_IS_A_SUM_TASK, HaulProblem::TASK_IS_A_SUM_TASK},
        {"prevented, before location and amount",
            [&](HaulPlan& p) -> Task& {
                Task& task = bare(p, p.rock, &p.road);
                p.Set(task, "location", static_cast<Location*>(nullptr));
                // This task also lacks a location and an amount, so the PRIORITY answer shows that
                // the constraint is looked at before both.
                p.Set(task, "haulConstraint", TaskHaulConstraint::Prevent);
                return task;
            },
            HaulProblem::PRIORITY, HaulProblem::PRIORITY},
        {"root location and no amount",
            [&](HaulPlan& p) -> Task& {
                Task& task = bare(p, p.rock, &p.road);
                // The same task without the constraint: location and amount are both missing, and
                // the location is reported.
                p.Set(task, "location", static_cast<Location*>(nullptr));
                return task;
            },
            HaulProblem::TASK_HAS_NO_LOCATION, HaulProblem::TASK_HAS_NO_LOCATION},
        {"no quantity intervals", [&](HaulPlan& p) -> Task& { return bare(p, p.rock, &p.road); },
            HaulProblem::TASK_HAS_NO_AMOUNT, HaulProblem::TASK_HAS_NO_AMOUNT},
        {"material without mass usage",
            [&](HaulPlan& p) -> Task& { return p.AddTask(p.GetNetwork().AddMaterial(), 0, 100, 10); },
            HaulProblem::INVALID_MASS_USAGE, HaulProblem::INVALID_MASS_USAGE},
        {"zero amount of a cut", [&](HaulPlan& p) -> Task& { return timed(p, p.AddTask(p.rock, 0, 100, 0), monday, later); },
            HaulProblem::TASK_AMOUNT_IS_ZERO, HaulProblem::TASK_AMOUNT_IS_ZERO},
        {"zero amount of a facility",
            [&](HaulPlan& p) -> Task& { return timed(p, p.AddTask(p.crusher, 0, 100, 0), monday, later); },
            HaulProblem::OK, HaulProblem::OK},
        {"no start", [&](HaulPlan& p) -> Task& { return timed(p, p.AddTask(p.rock, 0, 100, 10), date::Date(), date::Date()); },
            HaulProblem::OK, HaulProblem::TASK_HAS_NO_TIMING},
        {"zero duration", [&](HaulPlan& p) -> Task& { return timed(p, p.AddTask(p.rock, 0, 100, 10), monday, monday); },
            HaulProblem::OK, HaulProblem::TASK_HAS_ZERO_DURATION},
    };
    for (const Case& test : cases) {
        // The plan owns the task that make returns by reference, so it has to live until both
        // answers are checked.
        HaulPlan plan;
        const Task& task = test.make(plan);
        EXPECT_EQ(task.GetHaulProblem(false), test.withoutTiming) << test.name;
        EXPECT_EQ(task.GetHaulProblem(true), test.withTiming) << test.name;
    }
}

class HaulChecks : public testing::Test {
protected:
    // The source covers 0 to 100 and the destination 750 to 850 on the same road. What counts is
    // the way from 100 to 750, which gives the 650 that the limits in these tests are set around.
    HaulChecks()
        : source(m_plan.AddTask(m_plan.rock, 0, 100, 1000))
        , destination(m_plan.AddTask(m_plan.fill, 750, 850, 1000))
    {
    }

    // Makes a new checker for each call, so the answer reflects the plan as the test has just
    // changed it. The distance is handed in, not measured: an empty optional stands for a pair
    // without a route.
    Problems GetProblems(const Task& from, const Task& to, bool checkExceptions, std::optional<double> distance,
        bool checkDistance = true)
    {
        HaulChecker checker(m_plan.GetProject());
        return checker.GetProblems(from, to, nullptr, checkExceptions, distance, checkDistance);
    }

    HaulPlan m_plan;
    Task& source;
    // The centres lie 650 apart; the tasks' own stretches are travelled free.
    Task& destination;
};

TEST_F(HaulChecks, SumTaskSourceGivesItsProblemFirst)
{
    m_plan.AddGroup(TaskHaulConstraint::None, {&source});
    // After AddGroup the source's parent is the new group, which then serves as the starting point
    // of the haul.
    Task& group = *source.GetTaskParent();
    HaulChecker checker(m_plan.GetProject());
    const HaulChecker::Result result = checker.Check(group, destination);
    EXPECT_EQ(result.problem, HaulProblem::TASK_IS_A_SUM_TASK);
    // Check gives one problem and GetProblems a list; the first entry of the list has to be the
    // same problem. The distance of 100 breaks no limit, as none is set.
    EXPECT_EQ(checker.GetProblems(group, destination, nullptr, true, 100.0, true).front(),
        HaulProblem::TASK_IS_A_SUM_TASK);
}

TEST_F(HaulChecks, SmallestLimitDecidesAndTheDistanceIsStillReported)
{
    // The 650 breaks both limits, 500 for the project and 600 for the source task. The smaller one
    // is named, so the answer is the project's and not the task's.
    m_plan.Set(m_plan.GetProject(), "maximumHaulDistance", std::optional<double>(500.0));
    m_plan.Set(source, "maximumHaulDistance", std::optional<double>(600.0));
    HaulChecker checker(m_plan.GetProject());
    const HaulChecker::Result result = checker.Check(source, destination);
    EXPECT_EQ(result.problem, HaulProblem::PROJECT_LIMIT_EXCEEDED);
    // A broken limit still comes with the measured distance, so a caller can show how far the haul
    // would be.
    ASSERT_TRUE(result.distance.has_value());
    EXPECT_NEAR(*result.distance, 650.0, 1e-9);
}

// The first problem Check reports for a pair set up one way each.
TEST_F(HaulChecks, CheckReportsEachPairProblem)
{
    // The function changes the plan and returns the pair in haul direction, source first. A
    // distance is missing only where no route exists; the other refusals still carry one.
    struct Case {
        const char* name;
        std::function<std::pair<Task*, Task*>(HaulPlan&, Task&, Task&)> setUp;
        HaulProblem expected;
        bool hasDistance;
    };
    using Pair = std::pair<Task*, Task*>;
    const std::vector<Case> cases {
        {"allowed", [](HaulPlan&, Task& s, Task& d) { return Pair(&s, &d); }, HaulProblem::OK, true},
        {"fill as source", [](HaulPlan&, Task& s, Task& d) { return Pair(&d, &s); }, HaulProblem::INVALID_MASS_USAGE,
            true},
        {"material not suitable",
            [](HaulPlan& p, Task& s, Task&) { return Pair(&s, &p.AddTask(p.base, 900, 1000, 10)); },
            HaulProblem::INVALID_SUITABILITIES, true},
        {"leaves an internal-only group",
            [](HaulPlan& p, Task& s, Task& d) {
                // Only the source goes into the group, so the destination lies outside its closure
                // and the haul counts as external.
                p.AddGroup(TaskHaulConstraint::OnlyInternal, {&s});
                return Pair(&s, &d);
            },
            HaulProblem::PRIORITY, true},
        {"no road between the locations",
            [](HaulPlan& p, Task& s, Task&) {
                // The new location has no road to the first one, so there is neither a route nor a
                // distance to report.
                Location& elsewhere = p.GetNetwork().AddLocation();
                return Pair(&s, &p.AddTask(p.fill, 0, 100, 10, &elsewhere));
            },
            HaulProblem::NO_ROUTE, false},
        {"source task limit",
            [](HaulPlan& p, Task& s, Task& d) {
                // 600 is just under the 650 of the pair. The next two cases use the same number on
                // the destination and on the cut material, so only the owner of the limit changes
                // the answer.
                p.Set(s, "maximumHaulDistance", std::optional<double>(600.0));
                return Pair(&s, &d);
            },
            HaulProblem::SOURCE_LIMIT_EXCEEDED, true},
        {"destination task limit",
            [](HaulPlan& p, Task& s, Task& d) {
                p.Set(d, "maximumHaulDistance", std::optional<double>(600.0));
                return Pair(&s, &d);
            },
            HaulProblem::DESTINATION_LIMIT_EXCEEDED, true},
        {"cut material limit",
            [](HaulPlan& p, Task& s, Task& d) {
                p.Set(p.rock, "maximumHaulDistance", std::optional<double>(600.0));
                return Pair(&s, &d);
            },
            HaulProblem::MATERIAL_LIMIT_EXCEEDED, true},
        {"usage breaks do not count",
            [](HaulPlan& p, Task& s, Task& d) {
                // The break lies between the two tasks, right on the way from 100 to 750, and
                // still the haul is allowed.
                p.GetNetwork().Break(p.road, 300, 500);
                return Pair(&s, &d);
            },
            HaulProblem::OK, true},
        {"haul exception is not asked",
            [](HaulPlan& p, Task& s, Task& d) {
                // Check passes over the exception list. GetProblems reports it, but only when its
                // caller asks for exceptions.
                p.Set(s, "haulExceptions", Task::Tasks {&d});
                return Pair(&s, &d);
            },
            HaulProblem::OK, true},
    };
    for (const Case& test : cases) {
        HaulPlan plan;
        // Repeats the fixture's two tasks on a new plan, because each setup leaves its changes
        // behind.
        Task& s = plan.AddTask(plan.rock, 0, 100, 1000);
        Task& d = plan.AddTask(plan.fill, 750, 850, 1000);
        const auto [from, to] = test.setUp(plan, s, d);
        // Made after the setup, so that the checker sees the changed plan.
        HaulChecker checker(plan.GetProject());
        const HaulChecker::Result result = checker.Check(*from, *to);
        EXPECT_EQ(result.problem, test.expected) << test.name;
        EXPECT_EQ(result.distance.has_value(), test.hasDistance) << test.name;
    }
}

TEST_F(HaulChecks, ProblemListsHoldEveryFinding)
{
    // Without mass usage the task's own check and the role check both report it.
    Task& loose = m_plan.AddTask(m_plan.GetNetwork().AddMaterial(), 200, 300, 10);
    // The list keeps repeated problems and their order: first the task's own check, then the role
    // of source, then the match of the two materials. Removing duplicates in the checker would
    // break this.
    EXPECT_EQ(GetProblems(loose, destination, false, 10.0),
        (Problems {HaulProblem::INVALID_MASS_USAGE, HaulProblem::INVALID_MASS_USAGE, HaulProblem::INVALID_SUITABILITIES}));

    // Exceptions only when asked; no distance means no route only when distances are checked.
    m_plan.Set(source, "haulExceptions", Task::Tasks {&destination});
    EXPECT_EQ(GetProblems(source, destination, true, 10.0), Problems {HaulProblem::MANUALLY_BLOCKED_HAUL});
    EXPECT_EQ(GetProblems(source, destination, false, 10.0), Problems {});
    // No distance is a problem of its own here. The next line turns the distance check off, and
    // the same pair has nothing to report.
    EXPECT_EQ(GetProblems(source, destination, false, std::nullopt), Problems {HaulProblem::NO_ROUTE});
    EXPECT_EQ(GetProblems(source, destination, false, std::nullopt, false), Problems {});

    // Timing problems never come from the pair check.
    m_plan.Set(source, "startTime", date::Date());
    EXPECT_EQ(GetProblems(source, destination, false, 10.0), Problems {});
}

TEST_F(HaulChecks, ExistingHaulIsJudgedByItsStoredDistance)
{
    Haul* haul = nullptr;
    m_plan.GetDocument().Edit("Haul", [&] {
        // The stored distance of 450 differs on purpose from the 650 between the tasks, and the
        // route is empty, so the test can tell which distance is judged.
        haul = serialization::Create<Haul>(source, 0.0, 50.0, 100.0, destination, 750.0, 800.0, 850.0, 100.0,
            m_plan.rock, nullptr, 450.0, Haul::Route(), date::Date(), date::Date(), false);
    });
    HaulChecker checker(m_plan.GetProject());
    EXPECT_EQ(checker.GetProblems(*haul), Problems {});

    // The material limit is the smallest, whatever the route measures now.
    m_plan.Set(m_plan.rock, "maximumHaulDistance", std::optional<double>(400.0));
    m_plan.Set(m_plan.GetProject(), "maximumHaulDistance", std::optional<double>(420.0));
    m_plan.Set(source, "haulExceptions", Task::Tasks {&destination});
    HaulChecker later(m_plan.GetProject());
    // The exception is listed without being asked for, after the limit: for an existing haul there
    // is no flag to leave it out.
    EXPECT_EQ(later.GetProblems(*haul),
        (Problems {HaulProblem::MATERIAL_LIMIT_EXCEEDED, HaulProblem::MANUALLY_BLOCKED_HAUL}));
}

TEST(HaulProblemCodes, PairWithTheirMessageCodesAndTexts)
{
    // Pins the numbers and texts as they are seen outside the enum. OK has code 0, apart from the
    // range of the real problems, so inserting a problem in the middle would show up here.
    EXPECT_EQ(GetHaulProblemMessageCode(HaulProblem::OK), 0);
    EXPECT_EQ(GetHaulProblemMessageCode(HaulProblem::TASK_HAS_NO_AMOUNT), 1018);
    EXPECT_EQ(GetHaulProblemMessageCode(HaulProblem::MANUALLY_BLOCKED_HAUL), 1032);
    EXPECT_EQ(GetHaulProblemText(HaulProblem::OK), "OK");
    EXPECT_EQ(GetHaulProblemText(HaulProblem::INVALID_SUITABILITIES), "Not suitable");
    EXPECT_EQ(GetHaulProblemText(HaulProblem::PROJECT_LIMIT_EXCEEDED), "Distance exceeds project maximum haul distance");
}

} // namespace

namespace {

// The project analysis reports each problem of a planned haul with the
// message code of the same position.
TEST_F(HaulChecks, AnalysisReportsTheProblemsOfPlannedHauls)
{
    Haul* haul = nullptr;
    m_plan.GetDocument().Edit("Haul", [&] {
        haul = serialization::Create<Haul>(source, 0.0, 50.0, 100.0, destination, 750.0, 800.0, 850.0, 100.0,
            m_plan.rock, nullptr, 650.0, Haul::Route(), date::Date(), date::Date(), false);
    });
    // Runs the whole analysis again at each call and keeps only the messages about this very haul,
    // compared by address. Other findings in the plan can't disturb the expected lists.
    const auto haulMessages = [&] {
        std::vector<Code> codes;
        for (const Message& message : AnalyzeProject(m_plan.GetProject())) {
            if (&message.GetObject() == haul) {
                codes.push_back(message.GetCode());
            }
        }
        return codes;
    };
    // Neither the empty dates nor the empty route draws a message, so both messages below come
    // from the two settings that follow.
    EXPECT_EQ(haulMessages(), std::vector<Code> {});

    // The stored 650 is over the new limit of 500, and the exception blocks the pair. The messages
    // come in the order in which the haul checker lists such problems: the limit first, then the
    // exception.
    m_plan.Set(m_plan.GetProject(), "maximumHaulDistance", std::optional<double>(500.0));
    m_plan.Set(source, "haulExceptions", Task::Tasks {&destination});
    EXPECT_EQ(haulMessages(),
        (std::vector<Code> {Code::WARNING_HAUL_PROJECT_LIMIT_EXCEEDED, Code::WARNING_HAUL_MANUALLY_BLOCKED_HAUL}));
}

} // namespace
