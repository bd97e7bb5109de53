/*
 * Checks that locations, calendars and materials stay in step with the tasks that refer to them,
 * and that a location refuses a bad width or a task that lies elsewhere. Each test makes its own
 * sample document and changes it in named undo steps. Properties are mostly set by name with a
 * std::any, the path on which the values are checked. CheckObjects closes two of the tests and
 * would throw if the objects no longer agreed.
 */
#include "SampleProject.h"

#include "domain/Exception.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

// What locations and tasks keep true together: the location's
// registry follows each task's location, and no task refers to a
// destroyed object.
TEST(LocationAndTaskLinks, RegistryFollowsTheTasks)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();
    EXPECT_EQ(sample.sectionA->GetStartStation(), 0.0);
    EXPECT_EQ(sample.sectionA->GetEndStation(), 500.0);
    EXPECT_FALSE(project.rootLocation()->GetStartStation().has_value());

    document->Edit("Move", [&] { sample.cutTask->GetProperty("location")->SetValue(std::any(sample.sectionB)); });
    EXPECT_TRUE(sample.sectionA->GetTasks().empty());
    // Section B now holds its own fill task and the cut task moved into it.
    EXPECT_EQ(sample.sectionB->GetTasks().size(), 2u);

    // The cut task and the project's default both end up at the null calendar, so neither is left
    // naming the destroyed one.
    document->Edit("Delete calendar", [&] { sample.workCalendar->Destroy(); });
    EXPECT_EQ(sample.cutTask->calendar(), project.nullCalendar());
    EXPECT_EQ(project.defaultCalendar(), project.nullCalendar());
    ASSERT_NO_THROW(document->CheckObjects());

    // A task goes with its material or its location, and comes back with them.
    const boost::uuids::uuid cutId = sample.cutTask->GetObjectId();
    const boost::uuids::uuid fillId = sample.fillTask->GetObjectId();
    const auto alive = [&](const boost::uuids::uuid& id) { return FindObject<Task>(document->GetManager(), id) != nullptr; };
    document->Edit("Delete material", [&] { sample.rock->Destroy(); });
    EXPECT_FALSE(alive(cutId));
    EXPECT_TRUE(alive(fillId));
    document->Undo();
    EXPECT_TRUE(alive(cutId));
    // The move at the start put both tasks into Section B, so both go with it. The section is
    // looked up by id because of the undo before.
    document->Edit("Delete section", [&] {
        FindObject<Location>(document->GetManager(), sample.sectionB->GetObjectId())->Destroy();
    });
    EXPECT_FALSE(alive(cutId));
    EXPECT_FALSE(alive(fillId));
    EXPECT_EQ(project.rootLocation()->GetTasks().size(), 1u) << "the root task";
    ASSERT_NO_THROW(document->CheckObjects());
}

TEST(LocationAndTaskLinks, WidthIsNeverNegative)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    try {
        // The edit has to throw; reaching the next statement means that the negative value got
        // through.
        document->Edit("Width", [&] { sample.road->GetProperty("width")->SetValue(std::any(-1.0)); });
        ADD_FAILURE() << "a negative width was taken";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetCode(), ExceptionCode::NEGATIVE);
    }
    // NaN compares false with everything, so a plain test for less than zero would let it pass. It
    // is dropped without an exception, and the 10.0 also shows that the refused -1.0 left nothing
    // behind.
    document->Edit("Width", [&] { sample.road->GetProperty("width")->SetValue(std::any(std::nan(""))); });
    EXPECT_EQ(sample.road->width(), 10.0);
    // Zero is the lowest width that is taken.
    document->Edit("Width", [&] { sample.road->GetProperty("width")->SetValue(std::any(0.0)); });
    EXPECT_EQ(sample.road->width(), 0.0);
    EXPECT_EQ(ThrownText([&] {
        // The cut task's location is not the road, so registering it there by hand fails. The text
        // expected is that of the broken condition.
        document->Edit("Register", [&] { sample.road->AddTask(*sample.cutTask); });
    }),
        "GetInternal(task.location) == this");
}

// Edits that leave what a task observes keep it observing, as does an undo
// and redo of one: the task still leaves a destroyed calendar for the null
// calendar and goes with its material.
TEST(LocationAndTaskLinks, TaskKeepsObservingThroughOtherEdits)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();
    // The undo and redo come first so that the later deletions meet a task whose state has been
    // restored twice.
    document->Edit("Duration", [&] { sample.cutTask->SetProperty("duration", date::TimeDuration::FromHours(30.0)); });
    document->Undo();
    document->Redo();
    document->Edit("Name", [&] { sample.cutTask->SetName("Cut again"); });
    document->Edit("Delete calendar", [&] { sample.workCalendar->Destroy(); });
    EXPECT_EQ(sample.cutTask->calendar(), project.nullCalendar());
    // The id must be read before the material is destroyed, since the task goes with it.
    const boost::uuids::uuid cutId = sample.cutTask->GetObjectId();
    document->Edit("Delete material", [&] { sample.rock->Destroy(); });
    EXPECT_EQ(FindObject<Task>(document->GetManager(), cutId), nullptr);
    ASSERT_NO_THROW(document->CheckObjects());
}
