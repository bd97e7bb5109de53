#pragma once

#include <QListWidget>
#include <QWidget>

class QLabel;

namespace hl::serialization {
class HistoryManager;
}

namespace hl::gui {

// A list in which pointing at a row selects it with every row above it, and
// nothing below; moving the pointer never drags or starts a rubber band.
class ListWidget : public QListWidget {
    Q_OBJECT

public:
    using QListWidget::QListWidget;

    // Selects the rows 0 to the row, deselects the others.
    void SelectUpTo(int row);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

// The steps that can be undone (kind 0) or redone (kind 1), shown in the
// drop-down of the undo and redo buttons, with a label counting the steps
// the selected rows take.
class HistoryListWidget : public QWidget {
    Q_OBJECT

public:
    explicit HistoryListWidget(int kind, QWidget* parent = nullptr);

    // Refills the list: the undo steps from the current one back to the
    // first, or the redo steps along the last branch in the order they are
    // redone. The first row starts selected.
    void SetHistory(const hl::serialization::HistoryManager& history);
    // No steps: without a document.
    void Clear();

    ListWidget* GetList() const { return m_list; }
    QString GetLabelText() const;

Q_SIGNALS:
    // The user picked a step: the highest selected row, or -1 without one.
    void Clicked(int row);

private:
    void UpdateLabel();

    bool m_undo;
    ListWidget* m_list;
    QLabel* m_label;
};

} // namespace hl::gui
