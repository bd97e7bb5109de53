#pragma once

#include "gui/framework/DialogBase.h"
#include "gui/framework/ObjectSet.h"

#include <QDialog>

class QDialogButtonBox;

namespace hl::gui {

class ListOrderWidget;
class View;

// "Chain Tasks": the selected tasks in an order the planner can change;
// OK links each to the next by a Finish-Start dependency (no delay,
// minimum and hard) in one undo step. A pair already linked that way gets
// no second link; a link that would close a loop fails the whole chain.
class ChainTasksDialog : public DialogBase<QDialog> {
    Q_OBJECT

public:
    // The tasks start in the order of a Gantt view's rows, in any other
    // view (or none) by start time.
    ChainTasksDialog(const ObjectSet& selection, QWidget* parent, const View* view);

    void accept() override;

    ListOrderWidget* GetOrderWidget() const { return m_order; }
    QDialogButtonBox* GetButtonBox() const { return m_buttons; }

private:
    ListOrderWidget* m_order = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

} // namespace hl::gui
