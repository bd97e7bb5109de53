#include "domain/Scheduler.h"

#include <utility>

namespace hl::domain {

namespace {

Scheduler::Hook& GetHook()
{
    static Scheduler::Hook hook;
    return hook;
}

} // namespace

void Scheduler::CalculateTimings(Project& project)
{
    // A copy: the hook may install another one while it runs.
    const Hook hook = GetHook();
    if (hook) {
        hook(project);
    }
}

Scheduler::Hook Scheduler::SetHook(Hook hook)
{
    return std::exchange(GetHook(), std::move(hook));
}

} // namespace hl::domain
