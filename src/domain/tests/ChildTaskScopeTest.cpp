// The task children a roll-up scope gathers once for its sum task: its own
// task gets them, any other task its own, and a child made while it is open
// is among them.

#include "SampleProject.h"
#include "SchedulingPlan.h"

#include "domain/ChildTaskScope.h"
#include "domain/Task.h"

#include <gtest/gtest.h>

#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

TEST(ChildTaskScope, GivesTheTaskChildrenOfItsOwnTaskAsTheyStand)
{
    SchedulerOff off;
    Document document;
    Project& project = document.GetProject();
    document.Edit("Plan", [&] {
        Task* sum = serialization::Create<Task>(*project.rootTask());
        Task* first = serialization::Create<Task>(*sum);
        Task* second = serialization::Create<Task>(*sum);
        Task* nested = serialization::Create<Task>(*second);
        first->RestoreTiming(date::Date(2024, 5, 6, 7, 0, 0), date::Date(2024, 5, 6, 15, 0, 0), Hours(8));
        nested->RestoreTiming(date::Date(2024, 5, 7, 7, 0, 0), date::Date(2024, 5, 7, 15, 0, 0), Hours(8));
        second->UpdateTimingFromChildren();

        const ChildTaskScope scope(*sum);
        std::vector<Task*> own;
        const std::vector<Task*>& gathered = ChildTaskScope::TasksOf(*sum, own);
        EXPECT_EQ(gathered, (std::vector<Task*> {first, second}));
        EXPECT_EQ(&ChildTaskScope::TasksOf(*sum, own), &gathered) << "gathered once";
        // Another task, even one below, gets its own children.
        EXPECT_EQ(ChildTaskScope::TasksOf(*second, own), (std::vector<Task*> {nested}));

        // A child made while the scope is open counts in the roll-ups after it.
        Task* third = serialization::Create<Task>(*sum);
        third->RestoreTiming(date::Date(2024, 5, 9, 7, 0, 0), date::Date(2024, 5, 9, 15, 0, 0), Hours(8));
        EXPECT_EQ(ChildTaskScope::TasksOf(*sum, own), (std::vector<Task*> {first, second, third}));
        sum->UpdateTimingFromChildren();
        EXPECT_EQ(sum->startTime(), date::Date(2024, 5, 6, 7, 0, 0));
        EXPECT_EQ(sum->finishTime(), date::Date(2024, 5, 9, 15, 0, 0));
    });
}
