#pragma once

#include "gui/framework/DialogBase.h"

#include "domain/TaskStatus.h"

#include <QDialog>

class QDialogButtonBox;

namespace hl::gui {

class TableWidget;

// "Split Tasks by Percentage": one row per task with its quantity and the
// share that a copy of the task takes, as a quantity and as a percentage
// that follow each other. OK splits every row in one undo step. A task
// without a quantity above 0 has no share to edit and is not split.
class SplitByPercentageDialog : public DialogBase<QDialog> {
    Q_OBJECT

public:
    enum Column : int { TaskColumn = 0, OriginalColumn = 1, SplitQuantityColumn = 2, PercentageColumn = 3 };

    SplitByPercentageDialog(const domain::TaskSet& tasks, QWidget* parent);

    void accept() override;

    TableWidget* GetTable() const { return m_table; }
    QDialogButtonBox* GetButtonBox() const { return m_buttons; }

private:
    void OnItemChanged(int row, int column);

    TableWidget* m_table = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    // Set while one cell's rule writes the other, which then needs no rule.
    bool m_updating = false;
};

} // namespace hl::gui
