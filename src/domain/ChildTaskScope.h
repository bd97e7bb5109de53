#pragma once

// While open, the task children of one sum task are gathered once for the
// roll-ups that run on it one after the other (calendar, timing, location,
// actual timing, floats, status), instead of by each of them from the list
// of all its children again: under a sum task of thousands of tasks each
// walk waits on every list node. A scope opened inside another is for its
// own task; the outer one is back when it closes.

#include <cstddef>
#include <vector>

namespace hl::domain {

class Task;

class ChildTaskScope {
public:
    explicit ChildTaskScope(const Task& task) noexcept;
    ~ChildTaskScope();
    ChildTaskScope(const ChildTaskScope&) = delete;
    ChildTaskScope& operator=(const ChildTaskScope&) = delete;

    // The task's direct task children, in child order: those the innermost
    // open scope gathered when it is the task's and the task has as many
    // children as then, otherwise gathered into own.
    static const std::vector<Task*>& TasksOf(const Task& task, std::vector<Task*>& own);

private:
    ChildTaskScope* m_outer;
    const Task& m_task;
    bool m_gathered = false;
    std::size_t m_childCount = 0;
    std::vector<Task*> m_tasks;
};

} // namespace hl::domain
