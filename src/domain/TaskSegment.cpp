/*
 * Turns a task's station intervals into timed line pieces and finds the time at which a piece
 * passes a station. GetTaskSegments walks the intervals in working order, carrying a running time
 * from one to the next, and passes each resulting segment to AddWorkTimeSegments. That function
 * cuts it at the calendar's work boundaries and appends the parts to the shared result. Non-linear
 * tasks take their times from the mode instead of the running time.
 */
#include "domain/TaskSegment.h"

#include "date/WorkIterator.h"
#include "domain/Calendar.h"
#include "domain/Task.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <algorithm>
#include <cmath>

namespace hl::domain {

namespace {

// An invalid duration counts as zero, so callers can calculate with the result without a check of
// their own.
std::int64_t WholeSeconds(const date::TimeDuration& duration)
{
    return duration.IsValid() ? duration.GetTotalSeconds() : 0;
}

} // namespace

std::vector<TaskSegment> GetTaskSegments(const Task& task, TaskSegmentMode mode)
{
    std::vector<TaskSegment> result;
    const std::optional<double> startStation = task.GetStartStation();
    const std::optional<double> endStation = task.GetEndStation();
    if (!task.startTime().IsValid() || !task.finishTime().IsValid() || !startStation || !endStation) {
        return result;
    }
    const double rate = task.GetProductionRate().value_or(0.0);
    const Task::Intervals intervals = task.intervals();
    const Task::Order order = task.order();
    const Calendar& calendar = *task.calendar();
    const bool nonLinear = order == Task::Order::NON_LINEAR;
    // Intervals without amount share the working time that the others leave,
    // so that the line never runs past the task's finish.
    std::size_t emptyCount = 0;
    // Time needed by the intervals that have an amount, as amount divided by rate. With a rate of
    // zero they add nothing, which also avoids the division.
    double busySeconds = 0.0;
    for (const auto& [interval, density] : intervals) {
        const double amount = (interval.upper() - interval.lower()) * density;
        if (utils::AreEqual(amount, 0.0)) {
            ++emptyCount;
        } else if (!utils::AreEqual(rate, 0.0)) {
            busySeconds += amount / rate;
        }
    }
    const double durationSeconds = static_cast<double>(WholeSeconds(task.duration()));
    // With a duration of 36000 s, 28800 s of it busy and two empty intervals, each empty one gets
    // 3600 s. The lower bound of zero keeps the share from going negative when the busy time
    // exceeds the duration.
    const double emptySeconds
        = emptyCount == 0 ? 0.0 : std::max(durationSeconds - busySeconds, 0.0) / static_cast<double>(emptyCount);

    date::Date time = task.startTime();
    // Reads and advances the running time, so the calls must follow the order of work.
    const auto addInterval = [&](const Task::Interval& interval, double density) {
        const double amount = (interval.upper() - interval.lower()) * density;
        double seconds = 0.0;
        if (utils::AreEqual(amount, 0.0)) {
            seconds = emptySeconds;
        } else if (!utils::AreEqual(rate, 0.0)) {
            seconds = amount / rate;
        }
        date::Date next = calendar.AddWorkTime(
            time, date::TimeDuration::FromSeconds(std::round(seconds)), date::WorkTimeType::EndOfWork);
        // Rounding or a rate that doesn't fit the duration can overshoot the finish, so the end is
        // cut back to it. The maximum keeps a segment from ending before it starts.
        if (!next.IsValid() || task.finishTime() < next) {
            next = std::max(time, task.finishTime());
        }
        TaskSegment segment;
        if (nonLinear) {
            segment.start.time = mode == TaskSegmentMode::AtFinish ? task.finishTime() : task.startTime();
            segment.finish.time = mode == TaskSegmentMode::AtStart ? task.startTime() : task.finishTime();
        } else {
            segment.start.time = time;
            segment.finish.time = next;
        }
        const bool high = order == Task::Order::HIGH;
        // Under HIGH the work runs down the stations, so the ends swap here and the intervals are
        // walked from the last to the first below.
        segment.start.station = high ? interval.upper() : interval.lower();
        segment.finish.station = high ? interval.lower() : interval.upper();
        AddWorkTimeSegments(result, segment, calendar, nonLinear);
        time = next;
    };
    if (order == Task::Order::HIGH) {
        for (auto it = intervals.rbegin(); it != intervals.rend(); ++it) {
            addInterval(it->first, it->second);
        }
    } else {
        for (const auto& [interval, density] : intervals) {
            addInterval(interval, density);
        }
    }
    return result;
}

void AddWorkTimeSegments(
    std::vector<TaskSegment>& result, const TaskSegment& segment, const Calendar& calendar, bool nonLinear)
{
    const std::int64_t work
        = WholeSeconds(calendar.GetWorkTimeBetween(segment.start.time, segment.finish.time));
    // Without work time there is nothing to cut and no divisor for the station step, so the
    // segment goes in whole. This covers segments that start and finish at one instant, as the
    // AtStart and AtFinish modes make them.
    if (work == 0) {
        result.push_back(segment);
        return;
    }
    // Stations per second of work, negative when the segment runs downwards. From station 0 to 160
    // over two 8-hour days this is 10 an hour: the first day covers 0 to 80, the night adds no
    // part, and the second day resumes at 80.
    const double perSecond = (segment.finish.station - segment.start.station) / static_cast<double>(work);
    double station = segment.start.station;
    date::WorkIterator boundary(segment.start.time, calendar);
    date::Date cursor = segment.start.time;
    // Tells whether the stretch from the cursor to the next boundary is work. It has to be read
    // before the iterator advances, and again after each step for the following stretch.
    bool atWork = boundary.IsAtWork();
    while (cursor < segment.finish.time) {
        ++boundary;
        const date::Date next = std::min(*boundary, segment.finish.time);
        if (atWork && cursor < next) {
            TaskSegment part;
            part.start.time = cursor;
            part.finish.time = next;
            // Each part of a non-linear segment keeps the full station range, since the work has
            // no position that moves with time.
            if (nonLinear) {
                part.start.station = segment.start.station;
                part.finish.station = segment.finish.station;
            } else {
                part.start.station = station;
                station += perSecond * static_cast<double>(next.GetAbsoluteSeconds() - cursor.GetAbsoluteSeconds());
                part.finish.station = station;
            }
            HL_ASSERT(part.start.time <= part.finish.time);
            result.push_back(part);
        }
        cursor = next;
        atWork = boundary.IsAtWork();
    }
}

date::Date GetTimeAtStation(const TaskSegment& segment, double station)
{
    // Segments may run downwards, so the bounds are ordered before the test; both end stations
    // count as inside.
    const double low = std::min(segment.start.station, segment.finish.station);
    const double high = std::max(segment.start.station, segment.finish.station);
    if (station < low || station > high) {
        return date::Date();
    }
    // A segment that stays at one station has no range to map over, so its start time is the
    // answer.
    if (segment.start.station == segment.finish.station) {
        return segment.start.time;
    }
    return date::MapValueToDate(
        station, segment.start.station, segment.finish.station, segment.start.time, segment.finish.time);
}

} // namespace hl::domain
