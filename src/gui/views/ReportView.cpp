/*
 * Evaluates a report into the view's grid and carries header gestures back into the report as
 * transactions. UpdateGridContents fills the cells through FillRows for a list or FillCrosstab for
 * a matrix, and both format their values by way of MakeCellValue. UpdateGridHeaders works on the
 * rows and columns that the fill left, applying stored sizes and the sort indicator. The report is
 * looked up by id at each use, so the methods here cope with its absence. In the grid calls a row
 * or column index of -1 addresses the header.
 */
#include "gui/views/ReportView.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ObjectLookup.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PropertyVariant.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/framework/VariantText.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/widgets/TableExcelExport.h"

#include "domain/Calendar.h"
#include "domain/Project.h"
#include "presentation/Exception.h"
#include "presentation/ReportRow.h"
#include "presentation/ViewSettings.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>

#include <algorithm>
#include <limits>

namespace hl::gui {

namespace {

// Unwraps the variant, so that the result holds the alternative's own type and can be read by
// any_cast to it; monostate becomes an empty any.
std::any ToReportAny(const domain::Value& value)
{
    return std::visit(
        [](const auto& alternative) -> std::any {
            using T = std::decay_t<decltype(alternative)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else {
                return alternative;
            }
        },
        value);
}

// The largest finite double marks a range without an upper limit. Values of other types, and
// infinity, do not count as open.
bool IsOpenUpperEnd(const domain::Value& value)
{
    const double* number = std::get_if<double>(&value);
    return number && *number == std::numeric_limits<double>::max();
}

QString ToReportText(const QVariant& value)
{
    return ToString(value, QLocale());
}

} // namespace

ReportView::ReportView(DocumentViewManager& manager, presentation::Report& report)
    : GraphicalView(manager, report.GetObjectId(), GridFeature)
    , m_reportId(report.GetObjectId())
{
    // The view closes at the first update after its report went.
    SetBoundObjectId(m_reportId);
    Table& grid = *GetGrid();
    grid.horizontalHeader()->setVisible(true);
    // Without clickable sections a click would not move the sort indicator, and
    // OnSortIndicatorChanged would not hear of it.
    grid.horizontalHeader()->setSectionsClickable(true);
    grid.verticalHeader()->setVisible(true);
    grid.setShowGrid(false);
    grid.SetContentEdges(true, true);
    connect(grid.horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, &ReportView::OnSortIndicatorChanged);
    Select({&report});
}

ReportView::~ReportView()
{
    // Runs while the object is still a ReportView; from a base class destructor this class's
    // overrides could no longer be reached.
    RemoveFromManager();
}

presentation::Report* ReportView::GetReport() const
{
    // Null without a project, and also when the id now leads to an object of another class, which
    // the cast rejects.
    return GetProject() ? dynamic_cast<presentation::Report*>(gui::FindObject(m_reportId)) : nullptr;
}

const serialization::StateObject* ReportView::GetViewSettings() const
{
    const presentation::Report* report = GetReport();
    return report ? report->viewSettings() : nullptr;
}

serialization::StateObject* ReportView::GetViewSettings()
{
    presentation::Report* report = GetReport();
    return report ? report->viewSettings() : nullptr;
}

ObjectSet ReportView::GetObjects() const
{
    presentation::Report* report = GetReport();
    return report ? ObjectSet {report} : ObjectSet {};
}

void ReportView::Activate()
{
    GraphicalView::Activate();
    ContextManager::GetInstance().AddContext(QStringLiteral("ReportView"));
}

void ReportView::Deactivate()
{
    GraphicalView::Deactivate();
    ContextManager::GetInstance().RemoveContext(QStringLiteral("ReportView"));
}

int ReportView::GetExportFlags() const
{
    // 13 is 15 without the bit of value 2, so a list and a missing report leave out just that one
    // flag.
    const presentation::Report* report = GetReport();
    // A list's row headers hold only row numbers.
    return report && report->crosstab() ? 15 : 13;
}

// Tries the formatting of the column's property first and falls back to the plain conversion when
// the index fits no report column or the property yields no valid variant. Objects are shown by
// name and do not take part in the property formatting.
QVariant ReportView::MakeCellValue(int column, const domain::Value& value) const
{
    if (std::holds_alternative<std::monostate>(value)) {
        return {};
    }
    if (const auto* object = std::get_if<domain::Object*>(&value)) {
        // A null object pointer gives an invalid variant, just as an empty value does.
        return *object ? QString::fromStdString((*object)->GetName()) : QVariant();
    }
    const presentation::Report* report = GetReport();
    // The bounds are checked on the signed index, since -1 cast to size_t would become a huge
    // position.
    if (!report || column < 0 || column >= static_cast<int>(report->columns().size())) {
        return ToQVariant(value);
    }
    const domain::Project* project = GetProject();
    const domain::Calendar* calendar = project ? project->defaultCalendar() : nullptr;
    const QString name = QString::fromStdString(report->columns()[static_cast<std::size_t>(column)]);
    QVariant result = MakePropertyVariant(report->classId(), name, ToReportAny(value), calendar, nullptr);
    if (!result.isValid()) {
        return ToQVariant(value);
    }
    // The cell gets the item's text instead of the item itself.
    if (result.userType() == qMetaTypeId<ObjectItem>()) {
        return ToReportText(result);
    }
    return result;
}

// Formats both ends of the bucket as the column formats its values. A bucket of 10 to 20 reads "10
// - 20", one of 10 to 10 reads "10", and one from 10 to the largest double reads "10 -". A value
// without a bucket is shown as an ordinary cell.
QVariant ReportView::MakeCrosstabValue(int column, const domain::Value& value) const
{
    const presentation::Report* report = GetReport();
    if (!report || column < 0 || column >= static_cast<int>(report->columns().size())
        || std::holds_alternative<std::monostate>(value)) {
        return MakeCellValue(column, value);
    }
    const auto bucket = report->GetGroupBucket(report->columns()[static_cast<std::size_t>(column)], value);
    if (!bucket) {
        return MakeCellValue(column, value);
    }
    const QString lower = ToReportText(MakeCellValue(column, bucket->first));
    if (bucket->first == bucket->second) {
        return lower;
    }
    if (IsOpenUpperEnd(bucket->second)) {
        return tr("%1 -").arg(lower);
    }
    return tr("%1 - %2").arg(lower, ToReportText(MakeCellValue(column, bucket->second)));
}

void ReportView::UpdateGridContents()
{
    Table& grid = *GetGrid();
    const QBrush totalBrush = grid.palette().button();
    // Emptied before the report is looked up, so that a report that is gone leaves no old rows
    // behind.
    grid.SetColumnCount(0);
    grid.SetRowCount(0);
    presentation::Report* report = GetReport();
    if (!report) {
        return;
    }
    try {
        // Kept until the end of the try block, because the totals row reads the root again after
        // the fill.
        const std::unique_ptr<presentation::Report::Row> root = report->Evaluate();
        const auto& columns = report->columns();
        if (report->crosstab()) {
            FillCrosstab(*root);
            const int rows = grid.GetRowCount();
            const int columnCount = grid.GetColumnCount();
            // With grand totals on, the last row and the last column are the totals: in a matrix
            // of 4 rows and 3 columns, row 3 and column 2. The size checks matter because an empty
            // matrix would give index -1, which means the header.
            if (rows > 0 && columnCount > 0 && report->grandTotals()) {
                for (int column = 0; column < columnCount; ++column) {
                    grid.SetBold(rows - 1, column, true);
                    grid.SetBackground(rows - 1, column, totalBrush);
                }
                for (int row = 0; row < rows; ++row) {
                    grid.SetBold(row, columnCount - 1, true);
                    grid.SetBackground(row, columnCount - 1, totalBrush);
                }
                grid.SetData(rows - 1, -1, tr("Total"), Qt::DisplayRole);
                grid.SetData(-1, columnCount - 1, tr("Total"), Qt::DisplayRole);
            }
        } else {
            // FillRows adds rows but no columns, so the columns have to exist before it writes.
            grid.SetColumnCount(static_cast<int>(columns.size()));
            FillRows(*root, 0);
            // The count before the insertion is the index of the appended row: after 7 filled rows
            // the totals go to row 7.
            const int totalRow = grid.GetRowCount();
            if (report->grandTotals()) {
                grid.InsertRow(-1);
            }
            for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
                const QString name = QString::fromStdString(columns[static_cast<std::size_t>(column)]);
                const QString header = GetPropertyDisplayName(name);
                grid.SetData(-1, column, header.isEmpty() ? name : header, Qt::DisplayRole);
                if (!report->grandTotals()) {
                    continue;
                }
                QVariant value = MakeCellValue(column, root->GetValue(static_cast<std::size_t>(column)));
                // The word "Total" gives way to a value that the first column has of its own.
                if (column == 0 && !value.isValid()) {
                    value = tr("Total");
                }
                grid.SetData(totalRow, column, value);
                grid.SetBold(totalRow, column, true);
                grid.SetBackground(totalRow, column, totalBrush);
            }
        }
    } catch (const presentation::Exception& e) {
        // Evaluation can fail before the grid has any cell. The maximum with 1 guarantees cell 0,
        // 0 for the message without shrinking a grid that is already partly filled.
        grid.SetColumnCount(std::max(grid.GetColumnCount(), 1));
        grid.SetRowCount(std::max(grid.GetRowCount(), 1));
        const QString message = e.GetCode() == presentation::ExceptionCode::INVALID_CROSSTAB
            ? tr("Cross tabulation report requires three columns, two groups, and an aggregate function")
            : tr("Weight column must be numerical and come before the average");
        grid.SetData(0, 0, message);
    }
    // Placed after the try block so that the message cell becomes read-only as well.
    grid.SetAllEditable(false);
}

// Walks the tree depth first, a parent before its children, with the root at depth 0. A row
// without values adds no grid row, yet its children are still visited one level deeper.
void ReportView::FillRows(const presentation::Report::Row& row, int depth)
{
    Table& grid = *GetGrid();
    if (!row.values.empty()) {
        const int r = grid.GetRowCount();
        grid.InsertRow(-1);
        for (int i = 0; i < static_cast<int>(row.values.size()); ++i) {
            const domain::Value& value = row.values[static_cast<std::size_t>(i)];
            // Indentation needs a string, so only the first column of rows at depth 2 or more is
            // turned into text; other cells keep their typed value. Depth 3 gives 4 * 2 = 8
            // spaces.
            if (i > 0 || depth < 2) {
                grid.SetData(r, i, MakeCellValue(i, value));
            } else {
                // Nested members are indented four spaces per level below the first.
                grid.SetData(r, 0, QString(4 * (depth - 1), QLatin1Char(' ')) + ToReportText(MakeCellValue(0, value)));
            }
            // Rows that have members below them are set apart in bold.
            if (!row.children.empty()) {
                grid.SetBold(r, i, true);
            }
        }
    }
    for (const presentation::Report::Row* child : row.children) {
        FillRows(*child, depth + 1);
    }
}

// Reads the root's values from index 1 on as column headings; each child holds its row heading at
// 0 and its cells from 1 on. Row headings, column headings and cells are formatted by report
// columns 0, 1 and 2 in that order.
void ReportView::FillCrosstab(const presentation::Report::Row& root)
{
    Table& grid = *GetGrid();
    // The size is cast before the subtraction, so an empty root gives -1 and then 0 instead of a
    // wrapped unsigned number.
    const int columnCount = std::max(0, static_cast<int>(root.values.size()) - 1);
    grid.SetColumnCount(columnCount);
    for (int j = 0; j < columnCount; ++j) {
        grid.SetData(-1, j, MakeCrosstabValue(1, root.values[static_cast<std::size_t>(j + 1)]), Qt::DisplayRole);
    }
    for (const presentation::Report::Row* child : root.children) {
        const int r = grid.GetRowCount();
        grid.InsertRow(-1);
        grid.SetData(r, -1, ToReportText(MakeCrosstabValue(0, child->GetValue(0))), Qt::DisplayRole);
        // Child value j lands in grid column j - 1. Values beyond the last heading are dropped,
        // and a short child leaves its remaining cells empty.
        for (int j = 1; j < static_cast<int>(child->values.size()) && j - 1 < columnCount; ++j) {
            grid.SetData(r, j - 1, MakeCrosstabValue(2, child->values[static_cast<std::size_t>(j)]));
        }
    }
}

void ReportView::UpdateGridHeaders()
{
    // The former value is put back at the end, so a nested call does not lift the guard of an
    // outer one.
    const bool wasUpdating = m_updating;
    m_updating = true;
    Table& grid = *GetGrid();
    const presentation::Report* report = GetReport();
    const bool crosstab = report && report->crosstab();
    // Numbering a crosstab would overwrite the row headings that FillCrosstab wrote.
    if (!crosstab) {
        grid.NumberRows(0);
    }
    const serialization::StateObject* settings = GetViewSettings();
    // Accepts a number stored as int or as double, the latter cut to its whole part. Anything else
    // gives nullopt, and the caller then leaves the size alone.
    const auto readInt = [settings](const QString& name) -> std::optional<int> {
        if (!settings) {
            return std::nullopt;
        }
        const std::any value = settings->GetPropertyValue(name.toStdString());
        if (const int* number = std::any_cast<int>(&value)) {
            return *number;
        }
        if (const double* number = std::any_cast<double>(&value)) {
            return static_cast<int>(*number);
        }
        return std::nullopt;
    };
    // Sizes are kept by position, not by content: the fourth row reads "row/3/height".
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        if (const auto height = readInt(QStringLiteral("row/%1/height").arg(row))) {
            grid.setRowHeight(row, *height);
        }
    }
    // Fitting to the contents comes first, so that stored widths win; in the other order it would
    // undo them.
    grid.resizeColumnsToContents();
    for (int column = 0; column < grid.GetColumnCount(); ++column) {
        if (const auto width = readInt(QStringLiteral("column/%1/width").arg(column))) {
            grid.setColumnWidth(column, *width);
        }
    }
    QHeaderView* header = grid.horizontalHeader();
    // A crosstab's grid columns come from the data and do not match the report's columns, so
    // moving or sorting them is switched off.
    header->setSectionsMovable(!crosstab);
    header->setSortIndicatorShown(!crosstab);
    if (!crosstab && report) {
        // Only the first sort column can be shown. The -1 stays, and clears the indicator, when
        // there is no sorting or its column is not among the report's columns.
        int sortColumn = -1;
        Qt::SortOrder order = Qt::AscendingOrder;
        if (!report->sortBy().empty()) {
            const std::string& first = report->sortBy().front();
            const auto& columns = report->columns();
            const auto found = std::find(columns.begin(), columns.end(), first);
            if (found != columns.end()) {
                sortColumn = static_cast<int>(found - columns.begin());
                order = report->GetSortOrder(first) == presentation::Report::DESCENDING ? Qt::DescendingOrder
                                                                                           : Qt::AscendingOrder;
            }
        }
        // This emits sortIndicatorChanged too; m_updating keeps OnSortIndicatorChanged from
        // storing it as a user's choice.
        header->setSortIndicator(sortColumn, order);
    }
    m_updating = wasUpdating;
}

// The new index counts in the list after the removal: moving 0 to 2 in A, B, C, D leaves B, C, D
// and then gives B, C, A, D.
void ReportView::MoveGridColumn(int oldIndex, int newIndex)
{
    presentation::Report* report = GetReport();
    if (m_updating || !report) {
        return;
    }
    presentation::Report::Columns columns = report->columns();
    if (oldIndex < 0 || newIndex < 0 || oldIndex >= static_cast<int>(columns.size())
        || newIndex >= static_cast<int>(columns.size())) {
        return;
    }
    // A copy, since the erase would leave a reference pointing at a different string.
    const std::string moved = columns[static_cast<std::size_t>(oldIndex)];
    columns.erase(columns.begin() + oldIndex);
    columns.insert(columns.begin() + newIndex, moved);
    // Opened only after all checks, so a rejected move starts no transaction.
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    report->SetProperty("columns", columns);
    transaction->Commit(tr("Change report column order"));
}

void ReportView::OnSortIndicatorChanged(int column, Qt::SortOrder order)
{
    presentation::Report* report = GetReport();
    // The column is -1 when the indicator is cleared, and m_updating is set while
    // UpdateGridHeaders places it.
    if (m_updating || !report || report->crosstab() || column < 0
        || column >= static_cast<int>(report->columns().size())) {
        return;
    }
    const std::string name = report->columns()[static_cast<std::size_t>(column)];
    presentation::Report::Columns sortBy = report->sortBy();
    const auto found = std::find(sortBy.begin(), sortBy.end(), name);
    if (found == sortBy.end()) {
        sortBy.push_back(name);
    } else {
        // Erased before it is put in front, so a name occurs once: B chosen in A, B gives B, A.
        sortBy.erase(found);
        sortBy.insert(sortBy.begin(), name);
    }
    // The sort list and the direction change in one transaction and are committed together.
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    report->SetProperty("sortBy", sortBy);
    report->SetSortOrder(name, order == Qt::DescendingOrder ? presentation::Report::DESCENDING
                                                            : presentation::Report::ASCENDING);
    transaction->Commit(tr("Change report column order"));
}

} // namespace hl::gui
