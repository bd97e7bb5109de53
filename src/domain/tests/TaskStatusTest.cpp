// How statuses combine, the status of a set of tasks, and the status of a
// task along its stations against the project's status window.

#include "SampleProject.h"
#include "SchedulingPlan.h"

#include "domain/TaskStatus.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

namespace {

using enum TaskStatus;

// Applies += to a copy of the left status and checks on the way that the operator returns its own
// left operand. An exception from the operator passes through to the caller, which the test of
// foreign values relies on.
TaskStatus Combined(TaskStatus a, TaskStatus b)
{
    TaskStatus result = a;
    const TaskStatus& returned = (result += b);
    EXPECT_EQ(&returned, &result);
    return result;
}

} // namespace

// The sum depends on the side. Unknown or InProgress on the left stays as it is, so Unknown +=
// InProgress is Unknown while InProgress += Unknown is InProgress. For the other left sides,
// InProgress on the right wins, Unknown on the right gives Unknown, and two different ones of the
// rest give Downtime.
TEST(TaskStatusSum, EveryPairCombinesByTheTable)
{
    const TaskStatus order[] = {Unknown, NotStarted, InProgress, Finished, Downtime};
    // Rows are the left side, columns the right side, in the order above.
    const TaskStatus table[5][5] = {
        {Unknown, Unknown, Unknown, Unknown, Unknown},
        {Unknown, NotStarted, InProgress, Downtime, Downtime},
        {InProgress, InProgress, InProgress, InProgress, InProgress},
        {Unknown, Downtime, InProgress, Finished, Downtime},
        {Unknown, Downtime, InProgress, Downtime, Downtime},
    };
    // The indices go through order, so the table does not depend on the numeric values of the
    // enumeration. For a = 3 and b = 1 the check is Finished += NotStarted, which must give
    // Downtime.
    for (int a = 0; a < 5; ++a) {
        for (int b = 0; b < 5; ++b) {
            EXPECT_EQ(Combined(order[a], order[b]), table[a][b]) << a << " += " << b;
        }
    }
}

// A left side of Unknown or InProgress settles the sum whatever stands on the right, so even a
// foreign value passes there. The other left sides depend on the right one and throw, as does a
// foreign value on the left.
TEST(TaskStatusSum, ValuesOutsideTheEnumerationFail)
{
    const auto other = static_cast<TaskStatus>(7);
    EXPECT_EQ(Combined(Unknown, other), Unknown);
    EXPECT_EQ(Combined(InProgress, other), InProgress);
    for (const TaskStatus left : {NotStarted, Finished, Downtime}) {
        EXPECT_EQ(ThrownText([&] { Combined(left, other); }), "false");
    }
    EXPECT_EQ(ThrownText([&] { Combined(other, NotStarted); }), "false");
}

namespace {

// Leaf tasks fixed in time on the round-the-clock calendar, and sum tasks
// whose statuses follow from them, judged on 2024-05-10.
class StatusOfTasks : public ::testing::Test {
protected:
    // The 24-hour tasks differ by where they lie against the window start of 10 May: the one from
    // 2 May is over, the one from 9 May 12:00 runs until 10 May 12:00 and so crosses the start,
    // and the one from 20 May is still ahead.
    StatusOfTasks()
    {
        document.Edit("Plan", [&] {
            project.GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 1)));
            project.GetProperty("statusStartTime")->SetValue(std::any(date::Date(2024, 5, 10)));
            notStarted = Fixed(date::Date(2024, 5, 20));
            inProgress = Fixed(date::Date(2024, 5, 9, 12));
            finished = Fixed(date::Date(2024, 5, 2));
            downtime = serialization::Create<Task>(*project.rootTask());
            Fixed(date::Date(2024, 5, 20), downtime);
            Fixed(date::Date(2024, 5, 2), downtime);
            unknown = serialization::Create<Task>(*project.rootTask());
            Fixed(date::Date(2024, 5, 2), unknown);
            // The nested sum task becomes Downtime, from one child not started and one finished,
            // and beside a finished sibling that makes the outer task Unknown.
            Task* inner = serialization::Create<Task>(*unknown);
            Fixed(date::Date(2024, 5, 20), inner);
            Fixed(date::Date(2024, 5, 2), inner);
        });
    }

    // Opens no edit of its own, so call it inside one, as the constructor does.
    Task* Fixed(const date::Date& start, Task* parent = nullptr)
    {
        Task* task = AddTimedTask(project, 24, Task::ConstraintType::MUST_START_ON, parent);
        task->GetProperty("constraintDate")->SetValue(std::any(start));
        return task;
    }

    Document document;
    // Bound to the document declared above it. The two must keep this order, since members are
    // initialised in the order of their declaration.
    Project& project = document.GetProject();
    Task* notStarted = nullptr;
    Task* inProgress = nullptr;
    Task* finished = nullptr;
    Task* downtime = nullptr;
    Task* unknown = nullptr;
};

} // namespace

// The rule for a set is not a chain of +=. Finished += Downtime is Downtime in the table above,
// but the set of a finished and a downtime task is Unknown, and adding a task not started turns
// that into Downtime. InProgress also wins over an unknown task in the set.
TEST_F(StatusOfTasks, SetsCombineWhateverTheirOrder)
{
    // The cases below mean nothing unless each task has the status its name says, so a mismatch
    // ends the test here.
    ASSERT_EQ(notStarted->status(), NotStarted);
    ASSERT_EQ(inProgress->status(), InProgress);
    ASSERT_EQ(finished->status(), Finished);
    ASSERT_EQ(downtime->status(), Downtime) << "not started beside finished";
    ASSERT_EQ(unknown->status(), Unknown) << "finished beside downtime";
    struct Case {
        const char* what;
        TaskSet tasks;
        TaskStatus expected;
    };
    const std::vector<Case> cases = {
        {"none", {}, Unknown},
        {"one in progress wins", {unknown, inProgress, notStarted}, InProgress},
        {"then unknown", {unknown, notStarted, finished}, Unknown},
        {"all not started", {notStarted}, NotStarted},
        {"all finished", {finished}, Finished},
        {"all downtime", {downtime}, Downtime},
        {"not started and finished", {notStarted, finished}, Downtime},
        {"with downtime too", {notStarted, finished, downtime}, Downtime},
        {"finished and downtime", {finished, downtime}, Unknown},
        {"not started and downtime", {notStarted, downtime}, Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetStatusFromTasks(c.tasks), c.expected) << c.what;
    }
    EXPECT_NO_THROW(document.CheckObjects()) << "sum tasks keep the status of their children";
}

// Checks that a status can be taken out again as well as added. In the third case the three tasks
// give InProgress; once that one is removed, an unknown and a not started task are left and the
// answer must fall back to Unknown. The expected value comes from GetStatusFromTasks, so this test
// leans on the one before it.
TEST_F(StatusOfTasks, CountsCombineAsTheSetsTheyCount)
{
    struct Case {
        const char* what;
        std::vector<Task*> added;
        std::vector<Task*> removed;
    };
    const std::vector<Case> cases = {
        {"none", {}, {}},
        {"one in progress wins", {unknown, inProgress, notStarted}, {}},
        {"in progress gone again", {unknown, inProgress, notStarted}, {inProgress}},
        {"not started and finished", {notStarted, finished}, {}},
        {"the finished one gone", {notStarted, finished}, {finished}},
        {"with downtime too", {notStarted, finished, downtime}, {}},
        {"finished and downtime", {finished, downtime}, {}},
        {"all gone", {finished, downtime}, {finished, downtime}},
    };
    for (const Case& c : cases) {
        TaskStatusCounts counts;
        TaskSet left;
        for (Task* task : c.added) {
            counts.Add(task->status());
            left.insert(task);
        }
        for (Task* task : c.removed) {
            counts.Remove(task->status());
            left.erase(task);
        }
        EXPECT_EQ(counts.GetStatus(), GetStatusFromTasks(left)) << c.what;
    }
}

// A location's status, kept up from the tasks that change, against the
// status made afresh from all its tasks after edits, undo, redo and a
// rolled-back transaction.
TEST_F(StatusOfTasks, ALocationFollowsItsTasksThroughEditsUndoRedoAndRollback)
{
    Location* section = nullptr;
    document.Edit("Section", [&] {
        section = serialization::Create<Location>(project);
        notStarted->SetLocation(section);
        finished->SetLocation(section);
    });
    // Makes a step to run later. The inner lambda copies task and start because the parameters are
    // gone once the outer call returns.
    const auto moveConstraint = [this](Task* task, const date::Date& start) {
        return [this, task, start] {
            document.Edit("Move", [&] { task->GetProperty("constraintDate")->SetValue(std::any(start)); });
        };
    };
    struct Step {
        const char* what;
        std::function<void()> run;
        TaskStatus expected;
    };
    // The steps share one document, so each starts where the last one stopped and their order
    // matters. After the redo the finished task starts on 25 May and both tasks are ahead of the
    // window. Moving the other to 9 May 18:00 makes it run until 10 May 18:00, across the window's
    // start, so the location turns InProgress.
    const std::vector<Step> steps = {
        {"placed", [] {}, Downtime},
        {"a task in progress comes",
            [&] { document.Edit("Place", [&] { inProgress->SetLocation(section); }); }, InProgress},
        {"undone", [&] { document.Undo(); }, Downtime},
        {"the finished task starts later", moveConstraint(finished, date::Date(2024, 5, 25)), NotStarted},
        {"undone", [&] { document.Undo(); }, Downtime},
        {"redone", [&] { document.Redo(); }, NotStarted},
        {"the other task moves into the window", moveConstraint(notStarted, date::Date(2024, 5, 9, 18)),
            InProgress},
        {"rolled back",
            [&] {
                // The status is read inside the edit too, so it has to follow the tasks before the
                // edit ends. The exception then leaves Edit, and the location must have both tasks
                // back.
                EXPECT_ANY_THROW(document.Edit("Leave", [&] {
                    notStarted->SetLocation(nullptr);
                    finished->SetLocation(nullptr);
                    EXPECT_EQ(section->status(), Unknown) << "no task left";
                    throw std::runtime_error("refused");
                }));
            },
            InProgress},
        {"the window moves past both",
            [&] {
                // From 1 June both tasks, of 9 and 25 May, lie before the window. No task is
                // edited here, so the location has to react to a change of the project alone.
                document.Edit("Window",
                    [&] { project.GetProperty("statusStartTime")->SetValue(std::any(date::Date(2024, 6, 1))); });
            },
            Finished},
        {"the tasks go", [&] { document.Edit("Leave", [&] { notStarted->SetLocation(nullptr); }); }, Finished},
        {"undone twice",
            [&] {
                // The first undo puts the task back on the section, the second restores the window
                // start of 10 May.
                document.Undo();
                document.Undo();
            },
            InProgress},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(section->status(), step.expected) << step.what;
        // Tells a wrong expectation from a kept status that has drifted away from its tasks.
        EXPECT_EQ(section->status(), GetStatusOfTasksAmong(section->objects())) << step.what;
        EXPECT_NO_THROW(document.CheckObjects()) << step.what;
    }
}

namespace {

// A task of 100 m3 over Section A stations 0 to 100 that works ten days
// from Monday 2024-05-06 07:00 on the work week.
class StationStatus : public ::testing::Test {
protected:
    // 80 hours at 8 hours a work day are ten days, 6 to 17 May without the weekend, so the work
    // advances ten stations a day.
    StationStatus()
    {
        Edit([&] {
            task = AddSampleTask(document->GetProject(), *sample.rock, *sample.sectionA, 0.0, 100.0);
            Set(*task, "constraintType", Task::ConstraintType::MUST_START_ON);
            Set(*task, "constraintDate", date::Date(2024, 5, 6, 7));
            Set(*task, "duration", date::TimeDuration::FromHours(80.0));
        });
    }

    void Edit(const std::function<void()>& edit) { document->Edit("Edit", edit); }

    // The std::any holds exactly the type T, so pass the type the property expects. This opens no
    // edit; Window and the tests wrap it in one.
    template <class T>
    static void Set(Object& object, const std::string& property, const T& value)
    {
        object.GetProperty(property)->SetValue(std::any(value));
    }

    // A default Date stands for an end that is not given. With neither end given the task's status
    // is Unknown.
    void Window(const date::Date& from, const date::Date& to)
    {
        Edit([&] {
            Set(document->GetProject(), "statusStartTime", from);
            Set(document->GetProject(), "statusFinishTime", to);
        });
    }

    using Entries = std::vector<std::tuple<int, int, TaskStatus>>;
    // Flattens the map into tuples that compare with a literal list, in the map's own order, so a
    // test also checks where intervals are split or joined.
    static Entries Read(const StationStatusMap& map)
    {
        Entries entries;
        for (const auto& [interval, status] : map) {
            entries.emplace_back(interval.lower(), interval.upper(), status);
        }
        return entries;
    }

    // Must stay above document, whose initialiser passes its address to MakeSampleDocument to be
    // filled.
    SampleProject sample;
    std::unique_ptr<Document> document = MakeSampleDocument(&sample);
    Task* task = nullptr;
};

} // namespace

TEST_F(StationStatus, InProgressTaskIsCutByTheWindowInItsOrder)
{
    ASSERT_EQ(task->finishTime(), date::Date(2024, 5, 17, 15));
    // Two work days done, five begun.
    Window(date::Date(2024, 5, 8, 7), date::Date(2024, 5, 13, 7));
    ASSERT_EQ(task->status(), InProgress);
    // Before Wednesday 8 May 07:00 lie 16 of the 80 hours, a fifth, so stations 0 to 20 are
    // finished. Before Monday 13 May 07:00 lie 40 hours, so the work inside the window reaches
    // station 50.
    EXPECT_EQ(Read(GetStationStatusMap(*task)),
        (Entries {{0, 20, Finished}, {20, 50, InProgress}, {50, 100, NotStarted}}));

    // The first 20 stations worked are now 100 down to 80 and the next 30 reach 50, but the map
    // still lists them by rising station.
    Edit([&] { Set(*task, "order", Task::Order::HIGH); });
    EXPECT_EQ(Read(GetStationStatusMap(*task)),
        (Entries {{0, 50, NotStarted}, {50, 80, InProgress}, {80, 100, Finished}}))
        << "working down from station 100";

    Edit([&] { Set(*task, "mustHaul", false); });
    EXPECT_EQ(Read(GetStationStatusMap(*task)), (Entries {{0, 100, InProgress}})) << "not linear: all of it";
}

// Outside InProgress the window cuts nothing and one status covers the whole range. Bounds widen
// to whole stations: 0.5 to 10.2 becomes 0 to 11 and 10.2 to 20 becomes 10 to 20. The second
// interval has an amount of zero and counts all the same.
TEST_F(StationStatus, OtherStatusesCoverTheAmountsInWholeStations)
{
    Edit([&] {
        Task::Intervals intervals;
        intervals.add({Task::Interval::right_open(0.5, 10.2), 2.0});
        intervals.add({Task::Interval::right_open(10.2, 20.0), 0.0});
        Set(*task, "intervals", intervals);
    });
    Window(date::Date(2024, 6, 1), date::Date());
    ASSERT_EQ(task->status(), Finished);
    EXPECT_EQ(Read(GetStationStatusMap(*task)), (Entries {{0, 20, Finished}})) << "overlap at [10, 11) joins";

    Window(date::Date(2024, 5, 1), date::Date());
    EXPECT_EQ(Read(GetStationStatusMap(*task)), (Entries {{0, 20, NotStarted}}));

    Window(date::Date(), date::Date());
    EXPECT_EQ(Read(GetStationStatusMap(*task)), (Entries {{0, 20, Unknown}}));

    Edit([&] { Set(*task, "intervals", Task::Intervals()); });
    EXPECT_TRUE(GetStationStatusMap(*task).empty()) << "no stations";
}
