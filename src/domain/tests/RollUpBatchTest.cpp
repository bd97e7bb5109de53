// A scheduling run rolls the sum tasks' timing up between its passes and
// leaves their float dates to its last flush: what waits must run then, and
// give the float dates one flush of everything gives.

#include "SampleProject.h"
#include "SchedulingPlan.h"

#include "domain/Calendar.h"
#include "domain/RollUpBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

// A sum task of three leaves on a work week, fixed in time as a run left
// them, the scheduler off so that the dates stay as set.
struct WeekPlan {
    WeekPlan()
    {
        document.Edit("Plan", [&] {
            project.GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6)));
            Calendar* week = AddWorkWeekCalendar(project, "Week");
            sum = serialization::Create<Task>(*project.rootTask());
            for (std::size_t i = 0; i < leaves.size(); ++i) {
                leaves[i] = serialization::Create<Task>(*sum);
                leaves[i]->SetCalendar(week);
                const date::Date start(2024, 5, 6 + 2 * static_cast<int>(i), 7, 0, 0);
                Place(*leaves[i], start, Hours(8 * static_cast<double>(i + 1)));
            }
        });
    }

    // The leaf's dates as a pass leaves them: its late start a week after its start.
    static void Place(Task& leaf, const date::Date& start, const date::TimeDuration& duration)
    {
        const date::Date finish = leaf.calendar()->AddWorkTime(start, duration, date::WorkTimeType::EndOfWork);
        leaf.RestoreTiming(start, finish, duration);
        leaf.SetEarlyStart(start);
        leaf.SetLateStart(leaf.calendar()->AddWorkTime(start, Hours(40), date::WorkTimeType::BeginOfWork));
    }

    std::string Floats() const
    {
        std::ostringstream out;
        out << sum->startTime() << " " << sum->finishTime() << " " << sum->earlyStart() << " " << sum->lateStart();
        return out.str();
    }

    SchedulerOff off;
    Document document;
    Project& project = document.GetProject();
    Task* sum = nullptr;
    std::array<Task*, 3> leaves {};
};

struct LeafMove {
    const char* name;
    std::size_t leaf;
    date::Date start;
};

} // namespace

TEST(RollUpsOfARun, FloatDatesThatWaitForTheLastFlushAreThoseOfOneFlush)
{
    // The first leaf moving sets the sum task's start, from which every
    // child's offset counts; a later one only its own offset, across a
    // weekend; the last one the finish.
    const LeafMove moves[] = {
        {"first leaf later", 0, date::Date(2024, 5, 9, 11, 0, 0)},
        {"first leaf earlier", 0, date::Date(2024, 5, 3, 9, 0, 0)},
        {"middle leaf over a weekend", 1, date::Date(2024, 5, 13, 7, 0, 0)},
        {"last leaf later", 2, date::Date(2024, 5, 17, 12, 0, 0)},
    };
    for (const LeafMove& move : moves) {
        WeekPlan waited;
        WeekPlan once;
        const std::string before = once.Floats();
        waited.document.Edit("Move", [&] {
            RollUpBatch batch;
            Task& leaf = *waited.leaves[move.leaf];
            WeekPlan::Place(leaf, move.start, leaf.duration());
            batch.FlushTimings();
            // The timing follows at once.
            EXPECT_EQ(waited.sum->startTime(), std::min({waited.leaves[0]->startTime(), waited.leaves[1]->startTime(),
                                                   waited.leaves[2]->startTime()}))
                << move.name;
            batch.Flush();
        });
        once.document.Edit("Move", [&] {
            RollUpBatch batch;
            Task& leaf = *once.leaves[move.leaf];
            WeekPlan::Place(leaf, move.start, leaf.duration());
            batch.Flush();
        });
        EXPECT_NE(once.Floats(), before) << move.name;
        EXPECT_EQ(waited.Floats(), once.Floats()) << move.name;
    }
}

TEST(RollUpsOfARun, FloatDatesWaitOnlyForTheNextFlush)
{
    // The leaves move back between the flushes: the float dates that waited
    // count from where they stand at the last one.
    WeekPlan waited;
    WeekPlan once;
    waited.document.Edit("Move", [&] {
        RollUpBatch batch;
        WeekPlan::Place(*waited.leaves[0], date::Date(2024, 5, 9, 11, 0, 0), Hours(8));
        batch.FlushTimings();
        WeekPlan::Place(*waited.leaves[0], date::Date(2024, 5, 6, 7, 0, 0), Hours(8));
        WeekPlan::Place(*waited.leaves[2], date::Date(2024, 5, 14, 7, 0, 0), Hours(24));
        batch.Flush();
    });
    once.document.Edit("Move", [&] {
        RollUpBatch batch;
        WeekPlan::Place(*once.leaves[2], date::Date(2024, 5, 14, 7, 0, 0), Hours(24));
        batch.Flush();
    });
    EXPECT_EQ(waited.Floats(), once.Floats());
}
