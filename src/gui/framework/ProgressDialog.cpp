#include "gui/framework/ProgressDialog.h"

#include "gui/framework/Exception.h"
#include "gui/framework/TaskbarProgress.h"
#include "utils/ProgressRegistry.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace hl::gui {

ProgressDialog::ProgressDialog(const QString& labelText, QWidget* parent)
    : QDialog(parent)
    , m_progressBar(new QProgressBar(this))
    , m_buttonBox(new QDialogButtonBox(QDialogButtonBox::Cancel, this))
    , m_taskbar(MakeTaskbarProgress(parent != nullptr ? parent->window() : nullptr))
{
    setWindowModality(Qt::WindowModal);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_progressBar->setRange(0, 0);
    m_taskbar->SetRange(0, 0);
    m_taskbar->SetVisible(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(labelText, this));
    layout->addWidget(m_progressBar);
    layout->addStretch();
    layout->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &ProgressDialog::Cancel);
}

ProgressDialog::~ProgressDialog()
{
    // Leave the registry before any member goes: a report running on
    // another thread is waited for, and none starts afterwards.
    hl::utils::ProgressRegistry::GetInstance().RemoveObserver(this);
    m_taskbar->SetVisible(false);
}

void ProgressDialog::Run(const CancellableWork& work)
{
    m_exception = nullptr;
    std::thread worker([this, &work] {
        m_jobThread = std::this_thread::get_id();
        try {
            work(m_cancelled);
        } catch (...) {
            m_exception = std::current_exception();
        }
        try {
            OnProgress(1.0);
        } catch (...) {
            if (!m_exception) {
                m_exception = std::current_exception();
            }
        }
    });
    exec();
    worker.join();
    m_jobThread = std::thread::id();
    if (m_exception) {
        std::rethrow_exception(std::exchange(m_exception, nullptr));
    }
}

void ProgressDialog::Run(const Work& work)
{
    m_buttonBox->hide();
    Run(CancellableWork([&work](std::atomic<bool>&) { work(); }));
}

void ProgressDialog::RunWithTimeout(const Start& start, int timeoutMs)
{
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early: the full time is waited.
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, [this, &timedOut] {
        timedOut = true;
        reject();
    });
    m_finished = false;
    m_jobThread = std::this_thread::get_id();
    timer.start(timeoutMs);
    try {
        start(*this);
    } catch (...) {
        m_jobThread = std::thread::id();
        throw;
    }
    if (!m_finished) {
        exec();
    }
    m_jobThread = std::thread::id();
    if (timedOut) {
        throw Exception(tr("Timed out"));
    }
}

std::function<void()> ProgressDialog::GetCloser()
{
    return [dialog = QPointer<ProgressDialog>(this)] {
        if (dialog) {
            // Queued: a completion inside the start function comes before the
            // modal loop, which takes the call up once it runs.
            QMetaObject::invokeMethod(dialog, &QWidget::close, Qt::QueuedConnection);
        }
    };
}

void ProgressDialog::done(int result)
{
    m_finished = true;
    QDialog::done(result);
}

void ProgressDialog::OnProgress(double fraction)
{
    // A report of another thread (a background save, a commit on the GUI
    // thread) belongs to another job.
    if (std::this_thread::get_id() != m_jobThread.load()) {
        return;
    }
    if (fraction == 1.0) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    if (m_busy.exchange(false)) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_progressBar->setMaximum(1000);
                m_taskbar->SetRange(0, 1000);
            },
            Qt::QueuedConnection);
    }
    if (m_previousValue == 1000) {
        return;
    }
    const double scaled = std::trunc(fraction * 1000.0);
    if (!(scaled >= std::numeric_limits<int>::min() && scaled <= std::numeric_limits<int>::max())) {
        throw std::range_error("progress value out of range");
    }
    const int value = static_cast<int>(scaled);
    // A smaller value comes from a scope that began again; the bar does not
    // go back.
    if (value <= m_previousValue) {
        return;
    }
    m_previousValue = value;
    QueueValue(value);
}

void ProgressDialog::QueueValue(int value)
{
    QMetaObject::invokeMethod(
        this,
        [this, value] {
            m_progressBar->setValue(value);
            m_taskbar->SetValue(value);
        },
        Qt::QueuedConnection);
}

void ProgressDialog::Cancel()
{
    m_cancelled.exchange(true);
    m_buttonBox->setEnabled(false);
    Q_EMIT CancelRequested();
}

void ProgressDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // A job without a Cancel button cannot be cancelled.
        if (!m_buttonBox->isHidden()) {
            Cancel();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace hl::gui
