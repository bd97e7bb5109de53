// The row hierarchy and the clipboard of TableWidget.

#include "gui/widgets/TableWidget.h"

#include "gui/framework/InputRefusal.h"
#include "gui/framework/VariantText.h"
#include "gui/widgets/ItemDelegate.h"
#include "gui/widgets/StandardItem.h"
#include "gui/widgets/StandardItemModel.h"

#include "utils/Exception.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStringList>
#include <QStyledItemDelegate>

#include <algorithm>

namespace hl::gui {

// Keeps an outline over the table's rows and moves cell text to and from the clipboard. Parent
// links live in the column-0 items, while the set of collapsed rows and the drawn marker belong to
// m_hierarchyColumn. Expanding, collapsing or clicking a marker changes that set first, then
// UpdateRowVisibility turns links and set into hidden rows and refreshed outline cells.
// UpdateHierarchyItems does the same for the whole table, one top-level row at a time. Copy and
// paste exchange tab-separated lines and step over hidden rows and columns, so the outline state
// decides which cells they reach.
void TableWidget::SetRowParent(int row, int parentRow)
{
    // A row that is its own parent would make GetRowLevel climb forever.
    HL_ASSERT(row != parentRow);
    StandardItem* item = GetItem(row, 0);
    // -1 hangs the row under the model's root item, which GetRowParent and GetRowLevel take to
    // mean no parent.
    StandardItem* parent = parentRow == -1 ? m_model->GetRootItem() : GetItem(parentRow, 0);
    parent->SetChild(*item);
}

// Returns -1 both for a top-level row and for a row without a column-0 item.
int TableWidget::GetRowParent(int row) const
{
    const StandardItem* item = m_model->GetItem(row, 0);
    if (!item || !item->GetParent() || item->GetParent() == m_model->GetRootItem()) {
        return -1;
    }
    return item->GetParent()->GetRow();
}

// Counts the ancestors below the root: 0 for a top-level row, 2 for a child's child. A row without
// an item also counts as level 0.
int TableWidget::GetRowLevel(int row) const
{
    const StandardItem* item = m_model->GetItem(row, 0);
    int level = 0;
    for (const StandardItem* parent = item ? item->GetParent() : nullptr;
         parent && parent != m_model->GetRootItem(); parent = parent->GetParent()) {
        ++level;
    }
    return level;
}

bool TableWidget::IsRowExpanded(int row) const
{
    if (m_hierarchyColumn == -1) {
        return true;
    }
    // Only collapsed rows are stored, so a row is expanded until told otherwise. Persistent
    // indexes follow their row when others are inserted or removed above it.
    return !m_collapsedRows.contains(QPersistentModelIndex(m_model->index(row, m_hierarchyColumn)));
}

void TableWidget::ExpandRow(int row)
{
    if (m_hierarchyColumn == -1) {
        return;
    }
    // The set must change before UpdateRowVisibility, which reads it through IsRowExpanded. The
    // signal comes last, when the rows are already shown.
    m_collapsedRows.remove(QPersistentModelIndex(m_model->index(row, m_hierarchyColumn)));
    UpdateRowVisibility(row);
    Q_EMIT Expanded(row);
}

void TableWidget::CollapseRow(int row)
{
    if (m_hierarchyColumn == -1) {
        return;
    }
    m_collapsedRows.insert(QPersistentModelIndex(m_model->index(row, m_hierarchyColumn)));
    UpdateRowVisibility(row);
    Q_EMIT Collapsed(row);
}

void TableWidget::SetRowExpanded(int row, bool expanded)
{
    if (expanded) {
        ExpandRow(row);
    } else {
        CollapseRow(row);
    }
}

// Walks the given row and its descendants, hiding what lies under collapsed rows and rewriting the
// outline cells. It relies on descendants standing directly below their parent, because the walk
// ends at the first later row that is no deeper than the start.
int TableWidget::UpdateRowVisibility(int row)
{
    if (m_hierarchyColumn == -1) {
        return -1;
    }
    const QScopedValueRollback<bool> updating(m_updating, true);
    const int rows = GetRowCount();
    const int startLevel = GetRowLevel(row);
    const int hierarchyType = qMetaTypeId<HierarchyItem>();
    // The level from which rows are hidden, or -1 while nothing above is collapsed. With levels 0,
    // 1, 2, 1 and the second row collapsed, it becomes 2, hides the third row and is reset at the
    // fourth.
    int threshold = -1;
    int count = 0;
    int level = startLevel;
    for (int r = row; r < rows; ++r) {
        if (r > row && level <= startLevel) {
            break;
        }
        // Past the last row the next level counts as 0, so the last row never gets children.
        const int nextLevel = r + 1 < rows ? GetRowLevel(r + 1) : 0;
        const StandardItem* cell = m_model->GetItem(r, m_hierarchyColumn);
        // The text as the cell holds it, without making its whole outline.
        const QVariant* value = cell ? cell->FindData(Qt::EditRole) : nullptr;
        const bool outlineText = cell && cell->HoldsOutlineText(value);
        const bool isHierarchy = outlineText
            || (value && (value->userType() == hierarchyType || (value->isValid() && value->canConvert(hierarchyType))));
        // The reset comes before the collapse check below, so a row that ends one hidden block can
        // start another.
        if (level < threshold) {
            threshold = -1;
        }
        // Cells that cannot be read as an outline item keep their value, and such a row hides
        // nothing even if it is in the collapsed set.
        if (isHierarchy) {
            HierarchyItem item;
            item.text = outlineText ? *static_cast<const QString*>(value->constData()) : value->value<HierarchyItem>().text;
            item.level = level;
            item.hasChildren = level < nextLevel;
            item.expanded = IsRowExpanded(r);
            const QVariant updated = QVariant::fromValue(item);
            StandardItem* writable = GetItem(r, m_hierarchyColumn);
            writable->SetProgramData(updated);
            // Only the outermost collapsed row sets the threshold. A collapsed row inside a hidden
            // block must not raise it, or its siblings would show.
            if (!item.expanded && threshold == -1) {
                threshold = level + 1;
            }
        }
        setRowHidden(r, threshold != -1 && level >= threshold);
        ++count;
        level = nextLevel;
    }
    return count;
}

void TableWidget::UpdateHierarchyItems()
{
    if (m_hierarchyColumn == -1 || GetRowCount() == 0) {
        return;
    }
    int row = 0;
    while (row < GetRowCount()) {
        const int level = GetRowLevel(row);
        HL_ASSERT(level == 0);
        // The count returned leads to the next top-level row, which the assertion above checks. At
        // least one row is always advanced, so the loop ends.
        row += std::max(1, UpdateRowVisibility(row));
    }
}

bool TableWidget::ToggleHierarchyMarker(const QPoint& position)
{
    const QModelIndex index = indexAt(position);
    if (m_hierarchyColumn == -1 || !index.isValid() || index.column() != m_hierarchyColumn) {
        return false;
    }
    // Children are counted on the column-0 item, which holds the links, even when the marker is
    // drawn in another column.
    const StandardItem* item = m_model->GetItem(index.row(), 0);
    if (!item || item->GetChildCount() == 0) {
        return false;
    }
    QRect marker;
    if (const ItemDelegate* delegate = GetItemDelegate(index)) {
        marker = delegate->GetDecorationRect(visualRect(index), index);
    }
    // Only the rightmost 17 pixels of the decoration react: with a right edge at 40, x from 24 to
    // 40. Without a delegate the rectangle is empty and no click matches.
    marker.setLeft(marker.right() - 16);
    if (!marker.contains(position)) {
        return false;
    }
    SetRowExpanded(index.row(), !IsRowExpanded(index.row()));
    return true;
}

void TableWidget::Copy()
{
    QModelIndexList indexes = GetSelectedIndexes();
    if (indexes.isEmpty()) {
        return;
    }
    std::sort(indexes.begin(), indexes.end(), [](const QModelIndex& a, const QModelIndex& b) {
        return std::pair(a.row(), a.column()) < std::pair(b.row(), b.column());
    });
    // The sort is by row first, so the leftmost column may belong to any of the selected rows.
    const auto [leftmost, rightmost] =
        std::minmax_element(indexes.begin(), indexes.end(), [](const QModelIndex& a, const QModelIndex& b) {
            return a.column() < b.column();
        });
    const int startColumn = leftmost->column();
    const int firstRow = indexes.front().row();
    // Hidden rows and columns take no line and no field: steps are counted
    // in rows and columns shown.
    std::vector<int> columnSteps(static_cast<std::size_t>(rightmost->column() - startColumn + 1));
    for (int column = startColumn, shown = 0; column <= rightmost->column(); ++column) {
        columnSteps[static_cast<std::size_t>(column - startColumn)] = shown;
        shown += isColumnHidden(column) ? 0 : 1;
    }
    std::vector<int> rowSteps(static_cast<std::size_t>(indexes.back().row() - firstRow + 1));
    for (int row = firstRow, shown = 0; row <= indexes.back().row(); ++row) {
        rowSteps[static_cast<std::size_t>(row - firstRow)] = shown;
        shown += isRowHidden(row) ? 0 : 1;
    }
    const auto columnStep = [&](int column) { return columnSteps[static_cast<std::size_t>(column - startColumn)]; };
    const auto rowStep = [&](int row) { return rowSteps[static_cast<std::size_t>(row - firstRow)]; };
    int previousRow = firstRow;
    int previousColumn = startColumn;
    QString text;
    for (const QModelIndex& index : indexes) {
        if (isIndexHidden(index)) {
            continue;
        }
        const bool newRow = index.row() > previousRow;
        if (newRow) {
            // Shown rows missing from the selection become empty lines, so the copied cells keep
            // their distances: rows 1 and 4 are three line ends apart.
            text += QString(rowStep(index.row()) - rowStep(previousRow), QLatin1Char('\n'));
        }
        // A new line starts again at the leftmost selected column, so its tabs line up with the
        // other lines.
        const int from = newRow ? startColumn : previousColumn;
        if (index.column() > from) {
            text += QString(columnStep(index.column()) - columnStep(from), QLatin1Char('\t'));
        }
        if (index.column() == m_hierarchyColumn) {
            text += QString(4 * GetRowLevel(index.row()), QLatin1Char(' '));
        }
        const QVariant value = index.data(Qt::EditRole);
        const auto* delegate = qobject_cast<const QStyledItemDelegate*>(itemDelegate(index));
        text += delegate ? delegate->displayText(value, QLocale()) : ToString(value, QLocale());
        previousRow = index.row();
        previousColumn = index.column();
    }
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void TableWidget::Cut()
{
    // The text must be taken before the signal, since clearing the cells is left to whoever
    // handles DeletePressed.
    Copy();
    Q_EMIT DeletePressed();
}

void TableWidget::PasteFromClipboard()
{
    QItemSelectionModel* selection = selectionModel();
    if (!selection || selection->selection().isEmpty()) {
        return;
    }
    // Only the first range of a multiple selection is the target.
    const QItemSelectionRange range = selection->selection().first();
    const int rows = GetRowCount();
    const int columns = GetColumnCount();
    const auto nextVisibleRow = [this](int row) {
        do {
            ++row;
        } while (row < GetRowCount() && isRowHidden(row));
        return row;
    };
    const auto nextVisibleColumn = [this, columns](int column) {
        do {
            ++column;
        } while (column < columns && isColumnHidden(column));
        return column;
    };
    // A hidden start cell moves to the first cell shown.
    int startRow = range.top();
    int startColumn = range.left();
    if (isRowHidden(startRow)) {
        startRow = nextVisibleRow(startRow);
    }
    if (isColumnHidden(startColumn)) {
        startColumn = nextVisibleColumn(startColumn);
    }
    if (startColumn >= columns || (startRow >= rows && rows > 0 && range.height() > 1)) {
        return;
    }
    // A range of several rows clips the text, while a single row sets no limit; columns work the
    // same way on their own. Five lines pasted on rows 2 to 4 lose the last two, but on row 2
    // alone they reach row 6.
    const int lastRow = range.height() > 1 ? range.bottom() : std::numeric_limits<int>::max();
    const int lastColumn = range.width() > 1 ? range.right() : std::numeric_limits<int>::max();
    QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
    // A line end after the last line (as spreadsheets copy) adds no row.
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
        if (text.endsWith(QLatin1Char('\r'))) {
            text.chop(1);
        }
    }
    int writtenRow = startRow;
    int writtenColumn = startColumn;
    QStringList refused;
    {
        const QScopedValueRollback<bool> updating(m_updating, true);
        int row = startRow;
        int column = startColumn;
        QString field;
        const auto endField = [&] {
            if (column < GetColumnCount() && row <= lastRow && column <= lastColumn) {
                // Rows past the end are added; columns never are.
                StandardItem* item = GetItem(row, column);
                // A read-only cell uses up its field without being reported, so later fields keep
                // their places.
                if (item->IsEditable()) {
                    const QModelIndex index = item->GetIndex();
                    const ItemDelegate* delegate = GetItemDelegate(index);
                    // A field that does not read as the cell's type leaves
                    // the cell as it is; the cell is named afterwards.
                    const Reading<QVariant> value
                        = delegate ? delegate->ReadText(field, index) : Reading<QVariant>(QVariant(field));
                    if (value && value->isValid()) {
                        item->SetData(*value, Qt::EditRole);
                    } else {
                        refused << MakeCellName(row, column, value.GetReason());
                    }
                    // Refused cells count too, so the final selection covers them.
                    writtenRow = std::max(writtenRow, row);
                    writtenColumn = std::max(writtenColumn, column);
                }
            }
            field.clear();
        };
        // Carriage returns are dropped wherever they stand, so both kinds of line end read alike.
        for (const QChar character : std::as_const(text)) {
            if (character == QLatin1Char('\n')) {
                endField();
                // The row count is read afresh at each step, because earlier fields may have added
                // rows.
                row = nextVisibleRow(row);
                column = startColumn;
            } else if (character == QLatin1Char('\t')) {
                endField();
                column = nextVisibleColumn(column);
            } else if (character != QLatin1Char('\r')) {
                field += character;
            }
        }
        // The last field has no separator after it. An empty clipboard also gets here, with one
        // empty field for the start cell.
        endField();
    }
    const QModelIndex first = m_model->index(startRow, startColumn);
    const QModelIndex last = m_model->index(writtenRow, writtenColumn);
    // Called once for the whole rectangle, after the block above has given m_updating its former
    // value back.
    dataChanged(first, last, {});
    selection->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
    if (!refused.isEmpty()) {
        ReportRefusedInput(tr("Not pasted: %1").arg(refused.join(QStringLiteral("; "))), viewport());
    }
}

QString TableWidget::MakeCellName(int row, int column, const QString& reason) const
{
    const QVariant header = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole);
    // A column without a header is named by its number from 1, so column 3 reads "4".
    const QString name = header.toString().isEmpty() ? QString::number(column + 1) : header.toString();
    // Name and reason go in with one call, so a "%3" inside a header stays as text instead of
    // being replaced by the reason.
    return tr("row %1, %2: %3").arg(row + 1).arg(name.simplified(), reason);
}

} // namespace hl::gui
