/*
 * Checks how a task is created, nested, cloned, saved and loaded, starting from a small sample
 * project. Changes run as document edits, and the checks read both the task and what follows from
 * it elsewhere, such as its parent's dates or its location's objects. For loading, the project is
 * saved to text, a field of the cut task's element is swapped or dropped, and the text is opened
 * as a second document, so the live one stays as the reference. The last test builds a plan of 200
 * tasks and compares whole saved texts across load, undo and redo.
 */
#include "SampleProject.h"

#include "domain/Baseline.h"
#include "domain/Dependency.h"
#include "domain/Exception.h"
#include "domain/Resource.h"
#include "serialization/StringConversion.h"

#include <gtest/gtest.h>

#include <random>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

// GoogleTest makes a new fixture for each test, so edits do not carry over from one test to the
// next.
class Tasks : public ::testing::Test {
protected:
    Tasks()
        : document(MakeSampleDocument(&sample))
    {
    }

    void Edit(const std::function<void()>& edit) { document->Edit("Edit", edit); }

    // The saved project with one field of the cut task's element replaced.
    std::string WithCutField(const std::string& fieldId, const std::string& replacement) const
    {
        // Works on the saved text and leaves the live document as it is. The replacement may be an
        // element of another name, which is how older fields get in, or empty, which removes the
        // field.
        return EditObject(document->Save(), sample.cutTask->GetObjectId(),
            [&](const std::string& element) { return ReplaceField(element, fieldId, replacement); });
    }

    // Finds the task by its object id, which is kept through save and load. The reference points
    // into the opened document and ends with it, so fetch it again after another document is
    // opened in its place.
    const Task& ReadCut(Document& read) const
    {
        const Task* task = FindObject<Task>(read.GetManager(), sample.cutTask->GetObjectId());
        EXPECT_NE(task, nullptr);
        return *task;
    }

    // Declared before document, because MakeSampleDocument fills it while document is being
    // initialised.
    SampleProject sample;
    std::unique_ptr<Document> document;
};

} // namespace

TEST_F(Tasks, ANewTaskTakesTheProjectsDefaults)
{
    Task* task = nullptr;
    Edit([&] { task = serialization::Create<Task>(*document->GetProject().rootTask()); });
    Project& project = document->GetProject();
    EXPECT_EQ(task->calendar(), sample.workCalendar) << "the default calendar, not the null one";
    EXPECT_EQ(task->material(), project.nullMaterial());
    EXPECT_EQ(task->location(), project.rootLocation());
    EXPECT_EQ(task->priority(), 500);
    EXPECT_TRUE(task->mustHaul());
    EXPECT_EQ(task->constraintType(), Task::ConstraintType::NO_CONSTRAINT);
    EXPECT_EQ(task->order(), Task::Order::LOW);
    EXPECT_EQ(task->haulConstraint(), TaskHaulConstraint::None);
    EXPECT_EQ(task->status(), TaskStatus::Unknown);
    EXPECT_EQ(task->GetOutlineLevel(), 1);
    EXPECT_EQ(task->materialBasedId(), 1) << "the first task of the null material";
    EXPECT_EQ(task->GetTaskParent(), project.rootTask());
    EXPECT_FALSE(task->IsInvisible());
    EXPECT_TRUE(project.rootTask()->IsInvisible());
    EXPECT_EQ(sample.cutTask->location(), sample.sectionA);
    EXPECT_EQ(sample.cutTask->materialBasedId(), 1);
    EXPECT_NO_THROW(document->CheckObjects());

    Task* placed = nullptr;
    Edit([&] { placed = serialization::Create<Task>(*project.rootTask(), sample.rock, project.rootLocation()); });
    EXPECT_EQ(placed->location(), sample.road) << "the first location under the root location";
    // The ids count per material: the cut task already holds 1 for rock, so this task gets 2.
    EXPECT_EQ(placed->materialBasedId(), 2);
    // The amount of -1.0 must be refused while the task is created. CodeOf stands outside the
    // edit, so the exception has to come out through Edit with its code intact.
    EXPECT_EQ(CodeOf([&] {
        Edit([&] {
            serialization::Create<Task>(*project.rootTask(), sample.rock, sample.road,
                Task::Intervals {{Task::Interval::right_open(0, 1), -1.0}});
        });
    }),
        ExceptionCode::NEGATIVE);
}

// The cut task gives up its own material and takes location and dates from its children. One child
// on Section A gives Section A; a second on Section B leaves no common location, so the root
// location stands in, and once that child moves away Section A returns.
TEST_F(Tasks, AFirstChildMakesASumTask)
{
    Task* child = nullptr;
    Edit([&] { child = serialization::Create<Task>(*sample.cutTask, sample.rock, sample.sectionA); });
    EXPECT_TRUE(sample.cutTask->IsSumTask());
    EXPECT_EQ(sample.cutTask->material(), document->GetProject().nullMaterial());
    EXPECT_EQ(sample.cutTask->location(), sample.sectionA) << "rolled up from the child";
    EXPECT_FALSE(sample.cutTask->GetProperty("duration")->IsEditable());
    EXPECT_EQ(child->GetOutlineLevel(), 2);

    // 07:00 plus 4 hours ends at 11:00 on the same day, and both dates must show on the parent as
    // well.
    Edit([&] {
        child->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 7, 7)));
        child->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(4.0)));
    });
    EXPECT_EQ(sample.cutTask->startTime(), date::Date(2024, 5, 7, 7));
    EXPECT_EQ(sample.cutTask->finishTime(), date::Date(2024, 5, 7, 11));

    Task* second = nullptr;
    Edit([&] { second = serialization::Create<Task>(*sample.cutTask, sample.rock, sample.sectionB); });
    EXPECT_EQ(sample.cutTask->location(), document->GetProject().rootLocation()) << "children on two locations";
    // The any has to hold a StateObject pointer; a bare nullptr would be stored as std::nullptr_t.
    // A null parent puts the task under the root task.
    Edit([&] { second->GetProperty("taskParent")->SetValue(std::any(static_cast<serialization::StateObject*>(nullptr))); });
    EXPECT_EQ(second->GetTaskParent(), document->GetProject().rootTask());
    EXPECT_EQ(sample.cutTask->location(), sample.sectionA);
    // child lies below the cut task, so making it the parent would close a ring. CheckObjects
    // afterwards shows that the refused edit left the project consistent.
    EXPECT_EQ(CodeOf([&] { Edit([&] { sample.cutTask->SetTaskParent(child); }); }),
        ExceptionCode::CIRCULAR_DEPENDENCY);
    EXPECT_NO_THROW(document->CheckObjects());
}

// The original first gets units, a priority, actuals and a successor, so that a value the copy
// lacks can be told from one that was empty to begin with.
TEST_F(Tasks, ACloneCopiesTheWorkButNotTheLinks)
{
    const date::Date day(2024, 5, 7, 8);
    Resource* digger = nullptr;
    Edit([&] {
        digger = serialization::Create<Resource>(static_cast<Object*>(&document->GetProject()));
        sample.cutTask->SetResourceUnits(*digger, 2.0);
        sample.cutTask->GetProperty("priority")->SetValue(std::any(800));
        sample.cutTask->GetProperty("WBS")->SetValue(std::any(std::string("X")));
        sample.cutTask->GetProperty("actuals")->SetValue(std::any(Task::Actuals {{0, 5, 10, day, day}}));
        serialization::Create<Dependency>(
            *sample.cutTask, *sample.fillTask, DependencyType::FinishStart, date::TimeDuration(), true, true);
    });
    Task* copy = nullptr;
    Edit([&] { copy = static_cast<Task*>(sample.cutTask->Clone()); });
    EXPECT_EQ(copy->startTime(), sample.cutTask->startTime());
    EXPECT_EQ(copy->duration(), sample.cutTask->duration());
    EXPECT_EQ(copy->GetQuantity(), sample.cutTask->GetQuantity());
    EXPECT_EQ(copy->location(), sample.sectionA);
    EXPECT_EQ(copy->material(), sample.rock);
    EXPECT_EQ(copy->priority(), 800);
    EXPECT_EQ(copy->GetResourceUnits(*digger), 2.0);
    EXPECT_TRUE(copy->successors().empty());
    EXPECT_TRUE(copy->predecessors().empty());
    EXPECT_TRUE(copy->actuals().empty());
    EXPECT_FALSE(copy->actualStartTime().IsValid());
    // The copy is a further task of rock beside the cut task, so it takes the next number and not
    // the original's 1.
    EXPECT_EQ(copy->materialBasedId(), 2);
    EXPECT_EQ(copy->status(), TaskStatus::Unknown);
    // The link must hold from both sides: the copy names the section, and the section lists the
    // copy.
    EXPECT_EQ(sample.sectionA->objects().count(copy), 1u);
    EXPECT_NO_THROW(document->CheckObjects());
}

TEST_F(Tasks, OlderFieldsConvertOnLoad)
{
    // "maximizeUsage" was the must-haul flag.
    auto read = Document::Open(WithCutField("mustHaul", "<maximizeUsage type=\"bool\">false</maximizeUsage>"));
    EXPECT_FALSE(ReadCut(*read).mustHaul());
    read = Document::Open(WithCutField("priority", "<resourcePriority type=\"int32\">123</resourcePriority>"));
    EXPECT_EQ(ReadCut(*read).priority(), 123);
    read = Document::Open(WithCutField("order", "<ASAP type=\"bool\">true</ASAP>"));
    EXPECT_EQ(ReadCut(*read).constraintType(), Task::ConstraintType::AS_SOON_AS_POSSIBLE);
    // The old flag wins over the stored constraint type: with MUST_START_ON saved in the same
    // element, ASAP false still gives NO_CONSTRAINT. Opening the text without the flag then shows
    // that the stored value does load by itself.
    Edit([&] { sample.cutTask->GetProperty("constraintType")->SetValue(std::any(Task::ConstraintType::MUST_START_ON)); });
    read = Document::Open(WithCutField("order", "<ASAP type=\"bool\">false</ASAP>"));
    EXPECT_EQ(ReadCut(*read).constraintType(), Task::ConstraintType::NO_CONSTRAINT);
    read = Document::Open(document->Save());
    EXPECT_EQ(ReadCut(*read).constraintType(), Task::ConstraintType::MUST_START_ON) << "without ASAP as stored";
    read = Document::Open(
        WithCutField("localStockPileBefore", "<LSP1 type=\"duration\">02:00:00</LSP1>"));
    EXPECT_EQ(ReadCut(*read).localStockPileBefore(), date::TimeDuration::FromHours(2.0));
}

TEST_F(Tasks, MissingFieldsAreCompletedOnLoad)
{
    std::string text = WithCutField("calendar", "");
    // Removes the second field from the text that already lacks the first. WithCutField would
    // start again from the document and bring the calendar back.
    text = EditObject(
        text, sample.cutTask->GetObjectId(), [](const std::string& element) { return ReplaceField(element, "material", ""); });
    auto read = Document::Open(text);
    const Task& cut = ReadCut(*read);
    // A missing calendar loads as the null calendar, unlike in a newly created task, which takes
    // the project's default.
    EXPECT_EQ(cut.calendar(), read->GetProject().nullCalendar());
    EXPECT_EQ(cut.material(), read->GetProject().nullMaterial());
    EXPECT_NO_THROW(read->CheckObjects());
    // (The section still lists the task in this file, so only the task is looked at.)
    read = Document::Open(WithCutField("location", ""));
    EXPECT_EQ(ReadCut(*read).location(), read->GetProject().rootLocation());
    // The lookup needs a non-const pointer, hence the cast; nothing is changed through it.
    EXPECT_EQ(read->GetProject().rootLocation()->objects().count(const_cast<Task*>(&ReadCut(*read))), 1u);

    // Start and finish give the duration; start and duration the finish.
    read = Document::Open(WithCutField("duration", ""));
    EXPECT_EQ(ReadCut(*read).duration(), date::TimeDuration::FromHours(80.0));
    read = Document::Open(WithCutField("finishTime", ""));
    EXPECT_EQ(ReadCut(*read).finishTime(), sample.cutTask->finishTime());
}

// The seed is fixed, so the generator repeats its sequence on each run. The expected counts of
// tasks and links do not depend on the numbers drawn.
TEST(TaskRoundTrip, ABigPlanSavesLoadsUndoesAndRedoesExactly)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();
    std::mt19937 random(13);
    std::vector<Task*> tasks;
    document->Edit("Plan", [&] {
        Task* group = nullptr;
        for (int i = 0; i < 200; ++i) {
            // A new group starts at i = 0, 20 and so on up to 180, which makes ten.
            if (i % 20 == 0) {
                group = serialization::Create<Task>(*project.rootTask());
            }
            Task* task = serialization::Create<Task>(*group, i % 2 == 0 ? sample.rock : sample.fill,
                i % 3 == 0 ? sample.sectionA : sample.sectionB);
            const double start = static_cast<double>(random() % 400);
            // The two stretches overlap on purpose of the numbers: with start 100 the first runs
            // from 100 to at least 110 and the second from 105 to 130.
            task->Add(start, start + 10 + random() % 50, static_cast<double>(random() % 1000), false);
            task->Add(start + 5, start + 30, 100, true);
            task->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6 + i % 20, 7)));
            task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(1.0 + i % 30)));
            // The predecessor is drawn from tasks made earlier, and the new task joins the list
            // after the draw, so the links cannot form a ring or lead to the task itself. The
            // check for an empty list also keeps the modulo from dividing by zero.
            if (!tasks.empty()) {
                serialization::Create<Dependency>(*tasks[random() % tasks.size()], *task, DependencyType::FinishStart,
                    date::TimeDuration::FromHours(2.0), true, i % 4 != 0);
            }
            tasks.push_back(task);
        }
        serialization::Create<Baseline>(static_cast<Object*>(&project));
    });
    ASSERT_NO_THROW(document->CheckObjects());
    const std::string text = document->Save();

    auto read = Document::Open(text);
    EXPECT_EQ(read->Save(), text);
    EXPECT_NO_THROW(read->CheckObjects());
    // 200 tasks, 10 groups and the sample's cut and fill tasks make 212. The links are one fewer
    // than the 200 tasks, as the first has none to follow.
    EXPECT_EQ(read->GetProject().GetTasks(true).size(), 212u);
    EXPECT_EQ(read->GetProject().GetDependencies().size(), 199u);

    // A changed date, a deletion and an added amount share one edit, so a single Undo has to
    // restore the three together. Comparing whole texts also covers the links of the deleted task.
    document->Edit("Move and delete", [&] {
        tasks[5]->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 6, 3, 9)));
        tasks[7]->Destroy();
        tasks[9]->Add(1000, 1010, 50, false);
    });
    // Taken before the undo, as the reference for the redo.
    const std::string after = document->Save();
    document->Undo();
    EXPECT_EQ(document->Save(), text);
    EXPECT_NO_THROW(document->CheckObjects());
    document->Redo();
    EXPECT_EQ(document->Save(), after);
    EXPECT_NO_THROW(document->CheckObjects());
}
