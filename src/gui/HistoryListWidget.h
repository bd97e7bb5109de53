#pragma once

#include <QWidget>

class QLabel;
class QListWidget;

namespace hl::serialization {
class HistoryManager;
}

namespace hl::gui {

// The steps that can be undone (kind 0) or redone (kind 1), shown in the
// drop-down of the undo and redo buttons, with a label counting the steps
// the selected row would take.
class HistoryListWidget : public QWidget {
    Q_OBJECT

public:
    explicit HistoryListWidget(int kind, QWidget* parent = nullptr);

    // Clears the list and fills it with the descriptions of the undo steps,
    // newest first, or of the redo steps in the order they are redone.
    void SetHistory(const hl::serialization::HistoryManager& history);

    QListWidget* GetList() const { return m_list; }
    QString GetLabelText() const;

Q_SIGNALS:
    // The user picked a step: the highest selected row, or -1 without one.
    void Clicked(int row);

private:
    void SelectUpTo(int row);
    void UpdateLabel();

    int m_kind;
    QListWidget* m_list;
    QLabel* m_label;
};

} // namespace hl::gui
