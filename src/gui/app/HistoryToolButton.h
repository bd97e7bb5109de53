#pragma once

#include <QToolButton>

#include <functional>

class QAction;

namespace hl::serialization {
class HistoryManager;
}

namespace hl::gui {

class HistoryListWidget;

// The undo (kind 0) or redo (kind 1) button: its main part triggers the
// command, its arrow opens the list of the steps that can be undone or
// redone, refilled from the current history each time it opens.
class HistoryToolButton : public QToolButton {
    Q_OBJECT

public:
    // The source gives the current document's history, or null without one.
    using HistorySource = std::function<hl::serialization::HistoryManager*()>;

    HistoryToolButton(int kind, QAction* action, HistorySource source, QWidget* parent = nullptr);

    HistoryListWidget* GetHistoryList() const { return m_list; }

Q_SIGNALS:
    // The chosen step's row, counted from 0: undo or redo one step more.
    void ListClicked(int row);

private:
    // Owned by the menu's widget action.
    HistoryListWidget* m_list;
};

} // namespace hl::gui
