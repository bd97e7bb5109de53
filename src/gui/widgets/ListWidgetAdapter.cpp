/*
 * Gives a QListWidget and the top level of a QTreeWidget one row-based interface. The constructor
 * chosen decides which pointer is set, and each method goes to that view or hits HL_ASSERT when
 * neither is there. In both views an entry's data lies under Qt::UserRole, and a tree uses column
 * 0 alone. Rows are plain positions, so they are valid only until the next insert, removal or
 * move.
 */
#include "gui/widgets/ListWidgetAdapter.h"

#include "utils/Exception.h"

#include <QListWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace hl::gui {

namespace {

// The item has no owner until it is put into a list.
QListWidgetItem* MakeAdapterListItem(const ListWidgetAdapterItem& entry)
{
    auto* item = new QListWidgetItem(entry.icon, entry.text);
    item->setData(Qt::UserRole, entry.data);
    item->setToolTip(entry.toolTip);
    return item;
}

// Rows of an order tree are never drop targets: a drop lands between them,
// so no row is ever nested under another.
QTreeWidgetItem* MakeAdapterTreeItem(const ListWidgetAdapterItem& entry)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, entry.text);
    item->setData(0, Qt::UserRole, entry.data);
    item->setIcon(0, entry.icon);
    item->setToolTip(0, entry.toolTip);
    item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
    return item;
}

} // namespace

ListWidgetAdapter::ListWidgetAdapter(QListWidget* list)
    : m_list(list)
{
}

ListWidgetAdapter::ListWidgetAdapter(QTreeWidget* tree)
    : m_tree(tree)
{
}

void ListWidgetAdapter::AddItem(const ListWidgetAdapterItem& item)
{
    if (m_list) {
        m_list->addItem(MakeAdapterListItem(item));
    } else if (m_tree) {
        m_tree->addTopLevelItem(MakeAdapterTreeItem(item));
    } else {
        HL_ASSERT(false);
    }
}

// The entry takes the given row and pushes the rest down; a row equal to the count appends.
void ListWidgetAdapter::InsertItem(int row, const ListWidgetAdapterItem& item)
{
    if (m_list) {
        m_list->insertItem(row, MakeAdapterListItem(item));
    } else if (m_tree) {
        m_tree->insertTopLevelItem(row, MakeAdapterTreeItem(item));
    } else {
        HL_ASSERT(false);
    }
}

// Deleting an item takes it out of its view. A row out of range gives a null item, and deleting
// that does nothing.
void ListWidgetAdapter::RemoveItem(int row)
{
    if (m_list) {
        delete m_list->item(row);
    } else if (m_tree) {
        delete m_tree->topLevelItem(row);
    } else {
        HL_ASSERT(false);
    }
}

// The target counts rows after the item has been taken out, so it is the row where the item ends
// up. Moving 0 to 2 in A, B, C, D leaves B, C, D and then gives B, C, A, D.
void ListWidgetAdapter::MoveItem(int from, int to)
{
    if (m_list) {
        // Taking an item out loses its selection and may change the current item, so both are
        // noted first and put back after the insert.
        QListWidgetItem* current = m_list->currentItem();
        const QList<QListWidgetItem*> selected = m_list->selectedItems();
        QListWidgetItem* moved = m_list->takeItem(from);
        if (!moved) {
            return;
        }
        m_list->insertItem(to, moved);
        if (current) {
            // NoUpdate makes the item current without touching the selection, which is restored
            // separately.
            m_list->setCurrentItem(current, QItemSelectionModel::NoUpdate);
        }
        for (QListWidgetItem* item : selected) {
            item->setSelected(true);
        }
    } else if (m_tree) {
        QTreeWidgetItem* current = m_tree->currentItem();
        const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
        QTreeWidgetItem* moved = m_tree->takeTopLevelItem(from);
        if (!moved) {
            return;
        }
        m_tree->insertTopLevelItem(to, moved);
        if (current) {
            m_tree->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
        }
        // Sets the state of every row both ways, so a row that became selected while the item was
        // out is cleared again.
        for (QTreeWidgetItemIterator it(m_tree); *it != nullptr; ++it) {
            (*it)->setSelected(selected.contains(*it));
        }
    } else {
        HL_ASSERT(false);
    }
}

// A row out of range gives an empty entry, whose data is an invalid QVariant.
ListWidgetAdapterItem ListWidgetAdapter::GetItem(int row) const
{
    if (m_list) {
        const QListWidgetItem* item = m_list->item(row);
        if (!item) {
            return {};
        }
        return {item->text(), item->data(Qt::UserRole), item->icon(), item->toolTip()};
    }
    if (m_tree) {
        const QTreeWidgetItem* item = m_tree->topLevelItem(row);
        if (!item) {
            return {};
        }
        return {item->text(0), item->data(0, Qt::UserRole), item->icon(0), item->toolTip(0)};
    }
    HL_ASSERT(false);
    return {};
}

int ListWidgetAdapter::GetCount() const
{
    if (m_list) {
        return m_list->count();
    }
    if (m_tree) {
        return m_tree->topLevelItemCount();
    }
    HL_ASSERT(false);
    return 0;
}

// Gives -1 when there is no current item, and also when a tree's current item is not at the top
// level.
int ListWidgetAdapter::GetCurrentRow() const
{
    if (m_list) {
        return m_list->currentItem() ? m_list->row(m_list->currentItem()) : -1;
    }
    if (m_tree) {
        return m_tree->currentItem() ? m_tree->indexOfTopLevelItem(m_tree->currentItem()) : -1;
    }
    HL_ASSERT(false);
    return -1;
}

// A row of -1 leaves no current item. Depending on the view's selection mode this can also select
// the row, unlike the NoUpdate calls in MoveItem.
void ListWidgetAdapter::SetCurrentRow(int row)
{
    if (m_list) {
        m_list->setCurrentRow(row);
    } else if (m_tree) {
        m_tree->setCurrentItem(m_tree->topLevelItem(row));
    } else {
        HL_ASSERT(false);
    }
}

// Sorted because Qt gives the selected items in no promised order; callers can then take the last
// one as the lowest on screen or remove from the back. A nested tree item would count as -1 and
// come first.
std::vector<int> ListWidgetAdapter::GetSelectedRows() const
{
    std::vector<int> rows;
    if (m_list) {
        for (QListWidgetItem* item : m_list->selectedItems()) {
            rows.push_back(m_list->row(item));
        }
    } else if (m_tree) {
        for (QTreeWidgetItem* item : m_tree->selectedItems()) {
            rows.push_back(m_tree->indexOfTopLevelItem(item));
        }
    } else {
        HL_ASSERT(false);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The row must exist, since its item is used directly.
void ListWidgetAdapter::SetRowSelected(int row, bool selected)
{
    if (m_list) {
        m_list->item(row)->setSelected(selected);
    } else if (m_tree) {
        m_tree->topLevelItem(row)->setSelected(selected);
    } else {
        HL_ASSERT(false);
    }
}

void ListWidgetAdapter::ClearSelection()
{
    if (m_list) {
        m_list->clearSelection();
    } else if (m_tree) {
        m_tree->clearSelection();
    } else {
        HL_ASSERT(false);
    }
}

void ListWidgetAdapter::Clear()
{
    if (m_list) {
        m_list->clear();
    } else if (m_tree) {
        m_tree->clear();
    } else {
        HL_ASSERT(false);
    }
}

} // namespace hl::gui
