/*
 * Links a thread's open scopes through innermost and m_outer, so they have to close in reverse
 * order of opening; TasksOf looks at the top one alone.
 */
#include "domain/ChildTaskScope.h"

#include "domain/Task.h"

namespace hl::domain {

namespace {

thread_local ChildTaskScope* innermost = nullptr;

} // namespace

ChildTaskScope::ChildTaskScope(const Task& task) noexcept
    : m_outer(innermost)
    , m_task(task)
{
    innermost = this;
}

ChildTaskScope::~ChildTaskScope()
{
    innermost = m_outer;
}

// The result refers to own or to the scope's list, so it must not outlive either, and a later
// gathering replaces the scope's list.
const std::vector<Task*>& ChildTaskScope::TasksOf(const Task& task, std::vector<Task*>& own)
{
    ChildTaskScope* scope = innermost;
    if (scope == nullptr || &scope->m_task != &task) {
        own = task.GetTasks();
        return own;
    }
    // A child made or destroyed since changes the count: gathered again.
    if (!scope->m_gathered || scope->m_childCount != task.children().size()) {
        scope->m_tasks = task.GetTasks();
        scope->m_childCount = task.children().size();
        scope->m_gathered = true;
    }
    return scope->m_tasks;
}

} // namespace hl::domain
