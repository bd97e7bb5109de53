// The line of a task in the time-location plane, cut into work periods.

#include "SchedulingPlan.h"

#include "domain/TaskSegment.h"

#include <gtest/gtest.h>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

// Each test gets a fresh sample document and adds its own tasks; the segments are then computed
// from the task without changing it.
class TaskSegments : public ::testing::Test {
protected:
    TaskSegments()
        : document(MakeSampleDocument(&sample))
    {
    }

    // 100 units over [0, 100) and nothing over [100, 200), ten working hours from Monday 07:00.
    Task* AddTask(Task::Order order)
    {
        Task* task = nullptr;
        document->Edit("Task", [&] {
            Task::Intervals intervals;
            intervals.add({boost::icl::interval<double>::right_open(0.0, 100.0), 1.0});
            // A density of 0 keeps these stations in the map without adding to the 100 units.
            intervals.add({boost::icl::interval<double>::right_open(100.0, 200.0), 0.0});
            task = AddSampleTask(document->GetProject(), *sample.rock, *sample.road, 0.0, 100.0, 1.0);
            // Replaces the map the helper was given, which ends at station 100.
            task->GetProperty("intervals")->SetValue(std::any(intervals));
            task->GetProperty("order")->SetValue(std::any(order));
            task->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6, 7)));
            task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(10.0)));
        });
        return task;
    }

    SampleProject sample;
    std::unique_ptr<Document> document;
};

} // namespace

// The 100 units take ten hours at an even density, so work covers 10 stations an hour. Monday's
// eight hours reach station 80, and the two left on Tuesday reach 100 at 09:00.
TEST_F(TaskSegments, WorkRunsThroughTheStationsAndStopsOverNight)
{
    const Task* task = AddTask(Task::Order::LOW);
    ASSERT_EQ(task->finishTime(), date::Date(2024, 5, 7, 9));
    const std::vector<TaskSegment> segments = GetTaskSegments(*task, TaskSegmentMode::Span);
    // One segment for each of the two days and one for the stretch without amount.
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].start.time, date::Date(2024, 5, 6, 7));
    EXPECT_EQ(segments[0].finish.time, date::Date(2024, 5, 6, 15));
    EXPECT_DOUBLE_EQ(segments[0].finish.station, 80.0);
    EXPECT_EQ(segments[1].start.time, date::Date(2024, 5, 7, 7));
    EXPECT_DOUBLE_EQ(segments[1].start.station, 80.0);
    EXPECT_DOUBLE_EQ(segments[1].finish.station, 100.0);
    // The stretch without amount takes no time of its own: the line never
    // runs past the task's finish.
    EXPECT_EQ(segments[2].start.time, task->finishTime());
    EXPECT_EQ(segments[2].finish.time, task->finishTime());
    EXPECT_DOUBLE_EQ(segments[2].finish.station, 200.0);
    for (const TaskSegment& segment : segments) {
        EXPECT_LE(segment.finish.time, task->finishTime());
    }
    EXPECT_EQ(GetTimeAtStation(segments[0], 0.0), segments[0].start.time);
    EXPECT_EQ(GetTimeAtStation(segments[0], 80.0), segments[0].finish.time);
    // Time is interpolated along the segment: station 40 is half of 80, so half of the eight hours
    // after 07:00. A station beyond the segment, such as 81, gives an invalid date.
    EXPECT_EQ(GetTimeAtStation(segments[0], 40.0), date::Date(2024, 5, 6, 11));
    EXPECT_FALSE(GetTimeAtStation(segments[0], 81.0).IsValid());
}

TEST_F(TaskSegments, HighOrderRunsDownAndNonLinearTasksKeepBothStations)
{
    const Task* high = AddTask(Task::Order::HIGH);
    const std::vector<TaskSegment> down = GetTaskSegments(*high, TaskSegmentMode::Span);
    ASSERT_FALSE(down.empty());
    // With HIGH order the work starts at the upper end, so the stretch without amount comes first
    // and the line ends at station 0.
    EXPECT_DOUBLE_EQ(down.front().start.station, 200.0);
    EXPECT_DOUBLE_EQ(down.back().finish.station, 0.0);
    EXPECT_LE(down.back().finish.time, high->finishTime());

    const Task* spread = AddTask(Task::Order::NON_LINEAR);
    // A non-linear task has no direction of work, so its segments run from the lower to the higher
    // station.
    for (const TaskSegment& segment : GetTaskSegments(*spread, TaskSegmentMode::Span)) {
        EXPECT_LT(segment.start.station, segment.finish.station);
    }
    // AtFinish draws the stations at a single moment, so both ends of a segment carry the finish
    // time.
    for (const TaskSegment& segment : GetTaskSegments(*spread, TaskSegmentMode::AtFinish)) {
        EXPECT_EQ(segment.start.time, spread->finishTime());
        EXPECT_EQ(segment.finish.time, spread->finishTime());
    }
}
