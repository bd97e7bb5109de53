/*
 * Exercises ProgressDialog from inside its own modal loop. Run blocks the test while the job works
 * on another thread, so a test plants a polling timer first; the timer sees the dialog in the
 * awaited state, inspects or presses it, and sets an atomic flag that lets the waiting job finish.
 * The order matters: the poll has to be set up before Run, and the flag set after the checks.
 * RunWithTimeout is tested with operations that finish through a closer function, through accept,
 * or not at all.
 */
#include "ShellTestApplication.h"

#include "gui/framework/Exception.h"
#include "gui/framework/ProgressDialog.h"
#include "utils/Exception.h"
#include "utils/ProgressScope.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Waits on the worker until the flag is set; gives up after five seconds so
// that a fault fails the test instead of hanging it.
void WaitOnWorkerFor(const std::atomic<bool>& flag)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!flag.load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Runs the action once on the GUI thread as soon as the condition holds,
// polling from the dialog's modal loop; the poll ends with the dialog.
void WhenOnGuiThread(QObject& dialog, std::function<bool()> condition, std::function<void()> action)
{
    auto* timer = new QTimer(&dialog);
    QObject::connect(timer, &QTimer::timeout, [timer, condition = std::move(condition), action = std::move(action)] {
        if (condition()) {
            // The timer must not be deleted in its own signal, since that would destroy this
            // function and the action it holds while they run; deleteLater waits for the event
            // loop. Stopping first keeps the action from starting twice if it runs events itself.
            timer->stop();
            timer->deleteLater();
            action();
        }
    });
    timer->start(5);
}

// An exception type of the test's own, to see that it arrives unchanged.
struct ProgressJobFailure {
    // The type has no common exception base, so Run must carry the thrown object itself to the
    // caller.
    int code;
};

class ProgressDialogFixture : public ::testing::Test {
protected:
    // The body runs after the members are made, too late for m_dialog; m_applicationReady makes
    // the first call because it is declared before it.
    ProgressDialogFixture() { hl::gui::test::EnsureShellTestApplication(); }

    // Members below need the application object when they are made.
    bool m_applicationReady = (hl::gui::test::EnsureShellTestApplication(), true);
    hl::gui::ProgressDialog m_dialog{QStringLiteral("Working...")};
    std::atomic<bool> m_release{false};
};

TEST_F(ProgressDialogFixture, JobWithoutReportsShowsABusyBarThenCloses)
{
    bool sawBusy = false;
    WhenOnGuiThread(m_dialog, [this] { return m_dialog.isVisible(); },
                    [&] {
                        // A maximum of 0 is how QProgressBar shows a busy bar without a value.
                        sawBusy = m_dialog.GetProgressBar()->maximum() == 0;
                        m_release = true;
                    });
    m_dialog.Run([this] { WaitOnWorkerFor(m_release); });
    EXPECT_TRUE(sawBusy);
    EXPECT_FALSE(m_dialog.isVisible());
    // isVisible would be false for any child of a closed dialog; isHidden shows that the buttons
    // were hidden themselves.
    EXPECT_TRUE(m_dialog.GetButtonBox()->isHidden());
}

TEST_F(ProgressDialogFixture, HalfwayReportShowsFiveHundredThenTheDialogCloses)
{
    int seen = -1;
    WhenOnGuiThread(m_dialog, [this] { return m_dialog.isVisible() && m_dialog.GetProgressBar()->value() == 500; },
                    [&] {
                        seen = m_dialog.GetProgressBar()->value();
                        EXPECT_EQ(m_dialog.GetProgressBar()->maximum(), 1000);
                        m_dialog.resize(360, 120);
                        EXPECT_TRUE(m_dialog.grab().save(hl::gui::test::GetTestArtifactsFolder() +
                                                         "/progress_dialog_halfway.png"));
                        m_release = true;
                    });
    m_dialog.Run([this](std::atomic<bool>&) {
        // One step of two is 0.5, which the bar of 1000 shows as 500. The job then holds there, so
        // that the poll can meet this value.
        hl::utils::ProgressScope scope(2);
        scope.Advance(1);
        WaitOnWorkerFor(m_release);
    });
    EXPECT_EQ(seen, 500);
    EXPECT_FALSE(m_dialog.isVisible());
}

TEST_F(ProgressDialogFixture, FullProgressTwiceChangesTheBarOnce)
{
    QSignalSpy values(m_dialog.GetProgressBar(), &QProgressBar::valueChanged);
    m_dialog.Run([this] {
        m_dialog.OnProgress(1.0);
        m_dialog.OnProgress(1.0);
    });
    // Delivers updates still queued from the worker, so that a second change would be counted.
    QApplication::processEvents();
    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(values.front().front().toInt(), 1000);
    EXPECT_FALSE(m_dialog.isVisible());
}

TEST_F(ProgressDialogFixture, ExceptionOfTheJobReachesTheCallerUnchanged)
{
    try {
        m_dialog.Run([] { throw ProgressJobFailure{42}; });
        ADD_FAILURE() << "no exception";
    } catch (const ProgressJobFailure& failure) {
        EXPECT_EQ(failure.code, 42);
    }
    EXPECT_FALSE(m_dialog.isVisible());

    hl::gui::ProgressDialog second(QStringLiteral("Importing..."));
    EXPECT_THROW(second.Run([](std::atomic<bool>&) { throw hl::utils::UserCancelledException(); }),
                 hl::utils::UserCancelledException);
}

TEST_F(ProgressDialogFixture, CancelOrEscapeDisablesCancelAndTheDialogStaysUntilTheJobStops)
{
    const std::vector<std::pair<const char*, std::function<void(hl::gui::ProgressDialog&)>>> requests{
        {"Escape", [](hl::gui::ProgressDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"Cancel button",
         [](hl::gui::ProgressDialog& dialog) { dialog.GetButtonBox()->button(QDialogButtonBox::Cancel)->click(); }},
    };
    for (const auto& [name, request] : requests) {
        // A new dialog for each request, as the first one stays cancelled.
        hl::gui::ProgressDialog dialog(QStringLiteral("Calculating..."));
        std::atomic<bool> checked{false};
        bool stayed = false;
        // request is copied by name, as a lambda cannot capture a structured binding through [&]
        // before C++20.
        WhenOnGuiThread(dialog, [&dialog] { return dialog.isVisible(); },
                        [&, request = request] {
                            EXPECT_TRUE(dialog.GetButtonBox()->isVisible());
                            request(dialog);
                            EXPECT_FALSE(dialog.GetButtonBox()->isEnabled());
                            // Give the loop a few turns: the dialog must not close.
                            QTimer::singleShot(30, &dialog, [&] {
                                stayed = dialog.isVisible();
                                checked = true;
                            });
                        });
        EXPECT_THROW(dialog.Run([&](std::atomic<bool>& cancelled) {
            // The job first waits for the request to raise cancelled, then works on until the GUI
            // side has looked, so the dialog is watched while a cancelled job still runs.
            WaitOnWorkerFor(cancelled);
            WaitOnWorkerFor(checked);
            throw hl::utils::UserCancelledException();
        }),
                     hl::utils::UserCancelledException)
            << name;
        EXPECT_TRUE(stayed) << name;
        EXPECT_TRUE(dialog.IsCancelled()) << name;
    }
}

TEST_F(ProgressDialogFixture, EscapeDoesNothingForAJobThatCannotBeCancelled)
{
    bool stayed = false;
    WhenOnGuiThread(m_dialog, [this] { return m_dialog.isVisible(); },
                    [&] {
                        // The job takes no cancel flag, so Run treats it as one that cannot be
                        // cancelled.
                        QTest::keyClick(&m_dialog, Qt::Key_Escape);
                        QTimer::singleShot(30, &m_dialog, [&] {
                            stayed = m_dialog.isVisible();
                            m_release = true;
                        });
                    });
    m_dialog.Run([this] { WaitOnWorkerFor(m_release); });
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(m_dialog.IsCancelled());
}

TEST_F(ProgressDialogFixture, ReportsOfOtherThreadsNeitherCloseTheDialogNorFailTheJob)
{
    bool stayed = false;
    int value = -1;
    WhenOnGuiThread(m_dialog, [this] { return m_dialog.isVisible() && m_dialog.GetProgressBar()->value() == 600; },
                    [&] {
                        // A background save finishing, and a commit on the GUI
                        // thread, report through the same registry.
                        std::thread saver([] {
                            // Run to the end, this scope would push the bar to 1000 if its reports
                            // counted for the dialog.
                            hl::utils::ProgressScope save(10);
                            save.Advance(1);
                            save.Advance(9);
                        });
                        saver.join();
                        {
                            // Full as well, and on the GUI thread while the dialog's own job is
                            // still running.
                            hl::utils::ProgressScope commit(1);
                            commit.Advance(1);
                        }
                        // Queued updates or a close would take effect in these 30 ms, before the
                        // values are read.
                        QTimer::singleShot(30, &m_dialog, [&] {
                            stayed = m_dialog.isVisible();
                            value = m_dialog.GetProgressBar()->value();
                            m_release = true;
                        });
                    });
    m_dialog.Run([this](std::atomic<bool>&) {
        hl::utils::ProgressScope job(10);
        job.Advance(6);
        // A lower report (a scope that starts again) does not move the bar back.
        m_dialog.OnProgress(0.3);
        WaitOnWorkerFor(m_release);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(value, 600);
}

TEST_F(ProgressDialogFixture, ReportsOutsideARunAreIgnored)
{
    QSignalSpy values(m_dialog.GetProgressBar(), &QProgressBar::valueChanged);
    m_dialog.OnProgress(1.0);
    QApplication::processEvents();
    EXPECT_EQ(values.count(), 0);
    // Still the busy bar: the report came without a Run and left the range alone.
    EXPECT_EQ(m_dialog.GetProgressBar()->maximum(), 0);
}

TEST_F(ProgressDialogFixture, RunWithTimeoutThrowsTimedOutAndALateCompletionIsHarmless)
{
    std::function<void()> lateCloser;
    auto dialog = std::make_unique<hl::gui::ProgressDialog>(QStringLiteral("Connecting..."));
    try {
        // The operation merely keeps the closer and does not call it, so the 100 ms run out.
        dialog->RunWithTimeout([&](hl::gui::ProgressDialog& running) { lateCloser = running.GetCloser(); }, 100);
        ADD_FAILURE() << "no exception";
    } catch (const hl::gui::Exception& failure) {
        EXPECT_EQ(failure.GetMessage(), QStringLiteral("Timed out"));
    }
    EXPECT_FALSE(dialog->isVisible());
    dialog.reset();
    ASSERT_TRUE(lateCloser);
    // The dialog is gone by now, so the closer has to notice that instead of using it;
    // processEvents lets a call it may have queued run as well.
    lateCloser();
    QApplication::processEvents();
}

TEST_F(ProgressDialogFixture, RunWithTimeoutReturnsWhenTheOperationCompletes)
{
    // The last two complete inside the start function, before the dialog is shown; that early
    // completion must not be lost, or the run would last until the timeout.
    const std::vector<std::pair<const char*, std::function<void(hl::gui::ProgressDialog&)>>> starts{
        {"later", [](hl::gui::ProgressDialog& dialog) { QTimer::singleShot(20, qApp, dialog.GetCloser()); }},
        {"at once through the closer", [](hl::gui::ProgressDialog& dialog) { dialog.GetCloser()(); }},
        {"at once by accept", [](hl::gui::ProgressDialog& dialog) { dialog.accept(); }},
    };
    for (const auto& [name, start] : starts) {
        hl::gui::ProgressDialog dialog(QStringLiteral("Connecting..."));
        // Without the completion the dialog would end in "Timed out".
        EXPECT_NO_THROW(dialog.RunWithTimeout(start, 5000)) << name;
        EXPECT_FALSE(dialog.isVisible()) << name;
    }
}

TEST_F(ProgressDialogFixture, FailingStartLeavesRunWithTimeoutBeforeTheDialogShows)
{
    bool shown = false;
    WhenOnGuiThread(m_dialog, [this] { return m_dialog.isVisible(); }, [&] { shown = true; });
    EXPECT_THROW(m_dialog.RunWithTimeout([](hl::gui::ProgressDialog&) { throw ProgressJobFailure{7}; }, 100),
                 ProgressJobFailure);
    // The 5 ms poll needs a running event loop; these 20 ms give it turns to find a dialog left
    // open.
    QTest::qWait(20);
    EXPECT_FALSE(shown);
}

} // namespace
