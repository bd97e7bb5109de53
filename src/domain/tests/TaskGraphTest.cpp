// The task graph: loops of the tree and the hard links, timing origins and
// the scheduling order.

#include "SchedulingPlan.h"

#include "domain/TaskGraph.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

class TaskGraphFixture : public ::testing::Test {
protected:
    TaskGraphFixture()
    {
        Edit([&] {
            sum = AddTimedTask(project, 0, Task::ConstraintType::NO_CONSTRAINT);
            a = AddTimedTask(project, 8, Task::ConstraintType::AS_SOON_AS_POSSIBLE, sum);
            b = AddTimedTask(project, 8, Task::ConstraintType::AS_SOON_AS_POSSIBLE, sum);
            c = AddTimedTask(project, 8);
            d = AddTimedTask(project, 8);
        });
    }

    void Edit(const std::function<void()>& edit) { document.Edit("Edit", edit); }

    Document document;
    Project& project = document.GetProject();
    Task* sum = nullptr;
    Task* a = nullptr;
    Task* b = nullptr;
    Task* c = nullptr;
    Task* d = nullptr;
};

} // namespace

TEST_F(TaskGraphFixture, LoopsOfTheTreeAndTheHardLinksAreRefused)
{
    EXPECT_FALSE(CanAddDependency(project, c, c)) << "same task";
    EXPECT_FALSE(CanAddDependency(project, sum, a)) << "a sum task before its own leaf";
    EXPECT_FALSE(CanAddDependency(project, a, sum)) << "a leaf before its own sum task";
    EXPECT_TRUE(CanAddDependency(project, sum, c));
    Edit([&] { Link(*c, *d); });
    EXPECT_FALSE(CanAddDependency(project, d, c));
    // Soft links change no answer.
    Edit([&] { Link(*a, *c, DependencyType::FinishStart, 0.0, false); });
    EXPECT_TRUE(CanAddDependency(project, c, a));

    // Re-parenting into its own subtree, or under a task its link comes from.
    EXPECT_FALSE(CanSetTaskParent(project, a, sum));
    EXPECT_FALSE(CanSetTaskParent(project, d, c)) << "c would come before itself through d";
    EXPECT_FALSE(CanSetTaskParent(project, c, d)) << "d would come before itself through c";
    EXPECT_TRUE(CanSetTaskParent(project, sum, c));
    const std::string before = document.Save();
    EXPECT_THROW(Edit([&] { a->SetTaskParent(a); }), Exception);
    try {
        Edit([&] { sum->SetTaskParent(b); });
        ADD_FAILURE() << "a parent under its own child";
    } catch (const Exception& error) {
        EXPECT_EQ(error.GetCode(), ExceptionCode::CIRCULAR_DEPENDENCY);
    }
    EXPECT_TRUE(document.Save() == before) << "nothing changed";
}

TEST_F(TaskGraphFixture, OriginsAndTheOrderFollowTheLeavesAndPriorities)
{
    Edit([&] {
        Link(*sum, *c);
        d->GetProperty("priority")->SetValue(std::any(900));
    });
    const TaskGraph graph(project);
    EXPECT_EQ(graph.GetTimingOrigins(sum), (TaskGraph::TaskSet {a, b}));
    EXPECT_EQ(graph.GetTimingOrigins(c), (TaskGraph::TaskSet {c}));
    EXPECT_TRUE(graph.GetTimingOrigins(project.rootTask()).empty());
    EXPECT_EQ(graph.GetPredecessorDependencies(c).size(), 1u);
    EXPECT_EQ(graph.GetSuccessorDependencies(a).size(), 1u);
    EXPECT_EQ(graph.GetSuccessorDependencies(b).size(), 1u);
    // c waits for both leaves; d has the highest priority; a and b by running id.
    EXPECT_EQ(graph.GetSchedulingOrder(), (std::vector<const Task*> {d, a, b, c}));
    const std::vector<const Task*> order = graph.GetTopologicalOrder(false);
    const auto position = [&](const Task* task) { return std::find(order.begin(), order.end(), task) - order.begin(); };
    EXPECT_LT(position(a), position(sum));
    EXPECT_LT(position(sum), position(c));
    EXPECT_EQ(order.size(), 6u) << "with the root task";
    EXPECT_EQ(&graph.GetTask(graph.GetId(*c)), c);
    EXPECT_THROW(graph.GetTask(99), std::runtime_error);

    // Moving the only child elsewhere leaves the old sum task as its own origin.
    const TaskGraph moved(project, project.rootTask(), a, nullptr, nullptr);
    EXPECT_EQ(moved.GetTimingOrigins(sum), (TaskGraph::TaskSet {b}));
}

TEST_F(TaskGraphFixture, HardPredecessorWalksVisitEachTaskOnce)
{
    // Thirty layers of two tasks, each linked to both of the layer before:
    // without a record of visited tasks the walk would take 2^30 steps.
    std::vector<Task*> layer {c, d};
    Edit([&] {
        for (int depth = 0; depth < 30; ++depth) {
            std::vector<Task*> next {AddTimedTask(project, 1), AddTimedTask(project, 1)};
            for (Task* from : layer) {
                for (Task* to : next) {
                    Link(*from, *to);
                }
            }
            layer = next;
        }
    });
    EXPECT_TRUE(layer[0]->HasPredecessor(*c, DependencyHardness::Hard, true));
    EXPECT_FALSE(layer[0]->HasPredecessor(*c, DependencyHardness::Hard, false));
    EXPECT_FALSE(layer[0]->HasPredecessor(*a, DependencyHardness::Hard, true));
    EXPECT_FALSE(layer[0]->HasPredecessor(*c, DependencyHardness::Soft, true));
}

// The reachability walk that answers CanAddDependency must agree with the
// whole graph's loop check on plans with sum tasks and hard and soft links.
TEST(TaskGraphRandomPlans, AddingALinkAgreesWithTheWholeGraph)
{
    std::mt19937 random(11);
    for (int plan = 0; plan < 20; ++plan) {
        Document document;
        Project& project = document.GetProject();
        std::vector<Task*> tasks;
        document.Edit("Plan", [&] {
            std::vector<Task*> sums {nullptr};
            for (int i = 0; i < 30; ++i) {
                Task* parent = sums[std::uniform_int_distribution<std::size_t>(0, sums.size() - 1)(random)];
                if (i % 7 == 0) {
                    sums.push_back(AddTimedTask(project, 0, Task::ConstraintType::NO_CONSTRAINT, parent));
                    tasks.push_back(sums.back());
                } else {
                    tasks.push_back(AddTimedTask(project, 8, Task::ConstraintType::AS_SOON_AS_POSSIBLE, parent));
                }
            }
            std::uniform_int_distribution<std::size_t> pick(0, tasks.size() - 1);
            for (int k = 0; k < 25; ++k) {
                Task* from = tasks[pick(random)];
                Task* to = tasks[pick(random)];
                const bool hard = k % 5 != 0;
                if (from != to && (!hard || CanAddDependency(project, from, to))) {
                    Link(*from, *to, static_cast<DependencyType>(k % 4), 0.0, hard);
                }
            }
        });
        ASSERT_FALSE(TaskGraph(project).HasCycles());
        for (Task* from : tasks) {
            for (Task* to : tasks) {
                const bool whole = from != to && !TaskGraph(project, nullptr, nullptr, from, to).HasCycles();
                ASSERT_EQ(CanAddDependency(project, from, to), whole) << "plan " << plan;
            }
        }
    }
}
