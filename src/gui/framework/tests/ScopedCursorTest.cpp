/*
 * Checks two scoped helpers that change shared gui state and undo it when destroyed: override
 * cursors on the application and texts in a status bar. The tests end the scopes nested, out of
 * order, or after something else has changed the same state, and look at what is left showing.
 * Each cursor test ends with no override cursor, since that state is shared by the whole process.
 */
#include "ShellTestApplication.h"

#include "gui/framework/ScopedCursor.h"
#include "gui/framework/StatusMessage.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

#include <memory>

namespace {

// The shape of the application's override cursor, or -1 without one.
int OverrideShape()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor == nullptr ? -1 : static_cast<int>(cursor->shape());
}

class ScopedCursorFixture : public ::testing::Test {
protected:
    ScopedCursorFixture() { hl::gui::test::EnsureShellTestApplication(); }
};

TEST_F(ScopedCursorFixture, NestedWaitCursorsAndADialogInsideThem)
{
    {
        hl::gui::WaitCursor outer;
        EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
        {
            hl::gui::WaitCursor inner;
            EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
            {
                // With true, the wait cursor is lifted instead of stacked: no override is left
                // while the dialog scope lasts, and its end brings the wait cursor back.
                hl::gui::WaitCursor dialog(true);
                EXPECT_EQ(OverrideShape(), -1);
            }
            EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
        }
        EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(OverrideShape(), -1);
}

TEST_F(ScopedCursorFixture, RemovingAnOlderEntryKeepsTheCurrentCursor)
{
    auto older = std::make_unique<hl::gui::WaitCursor>();
    auto newer = std::make_unique<hl::gui::ScopedCursor>(QCursor(Qt::CrossCursor));
    EXPECT_EQ(OverrideShape(), Qt::CrossCursor);
    // The older entry goes first, out of stack order. The cross must stay, and once it goes too,
    // the wait cursor must not reappear.
    older.reset();
    EXPECT_EQ(OverrideShape(), Qt::CrossCursor);
    newer.reset();
    EXPECT_EQ(OverrideShape(), -1);

    auto owned = std::make_unique<hl::gui::ScopedCursor>(std::make_unique<QCursor>(Qt::SizeAllCursor));
    EXPECT_EQ(OverrideShape(), Qt::SizeAllCursor);
    owned.reset();
    EXPECT_EQ(OverrideShape(), -1);
}

TEST_F(ScopedCursorFixture, ForeignOverrideCursorFailsTheInvariant)
{
    QApplication::setOverrideCursor(Qt::IBeamCursor);
    EXPECT_THROW(hl::gui::WaitCursor cursor, std::runtime_error);
    // Takes off the one cursor set above. That none is left afterwards also shows that the
    // throwing constructor had added none.
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(OverrideShape(), -1);
}

class StatusMessageFixture : public ::testing::Test {
protected:
    StatusMessageFixture()
    {
        hl::gui::test::EnsureShellTestApplication();
        m_bar = m_window.statusBar();
        // The text the tests expect back once their own messages have ended.
        m_bar->showMessage(QStringLiteral("Ready"));
    }

    // Members below need the application object when they are made.
    bool m_applicationReady = (hl::gui::test::EnsureShellTestApplication(), true);
    // Must stay declared after m_applicationReady: members are made in declaration order, and a
    // widget needs the application object.
    QMainWindow m_window;
    QStatusBar* m_bar = nullptr;
};

TEST_F(StatusMessageFixture, NestedMessagesPutTheirPreviousTextsBack)
{
    // Made before the first message, so that its log line is caught.
    hl::serialization::test::LogCapture log;
    {
        hl::gui::StatusMessage saving(m_bar, QStringLiteral("Saving"));
        EXPECT_EQ(m_bar->currentMessage(), QStringLiteral("Saving"));
        {
            hl::gui::StatusMessage routing(m_bar, QStringLiteral("Routing"));
            EXPECT_EQ(m_bar->currentMessage(), QStringLiteral("Routing"));
        }
        EXPECT_EQ(m_bar->currentMessage(), QStringLiteral("Saving"));
    }
    EXPECT_EQ(m_bar->currentMessage(), QStringLiteral("Ready"));
    EXPECT_NE(log.GetText().find("Status: Saving"), std::string::npos);
}

TEST_F(StatusMessageFixture, ReplacedMessageDoesNotPutItsPreviousTextBack)
{
    {
        hl::gui::StatusMessage saving(m_bar, QStringLiteral("Saving"));
        // The bar no longer shows the scope's own text, so its end must leave "Saved" alone and
        // not bring "Ready" back.
        m_bar->showMessage(QStringLiteral("Saved"));
    }
    EXPECT_EQ(m_bar->currentMessage(), QStringLiteral("Saved"));
}

TEST_F(StatusMessageFixture, MessageOutlivingItsStatusBarOrWithoutOneIsHarmless)
{
    auto window = std::make_unique<QMainWindow>();
    auto message = std::make_unique<hl::gui::StatusMessage>(window->statusBar(), QStringLiteral("Closing"));
    // Destroys the status bar along with its window while the message still refers to it; ending
    // the message next must cope with that.
    window.reset();
    message.reset();
    // No main window in these tests: only the log line.
    hl::gui::StatusMessage alone(QStringLiteral("Opening"));
}

} // namespace
