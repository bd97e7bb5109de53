/*
 * Holds one process-wide listener pointer in an atomic, so threads may read and replace it
 * concurrently; the listener is not owned here.
 */
#include "gui/framework/BackgroundProgress.h"

#include <atomic>

namespace hl::gui {

namespace {

std::atomic<BackgroundProgressListener*> g_backgroundProgressListener {nullptr};

} // namespace

BackgroundProgressListener* GetBackgroundProgressListener()
{
    return g_backgroundProgressListener.load();
}

void SetBackgroundProgressListener(BackgroundProgressListener* listener)
{
    g_backgroundProgressListener.store(listener);
}

} // namespace hl::gui
