#pragma once

// A task's quantity map written and read as (lower, upper, density) entries
// in station order, so that tests can state and compare whole maps.

#include "domain/Task.h"

#include <tuple>
#include <vector>

namespace hl::domain::test {

using Entry = std::tuple<double, double, double>;

inline std::vector<Entry> Entries(const Task::Intervals& intervals)
{
    std::vector<Entry> entries;
    for (const auto& [interval, density] : intervals) {
        entries.emplace_back(interval.lower(), interval.upper(), density);
    }
    return entries;
}

inline Task::Intervals MakeIntervals(const std::vector<Entry>& entries)
{
    Task::Intervals intervals;
    for (const auto& [lower, upper, density] : entries) {
        intervals.add({Task::Interval::right_open(lower, upper), density});
    }
    return intervals;
}

} // namespace hl::domain::test
