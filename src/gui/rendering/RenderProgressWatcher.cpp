/*
 * Reports the start and end of one background job to the progress listener, if there is one, and
 * drops the status message at the end. Finish runs on the finished signal and again from the
 * destructor; m_open lets only the first run notify.
 */
#include "gui/rendering/RenderProgressWatcher.h"

#include "gui/framework/BackgroundProgress.h"
#include "gui/framework/StatusMessage.h"

#include <QCoreApplication>

namespace hl::gui {

RenderProgressWatcher::RenderProgressWatcher(const QFuture<void>& future)
    : m_message(std::make_unique<StatusMessage>(
        QCoreApplication::translate("hl::gui::AsyncRenderer", "Rendering...")))
{
    if (BackgroundProgressListener* listener = GetBackgroundProgressListener()) {
        listener->NotifyBackgroundProgressStarted();
    }
    // Connected before setFuture, so that the signal of an already finished future is not missed.
    connect(this, &QFutureWatcher<void>::finished, this, &RenderProgressWatcher::Finish);
    setFuture(future);
}

RenderProgressWatcher::~RenderProgressWatcher()
{
    Finish();
}

void RenderProgressWatcher::Finish()
{
    m_message.reset();
    if (!m_open) {
        return;
    }
    m_open = false;
    if (BackgroundProgressListener* listener = GetBackgroundProgressListener()) {
        listener->NotifyBackgroundProgressFinished();
    }
}

} // namespace hl::gui
