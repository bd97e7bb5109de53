/*
 * Follows a project through the main window: created, edited, undone, closed, saved, reopened from
 * the recent files, and offered in the welcome dialog at a start. The tests trigger commands by id
 * and read the result from the window's title, modified mark, status bar and enabled actions. An
 * answer to a modal dialog has to be armed before the call that opens it. Some updates arrive only
 * on a later turn of the event loop, so Settle or RunEventsUntil comes before the checks that
 * depend on them.
 */
#include "DocumentTestSupport.h"
#include "FileDialogTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ProjectFiller.h"
#include "ShellTestApplication.h"

#include "gui/app/DocumentCommands.h"
#include "gui/app/MainWindow.h"
#include "gui/dialogs/StartupDialog.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Document.h"

#include "domain/Project.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCommandLinkButton>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using hl::gui::MainWindow;
namespace test = hl::gui::test;

using test::AnswerNextModal;
using test::PressInNextMessageBox;

// Gives the file name to the next file dialog.
void ChooseInNextFileDialog(const QString& fileName)
{
    AnswerNextModal<QFileDialog>([fileName](QFileDialog* dialog) {
        test::TypeFileName(*dialog, fileName);
        // QFileDialog keeps its accept protected; through the base it still
        // checks and takes the chosen name.
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Starts each test with a window but no project; a test that needs one triggers New itself.
class MainWindowDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        test::RemoveTestContexts();
        m_window = test::MakeTestMainWindow();
    }
    void TearDown() override
    {
        // The window goes before the contexts are removed; as a member it would otherwise outlive
        // TearDown.
        m_window.reset();
        test::RemoveTestContexts();
    }

    static QAction* Command(const char* id)
    {
        return hl::gui::ActionManager::GetInstance().GetAction(QString::fromLatin1(id));
    }

    // Runs two rounds, so that events posted while the first is handled are taken up as well.
    static void Settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // Gives an empty name when no document is open, so it can be called in any state.
    std::string ProjectName() const
    {
        hl::gui::Document* document = m_window->GetDocument();
        return document ? document->GetProject()->GetName() : std::string();
    }

    test::DocumentTestAccount m_account;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(MainWindowDocumentTest, NewOpensAnUntitledProjectAndCloseReturnsToNoDocument)
{
    EXPECT_EQ(m_window->windowTitle(), "Quorvane Project");
    EXPECT_FALSE(Command("Save")->isEnabled());
    EXPECT_FALSE(Command("Close")->isEnabled());

    Command("New")->trigger();
    ASSERT_NE(m_window->GetDocument(), nullptr);
    EXPECT_EQ(hl::gui::GetDocument(), m_window->GetDocument());
    // The "[*]" is Qt's place for the modified mark. windowTitle returns it literally, while the
    // title bar shows a star there only when the window is marked as modified.
    EXPECT_EQ(m_window->windowTitle(), "Untitled[*] - Quorvane Project");
    EXPECT_FALSE(m_window->isWindowModified());
    EXPECT_TRUE(Command("Save")->isEnabled());
    EXPECT_TRUE(Command("SaveAs")->isEnabled());
    EXPECT_TRUE(Command("InsertLocation")->isEnabled());
    EXPECT_FALSE(Command("Undo")->isEnabled()) << "a new project has nothing to undo";
    // The new project's cloud site connection is signed off: it offers only
    // to sign on.
    EXPECT_TRUE(Command("VeyraConnect")->isEnabled());
    for (const char* id : {"VeyraDisconnect", "VeyraSites", "VeyraItems", "VeyraHauls"}) {
        EXPECT_FALSE(Command(id)->isEnabled()) << id;
    }

    // Nothing was edited, so no answer to a question is prepared.
    Command("Close")->trigger();
    EXPECT_EQ(m_window->GetDocument(), nullptr);
    EXPECT_EQ(hl::gui::GetDocument(), nullptr);
    EXPECT_EQ(m_window->windowTitle(), "Quorvane Project");
    EXPECT_FALSE(Command("Save")->isEnabled());
    EXPECT_FALSE(Command("InsertLocation")->isEnabled());
}

TEST_F(MainWindowDocumentTest, EditsAreUndoneOnTheProjectAndClosingAModifiedProjectAsks)
{
    Command("New")->trigger();
    // The edit is named "Rename project", and the status bar shows that name further down.
    test::RenameProject(*m_window->GetDocument(), "Haul road");
    Settle();
    EXPECT_TRUE(m_window->isWindowModified());
    EXPECT_TRUE(Command("Undo")->isEnabled());
    EXPECT_EQ(m_window->statusBar()->currentMessage(), "Rename project");

    Command("Undo")->trigger();
    Settle();
    // Compared only with the edited name, as the test doesn't depend on what a new project is
    // called.
    EXPECT_NE(ProjectName(), "Haul road");
    ASSERT_TRUE(Command("Redo")->isEnabled());
    // With a step to redo, Repeat redoes it.
    EXPECT_EQ(Command("Repeat")->text(), "Redo");
    Command("Repeat")->trigger();
    Settle();
    EXPECT_EQ(ProjectName(), "Haul road");

    // Closing the window asks; cancelling keeps window and project.
    QString question;
    PressInNextMessageBox("Cancel", &question);
    // QWidget::close returns false when the window refuses to close, which is how the cancelled
    // question shows here.
    EXPECT_FALSE(m_window->close());
    EXPECT_EQ(question, "Do you want to save changes?");
    EXPECT_TRUE(m_window->isVisible());
    ASSERT_NE(m_window->GetDocument(), nullptr);
    EXPECT_EQ(ProjectName(), "Haul road");

    // Cleared so that the next comparison can't pass on the text of the first question.
    question.clear();
    PressInNextMessageBox("Discard", &question);
    Command("Close")->trigger();
    EXPECT_EQ(question, "Do you want to save changes?");
    EXPECT_EQ(m_window->GetDocument(), nullptr);
    EXPECT_FALSE(m_window->isWindowModified());
}

TEST_F(MainWindowDocumentTest, SaveAsThenOpenFromTheRecentFilesRestoresTheProject)
{
    Command("New")->trigger();
    test::RenameProject(*m_window->GetDocument(), "Quarry access");
    Settle();
    const QString path = m_account.GetPath("quarry.qvp");
    // Saves to a given path directly, so no file dialog opens. The write is still under way when
    // Save returns true, as the next check shows.
    ASSERT_TRUE(m_window->GetDocumentCommands()->Save(path, {}));
    // The write's end reaches the window on a later turn of the event loop.
    EXPECT_EQ(m_window->statusBar()->currentMessage(), "Saving...");
    EXPECT_TRUE(test::RunEventsUntil([this] { return m_window->statusBar()->currentMessage() != "Saving..."; }));
    // Once the save is done, the message goes back to the last edit.
    EXPECT_EQ(m_window->statusBar()->currentMessage(), "Rename project");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(m_window->windowTitle(), "quarry.qvp[*] - Quorvane Project");
    EXPECT_FALSE(m_window->isWindowModified());
    EXPECT_FALSE(Command("Save")->isEnabled()) << "nothing left to save";

    QMenu* recent = m_window->GetOpenRecentAction()->menu();
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_EQ(recent->actions().front()->text(), "quarry.qvp");
    // canonicalFilePath gives a path only for a file that exists, which the test has asserted
    // above.
    EXPECT_EQ(recent->actions().front()->toolTip(), QFileInfo(path).canonicalFilePath());

    // Unmodified: closed without a question.
    Command("Close")->trigger();
    ASSERT_EQ(m_window->GetDocument(), nullptr);
    EXPECT_EQ(recent->actions().size(), 1) << "closing keeps the recent files";

    // Opens the file from the menu entry that remained after closing, again without a file dialog.
    recent->actions().front()->trigger();
    ASSERT_NE(m_window->GetDocument(), nullptr);
    EXPECT_EQ(ProjectName(), "Quarry access");
    EXPECT_EQ(m_window->windowTitle(), "quarry.qvp[*] - Quorvane Project");
    EXPECT_TRUE(Command("Save")->isEnabled());
    Settle();
    // Keeps a picture of the window among the test artifacts; it isn't compared with anything.
    m_window->grab().save(test::GetTestArtifactsFolder() + "/main-window-with-project.png");

}

TEST_F(MainWindowDocumentTest, AStartWithoutAProjectWelcomesTheUserOnceTheEventLoopRuns)
{
    // The window from SetUp was built without the changed setting, so it is dropped and a new one
    // is made below.
    m_window.reset();
    test::RemoveTestContexts();
    hl::gui::ApplicationSettings& settings = hl::gui::GetApplicationSettings();
    // The settings are shared by the whole application, so the old value is remembered and put
    // back at the end.
    const bool wasShown = settings.showStartupDialog;
    settings.showStartupDialog = true;

    bool welcomed = false;
    // Armed before the window is constructed, so the answer is ready whenever the dialog appears.
    AnswerNextModal<hl::gui::StartupDialog>([&welcomed](hl::gui::StartupDialog* dialog) {
        welcomed = true;
        dialog->grab().save(test::GetTestArtifactsFolder() + "/startup-dialog-at-start.png");
        // The first command link leads to a new project, as the title and project name checked
        // below show.
        dialog->findChildren<QCommandLinkButton*>().front()->click();
    });
    hl::gui::StartupOptions options;
    options.noupdate = true;
    options.noserver = true;
    m_window = std::make_unique<MainWindow>(options);
    // The constructor must return without a document. The welcome waits for the event loop, which
    // first runs in the next line, so the dialog can't block the construction.
    EXPECT_EQ(m_window->GetDocument(), nullptr) << "the window is built before it welcomes";
    EXPECT_TRUE(test::RunEventsUntil([this] { return m_window->GetDocument() != nullptr; }));
    EXPECT_TRUE(welcomed);
    EXPECT_EQ(m_window->windowTitle(), "Untitled[*] - Quorvane Project");
    EXPECT_EQ(ProjectName(), "Unnamed project");
    settings.showStartupDialog = wasShown;
}

} // namespace
