/*
 * Checks how active contexts arise and how they enable commands. Contexts come from explicit calls
 * or from the widget that has the focus; when the set changes, ContextManager emits one signal,
 * and ActionManager then sets its registered actions by their wish and their contexts. The tests
 * report focus changes by emitting the application's signal themselves, so no window has to be
 * shown. An application object must exist before the managers and widgets are made.
 */
#include "ShellTestApplication.h"

#include "gui/framework/ActionManager.h"
#include "gui/framework/ContextManager.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QWidget>

#include <memory>

namespace {

using hl::gui::ContextSet;

class ContextManagerFixture : public ::testing::Test {
protected:
    void SetUp() override { hl::gui::test::EnsureShellTestApplication(); }

    // Reports a focus change as the application does.
    static void MoveFocus(QWidget* now) { Q_EMIT qApp->focusChanged(nullptr, now); }

    // The context manager needs the application when it is made.
    bool m_applicationReady = (hl::gui::test::EnsureShellTestApplication(), true);
    // Must stand after m_applicationReady, as members are initialised in declaration order; SetUp
    // runs only after all of them exist and would be too late.
    hl::gui::ContextManager m_contexts;
    QSignalSpy m_changes{&m_contexts, &hl::gui::ContextManager::ActiveContextsChanged};
};

TEST_F(ContextManagerFixture, FirstAddGivesGlobalAndTheNameWithOneSignalAndLogLine)
{
    hl::serialization::test::LogCapture log;
    ContextSet reported;
    QObject::connect(&m_contexts, &hl::gui::ContextManager::ActiveContextsChanged,
                     [&reported](const ContextSet& contexts) { reported = contexts; });
    m_contexts.AddContext("Document");
    EXPECT_EQ(m_contexts.GetActiveContexts(), (ContextSet{"Global", "Document"}));
    EXPECT_EQ(m_changes.count(), 1);
    EXPECT_EQ(reported, (ContextSet{"Global", "Document"}));
    const std::string text = log.GetText();
    EXPECT_TRUE(text.find("ContextManager: {Global, Document}") != std::string::npos ||
                text.find("ContextManager: {Document, Global}") != std::string::npos)
        << text;
}

TEST_F(ContextManagerFixture, RepeatedAddsAndGlobalRemovalEmitNothing)
{
    m_contexts.AddContext("View");
    m_contexts.AddContext("View");
    m_contexts.RemoveContext("Global");
    m_contexts.RemoveContext("NotActive");
    // Only the first add counts: after it the name is active already, Global cannot be removed,
    // and NotActive was not in the set.
    EXPECT_EQ(m_changes.count(), 1);
    EXPECT_EQ(m_contexts.GetActiveContexts(), (ContextSet{"Global", "View"}));
    m_contexts.RemoveContext("View");
    EXPECT_EQ(m_contexts.GetActiveContexts(), ContextSet{"Global"});
    EXPECT_EQ(m_changes.count(), 2);
}

TEST_F(ContextManagerFixture, FirstRemovalPutsGlobalIntoTheEmptySet)
{
    // The set starts empty, without Global. Even removing a name that is not there fills in
    // Global, which counts as a change.
    m_contexts.RemoveContext("Document");
    EXPECT_EQ(m_contexts.GetActiveContexts(), ContextSet{"Global"});
    EXPECT_EQ(m_changes.count(), 1);
}

TEST_F(ContextManagerFixture, FocusIntoDialogRibbonOrNowhereKeepsTheSet)
{
    QWidget window;
    auto* grid = new QLineEdit(&window);
    auto* toolBar = new QWidget(&window);
    auto* toolBarButton = new QLineEdit(toolBar);
    // Declared after window, so it is destroyed first and leaves its parent; otherwise window
    // would delete a stack object.
    QDialog dialog(&window);
    auto* dialogEdit = new QLineEdit(&dialog);
    m_contexts.AddWidgetContext(grid, "Grid");
    // This name makes focus inside the tool bar leave the set alone; toolBarButton has no context
    // of its own and is covered through its parent.
    m_contexts.AddWidgetContext(toolBar, "Ignore");

    m_contexts.AddContext("Document");
    MoveFocus(grid);
    const ContextSet withGrid{"Global", "Document", "Grid"};
    EXPECT_EQ(m_contexts.GetActiveContexts(), withGrid);
    const int changes = m_changes.count();
    const std::initializer_list<QWidget*> ignored{dialogEdit, &dialog, toolBarButton, nullptr};
    for (QWidget* now : ignored) {
        MoveFocus(now);
        EXPECT_EQ(m_contexts.GetActiveContexts(), withGrid);
    }
    EXPECT_EQ(m_changes.count(), changes);

    // Leaving the grid for an ordinary widget keeps only Global and the explicit contexts.
    MoveFocus(&window);
    EXPECT_EQ(m_contexts.GetActiveContexts(), (ContextSet{"Global", "Document"}));
    EXPECT_EQ(m_changes.count(), changes + 1);
    MoveFocus(&window);
    EXPECT_EQ(m_changes.count(), changes + 1);
}

TEST_F(ContextManagerFixture, AnAlreadyActiveNameAddedAgainSurvivesFocusChanges)
{
    QWidget window;
    auto* grid = new QLineEdit(&window);
    m_contexts.AddWidgetContext(grid, "Grid");
    MoveFocus(grid);
    // Grid is active through focus already, so the set stays the same, but the name now counts as
    // explicit and no longer leaves with the focus.
    m_contexts.AddContext("Grid");
    MoveFocus(&window);
    EXPECT_TRUE(m_contexts.GetActiveContexts().contains("Grid"));
}

class ActionManagerFixture : public ContextManagerFixture {
protected:
    std::unique_ptr<QAction> MakeAction(const QString& text, bool enabled = true)
    {
        auto action = std::make_unique<QAction>(text);
        action->setEnabled(enabled);
        return action;
    }

    hl::gui::ActionManager m_actions{m_contexts};
};

TEST_F(ActionManagerFixture, CommandIsEnabledWhileWishedAndOneContextIsActive)
{
    struct Case {
        const char* name;
        ContextSet contexts;
        bool wish;
        ContextSet added;
        bool expected;
    };
    // An empty context list leaves a command disabled rather than always enabled; with several
    // contexts, one active is enough.
    const Case cases[] = {
        {"no document yet", {"Document"}, true, {}, false},
        {"document open", {"Document"}, true, {"Document"}, true},
        {"not wished", {"Document"}, false, {"Document"}, false},
        {"either of two contexts", {"Grid", "Object"}, true, {"Object"}, true},
        {"no contexts at all", {}, true, {"Document"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::gui::ContextManager contexts;
        hl::gui::ActionManager actions(contexts);
        auto action = MakeAction("Command", c.wish);
        actions.Register("Command", action.get(), c.contexts);
        // Forces an evaluation, since registering alone changes nothing: without it the first case
        // would still be enabled.
        contexts.AddContext("Unrelated");
        for (const QString& name : c.added) {
            contexts.AddContext(name);
        }
        EXPECT_EQ(action->isEnabled(), c.expected);
    }
}

TEST_F(ActionManagerFixture, RegisteringKeepsTheStateUntilTheNextEvaluation)
{
    auto action = MakeAction("Save");
    m_actions.Register("Save", action.get(), {"Document"});
    EXPECT_TRUE(action->isEnabled());
    // A change that does not name Document still evaluates Save, and as Document is missing, the
    // action goes off.
    m_contexts.AddContext("View");
    EXPECT_FALSE(action->isEnabled());
    m_contexts.AddContext("Document");
    EXPECT_TRUE(action->isEnabled());
}

TEST_F(ActionManagerFixture, WishesAreAppliedOnlyWhenTheyChange)
{
    auto action = MakeAction("Save");
    m_actions.Register("Save", action.get(), {"Document"});
    // The wish is already true: the rule is not applied, the action stays enabled.
    m_actions.SetEnabled("Save", true);
    EXPECT_TRUE(action->isEnabled());
    m_actions.SetEnabled("Save", false);
    EXPECT_FALSE(action->isEnabled());
    // The context alone is not enough while the wish is false; it is the later wish that turns the
    // action on.
    m_contexts.AddContext("Document");
    EXPECT_FALSE(action->isEnabled());
    m_actions.SetActionEnabled(action.get(), true);
    EXPECT_TRUE(action->isEnabled());
    m_actions.SetEnabled("Unregistered", false);

    auto loose = MakeAction("Loose");
    // An action that was not registered has no contexts to check, so the wish is applied directly.
    m_actions.SetActionEnabled(loose.get(), false);
    EXPECT_FALSE(loose->isEnabled());
    m_actions.SetActionEnabled(loose.get(), true);
    EXPECT_TRUE(loose->isEnabled());
}

TEST_F(ActionManagerFixture, ShortcutGoesIntoTheToolTip)
{
    auto save = MakeAction("Save");
    save->setShortcut(QKeySequence("Ctrl+S"));
    auto plain = MakeAction("Plain");
    plain->setToolTip("Own tip");
    m_actions.Register("Save", save.get(), {"Document"});
    m_actions.Register("Plain", plain.get(), {"Document"});
    EXPECT_EQ(save->toolTip(), "Save (Ctrl+S)");
    EXPECT_EQ(plain->toolTip(), "Own tip");
    EXPECT_EQ(m_actions.GetAction("Save"), save.get());
    EXPECT_EQ(m_actions.GetAction("Missing"), nullptr);
    EXPECT_EQ(m_actions.GetActions().size(), 2u);
}

TEST_F(ActionManagerFixture, InvalidRegistrationsFailOnTheirCondition)
{
    auto save = MakeAction("Save");
    auto untitled = MakeAction("");
    m_actions.Register("Save", save.get(), {"Document"});
    // Each text must appear in the error message, so rewording the matching check in Register or
    // renaming m_actions there breaks this test. The first case repeats an id, the second has a
    // new id but an empty text.
    const std::pair<const char*, QAction*> cases[] = {
        {"m_actions.find(id) == m_actions.end()", save.get()},
        {"!action->text().isEmpty()", untitled.get()},
    };
    for (const auto& [condition, action] : cases) {
        try {
            m_actions.Register(action == save.get() ? "Save" : "Untitled", action, {"Document"});
            ADD_FAILURE() << condition;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(condition), std::string::npos) << error.what();
        }
    }
}

TEST_F(ActionManagerFixture, TriggerIsLoggedBeforeItIsReported)
{
    auto copy = MakeAction("Copy");
    m_actions.Register("Copy", copy.get(), {"Object"});
    hl::serialization::test::LogCapture log;
    std::string logAtSignal;
    QString reported;
    QObject::connect(&m_actions, &hl::gui::ActionManager::Triggered, [&](const QString& id) {
        reported = id;
        // Copies the log during the signal; read after trigger, it could not show which came
        // first.
        logAtSignal = log.GetText();
    });
    // Object is not active, yet Copy is still enabled because nothing has been evaluated since it
    // was registered; QAction would ignore trigger when disabled.
    copy->trigger();
    EXPECT_EQ(reported, "Copy");
    EXPECT_NE(logAtSignal.find("Action: Copy"), std::string::npos) << logAtSignal;

    // Clear ends the reporting but leaves the action alive, so it can be triggered again; reported
    // is emptied first to show that nothing new arrives.
    m_actions.Clear();
    reported.clear();
    copy->trigger();
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(m_actions.GetAction("Copy"), nullptr);
}

TEST(ActionPath, TitledAncestorsUpToTheMainWindowOrRibbon)
{
    hl::gui::test::EnsureShellTestApplication();
    QMainWindow window;
    window.setWindowTitle("Main");
    QAction onWindow("Save", &window);
    EXPECT_EQ(hl::gui::MakeActionPath(&onWindow), "Save");

    auto* tab = new QWidget(&window);
    tab->setWindowTitle("Home");
    auto* untitled = new QWidget(tab);
    auto* group = new QWidget(untitled);
    group->setWindowTitle("Clipboard");
    QAction inGroup("Copy", group);
    // Climbing from Copy finds Clipboard, skips the untitled widget, finds Home and stops at the
    // main window, whose title Main stays out; the parts are joined from the outside in.
    EXPECT_EQ(hl::gui::MakeActionPath(&inGroup), "Home | Clipboard | Copy");

    QAction loose("Loose");
    EXPECT_EQ(hl::gui::MakeActionPath(&loose), "Loose");
}

} // namespace
