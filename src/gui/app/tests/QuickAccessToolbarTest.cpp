/*
 * Checks a tool bar that shows chosen commands, gives the first nine Alt+digit shortcuts and ends
 * in a drop-down for choosing others. The fixture registers actions in its own command registry,
 * passes their ids to SetCommands and counts each command's triggers with a signal spy, so a key
 * press can be followed to the action it reaches. Commands work only while their context is active
 * and the window has the focus, which is why the keyboard tests call ShowWindow first. The chooser
 * tests run the real modal dialog from the drop-down's menu.
 */
#include "ShellTestApplication.h"

#include "gui/app/QuickAccessToolbar.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/IconHelpers.h"
#include "gui/widgets/ListBuilderDialog.h"
#include "gui/widgets/OrderWidgetBase.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>

namespace {

// A window with its own context and command registries, the tool bar on top
// and commands "C1".. registered under the context "Document".
class QuickAccessToolbarFixture : public ::testing::Test {
protected:
    QuickAccessToolbarFixture()
    {
        hl::gui::test::EnsureShellTestApplication();
        m_window = std::make_unique<QMainWindow>();
        m_window->setCentralWidget(new QWidget(m_window.get()));
        m_actions = std::make_unique<hl::gui::ActionManager>(m_contexts);
        // The window is the parent and owns the tool bar, so m_toolbar is a plain pointer that
        // ends with m_window.
        m_toolbar = new hl::gui::QuickAccessToolbar(*m_actions, m_window.get());
        m_window->addToolBar(m_toolbar);
    }

    // Uses the id as the action's text too, so the texts in ShownItems can be compared with ids.
    // The command is enabled at once but stays out of reach until the context "Document" is added.
    // The spy sees a trigger from whatever source, be it shortcut, menu or button.
    QAction* AddCommand(const QString& id, bool withIcon = true)
    {
        auto* action = new QAction(id, m_window.get());
        if (withIcon) {
            action->setIcon(hl::gui::MakeIcon(QStringLiteral("table.png")));
        }
        m_actions->Register(id, action, {QStringLiteral("Document")});
        m_actions->SetEnabled(id, true);
        m_triggered.emplace(id, std::make_unique<QSignalSpy>(action, &QAction::triggered));
        return action;
    }

    void ShowWindow()
    {
        m_contexts.AddContext(QStringLiteral("Document"));
        m_window->show();
        m_window->activateWindow();
        // Shortcuts are delivered to the active window, so key presses sent before this point
        // could get lost.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    // The digit keys follow one another, so 2 gives Key_2; the digit has to be within 0 to 9.
    void PressAltDigit(int digit) { QTest::keyClick(m_window.get(), Qt::Key(Qt::Key_0 + digit), Qt::AltModifier); }

    // Throws for an id that did not come through AddCommand, as no spy exists for it.
    int TriggerCount(const QString& id) const { return m_triggered.at(id)->count(); }

    // The texts of the tool bar's commands, then "[more]" for the drop-down.
    QStringList ShownItems() const
    {
        QStringList items;
        for (QAction* action : m_toolbar->actions()) {
            items.append(m_toolbar->widgetForAction(action) == m_toolbar->GetMoreButton() ? QStringLiteral("[more]")
                                                                                           : action->text());
        }
        return items;
    }

    // Runs the chooser from the drop-down's only item and lets the hand
    // work on the dialog once it is shown.
    void RunChooser(const std::function<void(hl::gui::ListBuilderDialog&)>& hand)
    {
        bool handled = false;
        // The timer is set before the item is triggered because the dialog is modal: trigger
        // returns only when it has closed. The hand therefore has to accept or reject the dialog,
        // or the test hangs.
        QTimer::singleShot(0, hl::gui::test::GetTestScope(), [&] {
            auto* dialog = qobject_cast<hl::gui::ListBuilderDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            hand(*dialog);
            handled = true;
        });
        const QList<QAction*> items = m_toolbar->GetMoreButton()->menu()->actions();
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items.front()->text(), QStringLiteral("More commands..."));
        items.front()->trigger();
        // The assertion inside the timer's function leaves only that function, so this flag tells
        // whether the hand has run to its end.
        EXPECT_TRUE(handled);
    }

    // Members below need the application object when they are made.
    bool m_applicationReady = (hl::gui::test::EnsureShellTestApplication(), true);
    // Order matters here: the command registry is built on the contexts, and the tool bar on the
    // registry. Destruction runs backwards, so the window with its tool bar goes before the
    // registry and the registry before the contexts.
    hl::gui::ContextManager m_contexts;
    std::unique_ptr<hl::gui::ActionManager> m_actions;
    std::unique_ptr<QMainWindow> m_window;
    hl::gui::QuickAccessToolbar* m_toolbar = nullptr;
    std::map<QString, std::unique_ptr<QSignalSpy>> m_triggered;
};

TEST_F(QuickAccessToolbarFixture, NewToolbarShowsOnlyTheDropDownButton)
{
    EXPECT_FALSE(m_toolbar->isMovable());
    EXPECT_FALSE(m_toolbar->isFloatable());
    EXPECT_EQ(m_toolbar->iconSize(), QSize(16, 16));
    EXPECT_EQ(ShownItems(), QStringList{"[more]"});
    QToolButton* more = m_toolbar->GetMoreButton();
    EXPECT_EQ(more->popupMode(), QToolButton::InstantPopup);
    EXPECT_TRUE(more->autoRaise());
    EXPECT_FALSE(more->icon().isNull());
    EXPECT_EQ(more->width(), more->iconSize().width());
    EXPECT_TRUE(m_toolbar->findChildren<QShortcut*>().isEmpty());
}

TEST_F(QuickAccessToolbarFixture, UndoAndRedoGetAltOneAndTwo)
{
    AddCommand("Undo");
    AddCommand("Redo");
    m_toolbar->SetCommands({"Undo", "Redo"});
    ShowWindow();
    EXPECT_EQ(ShownItems(), (QStringList{"Undo", "Redo", "[more]"}));
    // The digit follows the position in the bar: Alt+2 must reach Redo and leave Undo alone.
    PressAltDigit(2);
    EXPECT_EQ(TriggerCount("Undo"), 0);
    EXPECT_EQ(TriggerCount("Redo"), 1);
    PressAltDigit(1);
    EXPECT_EQ(TriggerCount("Undo"), 1);
    QWidget* const shot = m_window.get();
    shot->resize(400, 120);
    EXPECT_TRUE(m_toolbar->grab().save(hl::gui::test::GetTestArtifactsFolder() + "/quick_access_toolbar.png"));
}

TEST_F(QuickAccessToolbarFixture, FirstNineShownCommandsGetDigitsAndUnknownIdsUseNone)
{
    QStringList ids;
    for (int index = 1; index <= 11; ++index) {
        const QString id = QStringLiteral("C%1").arg(index);
        AddCommand(id);
        ids.append(id);
        if (index == 4) {
            // Placed after C4 to show that an unknown id takes no digit: C5 must still answer to
            // Alt+5. If the gap counted, C5 would move to Alt+6 and C9 would get no key.
            ids.append(QStringLiteral("NotRegistered"));
        }
    }
    m_toolbar->SetCommands(ids);
    ShowWindow();
    // The unknown id stays in the list of commands although it has no button. The list has 12 ids,
    // and the bar has 12 items as well, but those are 11 commands and the drop-down.
    EXPECT_EQ(m_toolbar->GetCommands(), ids);
    EXPECT_EQ(m_toolbar->findChildren<QShortcut*>().size(), 9);
    EXPECT_EQ(ShownItems().size(), 12);
    for (int digit = 1; digit <= 9; ++digit) {
        PressAltDigit(digit);
    }
    for (int index = 1; index <= 11; ++index) {
        // C10 and C11 are shown without a shortcut, so their count stays 0.
        EXPECT_EQ(TriggerCount(QStringLiteral("C%1").arg(index)), index <= 9 ? 1 : 0) << index;
    }
}

TEST_F(QuickAccessToolbarFixture, AltDigitDoesNothingOnDisabledOrHiddenCommand)
{
    // Each case takes away one condition for C3: being enabled, being visible or being in context.
    const std::vector<std::pair<const char*, std::function<void(hl::gui::ActionManager&, QAction&)>>> cases{
        {"disabled", [](hl::gui::ActionManager& actions, QAction&) { actions.SetEnabled("C3", false); }},
        {"hidden", [](hl::gui::ActionManager&, QAction& action) { action.setVisible(false); }},
        {"out of context",
         [this](hl::gui::ActionManager&, QAction&) { m_contexts.RemoveContext(QStringLiteral("Document")); }},
    };
    AddCommand("C1");
    AddCommand("C2");
    QAction* third = AddCommand("C3");
    m_toolbar->SetCommands({"C1", "C2", "C3"});
    ShowWindow();
    for (const auto& [name, change] : cases) {
        // Undoes the change of the case before, so that one condition alone is missing in each
        // round.
        m_contexts.AddContext(QStringLiteral("Document"));
        m_actions->SetEnabled("C3", true);
        third->setVisible(true);
        const int before = TriggerCount("C3");
        change(*m_actions, *third);
        PressAltDigit(3);
        EXPECT_EQ(TriggerCount("C3"), before) << name;
    }
    m_contexts.AddContext(QStringLiteral("Document"));
    m_actions->SetEnabled("C3", true);
    third->setVisible(true);
    // With everything restored the key works again, which shows that the unchanged counts above
    // came from the conditions and not from a dead shortcut.
    PressAltDigit(3);
    EXPECT_EQ(TriggerCount("C3"), 1);
}

TEST_F(QuickAccessToolbarFixture, RebuildReplacesShortcutsAndTheDropDown)
{
    AddCommand("C1");
    AddCommand("C2");
    m_toolbar->SetCommands({"C1", "C2"});
    // A QPointer turns null when its object is destroyed, so it can be checked safely after the
    // rebuild.
    const QPointer<QToolButton> firstMore = m_toolbar->GetMoreButton();
    const QPointer<QMenu> firstMenu = firstMore->menu();
    // Taken with two commands shown; the comparison below is made with the same two, so a
    // difference can only come from leftovers.
    const int childCount = m_toolbar->children().size();
    m_toolbar->SetCommands({"C2"});
    // Gives a deletion that was put off to the event loop the chance to happen before the pointers
    // are checked.
    QApplication::processEvents();
    EXPECT_TRUE(firstMore.isNull());
    EXPECT_TRUE(firstMenu.isNull());
    EXPECT_EQ(m_toolbar->findChildren<QShortcut*>().size(), 1);
    // Rebuilding again and again leaves nothing behind.
    for (int round = 0; round < 3; ++round) {
        m_toolbar->SetCommands({"C1", "C2"});
    }
    QApplication::processEvents();
    EXPECT_EQ(m_toolbar->children().size(), childCount);
    m_toolbar->SetCommands({"C2"});
    EXPECT_EQ(ShownItems(), (QStringList{"C2", "[more]"}));
    ShowWindow();
    // Alt+1 has moved from C1 to C2. A shortcut left over from C1 would make the key ambiguous,
    // and Qt then activates neither.
    PressAltDigit(1);
    EXPECT_EQ(TriggerCount("C2"), 1);
    EXPECT_EQ(TriggerCount("C1"), 0);
}

TEST_F(QuickAccessToolbarFixture, ChooserOffersRegisteredCommandsWithIconsNotYetShown)
{
    AddCommand("Undo");
    AddCommand("Copy");
    AddCommand("NoIcon", false);
    auto* ribbonGroup = new QWidget(m_window.get());
    ribbonGroup->setWindowTitle(QStringLiteral("Clipboard"));
    // Registered by hand instead of through AddCommand because its parent matters: the parent's
    // window title becomes the first part of the tool tip, "Clipboard | Paste".
    auto* paste = new QAction(QStringLiteral("Paste"), ribbonGroup);
    paste->setIcon(hl::gui::MakeIcon(QStringLiteral("table.png")));
    m_actions->Register("Paste", paste, {QStringLiteral("Document")});
    m_toolbar->SetCommands({"Undo", "Missing"});

    RunChooser([&](hl::gui::ListBuilderDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Items"));
        QStringList offered;
        for (const hl::gui::ListBuilderItem& item : dialog.GetListBuilderWidget()->GetAvailableItems()) {
            offered.append(item.data.toString());
            if (item.data == "Paste") {
                EXPECT_EQ(item.toolTip, QStringLiteral("Clipboard | Paste"));
                EXPECT_EQ(item.text, QStringLiteral("Paste"));
            }
        }
        offered.sort();
        // Undo is not offered because the bar shows it already, and NoIcon because it has no icon.
        // The list is sorted first, so the order of the offer is not tested.
        EXPECT_EQ(offered, (QStringList{"Copy", "Paste"}));
        const auto chosen = dialog.GetListBuilderWidget()->GetSelectedItems();
        // "Missing" has no registered command behind it, so it does not appear among the chosen
        // items.
        ASSERT_EQ(chosen.size(), 1U);
        EXPECT_EQ(chosen.front().data.toString(), QStringLiteral("Undo"));
        EXPECT_FALSE(chosen.front().isGroup);
        EXPECT_TRUE(chosen.front().children.empty());
        dialog.resize(500, 300);
        EXPECT_TRUE(dialog.grab().save(hl::gui::test::GetTestArtifactsFolder() + "/quick_access_chooser.png"));
        dialog.reject();
    });
    // Cancelled: the unknown id stays in the list.
    EXPECT_EQ(m_toolbar->GetCommands(), (QStringList{"Undo", "Missing"}));
    EXPECT_EQ(ShownItems(), (QStringList{"Undo", "[more]"}));
}

TEST_F(QuickAccessToolbarFixture, AcceptingTheChooserKeepsOnlyTheChosenRegisteredCommands)
{
    AddCommand("Undo");
    AddCommand("Copy");
    m_toolbar->SetCommands({"Undo", "Missing"});
    RunChooser([](hl::gui::ListBuilderDialog& dialog) {
        QListWidget* offered = dialog.GetListBuilderWidget()->GetAvailableList();
        ASSERT_EQ(offered->count(), 1);
        offered->item(0)->setSelected(true);
        dialog.GetListBuilderWidget()->AddSelectedItems();
        dialog.accept();
    });
    // Accepting replaces the whole list by what the dialog holds, so "Missing" is dropped here,
    // while it survives a cancelled dialog. The added command goes to the end.
    EXPECT_EQ(m_toolbar->GetCommands(), (QStringList{"Undo", "Copy"}));
    EXPECT_EQ(ShownItems(), (QStringList{"Undo", "Copy", "[more]"}));

    // The second run starts from the result of the first and removes everything; an empty choice
    // is valid and leaves the drop-down without any shortcuts.
    RunChooser([](hl::gui::ListBuilderDialog& dialog) {
        QListWidget* chosen = dialog.GetListBuilderWidget()->GetSelectedWidget()->GetListWidget();
        for (int row = 0; row < chosen->count(); ++row) {
            chosen->item(row)->setSelected(true);
        }
        dialog.GetListBuilderWidget()->RemoveSelectedItems();
        dialog.accept();
    });
    EXPECT_TRUE(m_toolbar->GetCommands().isEmpty());
    EXPECT_EQ(ShownItems(), QStringList{"[more]"});
    EXPECT_TRUE(m_toolbar->findChildren<QShortcut*>().isEmpty());
}

} // namespace
