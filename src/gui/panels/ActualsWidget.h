#pragma once

// The actual progress entries of a task: stations, amount and times of each.

#include "gui/panels/KernelTableWidget.h"

#include "domain/Task.h"

namespace hl::gui {

class ActualsWidget : public KernelTableWidget {
    Q_OBJECT

public:
    ActualsWidget(domain::Task& task, QWidget* parent);

protected:
    void Update() override;
    // Replaces the row's entry, or appends one from the empty row.
    void SetCellData(int row, int column) override;
    void DeleteRows() override;
    bool CanInsert() const override { return false; }

private:
    domain::Task& m_task;
    // The task's entries as the last refill read them.
    domain::Task::Actuals m_actuals;
};

} // namespace hl::gui
