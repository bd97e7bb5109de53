// The rules a consistent task keeps, each broken once through a project
// file, and the structural queries about tasks.

#include "HaulFixture.h"
#include "SampleProject.h"
#include "SchedulingPlan.h"

#include "domain/Resource.h"
#include "domain/Scheduler.h"
#include "domain/TaskValidation.h"
#include "utils/tests/ThrownText.h"

#include <boost/uuid/uuid_io.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

namespace {

std::string Id(const Object& object)
{
    return boost::uuids::to_string(object.GetObjectId());
}

class TaskRules : public ::testing::Test {
protected:
    TaskRules()
    {
        document->Edit("Link", [&] {
            dependency = Link(*sample.cutTask, *sample.fillTask);
            crew = serialization::Create<Resource>(static_cast<Object*>(&document->GetProject()));
            sample.cutTask->SetResourceUnits(*crew, 2.0);
        });
    }

    // The error that refuses the file with one field of one object
    // replaced, opened with the scheduler off.
    std::string RefusalOf(const Object& object, const std::string& field, const std::string& replacement)
    {
        const std::string text = EditObject(document->Save(), object.GetObjectId(),
            [&](const std::string& element) { return ReplaceField(element, field, replacement); });
        SchedulerOff off;
        return ThrownText([&] { Document::Open(text); });
    }

    SampleProject sample;
    std::unique_ptr<Document> document = MakeSampleDocument(&sample);
    Dependency* dependency = nullptr;
    Resource* crew = nullptr;
};

} // namespace

TEST_F(TaskRules, SamplePlanKeepsEveryRule)
{
    EXPECT_NO_THROW(document->CheckObjects());
    auto reopened = Document::Open(document->Save());
    EXPECT_NO_THROW(reopened->CheckObjects());
}

// A sum task's timing, calendar and status are rolled up from its children
// whenever a file is read, so the rules between parents and children hold
// for every plan read; the rules below are the ones a file can break, and a
// file that breaks one is refused, naming the task and the rule.
TEST_F(TaskRules, EachBrokenRuleIsNamed)
{
    const auto field = [](const std::string& id, const std::string& type, const std::string& value) {
        return "<" + id + " type=\"" + type + "\">" + value + "</" + id + ">";
    };
    struct Case {
        const char* what;
        const Task* object;
        std::string field;
        std::string replacement;
        // The task the refusal names; null when it may name the task or its
        // parent.
        const Task* checked;
        std::string rule;
    };
    const std::vector<Case> cases = {
        {"resource units of 0", sample.cutTask, "resourceUnits",
            "<resourceUnits type=\"container\">\n<resourceUnits type=\"container\">\n" + field("resourceUnits", "uuid", Id(*crew))
                + "\n" + field("resourceUnits", "double", "0") + "\n</resourceUnits>\n</resourceUnits>",
            sample.cutTask, "v.second > 0"},
        {"a predecessor link of another task", sample.cutTask, "predecessors",
            "<predecessors type=\"container\">\n" + field("predecessors", "uuid", Id(*dependency)) + "\n</predecessors>",
            sample.cutTask, "dep->successor() == this"},
        {"a successor link of another task", sample.fillTask, "successors",
            "<successors type=\"container\">\n" + field("successors", "uuid", Id(*dependency)) + "\n</successors>",
            sample.fillTask, "dep->predecessor() == this"},
        {"a duration that is not the work time", sample.cutTask, "duration", field("duration", "duration", "10:00:00"),
            sample.cutTask, "calendar()->GetWorkTimeBetween(startTime(), finishTime()) == duration()"},
        {"an early start on a day off", sample.cutTask, "earlyStart", field("earlyStart", "date", "2024-05-11T07:00:00"),
            sample.cutTask, "!earlyStart().IsValid() || calendar()->IsWorkDay(earlyStart())"},
        {"a late start on a day off", sample.cutTask, "lateStart", field("lateStart", "date", "2024-05-12T07:00:00"),
            sample.cutTask, "!lateStart().IsValid() || calendar()->IsWorkDay(lateStart())"},
        {"a negative completion", sample.cutTask, "completion", field("completion", "double", "-0.5"), nullptr,
            "completion() >= 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A rule that a sum task rolls up may break on the parent as well,
        // which the refusal may name instead.
        const std::string refusal = RefusalOf(*c.object, c.field, c.replacement);
        const std::string expected = c.checked == nullptr ? "The file is damaged: Task "
                                                          : "The file is damaged: Task " + Id(*c.checked);
        EXPECT_EQ(refusal.substr(0, expected.size()), expected) << refusal;
        EXPECT_TRUE(refusal.ends_with(" breaks the rule: " + c.rule + ".")) << refusal;
    }
}

// A completion below a chain of sum tasks breaks the rule on every task of
// the chain, each of which weighs the chain below it: the file is refused
// whichever task of the chain its check meets first.
TEST_F(TaskRules, NegativeCompletionDeepInTheTreeIsRefused)
{
    Task* leaf = nullptr;
    document->Edit("Chain", [&] {
        Task* parent = document->GetProject().rootTask();
        for (int level = 0; level < 4; ++level) {
            parent = serialization::Create<Task>(*parent);
        }
        leaf = AddSampleTask(document->GetProject(), *sample.rock, *sample.sectionA, 0.0, 100.0);
        leaf->SetParent(parent);
    });
    ASSERT_NO_THROW(document->CheckObjects());
    const std::string refusal = RefusalOf(*leaf, "completion", "<completion type=\"double\">-0.5</completion>");
    EXPECT_TRUE(refusal.starts_with("The file is damaged: Task ")) << refusal;
    EXPECT_TRUE(refusal.ends_with(" breaks the rule: completion() >= 0.")) << refusal;
}

// Reading a file rolls the statuses up level by level: two chains of sum
// tasks whose stored statuses are gone, each over a task of its own, get the
// statuses of their own tasks, up to the root and the project.
TEST_F(TaskRules, StatusesOfNestedSumTasksAreRolledUpWhenRead)
{
    std::vector<Task*> sumTasks;
    document->Edit("Chains", [&] {
        Project& project = document->GetProject();
        project.SetStatusStartTime(sample.cutTask->finishTime());
        project.SetStatusFinishTime(sample.cutTask->finishTime());
        for (Task* leaf : {sample.cutTask, sample.fillTask}) {
            Task* parent = project.rootTask();
            for (int level = 0; level < 3; ++level) {
                parent = serialization::Create<Task>(*parent);
                sumTasks.push_back(parent);
            }
            leaf->SetParent(parent);
        }
    });
    ASSERT_NE(sumTasks.front()->status(), sumTasks.back()->status());
    sumTasks.push_back(document->GetProject().rootTask());
    std::string text = document->Save();
    for (const Task* task : sumTasks) {
        text = EditObject(text, task->GetObjectId(), [](const std::string& element) {
            return ReplaceField(element, "status", "");
        });
    }
    SchedulerOff off;
    auto reopened = Document::Open(text);
    for (const Task* task : sumTasks) {
        const Task* read = FindObject<Task>(reopened->GetManager(), task->GetObjectId());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->status(), task->status()) << Id(*task);
    }
    EXPECT_EQ(reopened->GetProject().status(), document->GetProject().status());
    EXPECT_NO_THROW(reopened->CheckObjects());
}

TEST_F(TaskRules, NegativeAmountsFailTheIntervalCheck)
{
    const std::string refusal = RefusalOf(*sample.cutTask, "intervals",
        "<intervals type=\"container\">\n<intervals type=\"container\">\n<intervals type=\"double\">0</intervals>\n"
        "<intervals type=\"double\">500</intervals>\n<intervals type=\"double\">-1</intervals>\n</intervals>\n"
        "</intervals>");
    EXPECT_EQ(refusal, "The file is damaged: Task " + Id(*sample.cutTask) + " breaks the rule: NEGATIVE.");
}

// Nothing rolls up into a root task without children, so the open keeps
// its stored timing and refuses the file.
TEST(TaskRulesOfTheRoot, RootWithoutChildrenHasNoTiming)
{
    RegisterClasses();
    Document document;
    const Task* root = document.GetProject().rootTask();
    EXPECT_NO_THROW(root->CheckObject());
    const std::string text = EditObject(document.Save(), root->GetObjectId(), [](const std::string& element) {
        return ReplaceField(element, "startTime", "<startTime type=\"date\">2024-05-06T07:00:00</startTime>");
    });
    SchedulerOff off;
    EXPECT_EQ(ThrownText([&] { Document::Open(text); }),
        "The file is damaged: Task " + Id(*root) + " breaks the rule: startTime() == timing.first.");
}

// Opening a file schedules the plan once, when the project itself is
// complete, not once for every task that its validation touches.
TEST_F(TaskRules, OpeningAFileSchedulesOnce)
{
    document->Edit("More tasks", [&] {
        for (int i = 0; i < 5; ++i) {
            AddSampleTask(document->GetProject(), *sample.rock, *sample.sectionB, 10.0 * i, 10.0 * i + 5.0);
        }
    });
    // Without a duration, a task read from the file derives it again.
    std::string text = document->Save();
    for (const Task* task : document->GetProject().GetTasks(true)) {
        text = EditObject(text, task->GetObjectId(), [](const std::string& element) {
            return ReplaceField(element, "duration", "");
        });
    }
    int runs = 0;
    const Scheduler::Hook previous = Scheduler::SetHook([&](Project&) { ++runs; });
    auto reopened = Document::Open(text);
    Scheduler::SetHook(previous);
    EXPECT_EQ(runs, 1);
    EXPECT_NO_THROW(reopened->CheckObjects());
}

TEST_F(TaskRules, ConstraintAndTimingQueries)
{
    using enum Task::ConstraintType;
    struct Case {
        Task::ConstraintType type;
        bool withDate;
        bool valid;
    };
    const Case cases[] = {
        {NO_CONSTRAINT, true, false},
        {AS_SOON_AS_POSSIBLE, false, true},
        {AS_LATE_AS_POSSIBLE, false, true},
        {MUST_START_ON, false, false},
        {MUST_START_ON, true, true},
        {MUST_FINISH_ON, true, true},
        {START_NO_EARLIER_THAN, false, false},
        {START_NO_LATER_THAN, true, true},
        {FINISH_NO_EARLIER_THAN, true, true},
        {FINISH_NO_LATER_THAN, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        document->Edit("Constraint", [&] {
            SetByName(*sample.cutTask, "constraintType", c.type);
            SetByName(*sample.cutTask, "constraintDate", c.withDate ? date::Date(2024, 5, 7, 7) : date::Date());
        });
        EXPECT_EQ(sample.cutTask->HasValidConstraint(), c.valid);
    }

    Task* sum = nullptr;
    document->Edit("Sum", [&] {
        sum = serialization::Create<Task>(*document->GetProject().rootTask());
        SetByName(*sample.fillTask, "taskParent", sum);
        SetByName(*sum, "constraintType", AS_SOON_AS_POSSIBLE);
    });
    EXPECT_FALSE(sum->HasValidConstraint()) << "a sum task follows its children";

    EXPECT_TRUE(sample.cutTask->HasValidTiming());
    EXPECT_FALSE(document->GetProject().rootTask()->HasValidTiming()) << "never the root task";
    EXPECT_TRUE(sample.cutTask->HasIntervals());
    EXPECT_FALSE(sum->HasIntervals()) << "a sum task has no amounts of its own";
}

TEST_F(TaskRules, TimingAndPresenceOverTasks)
{
    const auto [first, last] = GetTimingFromTasks({sample.cutTask, sample.fillTask});
    EXPECT_EQ(first, std::min(sample.cutTask->startTime(), sample.fillTask->startTime()));
    EXPECT_EQ(last, std::max(sample.cutTask->finishTime(), sample.fillTask->finishTime()));
    const auto none = GetTimingFromTasks({});
    EXPECT_FALSE(none.first.IsValid());
    EXPECT_FALSE(none.second.IsValid());

    EXPECT_TRUE(GetTasksPresentIn(std::vector<Object*>()).empty());
    const TaskSet inRoot = GetTasksPresentIn(std::vector<Object*> {document->GetProject().rootTask()});
    EXPECT_EQ(inRoot.count(sample.cutTask), 1u);
    EXPECT_EQ(inRoot.count(sample.fillTask), 1u);
    const TaskSet inCut = GetTasksPresentIn(std::unordered_set<Object*> {sample.cutTask});
    EXPECT_EQ(inCut, TaskSet({sample.cutTask}));
}

// A task holds the tasks below it, and its own hauls and links at either end.
TEST_F(HaulFixture, WhatATaskHolds)
{
    Haul* haul = MakeHaul();
    Dependency* link = nullptr;
    Edit([&] { link = Link(*sample.cutTask, *sample.fillTask); });
    const Task* root = project.rootTask();
    struct Case {
        const Task* task;
        const Object* object;
        bool present;
    };
    const Case cases[] = {
        {sample.cutTask, sample.cutTask, true},
        {root, sample.cutTask, true},
        {sample.cutTask, root, false},
        {sample.cutTask, haul, true},
        {sample.fillTask, haul, true},
        {root, haul, false},
        {sample.cutTask, link, true},
        {sample.fillTask, link, true},
        {root, link, false},
        {sample.cutTask, sample.rock, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.task->IsPresent(*c.object), c.present) << c.task->GetName() << " / " << c.object->GetName();
    }
    EXPECT_EQ(GetTasksPresentIn(std::vector<Object*> {sample.sectionA, haul}), TaskSet({sample.cutTask}))
        << "the tasks on a location; a haul holds no task";
}
