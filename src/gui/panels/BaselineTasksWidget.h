#pragma once

// The panel of a baseline's tasks: the tasks with stored timings placed in
// the task hierarchy (their ancestors shown greyed for orientation) with
// their stored start, finish and duration, which can be edited, and
// commands to add tasks, remove them and store their current timing again.

#include "gui/panels/KernelWidgetBase.h"

#include <QWidget>

#include <memory>
#include <unordered_set>

class QAction;
class QMenu;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;

namespace hl::domain {
class Baseline;
class Task;
} // namespace hl::domain

namespace hl::gui {

class ItemViewStateManager;

class BaselineTasksWidget : public KernelWidgetBase<QWidget> {
    Q_OBJECT

public:
    enum Column : int {
        NameColumn = 0,
        StartColumn = 1,
        FinishColumn = 2,
        DurationColumn = 3,
    };

    BaselineTasksWidget(domain::Baseline& baseline, QWidget* parent);
    ~BaselineTasksWidget() override;

    void Update() override;

    QTreeWidget* GetTree() const { return m_tree; }
    QAction* GetAddAction() const { return m_addAction; }
    QAction* GetRemoveAction() const { return m_removeAction; }
    QAction* GetUpdateAction() const { return m_updateAction; }
    // The menu the right button opens over the tree.
    std::unique_ptr<QMenu> MakeContextMenu();

    // The task an item stands for.
    static domain::Task* GetItemTask(const QTreeWidgetItem& item);

private:
    using Tasks = std::unordered_set<const domain::Task*>;

    void Place(const domain::Task& task, QTreeWidgetItem* parent);
    void FillTimings(QTreeWidgetItem& item, const domain::Task& task);
    void UpdateActions();
    void OnItemDoubleClicked(QTreeWidgetItem* item, int column);
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void OnContextMenu(const QPoint& position);
    void AddTasks();
    void RemoveTasks();
    void UpdateTasks();
    // The baseline tasks of the selected items; ancestors are skipped.
    std::vector<const domain::Task*> GetSelectedTasks() const;

    bool m_refreshing = false;
    QTreeWidget* m_tree;
    ItemViewStateManager* m_viewState;
    QAction* m_addAction;
    QAction* m_removeAction;
    QAction* m_updateAction;
    domain::Baseline* m_baseline;
    Tasks m_baselineTasks;
    Tasks m_ancestors;
};

} // namespace hl::gui
