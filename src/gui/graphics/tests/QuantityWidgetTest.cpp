/*
 * These tests run the quantity panel against a sample document, in its two forms: the editable
 * table of one leaf task's intervals and the read-only summary by location and material. Edits go
 * in as cell values, typed text or the delete signal, and are judged by the task's intervals, the
 * undo count and the warnings shown. The panel refills itself later from the event loop, so tests
 * process events before they read it again. The fixture supplies the document, the tasks and the
 * helpers for showing and typing.
 */
#include "GraphicalViewTestSupport.h"
#include "PanelTestHost.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/InputRefusal.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/QuantityWidget.h"
#include "gui/widgets/StandardItemModel.h"

#include "domain/Task.h"
#include "presentation/Filter.h"
#include "presentation/ObjectFilter.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <QAction>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::domain::Task;
using hl::gui::QuantityWidget;
using Interval = std::tuple<double, double, double>;

// The panel with its context menu in reach.
class QuantityPanel : public QuantityWidget {
public:
    using QuantityWidget::QuantityWidget;
    using QuantityWidget::MakeContextMenu;

    // Builds a fresh menu on each call, so the answer fits what the panel shows at that moment,
    // and looks for the action by its visible text.
    bool OffersDelete()
    {
        const std::unique_ptr<QMenu> menu = MakeContextMenu();
        for (const QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("Delete")) {
                return true;
            }
        }
        return false;
    }
};

// Each interval of the task with its total amount.
std::vector<Interval> GetIntervals(const Task& task)
{
    std::vector<Interval> intervals;
    // The task stores an amount per length unit, while the panel shows totals. An interval from
    // 100 to 150 with a density of 2 comes out as 50 * 2 = 100.
    for (const auto& [interval, density] : task.GetIntervals()) {
        intervals.emplace_back(interval.lower(), interval.upper(), (interval.upper() - interval.lower()) * density);
    }
    return intervals;
}

// A cell that holds no NumberItem gives a default one, as QVariant does. The tests dereference the
// value unchecked, so they ask only for cells that should be filled.
hl::gui::NumberItem GetNumber(const QuantityWidget& panel, int row, int column)
{
    return panel.GetData(row, column).value<hl::gui::NumberItem>();
}

// Every test gets its own document, so undo counts and tasks don't carry over from one to the
// next.
class QuantityWidgetTest : public ::testing::Test {
protected:
    // The body runs after the members are set up, so the application and the document exist by
    // then, and the types are registered before a test builds its first panel.
    QuantityWidgetTest() { hl::gui::RegisterCustomTypes(); }

    hl::domain::Project& GetProject() { return m_document.GetProject(); }
    const hl::domain::test::SampleProject& GetSample() const { return m_document.GetSample(); }

    // A leaf task with [0, 100) holding 500 and [100, 150) holding 100.
    Task* AddLeafTask()
    {
        Task* task = nullptr;
        m_document.Edit(QStringLiteral("Add task"), [&] {
            // The two calls take different measures: the last argument here is an amount per
            // length unit, 100 * 5 = 500, while Add() below takes the total of 100 for its 50
            // units.
            task = hl::domain::test::AddSampleTask(GetProject(), *GetSample().rock, *GetSample().sectionA, 0, 100, 5);
            task->Add(100, 150, 100, false);
        });
        return task;
    }

    // A sum task over two leaf tasks of 100 each.
    Task* AddSumTask(Task** first = nullptr, Task** second = nullptr)
    {
        // Creating the two tasks under this one is what makes it a sum task. They differ in both
        // material and location, rock on Section A and fill on Section B, so a summary has to keep
        // them in separate rows and columns.
        Task* sum = nullptr;
        m_document.Edit(QStringLiteral("Add sum task"), [&] {
            sum = hl::serialization::Create<Task>(GetProject());
            sum->SetName("Sum");
            Task* a = hl::serialization::Create<Task>(*sum, GetSample().rock, GetSample().sectionA);
            a->Add(0, 10, 100, false);
            Task* b = hl::serialization::Create<Task>(*sum, GetSample().fill, GetSample().sectionB);
            b->Add(0, 10, 100, false);
            // Both out parameters are optional, as some tests need only the sum or one of its
            // tasks.
            if (first) {
                *first = a;
            }
            if (second) {
                *second = b;
            }
        });
        return sum;
    }

    // Shows the widget and waits until it is on screen, then lets pending updates run so that the
    // table is filled. A failed ASSERT leaves only this function, not the test that called it.
    static void Show(QWidget& widget)
    {
        widget.resize(520, 240);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        QCoreApplication::processEvents();
    }

    // Types the value into the cell as its editor would.
    static void Type(QuantityWidget& panel, int row, int column, const QVariant& value)
    {
        // The value goes straight to the model, so no editor gets to refuse it first, and even a
        // cell that offers no editing can be tried this way.
        panel.GetModel()->setData(panel.GetModel()->index(row, column), value, Qt::EditRole);
        QCoreApplication::processEvents();
    }

    // Declared before the document, so that the application is there when the document is built.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
};

// The totals come from different densities, 5 and 2 per unit, so a panel that showed the density
// would fail here.
TEST_F(QuantityWidgetTest, ALeafTaskShowsItsIntervalsWithTotalsAndAnEmptyRow)
{
    Task* task = AddLeafTask();
    test::PanelTestHost host;
    auto& panel = host.AddPanel<QuantityPanel>(task, true);
    Show(host);
    // Two intervals and the empty row at the end, which holds no data but can be edited to add an
    // interval.
    ASSERT_EQ(panel.GetRowCount(), 3);
    const std::vector<std::vector<double>> expected {{0, 100, 500}, {100, 150, 100}};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_DOUBLE_EQ(*GetNumber(panel, row, column).value, expected[row][column]) << row << "," << column;
        }
        EXPECT_EQ(GetNumber(panel, row, 0).unit, QStringLiteral("m"));
        EXPECT_EQ(GetNumber(panel, row, 2).unit, QStringLiteral("m3"));
    }
    EXPECT_FALSE(panel.GetData(2, 0).isValid());
    EXPECT_TRUE(panel.IsEditable(2, 2));
    EXPECT_EQ(panel.GetModel()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Quantity"));
    EXPECT_TRUE(panel.OffersDelete());
    test::SaveScreenshot(host, QStringLiteral("quantity-intervals"));
}

// Each case starts from the same two intervals, changes one cell and is undone before the next, so
// the expected lists don't build on each other.
TEST_F(QuantityWidgetTest, EachCellEditReplacesOneIntervalInOneStepThatUndoRestores)
{
    struct Case {
        const char* name;
        int row;
        int column;
        double value;
        std::vector<Interval> expected;
    };
    // An amount alone starts where the last interval ends and gets one length unit, 150 to 151; a
    // start alone gets one unit as well, with an amount of 0. Moving the end from 150 to 120 keeps
    // the total of 100, so the density rises from 2 to 5.
    const std::vector<Case> cases {
        {"amount in the empty row", 2, 2, 40, {{0, 100, 500}, {100, 150, 100}, {150, 151, 40}}},
        {"start alone in the empty row", 2, 0, 200, {{0, 100, 500}, {100, 150, 100}, {200, 201, 0}}},
        {"shorter end keeps the amount", 1, 1, 120, {{0, 100, 500}, {100, 120, 100}}},
        {"end inside the first length unit is kept as typed", 1, 1, 100.5, {{0, 100, 500}, {100, 100.5, 100}}},
    };
    Task* task = AddLeafTask();
    const std::vector<Interval> before = GetIntervals(*task);
    QuantityPanel panel(task, true, nullptr);
    Show(panel);
    for (const Case& edit : cases) {
        SCOPED_TRACE(edit.name);
        const int steps = m_document.GetUndoCount();
        Type(panel, edit.row, edit.column, edit.value);
        EXPECT_TRUE(test::TakeMessageBoxTexts().empty());
        EXPECT_EQ(GetIntervals(*task), edit.expected);
        // One edit is one step even though an interval is replaced; with more, the single undo
        // below would restore only part of it.
        EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
        m_document.GetDocument().Undo();
        EXPECT_EQ(GetIntervals(*task), before);
        // The undo went to the document directly. The panel has to be refilled before the next
        // case, as the cases count on row 2 being the empty row, and the first one has just put an
        // interval there.
        panel.ScheduleUpdate();
        QCoreApplication::processEvents();
    }
}

// Each refusal has to leave four things: one warning with the exact text, the same intervals, no
// new undo step and the old value back in the cell.
TEST_F(QuantityWidgetTest, RefusedEditsWarnAndLeaveTheTaskUnchanged)
{
    // Cell, typed value, warning, the cell's value after the refill.
    const std::vector<std::tuple<int, int, double, QString, double>> cases {
        {0, 2, -5, QStringLiteral("Value can't be negative"), 500},
        {1, 0, 50, QStringLiteral("Quantities can't intersect"), 100},
        // An end before its start is refused, not moved after it.
        {1, 1, 50, QStringLiteral("End station 50 is not after start station 100"), 150},
        {1, 0, 160, QStringLiteral("End station 150 is not after start station 160"), 100},
        {1, 1, 100, QStringLiteral("End station 100 is not after start station 100"), 150},
    };
    Task* task = AddLeafTask();
    const std::vector<Interval> before = GetIntervals(*task);
    QuantityPanel panel(task, true, nullptr);
    Show(panel);
    // A start of 50 would give 50 to 150 and run into the interval that ends at 100. An end of 100
    // equals the start and is refused too, since an interval may not be empty.
    for (const auto& [row, column, value, message, shown] : cases) {
        SCOPED_TRACE(message.toStdString());
        const int steps = m_document.GetUndoCount();
        Type(panel, row, column, value);
        EXPECT_EQ(test::TakeMessageBoxTexts(), std::vector<QString> {message});
        EXPECT_EQ(GetIntervals(*task), before);
        EXPECT_EQ(m_document.GetUndoCount(), steps);
        QCoreApplication::processEvents();
        // The refused value must not stay on show: typing -5 over the 500 brings the 500 back.
        EXPECT_DOUBLE_EQ(*GetNumber(panel, row, column).value, shown);
    }
}

// Row 1 is the one from 100 to 150, so neither of its stations is 0 and a cleared one taken as
// zero would show.
TEST_F(QuantityWidgetTest, AClearedStationIsRefusedNotTakenAsZero)
{
    Task* task = AddLeafTask();
    const std::vector<Interval> before = GetIntervals(*task);
    QuantityPanel panel(task, true, nullptr);
    Show(panel);
    for (const int column : {0, 1}) {
        SCOPED_TRACE(column);
        const int steps = m_document.GetUndoCount();
        // Starts from the cell's own item and takes out only the number, so what arrives is a
        // NumberItem without a value rather than an invalid QVariant.
        hl::gui::NumberItem cleared = GetNumber(panel, 1, column);
        cleared.value.reset();
        Type(panel, 1, column, QVariant::fromValue(cleared));
        const std::vector<QString> messages = test::TakeMessageBoxTexts();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].startsWith(column == 0 ? "Start station is needed" : "End station is needed"))
            << messages[0].toStdString();
        EXPECT_EQ(GetIntervals(*task), before);
        EXPECT_EQ(m_document.GetUndoCount(), steps);
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(*GetNumber(panel, 1, column).value, column == 0 ? 100 : 150);
    }
}

// Here the text goes through the real cell editor, unlike in the tests that set values on the
// model, because the refusal of the text itself is what is tested.
TEST_F(QuantityWidgetTest, TypedTextThatIsNoNumberChangesNoInterval)
{
    Task* task = AddLeafTask();
    const std::vector<Interval> before = GetIntervals(*task);
    QuantityPanel panel(task, true, nullptr);
    Show(panel);
    const int steps = m_document.GetUndoCount();
    for (const int column : {0, 1, 2}) {
        // The texts fail in different ways: "nan" is a word that number parsers may accept, and
        // 1e999 is well formed but beyond the range of a double, which ends near 1.8e308.
        for (const char* text : {"abc", "nan", "1e999", "Task 1"}) {
            SCOPED_TRACE(text);
            const QModelIndex cell = panel.GetModel()->index(1, column);
            panel.setCurrentIndex(cell);
            panel.edit(cell);
            QLineEdit* line = nullptr;
            // The editor is a direct child of the viewport and holds the line edit inside it.
            // Editors of earlier rounds may not be deleted yet, so only a visible one counts.
            for (QWidget* child : panel.viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (child->isVisible()) {
                    line = child->findChild<QLineEdit*>();
                }
            }
            ASSERT_NE(line, nullptr);
            line->setText(QString::fromUtf8(text));
            // The key goes to the widget around the line edit, which is the cell's editor.
            QTest::keyClick(line->parentWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_TRUE(hl::gui::InputRefusals::GetInstance().GetLastReason().contains("is not a number"));
            // The line edit is used again after Return, so a refused text has to leave the editor
            // open; Escape then gives the text up, and the next round can open an editor of its
            // own.
            QTest::keyClick(line->parentWidget(), Qt::Key_Escape);
            QCoreApplication::processEvents();
            EXPECT_EQ(GetIntervals(*task), before);
            EXPECT_EQ(m_document.GetUndoCount(), steps);
            // A refused text is reported through InputRefusals alone, without a message box.
            EXPECT_TRUE(test::TakeMessageBoxTexts().empty());
        }
    }
}

// The undo count is taken before the panel exists, so the comparison at the end spans everything
// the panel did.
TEST_F(QuantityWidgetTest, DeletingRowsRemovesTheirSpansOnceAndCancelRestoresTheTask)
{
    Task* task = AddLeafTask();
    const std::vector<Interval> before = GetIntervals(*task);
    const int steps = m_document.GetUndoCount();
    {
        test::PanelTestHost host;
        auto& panel = host.AddPanel<QuantityPanel>(task, true);
        Show(host);
        // All three cells of row 1 are selected, yet they stand for one span, which has to be
        // removed a single time.
        panel.Select(1, 0, 1, 2);
        Q_EMIT panel.DeletePressed();
        QCoreApplication::processEvents();
        EXPECT_EQ(GetIntervals(*task), (std::vector<Interval> {{0, 100, 500}}));
        EXPECT_EQ(panel.GetRowCount(), 2);
        // With one interval left the empty row has moved up to row 1, and the new interval starts
        // at 100, where the remaining one ends.
        Type(panel, 1, 2, 40);
        EXPECT_EQ(GetIntervals(*task), (std::vector<Interval> {{0, 100, 500}, {100, 101, 40}}));
    }
    // The host goes out of scope without its edits having been accepted, which counts as
    // cancelling: both the deletion and the added amount are gone, and no undo step is left
    // behind.
    EXPECT_EQ(GetIntervals(*task), before);
    EXPECT_EQ(m_document.GetUndoCount(), steps);
}

// Selecting the sum task and selecting its two tasks have to give the same table, so both
// selections run through the same expectations.
TEST_F(QuantityWidgetTest, SumTasksAndSeveralTasksShowTheSummaryWithoutDelete)
{
    Task* first = nullptr;
    Task* second = nullptr;
    Task* sum = AddSumTask(&first, &second);
    const std::vector<hl::gui::ObjectSet> selections {{sum}, {first, second}};
    QuantityPanel panel;
    Show(panel);
    for (const hl::gui::ObjectSet& selection : selections) {
        panel.SetSelection(selection, nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(panel.GetShownTask(), nullptr);
        EXPECT_FALSE(panel.OffersDelete());
        ASSERT_EQ(panel.GetColumnCount(), 3);
        EXPECT_EQ(panel.GetModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Fill\n(m3)"));
        EXPECT_EQ(panel.GetModel()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Rock\n(m3)"));
        // Section A and Section B, planned amounts only.
        ASSERT_EQ(panel.GetRowCount(), 2);
        EXPECT_EQ(hl::gui::ToObject(panel.GetData(0, 0)), GetSample().sectionA);
        EXPECT_DOUBLE_EQ(panel.GetDouble(0, 2), 100);
        // Section A has only rock, so its fill cell is empty rather than 0.
        EXPECT_FALSE(panel.GetData(0, 1).isValid());
        EXPECT_DOUBLE_EQ(panel.GetDouble(1, 1), 100);
        EXPECT_FALSE(panel.IsEditable(0, 2));
        // Neither task has actual amounts, so each location takes a single row and its cell spans
        // no further.
        EXPECT_EQ(panel.rowSpan(0, 0), 1);

        // Edits and deletions of a summary change nothing.
        const std::vector<Interval> before = GetIntervals(*first);
        // Setting the value on the model gets past the read-only cell, so the panel itself has to
        // ignore it. The delete signal is likewise sent although the menu doesn't offer the
        // action.
        Type(panel, 0, 2, 7);
        panel.Select(0, 0, 1, 2);
        Q_EMIT panel.DeletePressed();
        QCoreApplication::processEvents();
        EXPECT_EQ(GetIntervals(*first), before);
    }
}

// One actual amount in the selection is enough to give both locations a second row, including
// Section B, which has none.
TEST_F(QuantityWidgetTest, PlannedAndActualAmountsGiveTwoRowsPerLocationWithASpannedCell)
{
    m_document.Edit(QStringLiteral("Actuals"),
        [&] { GetSample().cutTask->AddActual(0, 100, 1000, hl::date::Date(), hl::date::Date()); });
    QuantityPanel panel;
    panel.SetSelection({GetSample().cutTask, GetSample().fillTask}, nullptr);
    Show(panel);
    ASSERT_EQ(panel.GetRowCount(), 4);
    EXPECT_EQ(hl::gui::ToObject(panel.GetData(0, 0)), GetSample().sectionA);
    EXPECT_EQ(hl::gui::ToObject(panel.GetData(2, 0)), GetSample().sectionB);
    EXPECT_EQ(panel.rowSpan(0, 0), 2);
    EXPECT_EQ(panel.rowSpan(2, 0), 2);
    // 129 is Qt::AlignVCenter, 128, plus Qt::AlignLeft, 1, which sets the location in the middle
    // of its two rows.
    EXPECT_EQ(panel.GetData(0, 0, Qt::TextAlignmentRole).toInt(), 129);
    // Rock planned and actual on Section A, Fill on Section B.
    EXPECT_DOUBLE_EQ(panel.GetDouble(0, 2), 5000);
    // Planned and actual rows alternate: rows 0 and 1 are Section A with 5000 and 1000, rows 2 and
    // 3 are Section B with 5000 and 0.
    EXPECT_DOUBLE_EQ(panel.GetDouble(1, 2), 1000);
    EXPECT_DOUBLE_EQ(panel.GetDouble(2, 1), 5000);
    EXPECT_DOUBLE_EQ(panel.GetDouble(3, 1), 0);
    EXPECT_EQ(panel.GetForeground(1, 2).color(), QColor(Qt::blue));
    // The actual row is blue by its kind, even where its amount is 0.
    EXPECT_EQ(panel.GetForeground(3, 1).color(), QColor(Qt::blue));
    EXPECT_NE(panel.GetForeground(0, 2).color(), QColor(Qt::blue));
    for (int row = 0; row < 4; ++row) {
        EXPECT_FALSE(panel.IsEditable(row, 1)) << row;
    }
    test::SaveScreenshot(panel, QStringLiteral("quantity-summary-actuals"));
}

// The tasks have a location, a material and a length from 0 to 10 but a density of 0, so what is
// missing is the amount and not the tasks.
TEST_F(QuantityWidgetTest, TasksWithoutAnyAmountShowTheNoQuantitiesNote)
{
    std::vector<Task*> tasks;
    m_document.Edit(QStringLiteral("Empty tasks"), [&] {
        for (int index = 0; index < 2; ++index) {
            tasks.push_back(hl::domain::test::AddSampleTask(
                GetProject(), *GetSample().rock, *GetSample().sectionA, 0, 10, 0));
        }
    });
    QuantityPanel panel;
    panel.SetSelection({tasks[0], tasks[1]}, nullptr);
    Show(panel);
    // The note takes the place of the whole table: one cell with text and icon, and no empty row
    // to type into.
    ASSERT_EQ(panel.GetRowCount(), 1);
    EXPECT_EQ(panel.GetColumnCount(), 1);
    EXPECT_EQ(panel.GetString(0, 0), QStringLiteral("No quantities available"));
    EXPECT_FALSE(panel.GetData(0, 0, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(panel.IsEditable(0, 0));
    test::SaveScreenshot(panel, QStringLiteral("quantity-none"));
}

// Disabling has to be reversible, so the panel goes from a selection without tasks to one with a
// task, and only then loses its document.
TEST_F(QuantityWidgetTest, AMaterialAloneOrNoProjectGivesAnEmptyDisabledTable)
{
    QuantityPanel panel;
    panel.SetSelection({GetSample().rock}, nullptr);
    Show(panel);
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_EQ(panel.GetRowCount(), 0);

    panel.SetSelection({GetSample().cutTask}, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.isEnabled());
    // The current document is shared by the whole program, so it is put back at the end. The
    // checks between are EXPECTs, which don't leave the test early and skip that.
    hl::gui::SetCurrentDocument(nullptr);
    panel.ScheduleUpdate();
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_TRUE(panel.horizontalHeader()->isHidden());
    hl::gui::SetCurrentDocument(&m_document.GetDocument());
}

// The filter picks one of the two tasks below the selected sum, which leaves a single leaf task,
// and the panel then offers its intervals for editing instead of the summary.
TEST_F(QuantityWidgetTest, ASubTaskThatTheFilterLeavesOfASelectedSumTaskIsTheOneEdited)
{
    Task* first = nullptr;
    Task* sum = AddSumTask(&first);
    hl::presentation::Filter* filter = nullptr;
    m_document.Edit(QStringLiteral("Filter"), [&] {
        filter = hl::serialization::Create<hl::presentation::Filter>(
            static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
        filter->GetOrCreateFilterForClass(Task::ClassId())->SetCherry(*first, true);
    });
    QuantityPanel panel;
    panel.SetSelection({sum}, filter);
    Show(panel);
    ASSERT_EQ(panel.GetShownTask(), first);
    // The one interval of the task and the empty row; a summary would have no row to add to.
    ASSERT_EQ(panel.GetRowCount(), 2);
    Type(panel, 0, 2, 300);
    EXPECT_TRUE(test::TakeMessageBoxTexts().empty());
    EXPECT_EQ(GetIntervals(*first), (std::vector<Interval> {{0, 10, 300}}));
    EXPECT_TRUE(sum->IsSumTask());
    // The typed 300 must land in the leaf task alone. Intervals stored on the sum would stand
    // beside those of its tasks.
    EXPECT_TRUE(sum->GetStoredIntervals().empty());
}

} // namespace
