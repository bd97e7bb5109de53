/*
 * Shows a task's actuals as a table of five columns and writes edits back as one whole list.
 * Update copies the entries out of the task into m_actuals; SetCellData and DeleteRows change that
 * copy, pass it complete to the task and commit their transaction. Row numbers in the table are
 * therefore indices into m_actuals.
 */
#include "gui/panels/ActualsWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"

#include <algorithm>
#include <functional>

namespace hl::gui {

ActualsWidget::ActualsWidget(domain::Task& task, QWidget* parent)
    : KernelTableWidget({tr("Start station"), tr("End station"), tr("Amount"), tr("Start time"), tr("Finish time")},
          parent)
    , m_task(task)
{
    m_emptyLastRow = true;
}

void ActualsWidget::Update()
{
    m_actuals = m_task.actuals();
    setEnabled(!m_task.IsSumTask());
    for (int column = 0; column < 3; ++column) {
        SetColumnType(column, QMetaType::Double);
    }
    SetColumnType(3, qMetaTypeId<date::Date>());
    SetColumnType(4, qMetaTypeId<date::Date>());
    int row = 0;
    for (const auto& [start, end, amount, startTime, finishTime] : m_actuals) {
        SetData(row, 0, start);
        SetData(row, 1, end);
        SetData(row, 2, amount);
        SetData(row, 3, QVariant::fromValue(startTime));
        SetData(row, 4, QVariant::fromValue(finishTime));
        SetRowEditable(row, true);
        ++row;
    }
}

void ActualsWidget::SetCellData(int row, int /*column*/)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    const double start = GetOptionalDouble(row, 0).value_or(0.0);
    // An empty end cell takes the start plus one, so a start of 12.5 alone gives an entry from
    // 12.5 to 13.5.
    const double end = GetOptionalDouble(row, 1).value_or(start + 1);
    const double amount = GetOptionalDouble(row, 2).value_or(0.0);
    const domain::Task::Actual actual {start, end, amount, GetDate(row, 3), GetDate(row, 4)};
    // With three entries, rows 0 to 2 replace an entry, while row 3, the empty last one, appends a
    // fourth.
    if (row >= 0 && row < static_cast<int>(m_actuals.size())) {
        m_actuals[static_cast<std::size_t>(row)] = actual;
    } else {
        m_actuals.push_back(actual);
    }
    m_task.SetActuals(m_actuals);
    transaction->Commit(tr("Edit actuals"));
}

void ActualsWidget::DeleteRows()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    std::vector<int> rows = GetSelectedRows();
    // Erasing from the highest row down keeps the lower indices valid; erasing row 1 first would
    // move entry 3 to place 2.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows) {
        // The empty last row has no entry behind it, so its index equals the size and is skipped.
        if (row < static_cast<int>(m_actuals.size())) {
            m_actuals.erase(m_actuals.begin() + row);
        }
    }
    m_task.SetActuals(m_actuals);
    transaction->Commit(tr("Delete actual"));
}

} // namespace hl::gui
