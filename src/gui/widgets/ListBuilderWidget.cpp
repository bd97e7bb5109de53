/*
 * Moves entries between an available view and an optional ordered list. A row's key sits under
 * Qt::UserRole, and a row without a valid key cannot be added. An available list gives its rows
 * away and gets them back, while an available tree keeps its rows and hands out copies. Buttons
 * and double-clicks run AddSelectedItems and RemoveSelectedItems, which change the views, refresh
 * the buttons and only then emit their signal, which is passed on as Changed. Methods test the
 * list first and otherwise use the tree, so the flags must ask for one of them.
 */
#include "gui/widgets/ListBuilderWidget.h"

#include "gui/framework/IconHelpers.h"
#include "gui/framework/WidgetHelpers.h"
#include "gui/widgets/OrderWidgetBase.h"
#include "utils/Exception.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace hl::gui {

namespace {

// Reads a row and, by recursion, its whole subtree back into the form MakeTreeItem takes. The
// group mark comes from GroupRole, not from the font.
ListBuilderItem ReadListBuilderTreeItem(const QTreeWidgetItem& item)
{
    ListBuilderItem entry {item.text(0), item.data(0, Qt::UserRole), item.icon(0), {}, item.toolTip(0),
                           item.data(0, ListBuilderWidget::GroupRole).toBool()};
    for (int child = 0; child < item.childCount(); ++child) {
        entry.children.push_back(ReadListBuilderTreeItem(*item.child(child)));
    }
    return entry;
}

// The new item belongs to no list yet; the caller must add it to one, which then owns it.
QListWidgetItem* MakeListBuilderListItem(const QString& text, const QVariant& data, const QIcon& icon,
                                         const QString& toolTip)
{
    auto* item = new QListWidgetItem(icon, text);
    item->setData(Qt::UserRole, data);
    item->setToolTip(toolTip);
    return item;
}

} // namespace

// One of the two available flags is required, and the list wins when both are set. The selected
// side is built only on request, so m_selectedList can stay null and is tested before each use.
ListBuilderWidget::ListBuilderWidget(int flags, QWidget* parent)
    : QWidget(parent)
{
    const bool vertical = (flags & VerticalLayout) != 0;
    auto* layout = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* availablePart = new QVBoxLayout;
    availablePart->addWidget(new QLabel(tr("Available:"), this));
    m_filterEdit = new QLineEdit(this);
    m_filterEdit->setPlaceholderText(tr("Filter items"));
    m_filterEdit->setClearButtonEnabled(true);
    availablePart->addWidget(m_filterEdit);
    QAbstractItemView* availableView = nullptr;
    if (flags & AvailableList) {
        m_availableList = new QListWidget(this);
        m_availableList->setUniformItemSizes(true);
        availableView = m_availableList;
    } else if (flags & AvailableTree) {
        m_availableTree = new QTreeWidget(this);
        m_availableTree->setHeaderHidden(true);
        availableView = m_availableTree;
    } else {
        HL_ASSERT(false);
    }
    // Several rows can be picked at once, which is why adding works on a whole selection and not
    // on the current row.
    availableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    availablePart->addWidget(availableView);
    layout->addLayout(availablePart);

    auto* buttons = new QBoxLayout(vertical ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // This stretch and the one after the last button keep the buttons centred between the two
    // sides.
    buttons->addStretch();
    // In the vertical layout the buttons sit in a row and show their text; otherwise they are
    // icons with the text as tool tip only.
    const auto makeButton = [this, vertical, buttons](const char* icon, const QString& text) {
        auto* button = new QPushButton(this);
        button->setIcon(MakeIcon(QString::fromLatin1(icon)));
        button->setToolTip(text);
        if (vertical) {
            button->setText(text);
        }
        buttons->addWidget(button);
        return button;
    };
    m_addButton = makeButton(vertical ? "arrow_down.png" : "arrow_right.png", tr("Add"));
    m_removeButton = makeButton(vertical ? "arrow_up.png" : "arrow_left.png", tr("Remove"));
    QPushButton* resetButton = (flags & ResetButton) ? makeButton("reset.png", tr("Reset")) : nullptr;
    buttons->addStretch();
    layout->addLayout(buttons);

    if (flags & SelectedList) {
        auto* selectedPart = new QVBoxLayout;
        selectedPart->addWidget(new QLabel(tr("Selected:"), this));
        m_selectedList = new ListOrderWidget(this);
        selectedPart->addWidget(m_selectedList);
        layout->addLayout(selectedPart);
    }

    // The slots are virtual, so a connection made with a member pointer of this class still runs a
    // derived class's override.
    connect(m_filterEdit, &QLineEdit::textChanged, this, &ListBuilderWidget::ApplyFilter);
    if (m_availableList) {
        connect(m_availableList, &QListWidget::itemDoubleClicked, this, &ListBuilderWidget::AddSelectedItems);
        connect(m_availableList, &QListWidget::itemSelectionChanged, this, &ListBuilderWidget::UpdateButtons);
    } else {
        connect(m_availableTree, &QTreeWidget::itemDoubleClicked, this, &ListBuilderWidget::AddSelectedItems);
        connect(m_availableTree, &QTreeWidget::itemSelectionChanged, this, &ListBuilderWidget::UpdateButtons);
    }
    connect(m_addButton, &QPushButton::clicked, this, &ListBuilderWidget::AddSelectedItems);
    connect(m_removeButton, &QPushButton::clicked, this, &ListBuilderWidget::RemoveSelectedItems);
    if (resetButton) {
        connect(resetButton, &QPushButton::clicked, this, &ListBuilderWidget::Reset);
    }
    if (m_selectedList) {
        connect(m_selectedList, &OrderWidgetBase::ItemDoubleClicked, this, &ListBuilderWidget::RemoveSelectedItems);
        connect(m_selectedList, &OrderWidgetBase::OrderChanged, this, &ListBuilderWidget::OrderChanged);
        connect(m_selectedList, &OrderWidgetBase::ItemSelectionChanged, this, &ListBuilderWidget::UpdateButtons);
    }
    // Nothing is selected yet, so this disables Add from the start. Inside the constructor the
    // call runs this class's version, not an override.
    UpdateButtons();
    // Connected first, so Changed reaches its receivers before an owner's.
    for (auto signal : {&ListBuilderWidget::ItemRemoved, &ListBuilderWidget::OrderChanged,
                        &ListBuilderWidget::ItemsReset}) {
        connect(this, signal, this, &ListBuilderWidget::Changed);
    }
    // ItemAdded carries an argument, so its pointer has another type than the three in the loop
    // and needs its own connect; Changed drops the argument.
    connect(this, &ListBuilderWidget::ItemAdded, this, &ListBuilderWidget::Changed);
}

// Builds the row with its subtree by recursion. Each child is owned by its parent item, so the
// caller only has to place the topmost one in a tree.
QTreeWidgetItem* ListBuilderWidget::MakeTreeItem(const ListBuilderItem& entry) const
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, entry.text);
    item->setData(0, Qt::UserRole, entry.data);
    item->setIcon(0, entry.icon);
    item->setToolTip(0, entry.toolTip);
    if (entry.isGroup) {
        QFont font = item->font(0);
        font.setWeight(75);
        item->setFont(0, font);
        item->setData(0, GroupRole, true);
    }
    for (const ListBuilderItem& child : entry.children) {
        item->addChild(MakeTreeItem(child));
    }
    return item;
}

void ListBuilderWidget::SetAvailableItems(const std::vector<ListBuilderItem>& items)
{
    if (m_availableList) {
        // Painting is held back until all the rows are in and sorted, so a long list is not
        // redrawn for each row.
        m_availableList->setUpdatesEnabled(false);
        m_availableList->clear();
        for (const ListBuilderItem& entry : items) {
            m_availableList->addItem(MakeListBuilderListItem(entry.text, entry.data, entry.icon, entry.toolTip));
        }
        m_availableList->sortItems(Qt::AscendingOrder);
        m_availableList->setUpdatesEnabled(true);
    } else {
        m_availableTree->clear();
        QList<QTreeWidgetItem*> topLevel;
        for (const ListBuilderItem& entry : items) {
            topLevel.append(MakeTreeItem(entry));
        }
        m_availableTree->addTopLevelItems(topLevel);
        // Spanning needs the items in the tree.
        for (QTreeWidgetItemIterator it(m_availableTree); *it != nullptr; ++it) {
            if ((*it)->data(0, GroupRole).toBool()) {
                (*it)->setFirstColumnSpanned(true);
            }
        }
    }
    UpdateButtons();
}

// The selected side is flat: children and the group mark of an entry are not carried over.
void ListBuilderWidget::SetSelectedItems(const std::vector<ListBuilderItem>& items)
{
    if (!m_selectedList) {
        return;
    }
    std::vector<ListWidgetAdapterItem> rows;
    rows.reserve(items.size());
    for (const ListBuilderItem& entry : items) {
        rows.push_back({entry.text, entry.data, entry.icon, entry.toolTip});
    }
    m_selectedList->SetItems(rows);
    UpdateButtons();
}

std::vector<ListBuilderItem> ListBuilderWidget::GetSelectedItems() const
{
    std::vector<ListBuilderItem> items;
    if (m_selectedList) {
        for (const ListWidgetAdapterItem& row : m_selectedList->GetItems()) {
            items.push_back({row.text, row.data, row.icon, {}, {}, false});
        }
    }
    return items;
}

// Rows hidden by the filter are included. Entries moved to the selected side are missing from a
// list, but a tree still holds them.
std::vector<ListBuilderItem> ListBuilderWidget::GetAvailableItems() const
{
    std::vector<ListBuilderItem> items;
    if (m_availableList) {
        for (int row = 0; row < m_availableList->count(); ++row) {
            const QListWidgetItem* item = m_availableList->item(row);
            items.push_back({item->text(), item->data(Qt::UserRole), item->icon(), {}, item->toolTip(), false});
        }
    } else {
        for (int row = 0; row < m_availableTree->topLevelItemCount(); ++row) {
            items.push_back(ReadListBuilderTreeItem(*m_availableTree->topLevelItem(row)));
        }
    }
    return items;
}

// Empties both sides but leaves the filter text, and emits none of this class's signals itself.
void ListBuilderWidget::Clear()
{
    if (m_availableList) {
        m_availableList->clear();
    } else {
        m_availableTree->clear();
    }
    if (m_selectedList) {
        m_selectedList->Clear();
    }
    UpdateButtons();
}

// Names a tree row by its ancestors, since the flat selected side would otherwise lose where it
// came from. A parent with a key is part of the path; one without a key is left out and the walk
// goes on at the grandparent. With "A" (key) > "G" (no key) > "x" the result is "A > x"; with "G"
// at the top it is just "x".
QString ListBuilderWidget::GetTreeItemPath(const QTreeWidgetItem& item)
{
    const QTreeWidgetItem* parent = item.parent();
    if (parent && parent->data(0, Qt::UserRole).isValid()) {
        return GetTreeItemPath(*parent) + QStringLiteral(" > ") + item.text(0);
    }
    if (parent && parent->parent()) {
        return GetTreeItemPath(*parent->parent()) + QStringLiteral(" > ") + item.text(0);
    }
    return item.text(0);
}

// Puts the addable rows after the last selected row of the selected side, or at its end when none
// is selected there. Selected rows 1 and 3 give row 4. ItemAdded is emitted even when every picked
// row was skipped, so receivers must accept an empty list.
void ListBuilderWidget::AddSelectedItems()
{
    if (m_availableList && m_availableList->count() == 0) {
        return;
    }
    int row = -1;
    if (m_selectedList) {
        // The insert position has to be read before the selection is cleared. Clearing leaves only
        // the newly added rows selected afterwards.
        const std::vector<int> selected = m_selectedList->GetSelectedRows();
        row = selected.empty() ? m_selectedList->GetCount() : selected.back() + 1;
        m_selectedList->ClearSelection();
    }
    QStringList added;
    if (m_availableList) {
        const int current = m_availableList->currentRow();
        QList<QListWidgetItem*> items = m_availableList->selectedItems();
        // Qt promises no order for selectedItems, so the items are put into row order first.
        std::sort(items.begin(), items.end(), [this](QListWidgetItem* a, QListWidgetItem* b) {
            return m_availableList->row(a) < m_availableList->row(b);
        });
        // Every item goes in at the same row, so walking from the bottom up keeps their order: for
        // A, B, C, first C lands at 4, then B pushes it to 5, then A pushes both down, giving A,
        // B, C at 4 to 6. The texts in ItemAdded therefore run C, B, A.
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            const QVariant data = (*item)->data(Qt::UserRole);
            if (!data.isValid()) {
                continue;
            }
            if (m_selectedList) {
                m_selectedList->InsertItem(row, {(*item)->text(), data, (*item)->icon(), (*item)->toolTip()});
                m_selectedList->SetRowSelected(row, true);
            }
            // Deleting the item also takes its row out of the list. The key was copied above
            // because it is still needed below.
            delete *item;
            added.append(data.toString());
        }
        // Keeps the current row near its old place: with current row 5 and 4 rows left it becomes
        // 3, and with no rows left it becomes -1. NoUpdate keeps that row from being selected, so
        // a second click on Add does not take it.
        m_availableList->setCurrentRow(std::min(current, m_availableList->count() - 1),
                                       QItemSelectionModel::NoUpdate);
    } else {
        for (QTreeWidgetItem* item : m_availableTree->selectedItems()) {
            const QVariant data = item->data(0, Qt::UserRole);
            // A group row is skipped even when it has a valid key. Other rows are copied and stay
            // in the tree, so the same one can be added again.
            if (!data.isValid() || item->data(0, GroupRole).toBool()) {
                continue;
            }
            if (m_selectedList) {
                m_selectedList->InsertItem(row, {GetTreeItemPath(*item), data, item->icon(0), item->toolTip(0)});
                m_selectedList->SetRowSelected(row, true);
            }
            added.append(data.toString());
        }
    }
    if (m_selectedList) {
        m_selectedList->SetCurrentRow(row);
    }
    UpdateButtons();
    Q_EMIT ItemAdded(added);
}

// Returns the selected rows to an available list; with a tree they are just dropped, as the tree
// never gave them up. Without a selected side only ItemRemoved is emitted, and the removal is up
// to its receivers. An empty selected side emits nothing.
void ListBuilderWidget::RemoveSelectedItems()
{
    if (m_selectedList) {
        if (m_selectedList->GetCount() == 0) {
            return;
        }
        const std::vector<int> rows = m_selectedList->GetSelectedRows();
        const int current = m_selectedList->GetCurrentRow();
        // Rows are taken from the highest down, so that taking one does not shift those still to
        // come: for 1 and 3, row 3 goes first and 1 still names the same item. This relies on
        // GetSelectedRows being in ascending order.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            if (*row < 0) {
                continue;
            }
            const ListWidgetAdapterItem item = m_selectedList->TakeItem(*row);
            if (m_availableList) {
                m_availableList->addItem(MakeListBuilderListItem(item.text, item.data, item.icon, item.toolTip));
            }
        }
        if (m_availableList) {
            m_availableList->sortItems(Qt::AscendingOrder);
        }
        // The current row keeps its number, so the item that moved up becomes current, unless it
        // lies past the end: current row 4 with 3 rows left becomes 2.
        const int count = m_selectedList->GetCount();
        m_selectedList->SetCurrentRow(count == 0 ? -1 : std::min(current, count - 1));
    }
    UpdateButtons();
    Q_EMIT ItemRemoved();
}

// The tests for Add must stay in step with the skips in AddSelectedItems, or the button would
// offer rows that are then passed over. Without a selected side the state of Remove is left alone.
void ListBuilderWidget::UpdateButtons()
{
    bool canAdd = false;
    if (m_availableList) {
        for (const QListWidgetItem* item : m_availableList->selectedItems()) {
            if (item->data(Qt::UserRole).isValid()) {
                canAdd = true;
                break;
            }
        }
    } else {
        for (const QTreeWidgetItem* item : m_availableTree->selectedItems()) {
            if (item->data(0, Qt::UserRole).isValid() && !item->data(0, GroupRole).toBool()) {
                canAdd = true;
                break;
            }
        }
    }
    m_addButton->setEnabled(canAdd);
    if (m_selectedList) {
        m_removeButton->setEnabled(!m_selectedList->GetSelectedRows().empty());
    }
}

void ListBuilderWidget::ApplyFilter()
{
    const QString text = m_filterEdit->text();
    if (m_availableList) {
        m_availableList->setUpdatesEnabled(false);
        for (int row = 0; row < m_availableList->count(); ++row) {
            QListWidgetItem* item = m_availableList->item(row);
            // Matches any part of the text without regard to case, so "lay" keeps both "Layer" and
            // "Display". An empty filter shows every row again.
            item->setHidden(!text.isEmpty() && !item->text().contains(text, Qt::CaseInsensitive));
        }
        m_availableList->setUpdatesEnabled(true);
    } else {
        FilterTreeWidget(m_availableTree, text, -1);
    }
}

void ListBuilderWidget::Reset()
{
    Q_EMIT ItemsReset();
}

} // namespace hl::gui
