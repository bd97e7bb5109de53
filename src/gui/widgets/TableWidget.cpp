/*
 * Puts an editable, spreadsheet-like table on top of a StandardItemModel, with row or column -1
 * standing for the headers. Writers go through GetItem, which makes a missing item, while the
 * getters look cells up without leaving new items behind. Edits by an editor or a check box spread
 * over the selection in commitData and SetChecked, which hold m_multiChange while writing and
 * announce the change once afterwards through NotifyChangedRange. A refill runs between BeginReset
 * and EndReset, in that order: the first saves cursor, selection and scroll position and detaches
 * the model, the second attaches it again and restores them. m_startIndex remembers where a run of
 * input began, so that Return can go back to that column.
 */
#include "gui/widgets/TableWidget.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/VariantText.h"
#include "gui/widgets/HeaderView.h"
#include "gui/widgets/StandardItem.h"
#include "gui/widgets/StandardItemModel.h"
#include "gui/widgets/TableExcelExport.h"

#include "domain/Object.h"
#include "utils/Exception.h"
#include "utils/Units.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScopeGuard>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>
#include <memory>
#include <optional>

namespace hl::gui {

// Roles given to this class are handed to the items unchanged, so both constants must have the
// same value or callers would read and write a different role than they name.
static_assert(TableWidget::ProgramValueRole == StandardItem::ProgramValueRole);

namespace {

// Qt style sheets write a namespace separator as two dashes, so the selector matches
// hl::gui::TableWidget; renaming the class or its namespace must be followed here, or the rules
// silently stop matching. The darker line is at the bottom, the edge that faces the cells.
const char* const TableHorizontalHeaderStyle =
    "hl--gui--TableWidget > QHeaderView::section { border: 0px; border-right: 1px solid palette(mid); "
    "border-bottom: 1px solid palette(shadow); background-color: palette(button); } "
    "hl--gui--TableWidget > QHeaderView::section::hover { border: 0px; border-right: 1px solid palette(mid); "
    "border-bottom: 1px solid palette(shadow); background-color: palette(midlight); }";
// The same look turned by a quarter: here the darker line is on the right, where the row header
// meets the cells.
const char* const TableVerticalHeaderStyle =
    "hl--gui--TableWidget > QHeaderView::section { border: 0px; border-right: 1px solid palette(shadow); "
    "border-bottom: 1px solid palette(mid); background-color: palette(button); } "
    "hl--gui--TableWidget > QHeaderView::section::hover { border: 0px; border-right: 1px solid palette(shadow); "
    "border-bottom: 1px solid palette(mid); background-color: palette(midlight); }";
// The corner button is part of the view and not of either header, so this sheet is set on the
// table itself.
const char* const TableCornerStyle =
    "hl--gui--TableWidget > QTableCornerButton::section { border: 0px; border-right: 1px solid palette(mid); "
    "border-bottom: 1px solid palette(mid); background-color: palette(button); }";

// The keys after which keyPressEvent takes the new current cell as the start of a run. Tab and
// Return are not among them, because moving with them has to keep the old start.
bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

} // namespace

TableWidget::TableWidget(QWidget* parent)
    : QTableView(parent)
    , m_model(new StandardItemModel(this))
{
    // Long text is cut at the cell's edge without an ellipsis, and stays on one line unless a
    // delegate wraps it.
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setModel(m_model);
    auto* horizontal = new HeaderView(Qt::Horizontal, this);
    auto* vertical = new HeaderView(Qt::Vertical, this);
    setHorizontalHeader(horizontal);
    setVerticalHeader(vertical);
    horizontal->setSectionsClickable(true);
    horizontal->setSectionsMovable(false);
    horizontal->setDefaultAlignment(Qt::AlignCenter);
    horizontal->setHighlightSections(true);
    horizontal->setSectionResizeMode(QHeaderView::Stretch);
    vertical->hide();
    // One line of the header's font plus four pixels: a font 16 pixels high gives rows of 20.
    m_baseRowHeight = QFontMetrics(vertical->font()).height() + 4;
    vertical->setDefaultSectionSize(m_baseRowHeight);
    vertical->setSectionsClickable(true);
    vertical->setSectionsMovable(false);
    vertical->setDefaultAlignment(Qt::AlignCenter);
    vertical->setHighlightSections(true);
    // This delegate serves the cells whose row and column have none of their own.
    setItemDelegate(MakeDelegate(0));
    connect(this, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& index) { Q_EMIT ItemDoubleClicked(index.row(), index.column()); });
    connect(horizontal, &HeaderView::ResizeEnded, this, &TableWidget::ColumnResizeEnded);
    connect(vertical, &HeaderView::ResizeEnded, this, &TableWidget::RowResizeEnded);
    horizontal->setStyleSheet(QString::fromLatin1(TableHorizontalHeaderStyle));
    vertical->setStyleSheet(QString::fromLatin1(TableVerticalHeaderStyle));
    setStyleSheet(QString::fromLatin1(TableCornerStyle));
}

TableWidget::~TableWidget() = default;

int TableWidget::GetRowCount() const
{
    return m_model->GetRowCount();
}

int TableWidget::GetColumnCount() const
{
    return m_model->GetColumnCount();
}

void TableWidget::SetRowCount(int count)
{
    m_model->SetRowCount(count);
}

void TableWidget::SetColumnCount(int count)
{
    // The note of the outline column is dropped when the table shrinks below it, so that a later
    // SetColumnType for it counts as a change and refreshes the items again.
    if (count < m_hierarchyColumn) {
        m_hierarchyColumn = -1;
    }
    m_model->SetColumnCount(count);
}

void TableWidget::InsertRow(int row)
{
    // Row -1 appends: in a table of 5 rows the new one is row 5. Another number puts the new row
    // in front of that row.
    if (row == -1) {
        m_model->SetRowCount(m_model->GetRowCount() + 1);
    } else {
        m_model->insertRows(row, 1);
    }
}

void TableWidget::RemoveRows(int row, int count)
{
    m_model->removeRows(row, count);
}

void TableWidget::Clear()
{
    // The column count stays as it is. Collapsed rows and spans are kept apart from the cells, by
    // row number, and left in place they could apply to whatever rows are filled in next.
    m_model->SetRowCount(0);
    m_collapsedRows.clear();
    clearSpans();
}

void TableWidget::SetHorizontalHeaderLabels(const QStringList& labels)
{
    m_model->SetHorizontalHeaderLabels(labels);
    // New labels can be wider than the old ones, so the least column width is measured again.
    FitStretchedColumnsToHeaders();
}

void TableWidget::FitStretchedColumnsToHeaders()
{
    // Stretched columns share the width equally: each is kept as wide as
    // the widest header, and a narrow table scrolls instead of cutting them.
    QHeaderView* header = horizontalHeader();
    // The mode of column 0 stands for the whole header, since SetInteractiveColumns sets one mode
    // for all columns. Columns the user sizes by hand are left alone.
    if (header->count() == 0 || header->sectionResizeMode(0) != QHeaderView::Stretch) {
        return;
    }
    int widest = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (!header->isSectionHidden(column)) {
            widest = std::max(widest, header->sectionSizeHint(column));
        }
    }
    // The minimum grows but does not shrink here: headers of 80, 120 and 95 pixels give 120, and
    // shorter labels set later keep 120.
    if (widest > header->minimumSectionSize()) {
        header->setMinimumSectionSize(widest);
    }
}

void TableWidget::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    // Qt settles a widget's font and style sheet by the time it is shown, so widths measured
    // earlier may be too small and are taken again.
    FitStretchedColumnsToHeaders();
}

// Writes 1, 2, 3 and so on into the row headers from first up to, but not including, end; -1 means
// to the last row. NumberRows(2, 5) gives rows 2, 3 and 4 the numbers 1, 2 and 3.
void TableWidget::NumberRows(int first, int end)
{
    const int last = end == -1 ? GetRowCount() : end;
    for (int row = first; row < last; ++row) {
        StandardItem* item = GetItem(row, -1);
        item->SetProgramData(row - first + 1);
    }
}

// The same for columns, with letters in place of numbers. Counting starts anew at first, whatever
// the column's own index is, and end is again exclusive.
void TableWidget::NumberColumns(int first, int end)
{
    const int last = end == -1 ? GetColumnCount() : end;
    for (int column = first; column < last; ++column) {
        const QString letters = QString::fromStdString(utils::ToColumnLetters(column - first + 1, true));
        StandardItem* item = GetItem(-1, column);
        item->SetProgramData(letters);
    }
}

// Stretch shares the view's width among the columns, while Interactive lets the user drag them. In
// the second mode FitStretchedColumnsToHeaders does nothing.
void TableWidget::SetInteractiveColumns(bool interactive)
{
    horizontalHeader()->setSectionResizeMode(interactive ? QHeaderView::Interactive : QHeaderView::Stretch);
}

// The result is not null: a missing item is made and stored in the model first. Calling this just
// to read therefore adds items to the table, which is why the const getters use the FindTable
// helpers or the model's own cell data instead. Row -1 is looked at before column -1.
StandardItem* TableWidget::GetItem(int row, int column)
{
    if (row == -1) {
        StandardItem* item = m_model->GetHorizontalHeaderItem(column);
        if (!item) {
            item = new StandardItem;
            m_model->SetHorizontalHeaderItem(column, item);
        }
        return item;
    }
    if (column == -1) {
        StandardItem* item = m_model->GetVerticalHeaderItem(row);
        if (!item) {
            item = new StandardItem;
            m_model->SetVerticalHeaderItem(row, item);
        }
        return item;
    }
    StandardItem* item = m_model->GetItem(row, column);
    if (!item) {
        item = new StandardItem;
        m_model->SetItem(row, column, item);
    }
    return item;
}

namespace {

// The item of a cell or header without making one.
StandardItem* FindTableItem(const StandardItemModel& model, int row, int column)
{
    // Header lookups are checked against the counts here, so (-1, 99) in a table of 5 columns
    // gives null, and so does the corner (-1, -1).
    if (row == -1) {
        return column >= 0 && column < model.GetColumnCount() ? model.GetHorizontalHeaderItem(column) : nullptr;
    }
    if (column == -1) {
        return row >= 0 && row < model.GetRowCount() ? model.GetVerticalHeaderItem(row) : nullptr;
    }
    return model.GetItem(row, column);
}

// A cell's value under the role as its item reads it, without making an
// item for a plain cell; none for a cell that holds neither.
std::optional<QVariant> FindTableValue(const StandardItemModel& model, int row, int column, int role)
{
    if (row == -1 || column == -1) {
        const StandardItem* item = FindTableItem(model, row, column);
        return item ? std::optional<QVariant>(item->GetData(role)) : std::nullopt;
    }
    // An absent cell gives nullopt, while a cell that is there but has nothing under the role
    // gives an invalid QVariant. IsBold and the other font getters rely on this difference.
    if (!model.HasCell(row, column)) {
        return std::nullopt;
    }
    return model.GetCellData(row, column, role);
}

// An absent cell or header has no flags at all, so IsEditable and IsEnabled answer false for it
// rather than falling back to the model's defaults.
int FindTableFlags(const StandardItemModel& model, int row, int column)
{
    if (row == -1 || column == -1) {
        const StandardItem* item = FindTableItem(model, row, column);
        return item ? item->GetFlags() : 0;
    }
    return model.HasCell(row, column) ? static_cast<int>(model.flags(model.index(row, column))) : 0;
}

QFont FindTableFont(const StandardItemModel& model, int row, int column)
{
    const std::optional<QVariant> value = FindTableValue(model, row, column, Qt::FontRole);
    // An invalid value, or one that is no font, ends as the default font. Callers that must tell
    // an absent cell from a default font ask FindTableValue first.
    return value && value->canConvert<QFont>() ? value->value<QFont>() : QFont();
}

QBrush FindTableBrush(const StandardItemModel& model, int row, int column, int role)
{
    const std::optional<QVariant> value = FindTableValue(model, row, column, role);
    return value && value->canConvert<QBrush>() ? value->value<QBrush>() : QBrush();
}

} // namespace

QVariant TableWidget::GetData(int row, int column, int role) const
{
    // Ordinary cells are read directly from the model, which can answer for a plain cell without
    // an item; headers need one, and a header without an item gives an invalid value.
    if (row >= 0 && column >= 0) {
        return m_model->GetCellData(row, column, role);
    }
    const StandardItem* item = FindTableItem(*m_model, row, column);
    return item ? item->GetData(role) : QVariant();
}

void TableWidget::SetData(int row, int column, const QVariant& value, int role)
{
    StandardItem* item = GetItem(row, column);
    // Edit values set by code go in through SetProgramData. User input takes other ways: the
    // delegate's setModelData in commitData and the model's setData in SetChecked.
    if (role == Qt::EditRole) {
        item->SetProgramData(value);
    } else {
        item->SetData(value, role);
    }
}

void TableWidget::SetData(int row, int column, const domain::Object* object, int role)
{
    SetData(row, column, ToQVariant(object, -1), role);
}

QString TableWidget::GetString(int row, int column, const QString& defaultValue, int role) const
{
    const QVariant value = GetData(row, column, role);
    return value.canConvert<QString>() ? value.toString() : defaultValue;
}

double TableWidget::GetDouble(int row, int column, double defaultValue, int role) const
{
    const QVariant value = GetData(row, column, role);
    // The default applies when the stored type cannot become a number, as with an empty QVariant.
    // Whether a conversion is possible is judged by type, so a cell with the text "abc" gives 0
    // and not the default; GetOptionalDouble gives nothing for it.
    return value.canConvert<double>() ? value.toDouble() : defaultValue;
}

std::optional<double> TableWidget::GetOptionalDouble(int row, int column, int role) const
{
    const QVariant data = GetData(row, column, role);
    // A cleared number holds no number, not 0.
    if (data.userType() == qMetaTypeId<NumberItem>()) {
        return data.value<NumberItem>().value;
    }
    bool ok = false;
    const double value = data.toDouble(&ok);
    // Text that reads as a number counts, so "12.5" gives 12.5, while "abc" or an empty cell gives
    // nothing.
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool TableWidget::GetBool(int row, int column, bool defaultValue, int role) const
{
    const QVariant value = GetData(row, column, role);
    // Text follows Qt's rule: empty, "0" and "false" are false, other text is true.
    return value.canConvert<bool>() ? value.toBool() : defaultValue;
}

// There are three outcomes. A stored Date comes back as it is, and a type that cannot become a
// date and time gives the default. A type that could, but whose content is no date, such as
// arbitrary text, gives a default-constructed Date and not the caller's default.
date::Date TableWidget::GetDate(int row, int column, const date::Date& defaultValue, int role) const
{
    const QVariant value = GetData(row, column, role);
    if (value.userType() == qMetaTypeId<date::Date>()) {
        return value.value<date::Date>();
    }
    if (!value.canConvert<QDateTime>()) {
        return defaultValue;
    }
    const QDateTime time = value.toDateTime();
    return time.isValid() ? ToDate(time) : date::Date();
}

void TableWidget::SetEditable(int row, int column, bool on)
{
    // Goes through GetItem, so changing a flag leaves the cell with an item of its own.
    GetItem(row, column)->SetEditable(on);
}

void TableWidget::SetCheckable(int row, int column, bool on)
{
    GetItem(row, column)->SetCheckable(on);
}

void TableWidget::SetEnabled(int row, int column, bool on)
{
    GetItem(row, column)->SetEnabled(on);
}

bool TableWidget::IsEditable(int row, int column) const
{
    return (FindTableFlags(*m_model, row, column) & Qt::ItemIsEditable) != 0;
}

bool TableWidget::IsEnabled(int row, int column) const
{
    return (FindTableFlags(*m_model, row, column) & Qt::ItemIsEnabled) != 0;
}

void TableWidget::SetColumnEditable(int column, bool on)
{
    for (int row = 0; row < GetRowCount(); ++row) {
        SetEditable(row, column, on);
    }
}

void TableWidget::SetRowEditable(int row, bool on)
{
    for (int column = 0; column < GetColumnCount(); ++column) {
        SetEditable(row, column, on);
    }
}

// Leaves an item behind in every cell: for 1,000 rows of 10 columns that is 10,000 items, so it
// costs both time and memory on large tables.
void TableWidget::SetAllEditable(bool on)
{
    for (int row = 0; row < GetRowCount(); ++row) {
        SetRowEditable(row, on);
    }
}

// Reads the whole font, changes one property and writes it back, so that the others survive.
// SetItalic, SetUnderline, SetFontFamily and SetFontSize work the same way, and their calls can be
// combined in any order.
void TableWidget::SetBold(int row, int column, bool on)
{
    StandardItem* item = GetItem(row, column);
    QFont font = item->GetFont();
    font.setWeight(on ? QFont::Bold : QFont::Normal);
    item->SetFont(font);
}

void TableWidget::SetItalic(int row, int column, bool on)
{
    StandardItem* item = GetItem(row, column);
    QFont font = item->GetFont();
    font.setStyle(on ? QFont::StyleItalic : QFont::StyleNormal);
    item->SetFont(font);
}

void TableWidget::SetUnderline(int row, int column, bool on)
{
    StandardItem* item = GetItem(row, column);
    QFont font = item->GetFont();
    font.setUnderline(on);
    item->SetFont(font);
}

void TableWidget::SetFontFamily(int row, int column, const QString& family)
{
    StandardItem* item = GetItem(row, column);
    QFont font = item->GetFont();
    font.setFamily(family);
    item->SetFont(font);
}

void TableWidget::SetFontSize(int row, int column, int size)
{
    StandardItem* item = GetItem(row, column);
    QFont font = item->GetFont();
    font.setPointSize(size);
    item->SetFont(font);
}

bool TableWidget::IsBold(int row, int column) const
{
    // The cell has to exist before its font is asked for, because an absent one would otherwise
    // answer with the application's default font.
    return FindTableValue(*m_model, row, column, Qt::FontRole) && FindTableFont(*m_model, row, column).weight() > 57;
}

bool TableWidget::IsItalic(int row, int column) const
{
    return FindTableValue(*m_model, row, column, Qt::FontRole)
        && FindTableFont(*m_model, row, column).style() != QFont::StyleNormal;
}

bool TableWidget::IsUnderline(int row, int column) const
{
    return FindTableValue(*m_model, row, column, Qt::FontRole) && FindTableFont(*m_model, row, column).underline();
}

QString TableWidget::GetFontFamily(int row, int column) const
{
    return FindTableValue(*m_model, row, column, Qt::FontRole) ? FindTableFont(*m_model, row, column).family()
                                                                : QString();
}

// Returns 0 for an absent cell. Qt itself reports -1 as the point size of a font that was sized in
// pixels.
int TableWidget::GetFontSize(int row, int column) const
{
    return FindTableValue(*m_model, row, column, Qt::FontRole) ? FindTableFont(*m_model, row, column).pointSize() : 0;
}

void TableWidget::SetBackground(int row, int column, const QBrush& brush)
{
    GetItem(row, column)->SetBackground(brush);
}

void TableWidget::SetForeground(int row, int column, const QBrush& brush)
{
    GetItem(row, column)->SetForeground(brush);
}

QBrush TableWidget::GetBackground(int row, int column) const
{
    return FindTableBrush(*m_model, row, column, Qt::BackgroundRole);
}

QBrush TableWidget::GetForeground(int row, int column) const
{
    return FindTableBrush(*m_model, row, column, Qt::ForegroundRole);
}

// Qt views do not take ownership of delegates set on them, so the table is made the parent. Each
// call makes a new delegate, which lets columns of the same type have different options, filters
// and texts.
ItemDelegate* TableWidget::MakeDelegate(int type)
{
    auto* delegate = new ItemDelegate(this);
    delegate->SetType(type);
    connect(delegate, &ItemDelegate::EditorClosed, this, [this](int hint) { MoveAfterEdit(hint); });
    // The direct connection has the cells written before the delegate's emit returns.
    connect(delegate, &ItemDelegate::Toggled, this, &TableWidget::SetChecked, Qt::DirectConnection);
    return delegate;
}

// Gives the column a new delegate, so options, class ids, filter, none text and wrapping set on
// the former one no longer apply. The type therefore has to be set before any of these.
void TableWidget::SetColumnType(int column, int type)
{
    if (type == qMetaTypeId<HierarchyItem>()) {
        // Also after the columns were made anew, which took the model's
        // outline column along.
        m_model->SetOutlineColumn(column);
    }
    // The outline marks are worked out again only when the outline moves to another column.
    if (type == qMetaTypeId<HierarchyItem>() && column != m_hierarchyColumn) {
        m_hierarchyColumn = column;
        UpdateHierarchyItems();
    }
    setItemDelegateForColumn(column, MakeDelegate(type));
}

void TableWidget::SetRowType(int row, int type)
{
    setItemDelegateForRow(row, MakeDelegate(type));
}

void TableWidget::SetColumnOptionList(int column, const OptionMap& options)
{
    // The type comes first, since it makes the delegate that takes the options.
    SetColumnType(column, qMetaTypeId<OptionItem>());
    GetColumnDelegate(column).SetOptions(options);
}

// The delegate is filled before it is attached. In Qt a row's delegate goes before a column's, so
// these options win over the type of the columns they cross.
void TableWidget::SetRowOptions(int row, const QStringList& options)
{
    ItemDelegate* delegate = MakeDelegate(qMetaTypeId<OptionItem>());
    delegate->SetOptions(options);
    setItemDelegateForRow(row, delegate);
}

// The column must have been given a type before: the table-wide delegate is not returned for a
// column, and without one of its own the assertion fails.
ItemDelegate& TableWidget::GetColumnDelegate(int column) const
{
    auto* delegate = qobject_cast<ItemDelegate*>(itemDelegateForColumn(column));
    HL_ASSERT(delegate);
    return *delegate;
}

void TableWidget::SetColumnClassIds(int column, const ClassIdSet& classIds)
{
    GetColumnDelegate(column).SetClassIds(classIds);
}

void TableWidget::SetColumnObjectFilter(int column, std::function<bool(const domain::Object&)> filter)
{
    GetColumnDelegate(column).SetObjectFilter(std::move(filter));
}

void TableWidget::SetColumnNoneText(int column, const std::string& text)
{
    GetColumnDelegate(column).SetNoneText(text);
}

void TableWidget::SetColumnWrapText(int column, bool wrap)
{
    auto* delegate = qobject_cast<ItemDelegate*>(itemDelegateForColumn(column));
    // Unlike the setters above, this one accepts a column without a delegate and then does
    // nothing. The layout is costly on large tables and is run only when the setting really
    // changes.
    if (delegate && delegate->GetWrapText() != wrap) {
        delegate->SetWrapText(wrap);
        doItemsLayout();
    }
}

bool TableWidget::GetColumnWrapText(int column) const
{
    const auto* delegate = qobject_cast<ItemDelegate*>(itemDelegateForColumn(column));
    return delegate && delegate->GetWrapText();
}

int TableWidget::GetCurrentRow() const
{
    // No current cell is reported as -1, the same number that means a header in GetItem, so
    // callers must check it before passing it on.
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int TableWidget::GetCurrentColumn() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

QModelIndexList TableWidget::GetSelectedIndexes() const
{
    return selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
}

void TableWidget::Select(int firstRow, int firstColumn, int lastRow, int lastColumn, bool select)
{
    // Both corners are included. The flags do not clear anything, so cells outside the range keep
    // their state and the current cell does not move.
    const QItemSelection selection(m_model->index(firstRow, firstColumn), m_model->index(lastRow, lastColumn));
    selectionModel()->select(selection, select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

ItemDelegate* TableWidget::GetItemDelegate(const QModelIndex& index) const
{
    // Null when the cell is served by a delegate of another class.
    return qobject_cast<ItemDelegate*>(itemDelegate(index));
}

// Reset protocol.

void TableWidget::BeginReset()
{
    // Silences dataChanged until the last line of EndReset, so refilling the table does not look
    // like edits.
    m_updating = true;
    m_savedCurrentRow = GetCurrentRow();
    m_savedCurrentColumn = GetCurrentColumn();
    m_savedRanges.clear();
    if (QItemSelectionModel* selection = selectionModel()) {
        for (const QItemSelectionRange& range : selection->selection()) {
            // Ranges are kept as plain numbers, because model indexes would not survive the
            // removal of the rows.
            m_savedRanges.push_back(SavedRange {range.top(), range.left(), range.bottom(), range.right()});
        }
    }
    // Read before the model is detached, which leaves the scroll bars nothing to scroll and loses
    // their positions.
    m_savedScrollX = horizontalScrollBar()->value();
    m_savedScrollY = verticalScrollBar()->value();
    // Qt makes a new selection model in setModel and leaves the old one alive, as views may share
    // it. It is remembered first and deleted once the view has let go of it; otherwise each reset
    // would leave one behind.
    QItemSelectionModel* oldSelection = selectionModel();
    setModel(nullptr);
    delete oldSelection;
    // No view shows the model until the reset ends, and the end shows it
    // whole: the cells filled meanwhile need not announce themselves.
    m_model->SetQuiet(true);
    m_model->SetRowCount(0);
    m_collapsedRows.clear();
    clearSpans();
}

void TableWidget::BeginRowResizes()
{
    // The view keeps the row of each note in a list, and the list's room
    // for as long as the view lives: ten thousand rows fitted leave 64 KB.
    disconnect(verticalHeader(), SIGNAL(sectionResized(int, int, int)), this, SLOT(rowResized(int, int, int)));
    // Set by the connection below at the first height that changes, which tells EndRowResizes
    // whether there is anything to redraw. The two calls must come in pairs, as the connection is
    // kept in a single member.
    m_rowsResized = false;
    m_rowResizeNote = connect(verticalHeader(), &QHeaderView::sectionResized, this, [this] { m_rowsResized = true; });
}

void TableWidget::EndRowResizes()
{
    disconnect(m_rowResizeNote);
    connect(verticalHeader(), SIGNAL(sectionResized(int, int, int)), this, SLOT(rowResized(int, int, int)));
    // A fitting that found every row as high as before leaves the table as it was.
    if (m_rowsResized) {
        // The view heard of none of the changes, so scroll ranges and painting are brought up to
        // date here in one go, however many rows were fitted.
        updateGeometries();
        viewport()->update();
    }
}

void TableWidget::EndReset()
{
    // The view takes the model whole and draws nothing of it before the
    // reset ends: the outline marks set below reach it unannounced too.
    // Changes after the reset are announced again, even if it fails.
    const auto announceAgain = qScopeGuard([this] { m_model->SetQuiet(false); });
    // As in BeginReset, setModel replaces the selection model without deleting it; this is the one
    // made while no model was attached.
    QItemSelectionModel* oldSelection = selectionModel();
    setModel(m_model);
    delete oldSelection;
    QItemSelectionModel* selection = selectionModel();
    selection->clear();
    // NoUpdate makes the cell current without selecting it; the selection comes back separately
    // from the saved ranges.
    selection->setCurrentIndex(m_model->index(m_savedCurrentRow, m_savedCurrentColumn), QItemSelectionModel::NoUpdate);
    const int rows = GetRowCount();
    const int columns = GetColumnCount();
    QItemSelection restored;
    for (const SavedRange& range : m_savedRanges) {
        // Ranges are cut to the new size. With 5 rows left, a saved range of rows 2 to 9 becomes 2
        // to 4, and one that began at row 6 is dropped.
        if (range.firstRow >= rows || range.firstColumn >= columns) {
            continue;
        }
        restored.select(m_model->index(range.firstRow, range.firstColumn),
            m_model->index(std::min(range.lastRow, rows - 1), std::min(range.lastColumn, columns - 1)));
    }
    selection->select(restored, QItemSelectionModel::Select);
    m_model->SettlePlainCells();
    m_model->TrimChildLists();
    UpdateHierarchyItems();
    // The scroll bars get their range from the layout, and a position set before it would be cut
    // to the old range. The pending layout is therefore forced now and the positions follow.
    executeDelayedItemsLayout();
    horizontalScrollBar()->setValue(m_savedScrollX);
    verticalScrollBar()->setValue(m_savedScrollY);
    // Comes last, so that whatever the steps above change is not reported as an edit.
    m_updating = false;
}

// Change notification.

void TableWidget::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles)
{
    // The view has to hear of every change to repaint, even when the signals below are held back.
    QTableView::dataChanged(topLeft, bottomRight, roles);
    // An empty role list means by Qt's convention that anything may have changed, so it counts as
    // an edit. A list without EditRole, such as a new font or colour, does not.
    if (m_updating || m_multiChange || (!roles.isEmpty() && !roles.contains(Qt::EditRole))) {
        return;
    }
    static const QMetaMethod itemChanged = QMetaMethod::fromSignal(&TableWidget::ItemChanged);
    // The loop emits once per cell, 20,000 times for 1,000 rows of 20 columns, so it is skipped
    // when nobody listens.
    if (isSignalConnected(itemChanged)) {
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
                Q_EMIT ItemChanged(row, column);
            }
        }
    }
    Q_EMIT ItemRangeChanged(topLeft.row(), bottomRight.row(), topLeft.column(), bottomRight.column());
}

// Must be called after m_multiChange has been set back, or dataChanged would swallow it; both
// callers end the guard's block first. Invalid indexes mean that no cell was written.
void TableWidget::NotifyChangedRange(const QModelIndex& first, const QModelIndex& last)
{
    if (first.isValid() && last.isValid()) {
        dataChanged(first, last, {});
    }
}

// Editing flow.

bool TableWidget::event(QEvent* event)
{
    // Accepting the override makes Qt deliver the key to this table as an ordinary key press,
    // instead of letting a shortcut of the window take it. Keys handled at the start of
    // keyPressEvent need to be listed here too.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        switch (keyEvent->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Insert:
        case Qt::Key_Delete:
            event->accept();
            return true;
        default:
            break;
        }
        if (keyEvent->matches(QKeySequence::Copy) || keyEvent->matches(QKeySequence::Cut)
            || keyEvent->matches(QKeySequence::Paste)) {
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void TableWidget::keyPressEvent(QKeyEvent* event)
{

    const bool hasCells = GetRowCount() > 0 && GetColumnCount() > 0;
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        Cut();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteFromClipboard();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Tab:
        if (hasCells) {
            // Steps as the Right arrow does, without Qt's wrap to the next row. m_startIndex is
            // left alone, so a later Return can go back to the column where the run began.
            setCurrentIndex(moveCursor(MoveRight, Qt::NoModifier));
        }
        return;
    case Qt::Key_Backtab:
        if (hasCells) {
            setCurrentIndex(moveCursor(MoveLeft, Qt::NoModifier));
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return without an open editor moves just as it does after an edit, and with Shift it
        // goes up.
        MoveAfterEdit((event->modifiers() & Qt::ShiftModifier) ? ItemDelegate::MoveUp : ItemDelegate::MoveDown);
        return;
    case Qt::Key_Insert:
        Q_EMIT InsertPressed();
        return;
    case Qt::Key_Delete:
        Q_EMIT DeletePressed();
        return;
    default:
        break;
    }
    // Control with an arrow, Home or End jumps, and the new cell alone is
    // selected; an edge already reached keeps the current cell.
    if ((event->modifiers() & Qt::ControlModifier) && hasCells) {
        // Stays empty for other keys held with Control, which then go on to QTableView.
        std::optional<CursorAction> action;
        switch (event->key()) {
        case Qt::Key_Left:
            action = MoveLeft;
            break;
        case Qt::Key_Right:
            action = MoveRight;
            break;
        case Qt::Key_Up:
            action = MoveUp;
            break;
        case Qt::Key_Down:
            action = MoveDown;
            break;
        case Qt::Key_Home:
            action = MoveHome;
            break;
        case Qt::Key_End:
            action = MoveEnd;
            break;
        default:
            break;
        }
        if (action) {
            const QModelIndex target = moveCursor(*action, event->modifiers());
            if (target.isValid()) {
                selectionModel()->setCurrentIndex(target, selectionCommand(target, event));
                scrollTo(target);
            }
            // A jump starts a new run of input, so Return goes on below this cell.
            m_startIndex = currentIndex();
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
    // Asked after the base class has moved the cursor. Other keys, such as those that begin an
    // edit, keep the start of the run.
    if (IsNavigationKey(event->key())) {
        m_startIndex = currentIndex();
    }
}

void TableWidget::mousePressEvent(QMouseEvent* event)
{
    // A click that toggles an outline marker ends here: it neither selects the cell nor moves the
    // start of the run.
    if (ToggleHierarchyMarker(event->pos())) {
        return;
    }
    QTableView::mousePressEvent(event);
    m_startIndex = currentIndex();
}

void TableWidget::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    Q_EMIT Resized();
}

// Refusing to pass the focus on makes Qt hand Tab and Backtab to keyPressEvent, where they move
// between cells.
bool TableWidget::focusNextPrevChild(bool)
{
    return false;
}

// Left empty to turn off Qt's search, which would jump to a cell that begins with the typed
// letters.
void TableWidget::keyboardSearch(const QString&)
{
}

void TableWidget::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    Q_EMIT SelectionChanged();
}

QItemSelectionModel::SelectionFlags TableWidget::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    if (event) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
            || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove) {
            if (const ItemDelegate* delegate = GetItemDelegate(index); delegate && index.isValid()) {
                const QPoint position = static_cast<const QMouseEvent*>(event)->pos();
                // A click on a check box leaves the selection alone. Without this the press would
                // reduce it to the one cell, and SetChecked could no longer apply the new state to
                // all selected cells.
                if (delegate->GetCheckRect(visualRect(index), index).contains(position)
                    && (index.flags() & Qt::ItemIsUserCheckable)) {
                    return QItemSelectionModel::NoUpdate;
                }
            }
        } else if (type == QEvent::KeyPress) {
            const auto* keyEvent = static_cast<const QKeyEvent*>(event);
            const int key = keyEvent->key();
            // Qt's extended selection would move the current cell with Control held and leave the
            // selection behind; here the target is selected alone.
            if ((keyEvent->modifiers() & Qt::ControlModifier)
                && (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Left || key == Qt::Key_Up
                    || key == Qt::Key_Right || key == Qt::Key_Down)) {
                return QItemSelectionModel::ClearAndSelect;
            }
        }
    }
    return QTableView::selectionCommand(index, event);
}

void TableWidget::commitData(QWidget* editor)
{
    // Other selected cells take the value only when they are edited with
    // the same kind of editor as the cell that was edited.
    const QModelIndex edited = currentIndex();
    const ItemDelegate* editedDelegate = GetItemDelegate(edited);
    const int editedType = editedDelegate ? editedDelegate->GetType(edited) : -1;
    QModelIndex first;
    QModelIndex last;
    bool changed = false;
    {
        // Holds back the signals for the single writes. The guard also resets the flag if a write
        // throws.
        const QScopedValueRollback<bool> multiChange(m_multiChange, true);
        QModelIndexList targets = selectedIndexes();
        std::sort(targets.begin(), targets.end(), [](const QModelIndex& a, const QModelIndex& b) {
            return std::pair(a.row(), a.column()) < std::pair(b.row(), b.column());
        });
        // The edited cell goes last: writing it reloads its open editor.
        targets.removeAll(edited);
        if (edited.isValid()) {
            targets.append(edited);
        }
        for (const QModelIndex& index : targets) {
            if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable)) {
                continue;
            }
            QAbstractItemDelegate* delegate = itemDelegate(index);
            // The type is compared for the other cells only; the edited one takes its own editor's
            // value in any case.
            if (auto* typed = qobject_cast<ItemDelegate*>(delegate);
                index != edited && (!typed || typed->GetType(index) != editedType)) {
                continue;
            }
            const QVariant before = index.data(Qt::EditRole);
            // The delegate watches its editor as an event filter. It is taken off during the
            // write, as Qt's own commitData does, so that events raised by the write cannot make
            // it commit or close the editor again.
            editor->removeEventFilter(delegate);
            delegate->setModelData(editor, m_model, index);
            editor->installEventFilter(delegate);
            const QVariant after = index.data(Qt::EditRole);
            // QVariant can call values of different types equal, such as the integer 5 and the
            // double 5.0, so a change of type alone also counts as a change.
            changed = changed || after != before || after.userType() != before.userType();
            const auto isEarlier = [](const QModelIndex& a, const QModelIndex& b) {
                return std::pair(a.row(), a.column()) < std::pair(b.row(), b.column());
            };
            // The writing order cannot be relied on here, since the edited cell goes last: with
            // row 1 edited and rows 2 and 3 selected as well, the order is 2, 3, 1, and first must
            // still end at row 1.
            if (!first.isValid() || isEarlier(index, first)) {
                first = index;
            }
            if (!last.isValid() || isEarlier(last, index)) {
                last = index;
            }
        }
    }
    // An editor closed unchanged wrote nothing and tells nothing.
    if (!changed) {
        return;
    }
    NotifyChangedRange(first, last);
}

void TableWidget::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // These hints would have Qt open an editor in the neighbouring cell. They are dropped, and the
    // move comes from the delegate's EditorClosed signal through MoveAfterEdit instead.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        hint = QAbstractItemDelegate::NoHint;
    }
    QTableView::closeEditor(editor, hint);
}

void TableWidget::MoveAfterEdit(int hint)
{
    MoveAfterEditBase(hint);
}

void TableWidget::MoveAfterEditBase(int hint)
{
    if (GetRowCount() == 0 || GetColumnCount() == 0) {
        return;
    }
    switch (hint) {
    case ItemDelegate::MoveRight:
        setCurrentIndex(moveCursor(MoveRight, Qt::NoModifier));
        break;
    case ItemDelegate::MoveLeft:
        setCurrentIndex(moveCursor(MoveLeft, Qt::NoModifier));
        break;
    case ItemDelegate::MoveUp:
        setCurrentIndex(moveCursor(MoveUp, Qt::NoModifier));
        break;
    case ItemDelegate::MoveDown:
        // Goes back to the start column before moving down. A run begun at row 1, column 2 and
        // continued with Tab to column 4 returns to (1, 2) and ends at (2, 2), ready for the next
        // line of input.
        if (m_startIndex.isValid() && currentIndex().isValid()) {
            setCurrentIndex(m_model->index(currentIndex().row(), m_startIndex.column()));
        }
        setCurrentIndex(moveCursor(MoveDown, Qt::NoModifier));
        break;
    default:
        break;
    }
}

bool TableWidget::IsCellEmpty(int row, int column) const
{
    return ToString(m_model->index(row, column).data(Qt::EditRole), QLocale()).isEmpty();
}

// Jumps over blocks as spreadsheets do. With columns 0 to 2 filled, 3 and 4 empty and 5 filled, a
// jump right from 0 stops at 2, the next at 5, and one more at the last column if nothing else is
// filled. Exactly one step should be 1 or -1; with both 0 the loop would not get away from the
// cell.
QModelIndex TableWidget::JumpCursor(int rowStep, int columnStep) const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        return current;
    }
    const QModelIndex start = current;
    int row = current.row();
    int column = current.column();
    // While seeking, the jump runs over empty cells to the next filled one; otherwise it runs to
    // the end of the filled block. An empty starting cell begins by seeking.
    bool seeking = IsCellEmpty(row, column);
    while (true) {
        const int nextRow = row + rowStep;
        const int nextColumn = column + columnStep;
        // At the edge the last cell reached is the result, which is the starting cell itself if
        // the jump began there.
        if (nextRow < 0 || nextRow >= GetRowCount() || nextColumn < 0 || nextColumn >= GetColumnCount()) {
            return m_model->index(row, column);
        }
        const bool empty = IsCellEmpty(nextRow, nextColumn);
        if (seeking && !empty) {
            return m_model->index(nextRow, nextColumn);
        }
        if (!seeking && empty) {
            // The start is already the end of its block, so stopping would not move at all; the
            // jump crosses the gap instead.
            if (row == start.row() && column == start.column()) {
                seeking = true;
            } else {
                return m_model->index(row, column);
            }
        }
        row = nextRow;
        column = nextColumn;
    }
}

QModelIndex TableWidget::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Without Control the step is Qt's own. Tab and Return pass NoModifier on purpose, so they
    // move by single cells whatever keys are held.
    if (!(modifiers & Qt::ControlModifier)) {
        return QTableView::moveCursor(cursorAction, modifiers);
    }
    switch (cursorAction) {
    case MoveHome:
        return m_model->index(0, 0);
    case MoveEnd:
        return m_model->index(GetRowCount() - 1, GetColumnCount() - 1);
    case MoveUp:
        return JumpCursor(-1, 0);
    case MoveDown:
        return JumpCursor(1, 0);
    case MoveLeft:
        return JumpCursor(0, -1);
    case MoveRight:
        return JumpCursor(0, 1);
    default:
        return QTableView::moveCursor(cursorAction, modifiers);
    }
}

bool TableWidget::SetChecked(const QModelIndex& index, bool on)
{
    QModelIndex first;
    QModelIndex last;
    {
        const QScopedValueRollback<bool> multiChange(m_multiChange, true);
        QModelIndexList targets = selectedIndexes();
        // Toggling a cell within the selection sets all selected cells to the new state, while a
        // cell outside it changes alone and leaves the selected ones untouched.
        if (!targets.contains(index)) {
            targets = {index};
        }
        std::sort(targets.begin(), targets.end(), [](const QModelIndex& a, const QModelIndex& b) {
            return std::pair(a.row(), a.column()) < std::pair(b.row(), b.column());
        });
        for (const QModelIndex& target : targets) {
            if (!target.isValid() || !(target.flags() & Qt::ItemIsEditable)) {
                continue;
            }
            const ItemDelegate* delegate = GetItemDelegate(target);
            if (!delegate) {
                continue;
            }
            const int type = delegate->GetType(target);
            // Other cells of a mixed selection, such as text or numbers, are passed over, so a
            // check box cannot overwrite them.
            if (type != QMetaType::Bool && type != qMetaTypeId<std::optional<bool>>()) {
                continue;
            }
            if (!first.isValid()) {
                first = target;
            }
            // The targets are in order of row and column here, so the latest one written is also
            // the last, with none of the comparing that commitData needs.
            last = target;
            m_model->setData(target, on, Qt::EditRole);
        }
    }
    NotifyChangedRange(first, last);
    return true;
}

// Sorting, find and replace.

void TableWidget::Sort(const std::function<bool(int, int)>& less, const std::vector<int>& rows)
{
    m_model->Sort(less, rows);
}

void TableWidget::SortRows(int column, Qt::SortOrder order, const std::vector<int>& rows)
{
    m_model->Sort(column, order, rows);
}

void TableWidget::FindMove(const QString& text, int flags, int direction)
{
    // Without a current cell the search begins at the first one, which can then itself be the hit.
    const QModelIndex current = currentIndex().isValid() ? currentIndex() : m_model->index(0, 0);
    // Two hits are asked for, because the first may be the current cell itself. The cursor goes to
    // the first one that is not, and stays put if there is none.
    const QModelIndexList hits =
        m_model->Match(current, Qt::EditRole, text, 2, Qt::MatchFlags(flags), direction);
    for (const QModelIndex& hit : hits) {
        if (hit != currentIndex()) {
            setCurrentIndex(hit);
            return;
        }
    }
}

void TableWidget::FindNext(const QString& text, int flags)
{
    FindMove(text, flags, 1);
}

void TableWidget::FindPrevious(const QString& text, int flags)
{
    FindMove(text, flags, 0);
}

void TableWidget::Replace(const QString& find, const QString& replacement, int flags)
{
    m_model->ReplaceOne(currentIndex(), Qt::EditRole, find, replacement, Qt::MatchFlags(flags));
    // Moving on after the replacement lets repeated calls walk through the table hit by hit.
    FindNext(find, flags);
}

void TableWidget::ReplaceAll(const QString& find, const QString& replacement, int flags)
{
    m_model->ReplaceAll(Qt::EditRole, find, replacement, Qt::MatchFlags(flags));
}

// Printing and export.

int TableWidget::GetRowsHeight(int firstRow, int lastRow) const
{
    // The full name is needed: inside the class the member of the same name hides the free
    // function. The same holds for the two page functions and the width below.
    return hl::gui::GetRowsHeight(*this, firstRow, lastRow);
}

int TableWidget::GetColumnsWidth(int firstColumn, int lastColumn) const
{
    return hl::gui::GetColumnsWidth(*this, firstColumn, lastColumn);
}

PageList TableWidget::MakeColumnPages(double pageWidth) const
{
    return hl::gui::MakeColumnPages(*this, pageWidth, m_lastColumnContent);
}

PageList TableWidget::MakeRowPages(double pageHeight) const
{
    return hl::gui::MakeRowPages(*this, pageHeight, IsLastRowContent());
}

void TableWidget::RenderRange(QPainter& painter, int firstRow, int lastRow, int firstColumn, int lastColumn) const
{
    RenderTableRange(*this, painter, firstRow, lastRow, firstColumn, lastColumn);
}

void TableWidget::Render(QPainter& painter)
{
    // Both ends of a range are included, hence the counts less one: 5 rows are painted as 0 to 4.
    RenderRange(painter, 0, GetRowCount() - 1, 0, GetColumnCount() - 1);
}

namespace {

// The sizes, header visibility and text colour of an export, no cells.
ExcelTableSource MakeExcelSource(const TableWidget& table)
{
    ExcelTableSource source;
    source.rowCount = table.GetRowCount();
    source.columnCount = table.GetColumnCount();
    // Asks isHidden and not isVisible, because a header counts as invisible while the table itself
    // is not on screen, and an export from such a table would lose its headers.
    source.columnHeaderVisible = table.horizontalHeader() && !table.horizontalHeader()->isHidden();
    source.rowHeaderVisible = table.verticalHeader() && !table.verticalHeader()->isHidden();
    source.textColor = table.palette().color(QPalette::Text);
    return source;
}

} // namespace

// Copies the cells, so the result does not follow later edits and can be read after the table is
// gone. ExportToExcel reads the live model instead, which is cheaper but holds only while the call
// runs.
ExcelTableSource TableWidget::MakeExcelSnapshot() const
{
    ExcelTableSource source = MakeExcelSource(*this);
    // Clones of every item, the headers included, by row and column.
    using Cells = std::map<std::pair<int, int>, std::shared_ptr<const StandardItem>>;
    auto cells = std::make_shared<Cells>();
    // Both loops start at -1 to take in the headers, and the corner, which has no item, is left
    // out: 3 rows of 2 columns make 11 lookups. Absent cells get no entry.
    for (int row = -1; row < source.rowCount; ++row) {
        for (int column = -1; column < source.columnCount; ++column) {
            if (row == -1 && column == -1) {
                continue;
            }
            if (row >= 0 && column >= 0) {
                // A plain cell's copy is made without an item for it.
                if (StandardItem* clone = m_model->CloneCell(row, column)) {
                    // The clone belongs to the caller, and the shared pointer takes it over.
                    cells->emplace(std::pair(row, column), std::shared_ptr<const StandardItem>(clone));
                }
            } else if (const StandardItem* item = FindTableItem(*m_model, row, column)) {
                cells->emplace(std::pair(row, column), std::shared_ptr<const StandardItem>(item->Clone()));
            }
        }
    }
    // The function shares ownership of the map, so the copies live as long as any copy of the
    // source. A place without an entry gives an invalid value.
    source.data = [cells](int row, int column, int role) {
        const auto found = cells->find(std::pair(row, column));
        return found == cells->end() ? QVariant() : found->second->GetData(role);
    };
    return source;
}

void TableWidget::ExportToExcel(const QString& fileName, int flags, int decimals)
{
    ExcelTableSource source = MakeExcelSource(*this);
    // Reading through FindTableValue keeps the export from adding items to the model, and an
    // absent cell becomes an invalid value.
    source.data = [model = m_model](int row, int column, int role) {
        return FindTableValue(*model, row, column, role).value_or(QVariant());
    };
    ExportTableToExcel(source, fileName, flags, decimals);
}

} // namespace hl::gui
