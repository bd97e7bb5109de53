/*
 * Lists the tasks in collator order with their original quantity and an editable share, given
 * either as a quantity or as a percentage. OnItemChanged keeps those two cells in step, whichever
 * the user edits. On OK, accept first checks the percentages of all rows and then splits the tasks
 * inside one transaction. The percentage cell alone decides the split; the split quantity is just
 * another way of entering it.
 */
#include "gui/dialogs/SplitByPercentageDialog.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/InputRefusal.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/widgets/CellValues.h"
#include "gui/widgets/StandardItemModel.h"
#include "gui/widgets/TableWidget.h"

#include "domain/Task.h"
#include "domain/Value.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <vector>

namespace hl::gui {

namespace {

// The cell holds the ratio, not the percent number: 0.5 stands for 50%. Without a value the cell
// has no number, which accept takes as nothing to split.
QVariant MakePercentageCell(std::optional<double> ratio)
{
    NumberItem item;
    item.value = ratio;
    item.type = NumberItem::Percentage;
    item.decimals = -1;
    return QVariant::fromValue(item);
}

QVariant MakeQuantityCell(std::optional<double> amount, const QString& unit)
{
    NumberItem item;
    item.value = amount;
    item.type = NumberItem::Quantity;
    item.decimals = -1;
    item.unit = unit;
    return QVariant::fromValue(item);
}

// The value of a quantity that can be divided by: above 0.
std::optional<double> GetDivisibleQuantity(const domain::Task& task)
{
    const std::optional<double> quantity = task.GetQuantity();
    return quantity && *quantity > 0.0 ? quantity : std::nullopt;
}

} // namespace

SplitByPercentageDialog::SplitByPercentageDialog(const domain::TaskSet& tasks, QWidget* parent)
    : DialogBase<QDialog>(tr("Split Tasks by Percentage"), parent)
    , m_table(new TableWidget(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    // The set is copied into a vector because it has to be sorted by the collator before rows are
    // assigned.
    std::vector<domain::Task*> sorted(tasks.begin(), tasks.end());
    const Collator collator;
    std::sort(sorted.begin(), sorted.end(),
        [&collator](const domain::Task* a, const domain::Task* b) { return collator.Compare(a, b) < 0; });

    m_table->SetColumnCount(4);
    m_table->SetHorizontalHeaderLabels(
        {tr("Task"), tr("Original quantity"), tr("Split quantity"), tr("Split percentage")});
    {
        // Keeps the table silent while rows are filled, since half-filled rows are no user edits.
        const QSignalBlocker blocker(m_table);
        m_table->SetRowCount(static_cast<int>(sorted.size()));
        for (int row = 0; row < static_cast<int>(sorted.size()); ++row) {
            const domain::Task& task = *sorted[static_cast<std::size_t>(row)];
            const domain::Quantity original = task.get_quantity_u();
            const QString unit = QString::fromStdString(original.GetUnit());
            const std::optional<double> divisible = GetDivisibleQuantity(task);
            m_table->SetData(row, TaskColumn, QString::fromStdString(task.GetName()));
            // The task itself travels with the row under UserRole. accept reads it back from
            // there, so the row number never has to match the sorted vector, which is gone by
            // then.
            m_table->SetData(row, TaskColumn, &task, Qt::UserRole);
            m_table->SetData(row, OriginalColumn, ToQVariant(domain::Value(original)));
            // A task without a quantity to divide shows no share at all.
            m_table->SetData(row, SplitQuantityColumn,
                MakeQuantityCell(divisible ? std::optional<double>(*divisible * 0.5) : std::nullopt, unit));
            m_table->SetData(
                row, PercentageColumn, MakePercentageCell(divisible ? std::optional<double>(0.5) : std::nullopt));
            m_table->SetEditable(row, TaskColumn, false);
            m_table->SetEditable(row, OriginalColumn, false);
            // Without a quantity above 0 neither share can be computed from the other, so both
            // cells are locked. For such a row OnItemChanged would return early as well.
            m_table->SetEditable(row, SplitQuantityColumn, divisible.has_value());
            m_table->SetEditable(row, PercentageColumn, divisible.has_value());
        }
    }
    m_table->resizeColumnsToContents();
    // Connected only after the initial fill, so the starting shares of one half are not
    // recomputed.
    connect(m_table, &TableWidget::ItemChanged, this, &SplitByPercentageDialog::OnItemChanged);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &SplitByPercentageDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &SplitByPercentageDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(m_buttons);
}

// Recomputes the partner of the edited cell from the original quantity. With an original of 8,
// entering a split quantity of 2 gives 25%, and entering 75% gives a split quantity of 6. Values
// outside 0% to 100% are still converted here; the range is checked in accept.
void SplitByPercentageDialog::OnItemChanged(int row, int column)
{
    // Writing the partner cell can raise ItemChanged again. The flag stops that second call, which
    // would otherwise overwrite the cell the user has just edited.
    if (m_updating || (column != SplitQuantityColumn && column != PercentageColumn)) {
        return;
    }
    const std::optional<double> original = ToOptionalNumber(m_table->GetData(row, OriginalColumn));
    // Guards the division below. Written as a negation so that a NaN is turned away along with 0
    // and negative quantities.
    if (!original || !(*original > 0.0)) {
        return;
    }
    m_updating = true;
    if (column == SplitQuantityColumn) {
        const std::optional<double> split = ToOptionalNumber(m_table->GetData(row, SplitQuantityColumn));
        // An edited cell that holds no number empties its partner too, so the row never shows a
        // share that belongs to an earlier entry.
        m_table->SetData(row, PercentageColumn,
            MakePercentageCell(split ? std::optional<double>(*split / *original) : std::nullopt));
    } else {
        const std::optional<double> ratio = ToOptionalNumber(m_table->GetData(row, PercentageColumn));
        // Read again as a NumberItem for its unit, so the recomputed split quantity carries the
        // same unit as the original.
        const NumberItem originalItem = m_table->GetData(row, OriginalColumn).value<NumberItem>();
        m_table->SetData(row, SplitQuantityColumn,
            MakeQuantityCell(ratio ? std::optional<double>(*original * *ratio) : std::nullopt, originalItem.unit));
    }
    m_updating = false;
}

void SplitByPercentageDialog::accept()
{
    // A share beyond the whole quantity is refused before anything is split;
    // 0% and 100% leave their task as it is.
    for (int row = 0; row < m_table->GetRowCount(); ++row) {
        const std::optional<double> ratio = ToOptionalNumber(m_table->GetData(row, PercentageColumn));
        // The limits are ratios and both ends are allowed: 1.0 passes, 1.2 is refused. An empty
        // percentage passes as well, since its row is skipped later.
        if (ratio && (*ratio < 0.0 || *ratio > 1.0)) {
            // Moves to the refused cell first, so the message and the selection point at the same
            // row.
            m_table->setCurrentIndex(m_table->GetModel()->index(row, PercentageColumn));
            RefuseField(m_table, m_table->GetData(row, TaskColumn).toString(),
                tr("%1 is not from 0% to 100%").arg(ToPercentage(*ratio)));
        }
    }
    // One transaction covers the splits of all rows, so they are committed together under a single
    // description.
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (int row = 0; row < m_table->GetRowCount(); ++row) {
        auto* task = dynamic_cast<domain::Task*>(ToObject(m_table->GetData(row, TaskColumn, Qt::UserRole)));
        const std::optional<double> ratio = ToOptionalNumber(m_table->GetData(row, PercentageColumn));
        // The quantity is asked of the task again rather than read from the table, so a split runs
        // only for a task that has an amount above 0 and a percentage entered.
        if (task && ratio && GetDivisibleQuantity(*task)) {
            task->SplitByPercentage(*ratio);
        }
    }
    transaction->Commit(tr("Split quantities by percentage"));
    // Calls the base class directly, since the dialog may close only after the commit.
    QDialog::accept();
}

} // namespace hl::gui
