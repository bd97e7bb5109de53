#pragma once

// The predecessor or successor dependencies of a task, one row each, with
// the dependencies that follow from material precedence shown read-only.

#include "gui/panels/KernelTableWidget.h"

namespace hl::domain {
class Task;
} // namespace hl::domain

namespace hl::gui {

class DependencyWidget : public KernelTableWidget {
    Q_OBJECT

public:
    DependencyWidget(domain::Task& task, bool predecessors, QWidget* parent);

protected:
    void Update() override;
    // Replaces the row's dependency by a new one with the row's values.
    void SetCellData(int row, int column) override;
    void DeleteRows() override;

private:
    domain::Task& m_task;
    bool m_predecessors;
};

} // namespace hl::gui
