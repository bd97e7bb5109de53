/*
 * Checks that merging tasks joins those of the same material and location into the first by name,
 * and that amounts, hauls, actuals, links and resources end up with that survivor. The fixture
 * makes three tasks that can be joined, and the tests add hauls, links or further tasks before
 * calling Merge. Merge notes the ids of the tasks and then runs MergeTasks as one undo step, so
 * IsLive can tell afterwards which of them are left.
 */
#include "HaulFixture.h"
#include "IntervalEntries.h"

#include "domain/Dependency.h"
#include "domain/Resource.h"
#include "domain/TaskSplit.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

// Three rock tasks on Section A named B, A and C, made in that order, each
// working 10 days from Monday 2024-05-06 07:00.
struct TaskMerge : HaulFixture {
    // An entry is start, end and density, so B holds 200, A 100 and C 100. B is made before A,
    // which keeps the order of creation apart from the order by name. The initializers run after
    // HaulFixture is built, which MakeTask relies on.
    Task* b = MakeTask("B", {{50, 150, 2.0}});
    Task* a = MakeTask("A", {{0, 100, 1.0}});
    Task* c = MakeTask("C", {{300, 400, 1.0}});

    Task* MakeTask(const std::string& name, const std::vector<Entry>& entries, Location* location = nullptr,
        Material* material = nullptr)
    {
        Task* made = nullptr;
        Edit([&] {
            // A null material or location stands for the sample's rock and Section A, the pair
            // that lets a task join the group of A, B and C.
            made = serialization::Create<Task>(*project.rootTask(), material != nullptr ? material : sample.rock,
                location != nullptr ? location : sample.sectionA, MakeIntervals(entries));
            made->SetName(name);
            SetByName(*made, "startTime", date::Date(2024, 5, 6, 7));
            SetByName(*made, "duration", date::TimeDuration::FromHours(80.0));
        });
        return made;
    }

    Task::Tasks Merge(const Task::Tasks& tasks)
    {
        // Ids taken first: a merged-away task is freed, and its address may
        // be taken by a new object.
        m_idsBeforeMerge.clear();
        // Tasks outside the merge are noted too, so IsLive can also be asked about a child of one
        // of them.
        for (const Task* task : project.GetTasks(true)) {
            m_idsBeforeMerge.emplace(task, task->GetObjectId());
        }
        Task::Tasks remaining;
        document->Edit("Merge tasks", [&] { remaining = MergeTasks(tasks); });
        return remaining;
    }

    // Whether a task there before the last merge is there still.
    bool IsLive(const Task* task)
    {
        // The pointer serves as a key alone and is not followed, as the task may be gone. A task
        // that was not there at the last Merge has no entry, and at() throws for it.
        return FindObject<Task>(document->GetManager(), m_idsBeforeMerge.at(task)) != nullptr;
    }
    std::map<const Task*, boost::uuids::uuid> m_idsBeforeMerge;

    Haul* MakeHaulBetween(Task& from, double start, double end, Task& to, double quantity)
    {
        Haul* haul = nullptr;
        // Within one location the haul gets an empty route, between two locations the route of the
        // fixture.
        const Haul::Route path = from.location() == to.location() ? Haul::Route() : route;
        Edit([&] {
            // The middle station is halfway along the source range: 60 to 140 gives 100. The
            // destination range is fixed at 0 to 100 with 50 as its middle.
            haul = serialization::Create<Haul>(from, start, (start + end) / 2, end, to, 0.0, 50.0, 100.0, quantity,
                *sample.rock, nullptr, 400.0, path, date::Date(), date::Date(), false);
        });
        return haul;
    }
};

} // namespace

TEST_F(TaskMerge, TheFirstByNameTakesTheAmountsOfItsGroup)
{
    Task* elsewhere = MakeTask("D", {{0, 10, 1.0}}, sample.sectionB);
    Task* otherMaterial = MakeTask("E", {{0, 10, 1.0}}, sample.sectionA, sample.fill);
    // D differs from the group in location and E in material, so each is a group of its own and
    // stays. B is passed first, yet A survives.
    const Task::Tasks remaining = Merge({b, a, c, elsewhere, otherMaterial});
    EXPECT_EQ(remaining, (Task::Tasks {a, elsewhere, otherMaterial}));
    EXPECT_FALSE(IsLive(b));
    EXPECT_FALSE(IsLive(c));
    // From 50 to 100 A's 1.0 and B's 2.0 add up to 3.0; elsewhere one task alone counts. The
    // quantity is 50 + 150 + 100 + 100 = 400.
    EXPECT_EQ(Entries(a->GetStoredIntervals()),
        (std::vector<Entry> {{0, 50, 1.0}, {50, 100, 3.0}, {100, 150, 2.0}, {300, 400, 1.0}}))
        << "densities add where the tasks overlap";
    EXPECT_DOUBLE_EQ(*a->GetQuantity(), 400.0);
    // Three times 80 hours.
    EXPECT_EQ(a->duration(), date::TimeDuration::FromHours(240.0)) << "the work of all three";
    EXPECT_EQ(Entries(elsewhere->GetStoredIntervals()), (std::vector<Entry> {{0, 10, 1.0}}));
    EXPECT_NO_THROW(document->CheckObjects());
}

TEST_F(TaskMerge, HaulsActualsAndLinksMoveToTheSurvivor)
{
    // Quarry has the material and location of the group as well, but it is not passed to Merge and
    // so stays a separate task.
    Task* quarry = MakeTask("Quarry", {{400, 500, 1.0}});
    Task* next = MakeTask("Next", {{0, 10, 1.0}}, sample.sectionB);
    MakeHaulBetween(*b, 60, 140, *sample.fillTask, 100);
    MakeHaulBetween(*quarry, 400, 450, *c, 30);
    const date::Date monday(2024, 5, 6, 8);
    const date::Date friday(2024, 5, 10, 8);
    Edit([&] {
        // B's actuals are dated before A's, so the actual start of the survivor has to move to B's
        // Monday.
        SetByName(*a, "actuals", Task::Actuals {{0, 10, 5, friday, friday}});
        SetByName(*b, "actuals", Task::Actuals {{50, 60, 20, monday, monday}});
        serialization::Create<Dependency>(*b, *next, DependencyType::FinishStart, date::TimeDuration(), true, false);
        serialization::Create<Dependency>(*quarry, *c, DependencyType::StartStart, date::TimeDuration(), true, false);
        // After the merge this link would run from A to itself, so it is expected to vanish while
        // the other two move to A.
        serialization::Create<Dependency>(*a, *b, DependencyType::FinishStart, date::TimeDuration(), true, false);
    });
    Merge({a, b, c});

    ASSERT_EQ(a->GetOutgoingHauls().size(), 1u);
    const Haul* out = a->GetOutgoingHauls().front();
    EXPECT_EQ(out->destination(), sample.fillTask);
    EXPECT_EQ(out->sourceStartStation(), 60.0);
    EXPECT_EQ(out->sourceEndStation(), 140.0);
    EXPECT_EQ(out->quantity(), 100.0);
    EXPECT_EQ(out->route(), route);
    ASSERT_EQ(a->incomingHauls().size(), 1u);
    EXPECT_EQ(a->incomingHauls().front()->source(), quarry);
    EXPECT_EQ(a->incomingHauls().front()->quantity(), 30.0);
    // Two hauls before and two after: they are moved to A, not copied.
    EXPECT_EQ(Hauls().size(), 2u);

    EXPECT_EQ(a->actuals(), (Task::Actuals {{0, 10, 5, friday, friday}, {50, 60, 20, monday, monday}}));
    EXPECT_EQ(a->actualStartTime(), monday);

    ASSERT_EQ(a->successors().size(), 1u) << "the link between A and B is gone";
    EXPECT_EQ(a->successors().front()->successor(), next);
    ASSERT_EQ(a->predecessors().size(), 1u);
    EXPECT_EQ(a->predecessors().front()->GetPredecessor(), quarry);
    EXPECT_EQ(a->predecessors().front()->type(), DependencyType::StartStart);
    EXPECT_NO_THROW(document->CheckObjects());
}

// A haul from one merged task to another would run from the survivor to
// itself; it goes with the merged task instead of failing the merge.
TEST_F(TaskMerge, HaulsBetweenTheMergedTasksGo)
{
    // One haul runs into the later survivor and one out of it, so both directions are covered.
    MakeHaulBetween(*b, 60, 140, *a, 100);
    MakeHaulBetween(*a, 0, 50, *c, 20);
    ASSERT_EQ(Hauls().size(), 2u);
    Task::Tasks remaining;
    ASSERT_NO_THROW(remaining = Merge({a, b, c}));
    EXPECT_EQ(remaining, Task::Tasks {a});
    EXPECT_TRUE(Hauls().empty());
    EXPECT_TRUE(a->incomingHauls().empty());
    EXPECT_NO_THROW(document->CheckObjects());
}

TEST_F(TaskMerge, AMergeIsOneUndoStep)
{
    MakeHaulBetween(*b, 60, 140, *sample.fillTask, 100);
    Edit([&] {
        serialization::Create<Dependency>(*c, *sample.fillTask, DependencyType::FinishStart, date::TimeDuration(), true,
            false);
    });
    // Comparing the saved text covers whatever is stored in the document, including the haul and
    // the link that the merge moves.
    const std::string before = document->Save();
    Merge({a, b, c});
    const std::string after = document->Save();
    document->Undo();
    EXPECT_EQ(document->Save(), before);
    document->Redo();
    EXPECT_EQ(document->Save(), after);
}

TEST_F(TaskMerge, ASingleTaskOrASumTaskStaysAsItIs)
{
    const std::string before = document->Save();
    // A group of one has nothing to join, so the same task comes back and the saved text does not
    // change.
    EXPECT_EQ(Merge({c}), Task::Tasks {c});
    EXPECT_EQ(document->Save(), before);

    Task* child = nullptr;
    // The child turns B into a sum task. B then stays out of the group and keeps its child, while
    // C still goes into A.
    Edit([&] { child = serialization::Create<Task>(*b, sample.rock, sample.sectionA); });
    ASSERT_TRUE(b->IsSumTask());
    EXPECT_EQ(Merge({a, b, c}), (Task::Tasks {a, b}));
    EXPECT_TRUE(IsLive(b));
    EXPECT_TRUE(IsLive(child));
    EXPECT_FALSE(IsLive(c));
}

// With automatic durations the survivor takes the other's resource units
// when its own production rate is the higher one.
TEST_F(TaskMerge, AutomaticDurationsFollowTheResources)
{
    Resource* digger = nullptr;
    Resource* excavator = nullptr;
    Edit([&] {
        digger = serialization::Create<Resource>(static_cast<Object*>(&project));
        // Rates are per second, so 10 and 100 m3 an hour are divided by 3600.
        digger->SetProductionRate(*sample.rock, 10.0 / 3600);
        excavator = serialization::Create<Resource>(static_cast<Object*>(&project));
        excavator->SetProductionRate(*sample.rock, 100.0 / 3600);
        a->SetResourceUnits(*excavator, 1.0);
        b->SetResourceUnits(*digger, 1.0);
        SetByName(*a, "autoDuration", true);
        SetByName(*b, "autoDuration", true);
    });
    ASSERT_TRUE(a->autoDuration() && b->autoDuration());
    Merge({a, b});
    // A alone would need 1 hour for its 100 m3, B 20 hours for its 200. The survivor takes the
    // slower digger, and 300 m3 at 10 an hour make 30 hours.
    EXPECT_EQ(a->resourceUnits(), (ResourceUnits {{digger, 1.0}}));
    EXPECT_EQ(a->duration(), date::TimeDuration::FromHours(30.0)) << "300 m3 at 10 m3 an hour";
}
