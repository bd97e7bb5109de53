// Roll-ups gathered while a transaction is open: values read before the
// commit are already rolled up, and a bulk edit stays one history step that
// undoes and redoes to exactly the same file.

#include "SampleProject.h"
#include "SchedulingPlan.h"

#include "domain/Dependency.h"
#include "serialization/Transaction.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

// Two sum tasks of two leaves each under the root task, all four on one
// location, fixed in time on the round-the-clock calendar and not started
// on the status date 2024-05-10.
class RollUpsInTransaction : public ::testing::Test {
protected:
    RollUpsInTransaction()
    {
        document.Edit("Plan", [&] {
            project.GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 1)));
            project.GetProperty("statusStartTime")->SetValue(std::any(date::Date(2024, 5, 10)));
            place = serialization::Create<Location>(project);
            for (Task*& sum : sums) {
                sum = serialization::Create<Task>(*project.rootTask());
            }
            // Leaves 0 and 1 go under the first sum task, 2 and 3 under the second. With starts
            // from May 20 to 23 and 24 hours each, the sum tasks span May 20 to 22 and May 22 to
            // 24, which the expected dates below build on.
            for (std::size_t i = 0; i < leaves.size(); ++i) {
                leaves[i] = serialization::Create<Task>(*sums[i / 2], nullptr, place);
                Fix(*leaves[i], date::Date(2024, 5, 20 + static_cast<int>(i)));
                leaves[i]->GetProperty("duration")->SetValue(std::any(Hours(24)));
            }
        });
    }

    // Gives the constraint date and the start the same day, so that the two agree.
    static void Fix(Task& task, const date::Date& start)
    {
        task.GetProperty("constraintType")->SetValue(std::any(Task::ConstraintType::MUST_START_ON));
        task.GetProperty("constraintDate")->SetValue(std::any(start));
        task.GetProperty("startTime")->SetValue(std::any(start));
    }

    Document document;
    Project& project = document.GetProject();
    Location* place = nullptr;
    std::array<Task*, 2> sums {};
    std::array<Task*, 4> leaves {};
};

// The value as an editor holding the property object reads it.
template <class T>
T ReadThroughPropertyObject(const serialization::StateObject& object, const char* name)
{
    const serialization::Property* property = object.GetProperty(name);
    // ADD_FAILURE lets the function go on and return a value, which the ASSERT macros do not allow
    // in a function that is not void. The any_cast below throws on a type other than the stored
    // one, so callers must name the exact type, such as int for a location's status.
    if (property == nullptr) {
        ADD_FAILURE() << "no property " << name;
        return T();
    }
    return std::any_cast<T>(property->GetValue());
}

} // namespace

TEST_F(RollUpsInTransaction, ValuesReadBeforeTheCommitAreRolledUp)
{
    ASSERT_EQ(sums[0]->status(), TaskStatus::NotStarted);
    ASSERT_EQ(place->status(), TaskStatus::NotStarted);
    ASSERT_EQ(project.status(), TaskStatus::NotStarted);
    ASSERT_EQ(project.rootTask()->status(), TaskStatus::NotStarted);
    // edit runs in an open transaction and check reads before it ends; the rollback then gives the
    // next case the same plan again.
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"a leaf's duration",
            [&] { leaves[1]->GetProperty("duration")->SetValue(std::any(Hours(120))); },
            [&] {
                // Read through the property object first, as an editor bound
                // to it would, then by name through the generic interface.
                EXPECT_EQ(ReadThroughPropertyObject<date::Date>(*sums[0], "finishTime"), date::Date(2024, 5, 26));
                // The leaf starts on May 21 and takes 120 hours, to May 26. The sum task starts
                // with its other leaf on May 20, which makes six days or 144 hours.
                EXPECT_EQ(ReadThroughPropertyObject<date::TimeDuration>(*sums[0], "duration"), Hours(144));
                const serialization::StateObject& generic = *sums[0];
                EXPECT_EQ(generic.GetProperty<date::Date>("finishTime", {}), date::Date(2024, 5, 26));
                EXPECT_EQ(sums[0]->finishTime(), date::Date(2024, 5, 26));
                EXPECT_EQ(sums[0]->duration(), Hours(144));
                EXPECT_EQ(project.rootTask()->finishTime(), date::Date(2024, 5, 26));
            }},
        {"a leaf's start",
            [&] { leaves[3]->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 6, 3))); },
            [&] {
                // Leaf 2 still holds the start on May 22, while leaf 3 now ends 24 hours after
                // June 3.
                EXPECT_EQ(sums[1]->startTime(), date::Date(2024, 5, 22));
                EXPECT_EQ(sums[1]->finishTime(), date::Date(2024, 6, 4));
                EXPECT_EQ(project.rootTask()->finishTime(), date::Date(2024, 6, 4));
            }},
        {"a leaf finished before the status date",
            [&] { leaves[0]->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 2))); },
            [&] {
                // The location's first, through its property object: its
                // roll-up waits longer than the tasks' do.
                EXPECT_EQ(ReadThroughPropertyObject<int>(*place, "status"), static_cast<int>(TaskStatus::Downtime));
                // The moved leaf ends on May 3, before the status date, and leaf 1 has not begun:
                // work has been done but none is under way, which gives Downtime.
                EXPECT_EQ(sums[0]->status(), TaskStatus::Downtime);
                EXPECT_EQ(place->status(), TaskStatus::Downtime);
                // The expected value is combined from the two sum tasks, one in Downtime and one
                // not started. The check against NotStarted keeps the comparison from passing on
                // the status the plan had before the edit.
                const TaskStatus combined = GetStatusFromTasks(TaskSet {sums[0], sums[1]});
                EXPECT_NE(combined, TaskStatus::NotStarted);
                EXPECT_EQ(project.rootTask()->status(), combined);
                EXPECT_EQ(project.status(), combined);
            }},
        {"a new leaf under a sum task",
            [&] {
                // From noon on May 9 to noon on May 10 the leaf spans the status date, midnight of
                // May 10, so it is in progress. It also starts before the other leaves and so sets
                // the start of the root task.
                Task* added = serialization::Create<Task>(*sums[1], nullptr, place);
                added->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 9, 12)));
                added->GetProperty("duration")->SetValue(std::any(Hours(24)));
            },
            [&] {
                EXPECT_EQ(ReadThroughPropertyObject<date::Date>(*project.rootTask(), "startTime"),
                    date::Date(2024, 5, 9, 12));
                EXPECT_EQ(sums[1]->startTime(), date::Date(2024, 5, 9, 12));
                EXPECT_EQ(sums[1]->status(), TaskStatus::InProgress);
                EXPECT_EQ(place->status(), TaskStatus::InProgress);
                EXPECT_EQ(project.status(), TaskStatus::InProgress);
                EXPECT_EQ(project.rootTask()->startTime(), date::Date(2024, 5, 9, 12));
            }},
        {"a leaf moved to the other sum task",
            [&] { leaves[3]->GetProperty("taskParent")->SetValue(std::any(sums[0])); },
            [&] {
                // Leaf 3 runs from May 23 to 24: the sum task that gains it ends with it, and the
                // one that loses it must fall back to leaf 2, which ends on May 23.
                EXPECT_EQ(sums[0]->finishTime(), date::Date(2024, 5, 24));
                EXPECT_EQ(sums[1]->finishTime(), date::Date(2024, 5, 23));
            }},
        {"a leaf destroyed",
            [&] { leaves[2]->Destroy(); },
            [&] {
                // Undo makes deleted tasks anew, so leaves[2] may be stale after the rollback.
                // This case stands last in the list, and no later edit uses that pointer.
                EXPECT_EQ(sums[1]->startTime(), date::Date(2024, 5, 23));
                EXPECT_EQ(sums[1]->duration(), Hours(24));
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened directly and not through document.Edit, because the checks have to run while the
        // transaction is still open.
        serialization::Transaction transaction(document.GetManager().GetTransactionManager());
        c.edit();
        c.check();
        transaction.Rollback();
        EXPECT_NO_THROW(document.CheckObjects());
    }
}

TEST_F(RollUpsInTransaction, NestedTransactionsKeepTheirValues)
{
    const std::string before = document.Save();
    serialization::Transaction outer(document.GetManager().GetTransactionManager());
    leaves[1]->GetProperty("duration")->SetValue(std::any(Hours(120)));
    {
        serialization::Transaction inner(document.GetManager().GetTransactionManager());
        Task* added = serialization::Create<Task>(*sums[0], nullptr, place);
        added->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 7, 1)));
        added->GetProperty("duration")->SetValue(std::any(Hours(24)));
        // Reading here makes the roll-ups run inside the inner transaction. Its rollback must then
        // bring the root's finish back to May 26, the value of the outer edit, and not to the May
        // 24 from before both.
        EXPECT_EQ(project.rootTask()->finishTime(), date::Date(2024, 7, 2));
        inner.Rollback();
    }
    EXPECT_EQ(sums[0]->finishTime(), date::Date(2024, 5, 26));
    EXPECT_EQ(project.rootTask()->finishTime(), date::Date(2024, 5, 26));
    outer.Commit("Longer");
    EXPECT_NO_THROW(document.CheckObjects());
    // The outer commit is one history step without a trace of the inner transaction, so one Undo
    // gives the first text again.
    document.Undo();
    EXPECT_EQ(document.Save(), before);
}

TEST(RollUpsOfABulkEdit, UndoAndRedoAreOneStepEachAndRestoreTheFile)
{
    for (const bool underSumTask : {false, true}) {
        SCOPED_TRACE(underSumTask ? "under a sum task" : "first-level tasks");
        Document document;
        Project& project = document.GetProject();
        std::vector<Task*> tasks;
        document.Edit("Plan", [&] {
            Location* place = serialization::Create<Location>(project);
            Task* parent = underSumTask ? serialization::Create<Task>(*project.rootTask()) : nullptr;
            for (int i = 0; i < 2000; ++i) {
                tasks.push_back(AddTimedTask(project, 1.0 + i % 7, Task::ConstraintType::AS_SOON_AS_POSSIBLE, parent));
                tasks.back()->GetProperty("location")->SetValue(std::any(place));
                // Makes chains of ten: a task whose number is a multiple of ten gets no
                // predecessor, which also keeps i - 1 from falling below zero at the first task.
                if (i % 10 != 0) {
                    Link(*tasks[static_cast<std::size_t>(i - 1)], *tasks.back());
                }
            }
        });
        const std::string before = document.Save();
        document.Edit("Durations", [&] {
            for (std::size_t i = 0; i < tasks.size(); ++i) {
                tasks[i]->GetProperty("duration")->SetValue(std::any(Hours(2.0 + static_cast<double>(i % 5))));
            }
        });
        EXPECT_NO_THROW(document.CheckObjects());
        const std::string after = document.Save();
        // Were both texts equal, the undo and redo checks below would pass without anything having
        // been taken back.
        ASSERT_NE(after, before);
        // One Undo has to take back the edit of 2000 durations together with the dates and
        // roll-ups that followed from it.
        document.Undo();
        EXPECT_EQ(document.Save(), before);
        document.Redo();
        EXPECT_EQ(document.Save(), after);
        EXPECT_NO_THROW(document.CheckObjects());
    }
}

// A project made and filled in one transaction that is rolled back: every
// object goes again, in whatever order the history takes them.
TEST(RollUpsOfANewProject, RollingBackItsTransactionDestroysEverything)
{
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        serialization::StateManager manager(Project::ClassId(), false);
        manager.SetTransactionRequired(true);
        serialization::Transaction transaction(manager.GetTransactionManager());
        // The project itself is made in the transaction, so the rollback takes it too, and neither
        // project nor places may be used afterwards. That is why the last check asks manager.
        Project* project = serialization::Create<Project>(manager);
        project->GetProperty("statusStartTime")->SetValue(std::any(date::Date(2024, 5, 10)));
        std::vector<Location*> places;
        for (int i = 0; i < 3; ++i) {
            places.push_back(serialization::Create<Location>(*project));
        }
        for (int s = 0; s < 4; ++s) {
            Task* sum = serialization::Create<Task>(*project->rootTask());
            for (int i = 0; i < 3; ++i) {
                // The shift by s spreads a sum task's leaves over the three locations, for the
                // second one in the order 1, 2, 0. Each location so gathers leaves from all four
                // sum tasks, and the roll-ups by parent and by location cross.
                Task* leaf = serialization::Create<Task>(*sum, nullptr, places[(s + i) % 3]);
                leaf->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 20 + i)));
                leaf->GetProperty("duration")->SetValue(std::any(Hours(24)));
            }
        }
        transaction.Rollback();
        EXPECT_TRUE(FindObjects<Task>(manager).empty());
    }
}

// Tasks made under other tasks, some made in the same transaction, down to
// several depths, with links and locations, then rolled back: the plan is
// again what it was, and the sum tasks left roll up as before.
TEST_F(RollUpsInTransaction, RollingBackNestedTasksRestoresThePlan)
{
    // depth and width set how many tasks are made: from two parents, depth 4 and width 2 give 4 +
    // 8 + 16 + 32 = 60. underLeaf makes one of the two parents a leaf, which becomes a sum task
    // through its new children.
    struct Case {
        const char* what;
        int depth;
        int width;
        bool underLeaf;
        bool linked;
    };
    const std::vector<Case> cases = {
        {"one level under a sum task", 1, 3, false, true},
        {"two levels under a sum task", 2, 2, false, true},
        {"four levels under a sum task", 4, 2, false, true},
        {"three levels under a leaf, unlinked", 3, 2, true, false},
        {"three levels under a leaf, linked", 3, 3, true, true},
    };
    const std::string before = document.Save();
    const date::Date finish = project.rootTask()->finishTime();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serialization::Transaction transaction(document.GetManager().GetTransactionManager());
        Location* other = serialization::Create<Location>(project);
        std::vector<Task*> level {c.underLeaf ? leaves[1] : sums[0], sums[1]};
        std::vector<Task*> made;
        for (int depth = 0; depth < c.depth; ++depth) {
            std::vector<Task*> next;
            for (Task* parent : level) {
                for (int i = 0; i < c.width; ++i) {
                    // place is older than the transaction and other is made in it, so the rollback
                    // has to clear the new tasks from the one and remove the other.
                    Task* task = serialization::Create<Task>(*parent, nullptr, i % 2 == 0 ? place : other);
                    task->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 6, 1 + depth + i)));
                    task->GetProperty("duration")->SetValue(std::any(Hours(24)));
                    // With i above zero, made.back() is the sibling made just before under the
                    // same parent. At zero it would be a child of another parent, or made would
                    // still be empty.
                    if (c.linked && i > 0) {
                        Link(*made.back(), *task, DependencyType::FinishStart, 0.0, i % 2 == 0);
                    }
                    if (c.linked) {
                        // leaves[3] is older than the transaction, so the rollback has to take
                        // these links off a task that stays.
                        Link(*leaves[3], *task, DependencyType::StartStart, 0.0, false);
                    }
                    made.push_back(task);
                    next.push_back(task);
                }
            }
            // The tasks just made are the parents of the next level, if one follows, and turn from
            // leaves into sum tasks there.
            level = next;
        }
        // Read, so that the roll-ups ran before the rollback.
        EXPECT_GT(project.rootTask()->finishTime(), finish);
        transaction.Rollback();
        EXPECT_EQ(project.rootTask()->finishTime(), finish);
        EXPECT_EQ(sums[0]->finishTime(), date::Date(2024, 5, 22));
        // Where underLeaf is set, this leaf had children until the rollback and has to be a plain
        // leaf again.
        EXPECT_FALSE(leaves[1]->IsSumTask());
        EXPECT_NO_THROW(document.CheckObjects());
        EXPECT_EQ(document.Save(), before);
    }
}

// The same, rolled back with the roll-ups of the new tasks still gathered.
TEST_F(RollUpsInTransaction, RollingBackUnreadNestedTasksRestoresThePlan)
{
    const std::string before = document.Save();
    for (const bool underLeaf : {false, true}) {
        SCOPED_TRACE(underLeaf ? "under a leaf" : "under a sum task");
        serialization::Transaction transaction(document.GetManager().GetTransactionManager());
        Task* parent = underLeaf ? leaves[0] : sums[0];
        // Each level adds a linked pair and goes on under its second task, so a task that was
        // given a start of its own and a predecessor turns into a sum task in the next round.
        for (int depth = 0; depth < 4; ++depth) {
            Task* sibling = serialization::Create<Task>(*parent, nullptr, place);
            sibling->GetProperty("duration")->SetValue(std::any(Hours(48)));
            Task* child = serialization::Create<Task>(*parent, nullptr, place);
            child->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 7, 1 + depth)));
            Link(*sibling, *child);
            parent = child;
        }
        // Nothing in this transaction asks for a rolled-up value. A read added before this line
        // would run the roll-ups and turn this into the same check as the test before.
        transaction.Rollback();
        EXPECT_NO_THROW(document.CheckObjects());
        EXPECT_EQ(document.Save(), before);
    }
}
