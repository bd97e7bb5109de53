/*
 * Hands out two independent process-wide mutexes, each constructed thread-safely on first use.
 */
#include "gui/framework/ProcessLocks.h"

namespace hl::gui {

std::mutex& GetRenderCacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::mutex& GetPdfMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace hl::gui
