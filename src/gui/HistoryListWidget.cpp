/*
 * Lists the steps that can be undone or redone, nearest first, and reports how far the user wants
 * to go. SetHistory fills the list by walking the snapshots from the head, towards the parents for
 * kind 0 and towards the children otherwise. Hovering and clicking both run through SelectUpTo,
 * which also refreshes the label with the count.
 */
#include "gui/HistoryListWidget.h"

#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace hl::gui {

HistoryListWidget::HistoryListWidget(int kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_list(new QListWidget(this))
    , m_label(new QLabel(this))
{
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    // The list sends itemEntered for plain hovering only when mouse tracking is on.
    m_list->setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_list);
    layout->addWidget(m_label);
    // Pointing at a step selects it with every newer one: they go together.
    connect(m_list, &QListWidget::itemEntered, this,
            [this](QListWidgetItem* item) { SelectUpTo(m_list->row(item)); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // In this selection mode a click toggles the row, so the whole range is selected again
        // before it is read.
        SelectUpTo(m_list->row(item));
        int highest = -1;
        for (const QModelIndex& index : m_list->selectionModel()->selectedRows()) {
            highest = std::max(highest, index.row());
        }
        // The signal carries a row counted from zero: a click on the third step selects rows 0 to
        // 2 and sends 2.
        Q_EMIT Clicked(highest);
    });
    UpdateLabel();
}

void HistoryListWidget::SetHistory(const hl::serialization::HistoryManager& history)
{
    m_list->clear();
    const hl::serialization::Snapshot* node = &history.GetHead();
    if (m_kind == 0) {
        // The walk ends at the snapshot without a parent, which is not listed because no step
        // leads back from it.
        for (; node->GetParent() != nullptr; node = node->GetParent()) {
            m_list->addItem(QString::fromStdString(node->GetName()));
        }
    } else {
        while (!node->GetChildren().empty()) {
            // Where a snapshot has several children, the list follows the last one.
            node = node->GetChildren().back();
            m_list->addItem(QString::fromStdString(node->GetName()));
        }
    }
    // The nearest step starts out selected; -1 selects nothing in an empty list and still updates
    // the label.
    SelectUpTo(m_list->count() > 0 ? 0 : -1);
}

QString HistoryListWidget::GetLabelText() const
{
    return m_label->text();
}

void HistoryListWidget::SelectUpTo(int row)
{
    const QSignalBlocker blocker(m_list);
    for (int index = 0; index < m_list->count(); ++index) {
        m_list->item(index)->setSelected(index <= row);
    }
    UpdateLabel();
}

void HistoryListWidget::UpdateLabel()
{
    const int count = static_cast<int>(m_list->selectedItems().size());
    m_label->setText(m_kind == 0 ? tr("Undo %n action(s)", nullptr, count) : tr("Redo %n action(s)", nullptr, count));
}

} // namespace hl::gui
