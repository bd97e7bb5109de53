/*
 * Forwards a scope's lifetime and steps to the registry, which keeps the counts on the calling
 * thread's own stack.
 */
#include "utils/ProgressScope.h"

#include "utils/ProgressRegistry.h"

namespace hl::utils {

ProgressScope::ProgressScope(std::uint64_t totalSteps)
{
    ProgressRegistry::GetInstance().Push(totalSteps);
}

ProgressScope::~ProgressScope()
{
    ProgressRegistry::GetInstance().Pop();
}

void ProgressScope::Advance(std::uint64_t steps)
{
    ProgressRegistry::GetInstance().Advance(steps);
}

} // namespace hl::utils
