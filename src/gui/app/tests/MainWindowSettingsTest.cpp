/*
 * Runs a real main window through start, close and restart, and checks what comes back from
 * QSettings, from project files and from window layout files. The fixture removes the window's
 * keys, the layout folder and the test contexts before and after a test, and Start and Stop
 * bracket one run of the program. Commands and docks are looked up in the shared ActionManager and
 * DockManager, so a test stops one window before it starts the next. Modal dialogs block their
 * caller, so an answer is registered before the call that opens the dialog.
 */
#include "DocumentTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/app/DocumentCommands.h"
#include "gui/app/MainWindow.h"
#include "gui/app/QuickAccessToolbar.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Exception.h"
#include "gui/framework/WindowLayouts.h"

#include "dock/CentralDropArea.h"
#include "dock/DockManager.h"
#include "dock/DockWidget.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/TimeLocationViewSettings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QMenu>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using hl::gui::MainWindow;
namespace test = hl::gui::test;

// The id serves in two forms: as it is for OpenView and FindView, and as a string to search for in
// the saved dock state.
const boost::uuids::uuid& LayoutTestGanttId()
{
    return hl::presentation::GanttViewSettings::ClassId();
}

const boost::uuids::uuid& LayoutTestTimeLocationId()
{
    return hl::presentation::TimeLocationViewSettings::ClassId();
}

// Gives the name to the next text question and accepts it.
void TypeInNextInputDialog(const QString& name)
{
    // The name is captured by value, because the answer is given after this function has returned.
    test::AnswerNextModal<QInputDialog>([name](QInputDialog* dialog) {
        dialog->setTextValue(name);
        dialog->accept();
    });
}

QString ReadLayoutFileText(const QString& path)
{
    // A file that cannot be opened reads as an empty string, so the caller cannot tell a missing
    // file from an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The arrangement without the splitters' sizes, which follow the window.
std::string LayoutStructure(const QString& state)
{
    // The match takes the leading space and stops at the next quote, so the neighbouring
    // attributes stay: a="1" sizes="200 700" b="2" becomes a="1" b="2". It works on a copy because
    // remove() changes the string in place.
    return QString(state).remove(QRegularExpression(QStringLiteral(" sizes=\"[^\"]*\""))).toStdString();
}

void WriteLayoutFileText(const QString& path, const QByteArray& text)
{
    // SetUp removes the layout folder, and QFile::open creates no directories, so the path has to
    // be made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failure here returns from this helper alone; the calling test records it and goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// A main window started and closed as the program does, in an account of
// its own, with the window's keys of a former test removed.
class WindowStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application has to exist first: a QSettings made without arguments finds its store
        // by the application's names. The cleaning is repeated here because a run that broke off
        // never reached its TearDown.
        test::EnsureShellTestApplication();
        test::RemoveTestContexts();
        ClearWindowKeys();
        QDir(hl::gui::GetWindowLayoutFolder()).removeRecursively();
    }
    void TearDown() override
    {
        // The window goes first, so that anything it still writes while it is destroyed is removed
        // by the lines below.
        m_window.reset();
        test::RemoveTestContexts();
        ClearWindowKeys();
        QDir(hl::gui::GetWindowLayoutFolder()).removeRecursively();
    }

    static void ClearWindowKeys()
    {
        QSettings settings;
        for (const char* key : {"geometry", "windowState", "workingDirectory", "recentFiles", "quickAccessToolbar",
                                "dockState", "lastUpdateCheck"}) {
            settings.remove(QString::fromLatin1(key));
        }
        // Properties is a group, and removing a group's name removes every key below it.
        settings.remove(QStringLiteral("Properties"));
    }

    MainWindow& Start()
    {
        // The assignment builds the new window before it releases an old one, so a restart needs
        // Stop in between. The returned reference ends with that Stop.
        m_window = test::MakeTestMainWindow();
        return *m_window;
    }

    void Stop()
    {
        // close() sends the close event, as a user's closing does, and returns false when the
        // window refuses it. The fatal check then leaves the window alive for TearDown.
        ASSERT_TRUE(m_window->close());
        m_window.reset();
    }

    static QAction* Command(const char* id)
    {
        return hl::gui::ActionManager::GetInstance().GetAction(QString::fromLatin1(id));
    }

    static hl::dock::DockWidget* Dock(const QString& name)
    {
        return hl::dock::DockManager::GetInstance().GetDockWidget(name);
    }

    test::DocumentTestAccount m_account;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(WindowStateTest, AFirstStartShowsTheDefaultPanesTheDocumentsFolderAndUndoRedo)
{
    MainWindow& window = Start();
    // SetUp removed the stored working directory, so this is the value the window falls back to.
    EXPECT_EQ(window.GetWorkingDirectory(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_TRUE(window.GetDocumentCommands()->GetRecentFiles().isEmpty());
    EXPECT_EQ(window.GetQuickAccessToolbar()->GetCommands(), (QStringList {"Undo", "Redo"}));
    for (const char* open : {"projectExplorer", "propertyPane"}) {
        ASSERT_NE(Dock(open), nullptr);
        EXPECT_FALSE(Dock(open)->IsClosed()) << open;
    }
    for (const char* closed : {"quantityPane", "haulPane", "graphicsPane", "analysisPane", "findPane", "reportPane"}) {
        // A closed pane is still registered. The null check tells a closed pane from one that was
        // never made, and guards the call below.
        ASSERT_NE(Dock(closed), nullptr);
        EXPECT_TRUE(Dock(closed)->IsClosed()) << closed;
    }
}

TEST_F(WindowStateTest, ARestartRestoresGeometryStateFolderRecentFilesToolbarAndPanes)
{
    MainWindow& first = Start();
    first.setGeometry(40, 50, 900, 640);
    first.GetQuickAccessToolbar()->SetCommands({"Undo", "Save", "Redo"});
    const QStringList recent {m_account.GetPath("a.qvp"), m_account.GetPath("b.qvp")};
    first.GetDocumentCommands()->SetRecentFiles(recent);
    first.GetDocumentCommands()->SetWorkingDirectory(m_account.GetRoot());
    Dock("analysisPane")->show();
    // Both states are taken while the first window lives, since its docks are gone after Stop.
    const QByteArray state = first.saveState(0);
    const QString docks = hl::dock::DockManager::GetInstance().SaveState();
    Stop();

    MainWindow& second = Start();
    EXPECT_EQ(second.size(), QSize(900, 640));
    EXPECT_EQ(second.saveState(0), state);
    EXPECT_EQ(second.GetWorkingDirectory(), m_account.GetRoot());
    EXPECT_EQ(second.GetDocumentCommands()->GetRecentFiles(), recent);
    EXPECT_EQ(second.GetQuickAccessToolbar()->GetCommands(), (QStringList {"Undo", "Save", "Redo"}));
    EXPECT_FALSE(Dock("analysisPane")->IsClosed());
    // The window state above must match exactly, but the docks are compared by structure, because
    // splitter sizes may shift with the window.
    EXPECT_EQ(LayoutStructure(hl::dock::DockManager::GetInstance().SaveState()), LayoutStructure(docks));
}

TEST_F(WindowStateTest, AProjectReopensWithItsViewsInTheirDocksWhileTheGlobalStateHoldsThePanesOnly)
{
    MainWindow& window = Start();
    ASSERT_NE(Command("New"), nullptr);
    Command("New")->trigger();
    const QString path = m_account.GetPath("layout.qvp");
    // The views are opened after this save. They can come back below only if their arrangement is
    // stored later, at the latest when the document closes.
    ASSERT_TRUE(window.GetDocumentCommands()->Save(path, {}));
    ASSERT_NE(window.OpenView(LayoutTestGanttId()), nullptr);
    hl::dock::DockWidget* timeLocation = window.OpenView(LayoutTestTimeLocationId());
    ASSERT_NE(timeLocation, nullptr);
    // The second view beside the first, in a frame of its own.
    window.GetCentralArea()->AddDockWidget(*timeLocation, Qt::RightDockWidgetArea);
    const QString withViews = hl::dock::DockManager::GetInstance().SaveState();
    const QString ganttName = hl::gui::ToString(LayoutTestGanttId());

    ASSERT_TRUE(window.GetDocumentCommands()->CloseDocument());
    EXPECT_EQ(window.FindView(LayoutTestGanttId()), nullptr);
    window.GetDocumentCommands()->Open(path);
    ASSERT_NE(hl::gui::GetDocument(), nullptr);
    EXPECT_NE(window.FindView(LayoutTestGanttId()), nullptr);
    EXPECT_NE(window.FindView(LayoutTestTimeLocationId()), nullptr);
    EXPECT_EQ(LayoutStructure(hl::dock::DockManager::GetInstance().SaveState()), LayoutStructure(withViews));
    // Lets pending layout and paint events run, so that the picture shows the finished
    // arrangement.
    QCoreApplication::processEvents();
    window.grab().save(test::GetTestArtifactsFolder() + "/window-state-project-reopened.png");

    Stop();
    // Read after the close has written it. The Gantt view was open at that moment, yet its id must
    // be absent, because views belong to the project and panes to the program.
    const QString global = QSettings().value("dockState").toString();
    EXPECT_TRUE(global.contains("projectExplorer"));
    EXPECT_FALSE(global.contains(ganttName));
}

TEST_F(WindowStateTest, LayoutFilesAreListedByNameWithTheFirstNineOnKeys)
{
    MainWindow& window = Start();
    EXPECT_FALSE(Command("ApplyWindowLayout")->isEnabled());
    EXPECT_EQ(Command("ApplyWindowLayout")->menu(), nullptr);

    QStringList names;
    // The files are made from 11 down to 1, against the order of their names, so a menu in order
    // of creation would fail. Prepending leaves the names ascending.
    for (int number = 11; number >= 1; --number) {
        // Padding to two digits makes 2 into "Layout 02". Without it "Layout 10" would sort before
        // "Layout 2".
        const QString name = QStringLiteral("Layout %1").arg(number, 2, 10, QLatin1Char('0'));
        WriteLayoutFileText(hl::gui::MakeWindowLayoutPath(name), "<DockState/>");
        names.prepend(name);
    }
    // The files were written without the window's knowledge, so the menu has to be refreshed by
    // hand.
    window.UpdateWindowLayoutMenu(&window);
    QAction* apply = Command("ApplyWindowLayout");
    EXPECT_TRUE(apply->isEnabled());
    ASSERT_NE(apply->menu(), nullptr);
    const QList<QAction*> entries = apply->menu()->actions();
    ASSERT_EQ(entries.size(), 11);
    for (int index = 0; index < entries.size(); ++index) {
        EXPECT_EQ(entries[index]->text(), names[index]);
        // Index 0 gives Ctrl+Shift+1 and index 8 gives Ctrl+Shift+9; indexes 9 and 10 get no key.
        const QKeySequence expected = index < 9 ? QKeySequence(QStringLiteral("Ctrl+Shift+%1").arg(index + 1))
                                                : QKeySequence();
        EXPECT_EQ(entries[index]->shortcut(), expected) << index;
        if (index < 9) {
            // The application context lets the key work while a floating pane's window is the
            // active one.
            EXPECT_EQ(entries[index]->shortcutContext(), Qt::ApplicationShortcut);
        }
    }

    QDir(hl::gui::GetWindowLayoutFolder()).removeRecursively();
    window.UpdateWindowLayoutMenu(&window);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(apply->menu(), nullptr);
}

TEST_F(WindowStateTest, SavingUnderAnExistingNameAsksAndNoKeepsTheFile)
{
    MainWindow& window = Start();
    const QString path = hl::gui::MakeWindowLayoutPath("Planning");
    WriteLayoutFileText(path, "former");

    QString question;
    // Two dialogs follow each other in one call, so both answers are registered beforehand: the
    // name first, then the button.
    TypeInNextInputDialog("Planning");
    test::PressInNextMessageBox("No", &question);
    window.SaveWindowLayout(&window);
    EXPECT_EQ(question, "Window layout already exists.\n\nDo you want to replace it?");
    EXPECT_EQ(ReadLayoutFileText(path), "former");

    TypeInNextInputDialog("Planning");
    test::PressInNextMessageBox("Yes", &question);
    window.SaveWindowLayout(&window);
    EXPECT_EQ(ReadLayoutFileText(path), hl::dock::DockManager::GetInstance().SaveState());
    // No refresh is called here, so saving must have rebuilt the menu itself.
    ASSERT_NE(Command("ApplyWindowLayout")->menu(), nullptr);
    EXPECT_EQ(Command("ApplyWindowLayout")->menu()->actions().constFirst()->text(), "Planning");
}

TEST_F(WindowStateTest, ALayoutNameLeadingOutOfTheFolderIsRefused)
{
    MainWindow& window = Start();
    const QDir parent = QFileInfo(hl::gui::GetWindowLayoutFolder()).dir();
    // Both kinds of separator are tried, and "a..b" shows that two dots are refused even inside a
    // name.
    for (const char* name : {"../escaped", "sub/escaped", "sub\\escaped", "..", "a..b"}) {
        TypeInNextInputDialog(QString::fromLatin1(name));
        EXPECT_THROW(window.SaveWindowLayout(&window), hl::gui::Exception) << name;
    }
    // This is where "../escaped" would have landed, one level above the layout folder.
    EXPECT_FALSE(QFile::exists(parent.filePath("escaped.xml")));
    EXPECT_FALSE(QDir(hl::gui::GetWindowLayoutFolder()).exists("sub"));
    EXPECT_TRUE(hl::gui::ListWindowLayoutFiles().isEmpty());
}

TEST_F(WindowStateTest, ApplyingALayoutClosesTheViewsItDoesNotHold)
{
    MainWindow& window = Start();
    Command("New")->trigger();
    ASSERT_NE(window.OpenView(LayoutTestGanttId()), nullptr);
    const QString path = hl::gui::MakeWindowLayoutPath("Gantt only");
    // Written while the Gantt view is the only one open, so the layout knows nothing of the view
    // opened next.
    hl::gui::WriteWindowLayout(path, hl::dock::DockManager::GetInstance().SaveState());
    ASSERT_NE(window.OpenView(LayoutTestTimeLocationId()), nullptr);

    // A file that cannot be read leaves every view open.
    EXPECT_THROW(window.ApplyWindowLayout(hl::gui::MakeWindowLayoutPath("missing")), hl::gui::Exception);
    EXPECT_NE(window.FindView(LayoutTestTimeLocationId()), nullptr);

    window.UpdateWindowLayoutMenu(&window);
    ASSERT_NE(Command("ApplyWindowLayout")->menu(), nullptr);
    // Goes through the menu entry, which covers its connection too. The first entry is the one
    // file written above, as SetUp emptied the folder.
    Command("ApplyWindowLayout")->menu()->actions().constFirst()->trigger();
    EXPECT_NE(window.FindView(LayoutTestGanttId()), nullptr);
    EXPECT_EQ(window.FindView(LayoutTestTimeLocationId()), nullptr);
    QCoreApplication::processEvents();
    window.grab().save(test::GetTestArtifactsFolder() + "/window-layout-applied.png");
}

} // namespace
