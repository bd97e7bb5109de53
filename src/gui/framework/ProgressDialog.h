#pragma once

#include "utils/ProgressObserver.h"

#include <QDialog>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

class QDialogButtonBox;
class QProgressBar;

namespace hl::gui {

class TaskbarProgress;

// Runs a long job on a worker thread while a modal dialog shows its progress
// and offers to cancel it. The dialog counts only the progress its own job
// reports; the job's exception is thrown again to the caller of Run.
class ProgressDialog : public QDialog, public hl::utils::ProgressObserver {
    Q_OBJECT

public:
    using CancellableWork = std::function<void(std::atomic<bool>& cancelled)>;
    using Work = std::function<void()>;
    using Start = std::function<void(ProgressDialog& dialog)>;

    static constexpr int DefaultTimeoutMs = 10000;

    ProgressDialog(const QString& labelText, QWidget* parent = nullptr);
    ~ProgressDialog() override;

    // Returns when the work has ended; throws what the work threw.
    void Run(const CancellableWork& work);
    // The same for a job that cannot be cancelled: no Cancel button.
    void Run(const Work& work);
    // Calls start on this thread, which starts an operation whose completion
    // closes the dialog (best through GetCloser), and waits for that at most
    // the given time. Throws Exception "Timed out" when the time runs out.
    void RunWithTimeout(const Start& start, int timeoutMs = DefaultTimeoutMs);
    // A completion handler for RunWithTimeout: closes the dialog when it
    // still exists, and does nothing once the dialog is gone.
    std::function<void()> GetCloser();

    void OnProgress(double fraction) override;

    bool IsCancelled() const { return m_cancelled.load(); }
    QProgressBar* GetProgressBar() const { return m_progressBar; }
    QDialogButtonBox* GetButtonBox() const { return m_buttonBox; }

Q_SIGNALS:
    // The user asked to cancel (Cancel button or Escape), for a job that
    // waits where it cannot look at the flag.
    void CancelRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void Cancel();
    void QueueValue(int value);

    // The last value sent to the bars, in thousandths; only the job's own
    // thread reads and writes it.
    int m_previousValue = 0;
    std::atomic<bool> m_cancelled{false};
    QProgressBar* m_progressBar;
    std::exception_ptr m_exception;
    QDialogButtonBox* m_buttonBox;
    std::unique_ptr<TaskbarProgress> m_taskbar;
    // Whether the bars still show busy; the switch to 0..1000 is queued once.
    std::atomic<bool> m_busy{true};
    // The thread whose reports count: the worker of Run, or the calling
    // thread during RunWithTimeout. Reports of other threads are ignored.
    std::atomic<std::thread::id> m_jobThread{};
    // Set when done was called, so that a completion that comes before the
    // modal loop starts is not lost.
    bool m_finished = false;
};

} // namespace hl::gui
