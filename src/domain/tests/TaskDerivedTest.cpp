// Values a task computes on every read (outline level, work-breakdown code,
// completion, total float) and folding one task into another.

#include "HaulFixture.h"
#include "SchedulingPlan.h"

#include "date/WorkWeekGenerator.h"
#include "domain/Dependency.h"

#include <gtest/gtest.h>

#include <map>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

class Derived : public ::testing::Test {
protected:
    Derived() { RegisterClasses(); }

    void Edit(const std::function<void()>& edit) { document.Edit("Edit", edit); }

    // Every call is an edit of its own, so the scheduler runs after each single value; changes
    // that must be committed together use Edit.
    template <class T>
    void Set(Object& object, const std::string& property, const T& value)
    {
        Edit([&] { object.GetProperty(property)->SetValue(std::any(value)); });
    }

    // Null puts the task under the root. The edit ends here, so the task already has its place
    // among its siblings when the next one is added.
    Task* Add(Task* parent = nullptr, double hours = 8.0)
    {
        Task* task = nullptr;
        Edit([&] { task = AddTimedTask(project, hours, Task::ConstraintType::AS_SOON_AS_POSSIBLE, parent); });
        return task;
    }

    Document document;
    Project& project = document.GetProject();
};

} // namespace

TEST_F(Derived, WorkBreakdownCodesFollowTheFormat)
{
    Set(project, "WBSformat", std::string("1.a.A"));
    Add();
    Add();
    // Two tasks before it give this one number 3; its second child becomes b and the only child of
    // that one A, each level in its own style of the format.
    Task* third = Add();
    Add(third);
    Task* second = Add(third);
    Task* deep = Add(second);
    EXPECT_EQ(std::make_tuple(third->GetOutlineLevel(), second->GetOutlineLevel(), deep->GetOutlineLevel()),
        std::make_tuple(1, 2, 3));
    EXPECT_EQ(project.rootTask()->GetOutlineLevel(), 0);
    EXPECT_EQ(third->WBS(), "3");
    EXPECT_EQ(second->WBS(), "3.b");
    EXPECT_EQ(deep->WBS(), "3.b.A");
    EXPECT_EQ(project.rootTask()->WBS(), "");

    Set(project, "WBSformat", std::string("1-1"));
    EXPECT_EQ(second->WBS(), "3-2");
    EXPECT_EQ(deep->WBS(), "3-2-1") << "deeper than the format: the last separator, decimal numbers";

    Set(project, "WBSformat", std::string("A.1"));
    Task* last = nullptr;
    // Three tasks stand at the top already, so 25 more make 28: Z is 26, AA is 27 and AB is 28.
    for (int i = 3; i < 28; ++i) {
        last = Add();
    }
    EXPECT_EQ(last->WBS(), "AB");

    // With generation off the code is no longer worked out from the position, and the stored text
    // is read back.
    Set(project, "generateWBS", false);
    Set(*second, "WBS", std::string("custom"));
    EXPECT_EQ(second->WBS(), "custom");
}

// Links from a sum task and hauls from a task are its children as well;
// they take no number of the tasks beside them.
TEST_F(Derived, LinksAndHaulsDoNotCountAsChildTasks)
{
    Set(project, "WBSformat", std::string("1.1"));
    Task* sum = Add();
    Task* other = Add();
    Task* first = Add(sum);
    Edit([&] { Link(*sum, *other); });
    Task* second = Add(sum);
    // Pins the layout the test depends on: child 0 is a task, child 1 the link, child 2 the second
    // task, whose code must still end in 2.
    ASSERT_EQ(second->childIndex(), 2) << "the link sits between the two";
    EXPECT_EQ(first->WBS(), "1.1");
    EXPECT_EQ(second->WBS(), "1.2");
}

// Codes follow the tasks through moves within a list and to another parent,
// deletions, undo, redo and opening a file, with every code read in between.
TEST_F(Derived, WorkBreakdownCodesFollowMovesDeletionsAndUndo)
{
    Set(project, "WBSformat", std::string("1.1"));
    std::map<std::string, boost::uuids::uuid> ids;
    const auto add = [&](const std::string& name, Task* parent) {
        Task* task = Add(parent);
        Edit([&] { task->SetName(name); });
        ids[name] = task->GetObjectId();
        return task;
    };
    Task* a = add("A", nullptr);
    add("a1", a);
    add("a2", a);
    Task* b = add("B", nullptr);
    add("C", nullptr);
    add("D", nullptr);
    // The link becomes a child of A, so that list holds more than tasks while the codes are
    // followed.
    Edit([&] { Link(*a, *b); });
    // Undo makes new instances: tasks are found by their ids.
    const auto find = [&](Document& in, const std::string& name) {
        return FindObject<Task>(in.GetManager(), ids.at(name));
    };
    using Codes = std::map<std::string, std::string>;
    const auto codes = [&](Document& in) {
        Codes result;
        for (const auto& [name, id] : ids) {
            // A deleted task is not found and drops out of the result, so comparing whole tables
            // also proves that it is gone.
            if (const Task* task = FindObject<Task>(in.GetManager(), id)) {
                result[name] = task->WBS();
            }
        }
        return result;
    };
    const Codes start {{"A", "1"}, {"a1", "1.1"}, {"a2", "1.2"}, {"B", "2"}, {"C", "3"}, {"D", "4"}};
    ASSERT_EQ(codes(document), start);
    // The edit looks its tasks up when it runs, not when the table is built, and the expected
    // codes describe the plan after all steps so far.
    struct Step {
        const char* what;
        std::function<void()> edit;
        Codes after;
    };
    const Step steps[] = {
        {"D before B", [&] { project.rootTask()->MoveChild(*find(document, "D"), find(document, "B")); },
            {{"A", "1"}, {"a1", "1.1"}, {"a2", "1.2"}, {"D", "2"}, {"B", "3"}, {"C", "4"}}},
        {"A last", [&] { project.rootTask()->MoveChild(*find(document, "A"), nullptr); },
            {{"D", "1"}, {"B", "2"}, {"C", "3"}, {"A", "4"}, {"a1", "4.1"}, {"a2", "4.2"}}},
        {"a1 under C", [&] { find(document, "a1")->SetTaskParentValue(find(document, "C")); },
            {{"D", "1"}, {"B", "2"}, {"C", "3"}, {"a1", "3.1"}, {"A", "4"}, {"a2", "4.1"}}},
        {"B deleted", [&] { find(document, "B")->Destroy(); },
            {{"D", "1"}, {"C", "2"}, {"a1", "2.1"}, {"A", "3"}, {"a2", "3.1"}}},
    };
    std::vector<Codes> history {start};
    for (const Step& step : steps) {
        Edit(step.edit);
        EXPECT_EQ(codes(document), step.after) << step.what;
        history.push_back(step.after);
    }
    // The newest table is the present state, so undoing starts with the one before it and ends at
    // the start.
    for (auto it = std::next(history.rbegin()); it != history.rend(); ++it) {
        document.Undo();
        EXPECT_EQ(codes(document), *it) << "undone to step " << std::distance(it, history.rend()) - 1;
    }
    // Mirrors the loop above: the first table is where the undoing ended, so the first redo must
    // give the second.
    for (auto it = std::next(history.begin()); it != history.end(); ++it) {
        document.Redo();
        EXPECT_EQ(codes(document), *it) << "redone to step " << std::distance(history.begin(), it);
    }
    // With all steps redone the plan is saved, and the codes computed in the opened document must
    // match the last table.
    auto opened = Document::Open(document.Save());
    EXPECT_EQ(codes(*opened), history.back());
}

TEST_F(Derived, CompletionIsWeightedByDuration)
{
    Task* sum = Add();
    Task* done = Add(sum, 10.0);
    Add(sum, 30.0);
    Set(*done, "completion", 1.0);
    EXPECT_DOUBLE_EQ(sum->completion(), 0.25);

    Task* even = Add();
    Task* a = Add(even, 0.0);
    Add(even, 0.0);
    Set(*a, "completion", 1.0);
    EXPECT_DOUBLE_EQ(even->completion(), 0.5) << "no weights: all count alike";

    Task* mixed = Add();
    Task* zero = Add(mixed, 0.0);
    Add(mixed, 10.0);
    Add(mixed, 30.0);
    Set(*zero, "completion", 1.0);
    // The mean of 10 and 30 is 20, so 20 finished hours stand against 20 + 10 + 30 in all.
    EXPECT_DOUBLE_EQ(mixed->completion(), 20.0 / 60.0) << "a zero weight takes the mean of the others";
}

TEST_F(Derived, TotalFloatIsTheSlackBeforeTheLateStart)
{
    Task* sum = Add();
    Task* shortTask = Add(sum, 8.0);
    Task* longTask = Add(sum, 24.0);
    Task* after = Add();
    Edit([&] {
        Link(*shortTask, *after);
        Link(*longTask, *after);
    });
    // Work runs round the clock here: the successor starts after the 24 hours of the long task, so
    // the short one may start 24 - 8 = 16 hours late.
    EXPECT_EQ(shortTask->GetTotalFloat(), Hours(16.0));
    EXPECT_EQ(longTask->GetTotalFloat(), Hours(0.0));
    EXPECT_EQ(sum->GetTotalFloat(), Hours(0.0)) << "the shortest of the children";
}

TEST_F(Derived, MissingEndOfATimingIsCompleted)
{
    Edit([&] {
        project.GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6)));
        Task* task = serialization::Create<Task>(*project.rootTask());
        // Called inside the edit, before its commit can schedule the new tasks. This one has
        // neither start nor duration, so the project's start has to serve.
        task->EnsureFinishTime();
        EXPECT_EQ(task->finishTime(), date::Date(2024, 5, 6)) << "the project's start without any timing";
        Task* other = serialization::Create<Task>(*project.rootTask());
        other->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 8)));
        other->EnsureFinishTime();
        EXPECT_EQ(other->finishTime(), date::Date(2024, 5, 8));
        other->EnsureStartTime();
        EXPECT_EQ(other->startTime(), date::Date(2024, 5, 8)) << "a valid start stays";
    });
}

namespace {

class Merging : public HaulFixture {
protected:
    // Tasks made here share material and section, which Merge requires; their ranges may overlap.
    Task* AddCut(double from, double to)
    {
        Task* task = nullptr;
        Edit([&] { task = AddSampleTask(project, *sample.rock, *sample.sectionA, from, to, 10.0); });
        return task;
    }
};

} // namespace

TEST_F(Merging, TheOtherTasksWorkMovesOverAndItGoes)
{
    Task* keep = AddCut(0.0, 100.0);
    Task* other = AddCut(50.0, 200.0);
    Dependency* link = nullptr;
    Edit([&] {
        // Switched off first, so that the 8 hours stay as set and their sum with the other 16 can
        // be checked.
        keep->GetProperty("autoDuration")->SetValue(std::any(false));
        keep->GetProperty("duration")->SetValue(std::any(Hours(8.0)));
        other->GetProperty("duration")->SetValue(std::any(Hours(16.0)));
        // One of each thing that hangs on a task: an outgoing haul, a link on either side and an
        // actual. All of them have to belong to the remaining task after the merge.
        serialization::Create<Haul>(*other, 100.0, 150.0, 200.0, *sample.fillTask, 0.0, 50.0, 100.0, 500.0,
            *sample.rock, nullptr, 400.0, route, date::Date(), date::Date(), false);
        link = Link(*other, *sample.fillTask);
        Link(*sample.cutTask, *other);
        other->AddActual(50.0, 60.0, 100.0, date::Date(2024, 5, 6, 7), date::Date(2024, 5, 6, 15));
    });
    // Read beforehand, as the merge destroys the object.
    const boost::uuids::uuid otherId = other->GetObjectId();
    Edit([&] { keep->Merge(*other); });

    EXPECT_EQ(FindObject<Task>(document->GetManager(), otherId), nullptr);
    // Amounts add up where the ranges overlap, 10 + 10 = 20 from 50 to 100, and stay 10 outside.
    // Half-open intervals let neighbours meet without sharing a station.
    Task::Intervals expected;
    expected.add({Task::Interval::right_open(0.0, 50.0), 10.0});
    expected.add({Task::Interval::right_open(50.0, 100.0), 20.0});
    expected.add({Task::Interval::right_open(100.0, 200.0), 10.0});
    EXPECT_EQ(keep->intervals(), expected);
    ASSERT_EQ(keep->GetOutgoingHauls().size(), 1u);
    EXPECT_EQ(keep->GetOutgoingHauls()[0]->quantity(), 500.0);
    EXPECT_EQ(keep->GetOutgoingHauls()[0]->destination(), sample.fillTask);
    EXPECT_EQ(keep->actuals().size(), 1u);
    EXPECT_EQ(keep->actualStartTime(), date::Date(2024, 5, 6, 7));
    // Both links keep their direction: what came before or after the other task now does so for
    // this one.
    EXPECT_TRUE(keep->HasPredecessor(*sample.cutTask, DependencyHardness::Hard, false));
    EXPECT_TRUE(sample.fillTask->HasPredecessor(*keep, DependencyHardness::Hard, false));
    EXPECT_EQ(keep->duration(), Hours(24.0)) << "both durations, without an automatic one";
    EXPECT_NO_THROW(document->CheckObjects());
    (void)link;
}

TEST_F(Merging, OnlyTasksOfOneLocationAndMaterialMerge)
{
    Task* keep = AddCut(0.0, 100.0);
    Task* elsewhere = nullptr;
    Edit([&] { elsewhere = AddSampleTask(project, *sample.rock, *sample.sectionB, 0.0, 100.0); });
    const Task::Intervals before = keep->intervals();
    Edit([&] {
        // Another section, the fill task and the task itself: each call has to return without any
        // effect instead of failing.
        keep->Merge(*elsewhere);
        keep->Merge(*sample.fillTask);
        keep->Merge(*keep);
    });
    EXPECT_EQ(keep->intervals(), before);
    EXPECT_NE(FindObject<Task>(document->GetManager(), elsewhere->GetObjectId()), nullptr);
    EXPECT_NE(FindObject<Task>(document->GetManager(), sample.fillTask->GetObjectId()), nullptr);
}

// A calendar that stops working on the day a task starts: the timing is
// derived again under it, the start moving to the next work.
TEST_F(Derived, CalendarChangeRetimesTheTask)
{
    Calendar* week = nullptr;
    Task* task = nullptr;
    Edit([&] {
        week = AddWorkWeekCalendar(project, "Week");
        task = AddTimedTask(project, 8.0, Task::ConstraintType::NO_CONSTRAINT);
        task->GetProperty("calendar")->SetValue(std::any(week));
        task->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 7, 7)));
    });
    ASSERT_EQ(task->finishTime(), date::Date(2024, 5, 7, 15));
    // Switched off only now, so the plan is first scheduled as usual; from here to the end of the
    // test a new date can come only from the change of the calendar itself.
    SchedulerOff off;
    Edit([&] {
        // Replaces the whole week: Tuesday, the day of the start, loses its work, while the other
        // days keep their hours.
        auto days = std::make_unique<date::WorkWeekGenerator>();
        for (date::WeekDay day : {date::SUN, date::SAT, date::TUE}) {
            days->ClearWorkTimeSpans(day);
        }
        for (date::WeekDay day : {date::MON, date::WED, date::THU, date::FRI}) {
            days->AddWorkTimeSpan(day, 7 * 3600, 15 * 3600);
        }
        week->SetGenerator(std::move(days));
        week->CalculateTimePeriods();
    });
    EXPECT_EQ(task->startTime(), date::Date(2024, 5, 8, 7));
    EXPECT_EQ(task->finishTime(), date::Date(2024, 5, 8, 15));
    EXPECT_EQ(task->duration(), Hours(8.0));
    EXPECT_NO_THROW(document.CheckObjects());
}
