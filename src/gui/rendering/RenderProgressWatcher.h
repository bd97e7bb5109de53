#pragma once

#include <QFutureWatcher>

#include <memory>

namespace hl::gui {

class StatusMessage;

// Shows "Rendering..." and counts one background job for the main window's
// indicator; the job is counted off exactly once, when it is reported
// finished or when the watcher goes first.
class RenderProgressWatcher : public QFutureWatcher<void> {
    Q_OBJECT

public:
    explicit RenderProgressWatcher(const QFuture<void>& future);
    ~RenderProgressWatcher() override;

private:
    void Finish();

    std::unique_ptr<StatusMessage> m_message;
    bool m_open = true;
};

} // namespace hl::gui
