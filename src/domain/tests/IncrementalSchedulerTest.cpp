// Rescheduling after an edit against the whole run: two copies of a random
// linked plan take the same random edits, one rescheduled from what the
// last run left, the other wholly, and every task must end with the same
// dates in both.

#include "SchedulingPlan.h"

#include "date/WorkWeekGenerator.h"
#include "domain/Haul.h"
#include "domain/IncrementalScheduler.h"
#include "domain/LinkBaseMemo.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/TaskGraph.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

using Constraint = Task::ConstraintType;

const date::Date PlanStart(2024, 1, 1);

// One copy of the plan, with its objects in the order they were made.
struct Copy {
    Document document;
    std::vector<Task*> tasks;
    std::vector<Task*> leaves;
    std::vector<Task*> cuts;
    std::vector<Task*> fills;
    std::vector<Dependency*> links;
    Calendar* week = nullptr;
    // The task made as late as possible by the last edit, if any.
    Task* late = nullptr;
    Material* rock = nullptr;
    Location* road = nullptr;

    Project& GetProject() { return document.GetProject(); }
};

void Set(Object& object, const char* property, const std::any& value)
{
    object.GetProperty(property)->SetValue(value);
}

// Eight-hour tasks, each linked to the one before.
std::vector<Task*> AddChain(Project& project, int count)
{
    std::vector<Task*> chain;
    for (int i = 0; i < count; ++i) {
        chain.push_back(AddTimedTask(project, 8));
        if (i > 0) {
            Link(*chain[i - 1], *chain[i]);
        }
    }
    return chain;
}

// Sum tasks of up to eight leaves, some nested; links of every type, with
// and without delays, some between sum tasks, some soft, some on a
// calendar of their own; leaves on either calendar, with constraints, and
// cut and fill tasks on one road; every lateEvery-th leaf, if any, as late
// as possible. A deep plan nests its sum tasks up to eight levels, some on
// the work week, puts leaves at every level and links sum tasks to each
// other more often.
void BuildPlan(Copy& copy, unsigned seed, int lateEvery = 0, bool deep = false)
{
    std::mt19937 random(seed);
    copy.document.Edit("Plan", [&] {
        Project& project = copy.GetProject();
        Set(project, "startTime", std::any(PlanStart));
        copy.week = AddWorkWeekCalendar(project, "Week");
        copy.rock = serialization::Create<Material>(static_cast<Object*>(&project));
        auto* soil = serialization::Create<Material>(static_cast<Object*>(&project));
        soil->AddOrUpdateSource(*copy.rock, 1.0);
        copy.road = serialization::Create<Location>(project);
        Set(*copy.road, "centerline",
            std::any(Location::Centerline {{0.0, {0.0, 0.0}}, {1000.0, {1000.0, 0.0}}}));
        std::uniform_int_distribution<int> hours(0, 40);
        Task* group = nullptr;
        Task* outer = nullptr;
        std::vector<Task*> groups;
        std::vector<int> levels;
        for (int i = 0; i < 90; ++i) {
            if (deep && i % 4 == 0) {
                // Mostly below the last sum task, down to the eighth level.
                const bool below = !groups.empty() && levels.back() < 8 && random() % 4 != 0;
                const std::size_t at = below ? groups.size() - 1 : random() % (groups.size() + 1);
                Task* parent = at < groups.size() ? groups[at] : project.rootTask();
                group = AddTimedTask(project, 1, Constraint::AS_SOON_AS_POSSIBLE, parent);
                if (random() % 3 == 0) {
                    Set(*group, "calendar", std::any(copy.week));
                }
                levels.push_back(at < groups.size() ? levels[at] + 1 : 1);
                groups.push_back(group);
                copy.tasks.push_back(group);
            } else if (!deep && i % 8 == 0) {
                Task* parent = outer != nullptr && i % 24 == 8 ? outer : project.rootTask();
                group = AddTimedTask(project, 1, Constraint::AS_SOON_AS_POSSIBLE, parent);
                if (i % 24 == 0) {
                    outer = group;
                }
                copy.tasks.push_back(group);
            }
            if (deep && random() % 3 == 0) {
                group = groups[random() % groups.size()];
            }
            Task* task = nullptr;
            if (i % 15 == 3 || i % 15 == 7) {
                const bool cut = i % 15 == 3;
                Task::Intervals intervals;
                const double from = cut ? 10.0 * (i % 40) : 500.0 + 10.0 * (i % 40);
                intervals.add({Task::Interval::right_open(from, from + 100.0), 5.0});
                task = serialization::Create<Task>(*group, cut ? copy.rock : soil, copy.road, intervals);
                Set(*task, "constraintType", std::any(Constraint::AS_SOON_AS_POSSIBLE));
                Set(*task, "duration", std::any(Hours(1 + hours(random))));
                (cut ? copy.cuts : copy.fills).push_back(task);
            } else {
                task = AddTimedTask(project, hours(random) < 4 ? 0 : hours(random), Constraint::AS_SOON_AS_POSSIBLE, group);
            }
            if (random() % 3 == 0) {
                Set(*task, "calendar", std::any(copy.week));
            }
            if (lateEvery != 0 && i % lateEvery == lateEvery - 1) {
                Set(*task, "constraintType", std::any(Constraint::AS_LATE_AS_POSSIBLE));
            }
            copy.tasks.push_back(task);
            copy.leaves.push_back(task);
        }
        // Links point from earlier tasks to later ones and never into a
        // task's own sum task, so no loop can close.
        std::uniform_int_distribution<int> type(0, 3);
        // A link of a random type, a lag below lags or none one time in
        // noLagEvery, and the week for its own calendar one time in
        // calendarEvery.
        const auto addLink = [&](Task& predecessor, Task& successor, unsigned noLagEvery, unsigned lags,
                                 unsigned calendarEvery) {
            Dependency* link = Link(predecessor, successor, static_cast<DependencyType>(type(random)),
                random() % noLagEvery == 0 ? 0.0 : static_cast<double>(random() % lags), random() % 8 != 0);
            if (random() % calendarEvery == 0) {
                Set(*link, "customCalendar", std::any(true));
                Set(*link, "calendar", std::any(static_cast<const Calendar*>(copy.week)));
            }
            copy.links.push_back(link);
        };
        for (std::size_t to = 1; to < copy.tasks.size(); ++to) {
            for (int k = 0; k < 2; ++k) {
                Task& successor = *copy.tasks[to];
                Task& predecessor = *copy.tasks[random() % to];
                if (!CanAddDependency(project, predecessor, successor)) {
                    continue;
                }
                addLink(predecessor, successor, 2, 12, 6);
            }
        }
        // Links between sum tasks at every level, of every type.
        for (std::size_t k = 0; deep && k < 3 * groups.size(); ++k) {
            Task& predecessor = *groups[random() % groups.size()];
            Task& successor = *groups[random() % groups.size()];
            if (&predecessor == &successor || !CanAddDependency(project, predecessor, successor)) {
                continue;
            }
            addLink(predecessor, successor, 3, 30, 4);
        }
    });
}

// One random edit, the same on both copies: the index picks the objects.
struct RandomEdit {
    int kind = 0;
    std::size_t index = 0;
    std::size_t other = 0;
    int value = 0;
};

// Kinds 0 to 13 change the tasks and links there are; 14 makes a new task
// and 15 destroys one of those.
RandomEdit MakeEdit(std::mt19937& random, int kinds)
{
    RandomEdit edit;
    edit.kind = static_cast<int>(random() % static_cast<unsigned>(kinds));
    edit.index = random();
    edit.other = random();
    edit.value = static_cast<int>(random() % 1000);
    return edit;
}

date::Date DateOf(int value)
{
    return PlanStart + date::TimeDuration::FromHours(static_cast<double>(value % 600) + 0.5 * (value % 3));
}

Constraint ConstraintOf(int value)
{
    // As late as possible now and then, and only for a while: the next
    // constraint edit of the task takes it back.
    static const Constraint constraints[] = {Constraint::AS_SOON_AS_POSSIBLE, Constraint::AS_SOON_AS_POSSIBLE,
        Constraint::NO_CONSTRAINT, Constraint::MUST_START_ON, Constraint::MUST_FINISH_ON,
        Constraint::START_NO_EARLIER_THAN, Constraint::START_NO_LATER_THAN, Constraint::FINISH_NO_EARLIER_THAN,
        Constraint::FINISH_NO_LATER_THAN, Constraint::AS_SOON_AS_POSSIBLE};
    if (value % 97 == 0) {
        return Constraint::AS_LATE_AS_POSSIBLE;
    }
    return constraints[value % std::size(constraints)];
}

// Applies the edit inside the open transaction; false when it does nothing.
bool ApplyEdit(Copy& copy, const RandomEdit& edit)
{
    Task& leaf = *copy.leaves[edit.index % copy.leaves.size()];
    Dependency& link = *copy.links[edit.index % copy.links.size()];
    switch (edit.kind) {
    case 0:
    case 1:
    case 2:
        Set(leaf, "duration", std::any(Hours(edit.value % 41)));
        return true;
    case 3:
        Set(leaf, "constraintType", std::any(ConstraintOf(edit.value)));
        Set(leaf, "constraintDate", std::any(DateOf(static_cast<int>(edit.other % 1000))));
        if (leaf.constraintType() == Constraint::AS_LATE_AS_POSSIBLE) {
            copy.late = &leaf;
        }
        return true;
    case 4:
        Set(leaf, "constraintDate", std::any(DateOf(edit.value)));
        return true;
    case 5:
        Set(leaf, "startTime", std::any(DateOf(edit.value)));
        return true;
    case 6:
        Set(leaf, "calendar",
            std::any(leaf.calendar() == copy.week ? copy.GetProject().defaultCalendar() : copy.week));
        return true;
    case 7:
        Set(link, "delay", std::any(Hours(edit.value % 30)));
        return true;
    case 8:
        Set(link, "type", std::any(static_cast<DependencyType>(edit.value % 4)));
        return true;
    case 9:
        Set(link, "customCalendar", std::any(!link.customCalendar()));
        return true;
    case 10:
        if (!link.hard() && !CanAddDependency(copy.GetProject(), *link.GetPredecessor(), *link.successor())) {
            return false;
        }
        Set(link, "hard", std::any(!link.hard()));
        return true;
    case 11: {
        Task& predecessor = *copy.tasks[edit.index % copy.tasks.size()];
        Task& successor = *copy.tasks[edit.other % copy.tasks.size()];
        if (&predecessor == &successor || !CanAddDependency(copy.GetProject(), predecessor, successor)) {
            return false;
        }
        // Not kept in the list: an undo may take it away.
        Link(predecessor, successor, static_cast<DependencyType>(edit.value % 4), edit.value % 5);
        return true;
    }
    case 12: {
        // Many tasks of one step, as a paste of durations brings them.
        for (std::size_t k = 0; k < 24; ++k) {
            Task& task = *copy.leaves[(edit.index + k * 7) % copy.leaves.size()];
            Set(task, "duration", std::any(Hours((edit.value + 3 * static_cast<int>(k)) % 41)));
        }
        return true;
    }
    case 14: {
        // Not kept in the lists either; compared as every task of the plan is.
        Task* parent = copy.tasks[edit.index % copy.tasks.size()];
        if (!parent->IsSumTask()) {
            parent = copy.GetProject().rootTask();
        }
        auto* task = serialization::Create<Task>(*parent);
        if (edit.value % 3 != 0) {
            Set(*task, "duration", std::any(Hours(edit.value % 41)));
            Set(*task, "constraintType", std::any(ConstraintOf(static_cast<int>(edit.other % 1000))));
            Set(*task, "constraintDate", std::any(DateOf(edit.value)));
        }
        return true;
    }
    case 15: {
        // One of the tasks made by the edits, which nothing else refers to.
        const std::unordered_set<const Task*> kept(copy.tasks.begin(), copy.tasks.end());
        std::vector<Task*> made;
        for (Task* task : copy.GetProject().GetTasks(true)) {
            if (kept.count(task) == 0) {
                made.push_back(task);
            }
        }
        if (made.empty()) {
            return false;
        }
        made[edit.index % made.size()]->Destroy();
        return true;
    }
    default: {
        Task& cut = *copy.cuts[edit.index % copy.cuts.size()];
        Task& fill = *copy.fills[edit.other % copy.fills.size()];
        const double from = *cut.GetStartStation();
        const double to = *fill.GetStartStation();
        serialization::Create<Haul>(cut, from, from + 5.0, from + 10.0, fill, to, to + 5.0, to + 10.0, 0.5,
            *copy.rock, nullptr, 500.0, Haul::Route(), date::Date(), date::Date(), false);
        return true;
    }
    }
}

// Every step records a change, so that both copies take their steps back
// alike; a task stays as late as possible for one step only.
void Apply(Copy& copy, const RandomEdit& edit, int step)
{
    Task* late = std::exchange(copy.late, nullptr);
    if (!ApplyEdit(copy, edit)) {
        Set(*copy.leaves[edit.other % copy.leaves.size()], "duration", std::any(Hours(edit.value % 37)));
    }
    if (late != nullptr && late != copy.late) {
        Set(*late, "constraintType", std::any(Constraint::AS_SOON_AS_POSSIBLE));
    }
    copy.tasks.front()->SetName("Step " + std::to_string(step));
}

std::string Describe(const Task& task)
{
    std::ostringstream text;
    text << "start " << task.startTime() << " finish " << task.finishTime() << " duration " << task.duration()
         << " early " << task.earlyStart() << " late " << task.lateStart() << " earliest free "
         << task.earliestFreeStart() << " latest free " << task.latestFreeStart();
    return text.str();
}

// The first task whose dates differ, or nothing; the tasks in tree order.
std::string FindDifference(Copy& kept, Copy& whole)
{
    if (kept.GetProject().finishTime() != whole.GetProject().finishTime()) {
        return "project finish";
    }
    const std::vector<Task*> keptTasks = kept.GetProject().GetTasks(true);
    const std::vector<Task*> wholeTasks = whole.GetProject().GetTasks(true);
    if (keptTasks.size() != wholeTasks.size()) {
        return "task count";
    }
    for (std::size_t i = 0; i < keptTasks.size(); ++i) {
        const std::string a = Describe(*keptTasks[i]);
        const std::string b = Describe(*wholeTasks[i]);
        if (a != b) {
            return "task " + std::to_string(i) + (keptTasks[i]->IsSumTask() ? " (sum)" : "") + ":\n  " + a
                + "\n  " + b;
        }
    }
    return {};
}

} // namespace

// Runs random edits, undos and redos on two copies of the plan of each
// seed and compares them after every run; counts the runs, and those that
// were partial.
void CompareRandomEdits(
    std::initializer_list<unsigned> seeds, int lateEvery, int kinds, int& runs, int& partial, bool deep = false)
{
    for (const unsigned seed : seeds) {
        Copy kept;
        Copy whole;
        BuildPlan(kept, seed, lateEvery, deep);
        BuildPlan(whole, seed, lateEvery, deep);
        ASSERT_EQ(FindDifference(kept, whole), "") << "seed " << seed;
        std::mt19937 random(seed * 7919u);
        int undoable = 0;
        int lastKind = -1;
        // An edit that asks for no scheduling leaves the dates as they are,
        // as it always did; they are compared after the runs.
        bool ran = false;
        const Scheduler::Hook previous
            = Scheduler::SetHook([&](Project& project) { ran = ran || &project == &kept.GetProject(); });
        for (int step = 0; step < 700; ++step) {
            const int roll = static_cast<int>(random() % 20);
            ran = false;
            if (roll == 0 && undoable > 0) {
                kept.document.Undo();
                whole.document.Undo();
                --undoable;
            } else if (roll == 1 && undoable > 0 && step % 2 == 0) {
                // Undo and redo the last step.
                kept.document.Undo();
                whole.document.Undo();
                kept.document.Redo();
                whole.document.Redo();
            } else {
                const RandomEdit edit = MakeEdit(random, kinds);
                lastKind = edit.kind;
                kept.document.Edit("Edit", [&] { Apply(kept, edit, step); });
                // The other copy changes a setting that takes the whole run
                // and has no effect on a plan without levelled resources.
                whole.document.Edit("Edit", [&] {
                    Apply(whole, edit, step);
                    Project& project = whole.GetProject();
                    Set(project, "levelWithinFloat", std::any(!project.levelWithinFloat()));
                });
                ++undoable;
                if (ran) {
                    ++runs;
                    partial += kept.GetProject().GetScheduler()->GetLastRun().whole ? 0 : 1;
                }
            }
            ASSERT_FALSE(kept.GetProject().timingsDirty());
            ASSERT_FALSE(whole.GetProject().timingsDirty());
            if (!ran) {
                continue;
            }
            const std::string difference = FindDifference(kept, whole);
            ASSERT_EQ(difference, "") << "seed " << seed << " step " << step << " edit " << lastKind;
        }
        Scheduler::SetHook(previous);
        ASSERT_NO_THROW(kept.document.CheckObjects());
    }
}

TEST(IncrementalScheduling, RandomEditsGiveTheDatesOfAWholeRun)
{
    int partial = 0;
    int runs = 0;
    CompareRandomEdits({11u, 12u, 13u}, 0, 14, runs, partial);
    // Most edits reach part of the plan only.
    EXPECT_GT(partial, runs / 2);
}

TEST(IncrementalScheduling, RandomEditsOfAPlanWithLateTasksGiveTheDatesOfAWholeRun)
{
    // As-late-as-possible tasks that the backward pass moves: the partial
    // run replays their moves and the pushes they cause.
    int partial = 0;
    int runs = 0;
    CompareRandomEdits({21u, 22u, 23u}, 5, 14, runs, partial);
    EXPECT_GT(partial, runs / 2);
}

TEST(IncrementalScheduling, NewAndDestroyedTasksAmongRandomEditsGiveTheDatesOfAWholeRun)
{
    // New tasks under the root task and under sum tasks, with and without
    // durations and constraints, in plans with and without tasks as late
    // as possible; some are destroyed again, by an edit or by undo.
    int partial = 0;
    int runs = 0;
    CompareRandomEdits({31u, 32u}, 0, 16, runs, partial);
    CompareRandomEdits({33u, 34u}, 5, 16, runs, partial);
    EXPECT_GT(partial, runs / 2);
}

TEST(IncrementalScheduling, RandomEditsOfADeeplyNestedPlanGiveTheDatesOfAWholeRun)
{
    // What the links of the sum tasks above a leaf give it is shared by the
    // leaves below each sum task; calendars differ from level to level.
    int partial = 0;
    int runs = 0;
    CompareRandomEdits({41u, 42u}, 0, 16, runs, partial, true);
    CompareRandomEdits({43u, 44u, 45u}, 5, 16, runs, partial, true);
    EXPECT_GT(partial, runs / 2);
}

TEST(IncrementalScheduling, SharedBoundsOfSumTasksGiveEachLeafTheBoundsOfItsLinksOneByOne)
{
    // A pass keeps what the links above a leaf give every leaf below alike;
    // without a pass each leaf works out all its links itself.
    for (const unsigned seed : {51u, 52u, 53u, 54u, 55u, 56u}) {
        Copy copy;
        BuildPlan(copy, seed, seed % 2 == 0 ? 5 : 0, true);
        Project& project = copy.GetProject();
        const TaskGraph graph(project);
        const std::vector<const Task*> order = graph.GetSchedulingOrder();
        for (const bool ownDates : {false, true}) {
            std::vector<date::Date> alone;
            for (const Task* task : order) {
                alone.push_back(EarliestStartFromDependencies(graph, *task, ownDates));
                alone.push_back(LatestStartFromDependencies(graph, *task, ownDates));
            }
            const LinkBaseMemo pass;
            for (std::size_t k = 0; k < order.size(); ++k) {
                EXPECT_EQ(EarliestStartFromDependencies(graph, *order[k], ownDates), alone[2 * k])
                    << "seed " << seed << " task " << k;
            }
            for (std::size_t k = order.size(); k-- > 0;) {
                EXPECT_EQ(LatestStartFromDependencies(graph, *order[k], ownDates), alone[2 * k + 1])
                    << "seed " << seed << " task " << k;
            }
        }
    }
}

TEST(IncrementalScheduling, AnEditPlacesOnlyTheTasksItReaches)
{
    Document document;
    Project& project = document.GetProject();
    std::vector<Task*> chain;
    Task* apart = nullptr;
    document.Edit("Plan", [&] {
        Set(project, "startTime", std::any(PlanStart));
        chain = AddChain(project, 6);
        apart = AddTimedTask(project, 100);
    });
    const IncrementalScheduler& scheduler = *project.GetScheduler();
    EXPECT_TRUE(scheduler.GetLastRun().whole) << "the first run is whole";

    // The fourth task of the chain moves the two after it; the finish stays
    // with the long task apart, so only the tasks before the change need
    // their late dates again.
    document.Edit("Lengthen", [&] { Set(*chain[3], "duration", std::any(Hours(10))); });
    EXPECT_FALSE(scheduler.GetLastRun().whole);
    EXPECT_EQ(scheduler.GetLastRun().forward, 3u);
    EXPECT_EQ(chain[5]->startTime(), PlanStart + Hours(42));
    // The fifth task keeps its late start, so nothing before it is asked
    // for its own; the late starts before the change move with it.
    EXPECT_EQ(scheduler.GetLastRun().backward, 5u);
    EXPECT_EQ(chain[0]->lateStart(), PlanStart + Hours(50));
    EXPECT_EQ(apart->lateStart(), PlanStart);

    // A finish that moves gives every task new late dates.
    document.Edit("Lengthen more", [&] { Set(*chain[3], "duration", std::any(Hours(70))); });
    EXPECT_FALSE(scheduler.GetLastRun().whole);
    EXPECT_EQ(scheduler.GetLastRun().backward, 7u);
    EXPECT_EQ(apart->lateStart(), PlanStart + Hours(10));

    // Undo gives back the dates of the step before.
    document.Undo();
    EXPECT_EQ(chain[5]->startTime(), PlanStart + Hours(42));
    EXPECT_EQ(apart->lateStart(), PlanStart);
    EXPECT_EQ(chain[0]->lateStart(), PlanStart + Hours(50));

    // The project's start concerns every task.
    document.Edit("Start later", [&] { Set(project, "startTime", std::any(PlanStart + Hours(24))); });
    EXPECT_TRUE(scheduler.GetLastRun().whole);
    EXPECT_EQ(chain[0]->startTime(), PlanStart + Hours(24));
}

// A commit that gives every task new late dates stores them all; the run
// it made knows them, so the next edit compares the task it edits, not the
// whole tree again.
TEST(IncrementalScheduling, AnEditAfterOneThatMovedEveryTaskComparesOnlyWhatItChanged)
{
    Document document;
    Project& project = document.GetProject();
    std::vector<Task*> chain;
    document.Edit("Plan", [&] {
        Set(project, "startTime", std::any(PlanStart));
        chain = AddChain(project, 6);
        for (int i = 0; i < 30; ++i) {
            AddTimedTask(project, 4);
        }
    });
    const IncrementalScheduler& scheduler = *project.GetScheduler();
    ASSERT_TRUE(scheduler.GetLastRun().whole);

    // The chain holds the finish: lengthening it moves every late date.
    document.Edit("Lengthen", [&] { Set(*chain[3], "duration", std::any(Hours(40))); });
    ASSERT_FALSE(scheduler.GetLastRun().whole);
    EXPECT_EQ(scheduler.GetLastRun().backward, 36u);

    document.Edit("Lengthen the next", [&] { Set(*chain[4], "duration", std::any(Hours(10))); });
    EXPECT_FALSE(scheduler.GetLastRun().whole);
    EXPECT_FALSE(scheduler.GetLastRun().walked);
    EXPECT_EQ(scheduler.GetLastRun().forward, 2u);
    EXPECT_EQ(chain[5]->startTime(), PlanStart + Hours(74));
}

TEST(IncrementalScheduling, ALeafShortOfItsSumTasksFinishMovesNothingAfterIt)
{
    // The link out of a sum task counts from the latest finish among its
    // leaves, the link into it from the earliest late start: a leaf that
    // stays short of them passes nothing on, one that goes past them moves
    // every task after the sum task. With and without a task as late as
    // possible, whose move the partial run replays.
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "with a late task" : "without a late task");
        Document document;
        Project& project = document.GetProject();
        Task* before = nullptr;
        Task* longest = nullptr;
        Task* shorter = nullptr;
        std::vector<Task*> after;
        document.Edit("Plan", [&] {
            Set(project, "startTime", std::any(PlanStart));
            before = AddTimedTask(project, 8);
            Task* group = serialization::Create<Task>(*project.rootTask());
            longest = AddTimedTask(project, 40, Constraint::AS_SOON_AS_POSSIBLE, group);
            shorter = AddTimedTask(project, 8, Constraint::AS_SOON_AS_POSSIBLE, group);
            after = AddChain(project, 4);
            Link(*before, *group);
            Link(*group, *after[0]);
            if (late) {
                AddTimedTask(project, 1, Constraint::AS_LATE_AS_POSSIBLE);
            }
        });
        const IncrementalScheduler& scheduler = *project.GetScheduler();
        ASSERT_EQ(after[3]->startTime(), PlanStart + Hours(72));
        // The whole run left what the leaves of the sum task hold: the first
        // partial run after it places the leaf alone already.
        for (const double hours : {10.0, 20.0}) {
            document.Edit("Lengthen", [&] { Set(*shorter, "duration", std::any(Hours(hours))); });
            EXPECT_FALSE(scheduler.GetLastRun().whole);
            EXPECT_EQ(scheduler.GetLastRun().forward, late ? 2u : 1u);
            EXPECT_EQ(after[0]->startTime(), PlanStart + Hours(48));
        }

        document.Edit("Lengthen more", [&] { Set(*shorter, "duration", std::any(Hours(30))); });
        EXPECT_FALSE(scheduler.GetLastRun().whole);
        EXPECT_EQ(scheduler.GetLastRun().forward, late ? 2u : 1u);
        // Late dates again: with a late task the leaf's alone, in two passes;
        // without one the leaf's and, as for every task before an edited
        // one, the task before's.
        EXPECT_EQ(scheduler.GetLastRun().backward, 2u);
        EXPECT_EQ(shorter->finishTime(), PlanStart + Hours(38));
        EXPECT_EQ(shorter->lateStart(), PlanStart + Hours(18));
        EXPECT_EQ(after[0]->startTime(), PlanStart + Hours(48));
        EXPECT_EQ(after[3]->startTime(), PlanStart + Hours(72));
        EXPECT_EQ(before->lateStart(), PlanStart);

        document.Edit("Past the longest", [&] { Set(*shorter, "duration", std::any(Hours(50))); });
        EXPECT_FALSE(scheduler.GetLastRun().whole);
        EXPECT_EQ(after[0]->startTime(), PlanStart + Hours(58));
        EXPECT_EQ(after[3]->startTime(), PlanStart + Hours(82));
        EXPECT_EQ(longest->lateStart(), PlanStart + Hours(18));
        EXPECT_EQ(before->lateStart(), PlanStart);

        // Back short of it, the tasks after follow the longest leaf again.
        document.Edit("Shorten", [&] { Set(*shorter, "duration", std::any(Hours(20))); });
        EXPECT_FALSE(scheduler.GetLastRun().whole);
        EXPECT_EQ(after[0]->startTime(), PlanStart + Hours(48));
        EXPECT_EQ(after[3]->startTime(), PlanStart + Hours(72));
        EXPECT_EQ(longest->lateStart(), PlanStart + Hours(8));
        EXPECT_EQ(shorter->lateStart(), PlanStart + Hours(28));
        EXPECT_EQ(before->lateStart(), PlanStart);
    }
}

TEST(IncrementalScheduling, ALeafBetweenItsSumTasksFinishesLeavesTheTaskBeforeAlone)
{
    // A finish-to-finish link into a sum task binds the earliest finish and
    // the earliest late finish among its leaves: a leaf that finishes
    // between the others gives the task before neither a new late start nor
    // a new latest free start. With a task as late as possible the edited
    // leaf alone gets its late dates again, in two passes.
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "with a late task" : "without a late task");
        Document document;
        Project& project = document.GetProject();
        Task* before = nullptr;
        Task* middle = nullptr;
        document.Edit("Plan", [&] {
            Set(project, "startTime", std::any(PlanStart));
            before = AddTimedTask(project, 8);
            Task* group = serialization::Create<Task>(*project.rootTask());
            AddTimedTask(project, 2, Constraint::AS_SOON_AS_POSSIBLE, group);
            middle = AddTimedTask(project, 10, Constraint::AS_SOON_AS_POSSIBLE, group);
            AddTimedTask(project, 40, Constraint::AS_SOON_AS_POSSIBLE, group);
            Link(*before, *group, DependencyType::FinishFinish);
            Link(*group, *AddTimedTask(project, 8));
            if (late) {
                AddTimedTask(project, 1, Constraint::AS_LATE_AS_POSSIBLE);
            }
        });
        const IncrementalScheduler& scheduler = *project.GetScheduler();
        ASSERT_EQ(before->lateStart(), PlanStart + Hours(32));
        ASSERT_EQ(before->latestFreeStart(), PlanStart);
        // The leaf between the others, longer and longer.
        for (const double hours : {12.0, 14.0, 20.0}) {
            document.Edit("Lengthen", [&] { Set(*middle, "duration", std::any(Hours(hours))); });
            EXPECT_FALSE(scheduler.GetLastRun().whole);
            EXPECT_EQ(middle->finishTime(), PlanStart + Hours(hours));
            EXPECT_EQ(before->lateStart(), PlanStart + Hours(32));
            EXPECT_EQ(before->latestFreeStart(), PlanStart);
        }
        EXPECT_EQ(scheduler.GetLastRun().backward, 2u);
        EXPECT_EQ(middle->lateStart(), PlanStart + Hours(20));
    }
}

TEST(IncrementalScheduling, TasksARollBackPutBackAreComparedAgain)
{
    // Enough tasks apart from the chain that the next run compares only
    // what changed, not every task; the first of them holds the finish.
    Document document;
    Project& project = document.GetProject();
    std::vector<Task*> chain;
    std::vector<Task*> apart;
    document.Edit("Plan", [&] {
        Set(project, "startTime", std::any(PlanStart));
        chain = AddChain(project, 6);
        for (int i = 0; i < 60; ++i) {
            apart.push_back(AddTimedTask(project, i == 0 ? 100 : 1));
        }
    });
    const IncrementalScheduler& scheduler = *project.GetScheduler();

    // A run inside a transaction that is rolled back: the tasks it pushed
    // are put back, and no step of the history names them.
    EXPECT_THROW(document.Edit("Lengthen",
                     [&] {
                         Set(*chain[1], "duration", std::any(Hours(20)));
                         project.UpdateTimings(true);
                         EXPECT_EQ(chain[5]->startTime(), PlanStart + Hours(52));
                         throw std::runtime_error("given up");
                     }),
        std::runtime_error);
    EXPECT_EQ(chain[5]->startTime(), PlanStart + Hours(40));

    // The same edit again: the task's own values are those the last run
    // saw, its successors' dates are not.
    document.Edit("Lengthen", [&] { Set(*chain[1], "duration", std::any(Hours(20))); });
    EXPECT_FALSE(scheduler.GetLastRun().whole);
    EXPECT_EQ(chain[5]->startTime(), PlanStart + Hours(52));
    EXPECT_EQ(chain[0]->lateStart(), PlanStart + Hours(40));

    // Undo puts the shorter task back through a step of the history.
    document.Undo();
    EXPECT_EQ(chain[5]->startTime(), PlanStart + Hours(40));
    document.Edit("Apart", [&] { Set(*apart[1], "duration", std::any(Hours(2))); });
    EXPECT_FALSE(scheduler.GetLastRun().whole);
    EXPECT_EQ(apart[1]->lateStart(), PlanStart + Hours(98));
    EXPECT_EQ(chain[0]->lateStart(), PlanStart + Hours(52));
    document.Edit("Lengthen", [&] { Set(*chain[1], "duration", std::any(Hours(20))); });
    EXPECT_EQ(chain[5]->startTime(), PlanStart + Hours(52));
    EXPECT_EQ(chain[0]->lateStart(), PlanStart + Hours(40));
}

TEST(IncrementalScheduling, ALinkMadeOrTakenAwayPlacesOnlyWhatItJoins)
{
    Document document;
    Project& project = document.GetProject();
    std::vector<Task*> first;
    std::vector<Task*> second;
    document.Edit("Plan", [&] {
        Set(project, "startTime", std::any(PlanStart));
        first = AddChain(project, 3);
        second = AddChain(project, 2);
        // Holds the finish, so that the late dates stay where they are.
        AddTimedTask(project, 100);
    });
    const IncrementalScheduler& scheduler = *project.GetScheduler();

    // The second chain follows the first now: its two tasks are placed
    // again, nothing else.
    document.Edit("Link", [&] { Link(*first[2], *second[0]); });
    EXPECT_FALSE(scheduler.GetLastRun().whole);
    EXPECT_EQ(scheduler.GetLastRun().forward, 2u);
    EXPECT_EQ(second[1]->startTime(), PlanStart + Hours(32));
    EXPECT_EQ(first[0]->lateStart(), PlanStart + Hours(60));

    // Taking the link away again gives the chain back its dates.
    document.Undo();
    EXPECT_FALSE(scheduler.GetLastRun().whole);
    EXPECT_EQ(second[1]->startTime(), PlanStart + Hours(8));
    EXPECT_EQ(first[0]->lateStart(), PlanStart + Hours(76));
}

TEST(IncrementalScheduling, ACalendarMadeAfterTheLastWholeRunIsFollowedWhenItChanges)
{
    // Two copies: one rescheduled from what the last run left, the other
    // wholly, as in the random edits above.
    Copy kept;
    Copy whole;
    for (Copy* copy : {&kept, &whole}) {
        copy->document.Edit("Plan", [&] {
            Project& project = copy->GetProject();
            Set(project, "startTime", std::any(PlanStart));
            for (int i = 0; i < 3; ++i) {
                copy->tasks.push_back(AddTimedTask(project, 12));
                if (i > 0) {
                    copy->links.push_back(Link(*copy->tasks[i - 1], *copy->tasks[i], DependencyType::FinishStart, 4));
                }
            }
        });
    }
    const auto edit = [&](const std::function<void(Copy&)>& change) {
        kept.document.Edit("Edit", [&] { change(kept); });
        whole.document.Edit("Edit", [&] {
            change(whole);
            Project& project = whole.GetProject();
            Set(project, "levelWithinFloat", std::any(!project.levelWithinFloat()));
        });
    };
    // The first link counts its delay on a calendar made now.
    edit([](Copy& copy) {
        copy.week = AddWorkWeekCalendar(copy.GetProject(), "Week");
        Set(*copy.links[0], "customCalendar", std::any(true));
        Set(*copy.links[0], "calendar", std::any(static_cast<const Calendar*>(copy.week)));
    });
    // Its work days shrink, which no task's own values show.
    edit([](Copy& copy) {
        auto week = std::make_unique<date::WorkWeekGenerator>();
        for (date::WeekDay day : {date::MON, date::TUE, date::WED, date::THU, date::FRI}) {
            week->ClearWorkTimeSpans(day);
            week->AddWorkTimeSpan(day, 7 * 3600, 8 * 3600);
        }
        copy.week->SetGenerator(std::move(week));
        copy.week->CalculateTimePeriods();
    });
    edit([](Copy& copy) { Set(*copy.tasks[2], "duration", std::any(Hours(20))); });
    EXPECT_EQ(FindDifference(kept, whole), "");
}

TEST(IncrementalScheduling, AnEditThatMovesTheFinishGivesTheDatesOfAWholeRunWithoutOne)
{
    // A chain on two calendars with lags, an as-late-as-possible task
    // hanging from its first task with a successor of its own, and a task
    // apart that holds the finish or not. Each edit moves the project's
    // finish, which moves every late date and the late task's target.
    struct Case {
        const char* name;
        double apartHours;
        std::function<void(Copy&)> change;
    };
    const auto duration = [](std::size_t task, double hours) {
        return [task, hours](Copy& copy) { Set(*copy.tasks[task], "duration", std::any(Hours(hours))); };
    };
    const Case cases[] = {
        {"the task holding the finish lengthens", 60, duration(4, 80)},
        {"the task holding the finish shortens below the chain", 60, duration(4, 10)},
        {"the chain's last task lengthens past the task apart", 60, duration(1, 90)},
        {"the late task's successor lengthens past the task apart", 60, duration(3, 90)},
        {"a lag of the chain grows past the task apart", 60,
            [](Copy& copy) { Set(*copy.links[0], "delay", std::any(Hours(70))); }},
        {"the successor of a late task on the critical path lengthens", 1, duration(3, 30)},
    };
    for (const Case& c : cases) {
        Copy kept;
        Copy whole;
        for (Copy* copy : {&kept, &whole}) {
            copy->document.Edit("Plan", [&] {
                Project& project = copy->GetProject();
                Set(project, "startTime", std::any(PlanStart));
                copy->week = AddWorkWeekCalendar(project, "Week");
                Task* first = AddTimedTask(project, 8);
                Set(*first, "calendar", std::any(copy->week));
                Task* second = AddTimedTask(project, 6);
                Task* late = AddTimedTask(project, 5, Constraint::AS_LATE_AS_POSSIBLE);
                Set(*late, "calendar", std::any(copy->week));
                Task* after = AddTimedTask(project, 3);
                Task* apart = AddTimedTask(project, c.apartHours);
                copy->tasks = {first, second, late, after, apart};
                copy->links.push_back(Link(*first, *second, DependencyType::FinishStart, 4));
                copy->links.push_back(Link(*first, *late, DependencyType::StartStart, 2));
                copy->links.push_back(Link(*late, *after, DependencyType::FinishFinish, 1));
            });
        }
        const date::Date finish = kept.GetProject().finishTime();
        kept.document.Edit("Edit", [&] { c.change(kept); });
        whole.document.Edit("Edit", [&] {
            c.change(whole);
            Project& project = whole.GetProject();
            Set(project, "levelWithinFloat", std::any(!project.levelWithinFloat()));
        });
        EXPECT_NE(kept.GetProject().finishTime(), finish) << c.name;
        EXPECT_FALSE(kept.GetProject().GetScheduler()->GetLastRun().whole) << c.name;
        EXPECT_EQ(FindDifference(kept, whole), "") << c.name;
        // Back to the finish before, by undo and by a new edit.
        kept.document.Undo();
        whole.document.Undo();
        EXPECT_EQ(FindDifference(kept, whole), "") << c.name << ", undone";
        kept.document.Redo();
        whole.document.Redo();
        EXPECT_EQ(FindDifference(kept, whole), "") << c.name << ", redone";
    }
}

TEST(IncrementalScheduling, AnEditedTaskThatALateTaskPushesPassesItsNewFinishOn)
{
    // An as-late-as-possible task pushes a task whose finish comes to bind
    // the finish of one after it, which another task holds until then. The
    // edit moves that finish itself, before any run, and the push leaves the
    // task where the edit put it: the task after it must follow all the
    // same, though the first pass places it where it was.
    struct Case {
        const char* name;
        std::function<void(Copy&)> change;
    };
    const Case cases[] = {
        {"the pushed task lengthens", [](Copy& copy) { Set(*copy.tasks[1], "duration", std::any(Hours(12))); }},
        {"the pushed task takes the work week",
            [](Copy& copy) { Set(*copy.tasks[1], "calendar", std::any(copy.week)); }},
    };
    for (const Case& c : cases) {
        Copy kept;
        Copy whole;
        for (Copy* copy : {&kept, &whole}) {
            copy->document.Edit("Plan", [&] {
                Project& project = copy->GetProject();
                Set(project, "startTime", std::any(PlanStart));
                copy->week = AddWorkWeekCalendar(project, "Week");
                Task* late = AddTimedTask(project, 8, Constraint::AS_LATE_AS_POSSIBLE);
                Task* pushed = AddTimedTask(project, 2);
                Task* after = AddTimedTask(project, 20);
                Task* tail = AddTimedTask(project, 10);
                Task* before = AddTimedTask(project, 180);
                AddTimedTask(project, 210);
                copy->tasks = {late, pushed, after, tail, before};
                Link(*late, *tail);
                Link(*late, *pushed, DependencyType::StartStart);
                Link(*pushed, *after, DependencyType::FinishFinish);
                Link(*before, *after);
            });
        }
        ASSERT_EQ(kept.tasks[1]->startTime(), PlanStart + Hours(192)) << c.name;
        const date::Date finish = kept.tasks[2]->finishTime();
        kept.document.Edit("Edit", [&] { c.change(kept); });
        whole.document.Edit("Edit", [&] {
            c.change(whole);
            Project& project = whole.GetProject();
            Set(project, "levelWithinFloat", std::any(!project.levelWithinFloat()));
        });
        EXPECT_FALSE(kept.GetProject().GetScheduler()->GetLastRun().whole) << c.name;
        EXPECT_LT(finish, kept.tasks[2]->finishTime()) << c.name;
        EXPECT_EQ(FindDifference(kept, whole), "") << c.name;
    }
}

TEST(IncrementalScheduling, ALeafThatHeldATaskForAMomentGetsTheDatesOfAWholeRun)
{
    // A task made under a leaf and destroyed in the same edit makes it a
    // sum task for a while, whose roll-up clears the float dates the last
    // run gave it; its own inputs end as they were. With and without a new
    // leaf elsewhere in the same edit, and with the late dates away from
    // the start and the finish. A leaf without a duration has no dates of
    // its own to tell the change.
    struct Case {
        const char* name;
        bool newLeaf;
        bool timed;
    };
    for (const Case& c : {Case {"alone", false, true}, Case {"beside a new leaf", true, true},
             Case {"without a duration", false, false}, Case {"without a duration, beside a new leaf", true, false}}) {
        Copy kept;
        Copy whole;
        for (Copy* copy : {&kept, &whole}) {
            copy->document.Edit("Plan", [&] {
                Project& project = copy->GetProject();
                Set(project, "startTime", std::any(PlanStart));
                Task* group = AddTimedTask(project, 1);
                copy->tasks.push_back(c.timed ? AddTimedTask(project, 8, Constraint::AS_SOON_AS_POSSIBLE, group)
                                              : serialization::Create<Task>(*group));
                copy->tasks.push_back(AddTimedTask(project, 4, Constraint::AS_SOON_AS_POSSIBLE, group));
                copy->tasks.push_back(c.timed ? AddTimedTask(project, 40) : serialization::Create<Task>(*project.rootTask()));
                copy->links.push_back(Link(*copy->tasks[0], *copy->tasks[1]));
            });
        }
        const auto edit = [&](const std::function<void(Copy&)>& change) {
            kept.document.Edit("Edit", [&] { change(kept); });
            whole.document.Edit("Edit", [&] {
                change(whole);
                Project& project = whole.GetProject();
                Set(project, "levelWithinFloat", std::any(!project.levelWithinFloat()));
            });
        };
        edit([&](Copy& copy) {
            if (c.newLeaf) {
                AddTimedTask(copy.GetProject(), 2, Constraint::AS_SOON_AS_POSSIBLE,
                    copy.tasks[1]->GetTaskParent());
            }
            for (Task* leaf : {copy.tasks[0], copy.tasks[2]}) {
                AddTimedTask(copy.GetProject(), 3, Constraint::AS_SOON_AS_POSSIBLE, leaf)->Destroy();
            }
        });
        EXPECT_EQ(FindDifference(kept, whole), "") << c.name;
        EXPECT_TRUE(kept.tasks[0]->earlyStart().IsValid()) << c.name;
        kept.document.Undo();
        whole.document.Undo();
        EXPECT_EQ(FindDifference(kept, whole), "") << c.name << ", undone";
    }
}

namespace {

// One random change of a small tree, the same on both copies: the numbers
// pick the tasks by their place in the tree.
struct TreeEdit {
    std::size_t kind = 0;
    std::size_t task = 0;
    std::size_t other = 0;
    int value = 0;
};

void ApplyTreeEdit(Project& project, const TreeEdit& edit)
{
    const std::vector<Task*> all = project.GetTasks(true);
    const std::size_t kind = all.size() < 8 ? 0 : edit.kind;
    Task* task = all.empty() ? nullptr : all[edit.task % all.size()];
    Task* other = all.empty() ? nullptr : all[edit.other % all.size()];
    if (kind == 0) {
        // Under the root task now and then, else under any task, a leaf too.
        Task* parent = task == nullptr || edit.value % 3 == 0 ? project.rootTask() : task;
        auto* made = serialization::Create<Task>(*parent);
        if (edit.value % 2 != 0) {
            Set(*made, "duration", std::any(Hours(edit.value % 17)));
        }
    } else if (kind == 1) {
        task->Destroy();
    } else if (kind == 2) {
        Object& parent = *task->parent();
        const std::vector<Object*> siblings(parent.children().begin(), parent.children().end());
        parent.MoveChild(*task, edit.value % 3 == 0 ? nullptr : siblings[edit.other % siblings.size()]);
    } else if (kind == 3) {
        Task* parent = edit.value % 4 == 0 ? project.rootTask() : other;
        if (!task->IsSelfOrAncestorOf(*parent) && parent != task->parent()
            && CanSetTaskParent(project, parent, task)) {
            task->SetTaskParent(parent);
        }
    } else if (kind == 6) {
        // Made and gone within the step: a leaf is a sum task for a moment.
        serialization::Create<Task>(*task)->Destroy();
    } else if (task != other && !task->IsSelfOrAncestorOf(*other) && !other->IsSelfOrAncestorOf(*task)
        && CanAddDependency(project, *task, *other)) {
        Link(*task, *other, static_cast<DependencyType>(edit.value % 4), edit.value % 3);
    }
}

// The edits, and a new name that makes a history step of them all the same.
void ApplyTreeEdits(Project& project, const std::vector<TreeEdit>& edits, int round)
{
    for (const TreeEdit& edit : edits) {
        ApplyTreeEdit(project, edit);
    }
    if (project.GetTasks(true).empty()) {
        serialization::Create<Task>(*project.rootTask());
    }
    project.GetTasks(true).front()->SetName("Round " + std::to_string(round));
}

} // namespace

TEST(IncrementalScheduling, RandomTreeEditsWithUndoAndRedoGiveTheDatesOfAWholeRun)
{
    // Tasks made under the root task, under sum tasks and under leaves,
    // destroyed, moved, given other parents and linked, several in one
    // step, with undo and redo between the steps: a task may be made and
    // destroyed in the same step, or made where others of its tree went.
    // Half the tasks made have no duration, and so no dates of their own.
    for (const unsigned seed : {5u, 23u, 71u, 101u, 202u, 303u, 404u, 505u}) {
        Copy kept;
        Copy whole;
        std::mt19937 random(seed);
        const auto below = [&random](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        std::size_t at = 0;
        std::size_t steps = 0;
        for (int round = 0; round < 150 && !HasFatalFailure(); ++round) {
            const std::string where = "seed " + std::to_string(seed) + " round " + std::to_string(round);
            const std::size_t roll = below(6);
            if (roll == 0 && at > 0) {
                kept.document.Undo();
                whole.document.Undo();
                --at;
            } else if (roll == 1 && at < steps) {
                kept.document.Redo();
                whole.document.Redo();
                ++at;
            } else {
                std::vector<TreeEdit> edits(1 + below(4));
                for (TreeEdit& edit : edits) {
                    edit = {below(7), below(1000), below(1000), static_cast<int>(below(1000))};
                }
                kept.document.Edit("Edit", [&] { ApplyTreeEdits(kept.GetProject(), edits, round); });
                // The other copy changes a setting that takes the whole run.
                whole.document.Edit("Edit", [&] {
                    ApplyTreeEdits(whole.GetProject(), edits, round);
                    Project& project = whole.GetProject();
                    Set(project, "levelWithinFloat", std::any(!project.levelWithinFloat()));
                });
                steps = ++at;
            }
            ASSERT_EQ(FindDifference(kept, whole), "") << where;
        }
    }
}
