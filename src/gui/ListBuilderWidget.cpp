/*
 * Lets the user move entries between two lists and order the chosen one. The entries themselves
 * stay in m_items, and each row carries an index into it, so moving a row leaves the entry where
 * it is. Reading a list back follows its rows and copies the entries they point to.
 */
#include "gui/ListBuilderWidget.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace hl::gui {

// Each list item points at its entry in m_items under this role.
static constexpr int ListBuilderIndexRole = Qt::UserRole + 1;

ListBuilderWidget::ListBuilderWidget(const std::vector<ListBuilderItem>& offered,
                                     const std::vector<ListBuilderItem>& chosen, QWidget* parent)
    : QWidget(parent)
    , m_offered(new QListWidget(this))
    , m_chosen(new QListWidget(this))
{
    for (QListWidget* list : {m_offered, m_chosen}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    Fill(m_offered, offered);
    Fill(m_chosen, chosen);

    auto* add = new QPushButton(tr("Add >"), this);
    auto* remove = new QPushButton(tr("< Remove"), this);
    auto* up = new QPushButton(tr("Up"), this);
    auto* down = new QPushButton(tr("Down"), this);
    connect(add, &QPushButton::clicked, this, &ListBuilderWidget::AddSelected);
    connect(remove, &QPushButton::clicked, this, &ListBuilderWidget::RemoveSelected);
    connect(up, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    // A double click runs the same slot as the button, so it moves every selected row of the list
    // and not just the one under the mouse.
    connect(m_offered, &QListWidget::itemDoubleClicked, this, &ListBuilderWidget::AddSelected);
    connect(m_chosen, &QListWidget::itemDoubleClicked, this, &ListBuilderWidget::RemoveSelected);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {add, remove, up, down}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_offered, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(m_chosen, 0, 2);
}

// Both lists share one numbering: with three offered and two chosen entries, the offered rows get
// 0 to 2 and the chosen ones 3 and 4. The index is taken before the entry is appended. Erasing or
// reordering m_items later would make the rows point at the wrong entries.
void ListBuilderWidget::Fill(QListWidget* list, const std::vector<ListBuilderItem>& items)
{
    for (const ListBuilderItem& entry : items) {
        auto* item = new QListWidgetItem(entry.icon, entry.text, list);
        item->setToolTip(entry.toolTip);
        item->setData(ListBuilderIndexRole, static_cast<int>(m_items.size()));
        m_items.push_back(entry);
    }
}

std::vector<ListBuilderItem> ListBuilderWidget::GetSelectedItems() const
{
    return Collect(m_chosen);
}

std::vector<ListBuilderItem> ListBuilderWidget::GetOfferedItems() const
{
    return Collect(m_offered);
}

// Returns the stored entries rather than the row's text, so data, children and flag, which the
// rows do not hold, come back too.
std::vector<ListBuilderItem> ListBuilderWidget::Collect(const QListWidget* list) const
{
    std::vector<ListBuilderItem> items;
    for (int row = 0; row < list->count(); ++row) {
        items.push_back(m_items.at(static_cast<std::size_t>(list->item(row)->data(ListBuilderIndexRole).toInt())));
    }
    return items;
}

void ListBuilderWidget::AddSelected()
{
    MoveItems(m_offered, m_chosen);
}

void ListBuilderWidget::RemoveSelected()
{
    MoveItems(m_chosen, m_offered);
}

void ListBuilderWidget::MoveItems(QListWidget* from, QListWidget* to)
{
    // The row advances only past an unselected item, because taking one moves the next into its
    // place. With A and B selected in A, B, C, both are taken at row 0, then C is passed.
    for (int row = 0; row < from->count();) {
        if (from->item(row)->isSelected()) {
            // takeItem hands the item over to the caller, and addItem gives it to the other list,
            // so it has an owner again.
            QListWidgetItem* item = from->takeItem(row);
            item->setSelected(false);
            to->addItem(item);
        } else {
            ++row;
        }
    }
}

// Acts on the current row alone, even when several are selected. Without a current row, or at the
// end of the list in the given direction, nothing changes.
void ListBuilderWidget::MoveSelected(int offset)
{
    const int row = m_chosen->currentRow();
    const int target = row + offset;
    if (row < 0 || target < 0 || target >= m_chosen->count()) {
        return;
    }
    QListWidgetItem* item = m_chosen->takeItem(row);
    // The target counts rows after the removal, so it suits both directions: B of A, B, C moved
    // down goes to place 2 of A, C and gives A, C, B.
    m_chosen->insertItem(target, item);
    // Makes the moved item current again, so that repeated clicks carry the same item further.
    m_chosen->setCurrentRow(target);
}

} // namespace hl::gui
