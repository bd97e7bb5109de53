#pragma once

// The line a task draws in the time-location plane: from its start to its
// finish across its station intervals at its production rate, cut into the
// work periods of its calendar.

#include "date/Date.h"

#include <vector>

namespace hl::domain {

class Calendar;
class Task;

struct TaskSegment {
    struct Point {
        date::Date time;
        double station = 0.0;
    };
    Point start;
    Point finish;
};

// Matters only for non-linear tasks: every segment spans the task's start to
// its finish, sits at its start instant, or sits at its finish instant.
enum class TaskSegmentMode : int {
    Span = 0,
    AtStart = 1,
    AtFinish = 2,
};

// Empty when the task lacks a start, a finish, a start station or an end station.
std::vector<TaskSegment> GetTaskSegments(const Task& task, TaskSegmentMode mode);
// Appends the segment cut into the calendar's work periods; the station moves
// only during work unless the task is non-linear.
void AddWorkTimeSegments(
    std::vector<TaskSegment>& result, const TaskSegment& segment, const Calendar& calendar, bool nonLinear);
// When the segment passes the station; not-a-date-time outside its stations.
date::Date GetTimeAtStation(const TaskSegment& segment, double station);

} // namespace hl::domain
