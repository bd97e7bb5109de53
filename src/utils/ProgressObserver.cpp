/*
 * Ties an observer's registration in the process-wide registry to its own construction and
 * destruction.
 */
#include "utils/ProgressObserver.h"

#include "utils/ProgressRegistry.h"

namespace hl::utils {

ProgressObserver::ProgressObserver()
{
    ProgressRegistry::GetInstance().AddObserver(this);
}

ProgressObserver::~ProgressObserver()
{
    ProgressRegistry::GetInstance().RemoveObserver(this);
}

} // namespace hl::utils
