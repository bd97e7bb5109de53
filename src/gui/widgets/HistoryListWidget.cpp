/*
 * Shows undo or redo steps as a list whose selection always starts at the top row. SetHistory
 * fills it from the snapshots around the head, pointing extends the selection through SelectUpTo,
 * and the label follows the number of selected rows. A click emits the highest selected row.
 */
#include "gui/widgets/HistoryListWidget.h"

#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace hl::gui {

// In a list of 5 rows, row 2 selects 0 to 2, row 9 is cut to 0 to 4, and -1 selects nothing.
void ListWidget::SelectUpTo(int row)
{
    QItemSelection selection;
    if (row >= 0 && count() > 0) {
        selection.select(model()->index(0, 0), model()->index(std::min(row, count() - 1), 0));
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// The base class is not called, so it starts no drag. Beyond the last item the selection stays as
// it was.
void ListWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (const QListWidgetItem* item = itemAt(event->pos())) {
        SelectUpTo(row(item));
    }
}

HistoryListWidget::HistoryListWidget(int kind, QWidget* parent)
    : QWidget(parent)
    , m_undo(kind == 0)
    , m_list(new ListWidget(this))
    , m_label(new QLabel(this))
{
    setMouseTracking(true);
    // Delivers moves while no button is held, which pointing relies on.
    m_list->setMouseTracking(true);
    m_list->setSelectionMode(QAbstractItemView::ContiguousSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    layout->addWidget(m_label);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &HistoryListWidget::UpdateLabel);
    // A click takes the step with every step before it, as pointing does.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_list->SelectUpTo(m_list->row(item));
        int highest = -1;
        for (const QModelIndex& index : m_list->selectionModel()->selectedRows()) {
            highest = std::max(highest, index.row());
        }
        Q_EMIT Clicked(highest);
    });
}

void HistoryListWidget::SetHistory(const hl::serialization::HistoryManager& history)
{
    QStringList names;
    const hl::serialization::Snapshot* node = &history.GetHead();
    if (m_undo) {
        // The snapshot without a parent is the starting state and not a step: with the head at B
        // in root, A, B the names are B, A.
        for (; node->GetParent() != nullptr; node = node->GetParent()) {
            names.append(QString::fromStdString(node->GetName()));
        }
    } else {
        while (!node->GetChildren().empty()) {
            node = node->GetChildren().back();
            names.append(QString::fromStdString(node->GetName()));
        }
    }
    {
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        m_list->addItems(names);
    }
    m_list->SelectUpTo(names.isEmpty() ? -1 : 0);
    // Needed for an empty list: its selection does not change, so no signal updates the label.
    UpdateLabel();
}

void HistoryListWidget::Clear()
{
    {
        const QSignalBlocker blocker(m_list);
        m_list->clear();
    }
    UpdateLabel();
}

QString HistoryListWidget::GetLabelText() const
{
    return m_label->text();
}

void HistoryListWidget::UpdateLabel()
{
    const int count = static_cast<int>(m_list->selectionModel()->selectedRows().size());
    m_label->setText(m_undo ? tr("Undo %n action(s)", nullptr, count) : tr("Redo %n action(s)", nullptr, count));
}

} // namespace hl::gui
