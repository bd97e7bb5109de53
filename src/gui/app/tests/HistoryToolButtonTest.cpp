/*
 * Checks the drop-down list of undo or redo steps, first as a plain list widget and then inside
 * the tool button that shows it in a menu. The fixture commits three renames, so the history has
 * known step names to undo and redo. The button gets its history from a callback when its menu
 * opens, reports a clicked row by signal and otherwise behaves like its default action.
 */
#include "ShellTestApplication.h"

#include "gui/app/HistoryToolButton.h"
#include "gui/widgets/HistoryListWidget.h"

#include "SampleProject.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A project with three committed renames, and an undo and a redo command.
class HistoryToolButtonFixture : public ::testing::Test {
protected:
    HistoryToolButtonFixture()
    {
        hl::gui::test::EnsureShellTestApplication();
        hl::domain::test::RegisterClasses();
        m_document = std::make_unique<hl::domain::test::Document>();
        for (const char* step : {"Step 1", "Step 2", "Step 3"}) {
            // Each step sets a different name, so each edit really changes the project.
            m_document->Edit(step, [&] { m_document->GetProject().SetName(step); });
        }
    }

    // Points into m_document and is valid only as long as that lives.
    hl::serialization::HistoryManager* GetHistory() { return &m_document->GetManager().GetHistoryManager(); }

    static QStringList ListTexts(const hl::gui::HistoryListWidget& list)
    {
        QStringList texts;
        for (int row = 0; row < list.GetList()->count(); ++row) {
            texts.append(list.GetList()->item(row)->text());
        }
        return texts;
    }

    // Members below need the application object when they are made.
    bool m_applicationReady = (hl::gui::test::EnsureShellTestApplication(), true);
    // Created in the constructor body, after RegisterClasses has run.
    std::unique_ptr<hl::domain::test::Document> m_document;
    QWidget m_window;
    // The actions are declared after their parent m_window, so they are destroyed first and detach
    // from it. In the other order the window would try to delete members.
    QAction m_undo{QStringLiteral("Undo"), &m_window};
    QAction m_redo{QStringLiteral("Redo"), &m_window};
};

TEST_F(HistoryToolButtonFixture, ListsShowUndoStepsNewestFirstAndRedoStepsInRedoOrder)
{
    // The argument picks the direction: 0 lists undo steps and 1 lists redo steps.
    hl::gui::HistoryListWidget undo(0);
    hl::gui::HistoryListWidget redo(1);
    // Two undos leave Step 1 done and Steps 2 and 3 to redo.
    m_document->Undo();
    m_document->Undo();
    undo.SetHistory(*GetHistory());
    redo.SetHistory(*GetHistory());
    const QStringList undoSteps = ListTexts(undo);
    ASSERT_FALSE(undoSteps.isEmpty());
    EXPECT_EQ(undoSteps.front(), QStringLiteral("Step 1"));
    EXPECT_FALSE(undoSteps.contains(QStringLiteral("Step 2")));
    EXPECT_EQ(ListTexts(redo), (QStringList{"Step 2", "Step 3"}));
    // With no row chosen, the label counts the first row, hence 1.
    EXPECT_EQ(redo.GetLabelText(), QStringLiteral("Redo 1 action(s)"));

    // Filling again replaces the list.
    m_document->Redo();
    redo.SetHistory(*GetHistory());
    EXPECT_EQ(ListTexts(redo), QStringList{"Step 3"});
}

TEST_F(HistoryToolButtonFixture, ChoosingAStepHidesTheMenuAndReportsItsRow)
{
    hl::gui::HistoryToolButton button(0, &m_undo, [this] { return GetHistory(); }, &m_window);
    EXPECT_EQ(button.defaultAction(), &m_undo);
    EXPECT_EQ(button.popupMode(), QToolButton::MenuButtonPopup);
    QSignalSpy clicked(&button, &hl::gui::HistoryToolButton::ListClicked);
    m_window.show();
    // Opening the menu fills the list through the callback; SetHistory is not called here.
    button.menu()->popup(button.mapToGlobal(QPoint(0, button.height())));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(button.menu()));
    QListWidget* list = button.GetHistoryList()->GetList();
    ASSERT_GE(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Step 3"));
    EXPECT_TRUE(button.menu()->grab().save(hl::gui::test::GetTestArtifactsFolder() + "/history_undo_list.png"));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    ASSERT_EQ(clicked.count(), 1);
    // The signal carries the row, counted from 0, while the label counts actions: row 2 means 2 +
    // 1 = 3 steps.
    EXPECT_EQ(clicked.front().front().toInt(), 2);
    EXPECT_EQ(button.GetHistoryList()->GetLabelText(), QStringLiteral("Undo 3 action(s)"));
    EXPECT_FALSE(button.menu()->isVisible());

    // Opened again after an undo, the list shows what is left.
    m_document->Undo();
    button.menu()->popup(button.mapToGlobal(QPoint(0, button.height())));
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Step 2"));
    button.menu()->hide();
}

TEST_F(HistoryToolButtonFixture, RedoButtonWithoutDocumentShowsAnEmptyListAndFollowsItsCommand)
{
    hl::gui::HistoryToolButton button(1, &m_redo, [] { return nullptr; }, &m_window);
    m_document->Undo();
    // Filled by hand with one step, so that the empty list after the popup proves that a null
    // history clears old entries.
    button.GetHistoryList()->SetHistory(*GetHistory());
    ASSERT_EQ(button.GetHistoryList()->GetList()->count(), 1);
    button.menu()->popup(QPoint(0, 0));
    EXPECT_EQ(button.GetHistoryList()->GetList()->count(), 0);
    EXPECT_EQ(button.GetHistoryList()->GetLabelText(), QStringLiteral("Redo 0 action(s)"));
    button.menu()->hide();

    // The button is never enabled or disabled itself; its state comes from the default action.
    m_redo.setEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    m_redo.setEnabled(true);
    EXPECT_TRUE(button.isEnabled());
    QSignalSpy triggered(&m_redo, &QAction::triggered);
    button.click();
    EXPECT_EQ(triggered.count(), 1);
}

} // namespace
