// The task's links to its hauls: those that arrive at it and the tasks it
// must not haul with.

#include "domain/Task.h"

#include "domain/DeferredReadValuePropertyImpl.h"
#include "domain/Dependency.h"
#include "domain/Haul.h"

namespace hl::domain {

template class DeferredReadValueProperty<Task::Hauls, "incomingHauls">;

void Task::AddIncomingHaul(Haul& haul)
{
    NotifyChange();
    m_incomingHauls.GetValueForChange().push_back(&haul);
    RestoreSubjects();
}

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
