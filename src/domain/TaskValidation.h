#pragma once

// Structural queries over tasks that the scheduler, the haul calculator,
// the views and the analysis share.

#include "date/Date.h"
#include "domain/TaskStatus.h"

#include <unordered_set>
#include <utility>
#include <vector>

namespace hl::domain {

class Object;
class Task;

// Earliest and latest valid start or finish of the tasks; both
// not-a-date-time when none is valid.
std::pair<date::Date, date::Date> GetTimingFromTasks(const std::vector<Task*>& tasks);

// The project's tasks that lie in at least one of the objects.
TaskSet GetTasksPresentIn(const std::unordered_set<Object*>& objects);
TaskSet GetTasksPresentIn(const std::vector<Object*>& objects);

} // namespace hl::domain
