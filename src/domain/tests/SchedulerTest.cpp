// Placement of tasks by the scheduler: constraints, link types, sum tasks,
// as-late-as-possible moves and the shifts of material precedence, on the
// work week of the sample plan (Monday to Friday, 07:00 to 15:00).

#include "SchedulingPlan.h"

#include "domain/Scheduler.h"
#include "domain/TaskGraph.h"

#include <gtest/gtest.h>

#include <random>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

using Constraint = Task::ConstraintType;

// A new project starting on Monday 2024-05-06 at midnight, its default
// calendar the work week.
class SchedulerFixture : public ::testing::Test {
protected:
    SchedulerFixture()
    {
        // The start is midnight while work begins at 07:00, so the tests can tell the project
        // start from the first work. Tasks without a calendar of their own follow the default set
        // here.
        Edit([&] {
            project.GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6)));
            week = AddWorkWeekCalendar(project, "Work week");
            project.GetProperty("defaultCalendar")->SetValue(std::any(week));
        });
    }

    // The scheduler has run by the time this returns, so tests read dates after an edit and put
    // changes that belong to one plan into the same one.
    void Edit(const std::function<void()>& edit) { document.Edit("Edit", edit); }

    // Opens no edit itself, so calls belong inside Edit. std::any keeps the exact type of the
    // value, so the caller must pass the type the property takes, as Hours(4) for a duration and
    // not a plain 4. A refused value ends only this function, not the test that called it.
    template <class T>
    static void Set(Object& object, const std::string& property, const T& value)
    {
        ASSERT_TRUE(object.GetProperty(property)->SetValue(std::any(value))) << property;
    }

    // Must stay above project, whose initialiser calls into it.
    Document document;
    Project& project = document.GetProject();
    Calendar* week = nullptr;
};

// Tells whether the two dates bound by a link are in order. Delay and hardness are not looked at,
// so it fits only hard links without a delay.
bool Holds(const Dependency& link)
{
    const Task& p = *link.GetPredecessor();
    const Task& s = *link.successor();
    switch (link.type()) {
    case DependencyType::FinishStart: return p.finishTime() <= s.startTime();
    case DependencyType::StartStart: return p.startTime() <= s.startTime();
    // A bound finish is the last work of the successor's calendar before it.
    case DependencyType::FinishFinish:
        // The successor may be on a calendar with nights off. If the predecessor finishes on
        // Monday at 20:00, a work-week successor ending on Monday at 15:00 satisfies the link.
        return s.calendar()->GetPreviousEndOfWorkIfHoliday(p.finishTime()) <= s.finishTime();
    case DependencyType::StartFinish:
        return s.calendar()->GetPreviousEndOfWorkIfHoliday(p.startTime()) <= s.finishTime();
    }
    // Reached only with a value outside the four types, which counts as a broken link.
    return false;
}

} // namespace

// Twelve hours are Monday's eight and Tuesday's first four. The task alone sets the project
// finish, so early and late start meet and it is critical.
TEST_F(SchedulerFixture, AnUnlinkedTaskStartsAtTheFirstWorkOfTheProject)
{
    Task* task = nullptr;
    Edit([&] { task = AddTimedTask(project, 12); });
    EXPECT_EQ(task->startTime(), date::Date(2024, 5, 6, 7));
    EXPECT_EQ(task->finishTime(), date::Date(2024, 5, 7, 11));
    EXPECT_EQ(task->earlyStart(), date::Date(2024, 5, 6, 7));
    EXPECT_EQ(task->earliestFreeStart(), date::Date(2024, 5, 6, 7));
    EXPECT_EQ(task->lateStart(), date::Date(2024, 5, 6, 7));
    EXPECT_TRUE(task->IsCritical());
}

TEST_F(SchedulerFixture, LinksBindTheirSidesWithoutSnappingTheDelay)
{
    Task* first = nullptr;
    Task* second = nullptr;
    Dependency* link = nullptr;
    Edit([&] {
        first = AddTimedTask(project, 4);
        second = AddTimedTask(project, 4);
        link = Link(*first, *second);
    });
    // Finish to start without delay: exactly at the predecessor's finish.
    EXPECT_EQ(first->finishTime(), date::Date(2024, 5, 6, 11));
    EXPECT_EQ(second->startTime(), date::Date(2024, 5, 6, 11));
    EXPECT_EQ(second->earliestFreeStart(), date::Date(2024, 5, 6, 11));

    // A delay ending at the end of a work day gives that end of day; the task
    // itself starts with the next work.
    Edit([&] { Set(*link, "delay", Hours(4)); });
    {
        // The bound is asked of the graph, before the task is snapped to work: 11:00 plus four
        // hours is 15:00. The block ends the graph's life before the next edit changes the link.
        const TaskGraph graph(project);
        EXPECT_EQ(EarliestStartFromDependencies(graph, *second, false), date::Date(2024, 5, 6, 15));
    }
    EXPECT_EQ(second->startTime(), date::Date(2024, 5, 7, 7));

    // Finish to finish: the duration before the predecessor's finish.
    Edit([&] {
        // With the delay gone the two finishes must coincide: the first task now ends at 15:00,
        // and two hours before that is 13:00.
        Set(*link, "delay", Hours(0));
        Set(*link, "type", DependencyType::FinishFinish);
        Set(*first, "duration", Hours(8));
        Set(*second, "duration", Hours(2));
    });
    EXPECT_EQ(second->finishTime(), first->finishTime());
    EXPECT_EQ(second->startTime(), date::Date(2024, 5, 6, 13));

    // A soft link binds nothing.
    Edit([&] {
        Set(*link, "type", DependencyType::FinishStart);
        Set(*link, "hard", false);
        Set(*second, "startTime", date::Date(2024, 5, 6, 7));
    });
    EXPECT_EQ(second->startTime(), date::Date(2024, 5, 6, 7));
}

TEST_F(SchedulerFixture, ALinkWhoseOwnCalendarIsDeletedIsScheduledAtThatCommit)
{
    // Four work hours after Monday 15:00 on a work week of the link's own is
    // Tuesday 11:00; on the round-the-clock null calendar it is Monday 19:00,
    // and the successor starts with Tuesday's first work.
    Task* first = nullptr;
    Task* second = nullptr;
    Calendar* own = nullptr;
    Edit([&] {
        first = AddTimedTask(project, 8);
        second = AddTimedTask(project, 4);
        Dependency* link = Link(*first, *second, DependencyType::FinishStart, 4.0);
        own = AddWorkWeekCalendar(project, "Link week");
        Set(*link, "customCalendar", true);
        // The cast decides what std::any holds: a StateObject pointer, as any_cast does not
        // convert from a Calendar pointer to one of its base.
        Set(*link, "calendar", static_cast<serialization::StateObject*>(own));
    });
    ASSERT_EQ(second->startTime(), date::Date(2024, 5, 7, 11));
    Edit([&] { own->Destroy(); });
    EXPECT_EQ(second->startTime(), date::Date(2024, 5, 7, 7));
    EXPECT_FALSE(project.timingsDirty());
    // A further run must find the same date; another result would mean that the commit had not
    // finished the work.
    Edit([&] { project.UpdateTimings(true); });
    EXPECT_EQ(second->startTime(), date::Date(2024, 5, 7, 7)) << "the commit left nothing for a later run";
}

TEST_F(SchedulerFixture, ConstraintsPlaceTasksInsideWhatThePredecessorsAllow)
{
    // The predecessor finishes on Tuesday at 15:00.
    Task* first = nullptr;
    Task* task = nullptr;
    Edit([&] {
        // Sixteen hours fill Monday and Tuesday, so the next work after the predecessor is
        // Wednesday, 8 May, at 07:00. The second task takes one whole work day, so a finish at
        // 15:00 in the cases below means a start at 07:00 on the same day.
        first = AddTimedTask(project, 16);
        task = AddTimedTask(project, 8, Constraint::NO_CONSTRAINT);
        Set(*task, "startTime", date::Date(2024, 5, 9, 7));
        Link(*first, *task);
    });
    const date::Date allowed(2024, 5, 7, 15);
    EXPECT_EQ(task->startTime(), date::Date(2024, 5, 9, 7)) << "later than needed: stays";
    Edit([&] { Set(*task, "startTime", date::Date(2024, 5, 6, 7)); });
    EXPECT_EQ(task->startTime(), date::Date(2024, 5, 8, 7)) << "too early: pushed to the next work after";

    // One row is a constraint with its date, the start the task has before the run, and the start
    // expected after it. The current start can matter: held to no earlier than 9 May, a task on 10
    // May stays where it is, while one on 6 May moves to the 9th.
    struct Case {
        Constraint constraint;
        date::Date constraintDate;
        date::Date current;
        date::Date start;
    };
    // A constraint date that the predecessor rules out gives way: no later than 6 May still gives
    // a start on 8 May, the first work after the predecessor.
    const Case cases[] = {
        {Constraint::AS_SOON_AS_POSSIBLE, date::Date(), date::Date(2024, 5, 10, 7), date::Date(2024, 5, 8, 7)},
        {Constraint::MUST_START_ON, date::Date(2024, 5, 9, 7), date::Date(2024, 5, 6, 7), date::Date(2024, 5, 9, 7)},
        {Constraint::MUST_START_ON, date::Date(2024, 5, 6, 7), date::Date(2024, 5, 6, 7), date::Date(2024, 5, 8, 7)},
        {Constraint::MUST_FINISH_ON, date::Date(2024, 5, 13, 15), date::Date(2024, 5, 6, 7),
            date::Date(2024, 5, 13, 7)},
        {Constraint::START_NO_EARLIER_THAN, date::Date(2024, 5, 9, 7), date::Date(2024, 5, 10, 7),
            date::Date(2024, 5, 10, 7)},
        {Constraint::START_NO_EARLIER_THAN, date::Date(2024, 5, 9, 7), date::Date(2024, 5, 6, 7),
            date::Date(2024, 5, 9, 7)},
        {Constraint::START_NO_LATER_THAN, date::Date(2024, 5, 6, 7), date::Date(2024, 5, 10, 7),
            date::Date(2024, 5, 8, 7)},
        {Constraint::START_NO_LATER_THAN, date::Date(2024, 5, 9, 7), date::Date(2024, 5, 10, 7),
            date::Date(2024, 5, 9, 7)},
        {Constraint::FINISH_NO_EARLIER_THAN, date::Date(2024, 5, 13, 15), date::Date(2024, 5, 6, 7),
            date::Date(2024, 5, 13, 7)},
        {Constraint::FINISH_NO_LATER_THAN, date::Date(2024, 5, 9, 15), date::Date(2024, 5, 13, 7),
            date::Date(2024, 5, 9, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(utils::GetEnumName(c.constraint)));
        Edit([&] {
            Set(*task, "constraintType", c.constraint);
            Set(*task, "constraintDate", c.constraintDate);
            Set(*task, "startTime", c.current);
        });
        EXPECT_EQ(task->startTime(), c.start);
        EXPECT_LE(allowed, task->startTime()) << "the predecessor always wins";
    }
}

TEST_F(SchedulerFixture, ALinkFromASumTaskBindsEveryLeafOnBothSides)
{
    Task* sum = nullptr;
    Task* a = nullptr;
    Task* b = nullptr;
    Task* after = nullptr;
    Edit([&] {
        sum = AddTimedTask(project, 0, Constraint::NO_CONSTRAINT);
        a = AddTimedTask(project, 8, Constraint::AS_SOON_AS_POSSIBLE, sum);
        b = AddTimedTask(project, 4, Constraint::START_NO_EARLIER_THAN, sum);
        // Puts this leaf two days behind the other, so that a link waiting for only the first
        // start would show.
        Set(*b, "constraintDate", date::Date(2024, 5, 8, 7));
        after = AddTimedTask(project, 4);
        Link(*sum, *after, DependencyType::StartStart);
    });
    // Start to start from the sum task waits for the latest start of its leaves.
    EXPECT_EQ(after->startTime(), date::Date(2024, 5, 8, 7));
    // The sum task spans its children, Monday 07:00 from one and Wednesday 11:00 from the other,
    // whatever its own duration of 0.
    EXPECT_EQ(sum->startTime(), date::Date(2024, 5, 6, 7));
    EXPECT_EQ(sum->finishTime(), date::Date(2024, 5, 8, 11));
    const TaskGraph graph(project);
    EXPECT_EQ(TaskGraph::TaskSet(graph.GetTimingOrigins(sum).begin(), graph.GetTimingOrigins(sum).end()),
        (TaskGraph::TaskSet {a, b}));
    // The link is counted once, not once for each leaf behind it.
    EXPECT_EQ(graph.GetPredecessorDependencies(after).size(), 1u);
}

TEST_F(SchedulerFixture, AnAlapMilestoneAfterAFullDayKeepsTheProjectFinish)
{
    // The milestone's late start snaps past the project's finish (Monday
    // 15:00) to Tuesday morning; moving it there would change the finish.
    Task* work = nullptr;
    Task* milestone = nullptr;
    Edit([&] {
        work = AddTimedTask(project, 8);
        milestone = AddTimedTask(project, 0, Constraint::AS_LATE_AS_POSSIBLE);
    });
    ASSERT_EQ(work->finishTime(), date::Date(2024, 5, 6, 15));
    // A second run starts from a plan whose late move is already decided and must accept it.
    EXPECT_NO_THROW(Edit([&] { Scheduler::CalculateTimings(project); }));
    EXPECT_EQ(project.finishTime(), date::Date(2024, 5, 6, 15));
    // Only the range is fixed, from the first work to the project's finish, not the place within
    // it.
    EXPECT_LE(milestone->finishTime(), project.finishTime());
    EXPECT_LE(date::Date(2024, 5, 6, 7), milestone->startTime());
    EXPECT_FALSE(project.timingsDirty());
}

TEST_F(SchedulerFixture, AnAlapTaskEndsAtItsLateFinishAndPushesItsSuccessors)
{
    Task* longTask = nullptr;
    Task* late = nullptr;
    Task* next = nullptr;
    Edit([&] {
        longTask = AddTimedTask(project, 40);
        late = AddTimedTask(project, 4, Constraint::AS_LATE_AS_POSSIBLE);
        // As soon as possible by itself, yet it ends up on Friday, since the link keeps it behind
        // the moved task. Without the late constraint both would be done on Monday at 15:00.
        next = AddTimedTask(project, 4);
        Link(*late, *next);
    });
    // The project ends on Friday at 15:00; the successor needs four hours before.
    EXPECT_EQ(project.finishTime(), date::Date(2024, 5, 10, 15));
    EXPECT_EQ(late->finishTime(), date::Date(2024, 5, 10, 11));
    EXPECT_EQ(next->startTime(), date::Date(2024, 5, 10, 11));
    EXPECT_EQ(next->finishTime(), project.finishTime());
    EXPECT_EQ(late->GetTotalFloat(), Hours(0));
}

// The run leaves the sum tasks' float dates for its last flush: those of
// the sum tasks above a late move still add up their children's final dates.
TEST_F(SchedulerFixture, SumTasksAboveAnAlapMoveHoldTheFloatDatesOfTheirChildren)
{
    Task* outer = nullptr;
    Task* inner = nullptr;
    Task* late = nullptr;
    Edit([&] {
        // The long task sets the project's finish on Friday at 15:00 and so gives the others room
        // to move.
        AddTimedTask(project, 40);
        outer = AddTimedTask(project, 0, Constraint::NO_CONSTRAINT);
        inner = AddTimedTask(project, 0, Constraint::NO_CONSTRAINT, outer);
        AddTimedTask(project, 8, Constraint::AS_SOON_AS_POSSIBLE, inner);
        late = AddTimedTask(project, 4, Constraint::AS_LATE_AS_POSSIBLE, inner);
        Task* next = AddTimedTask(project, 4, Constraint::AS_SOON_AS_POSSIBLE, outer);
        Link(*late, *next);
    });
    ASSERT_EQ(late->finishTime(), date::Date(2024, 5, 10, 11));
    // Copies of the dates as the run left them, to compare with after adding them up again.
    const std::vector<std::pair<date::Date, date::Date>> after {
        {inner->earlyStart(), inner->lateStart()}, {outer->earlyStart(), outer->lateStart()}};
    // Equal or invalid dates would let the comparison below pass without any float to hold.
    EXPECT_TRUE(inner->lateStart().IsValid());
    EXPECT_NE(inner->earlyStart(), inner->lateStart());
    Edit([&] {
        // The inner sum task comes first because the outer one reads it.
        inner->UpdateFloatFromChildren();
        outer->UpdateFloatFromChildren();
    });
    EXPECT_EQ(after[0], std::make_pair(inner->earlyStart(), inner->lateStart()));
    EXPECT_EQ(after[1], std::make_pair(outer->earlyStart(), outer->lateStart()));
}

TEST_F(SchedulerFixture, RandomAlapChainsOnTwoCalendarsNeverFailAndKeepEveryLink)
{
    std::mt19937 random(7);
    Calendar* shifts = nullptr;
    Edit([&] { shifts = serialization::Create<Calendar>(static_cast<Object*>(&project)); });
    for (int round = 0; round < 150; ++round) {
        // Each round has a document of its own, in which tasks without the work week keep the
        // round-the-clock default; those are the two calendars.
        Document other;
        Project& plan = other.GetProject();
        std::vector<Task*> tasks;
        std::vector<Dependency*> links;
        const int count = std::uniform_int_distribution<int>(2, 12)(random);
        std::uniform_int_distribution<int> hours(0, 20);
        std::bernoulli_distribution coin(0.4);
        std::uniform_int_distribution<int> type(0, 3);
        date::Date finishWithoutAlap;
        other.Edit("Plan", [&] {
            plan.GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6)));
            Calendar* workWeek = AddWorkWeekCalendar(plan, "Work week");
            for (int i = 0; i < count; ++i) {
                Task* task = AddTimedTask(plan, coin(random) ? 0 : hours(random));
                if (coin(random)) {
                    task->GetProperty("calendar")->SetValue(std::any(workWeek));
                }
                tasks.push_back(task);
                // Only earlier tasks become predecessors, so no cycle can arise. The links are
                // hard and without delay, as Holds needs them.
                for (int j = 0; j < i; ++j) {
                    if (coin(random)) {
                        links.push_back(Link(*tasks[j], *task, static_cast<DependencyType>(type(random))));
                    }
                }
            }
        });
        // Read between the two edits, while all tasks are still as soon as possible: this is the
        // finish that late moves must not change.
        finishWithoutAlap = plan.finishTime();
        other.Edit("Late", [&] {
            for (Task* task : tasks) {
                if (coin(random)) {
                    task->GetProperty("constraintType")->SetValue(std::any(Constraint::AS_LATE_AS_POSSIBLE));
                }
            }
        });
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_NO_THROW(other.Edit("Again", [&] { Scheduler::CalculateTimings(plan); }));
        EXPECT_FALSE(plan.timingsDirty());
        EXPECT_EQ(plan.finishTime(), finishWithoutAlap);
        for (const Dependency* link : links) {
            EXPECT_TRUE(Holds(*link)) << utils::GetEnumName(link->type());
        }
    }
}

TEST_F(SchedulerFixture, AMaterialShiftReachesTheHardSuccessorsOfTheShiftedTask)
{
    SampleProject sample;
    auto sampleDocument = MakeSampleDocument(&sample);
    Project& plan = sampleDocument->GetProject();
    Task* fill = nullptr;
    Task* after = nullptr;
    sampleDocument->Edit("Plan", [&] {
        // Rock over stations 0 to 500 in 80 hours from Monday 07:00; fill
        // over 0 to 400 of the same section in 40 hours must trail it.
        sample.fill->SetPredecessor(*sample.rock, Hours(0));
        // The gap grows with the station: at 100 the rock needs 16 hours and the fill 10, at 400
        // it is 64 and 40. So the far end of the fill decides the shift.
        fill = AddSampleTask(plan, *sample.fill, *sample.sectionA, 0.0, 400.0, 10.0);
        Set(*fill, "constraintType", Constraint::AS_SOON_AS_POSSIBLE);
        Set(*fill, "duration", Hours(40));
        after = AddTimedTask(plan, 8);
        Link(*fill, *after);
    });
    ASSERT_EQ(sample.cutTask->startTime(), date::Date(2024, 5, 6, 7));
    // At station 400 the rock is done after 64 hours, the fill after 40: it
    // starts 24 working hours later.
    EXPECT_EQ(fill->startTime(), date::Date(2024, 5, 9, 7));
    EXPECT_EQ(fill->finishTime(), date::Date(2024, 5, 15, 15));
    EXPECT_EQ(after->startTime(), date::Date(2024, 5, 16, 7));
}

TEST_F(SchedulerFixture, ATaskWithFinishAndDurationButNoStartLoadsAndGetsItsStart)
{
    Task* task = nullptr;
    Edit([&] {
        task = AddTimedTask(project, 8, Constraint::NO_CONSTRAINT);
        Set(*task, "startTime", date::Date(2024, 5, 8, 7));
    });
    ASSERT_EQ(task->finishTime(), date::Date(2024, 5, 8, 15));
    // Empties the start in the saved text only; the open document keeps its own. What remains is
    // finish and duration, and 15:00 less eight hours is 07:00.
    const std::string xml = EditObject(document.Save(), task->GetObjectId(),
        [](const std::string& element) { return ReplaceField(element, "startTime", ""); });
    std::unique_ptr<Document> opened;
    ASSERT_NO_THROW(opened = Document::Open(xml));
    // The opened document has instances of its own, so the task is looked up by the id the file
    // carries.
    const auto* restored
        = static_cast<const Task*>(opened->GetManager().GetObjectManager().GetObject(task->GetObjectId()));
    EXPECT_EQ(restored->startTime(), date::Date(2024, 5, 8, 7));
    EXPECT_EQ(restored->finishTime(), date::Date(2024, 5, 8, 15));
    EXPECT_EQ(restored->duration(), Hours(8));
    EXPECT_FALSE(opened->GetProject().timingsDirty());
    EXPECT_NO_THROW(opened->CheckObjects());
}

TEST_F(SchedulerFixture, ASumTaskTakesItsEarlyStartFromItsValidChildren)
{
    Task* sum = nullptr;
    Task* first = nullptr;
    Task* second = nullptr;
    Edit([&] {
        sum = AddTimedTask(project, 0, Constraint::NO_CONSTRAINT);
        first = serialization::Create<Task>(*sum);
        second = AddTimedTask(project, 8, Constraint::NO_CONSTRAINT, sum);
        Set(*second, "startTime", date::Date(2024, 5, 7, 7));
    });
    // Inside one edit, before the scheduler: the first child has no dates.
    Edit([&] {
        // The sum task must skip these two dates and take those of the other child.
        first->SetEarlyStart(date::Date());
        first->SetLateStart(date::Date());
        second->SetEarlyStart(date::Date(2024, 5, 7, 7));
        second->SetLateStart(date::Date(2024, 5, 8, 7));
        // Read before the edit ends, as the scheduler would then set these dates anew.
        EXPECT_EQ(sum->earlyStart(), date::Date(2024, 5, 7, 7));
        EXPECT_EQ(sum->lateStart(), date::Date(2024, 5, 8, 7));
    });
}
