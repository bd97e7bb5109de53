/*
 * Checks the dialog that splits a share of each task's quantity off into a new task over the same
 * stations. Tests write numbers into the table as an edit would, read the dependent cells back,
 * then accept and look at the project's tasks. Split quantity and percentage are two views of one
 * value, tied together by the original quantity, so a task without a quantity has neither.
 * Accepting applies all rows as one undo step.
 */
#include "TaskDialogTestSupport.h"

#include "gui/dialogs/SplitByPercentageDialog.h"
#include "gui/framework/Conversions.h"
#include "gui/widgets/TableWidget.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "serialization/ObjectFactory.h"

namespace {

namespace test = hl::gui::test;
using hl::domain::Task;
using hl::gui::NumberItem;
using hl::gui::SplitByPercentageDialog;

class SplitByPercentageDialogTest : public test::TaskDialogTest {
protected:
    // Finds the row by the task object kept in the task column, not by the order in which tasks
    // were passed, because the table sorts by name. Returns -1 when no row holds the task.
    static int RowOf(const SplitByPercentageDialog& dialog, const Task& task)
    {
        const hl::gui::TableWidget& table = *dialog.GetTable();
        for (int row = 0; row < table.GetRowCount(); ++row) {
            if (hl::gui::ToObject(table.GetData(row, SplitByPercentageDialog::TaskColumn, Qt::UserRole)) == &task) {
                return row;
            }
        }
        return -1;
    }
    // An empty result means the cell shows no number, which is different from a share of zero.
    static std::optional<double> Cell(const SplitByPercentageDialog& dialog, int row, int column)
    {
        return NumberOf(dialog.GetTable()->GetData(row, column));
    }
};

TEST_F(SplitByPercentageDialogTest, QuantityAndPercentageFollowEachOther)
{
    // The quantity is the length times a rate per metre, which is 1 unless given, so 120 m make
    // 120 m3.
    Task* task = AddTask("Cut", *Sample().rock, *Sample().road, 0.0, 120.0);
    SplitByPercentageDialog dialog({task}, nullptr);
    hl::gui::TableWidget& table = *dialog.GetTable();
    ASSERT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetString(0, SplitByPercentageDialog::TaskColumn), "Cut");
    EXPECT_EQ(Cell(dialog, 0, SplitByPercentageDialog::OriginalColumn), 120.0);
    // A fresh row proposes half: 60 of 120. The percentage is held as the fraction 0.5, and its
    // number type marks it as a percentage.
    EXPECT_EQ(Cell(dialog, 0, SplitByPercentageDialog::SplitQuantityColumn), 60.0);
    EXPECT_EQ(Cell(dialog, 0, SplitByPercentageDialog::PercentageColumn), 0.5);
    EXPECT_EQ(table.GetData(0, SplitByPercentageDialog::PercentageColumn).value<NumberItem>().type,
        NumberItem::Percentage);
    EXPECT_FALSE(table.IsEditable(0, SplitByPercentageDialog::OriginalColumn));
    EXPECT_TRUE(table.IsEditable(0, SplitByPercentageDialog::PercentageColumn));

    table.SetData(0, SplitByPercentageDialog::SplitQuantityColumn, MakeNumber(30.0, NumberItem::Quantity, "m3"));
    // 30 of 120 is 0.25; in the other direction, 0.1 of 120 gives 12.
    EXPECT_DOUBLE_EQ(*Cell(dialog, 0, SplitByPercentageDialog::PercentageColumn), 0.25);
    table.SetData(0, SplitByPercentageDialog::PercentageColumn, MakeNumber(0.1, NumberItem::Percentage));
    EXPECT_DOUBLE_EQ(*Cell(dialog, 0, SplitByPercentageDialog::SplitQuantityColumn), 12.0);
    // The quantity worked out from the percentage has to carry the task's unit along with the
    // number.
    EXPECT_EQ(table.GetData(0, SplitByPercentageDialog::SplitQuantityColumn).value<NumberItem>().unit, "m3");
    test::SaveScreenshot(dialog, QStringLiteral("SplitByPercentageDialog"));
}

TEST_F(SplitByPercentageDialogTest, OkSplitsEveryRowByItsOwnShareInOneStep)
{
    // 100 m at 2 per metre make 200, so a quarter splits off 50 and leaves 150. The other two
    // tasks hold 100 each.
    Task* quarter = AddTask("A quarter", *Sample().rock, *Sample().road, 0.0, 100.0, 2.0);
    Task* whole = AddTask("B whole", *Sample().rock, *Sample().road, 100.0, 200.0);
    Task* none = AddTask("C none", *Sample().rock, *Sample().road, 200.0, 300.0);
    SplitByPercentageDialog dialog({quarter, whole, none}, nullptr);
    hl::gui::TableWidget& table = *dialog.GetTable();
    EXPECT_EQ(RowOf(dialog, *quarter), 0) << "by name";
    EXPECT_EQ(RowOf(dialog, *none), 2);
    table.SetData(RowOf(dialog, *quarter), SplitByPercentageDialog::PercentageColumn,
        MakeNumber(0.25, NumberItem::Percentage));
    table.SetData(RowOf(dialog, *whole), SplitByPercentageDialog::PercentageColumn,
        MakeNumber(1.0, NumberItem::Percentage));
    table.SetData(RowOf(dialog, *none), SplitByPercentageDialog::PercentageColumn,
        MakeNumber(0.0, NumberItem::Percentage));
    const std::size_t before = Project().GetTasks(true).size();
    dialog.accept();
    EXPECT_EQ(LastStep(), "Split quantities by percentage");
    // A share of one or of zero would leave an empty task on one side, so neither makes a new task
    // and both keep their 100.
    ASSERT_EQ(Project().GetTasks(true).size(), before + 1) << "only the quarter is split";
    EXPECT_DOUBLE_EQ(quarter->GetQuantity().value_or(0.0), 150.0);
    const std::vector<Task*> onRoad = TasksOn(*Sample().road);
    // The new task takes over the name, so it is told from the original by its address.
    const auto copy = std::find_if(onRoad.begin(), onRoad.end(),
        [quarter](const Task* task) { return task != quarter && task->name() == "A quarter"; });
    ASSERT_NE(copy, onRoad.end());
    EXPECT_DOUBLE_EQ((*copy)->GetQuantity().value_or(0.0), 50.0);
    EXPECT_EQ((*copy)->GetStartStation(), 0.0);
    EXPECT_EQ((*copy)->GetEndStation(), 100.0) << "over the same stations";
    EXPECT_DOUBLE_EQ(whole->GetQuantity().value_or(0.0), 100.0);
    EXPECT_DOUBLE_EQ(none->GetQuantity().value_or(0.0), 100.0);
}

TEST_F(SplitByPercentageDialogTest, ATaskWithoutQuantityHasNoShareAndStaysWhole)
{
    // Two ways to have no quantity: a rate of zero over 100 m, and a task given neither stations
    // nor quantity.
    Task* zero = AddTask("Zero", *Sample().rock, *Sample().road, 0.0, 100.0, 0.0);
    Task* unset = nullptr;
    m_document.Edit(QStringLiteral("Unset"), [&] {
        unset = hl::serialization::Create<Task>(*Project().rootTask(), Sample().rock, Sample().road);
        unset->SetName("Unset");
    });
    SplitByPercentageDialog dialog({zero, unset}, nullptr);
    hl::gui::TableWidget& table = *dialog.GetTable();
    for (const Task* task : {zero, unset}) {
        const int row = RowOf(dialog, *task);
        // Dividing by the quantity is impossible here, so the cell stays empty rather than showing
        // 0, and it cannot be edited.
        EXPECT_FALSE(Cell(dialog, row, SplitByPercentageDialog::PercentageColumn).has_value()) << task->name();
        EXPECT_FALSE(Cell(dialog, row, SplitByPercentageDialog::SplitQuantityColumn).has_value());
        EXPECT_FALSE(table.IsEditable(row, SplitByPercentageDialog::PercentageColumn));
        // A value written anyway divides by nothing and splits nothing.
        table.SetData(row, SplitByPercentageDialog::SplitQuantityColumn, MakeNumber(10.0, NumberItem::Quantity));
        EXPECT_FALSE(Cell(dialog, row, SplitByPercentageDialog::PercentageColumn).has_value());
    }
    const std::size_t before = Project().GetTasks(true).size();
    dialog.accept();
    // The split quantity of 10 written into both rows above must not bring about a split when the
    // dialog is accepted.
    EXPECT_EQ(Project().GetTasks(true).size(), before);
}

} // namespace
