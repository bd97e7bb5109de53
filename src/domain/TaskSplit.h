#pragma once

// Splitting a task into pieces along its stations, and merging tasks of one
// location and material back into one. The callers open the transaction;
// each operation is one step of it.

#include "domain/Task.h"

#include <tuple>
#include <utility>
#include <vector>

namespace hl::domain {

// Cuts the task at every multiple of the length counted from station 0:
// the task first, then each new piece in station order. NEGATIVE_OR_ZERO for
// a length that is not above 0.
std::vector<Task*> SplitByStations(Task& task, double length);
// Cuts the task into pieces holding the amount each, the last one the rest:
// the task first, then each new piece in station order. NEGATIVE_OR_ZERO for
// an amount that is not above 0.
std::vector<Task*> SplitByAmounts(Task& task, double amount);
// The task's amounts before and after a cut at the station: (0, 0) without
// a quantity above 0, (0, all) at or before its start, (all, 0) at or after
// its end.
std::pair<double, double> GetSplitQuantities(const Task& task, double station);
// Where a cut leaves the amount before it: (station, amount before, amount
// after). At most 0 gives the start station, at least the whole quantity
// the end station.
std::tuple<double, double, double> GetSplitStation(const Task& task, double amountBefore);
// One task per (location, material) pair: the first of each group by name
// takes over the others' amounts, hauls, actuals and dependencies, and the
// others go. Returns the tasks that remain.
Task::Tasks MergeTasks(const Task::Tasks& tasks);

} // namespace hl::domain
