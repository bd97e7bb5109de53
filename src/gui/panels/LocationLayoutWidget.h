#pragma once

// The panel that arranges a location layout: its main locations in order,
// the side locations under each with the station where they join and an
// optional stacking station, and the scale of every one. Every change is
// one transaction; the tree is rebuilt from the layouts afterwards.

#include "gui/panels/KernelWidgetBase.h"

#include <QWidget>

#include <memory>

class QAction;
class QMenu;
class QModelIndex;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;

namespace hl::presentation {
class LocationLayout;
}

namespace hl::gui {

class LocationLayoutWidget : public KernelWidgetBase<QWidget> {
    Q_OBJECT

public:
    enum Column : int {
        LocationColumn = 0,
        ColorColumn = 1,
        ScaleColumn = 2,
        StationColumn = 3,
        StackStationColumn = 4,
    };

    LocationLayoutWidget(presentation::LocationLayout& root, QWidget* parent);

    void Update() override;

    QTreeWidget* GetTree() const { return m_tree; }
    QAction* GetAddAction() const { return m_addAction; }
    QAction* GetInsertSideAction() const { return m_insertSideAction; }
    QAction* GetRemoveAction() const { return m_removeAction; }
    // The menu the right button opens over the tree.
    std::unique_ptr<QMenu> MakeContextMenu();

    // The layout an item stands for.
    static presentation::LocationLayout* GetItemLayout(const QTreeWidgetItem& item);

private:
    void Add(QTreeWidgetItem* parent, presentation::LocationLayout& layout);
    void UpdateActions();
    void OnItemDoubleClicked(QTreeWidgetItem* item, int column);
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void OnRowsInserted(const QModelIndex& parent, int first, int last);
    void OnContextMenu(const QPoint& position);
    void AddLocations();
    void InsertSideLocations();
    void RemoveLocations();
    // A layout of a selected item counts once; side layouts of a selected
    // main layout go with it.
    std::vector<presentation::LocationLayout*> GetSelectedLayouts() const;

    presentation::LocationLayout* m_root;
    QTreeWidget* m_tree;
    QAction* m_addAction;
    QAction* m_insertSideAction;
    QAction* m_removeAction;
    bool m_refreshing = false;
};

} // namespace hl::gui
