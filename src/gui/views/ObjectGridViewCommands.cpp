// The object grid's commands: rows and columns inserted, deleted, moved and
// sized, sorting, the outline, wrapping, expanding and the cell formats.
// Each changes stored data only, in its own undo step; the rebuild that
// follows the commit shows the result.

#include "gui/views/ObjectGridView.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/widgets/RemoveDialog.h"
#include "gui/widgets/StandardItemModel.h"

#include "domain/Project.h"
#include "utils/Exception.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>

#include <algorithm>
#include <climits>

namespace hl::gui {

namespace {

// A null id stands for a separator. An id for which the action manager has no action is skipped,
// so a menu can list commands that are not registered.
void AddActions(QMenu& menu, std::initializer_list<const char*> ids)
{
    const ActionManager& actions = ActionManager::GetInstance();
    for (const char* id : ids) {
        if (!id) {
            menu.addSeparator();
        } else if (QAction* action = actions.GetAction(QLatin1String(id))) {
            menu.addAction(action);
        }
    }
}

} // namespace

void ObjectGridView::AddContextMenuItems(QMenu& menu, QWidget* source)
{
    // The grid commands appear only when the click came from the grid itself; the base class's
    // items follow for whatever source, after a separator.
    if (source == GetGrid()) {
        AddActions(menu, {"InsertColumn", "DeleteColumn", nullptr, "InsertRow", "DeleteRow", nullptr, "Expand",
                             "Collapse", nullptr, "SortAscending", "SortDescending", "ClearSort"});
    }
    menu.addSeparator();
    GraphicalView::AddContextMenuItems(menu, source);
}

QMenu* ObjectGridView::MakeColumnHeaderMenu()
{
    auto* menu = new QMenu(this);
    // popup() returns at once, so the menu cannot live on the stack of its caller. It deletes
    // itself when closed, and the view as its parent deletes it if the view goes first.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    AddActions(*menu, {"InsertColumn", "DeleteColumn", nullptr, "SortAscending", "SortDescending", "ClearSort",
                          nullptr, "WrapText"});
    return menu;
}

QMenu* ObjectGridView::MakeRowHeaderMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    AddActions(*menu, {"InsertRow", "DeleteRow"});
    return menu;
}

void ObjectGridView::ShowColumnHeaderMenu(const QPoint& point)
{
    Table& grid = *GetGrid();
    const int column = grid.horizontalHeader()->logicalIndexAt(point);
    // Past the last section logicalIndexAt gives -1; the selection then stays as it was and the
    // menu still opens. Otherwise the clicked column is selected first, because the commands in
    // the menu act on the selected columns.
    if (column >= 0) {
        grid.selectColumn(column);
    }
    MakeColumnHeaderMenu()->popup(QCursor::pos());
}

void ObjectGridView::ShowRowHeaderMenu(const QPoint& point)
{
    Table& grid = *GetGrid();
    const int row = grid.verticalHeader()->logicalIndexAt(point);
    if (row >= 0) {
        grid.selectRow(row);
    }
    MakeRowHeaderMenu()->popup(QCursor::pos());
}

// Cell formats are stored on the row's object under a key made from the column's name and the
// property's name, so a format follows its object and column when either moves. For a column
// "Name" and the property "bold", "Name/bold" goes into MakeSettingsKey.
void ObjectGridView::SetCellProperty(const QString& name, const QVariant& value)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    const int n = static_cast<int>(m_columns.size());
    for (const QModelIndex& index : GetGrid()->GetSelectedIndexes()) {
        domain::Object* object = GetRowObject(index.row());
        // Blank rows have no object to store anything on, and a column at or past the end of
        // m_columns has no name to build a key from.
        if (!object || index.column() >= n) {
            continue;
        }
        const std::string key =
            MakeSettingsKey(QStringLiteral("%1/%2").arg(m_columns[index.column()], name)).toStdString();
        // The variant's type picks the stored type, so callers must pass a real bool, int or
        // QColor: the number 12 handed over as text would be stored as a string. A colour goes
        // through rgb(), which drops its transparency.
        switch (static_cast<int>(value.type())) {
        case QVariant::Bool:
            object->SetProperty<bool>(key, value.toBool());
            break;
        case QVariant::Int:
            object->SetProperty<int>(key, value.toInt());
            break;
        case QVariant::Color:
            object->SetProperty<serialization::Color>(
                key, serialization::Color(value.value<QColor>().rgb()));
            break;
        default:
            object->SetProperty<std::string>(key, value.toString().toStdString());
            break;
        }
    }
    transaction->Commit(tr("Change cell property: %1").arg(name));
}

// Takes the key off the object altogether instead of storing a neutral value. The key must be
// built exactly as in SetCellProperty, or the stored format would stay.
void ObjectGridView::RemoveCellProperty(const QString& name)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    const int n = static_cast<int>(m_columns.size());
    for (const QModelIndex& index : GetGrid()->GetSelectedIndexes()) {
        domain::Object* object = GetRowObject(index.row());
        if (object && index.column() < n) {
            object->RemoveDynamicProperty(
                MakeSettingsKey(QStringLiteral("%1/%2").arg(m_columns[index.column()], name)).toStdString());
        }
    }
    transaction->Commit(tr("Change cell property: %1").arg(name));
}

// The key holds no column name, so there is one value for the whole row, however many of its cells
// are selected.
void ObjectGridView::SetRowProperty(const QString& name, int value)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    const std::string key = MakeSettingsKey(name).toStdString();
    for (int row : GetSelectedRows()) {
        if (domain::Object* object = GetRowObject(row)) {
            object->SetProperty<int>(key, value);
        }
    }
    transaction->Commit(tr("Change row property: %1").arg(name));
}

// Empty names are dropped. If none remain, m_columns keeps its former list and that list is stored
// again, so this call never leaves the grid without the columns it had: {"Name", "", "Type"}
// stores Name and Type, while {""} changes nothing.
void ObjectGridView::SetColumns(const QStringList& columns)
{
    QStringList kept;
    for (const QString& column : columns) {
        if (!column.isEmpty()) {
            kept.push_back(column);
        }
    }
    if (!kept.isEmpty()) {
        m_columns = kept;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // Without view settings the new list lives in m_columns only.
    if (serialization::StateObject* settings = GetViewSettings()) {
        settings->SetProperty<std::vector<std::string>>("columns", ToStdStrings(m_columns));
    }
    transaction->Commit(tr("Change columns"));
}

void ObjectGridView::SetGridBold(bool bold)
{
    SetCellProperty(QStringLiteral("bold"), bold);
}

void ObjectGridView::SetGridItalic(bool italic)
{
    SetCellProperty(QStringLiteral("italic"), italic);
}

void ObjectGridView::SetGridUnderline(bool underline)
{
    SetCellProperty(QStringLiteral("underline"), underline);
}

// Besides the font, this writes -1 as the rowHeight of the selected rows, replacing a value stored
// there under the same key. SetGridFontSize does the same. Each of the two calls runs its own
// transaction.
void ObjectGridView::SetGridFontFamily(const QString& family)
{
    SetCellProperty(QStringLiteral("fontFamily"), family);
    SetRowProperty(QStringLiteral("rowHeight"), -1);
}

void ObjectGridView::SetGridFontSize(int size)
{
    SetCellProperty(QStringLiteral("fontSize"), size);
    SetRowProperty(QStringLiteral("rowHeight"), -1);
}

void ObjectGridView::SetGridForegroundColor(const QColor& color)
{
    // An invalid colour, such as a default-constructed QColor, means "no colour of its own" and
    // removes the stored one.
    if (color.isValid()) {
        SetCellProperty(QStringLiteral("foregroundColor"), color);
    } else {
        RemoveCellProperty(QStringLiteral("foregroundColor"));
    }
}

void ObjectGridView::SetGridBackgroundColor(const QColor& color)
{
    if (color.isValid()) {
        SetCellProperty(QStringLiteral("backgroundColor"), color);
    } else {
        RemoveCellProperty(QStringLiteral("backgroundColor"));
    }
}

// Creates no object. Blank rows are kept as a count on the object that follows them, and as many
// are added as rows are selected: with rows 3 to 5 selected and an object in row 3 that already
// has one blank row, its count becomes 1 + 3 = 4.
void ObjectGridView::InsertRow()
{
    const std::set<int> rows = GetSelectedRows();
    if (rows.empty()) {
        return;
    }
    const int count = static_cast<int>(rows.size());
    const int total = GetGrid()->GetRowCount();
    // The first selected row may itself be blank, so the search goes down to the next row with an
    // object. If none follows, nothing is stored and no transaction is started.
    for (int row = *rows.begin(); row < total; ++row) {
        domain::Object* object = GetRowObject(row);
        if (!object) {
            continue;
        }
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        const std::string key = m_emptyRowsKey.toStdString();
        object->SetProperty<int>(key, object->GetProperty<int>(key, 0) + count);
        transaction->Commit(tr("Insert rows"));
        return;
    }
}

void ObjectGridView::DeleteRow()
{
    const std::set<int> rows = GetSelectedRows();
    if (rows.empty()) {
        return;
    }
    ObjectSet objects;
    for (int row : rows) {
        if (domain::Object* object = GetRowObject(row)) {
            objects.insert(object);
        }
    }
    domain::Object* first = nullptr;
    const int total = GetGrid()->GetRowCount();
    // Finds the object that carries the blank rows at the top of the selection: the one in the
    // first selected row or the next below it. If there is none, no selected row has an object
    // either, and there is nothing to delete.
    for (int row = *rows.begin(); row < total && !first; ++row) {
        first = GetRowObject(row);
    }
    if (!first) {
        return;
    }
    // The rows and objects were copied above, so clearing the selection here does not affect them,
    // and it no longer refers to objects that are about to be removed.
    ClearSelection();
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // An object that goes takes its blank rows along; only one that stays
    // loses the deleted blank rows.
    if (!objects.count(first)) {
        const std::string key = m_emptyRowsKey.toStdString();
        // With two blank rows selected above an object that counts three, 3 - 2 leaves one. The
        // floor of zero keeps the count from turning negative when more rows are selected than it
        // has blanks.
        const int blanks = first->GetProperty<int>(key, 0) - static_cast<int>(rows.size());
        first->SetProperty<int>(key, std::max(0, blanks));
    }
    if (!objects.empty()) {
        try {
            // A false result and a cancelled dialog both leave without Commit, so the blank row
            // count written above is not committed either.
            if (!RemoveDialog::Remove(objects, this)) {
                return;
            }
        } catch (const utils::UserCancelledException&) {
            return;
        }
    }
    transaction->Commit(tr("Delete rows"));
}

void ObjectGridView::InsertColumn()
{
    ShowSettings();
}

void ObjectGridView::DeleteColumn()
{
    const std::set<int> columns = GetSelectedColumns();
    QStringList kept = m_columns;
    // Goes from the highest index down, so that a removal does not shift the ones still to come.
    // Taking 1 and 3 out of A, B, C, D removes D, then B; upwards, index 3 would be past the end
    // once B was gone.
    for (auto column = columns.rbegin(); column != columns.rend(); ++column) {
        if (*column >= 0 && *column < kept.size()) {
            kept.removeAt(*column);
        }
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // SetColumns runs a transaction of its own inside this one. When every column was selected,
    // kept is empty and SetColumns retains the present columns.
    SetColumns(kept);
    transaction->Commit(tr("Delete column"));
}

void ObjectGridView::MoveGridColumn(int oldIndex, int newIndex)
{
    QStringList columns = m_columns;
    const int n = static_cast<int>(columns.size());
    // An invalid old index leaves the order as it is. The test also rules out an empty list, for
    // which the clamp's upper bound of -1 would lie below its lower bound. With four columns, a
    // new index of 9 becomes 3.
    if (oldIndex != n && oldIndex >= 0 && oldIndex < n) {
        columns.move(oldIndex, std::clamp(newIndex, 0, n - 1));
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    SetColumns(columns);
    transaction->Commit(tr("Move column"));
}

void ObjectGridView::OnGridColumnResized(int column)
{
    // Sizes set while the grid is being rebuilt must not be stored as if the user had dragged
    // them.
    if (m_updating || column < 0 || column >= m_columns.size()) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    if (serialization::StateObject* settings = GetViewSettings()) {
        // The width is kept under the column's name, not its index, so it stays with the column
        // after a move.
        settings->SetProperty<int>(QStringLiteral("column/%1/width").arg(m_columns[column]).toStdString(),
            GetGrid()->columnWidth(column));
    }
    transaction->Commit(tr("Change column width"));
}

void ObjectGridView::OnGridRowResized(int row)
{
    if (m_updating) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // The height belongs to the object in the row; for a blank row nothing is stored.
    if (domain::Object* object = GetRowObject(row)) {
        object->SetProperty<int>(m_rowHeightKey.toStdString(), GetGrid()->rowHeight(row));
    }
    transaction->Commit(tr("Change row height"));
}

void ObjectGridView::OnGridRowExpanded(int row)
{
    StoreRowExpanded(row, true, tr("Expand row"));
}

void ObjectGridView::OnGridRowCollapsed(int row)
{
    StoreRowExpanded(row, false, tr("Collapse row"));
}

void ObjectGridView::StoreRowExpanded(int row, bool expanded, const QString& description)
{
    // The rebuild restores the expanded state itself.
    if (m_updating) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    if (domain::Object* object = GetRowObject(row)) {
        object->SetProperty<bool>(m_expandedKey.toStdString(), expanded);
    }
    transaction->Commit(description);
}

// One transaction covers the whole set. The pointers are used unchecked, so the set must hold no
// null.
void ObjectGridView::SetRowsExpanded(const ObjectSet& objects, bool expanded, const QString& description)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    const std::string key = m_expandedKey.toStdString();
    for (domain::Object* object : objects) {
        object->SetProperty<bool>(key, expanded);
    }
    transaction->Commit(description);
}

void ObjectGridView::Expand()
{
    SetRowsExpanded(GetSelection(), true, tr("Expand"));
}

void ObjectGridView::Collapse()
{
    SetRowsExpanded(GetSelection(), false, tr("Collapse"));
}

void ObjectGridView::ExpandAll()
{
    const std::vector<domain::Object*> objects = GetRowObjects();
    SetRowsExpanded(ObjectSet(objects.begin(), objects.end()), true, tr("Expand all"));
}

void ObjectGridView::CollapseAll()
{
    const std::vector<domain::Object*> objects = GetRowObjects();
    SetRowsExpanded(ObjectSet(objects.begin(), objects.end()), false, tr("Collapse all"));
}

void ObjectGridView::MoveGridRow(int oldIndex, int newIndex)
{
    domain::Object* object = GetRowObject(oldIndex);
    if (!object) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // The target is the row to insert before, counted while the moved row is still in place.
    // Moving row 2 to 5 gives 6, since everything below row 2 closes up by one; moving row 5 to 2
    // gives 2.
    const int target = oldIndex < newIndex ? newIndex + 1 : newIndex;
    domain::Object* before = GetRowObject(target);
    domain::Object* parent = before ? before->parent() : nullptr;
    // Without an object at the target, or with one that has no parent, the project's root object
    // for the row class becomes the parent.
    if (!parent) {
        domain::Project* project = GetProject();
        parent = project ? project->GetRootObject(m_rowClassId) : nullptr;
    }
    if (parent) {
        // The object must be a child of the new parent before MoveChild can place it among that
        // parent's children.
        if (object->parent() != parent) {
            object->SetParent(parent);
        }
        parent->MoveChild(*object, before);
    }
    Table& grid = *GetGrid();
    // Rows are looked up by number above, before the model moves and the numbers change. moveRows
    // expects the same insert-before target, and SaveRowOrder follows so that it works on the
    // moved rows.
    grid.GetModel()->moveRows({}, oldIndex, 1, {}, target);
    SaveRowOrder();
    transaction->Commit(tr("Move row"));
}

void ObjectGridView::Indent()
{
    const std::set<int> rows = GetSelectedRows();
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // The present order is saved before the levels shift, both within one transaction. Outdent
    // differs only in the sign of the shift.
    SaveRowOrder();
    ShiftLevels(rows, 1);
    transaction->Commit(tr("Indent objects"));
}

void ObjectGridView::Outdent()
{
    const std::set<int> rows = GetSelectedRows();
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    SaveRowOrder();
    ShiftLevels(rows, -1);
    transaction->Commit(tr("Outdent objects"));
}

void ObjectGridView::ClearSort()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    const std::string key = m_rowKey.toStdString();
    // Covers the objects of all rows, not just the selected ones.
    for (domain::Object* object : GetRowObjects()) {
        object->RemoveDynamicProperty(key);
    }
    transaction->Commit(tr("Clear row order"));
}

void ObjectGridView::WrapText()
{
    serialization::StateObject* settings = GetViewSettings();
    for (int column : GetSelectedColumns()) {
        if (column < 0 || column >= m_columns.size() || !settings) {
            continue;
        }
        // Each column gets its own transaction and is switched against its own present state: with
        // one wrapped and one unwrapped column selected, the two swap. Skipped columns start no
        // transaction.
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        settings->SetProperty<bool>(QStringLiteral("column/%1/wrapText").arg(m_columns[column]).toStdString(),
            !GetGrid()->GetColumnWrapText(column));
        transaction->Commit(tr("Change column text wrapping"));
    }
}

// The row passed in is ignored; InsertRow works from the selection.
void ObjectGridView::OnGridInsertPressed(int /*row*/)
{
    InsertRow();
}

void ObjectGridView::OnGridDeletePressed()
{
    DeleteRow();
}

} // namespace hl::gui
