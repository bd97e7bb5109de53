#pragma once

#include "gui/framework/ObjectSet.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QAction;
class QModelIndex;
class QTreeWidget;
class QTreeWidgetItem;

namespace hl::presentation {
class ViewSettings;
}

namespace hl::gui {

class GraphicalView;
class ItemViewStateManager;

// The drawing order of one graphical view, front-most first: its drawings,
// images, map layers, locations and the view's own content ("Background").
// From here they are shown, hidden, locked, recoloured, renamed, reordered
// and deleted, each change one undo step; the list's selection is the
// view's selection.
class GraphicsListWidget : public QWidget {
    Q_OBJECT

public:
    enum Column { NameColumn, ColorColumn, VisibleColumn, LockedColumn };

    // The main window's pane: refreshed by the main window.
    explicit GraphicsListWidget(QWidget* parent = nullptr);
    // A list of one view that refreshes itself after its own edits.
    explicit GraphicsListWidget(GraphicalView* view, QWidget* parent = nullptr);
    ~GraphicsListWidget() override;

    QTreeWidget* GetTree() const { return m_tree; }
    GraphicalView* GetView() const;
    // The tool bar's commands: "Show", "Hide", "Lock", "Unlock", "Bring
    // forward", "Send backward" and "Delete".
    QAction* GetAction(const QString& text) const;
    domain::Object* GetRowObject(const QTreeWidgetItem& item) const;

    void SetView(GraphicalView* view);
    void SelectObjects(const ObjectSet& objects);
    void ScheduleUpdate();

    void ShowObjects(bool visible);
    void LockObjects(bool locked);
    void BringForward();
    void SendBackward();
    void DeleteObjects();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Build();
    // The selected rows' objects, front-most first.
    std::vector<domain::Object*> GetSelectedObjects() const;
    void ChangeSelected(const QString& description, const std::function<void(domain::Object&)>& change);
    void MoveSelected(bool forward);
    void OnItemSelectionChanged();
    void OnItemChanged(QTreeWidgetItem* item, int column);
    bool OnToggled(const QModelIndex& index, bool state);
    void OnRowsInserted(const QModelIndex& parent, int first, int last);
    void OnItemDoubleClicked(QTreeWidgetItem* item);
    void ShowContextMenu(const QPoint& position);

    QTreeWidget* m_tree = nullptr;
    QPointer<GraphicalView> m_view;
    presentation::ViewSettings* m_settings = nullptr;
    bool m_updating = false;
    ItemViewStateManager* m_stateManager = nullptr;
    bool m_scrollToCurrent = false;
    bool m_autoUpdate = false;
    std::vector<QAction*> m_actions;
};

} // namespace hl::gui
