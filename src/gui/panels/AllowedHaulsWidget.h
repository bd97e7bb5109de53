#pragma once

// The tasks the edited task may haul with: a tool bar that allows or denies
// all of them and the table of candidates with a check box each.

#include "gui/panels/KernelWidgetBase.h"

class QAction;
class QToolBar;

namespace hl::domain {
class Task;
} // namespace hl::domain

namespace hl::gui {

class CherryTable;

class AllowedHaulsWidget : public KernelWidgetBase<QWidget> {
    Q_OBJECT

public:
    // Not filled until the refresh timer runs.
    AllowedHaulsWidget(domain::Task& task, QWidget* parent);

    // Checks the candidates again and refills the table.
    void Update() override;
    // Empties the task's haul exceptions in one step "Allow all hauls".
    void AllowAll();
    // Blocks every possible candidate in one step "Deny all hauls".
    void DenyAll();

    CherryTable* GetTable() const { return m_table; }
    QToolBar* GetToolBar() const { return m_toolBar; }
    QAction* GetAllowAllAction() const { return m_allowAll; }
    QAction* GetDenyAllAction() const { return m_denyAll; }
    // Starts the deferred refresh, as the dialog does when the tab shows.
    void ScheduleUpdate() { m_updateTimer->start(0); }

private:
    domain::Task& m_task;
    CherryTable* m_table;
    QToolBar* m_toolBar;
    QAction* m_allowAll;
    QAction* m_denyAll;
};

} // namespace hl::gui
