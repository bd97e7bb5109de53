// Resource usage and greedy levelling in the scheduler's forward pass.

#include "SchedulingPlan.h"

#include "domain/Resource.h"
#include "domain/ResourceUsage.h"
#include "domain/Scheduler.h"

#include <gtest/gtest.h>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

using Constraint = Task::ConstraintType;

// Each test gets a fresh document whose project starts on Monday 6 May 2024, plus a crew of one
// unit. The expected times rest on working days from 07:00 to 15:00, so an 8-hour task fills a
// day. Times are read right after an edit returns, without a separate scheduling call.
class Levelling : public ::testing::Test {
protected:
    Levelling()
    {
        Edit([&] {
            project.GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6)));
            project.GetProperty("defaultCalendar")->SetValue(std::any(AddWorkWeekCalendar(project, "Work week")));
            crew = serialization::Create<Resource>(static_cast<Object*>(&project));
            crew->GetProperty("maxUnits")->SetValue(std::any(std::optional<int>(1)));
        });
    }

    void Edit(const std::function<void()>& edit) { document.Edit("Edit", edit); }

    // One unit per task uses up the whole crew, so two of these tasks cannot overlap while the
    // crew's limit is 1.
    Task* AddCrewTask(double hours, Constraint constraint = Constraint::AS_SOON_AS_POSSIBLE)
    {
        Task* task = AddTimedTask(project, hours, constraint);
        task->SetResourceUnits(*crew, 1.0);
        return task;
    }

    Document document;
    // The reference is bound from document, so document has to be declared first.
    Project& project = document.GetProject();
    Resource* crew = nullptr;
};

} // namespace

TEST_F(Levelling, ASecondTaskOnAOneUnitResourceStartsAtTheFirstsFinish)
{
    Task* first = nullptr;
    Task* second = nullptr;
    Edit([&] {
        first = AddCrewTask(4);
        second = AddCrewTask(4);
    });
    ASSERT_TRUE(project.autoLevelResources());
    // Both tasks have equal priority and length, so either may go first. Sorting them by start
    // time keeps the test independent of that choice.
    const bool firstGoesFirst = first->startTime() < second->startTime();
    const Task* earlier = firstGoesFirst ? first : second;
    const Task* later = firstGoesFirst ? second : first;
    EXPECT_EQ(earlier->startTime(), date::Date(2024, 5, 6, 7));
    EXPECT_EQ(later->startTime(), earlier->finishTime());
    // Four hours from 07:00 end at 11:00, where the crew becomes free.
    EXPECT_EQ(later->startTime(), date::Date(2024, 5, 6, 11));

    // Without a limit, or with levelling off, both start at once.
    Edit([&] { crew->GetProperty("maxUnits")->SetValue(std::any(std::optional<int>(2))); });
    EXPECT_EQ(first->startTime(), date::Date(2024, 5, 6, 7));
    EXPECT_EQ(second->startTime(), date::Date(2024, 5, 6, 7));
}

TEST_F(Levelling, TheHigherPriorityGetsTheResourceAndDoNotLevelTasksStay)
{
    Task* low = nullptr;
    Task* high = nullptr;
    Edit([&] {
        low = AddCrewTask(8);
        high = AddCrewTask(8);
        high->GetProperty("priority")->SetValue(std::any(800));
    });
    EXPECT_EQ(high->startTime(), date::Date(2024, 5, 6, 7));
    // The crew is busy until 15:00 on the first day, so the lower priority waits for the next
    // morning.
    EXPECT_EQ(low->startTime(), date::Date(2024, 5, 7, 7));

    // This reverses the order: the fixed task keeps 07:00 and the other one moves a day, despite
    // its priority of 800.
    Edit([&] { low->GetProperty("doNotLevel")->SetValue(std::any(true)); });
    EXPECT_EQ(low->startTime(), date::Date(2024, 5, 6, 7)) << "priority 1000 goes first and is not moved";
    EXPECT_EQ(high->startTime(), date::Date(2024, 5, 7, 7));
}

TEST_F(Levelling, UsageCountsOnlyMustHaulTasksWithLengthAndFollowsGroups)
{
    Task* task = nullptr;
    Resource* group = nullptr;
    Edit([&] {
        task = AddCrewTask(8);
        // One unit of the group stands for two units of the crew, so 1.5 group units add 3 crew
        // units to the one assigned directly.
        group = serialization::Create<Resource>(static_cast<Object*>(&project), ResourceUnits {{crew, 2.0}});
        task->SetResourceUnits(*group, 1.5);
    });
    ResourceUsage usage(false);
    usage.AddTask(*task);
    const ResourceUsage::Usage& crewUsage = usage.GetUsages().at(crew);
    // Finds an entry at exactly that second. The -1 tells a missing entry apart from a stored
    // zero, which the check at 15:00 depends on.
    const auto at = [&](const date::Date& date) {
        const auto found = crewUsage.find(date.GetAbsoluteSeconds());
        return found == crewUsage.end() ? -1.0 : found->second;
    };
    EXPECT_DOUBLE_EQ(at(date::Date(2024, 5, 6, 7)), 1.0 + 1.5 * 2.0);
    EXPECT_DOUBLE_EQ(at(date::Date(2024, 5, 6, 15)), 0.0) << "right-open; zero entries stay";
    // The group's own usage stays at 1.5; the factor 2 applies to its member.
    EXPECT_DOUBLE_EQ(usage.GetUsages().at(group).find(date::Date(2024, 5, 6, 8).GetAbsoluteSeconds())->second, 1.5);

    ResourceUsage hauled(false);
    Edit([&] { task->GetProperty("mustHaul")->SetValue(std::any(false)); });
    // The task is added after mustHaul is cleared, so its usage is counted with the new value. The
    // entry at 08:00 still exists, but holds zero.
    hauled.AddTask(*task);
    EXPECT_DOUBLE_EQ(hauled.GetUsages().at(crew).find(date::Date(2024, 5, 6, 8).GetAbsoluteSeconds())->second, 0.0);
    EXPECT_FALSE(hauled.GetEarliestAvailableStart(*task).IsValid()) << "not levelled";
}

TEST_F(Levelling, WithinFloatNeverStartsATaskBeforeItsPredecessorsAllow)
{
    // The successor's finish constraint cannot be met: its late start lies
    // before its predecessor's finish.
    Task* first = nullptr;
    Task* second = nullptr;
    Edit([&] {
        project.GetProperty("levelWithinFloat")->SetValue(std::any(true));
        first = AddTimedTask(project, 8);
        second = AddCrewTask(8, Constraint::MUST_FINISH_ON);
        // Finishing at 15:00 after 8 hours means a late start of 07:00, while the predecessor
        // occupies 07:00 to 15:00 of the same day.
        second->GetProperty("constraintDate")->SetValue(std::any(date::Date(2024, 5, 6, 15)));
        Link(*first, *second);
    });
    ASSERT_TRUE(project.levelWithinFloat());
    EXPECT_LT(second->lateStart(), second->startTime());
    // Expects the later of the predecessor's finish and the next morning: a finish at 15:00 on 6
    // May gives 07:00 on 7 May.
    EXPECT_EQ(second->startTime(), first->finishTime() < date::Date(2024, 5, 7, 7) ? date::Date(2024, 5, 7, 7)
                                                                                    : first->finishTime());
    EXPECT_LE(first->finishTime(), second->startTime());
}
