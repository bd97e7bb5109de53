#include "gui/widgets/OrderWidgetBase.h"

#include "gui/framework/IconHelpers.h"
#include "utils/Exception.h"

#include <QDropEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace hl::gui {

namespace {

std::unique_ptr<ListWidgetAdapter> MakeOrderAdapter(QWidget* view)
{
    if (auto* list = qobject_cast<QListWidget*>(view)) {
        return std::make_unique<ListWidgetAdapter>(list);
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(view)) {
        return std::make_unique<ListWidgetAdapter>(tree);
    }
    HL_ASSERT(false);
    return nullptr;
}

} // namespace

OrderWidgetBase::OrderWidgetBase(QWidget* view, QWidget* parent)
    : QWidget(parent)
    , m_view(view)
    , m_adapter(MakeOrderAdapter(view))
{
    auto* itemView = static_cast<QAbstractItemView*>(view);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    const auto makeButton = [this, buttons](const char* icon, const QString& toolTip, void (OrderWidgetBase::*move)()) {
        auto* button = new QToolButton(this);
        button->setIcon(MakeIcon(QString::fromLatin1(icon)));
        button->setToolTip(toolTip);
        buttons->addWidget(button);
        connect(button, &QToolButton::clicked, this, move);
        return button;
    };
    m_topButton = makeButton("arrow_top.png", tr("Move to top"), &OrderWidgetBase::MoveToTop);
    m_upButton = makeButton("arrow_up.png", tr("Move up"), &OrderWidgetBase::MoveUp);
    m_downButton = makeButton("arrow_down.png", tr("Move down"), &OrderWidgetBase::MoveDown);
    m_bottomButton = makeButton("arrow_bottom.png", tr("Move to bottom"), &OrderWidgetBase::MoveToBottom);
    buttons->addStretch();
    layout->addLayout(buttons);

    itemView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    itemView->setDragDropMode(QAbstractItemView::InternalMove);

    if (auto* list = qobject_cast<QListWidget*>(view)) {
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this, list](QListWidgetItem* item) { Q_EMIT ItemDoubleClicked(m_adapter->GetItem(list->row(item))); });
        connect(list, &QListWidget::itemSelectionChanged, this, [this] {
            UpdateButtons();
            Q_EMIT ItemSelectionChanged();
        });
    } else if (auto* tree = qobject_cast<QTreeWidget*>(view)) {
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [this, tree](QTreeWidgetItem* item) {
            Q_EMIT ItemDoubleClicked(m_adapter->GetItem(tree->indexOfTopLevelItem(item)));
        });
        connect(tree, &QTreeWidget::itemSelectionChanged, this, [this] {
            UpdateButtons();
            Q_EMIT ItemSelectionChanged();
        });
    }
    itemView->viewport()->installEventFilter(this);
    UpdateButtons();
}

OrderWidgetBase::~OrderWidgetBase() = default;

void OrderWidgetBase::AddItem(const ListWidgetAdapterItem& item)
{
    m_adapter->AddItem(item);
    UpdateButtons();
}

void OrderWidgetBase::InsertItem(int row, const ListWidgetAdapterItem& item)
{
    m_adapter->InsertItem(row, item);
    UpdateButtons();
}

void OrderWidgetBase::RemoveItem(int row)
{
    m_adapter->RemoveItem(row);
    UpdateButtons();
}

ListWidgetAdapterItem OrderWidgetBase::TakeItem(int row)
{
    ListWidgetAdapterItem item = m_adapter->GetItem(row);
    m_adapter->RemoveItem(row);
    UpdateButtons();
    return item;
}

void OrderWidgetBase::SetItems(const std::vector<ListWidgetAdapterItem>& items)
{
    m_adapter->Clear();
    for (const ListWidgetAdapterItem& item : items) {
        m_adapter->AddItem(item);
    }
    UpdateButtons();
}

std::vector<ListWidgetAdapterItem> OrderWidgetBase::GetItems() const
{
    std::vector<ListWidgetAdapterItem> items;
    const int count = m_adapter->GetCount();
    items.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int row = 0; row < count; ++row) {
        items.push_back(m_adapter->GetItem(row));
    }
    return items;
}

void OrderWidgetBase::Clear()
{
    m_adapter->Clear();
    UpdateButtons();
}

int OrderWidgetBase::GetCount() const
{
    return m_adapter->GetCount();
}

int OrderWidgetBase::GetCurrentRow() const
{
    return m_adapter->GetCurrentRow();
}

void OrderWidgetBase::SetCurrentRow(int row)
{
    m_adapter->SetCurrentRow(row);
}

std::vector<int> OrderWidgetBase::GetSelectedRows() const
{
    return m_adapter->GetSelectedRows();
}

void OrderWidgetBase::SetRowSelected(int row, bool selected)
{
    m_adapter->SetRowSelected(row, selected);
}

void OrderWidgetBase::ClearSelection()
{
    m_adapter->ClearSelection();
}

void OrderWidgetBase::MoveToTop()
{
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty()) {
        return;
    }
    for (std::size_t index = 0; index < rows.size(); ++index) {
        m_adapter->MoveItem(rows[index], static_cast<int>(index));
    }
    UpdateButtons();
    Q_EMIT OrderChanged();
}

void OrderWidgetBase::MoveUp()
{
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty() || rows.front() == 0) {
        return;
    }
    for (const int row : rows) {
        m_adapter->MoveItem(row, row - 1);
    }
    UpdateButtons();
    Q_EMIT OrderChanged();
}

void OrderWidgetBase::MoveDown()
{
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty() || rows.back() == GetCount() - 1) {
        return;
    }
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        m_adapter->MoveItem(*row, *row + 1);
    }
    UpdateButtons();
    Q_EMIT OrderChanged();
}

void OrderWidgetBase::MoveToBottom()
{
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty()) {
        return;
    }
    int target = GetCount() - 1;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        m_adapter->MoveItem(*row, target--);
    }
    UpdateButtons();
    Q_EMIT OrderChanged();
}

bool OrderWidgetBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Drop && watched == static_cast<QAbstractItemView*>(m_view)->viewport()) {
        // The rows move here rather than in the view: a view would nest a
        // row dropped onto another one in a tree, or delete the dragged rows
        // after a move it did not make. The drop reports no action of its
        // own, so the drag leaves its source rows alone.
        auto* drop = static_cast<QDropEvent*>(event);
        MoveSelectedBefore(GetDropRow(drop->pos()));
        drop->setDropAction(Qt::IgnoreAction);
        drop->accept();
        QTimer::singleShot(0, this, &OrderWidgetBase::OrderChanged);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

int OrderWidgetBase::GetDropRow(const QPoint& point) const
{
    auto* view = static_cast<QAbstractItemView*>(m_view);
    QModelIndex index = view->indexAt(point);
    if (!index.isValid()) {
        return GetCount();
    }
    const QRect rect = view->visualRect(index);
    while (index.parent().isValid()) {
        index = index.parent();
    }
    return point.y() > rect.center().y() ? index.row() + 1 : index.row();
}

void OrderWidgetBase::MoveSelectedBefore(int row)
{
    const std::vector<int> selected = GetSelectedRows();
    const int count = GetCount();
    if (selected.empty() || selected.front() < 0) {
        return;
    }
    // The wanted order as former rows: the others with the selected block
    // put before the row.
    std::vector<int> order;
    std::vector<bool> isSelected(static_cast<std::size_t>(count), false);
    for (const int each : selected) {
        isSelected[static_cast<std::size_t>(each)] = true;
    }
    for (int each = 0; each < count; ++each) {
        if (each == row) {
            order.insert(order.end(), selected.begin(), selected.end());
        }
        if (!isSelected[static_cast<std::size_t>(each)]) {
            order.push_back(each);
        }
    }
    if (row >= count) {
        order.insert(order.end(), selected.begin(), selected.end());
    }
    std::vector<int> current(static_cast<std::size_t>(count));
    for (int each = 0; each < count; ++each) {
        current[static_cast<std::size_t>(each)] = each;
    }
    for (int position = 0; position < count; ++position) {
        const auto found = std::find(current.begin() + position, current.end(), order[static_cast<std::size_t>(position)]);
        const int from = static_cast<int>(found - current.begin());
        if (from != position) {
            m_adapter->MoveItem(from, position);
            const int moved = *found;
            current.erase(found);
            current.insert(current.begin() + position, moved);
        }
    }
    UpdateButtons();
}

void OrderWidgetBase::UpdateButtons()
{
    const std::vector<int> rows = GetSelectedRows();
    const int count = GetCount();
    const bool any = count > 0 && !rows.empty();
    m_topButton->setEnabled(any);
    m_bottomButton->setEnabled(any);
    m_upButton->setEnabled(any && rows.front() > 0);
    m_downButton->setEnabled(any && rows.back() < count - 1);
}

ListOrderWidget::ListOrderWidget(QWidget* parent)
    : OrderWidgetBase(new QListWidget, parent)
{
}

QListWidget* ListOrderWidget::GetListWidget() const
{
    return static_cast<QListWidget*>(GetView());
}

TreeOrderWidget::TreeOrderWidget(QWidget* parent)
    : OrderWidgetBase(new QTreeWidget, parent)
{
}

QTreeWidget* TreeOrderWidget::GetTreeWidget() const
{
    return static_cast<QTreeWidget*>(GetView());
}

} // namespace hl::gui
