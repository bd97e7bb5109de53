/*
 * Exercises the tree that shows a baseline's stored task timings, working on a real sample
 * document and the real settings store. The fixture gives a sample task a child, builds a baseline
 * over the project, takes two tasks out of it again and opens a panel on what is left. The tests
 * then drive the panel through cell data, selection, actions and emitted signals, let queued
 * events run, and compare the tree with the baseline and with the head of the undo history.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"
#include "PanelTestDialog.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Document.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/BaselineTasksWidget.h"
#include "gui/widgets/ObjectSelectionDialog.h"

#include "domain/Baseline.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"
#include "serialization/ObjectFactory.h"
#include "serialization/StateManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSettings>
#include <QTreeWidget>

#include <memory>

namespace {

namespace test = hl::gui::test;
using hl::date::Date;
using hl::date::TimeDuration;
using hl::domain::Task;
using hl::gui::BaselineTasksWidget;
using Timing = std::pair<Date, Date>;

// gtest builds a new fixture object for each test, so document, baseline and panel start afresh,
// while QSettings outlives them.
class BaselineTasksPanel : public ::testing::Test {
protected:
    BaselineTasksPanel()
    {
        hl::gui::RegisterCustomTypes();
        // Has to happen before Open: column widths and expansion saved by an earlier test or run
        // would otherwise shape the first panel.
        QSettings().remove(QStringLiteral("BaselineTasksWidget"));
        const auto& sample = m_document.GetSample();
        m_document.Edit(QStringLiteral("Baseline"), [&] {
            m_sub = hl::serialization::Create<Task>(*sample.cutTask);
            m_sub->SetName("Sub");
            m_sub->GetProperty("startTime")->SetValue(std::any(Date(2024, 5, 8, 7)));
            m_sub->GetProperty("duration")->SetValue(std::any(TimeDuration::FromHours(8.0)));
            // The baseline is created after m_sub has its start and duration, so the timing it
            // stores is Wednesday 07:00 with eight hours, the values the first test reads back
            // from the tree.
            m_baseline = hl::serialization::Create<hl::domain::Baseline>(
                static_cast<hl::domain::Object*>(&m_document.GetProject()));
            // Only the task two levels down keeps a timing.
            m_baseline->RemoveTask(*sample.cutTask);
            m_baseline->RemoveTask(*sample.fillTask);
        });
        Open();
    }

    void Open()
    {
        // The old panel is destroyed before the new one is constructed. With the assignment alone,
        // make_unique would build the second panel while the first still existed, and reopening
        // would not be a close followed by an open.
        m_panel.reset();
        m_panel = std::make_unique<BaselineTasksWidget>(*m_baseline, nullptr);
        m_panel->resize(700, 240);
    }
    QTreeWidget& Tree() { return *m_panel->GetTree(); }
    // Walks the whole tree at whatever depth the task sits and returns null if it has no row. The
    // tests that change timings look the row up again for each access instead of keeping a pointer
    // across a rebuild. SetStart dereferences the result unchecked, so m_sub must still be in the
    // tree there.
    QTreeWidgetItem* Item(const Task* task)
    {
        for (QTreeWidgetItemIterator it(&Tree()); *it != nullptr; ++it) {
            if (BaselineTasksWidget::GetItemTask(**it) == task) {
                return *it;
            }
        }
        return nullptr;
    }
    std::string LastStep()
    {
        return m_document.GetDocument().GetStateManager().GetHistoryManager().GetHead().GetName();
    }
    void Settle() { QCoreApplication::processEvents(); }
    void SetStart(const Date& date)
    {
        // The current cell value is read and only its date replaced, so the item goes back with
        // the type and calendar that the panel gave it.
        hl::gui::WorkDateItem item = Item(m_sub)->data(BaselineTasksWidget::StartColumn, Qt::EditRole).value<hl::gui::WorkDateItem>();
        item.date = date;
        Item(m_sub)->setData(BaselineTasksWidget::StartColumn, Qt::EditRole, QVariant::fromValue(item));
        Settle();
    }

    // Members are initialised in declaration order, so the application exists before the document
    // and the panel are made. Destruction runs the other way, and the panel goes before the
    // document it shows.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    Task* m_sub = nullptr;
    hl::domain::Baseline* m_baseline = nullptr;
    std::unique_ptr<BaselineTasksWidget> m_panel;
};

TEST_F(BaselineTasksPanel, AncestorsAreGreyedAndTheRootTaskHasNoRow)
{
    const auto& sample = m_document.GetSample();
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    QTreeWidgetItem* parent = Tree().topLevelItem(0);
    EXPECT_EQ(BaselineTasksWidget::GetItemTask(*parent), sample.cutTask);
    EXPECT_EQ(parent->foreground(BaselineTasksWidget::NameColumn).color(),
        m_panel->palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_FALSE(parent->flags() & Qt::ItemIsEditable);
    // The parent is present only to give its child a place. It has no timing in the baseline, so
    // its start cell yields an invalid variant rather than a date.
    EXPECT_FALSE(parent->data(BaselineTasksWidget::StartColumn, Qt::EditRole).isValid());
    ASSERT_EQ(parent->childCount(), 1);
    QTreeWidgetItem* sub = parent->child(0);
    EXPECT_EQ(BaselineTasksWidget::GetItemTask(*sub), m_sub);
    EXPECT_TRUE(sub->flags() & Qt::ItemIsEditable);
    const auto start = sub->data(BaselineTasksWidget::StartColumn, Qt::EditRole).value<hl::gui::WorkDateItem>();
    EXPECT_EQ(start.date, Date(2024, 5, 8, 7));
    EXPECT_EQ(start.type, hl::gui::WorkDateItem::Start);
    EXPECT_EQ(start.calendar, m_sub->calendar());
    const auto duration = sub->data(BaselineTasksWidget::DurationColumn, Qt::EditRole).value<hl::gui::WorkTimeDurationItem>();
    EXPECT_EQ(duration.duration, TimeDuration::FromHours(8.0));

    // Only baseline tasks can be removed or updated.
    Tree().clearSelection();
    parent->setSelected(true);
    EXPECT_FALSE(m_panel->GetRemoveAction()->isEnabled());
    EXPECT_FALSE(m_panel->GetUpdateAction()->isEnabled());
    sub->setSelected(true);
    EXPECT_TRUE(m_panel->GetRemoveAction()->isEnabled());
    Tree().clearSelection();
    m_panel->show();
    test::SaveScreenshot(*m_panel, QStringLiteral("baseline-tasks-greyed-ancestor"));
}

// The three edits build on each other: each starts from the timing the previous one left, so their
// order matters.
TEST_F(BaselineTasksPanel, EditedTimingsStayConsistentInTheTasksCalendar)
{
    // Monday 10:00, after the stored finish: the finish follows, no duration.
    const Date monday(2024, 5, 13, 10);
    SetStart(monday);
    EXPECT_EQ(m_baseline->GetTiming(*m_sub), Timing(monday, monday));
    EXPECT_EQ(m_baseline->GetDuration(*m_sub), TimeDuration::FromSeconds(0));
    EXPECT_EQ(LastStep(), "Edit task baseline timing");

    // Ten working hours of 07:00 to 15:00 days end Tuesday 12:00.
    hl::gui::WorkTimeDurationItem duration;
    duration.duration = TimeDuration::FromHours(10.0);
    Item(m_sub)->setData(BaselineTasksWidget::DurationColumn, Qt::EditRole, QVariant::fromValue(duration));
    Settle();
    EXPECT_EQ(m_baseline->GetTiming(*m_sub), Timing(monday, Date(2024, 5, 14, 12)));

    hl::gui::WorkDateItem finish =
        Item(m_sub)->data(BaselineTasksWidget::FinishColumn, Qt::EditRole).value<hl::gui::WorkDateItem>();
    // Moving the finish keeps the start and recomputes the duration: Monday 10:00 to 15:00 gives
    // five hours and Tuesday 07:00 to 09:00 two, seven in total.
    finish.date = Date(2024, 5, 14, 9);
    Item(m_sub)->setData(BaselineTasksWidget::FinishColumn, Qt::EditRole, QVariant::fromValue(finish));
    Settle();
    EXPECT_EQ(m_baseline->GetDuration(*m_sub), TimeDuration::FromHours(7.0));
    EXPECT_EQ(Item(m_sub)->data(BaselineTasksWidget::DurationColumn, Qt::EditRole).value<hl::gui::WorkTimeDurationItem>().duration,
        TimeDuration::FromHours(7.0));
}

TEST_F(BaselineTasksPanel, OnlyTimingCellsOpenEditors)
{
    m_panel->show();
    // The signal is emitted directly, so no mouse position is involved. The two refused cells come
    // first, because once the duration cell has opened its editor IsEditing could no longer tell
    // them apart.
    Q_EMIT Tree().itemDoubleClicked(Item(m_sub), BaselineTasksWidget::NameColumn);
    EXPECT_FALSE(test::IsEditing(Tree()));
    Q_EMIT Tree().itemDoubleClicked(Tree().topLevelItem(0), BaselineTasksWidget::StartColumn);
    EXPECT_FALSE(test::IsEditing(Tree())) << "ancestors are not edited";
    Q_EMIT Tree().itemDoubleClicked(Item(m_sub), BaselineTasksWidget::DurationColumn);
    EXPECT_TRUE(test::IsEditing(Tree()));
}

TEST_F(BaselineTasksPanel, TheMenuOfAnEmptySelectionOffersOnlyAdd)
{
    const auto texts = [&] {
        QStringList entries;
        for (const QAction* action : m_panel->MakeContextMenu()->actions()) {
            entries.append(action->text());
        }
        return entries;
    };
    Tree().clearSelection();
    EXPECT_EQ(texts(), QStringList {"Add"});
    Item(m_sub)->setSelected(true);
    EXPECT_EQ(texts(), (QStringList {"Remove", "Update"}));
}

TEST_F(BaselineTasksPanel, AddingStoredTasksStoresTheirCurrentTimingAgain)
{
    const auto& sample = m_document.GetSample();
    // Moves the stored timing away from the task's own, which is still May 8. Without this, the
    // check after adding could not tell a timing stored again from one left alone.
    SetStart(Date(2024, 5, 13, 10));
    // The answer is set up before the action is triggered, since a modal dialog would hold up the
    // test inside trigger. It selects exactly two objects and deselects the rest, whatever the
    // dialog had selected on opening.
    test::AnswerNextModal<hl::gui::ObjectSelectionDialog>([&](hl::gui::ObjectSelectionDialog* dialog) {
        for (QTreeWidgetItemIterator it(dialog->GetTree()); *it != nullptr; ++it) {
            const hl::domain::Object* object = hl::gui::ObjectSelectionDialog::GetItemObject(**it);
            (*it)->setSelected(object == m_sub || object == sample.fillTask);
        }
        dialog->accept();
    });
    m_panel->GetAddAction()->trigger();
    EXPECT_EQ(LastStep(), "Edit baseline");
    EXPECT_EQ(m_baseline->GetTiming(*m_sub), Timing(m_sub->startTime(), m_sub->finishTime()));
    EXPECT_EQ(m_baseline->GetTasks().count(sample.fillTask), 1U);
    EXPECT_EQ(Tree().topLevelItemCount(), 2) << "the fill task joins at the first level";

    Tree().clearSelection();
    Item(m_sub)->setSelected(true);
    m_panel->GetRemoveAction()->trigger();
    EXPECT_EQ(m_baseline->GetTasks().count(m_sub), 0U);
    EXPECT_EQ(Item(m_sub), nullptr);
}

TEST_F(BaselineTasksPanel, WidthsAndExpansionSurviveARebuildAndReopening)
{
    m_panel->show();
    // The first layout must be finished before the widths are taken as the reference. Open gives
    // each panel the same 700 by 240 size, so the widths of the reopened panel can be compared
    // with them.
    Settle();
    const auto widths = [&] {
        std::vector<int> sizes;
        for (int section = 0; section < Tree().header()->count(); ++section) {
            sizes.push_back(Tree().header()->sectionSize(section));
        }
        return sizes;
    };
    const std::vector<int> before = widths();
    // The collapsed state differs from the expanded one that a new tree might take on by itself,
    // so finding it again after Update and after Open shows that it was carried over.
    Tree().topLevelItem(0)->setExpanded(false);
    m_panel->Update();
    EXPECT_EQ(widths(), before);
    EXPECT_FALSE(Tree().topLevelItem(0)->isExpanded());

    Open();
    m_panel->show();
    Settle();
    EXPECT_FALSE(Tree().topLevelItem(0)->isExpanded()) << "kept in the settings store";
    EXPECT_EQ(widths(), before);
}

} // namespace
