#pragma once

// Splitting a task into pieces along its stations, and merging tasks of one
// location and material back into one. The callers open the transaction;
// each operation is one step of it.

#include "domain/Task.h"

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
// One task per (location, material) pair: the first of each group by name
// takes over the others' amounts, hauls, actuals and dependencies, and the
// others go. Returns the tasks that remain.
Task::Tasks MergeTasks(const Task::Tasks& tasks);

} // namespace hl::domain
