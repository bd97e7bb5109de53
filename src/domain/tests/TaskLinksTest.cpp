/*
 * Checks what happens to a task when the material, resource, calendar or location it names is
 * changed, destroyed or brought back by undo. The tests share a fixture with one sample document,
 * change it through Edit, whose steps Undo takes back, and then read the effect on the task.
 * MakeTask runs inside such an edit and gives a task of known quantity, so that the expected
 * durations can be worked out by hand. Where an undo may have replaced objects, they are looked up
 * again by id.
 */
#include "SampleProject.h"

#include "domain/Dependency.h"
#include "domain/Resource.h"

#include <gtest/gtest.h>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

// The order of the members matters: MakeSampleDocument fills sample through its address, and
// project refers into the document, so each is built after what it uses.
struct TaskLinksFixture : ::testing::Test {
    SampleProject sample;
    std::unique_ptr<Document> document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();

    void Edit(const std::function<void()>& edit) { document->Edit("Edit", edit); }

    Task* MakeTask(Material* material)
    {
        // A density of 36 over a length of 100 makes a quantity of 3600, which one unit at a rate
        // of 1.0 works off in 3600 seconds.
        Task::Intervals intervals;
        intervals.add({boost::icl::interval<double>::right_open(0.0, 100.0), 36.0});
        return serialization::Create<Task>(*project.rootTask(), material, sample.sectionA, intervals);
    }
};

} // namespace

TEST_F(TaskLinksFixture, MaterialNumbersAreHandedOutAndBack)
{
    Material* a = nullptr;
    Material* b = nullptr;
    Task* tasks[3] = {};
    Edit([&] {
        a = serialization::Create<Material>(static_cast<Object*>(&project));
        b = serialization::Create<Material>(static_cast<Object*>(&project));
        // The three tasks take the numbers 1, 2 and 3 of material a in the order they are made
        // here; the root task stays at 0.
        for (Task*& task : tasks) {
            task = MakeTask(a);
        }
    });
    EXPECT_EQ(tasks[0]->materialBasedId(), 1);
    EXPECT_EQ(tasks[1]->materialBasedId(), 2);
    EXPECT_EQ(tasks[2]->materialBasedId(), 3);
    EXPECT_EQ(a->lastTaskId(), 3);
    EXPECT_EQ(project.rootTask()->materialBasedId(), 0);

    // This task holds 3, the last number given by a, so a steps back to 2. Under b, which has no
    // tasks yet, the task starts at 1.
    Edit([&] { SetByName(*tasks[2], "material", b); });
    EXPECT_EQ(a->lastTaskId(), 2) << "the most recent number is handed back";
    EXPECT_EQ(tasks[2]->materialBasedId(), 1);
    EXPECT_EQ(b->lastTaskId(), 1);
    document->Undo();
    // The undo has put a back at 3. The task moved now holds number 1, which is below the last
    // one, so a stays at 3 and the number is left as a gap.
    Edit([&] { SetByName(*FindObject<Task>(document->GetManager(), tasks[0]->GetObjectId()), "material", b); });
    EXPECT_EQ(FindObject<Material>(document->GetManager(), a->GetObjectId())->lastTaskId(), 3)
        << "an older number is not handed back";

    Task* task = FindObject<Task>(document->GetManager(), tasks[1]->GetObjectId());
    // Setting a null pointer leaves the task with the project's null material, so material() still
    // returns an object afterwards.
    Edit([&] { task->SetMaterial(nullptr); });
    EXPECT_EQ(task->material(), project.nullMaterial());
}

TEST_F(TaskLinksFixture, NewMaterialBringsAResourceThatCanWorkIt)
{
    Resource* excavator = nullptr;
    Resource* loader = nullptr;
    Resource* paver = nullptr;
    Task* task = nullptr;
    Edit([&] {
        excavator = serialization::Create<Resource>(static_cast<Object*>(&project));
        excavator->SetProductionRate(*sample.rock, 2.0);
        // Paver and loader can both place fill, so their order of creation decides which of them
        // the task is given below.
        paver = serialization::Create<Resource>(static_cast<Object*>(&project));
        paver->SetProductionRate(*sample.fill, 1.0);
        loader = serialization::Create<Resource>(static_cast<Object*>(&project));
        loader->SetProductionRate(*sample.rock, 1.0);
        loader->SetProductionRate(*sample.fill, 3.0);
        task = MakeTask(sample.rock);
        task->SetResourceUnits(*excavator, 2.0);
    });
    // The paver comes with 1.0 unit; the 2.0 units of the dropped excavator are not carried over.
    Edit([&] { SetByName(*task, "material", sample.fill); });
    EXPECT_EQ(task->resourceUnits(), (ResourceUnits {{paver, 1.0}}))
        << "the excavator cannot place fill; the first resource that can comes with one unit";

    Edit([&] {
        task->SetResourceUnits(*paver, 0.0);
        task->SetResourceUnits(*loader, 2.0);
    });
    // The loader has a rate for rock as well, so it stays with its 2.0 units. The excavator could
    // work rock too and was made earlier, yet it is not added.
    Edit([&] { SetByName(*task, "material", sample.rock); });
    EXPECT_EQ(task->resourceUnits(), (ResourceUnits {{loader, 2.0}})) << "a producing resource is kept, none added";
}

TEST_F(TaskLinksFixture, ResourceChangesReachTheAutomaticDuration)
{
    Resource* crew = nullptr;
    Task* task = nullptr;
    Edit([&] {
        crew = serialization::Create<Resource>(static_cast<Object*>(&project));
        crew->SetProductionRate(*sample.rock, 1.0);
        task = MakeTask(sample.rock);
        task->SetResourceUnits(*crew, 1.0);
    });
    ASSERT_TRUE(task->autoDuration());
    EXPECT_EQ(task->duration(), date::TimeDuration::FromSeconds(3600));
    // The edit touches just the resource, so the new duration shows that the change reached the
    // task: 3600 / 2.0 = 1800 seconds.
    Edit([&] { crew->SetProductionRate(*sample.rock, 2.0); });
    EXPECT_EQ(task->duration(), date::TimeDuration::FromSeconds(1800)) << "the rate changed";

    Resource* helper = nullptr;
    Edit([&] {
        helper = serialization::Create<Resource>(static_cast<Object*>(&project));
        helper->SetProductionRate(*sample.rock, 2.0);
        // If the helper's 2.0 were added to the crew's own 2.0, the duration would drop to 900
        // seconds.
        crew->SetResourceUnits(*helper, 1.0);
    });
    EXPECT_EQ(task->duration(), date::TimeDuration::FromSeconds(1800)) << "own rates win over the members'";

    Edit([&] { crew->Destroy(); });
    EXPECT_TRUE(task->resourceUnits().empty());
    // The undo has to restore the task's entry for the crew along with the crew itself.
    document->Undo();
    EXPECT_EQ(FindObject<Task>(document->GetManager(), task->GetObjectId())->resourceUnits().size(), 1u);
}

TEST_F(TaskLinksFixture, TasksGoWithTheirMaterialAndLocation)
{
    // Ids, as undo brings objects back as new instances.
    const boost::uuids::uuid cut = sample.cutTask->GetObjectId();
    const boost::uuids::uuid fill = sample.fillTask->GetObjectId();
    const boost::uuids::uuid sectionA = sample.sectionA->GetObjectId();
    const auto alive = [&](const boost::uuids::uuid& id) { return FindObject<Task>(document->GetManager(), id) != nullptr; };
    Edit([&] { sample.fill->Destroy(); });
    EXPECT_FALSE(alive(fill));
    EXPECT_TRUE(alive(cut));
    document->Undo();
    // The cut task lies in Section A and the fill task does not, so this time it is the other one
    // that goes.
    Edit([&] { FindObject<Location>(document->GetManager(), sectionA)->Destroy(); });
    EXPECT_FALSE(alive(cut));
    EXPECT_TRUE(alive(fill));
    ASSERT_NO_THROW(document->CheckObjects());
}

// An undo of edits of the task alone brings it back without disconnecting
// it; one that brings back other objects for it ties it to those.
TEST_F(TaskLinksFixture, TasksUndoneFollowWhatTheyNameAfterTheUndo)
{
    Calendar* own = nullptr;
    Calendar* other = nullptr;
    Resource* crew = nullptr;
    Task* task = nullptr;
    Edit([&] {
        own = serialization::Create<Calendar>(static_cast<Object*>(&project));
        other = serialization::Create<Calendar>(static_cast<Object*>(&project));
        crew = serialization::Create<Resource>(static_cast<Object*>(&project));
        crew->SetProductionRate(*sample.rock, 1.0);
        task = MakeTask(sample.rock);
        task->SetResourceUnits(*crew, 1.0);
        task->SetCalendar(own);
    });

    // The rename leaves the links of the task alone, so the undo must keep both the same instance
    // and its connection to the crew.
    Edit([&] { task->SetName("renamed"); });
    document->Undo();
    ASSERT_EQ(FindObject<Task>(document->GetManager(), task->GetObjectId()), task) << "restored in place";
    Edit([&] { crew->SetProductionRate(*sample.rock, 2.0); });
    EXPECT_EQ(task->duration(), date::TimeDuration::FromSeconds(1800)) << "the rate still reaches the task";

    // The undo here swaps the observed calendar back, so the task has to stop following the one
    // and follow the other again. Destroying the two in turn shows both halves.
    Edit([&] { task->SetCalendar(other); });
    document->Undo();
    EXPECT_EQ(task->calendar(), own);
    Edit([&] { other->Destroy(); });
    EXPECT_EQ(task->calendar(), own) << "the calendar the undo left is no longer the task's";
    Edit([&] { own->Destroy(); });
    EXPECT_EQ(task->calendar(), project.nullCalendar()) << "the calendar the undo brought back is";

    // The id is read while the task still exists, as the task is destroyed along with the rock
    // below.
    const boost::uuids::uuid id = task->GetObjectId();
    Edit([&] { task->SetName("renamed again"); });
    document->Undo();
    Edit([&] { sample.rock->Destroy(); });
    EXPECT_EQ(FindObject<Task>(document->GetManager(), id), nullptr) << "the task goes with its material";
    ASSERT_NO_THROW(document->CheckObjects());
}
