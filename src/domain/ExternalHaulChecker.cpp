/*
 * Walks the tree once, parents before children, storing for each task the closure number it
 * inherits or opens, so that a query just compares two numbers.
 */
#include "domain/ExternalHaulChecker.h"

#include "domain/Task.h"
#include "utils/Exception.h"

namespace hl::domain {

ExternalHaulChecker::ExternalHaulChecker(const Task& root)
{
    AddClosures(root, 0);
}

void ExternalHaulChecker::AddClosures(const Task& task, unsigned closure)
{
    // Closures nest: under an open root (0), an OnlyInternal task gets 1 and an OnlyInternal child
    // of it 2, so hauls between those two are external.
    if (task.haulConstraint() == TaskHaulConstraint::OnlyInternal) {
        closure = m_counter++;
    }
    m_closures[&task] = closure;
    for (const Task* child : task.GetTasks(false)) {
        AddClosures(*child, closure);
    }
}

bool ExternalHaulChecker::IsHaulExternalBetween(const Task& a, const Task& b) const
{
    if (&a == &b) {
        return false;
    }
    const auto it1 = m_closures.find(&a);
    HL_ASSERT(it1 != m_closures.end());
    const auto it2 = m_closures.find(&b);
    HL_ASSERT(it2 != m_closures.end());
    return it1->second != it2->second;
}

} // namespace hl::domain
