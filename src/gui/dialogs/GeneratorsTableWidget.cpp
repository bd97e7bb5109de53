/*
 * Shows one row for each generator of the calendar and writes edits and deletions back to it.
 * Update puts each generator's address into the row's first cell, and the other methods find the
 * generator through that address, not by its position in the calendar. An edit does not change a
 * generator in place: it swaps in an altered clone at the same position. Deletions and edits each
 * run inside one transaction, which is committed after the last row.
 */
#include "gui/dialogs/GeneratorsTableWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Transaction.h"

#include "date/WorkWeekGenerator.h"
#include "domain/Calendar.h"

#include <QDate>
#include <QItemSelectionModel>

namespace hl::gui {

namespace {

// The first cell's reference to the row's generator.
constexpr int GeneratorRole = Qt::UserRole + 40;

enum GeneratorColumn { TypeColumn, NameColumn, StartColumn, FinishColumn };

} // namespace

GeneratorsTableWidget::GeneratorsTableWidget(domain::Calendar* calendar, QWidget* parent)
    : KernelTableWidget({tr("Type"), tr("Name"), tr("Start date"), tr("Finish date")}, parent)
    , m_calendar(calendar)
{
    SetColumnType(NameColumn, QMetaType::QString);
    SetColumnType(StartColumn, QMetaType::QDate);
    SetColumnType(FinishColumn, QMetaType::QDate);
}

void GeneratorsTableWidget::Update()
{
    int row = 0;
    for (const auto& generator : m_calendar->GetGenerators()) {
        // Whatever is not a work week generator is listed as an exception.
        const bool week = dynamic_cast<const date::WorkWeekGenerator*>(generator.get()) != nullptr;
        SetData(row, TypeColumn, week ? tr("Work week") : tr("Exception"));
        // The address stays usable only while the calendar holds the generator; the cell owns
        // nothing.
        SetData(row, TypeColumn, QVariant::fromValue(reinterpret_cast<quintptr>(generator.get())), GeneratorRole);
        SetData(row, NameColumn, QString::fromStdString(generator->GetName()));
        SetData(row, StartColumn, ToQDate(generator->GetBegin()));
        // The flag marks an end date. SetRangeData passes it too when it converts back, so the two
        // calls must change together.
        SetData(row, FinishColumn, ToQDate(generator->GetEnd(), true));
        SetEditable(row, TypeColumn, false);
        SetEditable(row, NameColumn, true);
        SetEditable(row, StartColumn, true);
        SetEditable(row, FinishColumn, true);
        ++row;
    }
}

// Null for a row without a stored address; callers skip such rows.
date::Generator* GeneratorsTableWidget::GetRowGenerator(int row) const
{
    const QVariant value = GetData(row, TypeColumn, GeneratorRole);
    if (!value.isValid()) {
        return nullptr;
    }
    return reinterpret_cast<date::Generator*>(value.value<quintptr>());
}

std::map<int, date::Generator*> GeneratorsTableWidget::GetSelectedGenerators() const
{
    std::map<int, date::Generator*> generators;
    // Several selected cells of one row give one entry, since emplace keeps the first.
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (date::Generator* generator = GetRowGenerator(index.row())) {
            generators.emplace(index.row(), generator);
        }
    }
    return generators;
}

void GeneratorsTableWidget::DeleteRows()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // The map is complete before the first removal, so the loop does not depend on what removing
    // does to the table or its selection.
    for (const auto& [row, generator] : GetSelectedGenerators()) {
        m_calendar->RemoveGenerator(generator);
    }
    transaction->Commit(tr("Delete generator"));
}

void GeneratorsTableWidget::SetCellData(int /*row*/, int /*column*/)
{
    // Every edit arrives as a range.
}

// The column range is ignored: name, first and last day are all read back from the cells of each
// row.
void GeneratorsTableWidget::SetRangeData(int firstRow, int lastRow, int /*firstColumn*/, int /*lastColumn*/)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (int row = firstRow; row <= lastRow; ++row) {
        const date::Generator* old = GetRowGenerator(row);
        if (!old) {
            continue;
        }
        std::unique_ptr<date::Generator> edited = old->Clone();
        edited->SetName(GetString(row, NameColumn).toStdString());
        edited->SetBegin(ToDate(GetData(row, StartColumn).toDate()));
        edited->SetEnd(ToDate(GetData(row, FinishColumn).toDate(), true));
        // Removing comes first so that the row index fits the clone: of A, B, C with row 1, B goes
        // and the clone lands between A and C. The old generator is not used after this.
        m_calendar->RemoveGenerator(old);
        m_calendar->InsertGenerator(std::move(edited), row);
    }
    transaction->Commit(tr("Edit generator"));
}

} // namespace hl::gui
