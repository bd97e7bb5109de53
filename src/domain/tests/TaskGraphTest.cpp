// The task graph: loops of the tree and the hard links, timing origins and
// the scheduling order.

#include "SchedulingPlan.h"

#include "domain/TaskGraph.h"
#include "serialization/Transaction.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <thread>
#include <unordered_set>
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
    EXPECT_EQ(TaskGraph::TaskSet(graph.GetTimingOrigins(sum).begin(), graph.GetTimingOrigins(sum).end()),
        (TaskGraph::TaskSet {a, b}));
    EXPECT_EQ(TaskGraph::TaskSet(graph.GetTimingOrigins(c).begin(), graph.GetTimingOrigins(c).end()),
        (TaskGraph::TaskSet {c}));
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
    EXPECT_EQ(TaskGraph::TaskSet(moved.GetTimingOrigins(sum).begin(), moved.GetTimingOrigins(sum).end()),
        (TaskGraph::TaskSet {b}));
}

TEST_F(TaskGraphFixture, AKeptGraphTakesInNewLeavesAndLetsThemGoAsAGraphMadeAnew)
{
    Edit([&] {
        Link(*a, *c);
        Link(*c, *d);
    });
    TaskGraph kept(project);
    const auto origins = [](const TaskGraph& graph, const Task* task) {
        return TaskGraph::TaskSet(graph.GetTimingOrigins(task).begin(), graph.GetTimingOrigins(task).end());
    };
    const auto expectAsMadeAnew = [&](const std::string& where) {
        const TaskGraph fresh(project);
        for (const Task* task : project.GetTasks(true)) {
            ASSERT_TRUE(kept.Contains(*task)) << where;
            EXPECT_EQ(origins(kept, task), origins(fresh, task)) << where;
            EXPECT_EQ(kept.GetPredecessorDependencies(task).size(), fresh.GetPredecessorDependencies(task).size())
                << where;
            EXPECT_EQ(kept.GetSuccessorDependencies(task).size(), fresh.GetSuccessorDependencies(task).size())
                << where;
        }
        const std::vector<const Task*> order = kept.GetSchedulingOrder();
        const std::vector<const Task*> freshOrder = fresh.GetSchedulingOrder();
        EXPECT_EQ(TaskGraph::TaskSet(order.begin(), order.end()), TaskGraph::TaskSet(freshOrder.begin(), freshOrder.end()))
            << where;
        EXPECT_EQ(&kept.GetTask(kept.GetId(*project.rootTask())), project.rootTask()) << where;
    };

    // A leaf under the sum task and one under the root task; the root task
    // moves on to the next id each time.
    Task* first = nullptr;
    Task* second = nullptr;
    Edit([&] {
        first = AddTimedTask(project, 4, Task::ConstraintType::AS_SOON_AS_POSSIBLE, sum);
        second = AddTimedTask(project, 4);
    });
    ASSERT_TRUE(kept.AddLeaf(*first));
    ASSERT_TRUE(kept.AddLeaf(*second));
    EXPECT_FALSE(kept.AddLeaf(*second)) << "taken in already";
    expectAsMadeAnew("two new leaves");

    // One goes again, and another takes its place under the same sum task.
    const std::uint64_t gone = kept.GetId(*first);
    Edit([&] { first->Destroy(); });
    ASSERT_TRUE(kept.RemoveLeaf(gone, sum));
    Task* third = nullptr;
    Edit([&] { third = AddTimedTask(project, 2, Task::ConstraintType::AS_SOON_AS_POSSIBLE, sum); });
    ASSERT_TRUE(kept.AddLeaf(*third));
    expectAsMadeAnew("a leaf gone and another made");

    // A hard link out of a sum task binds what joins it: the graph must be
    // made anew. So must a leaf under a task that was a leaf itself.
    Task* bound = nullptr;
    Task* under = nullptr;
    Edit([&] {
        Link(*sum, *d);
        bound = AddTimedTask(project, 1, Task::ConstraintType::AS_SOON_AS_POSSIBLE, sum);
        under = AddTimedTask(project, 1, Task::ConstraintType::AS_SOON_AS_POSSIBLE, c);
    });
    EXPECT_FALSE(kept.AddLeaf(*bound));
    EXPECT_FALSE(kept.AddLeaf(*under));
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

// Tasks and links may change on another thread (a project read on the worker
// of a progress dialog); the order of the tasks that a thread kept for its
// loop checks from before must not answer for the graph afterwards.
TEST(TaskGraphThreads, AnOrderKeptOnOneThreadSeesTasksMadeOnAnother)
{
    Document document;
    Project& project = document.GetProject();
    Task* first = nullptr;
    Task* second = nullptr;
    document.Edit("Tasks", [&] {
        first = AddTimedTask(project, 8);
        second = AddTimedTask(project, 8);
    });
    ASSERT_TRUE(CanAddDependency(project, first, second));
    // A way back from the second task to the first, through a new task.
    std::thread([&] {
        document.Edit("Way back", [&] {
            Task* third = AddTimedTask(project, 8);
            Link(*second, *third);
            Link(*third, *first);
        });
    }).join();
    EXPECT_FALSE(CanAddDependency(project, first, second));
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
        for (Task* to : tasks) {
            // One walk per successor answers the same for every predecessor.
            const std::unordered_set<const Task*> closing = GetLoopClosingPredecessors(project, *to);
            for (Task* from : tasks) {
                const bool whole = from != to && !TaskGraph(project, nullptr, nullptr, from, to).HasCycles();
                ASSERT_EQ(CanAddDependency(project, from, to), whole) << "plan " << plan;
                ASSERT_EQ(from != to && closing.count(from) == 0, whole) << "plan " << plan;
            }
        }
    }
}

namespace {

// Every link between two tasks of the plan is refused exactly when the whole
// graph with that link has a loop.
void ExpectLoopChecksAgreeWithTheWholeGraph(const Project& project, const std::string& after)
{
    const std::vector<Task*> tasks = project.GetTasks(true);
    for (const Task* from : tasks) {
        for (const Task* to : tasks) {
            const bool whole = from != to && !TaskGraph(project, nullptr, nullptr, from, to).HasCycles();
            ASSERT_EQ(CanAddDependency(project, from, to), whole) << "after " << after;
        }
    }
}

} // namespace

// The loop check keeps an order of the tasks from one check to the next; the
// order must follow every other change: tasks added under leaves, moved and
// destroyed, and steps undone, redone and rolled back, within one open
// transaction as well as between them.
TEST(TaskGraphRandomPlans, AddingALinkAgreesWithTheWholeGraphAcrossEdits)
{
    std::mt19937 random(23);
    Document document;
    Project& project = document.GetProject();
    document.Edit("Plan", [&] {
        for (int i = 0; i < 12; ++i) {
            AddTimedTask(project, 8);
        }
    });
    const auto pick = [&random](const std::vector<Task*>& tasks) {
        return tasks[std::uniform_int_distribution<std::size_t>(0, tasks.size() - 1)(random)];
    };
    // Each edit changes the plan when it returns true.
    const auto link = [&] {
        const std::vector<Task*> tasks = project.GetTasks(true);
        Task* from = pick(tasks);
        Task* to = pick(tasks);
        if (from == to || !CanAddDependency(project, from, to)) {
            return false;
        }
        Link(*from, *to);
        return true;
    };
    const auto move = [&] {
        const std::vector<Task*> tasks = project.GetTasks(true);
        Task* child = pick(tasks);
        Task* parent = random() % 3 == 0 ? project.rootTask() : pick(tasks);
        if (parent == child->GetTaskParent() || !CanSetTaskParent(project, parent, child)) {
            return false;
        }
        child->SetTaskParent(parent);
        return true;
    };
    const auto addUnder = [&] {
        AddTimedTask(project, 8, Task::ConstraintType::AS_SOON_AS_POSSIBLE, pick(project.GetTasks(true)));
        return true;
    };
    const auto destroyLeaf = [&] {
        std::vector<Task*> leaves;
        for (Task* task : project.GetTasks(true)) {
            if (!task->IsSumTask()) {
                leaves.push_back(task);
            }
        }
        if (leaves.size() < 4) {
            return false;
        }
        pick(leaves)->Destroy();
        return true;
    };
    struct PlanEdit {
        const char* what;
        std::function<bool()> run;
    };
    const std::vector<PlanEdit> edits = {
        {"a link", link}, {"a link", link}, {"a link", link}, {"a move", move}, {"a task under another", addUnder},
        {"a destroyed leaf", destroyLeaf}};
    int undoable = 0;
    int redoable = 0;
    for (int round = 0; round < 40; ++round) {
        const int kind = static_cast<int>(random() % 5);
        std::string what;
        if (kind == 0 && undoable > 0) {
            document.Undo();
            --undoable;
            ++redoable;
            what = "an undo";
        } else if (kind == 1 && redoable > 0) {
            document.Redo();
            ++undoable;
            --redoable;
            what = "a redo";
        } else if (kind == 2) {
            // Several edits in one transaction, checked on the way, then rolled back.
            serialization::Transaction transaction(document.GetManager().GetTransactionManager());
            for (int k = 0; k < 3; ++k) {
                const PlanEdit& edit = edits[random() % edits.size()];
                edit.run();
                ExpectLoopChecksAgreeWithTheWholeGraph(project, std::string(edit.what) + " before a rollback");
            }
            transaction.Rollback();
            what = "a rollback";
        } else {
            // Several edits in one committed transaction, checked on the way.
            bool changed = false;
            document.Edit("Edits", [&] {
                for (int k = 0; k < 3; ++k) {
                    const PlanEdit& edit = edits[random() % edits.size()];
                    changed = edit.run() || changed;
                    ExpectLoopChecksAgreeWithTheWholeGraph(project, std::string(edit.what) + " in a transaction");
                }
            });
            if (changed) {
                ++undoable;
                redoable = 0;
            }
            what = "a commit";
        }
        ExpectLoopChecksAgreeWithTheWholeGraph(project, what);
        if (HasFatalFailure()) {
            return;
        }
    }
}

// A plan grown as an import or the developer generator grows it, in one
// transaction: new tasks under the root task, under leaves and under sum
// tasks with many children, mixed with hard links made through the
// dependency itself in an order unrelated to the tasks'. Each link is refused
// exactly when the whole graph with it has a loop, and the refusal leaves
// the plan without the link.
TEST(TaskGraphRandomPlans, LinksMadeAmongNewTasksAreRefusedExactlyWhenTheyCloseALoop)
{
    std::mt19937 random(31);
    Document document;
    Project& project = document.GetProject();
    document.Edit("Plan", [&] {
        std::vector<Task*> tasks;
        const auto pick = [&random, &tasks] {
            return tasks[std::uniform_int_distribution<std::size_t>(0, tasks.size() - 1)(random)];
        };
        int refused = 0;
        int made = 0;
        for (int step = 0; step < 1500; ++step) {
            const int kind = static_cast<int>(random() % 6);
            if (tasks.size() < 5 || kind == 0) {
                tasks.push_back(AddTimedTask(project, 8));
            } else if (kind == 1) {
                // Many children of one sum task use up the room kept between
                // the tasks of the order.
                Task* parent = step < 300 ? tasks.front() : pick();
                tasks.push_back(AddTimedTask(project, 8, Task::ConstraintType::AS_SOON_AS_POSSIBLE, parent));
            } else {
                Task* from = pick();
                Task* to = pick();
                if (from == to) {
                    continue;
                }
                const bool whole = !TaskGraph(project, nullptr, nullptr, from, to).HasCycles();
                const std::size_t before = from->successors().size();
                try {
                    Link(*from, *to, static_cast<DependencyType>(step % 4), step % 3, true);
                    ++made;
                    ASSERT_TRUE(whole) << "step " << step;
                } catch (const Exception& error) {
                    ++refused;
                    ASSERT_EQ(error.GetCode(), ExceptionCode::CIRCULAR_DEPENDENCY);
                    ASSERT_FALSE(whole) << "step " << step;
                    ASSERT_EQ(from->successors().size(), before);
                }
            }
        }
        ASSERT_FALSE(TaskGraph(project).HasCycles());
        // Both answers came up often enough to mean something.
        EXPECT_GT(refused, 50);
        EXPECT_GT(made, 300);
    });
}
