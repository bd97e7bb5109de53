#pragma once

// The planned hauls of the selected tasks and hauls as a tree: the selected
// side's task, the task at the other end, then the hauls, with totals on
// the two upper levels; hauls of selected items can be deleted.

#include "gui/framework/ObjectSet.h"
#include "gui/panels/KernelWidgetBase.h"

class QAction;
class QTreeWidget;

namespace hl::domain {
class Task;
} // namespace hl::domain

namespace hl::presentation {
class Filter;
} // namespace hl::presentation

namespace hl::gui {

class HaulWidget : public KernelWidgetBase<QWidget> {
    Q_OBJECT

public:
    // At most this many selected tasks have their hauls listed.
    static constexpr int MaximumTasks = 20;

    // With refresh, every refill recomputes the filter's cached sets and
    // every deletion refills; the first refill is scheduled at once.
    HaulWidget(domain::Task* task, bool refresh, QWidget* parent);
    // The main window's pane: no task, no refresh.
    explicit HaulWidget(QWidget* parent = nullptr);

    // Shows the hauls of the objects' tasks and the objects' hauls that pass
    // the filter (null: the project's default filter), on the next turn.
    void SetSelection(const ObjectSet& objects, presentation::Filter* filter);

    void Update() override;
    // Deletes the hauls of the selected items and their descendants in one
    // step "Delete haul".
    void DeleteSelectedHauls();

    QTreeWidget* GetTree() const { return m_tree; }
    QAction* GetDeleteAction() const { return m_deleteAction; }
    bool IsBySource() const { return m_bySource; }

private:
    void SetHeaders();
    void ShowContextMenu();

    ObjectSet m_objects;
    presentation::Filter* m_filter = nullptr;
    QTreeWidget* m_tree;
    QAction* m_deleteAction;
    bool m_refresh = false;
    bool m_bySource = true;
};

} // namespace hl::gui
