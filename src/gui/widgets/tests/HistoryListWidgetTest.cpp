/*
 * Checks the undo and redo lists against real histories, built by committing named changes to a
 * sample document and undoing them. The fixture owns the document, and the tests hand its history
 * to a list widget, then compare row texts, selection, label and the clicked row. The widget's
 * constructor argument picks the direction: 0 lists steps to undo, 1 steps to redo.
 */
#include "ShellTestApplication.h"

#include "gui/widgets/HistoryListWidget.h"

#include "SampleProject.h"
#include "serialization/StateManager.h"

#include <boost/uuid/nil_generator.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A project whose history the test writes step by step.
class HistoryListFixture : public ::testing::Test {
protected:
    HistoryListFixture()
    {
        hl::gui::test::EnsureShellTestApplication();
        hl::domain::test::RegisterClasses();
        m_document = std::make_unique<hl::domain::test::Document>();
    }

    // The step name is also the new project name, so steps with different names make real changes
    // and the list rows can be compared with the names given here.
    void Commit(const std::string& step)
    {
        m_document->Edit(step, [&] { m_document->GetProject().SetName(step); });
    }

    const hl::serialization::HistoryManager& History() { return m_document->GetManager().GetHistoryManager(); }

    static QStringList HistoryTexts(const hl::gui::HistoryListWidget& widget)
    {
        QStringList texts;
        for (int row = 0; row < widget.GetList()->count(); ++row) {
            texts.append(widget.GetList()->item(row)->text());
        }
        return texts;
    }

    // Sends the move straight to the viewport, where an item view receives its mouse events, with
    // no button held. The point is in viewport coordinates, the same as those of visualItemRect.
    static void PointAt(hl::gui::HistoryListWidget& widget, const QPoint& point)
    {
        QMouseEvent move(QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget.GetList()->viewport(), &move);
    }

    std::unique_ptr<hl::domain::test::Document> m_document;
};

TEST_F(HistoryListFixture, ListsFollowThePathToTheHeadAndTheLastBranchAfterIt)
{
    // Each step commits a change of that name, or undoes one.
    const struct {
        const char* name;
        QStringList steps;
        QStringList undo;
        QStringList redo;
    } cases[] = {
        {"the first step", {}, {"New project"}, {}},
        {"three commits", {"A", "B", "C"}, {"C", "B", "A", "New project"}, {}},
        {"two undone", {"A", "B", "C", "undo", "undo"}, {"A", "New project"}, {"B", "C"}},
        {"a second branch", {"A", "B", "C", "undo", "undo", "D", "undo"}, {"A", "New project"}, {"D"}},
    };
    for (const auto& each : cases) {
        // A new document per case keeps the steps of the case before out of the lists.
        m_document = std::make_unique<hl::domain::test::Document>();
        for (const QString& step : each.steps) {
            if (step == QLatin1String("undo")) {
                m_document->Undo();
            } else {
                Commit(step.toStdString());
            }
        }
        hl::gui::HistoryListWidget undo(0);
        hl::gui::HistoryListWidget redo(1);
        undo.SetHistory(History());
        redo.SetHistory(History());
        // Undo rows run from the newest step back, redo rows from the next step onwards. In the
        // last case the head is back at A, which has the branches B, C and D; only D, the later
        // one, is offered for redo.
        EXPECT_EQ(HistoryTexts(undo), each.undo) << each.name;
        EXPECT_EQ(HistoryTexts(redo), each.redo) << each.name;
    }
}

TEST_F(HistoryListFixture, TheInitialStateAloneGivesTwoEmptyLists)
{
    // A bare manager has no step yet, unlike the sample document, whose history already starts
    // with "New project".
    const hl::serialization::StateManager manager(boost::uuids::nil_uuid(), false);
    hl::gui::HistoryListWidget undo(0);
    hl::gui::HistoryListWidget redo(1);
    undo.SetHistory(manager.GetHistoryManager());
    redo.SetHistory(manager.GetHistoryManager());
    EXPECT_EQ(undo.GetList()->count(), 0);
    EXPECT_EQ(redo.GetList()->count(), 0);
    EXPECT_EQ(undo.GetLabelText(), QStringLiteral("Undo 0 action(s)"));
}

TEST_F(HistoryListFixture, PointingSelectsTheStepsDownToThePointerAndAClickTellsTheRow)
{
    Commit("A");
    Commit("B");
    Commit("C");
    hl::gui::HistoryListWidget widget(0);
    widget.SetHistory(History());
    widget.resize(200, 200);
    widget.show();
    // The row rectangles used below need a list that is laid out and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    hl::gui::ListWidget* list = widget.GetList();
    EXPECT_EQ(widget.GetLabelText(), QStringLiteral("Undo 1 action(s)"));

    // Row 1 is the second step, so rows 0 and 1 become selected and the label goes from 1 to 2.
    PointAt(widget, list->visualItemRect(list->item(1)).center());
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_FALSE(list->item(2)->isSelected());
    EXPECT_EQ(widget.GetLabelText(), QStringLiteral("Undo 2 action(s)"));
    EXPECT_TRUE(widget.grab().save(hl::gui::test::GetTestArtifactsFolder() + "/history_list_pointing.png"));

    // Below the last step the selection stays.
    PointAt(widget, QPoint(5, list->visualItemRect(list->item(2)).bottom() + 40));
    EXPECT_EQ(widget.GetLabelText(), QStringLiteral("Undo 2 action(s)"));

    QSignalSpy clicked(&widget, &hl::gui::HistoryListWidget::Clicked);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_EQ(clicked.count(), 1);
    // The signal carries the row counted from 0: row 1 here stands for two steps to undo.
    EXPECT_EQ(clicked.front().front().toInt(), 1);
}

TEST_F(HistoryListFixture, RedoLabelCountsRedoSteps)
{
    Commit("A");
    Commit("B");
    m_document->Undo();
    m_document->Undo();
    hl::gui::HistoryListWidget widget(1);
    widget.SetHistory(History());
    // The given row is included, so 1 selects rows 0 and 1 and the label counts two.
    widget.GetList()->SelectUpTo(1);
    EXPECT_EQ(widget.GetLabelText(), QStringLiteral("Redo 2 action(s)"));
}

} // namespace
