// The task's links to the objects it refers to: the hauls that arrive at it.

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

} // namespace hl::domain
