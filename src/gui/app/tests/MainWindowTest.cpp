/*
 * Drives a main window and checks its title, command states, ribbon, menus, keys, panes, history
 * buttons, settings migration and file drops. The fixture builds the window on the first call of
 * Window(), so a test calls it before it looks up a command or dock. Tests change what is enabled
 * by handing a FakeDocumentHandle to SetDocument and by adding context names to the shared
 * ContextManager. Commands run through trigger() or sent key events, and the outcome is read from
 * the actions, the docks, the fake document's counters or a spy on ActionManager::Triggered.
 */
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/app/CommandKeys.h"
#include "gui/app/HistoryToolButton.h"
#include "gui/app/MainWindow.h"
#include "gui/app/QuickAccessToolbar.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/ContextManager.h"
#include "gui/widgets/FindWidget.h"

#include "dock/CentralDropArea.h"
#include "dock/Frame.h"
#include "dock/DockManager.h"
#include "dock/DockWidget.h"
#include "dock/FloatingWindow.h"
#include "ribbon/Ribbon.h"
#include "ribbon/RibbonGroup.h"
#include "ribbon/RibbonTab.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSettings>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QStatusBar>
#include <QUrl>

#include <map>
#include <set>

namespace {

using hl::gui::ActionManager;
using hl::gui::MainWindow;
namespace test = hl::gui::test;

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        test::RemoveTestContexts();
    }
    void TearDown() override
    {
        // The window is destroyed while the contexts still stand, and they are then removed so
        // that the next test starts without them.
        m_window.reset();
        test::RemoveTestContexts();
    }

    MainWindow& Window()
    {
        // Building late lets a test prepare settings or the language before the window reads them.
        // After m_window.reset() the next call builds a new window, which is how the tests below
        // restart it.
        if (!m_window) {
            m_window = test::MakeTestMainWindow();
        }
        return *m_window;
    }

    static QAction* Command(const char* id) { return ActionManager::GetInstance().GetAction(QString::fromLatin1(id)); }

    static std::set<QString> EnabledCommands()
    {
        // A set makes the comparison exact and free of order: one command too many fails just as
        // one missing does.
        std::set<QString> enabled;
        for (const auto& [id, action] : ActionManager::GetInstance().GetActions()) {
            if (action->isEnabled()) {
                enabled.insert(id);
            }
        }
        return enabled;
    }

    // Makes the window the active one, so that its shortcuts take keys.
    void Activate()
    {
        Window().activateWindow();
        QApplication::setActiveWindow(&Window());
        // Waits in the event loop until the window system reports the window active, and fails
        // after a timeout. The fatal check returns from this helper alone, not from the test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    }

    static hl::dock::DockWidget* Dock(const char* name)
    {
        return hl::dock::DockManager::GetInstance().GetDockWidget(QString::fromLatin1(name));
    }

    QCheckBox* PaneBox(const QString& title)
    {
        // The panes group is searched first, so that its box wins over one with the same title
        // elsewhere. The second search covers boxes that sit outside the group, and null means
        // that no box has the title.
        for (auto* box : Window().GetPanesGroup()->findChildren<QCheckBox*>()) {
            if (box->text() == title) {
                return box;
            }
        }
        for (auto* box : Window().findChildren<QCheckBox*>()) {
            if (box->text() == title) {
                return box;
            }
        }
        return nullptr;
    }

    std::unique_ptr<MainWindow> m_window;
};

TEST_F(MainWindowFixture, WithoutADocumentOnlyTheGlobalCommandsAreEnabled)
{
    EXPECT_EQ(Window().windowTitle(), "Quorvane Project");
    const std::set<QString> global{"New",     "NewFromTemplate", "Open",    "Help",
                                   "Support", "UpdateCheck",     "About",   "Options",
                                   "Quit",    "Analyze",         "SaveWindowLayout",
                                   "ManageWindowLayouts", "ResetWindowLayout"};
    // Without saved layouts there is nothing to apply.
    EXPECT_EQ(EnabledCommands(), global);

    // The window takes over the fake document, whose name then stands before the program's in the
    // title.
    Window().SetDocument(std::make_unique<test::FakeDocumentHandle>());
    EXPECT_EQ(Window().windowTitle(), "road.qvp - Quorvane Project");
    EXPECT_TRUE(Command("Save")->isEnabled());
    EXPECT_TRUE(Command("InsertLocation")->isEnabled());
    // A document alone is not enough for these two, unlike Save and InsertLocation.
    EXPECT_FALSE(Command("Paste")->isEnabled());
    EXPECT_FALSE(Command("Copy")->isEnabled());

    // One context is enough for commands that accept either of two. Delete stays disabled here; a
    // later test finds it enabled once Object is present as well.
    hl::gui::ContextManager::GetInstance().AddContext("Grid");
    EXPECT_TRUE(Command("Bold")->isEnabled()) << "Grid or Object";
    EXPECT_TRUE(Command("ExpandAll")->isEnabled()) << "Grid or ProjectView";
    EXPECT_FALSE(Command("Delete")->isEnabled());

    // Taking the document away must bring back both the plain title and the disabled state.
    Window().SetDocument(nullptr);
    EXPECT_EQ(Window().windowTitle(), "Quorvane Project");
    EXPECT_FALSE(Command("Save")->isEnabled());
}

TEST_F(MainWindowFixture, TheRibbonHasItsFiveTabsWithTheirGroups)
{
    hl::ribbon::Ribbon* ribbon = Window().GetRibbon();
    // The tabs stand in their order on the ribbon, each with its object name and the object names
    // of its groups. The lists are compared as they are, so the order of the groups counts too.
    const std::vector<std::pair<QString, QStringList>> expected{
        {"home", {"clipboard", "font", "editing", "mode", "views", "dates"}},
        {"insert", {"location", "maps", "tasks", "schedule", "presentation", "datasets", "graphics"}},
        {"project", {"project", "task", "haul", "actuals", "baselines", "filters"}},
        {"data", {"sheets", "cells", "importexport"}},
        {"view", {"show", "zoom", "layout", "graphics"}},
    };
    const QStringList titles{"Home", "Insert", "Project", "Data", "View"};
    ASSERT_EQ(ribbon->count(), 5);
    for (int index = 0; index < ribbon->count(); ++index) {
        QWidget* tab = ribbon->widget(index);
        EXPECT_EQ(ribbon->tabText(index), titles[index]);
        EXPECT_EQ(tab->objectName(), expected[index].first);
        QStringList groups;
        // Direct children are tried first, which keeps the search from reaching into nested
        // widgets.
        for (auto* group : tab->findChildren<hl::ribbon::RibbonGroup*>(QString(), Qt::FindDirectChildrenOnly)) {
            groups.append(group->objectName());
        }
        // A tab may hold its groups inside an inner widget. Nothing is found directly then, and
        // the whole subtree is searched instead.
        if (groups.isEmpty()) {
            for (auto* group : tab->findChildren<hl::ribbon::RibbonGroup*>()) {
                groups.append(group->objectName());
            }
        }
        EXPECT_EQ(groups, expected[index].second) << expected[index].first.toStdString();
    }
    // Both bars are found by object name, which is also the name under which saveState() records a
    // toolbar.
    auto* toolBar = Window().findChild<QToolBar*>("ribbon");
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->windowTitle(), "Ribbon");
    EXPECT_FALSE(toolBar->isMovable());
    auto* quickAccess = Window().findChild<QToolBar*>("qat");
    ASSERT_NE(quickAccess, nullptr);
    EXPECT_EQ(quickAccess->windowTitle(), "Quick Access Toolbar");
    EXPECT_FALSE(quickAccess->isMovable());
}

QStringList MenuEntries(const QMenu* menu)
{
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        // A separator has no text of its own to compare, so it becomes "-". One list then checks
        // texts, order and grouping together.
        entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return entries;
}

TEST_F(MainWindowFixture, TheFileMenuHoldsItsCommandsInOrder)
{
    // Called for its effect: the commands are registered when the window is built.
    Window();
    ASSERT_NE(Command("New"), nullptr);
    // The File menu is found through a command it holds, as the first widget that New was added
    // to. The empty case is tested first because constFirst() needs an element, and the cast gives
    // null if that widget is not a menu.
    const QMenu* fileMenu = Command("New")->associatedWidgets().isEmpty()
        ? nullptr
        : qobject_cast<QMenu*>(Command("New")->associatedWidgets().constFirst());
    ASSERT_NE(fileMenu, nullptr);
    EXPECT_EQ(MenuEntries(fileMenu),
              (QStringList{"New", "New from template...", "Open", "Open recent", "Close", "Save", "Save as", "-",
                           "Print...", "-", "Import...", "-", "Help", "-", "Options", "Quit"}));
    // The Help submenu is reached in the same way, through About.
    const QMenu* helpMenu = qobject_cast<QMenu*>(Command("About")->associatedWidgets().constFirst());
    ASSERT_NE(helpMenu, nullptr);
    EXPECT_EQ(MenuEntries(helpMenu), (QStringList{"Help", "Support", "-", "Check for updates", "-", "About"}));
    EXPECT_EQ(Window().GetOpenRecentAction()->text(), "Open recent");
    // Open recent keeps a menu even though no document was opened in this test.
    EXPECT_NE(Window().GetOpenRecentAction()->menu(), nullptr);
}

TEST_F(MainWindowFixture, CommandsHaveTheirTextsAndToolTips)
{
    Window();
    // The tool tip is the text, followed by the key in brackets where the command has one:
    // Deselect gives "Deselect (Ctrl+D)", while Duplicate stays as it is.
    const struct {
        const char* id;
        QString text;
        QString toolTip;
    } cases[] = {
        {"InsertLocation", "Insert Location", "Insert Location"},
        {"NewLocation", "New Location", "New Location"},
        {"InsertWmsMap", "Insert WMS map", "Insert WMS map"},
        {"ShowTask", "Show Tasks", "Show Tasks"},
        {"HideHaul", "Hide Hauls", "Hide Hauls"},
        {"Deselect", "Deselect", "Deselect (Ctrl+D)"},
        {"Duplicate", "Duplicate", "Duplicate"},
        {"Repeat", "Repeat", "Repeat (Ctrl+Shift+Y)"},
        {"GanttView", "Gantt View", "Gantt View (Ctrl+4)"},
        {"TaskView", "Tasks", "Tasks"},
        {"UsageBreakView", "Usage breaks", "Usage breaks"},
        {"CalculateHauls", "Calculate hauls", "Calculate hauls (Ctrl+Shift+H)"},
        {"FontFamily", "Font family", "Font family"},
        {"StatusDateSpan", "Status", "Status"},
        {"ExportHauls3D", "Export Hauls 3D", "Export Hauls 3D"},
    };
    for (const auto& command : cases) {
        QAction* action = Command(command.id);
        ASSERT_NE(action, nullptr) << command.id;
        EXPECT_EQ(action->text(), command.text) << command.id;
        EXPECT_EQ(action->toolTip(), command.toolTip) << command.id;
    }
    // The icon text is what a tool button shows, so the ribbon can use a shorter word than the
    // menus.
    EXPECT_EQ(Command("InsertLocation")->iconText(), "Location");
    // The corner button and the File menu's entry are the one Help command.
    bool corner = false;
    for (const QToolButton* button : Window().GetRibbon()->findChildren<QToolButton*>()) {
        corner = corner || button->defaultAction() == Command("Help");
    }
    EXPECT_TRUE(corner);
}

TEST_F(MainWindowFixture, ViewKeysTriggerTheirViewCommands)
{
    Window().SetDocument(std::make_unique<test::FakeDocumentHandle>());
    Activate();
    // The spy starts after the activation, so it records just what the two keys cause.
    QSignalSpy triggered(&ActionManager::GetInstance(), &ActionManager::Triggered);
    QTest::keyClick(&Window(), Qt::Key_4, Qt::ControlModifier);
    QTest::keyClick(&Window(), Qt::Key_1, Qt::ControlModifier);
    // Exactly two signals mean that each key fired once. In at(0).at(0) the first index picks the
    // signal and the second its first argument, the command's id.
    ASSERT_EQ(triggered.count(), 2);
    EXPECT_EQ(triggered.at(0).at(0).toString(), "GanttView");
    EXPECT_EQ(triggered.at(1).at(0).toString(), "MassHaulView");
}

TEST_F(MainWindowFixture, TheModesExcludeEachOther)
{
    Window();
    hl::gui::ContextManager::GetInstance().AddContext("GraphicalView");
    // Each trigger must clear the mode chosen before it. SplitMode is not triggered at all and has
    // to stay unchecked as well.
    Command("SelectMode")->trigger();
    Command("ZoomMode")->trigger();
    Command("PanMode")->trigger();
    EXPECT_TRUE(Command("PanMode")->isChecked());
    for (const char* other : {"SelectMode", "ZoomMode", "SplitMode"}) {
        EXPECT_FALSE(Command(other)->isChecked()) << other;
    }
}

// Two owners of one key that are enabled together leave the key dead: Qt
// reports it as ambiguous to both and fires neither.
TEST_F(MainWindowFixture, NoTwoCommandsOrWindowShortcutsShareAKey)
{
    Window();
    std::map<QString, QStringList> owners;
    for (const auto& [id, action] : ActionManager::GetInstance().GetActions()) {
        for (const QKeySequence& key : action->shortcuts()) {
            // The portable text is the same on every platform, so equal keys fall together however
            // they were set. A command with several keys appears once under each of them.
            owners[key.toString(QKeySequence::PortableText)].append(id);
        }
    }
    // Shortcuts bound to a widget and its children (the dock frames' own)
    // live side by side in different places; a window-wide one competes with
    // every command.
    std::vector<const QShortcut*> scoped;
    for (const QShortcut* shortcut : Window().findChildren<QShortcut*>()) {
        // A shortcut without a key competes with nothing, and its empty text would otherwise count
        // as a shared key.
        if (shortcut->key().isEmpty()) {
            continue;
        }
        if (shortcut->context() == Qt::WindowShortcut || shortcut->context() == Qt::ApplicationShortcut) {
            // The same label is added for each window-wide shortcut, so two of them on one key
            // also give a list of two and fail below.
            owners[shortcut->key().toString(QKeySequence::PortableText)].append("window shortcut");
        } else {
            scoped.push_back(shortcut);
        }
    }
    // Without this check an empty map would pass the loop below without comparing anything.
    ASSERT_FALSE(owners.empty());
    for (const auto& [key, ids] : owners) {
        EXPECT_EQ(ids.size(), 1) << key.toStdString() << ": " << ids.join(", ").toStdString();
    }
    // Scoped shortcuts may repeat among themselves, but none may use a key that a command or a
    // window-wide shortcut owns.
    for (const QShortcut* shortcut : scoped) {
        const QString key = shortcut->key().toString(QKeySequence::PortableText);
        EXPECT_EQ(owners.count(key), 0u) << key.toStdString() << ": " << owners[key].join(", ").toStdString();
    }
    EXPECT_EQ(Command("Delete")->shortcut(), QKeySequence(QKeySequence::Delete));
    // Both commands can be enabled at the same time, so they need different keys.
    EXPECT_NE(Command("DeleteRow")->shortcut(), Command("Delete")->shortcut());
}

TEST(CommandKeys, AFixedKeyYieldsToEveryStandardKeyOfThePlatform)
{
    test::EnsureShellTestApplication();
    // A fixed key that equals a standard key must come back empty. Where Undo is Ctrl+Z, asking
    // for "Ctrl+Z" as a fixed key gives no key.
    for (const QKeySequence::StandardKey standard :
         {QKeySequence::Redo, QKeySequence::SaveAs, QKeySequence::FindNext, QKeySequence::FindPrevious,
          QKeySequence::Delete, QKeySequence::Undo, QKeySequence::ZoomOut}) {
        const QKeySequence key(standard);
        // The platform may define no key for a standard action, and then there is nothing to yield
        // to.
        if (key.isEmpty()) {
            continue;
        }
        EXPECT_TRUE(hl::gui::GetFixedCommandKey(key.toString(QKeySequence::PortableText).toLatin1().constData())
                        .isEmpty())
            << key.toString().toStdString();
    }
    // A key that no standard action claims passes through unchanged.
    EXPECT_EQ(hl::gui::GetFixedCommandKey("Ctrl+Shift+Y"), QKeySequence("Ctrl+Shift+Y"));
}

TEST(CommandKeys, SaveAsAlwaysHasAKeyAndCtrlWIsLeftToTheDockFrames)
{
    test::EnsureShellTestApplication();
    // Qt has no Save As key on some platforms, so the function must supply one there.
    EXPECT_FALSE(hl::gui::GetStandardCommandKey(QKeySequence::SaveAs).isEmpty());
    // Qt may offer Ctrl+W for Close, so that key has to be replaced or left out.
    EXPECT_NE(hl::gui::GetStandardCommandKey(QKeySequence::Close), QKeySequence(QStringLiteral("Ctrl+W")));
    // The split mode's fixed key yields where Save As took it.
    if (hl::gui::GetStandardCommandKey(QKeySequence::SaveAs) == QKeySequence(QStringLiteral("Ctrl+Shift+S"))) {
        EXPECT_TRUE(hl::gui::GetFixedCommandKey("Ctrl+Shift+S").isEmpty());
    }
}

TEST_F(MainWindowFixture, DeleteInAGridWithSelectedObjectsDeletesTheObjects)
{
    Window().SetDocument(std::make_unique<test::FakeDocumentHandle>());
    // With both contexts present the two delete commands are enabled together, which is the case
    // where a shared key would fire neither.
    hl::gui::ContextManager::GetInstance().AddContext("Grid");
    hl::gui::ContextManager::GetInstance().AddContext("Object");
    ASSERT_TRUE(Command("Delete")->isEnabled());
    ASSERT_TRUE(Command("DeleteRow")->isEnabled());
    Activate();
    QSignalSpy triggered(&ActionManager::GetInstance(), &ActionManager::Triggered);
    // The keys are taken from the actions, so the test holds on platforms with different bindings.
    QTest::keySequence(&Window(), Command("Delete")->shortcut());
    QTest::keySequence(&Window(), Command("DeleteRow")->shortcut());
    ASSERT_EQ(triggered.count(), 2);
    EXPECT_EQ(triggered.at(0).at(0).toString(), "Delete");
    EXPECT_EQ(triggered.at(1).at(0).toString(), "DeleteRow");
}

TEST_F(MainWindowFixture, EscapeClosesTheFindPaneAndElsewhereSelectsTheSelectMode)
{
    Window().SetDocument(std::make_unique<test::FakeDocumentHandle>());
    // The two contexts are added before the keys are tried: Escape has to choose between closing
    // the pane and selecting the mode.
    hl::gui::ContextManager::GetInstance().AddContext("DocumentView");
    hl::gui::ContextManager::GetInstance().AddContext("GraphicalView");
    Activate();
    QSignalSpy triggered(&ActionManager::GetInstance(), &ActionManager::Triggered);

    Command("Find")->trigger();
    hl::dock::DockWidget* findDock = Dock("findPane");
    ASSERT_FALSE(findDock->IsClosed());
    EXPECT_TRUE(PaneBox("Find and Replace")->isChecked());
    // The pane has no place of its own yet: it floats in a window of its own.
    findDock->window()->activateWindow();
    // The pane's window must be the active one, because QApplication::focusWidget() reports the
    // focus of the active window.
    QApplication::setActiveWindow(findDock->window());
    // Showing the page is expected to put the focus into one of its fields. The next lines check
    // that the field belongs to the pane before Escape is sent to it.
    Window().GetFindPane()->ShowPage(0);
    QWidget* field = QApplication::focusWidget();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(Window().GetFindPane()->isAncestorOf(field));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(findDock->IsClosed());
    EXPECT_FALSE(PaneBox("Find and Replace")->isChecked());

    // Opens the same pane again, this time on its second page, since pages count from 0.
    Command("Replace")->trigger();
    EXPECT_EQ(Window().GetFindPane()->GetCurrentPage(), 1);
    Activate();
    // Moves the focus out of the pane while the pane stays open, so that Escape now belongs to the
    // window.
    Window().GetCentralArea()->setFocus();
    QTest::keyClick(&Window(), Qt::Key_Escape);
    EXPECT_FALSE(findDock->IsClosed()) << "the focus is outside the pane";
    EXPECT_TRUE(Command("SelectMode")->isChecked());
    QStringList ids;
    for (const auto& arguments : triggered) {
        ids.append(arguments.at(0).toString());
    }
    // The first Escape closed the pane without running a command. SelectMode therefore comes from
    // the second Escape alone.
    EXPECT_EQ(ids, (QStringList{"Find", "Replace", "SelectMode"}));
}

TEST_F(MainWindowFixture, AFreshStartShowsTheExplorerLeftAndThePropertiesRight)
{
    // A fixed size and a finished layout are needed before positions are compared at the end of
    // the test.
    Window().resize(1280, 800);
    QApplication::processEvents();
    // Covers the closed panes as well as the open ones, so a pane that opens unasked fails too.
    const std::map<std::string, bool> open{
        {"projectExplorer", true}, {"quantityPane", false}, {"propertyPane", true}, {"haulPane", false},
        {"graphicsPane", false},   {"analysisPane", false}, {"findPane", false},    {"reportPane", false},
    };
    for (const auto& [name, shown] : open) {
        ASSERT_NE(Dock(name.c_str()), nullptr) << name;
        EXPECT_EQ(!Dock(name.c_str())->IsClosed(), shown) << name;
    }
    // Collects the checked boxes in the order of the titles asked for. They must name the same two
    // panes that the docks report as open.
    QStringList boxes;
    for (const char* title : {"Project Explorer", "Quantities", "Properties", "Hauls", "Graphics", "Analysis",
                              "Find and Replace", "Report"}) {
        QCheckBox* box = PaneBox(title);
        ASSERT_NE(box, nullptr) << title;
        if (box->isChecked()) {
            boxes.append(title);
        }
    }
    EXPECT_EQ(boxes, (QStringList{"Project Explorer", "Properties"}));
    const QWidget* central = Window().GetCentralArea();
    // Positions are mapped to the window, because a dock's own coordinates are relative to its
    // parent. If the central area began at 250 and were 700 wide, its middle would be 600: the
    // explorer's left edge must lie below that and the properties' left edge above it.
    const int explorerX = Dock("projectExplorer")->mapTo(&Window(), QPoint()).x();
    const int propertiesX = Dock("propertyPane")->mapTo(&Window(), QPoint()).x();
    EXPECT_LT(explorerX, central->mapTo(&Window(), QPoint()).x() + central->width() / 2);
    EXPECT_GT(propertiesX, central->mapTo(&Window(), QPoint()).x() + central->width() / 2);
}

TEST_F(MainWindowFixture, PaneBoxesFollowTheirDocks)
{
    Window().resize(1280, 800);
    QApplication::processEvents();
    hl::dock::DockWidget* properties = Dock("propertyPane");
    // Closes the dock directly, without its box, so the box has to follow the dock.
    properties->close();
    EXPECT_FALSE(PaneBox("Properties")->isChecked());

    // Now the other direction: the box opens the dock. The events are processed so that the new
    // dock has its place before it is measured.
    PaneBox("Hauls")->click();
    QApplication::processEvents();
    hl::dock::DockWidget* hauls = Dock("haulPane");
    EXPECT_FALSE(hauls->IsClosed());
    EXPECT_TRUE(hauls->IsDocked());
    EXPECT_TRUE(PaneBox("Hauls")->isChecked());
    const QWidget* central = Window().GetCentralArea();
    // Vertical middle of the central area in window coordinates; y grows downwards, so a greater
    // value lies lower.
    const int centralMiddle = central->mapTo(&Window(), QPoint()).y() + central->height() / 2;
    EXPECT_GT(hauls->mapTo(&Window(), QPoint()).y(), centralMiddle) << "docked at the bottom";

    PaneBox("Hauls")->click();
    EXPECT_TRUE(hauls->IsClosed());

    // The two counts differ, so the text "3" identifies one button of the status bar.
    Window().SetMessageCounts(3, 4);
    // Closed first, so that the click alone can account for the open pane checked below.
    Dock("analysisPane")->close();
    for (QToolButton* button : Window().statusBar()->findChildren<QToolButton*>()) {
        if (button->text() == "3") {
            button->click();
        }
    }
    EXPECT_FALSE(Dock("analysisPane")->IsClosed()) << "the warning count shows the analysis";
}

TEST_F(MainWindowFixture, RepeatRunsTheLastOtherCommandAgain)
{
    Window();
    QAction* repeat = Command("Repeat");
    EXPECT_FALSE(repeat->isEnabled());
    EXPECT_EQ(repeat->toolTip(), "Repeat (Ctrl+Shift+Y)");

    auto document = std::make_unique<test::FakeDocumentHandle>();
    // SetDocument takes the ownership, and this pointer keeps access to the counters. It is valid
    // as long as the window holds the document.
    test::FakeDocumentHandle* history = document.get();
    Window().SetDocument(std::move(document));
    EXPECT_FALSE(repeat->isEnabled()) << "nothing to repeat yet";

    QSignalSpy triggered(&ActionManager::GetInstance(), &ActionManager::Triggered);
    // The first command that can be repeated: Repeat becomes enabled and names it in its tool tip,
    // while its own text stays the same.
    Command("CalculateTimings")->trigger();
    EXPECT_TRUE(repeat->isEnabled());
    EXPECT_EQ(repeat->text(), "Repeat");
    EXPECT_EQ(repeat->toolTip(), "Repeat: Calculate timings (Ctrl+Shift+Y)");

    // Gives the fake document one step, so that Undo has something to take back and leaves one
    // step to redo.
    history->undoSteps = 1;
    Command("Undo")->trigger();
    EXPECT_EQ(history->undone, 1);
    // Undo left a step to redo: Repeat now redoes it.
    EXPECT_EQ(repeat->text(), "Redo");
    EXPECT_EQ(repeat->toolTip(), Command("Redo")->toolTip());
    repeat->trigger();
    EXPECT_EQ(history->redone, 1);
    // With nothing left to redo, Repeat returns to CalculateTimings. Neither Undo nor the redo has
    // replaced it as the command to repeat.
    EXPECT_EQ(repeat->text(), "Repeat");
    EXPECT_EQ(repeat->toolTip(), "Repeat: Calculate timings (Ctrl+Shift+Y)");
    // Drops the signals recorded so far, so that the list below shows the effect of this one
    // trigger.
    triggered.clear();
    repeat->trigger();
    QStringList ids;
    for (const auto& arguments : triggered) {
        ids.append(arguments.at(0).toString());
    }
    // One Repeat gives two signals, and the repeated command reports before Repeat does. The tool
    // tip afterwards shows that Repeat has not become its own target.
    EXPECT_EQ(ids, (QStringList{"CalculateTimings", "Repeat"}));
    EXPECT_EQ(repeat->toolTip(), "Repeat: Calculate timings (Ctrl+Shift+Y)");
}

TEST_F(MainWindowFixture, TheHistoryListsUndoAndRedoUpToTheChosenStep)
{
    auto document = std::make_unique<test::FakeDocumentHandle>();
    test::FakeDocumentHandle* history = document.get();
    history->undoSteps = 2;
    Window().SetDocument(std::move(document));
    hl::gui::QuickAccessToolbar* quickAccess = Window().GetQuickAccessToolbar();
    EXPECT_EQ(quickAccess->GetCommands(), (QStringList{"Undo", "Redo"}));
    const auto buttons = quickAccess->findChildren<hl::gui::HistoryToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    // The order of the buttons is not relied on: the default action tells which is Undo, and the
    // other must be Redo.
    hl::gui::HistoryToolButton* undo = buttons[0]->defaultAction() == Command("Undo") ? buttons[0] : buttons[1];
    hl::gui::HistoryToolButton* redo = undo == buttons[0] ? buttons[1] : buttons[0];
    EXPECT_EQ(redo->defaultAction(), Command("Redo"));

    // The argument is a row counted from 0, so row 2 asks for three steps. The document has two,
    // and undoing stops there.
    Q_EMIT undo->ListClicked(2);
    EXPECT_EQ(history->undone, 2) << "only two steps to undo";
    EXPECT_EQ(history->undoSteps, 0);
    // Row 0 means one step: of the two steps now open to redo, one is done and one remains.
    Q_EMIT redo->ListClicked(0);
    EXPECT_EQ(history->redone, 1);
    EXPECT_EQ(history->redoSteps, 1);
}

TEST_F(MainWindowFixture, AFormerSettingsStoreIsMigratedOnce)
{
    // A store of its own, under other organization and application names than the one the default
    // QSettings opens.
    QSettings former(QSettings::NativeFormat, QSettings::UserScope, "Ostrel", "Ostrel Project");
    former.clear();
    former.setValue("geometry", QByteArray("former geometry"));
    former.setValue("Properties/abc/columns", 7);
    // Writes the values out, so that the window's own QSettings object finds them.
    former.sync();
    QSettings current;
    // The current store must have no geometry of its own, or the former one would not be taken
    // over.
    current.remove("geometry");
    current.remove("Properties");
    Window();
    // The window is destroyed without close(), and the copied geometry must still be there
    // unchanged.
    m_window.reset();
    EXPECT_EQ(QSettings().value("geometry").toByteArray(), QByteArray("former geometry"));
    EXPECT_EQ(QSettings().value("Properties/abc/columns").toInt(), 7);
    // sync() also reads what other objects have changed, so the check sees the store as the window
    // left it.
    former.sync();
    EXPECT_TRUE(former.allKeys().isEmpty());

    // A second start finds the former store empty and must keep the value set here.
    QSettings().setValue("geometry", QByteArray("own geometry"));
    Window();
    m_window.reset();
    EXPECT_EQ(QSettings().value("geometry").toByteArray(), QByteArray("own geometry"));

    // The former store now holds a key but no geometry, while the current store has its own. The
    // start is expected to clear the former store and copy nothing.
    former.setValue("recentFiles", QStringList{"a.qvp"});
    former.sync();
    QSettings().remove("recentFiles");
    Window();
    m_window.reset();
    former.sync();
    EXPECT_TRUE(former.allKeys().isEmpty()) << "cleared without a geometry";
    EXPECT_FALSE(QSettings().contains("recentFiles")) << "and nothing copied";
    // This fixture does not clean the settings, so the test removes what it leaves behind.
    QSettings().remove("geometry");
    QSettings().remove("Properties");
}

TEST_F(MainWindowFixture, ALanguageWithoutItsTranslationFileIsReportedOnce)
{
    // The settings are shared by the whole process, so the language is kept here and put back
    // after the loop.
    const QString language = hl::gui::GetApplicationSettings().language;
    const struct {
        QString language;
        QStringList boxes;
    } cases[] = {
        {"en", {}},
        {"fi", {"Unable to load translation file"}},
    };
    for (const auto& run : cases) {
        // Set before Window() is called, because the translation is loaded while the window is
        // being built.
        hl::gui::GetApplicationSettings().language = run.language;
        // A new closer for each run keeps the boxes of one language out of the other's list.
        test::ModalBoxCloser closer;
        Window();
        m_window.reset();
        EXPECT_EQ(closer.GetTexts(), run.boxes) << run.language.toStdString();
    }
    hl::gui::GetApplicationSettings().language = language;
}

TEST_F(MainWindowFixture, DestructionLeavesNoWindowCommandOrFloatingPane)
{
    Window().resize(1280, 800);
    QApplication::processEvents();
    // A floating pane is a top-level window, so it could stay on screen after the main window
    // unless the destruction takes it along.
    QPointer<hl::dock::FloatingWindow> floating = Dock("propertyPane")->Float();
    ASSERT_FALSE(floating.isNull());
    EXPECT_FALSE(ActionManager::GetInstance().GetActions().empty());
    m_window.reset();
    // The shared registries must let go of the window: a pointer kept in them would dangle, and a
    // later window could not register its commands and docks cleanly.
    EXPECT_EQ(hl::gui::GetMainWindow(), nullptr);
    EXPECT_TRUE(ActionManager::GetInstance().GetActions().empty());
    EXPECT_EQ(ActionManager::GetInstance().GetAction("Save"), nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Counts visible floating windows alone, so one that is hidden and still waits for its
        // deletion does not fail the test.
        EXPECT_FALSE(qobject_cast<hl::dock::FloatingWindow*>(widget) && widget->isVisible());
    }
    EXPECT_EQ(hl::dock::DockManager::GetInstance().GetDockWidget("propertyPane"), nullptr);
}

TEST_F(MainWindowFixture, ADropOpensTheFirstLocalFileOnly)
{
    Window();
    // The first case drops two local files, of which just the first may be opened. The second
    // drops a web address, which must open nothing and raise no box.
    const struct {
        QList<QUrl> urls;
        std::string opened;
    } cases[] = {
        {{QUrl::fromLocalFile("/projects/first.qvp"), QUrl::fromLocalFile("/projects/second.qvp")},
         "Open /projects/first.qvp"},
        {{QUrl("https://example.com/road.qvp")}, ""},
    };
    for (const auto& drop : cases) {
        hl::serialization::test::LogCapture log;
        // The dropped files do not exist: their open fails with a box.
        test::ModalBoxCloser closer;
        QMimeData data;
        data.setUrls(drop.urls);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The event is delivered directly, without a drag. event() is protected in QWidget but
        // public in QObject, so the cast gives access, and the virtual call still reaches the
        // window.
        static_cast<QObject&>(Window()).event(&event);
        const std::string text = log.GetText();
        if (drop.opened.empty()) {
            // The log is the witness here: no attempt to open anything may appear in it.
            EXPECT_EQ(text.find(" Open "), std::string::npos) << text;
            EXPECT_TRUE(closer.GetTexts().isEmpty());
        } else {
            EXPECT_NE(text.find(drop.opened), std::string::npos) << text;
            EXPECT_EQ(text.find("second.qvp"), std::string::npos) << text;
            // Exactly one box means one attempt, which agrees with the second file's absence from
            // the log.
            ASSERT_EQ(closer.GetTexts().size(), 1);
            EXPECT_TRUE(closer.GetTexts().front().startsWith("Unable to open file")) << closer.GetTexts().front().toStdString();
        }
        // Holds in both cases, since a failed open must not leave a document behind.
        EXPECT_EQ(Window().GetDocument(), nullptr);
    }
}

// At every width a planner may give the window, a ribbon button that shows
// no text tells its meaning by its picture and its tool tip.
TEST_F(MainWindowFixture, ButtonsWithoutTextHaveAPictureAndAToolTipAtEveryWidth)
{
    Window().SetDocument(std::make_unique<test::FakeDocumentHandle>());
    hl::ribbon::Ribbon* ribbon = Window().GetRibbon();
    for (const int width : {1600, 1000, 600}) {
        Window().resize(width, 800);
        for (int index = 0; index < ribbon->count(); ++index) {
            // The tab has to be the current one, as widgets on the other tabs are not visible and
            // would be skipped below.
            ribbon->setCurrentIndex(index);
            QApplication::processEvents();
            const QString tab = ribbon->widget(index)->objectName();
            int iconOnly = 0;
            for (const QToolButton* button : ribbon->widget(index)->findChildren<QToolButton*>()) {
                if (!button->isVisible()) {
                    continue;
                }
                // A button can lack a text in two ways: its style shows the icon alone, or the
                // text itself is empty.
                const bool showsText = button->toolButtonStyle() != Qt::ToolButtonIconOnly && !button->text().isEmpty();
                if (showsText) {
                    continue;
                }
                ++iconOnly;
                // Used in the failure messages; a button without an action is named by its object
                // name.
                const QString name = button->defaultAction() ? button->defaultAction()->text() : button->objectName();
                EXPECT_FALSE(button->icon().isNull()) << tab.toStdString() << " " << width << ": " << name.toStdString();
                EXPECT_FALSE(button->toolTip().isEmpty()) << tab.toStdString() << " " << width << ": " << name.toStdString();
            }
            if (width == 600) {
                // At the narrowest width some button must have lost its text. Otherwise the checks
                // above might have passed without looking at a single button.
                EXPECT_GT(iconOnly, 0) << tab.toStdString() << ": a narrow window drops texts";
            }
            // The two-argument arg() fills the folder and the tab, and the next one the width: the
            // home tab at 600 gives main-window-home-600.png.
            Window().grab().save(QStringLiteral("%1/main-window-%2-%3.png").arg(test::GetTestArtifactsFolder(), tab).arg(width));
        }
    }
}

TEST_F(MainWindowFixture, ScreenshotsOfEveryTab)
{
    Window().SetDocument(std::make_unique<test::FakeDocumentHandle>());
    Window().resize(1280, 800);
    hl::ribbon::Ribbon* ribbon = Window().GetRibbon();
    for (int index = 0; index < ribbon->count(); ++index) {
        ribbon->setCurrentIndex(index);
        QApplication::processEvents();
        const QString path = QStringLiteral("%1/main-window-%2.png")
                                 .arg(test::GetTestArtifactsFolder(), ribbon->widget(index)->objectName());
        const QPixmap picture = Window().grab();
        // A pixmap's size counts device pixels, so the expected size equals the window's at a
        // pixel ratio of 1.
        EXPECT_EQ(picture.size(), QSize(1280, 800));
        EXPECT_TRUE(picture.save(path)) << path.toStdString();
    }
    // The last picture shows panes opened in both ways, by a command and by a pane box.
    Command("Find")->trigger();
    PaneBox("Quantities")->click();
    QApplication::processEvents();
    Window().grab().save(test::GetTestArtifactsFolder() + "/main-window-panes.png");
}

} // namespace
