/*
 * Exercises the welcome dialog, first on its own and then through
 * DocumentCommands::ShowStartupDialog. Showing the dialog blocks in its modal loop, so a test
 * first schedules the user's answer on a timer and then makes the blocking call; the answer runs
 * inside that loop. The fixture supplies two recent files, one of them already deleted from disk,
 * and a window that returns a prepared name in place of a real file dialog. After the dialog
 * closes, the tests read the outcome from the current document, the recorded dialog titles and the
 * showStartupDialog setting.
 */
#include "DocumentTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/app/DocumentCommands.h"
#include "gui/dialogs/StartupDialog.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentWindow.h"

#include "domain/Project.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using hl::gui::Document;
using hl::gui::DocumentCommands;
using hl::gui::StartupDialog;
using namespace hl::gui::test;

// A window that notes the file dialogs it is asked to show and answers them
// with a name set by the test.
class StartupDialogWindow : public hl::gui::DocumentWindow {
public:
    explicit StartupDialogWindow(QWidget* widget)
        : DocumentWindow(widget)
    {
    }

    // An empty openName plays the part of a user who cancels the file dialog.
    QString AskOpenFileName(const QString& title, const QString&, const QString&) override
    {
        openTitles << title;
        return openName;
    }
    void ShowFailure(const QString& text, const QString& reason) override { failures << text + ": " + reason; }

    QString openName;
    QStringList openTitles;
    QStringList failures;
};

// What the user does in the welcome dialog.
enum class StartupAnswer { Blank, Template, Open, FirstRecent, SecondRecent, Cancel, Escape };

// Runs the answer on the welcome dialog once it shows, ticking the
// do-not-show box first when asked; keeps a picture of the dialog.
void AnswerStartupDialog(StartupAnswer answer, bool tick, const QString& picture = {},
    QDeadlineTimer deadline = QDeadlineTimer(5000))
{
    // Everything is captured by value because this function returns long before the timer fires.
    QTimer::singleShot(20, GetTestScope(), [=] {
        auto* dialog = qobject_cast<StartupDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (!deadline.hasExpired()) {
                // Tries again in 20 ms. The same deadline is handed on, so all the retries
                // together share the 5 seconds instead of each starting afresh.
                AnswerStartupDialog(answer, tick, picture, deadline);
            } else if (QWidget* other = QApplication::activeModalWidget()) {
                // Once the time is up, another modal dialog is closed so that its loop ends and
                // the blocked test can go on to its checks.
                other->close();
            }
            return;
        }
        if (!picture.isEmpty()) {
            // The picture has to come before the answer, which closes the dialog.
            dialog->grab().save(GetTestArtifactsFolder() + "/" + picture);
        }
        if (tick) {
            dialog->GetDontShowCheckBox()->setChecked(true);
        }
        // The buttons are told apart only by their order among the dialog's children: 0 is blank,
        // 1 is template, 2 is open. Reordering them in the dialog breaks the switch below.
        const QList<QCommandLinkButton*> choices = dialog->findChildren<QCommandLinkButton*>();
        QListWidget* recent = dialog->GetRecentList();
        const auto clickRecent = [recent](int row) {
            QListWidgetItem* item = recent->item(row);
            // An item view takes its mouse events on the viewport, and visualItemRect is given in
            // viewport coordinates, so the click must go there and not to the list itself.
            QTest::mouseClick(recent->viewport(), Qt::LeftButton, {}, recent->visualItemRect(item).center());
        };
        switch (answer) {
        case StartupAnswer::Blank: choices.at(0)->click(); break;
        case StartupAnswer::Template: choices.at(1)->click(); break;
        case StartupAnswer::Open: choices.at(2)->click(); break;
        case StartupAnswer::FirstRecent: clickRecent(0); break;
        case StartupAnswer::SecondRecent: clickRecent(1); break;
        case StartupAnswer::Cancel:
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
            break;
        case StartupAnswer::Escape: QTest::keyClick(dialog, Qt::Key_Escape); break;
        }
        // A dialog that ignored the answer must not hold the test.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the welcome dialog stayed open";
            dialog->reject();
        }
    });
}

// The members depend on their order: the commands are built on the window, and the window on the
// main window's widget.
class StartupDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* id : {"Save", "Undo", "Redo"}) {
            // The main window owns the actions while the manager is a singleton that outlives the
            // test, so TearDown clears the manager before the window and its actions are
            // destroyed.
            auto* action = new QAction(id, &m_mainWindow);
            hl::gui::ActionManager::GetInstance().Register(id, action, {"Document"});
        }
        hl::gui::GetApplicationSettings().showStartupDialog = true;
        m_kept = m_account.GetPath("Kept road.qvp");
        m_gone = m_account.GetPath("Gone road.qvp");
        for (const QString& path : {m_kept, m_gone}) {
            Document document(QString(), false);
            document.Save(path);
        }
        // canonicalFilePath gives an empty string for a file that does not exist. Both files are
        // therefore saved first, their paths taken here, and only then is the second one removed.
        m_commands.SetRecentFiles({QFileInfo(m_kept).canonicalFilePath(), QFileInfo(m_gone).canonicalFilePath()});
        QFile::remove(m_gone);
    }

    void TearDown() override
    {
        m_commands.SetDocument(nullptr);
        hl::gui::ActionManager::GetInstance().Clear();
        hl::gui::GetApplicationSettings() = m_settings;
    }

    DocumentTestAccount m_account;
    // Copied while the fixture is constructed, before SetUp changes the setting, so that TearDown
    // can put back what was there.
    hl::gui::ApplicationSettings m_settings = hl::gui::GetApplicationSettings();
    QMainWindow m_mainWindow;
    StartupDialogWindow m_window {&m_mainWindow};
    DocumentCommands m_commands {m_window, {}};
    QString m_kept;
    QString m_gone;
};

TEST_F(StartupDialogTest, ListsTheRecentFilesWithThePathsOfThoseThatStillExist)
{
    StartupDialog dialog(m_commands.GetRecentFiles(), &m_mainWindow);
    EXPECT_EQ(dialog.windowTitle(), "Welcome to Quorvane Project");
    EXPECT_EQ(dialog.GetChoice(), StartupDialog::BLANK);
    EXPECT_FALSE(dialog.GetDontShow());
    QListWidget* recent = dialog.GetRecentList();
    ASSERT_EQ(recent->count(), 2);
    EXPECT_EQ(recent->item(0)->text(), "Kept road.qvp");
    EXPECT_EQ(recent->item(0)->toolTip(), QFileInfo(m_kept).canonicalFilePath());
    EXPECT_EQ(recent->item(1)->text(), "Gone road.qvp");
    // The missing tooltip is how a vanished file differs in the list; its name is still shown.
    EXPECT_TRUE(recent->item(1)->toolTip().isEmpty());
    EXPECT_TRUE(dialog.GetSelectedFile().isEmpty());
    recent->setCurrentRow(0);
    EXPECT_EQ(dialog.GetSelectedFile(), QFileInfo(m_kept).canonicalFilePath());
}

TEST_F(StartupDialogTest, AnEmptyRecentListStillOffersTheThreeWays)
{
    const StartupDialog::Choice choices[] = {StartupDialog::BLANK, StartupDialog::TEMPLATE, StartupDialog::OPEN};
    for (int button = 0; button < 3; ++button) {
        StartupDialog dialog({}, &m_mainWindow);
        EXPECT_EQ(dialog.GetRecentList()->count(), 0);
        const QList<QCommandLinkButton*> ways = dialog.findChildren<QCommandLinkButton*>();
        ASSERT_EQ(ways.size(), 3);
        // The zero timer fires only when exec() below starts running events. Capturing the local
        // list by reference works because exec() returns within the same pass of the loop.
        QTimer::singleShot(0, &dialog, [&ways, button] { ways.at(button)->click(); });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted) << button;
        EXPECT_EQ(dialog.GetChoice(), choices[button]);
        EXPECT_TRUE(dialog.GetSelectedFile().isEmpty());
    }
}

TEST_F(StartupDialogTest, EachChoiceRunsItsCommandAndOnlyAnAcceptedTickTurnsTheDialogOff)
{
    struct Case {
        const char* name;
        StartupAnswer answer;
        bool tick;
        // What the file dialog answers, if it is asked.
        bool answerWithKeptFile;
        // Title of the file dialog that should be asked for, or an empty string when none should
        // be.
        const char* expectedQuestion;
        bool expectDocument;
        bool expectShownAgain;
    };
    // Cancel and escape are run with the box ticked and a file name ready, so they would fail if
    // either had an effect: the setting must stay on and no document may appear.
    const Case cases[] = {
        {"blank, ticked", StartupAnswer::Blank, true, false, "", true, false},
        {"blank", StartupAnswer::Blank, false, false, "", true, true},
        {"template, dialog cancelled", StartupAnswer::Template, true, false, "Open Template", false, false},
        {"open", StartupAnswer::Open, false, true, "Open", true, true},
        {"existing recent file", StartupAnswer::FirstRecent, true, false, "", true, false},
        {"vanished recent file asks for one", StartupAnswer::SecondRecent, false, true, "Open", true, true},
        {"cancel keeps the setting", StartupAnswer::Cancel, true, true, "", false, true},
        {"escape keeps the setting", StartupAnswer::Escape, true, true, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window, one command object and the global settings, so what the
        // previous case left is reset first.
        m_commands.SetDocument(nullptr);
        hl::gui::GetApplicationSettings().showStartupDialog = true;
        m_window.openTitles.clear();
        m_window.openName = c.answerWithKeptFile ? m_kept : QString();
        // Must be scheduled before the next line, which does not return until the dialog is
        // answered.
        AnswerStartupDialog(c.answer, c.tick, c.answer == StartupAnswer::Blank && c.tick ? "startup-dialog.png" : "");
        m_commands.ShowStartupDialog();
        // An empty expected title begins with the terminating zero, which selects the empty list:
        // no file dialog was asked for.
        EXPECT_EQ(m_window.openTitles, c.expectedQuestion[0] ? QStringList {c.expectedQuestion} : QStringList {});
        EXPECT_EQ(m_commands.GetDocument() != nullptr, c.expectDocument);
        EXPECT_EQ(hl::gui::GetApplicationSettings().showStartupDialog, c.expectShownAgain);
        EXPECT_TRUE(m_window.failures.isEmpty()) << m_window.failures.join("\n").toStdString();
        // A blank document has no file name and is passed over. Any named one must be the kept
        // file, whether it came from the recent list or from the file dialog.
        if (m_commands.GetDocument() && !m_commands.GetDocument()->GetFileName().isEmpty()) {
            EXPECT_EQ(QFileInfo(m_commands.GetDocument()->GetFileName()).canonicalFilePath(),
                QFileInfo(m_kept).canonicalFilePath());
        }
    }
}

TEST_F(StartupDialogTest, SwitchedOffItShowsNothing)
{
    hl::gui::GetApplicationSettings().showStartupDialog = false;
    bool shown = false;
    // If a dialog did open, this timer would run in its modal loop and close it, so the test would
    // fail instead of hanging.
    QTimer::singleShot(200, GetTestScope(), [&shown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = true;
            modal->close();
        }
    });
    m_commands.ShowStartupDialog();
    // The condition never holds, so the wait takes its full 300 ms and the 200 ms timer gets its
    // turn.
    RunEventsUntil([] { return false; }, 300);
    EXPECT_FALSE(shown);
    EXPECT_EQ(m_commands.GetDocument(), nullptr);
}

} // namespace
