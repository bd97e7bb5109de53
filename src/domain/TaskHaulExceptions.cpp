// The tasks a task must not haul with.

#include "domain/Task.h"

namespace hl::domain {

// Bans are kept per task and in one direction: the check reads this task's own set alone, and the
// setter changes that set but not the other task's.
bool Task::CanHaulWith(const Task& other) const
{
    return haulExceptions().count(const_cast<Task*>(&other)) == 0;
}

void Task::SetCanHaulWith(const Task& other, bool allowed)
{
    NotifyChange();
    Tasks exceptions = haulExceptions();
    if (allowed) {
        exceptions.erase(const_cast<Task*>(&other));
    } else {
        exceptions.insert(const_cast<Task*>(&other));
    }
    m_haulExceptions.SetValueDirect(exceptions);
    RestoreSubjects();
}

} // namespace hl::domain
