#pragma once

#include "gui/framework/View.h"

#include "domain/UsedObjects.h"

#include <boost/functional/hash.hpp>
#include <boost/uuid/uuid.hpp>

#include <unordered_set>
#include <vector>

class QAction;
class QLineEdit;
class QModelIndex;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace hl::presentation {
class Settings;
}

namespace hl::gui {

class ItemViewStateManager;

// The "Project Explorer" pane: the project's objects grouped into folders by
// class, filtered by text, renamed in place, deleted, and re-parented or
// reordered by drag and drop. The tree is rebuilt at every update; between
// rebuilds it keeps its own selection, expansion and filter.
class ProjectView : public View {
    Q_OBJECT

public:
    // Item data: the class id (folders and objects) and the object id
    // (objects only), both as QUuid.
    static constexpr int ClassIdRole = 257;
    static constexpr int ObjectIdRole = 258;

    explicit ProjectView(QWidget* parent = nullptr);
    ~ProjectView() override;

    QTreeWidget* GetTree() const { return m_tree; }
    QLineEdit* GetFilterEdit() const { return m_filterEdit; }
    QAction* GetShowInViewAction() const { return m_showInViewAction; }
    // The object an item shows; null for folders and for ids that no longer
    // name an object.
    domain::Object* GetItemObject(const QTreeWidgetItem& item) const;

    const serialization::StateObject* GetViewSettings() const override;
    serialization::StateObject* GetViewSettings() override;
    void UpdateContents() override;
    void UpdateActions() override;
    void ShowObjects(const ObjectSet& objects) override;
    void ExpandAll() override;
    void CollapseAll() override;
    void Expand() override;
    void Collapse() override;
    ObjectSet GetObjects() const override;
    ObjectSet GetDisplayedObjects() const override;
    bool CanShow(const domain::Object& object) const override;
    ObjectsByClass GetSelectionByClass() const override;
    void ShowInView();

protected:
    void OnSelectionChanged(const ObjectSet& selection, const ObjectSet& previous) override;
    void AddContextMenuItems(QMenu& menu, QWidget* source) override;
    QPoint GetContextMenuPosition() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using ClassIdSet = std::unordered_set<boost::uuids::uuid, boost::hash<boost::uuids::uuid>>;

    void BuildTree();
    void AddFolderItem(QTreeWidgetItem& parent, const boost::uuids::uuid& classId,
                       const std::vector<domain::Object*>& objects, const ClassIdSet& allowed);
    QTreeWidgetItem* AddObjectItem(QTreeWidgetItem& parent, domain::Object& object, const ClassIdSet& allowed);
    void OnFilterTextChanged(const QString& text);
    void OnItemSelectionChanged();
    void OnItemDoubleClicked(QTreeWidgetItem* item);
    void OnItemChanged(QTreeWidgetItem* item);
    void OnRowsInserted(const QModelIndex& parent, int first, int last);
    void OnItemCollapsed(QTreeWidgetItem* item);
    void ApplyDrop(QTreeWidgetItem& parent, int first, int last);
    std::vector<QTreeWidgetItem*> GetAllItems() const;

    QLineEdit* m_filterEdit = nullptr;
    QToolBar* m_toolBar = nullptr;
    QAction* m_showInViewAction = nullptr;
    QTreeWidget* m_tree = nullptr;
    ItemViewStateManager* m_stateManager = nullptr;
    presentation::Settings* m_settings = nullptr;
    domain::UsedObjectSet m_usedObjects;
    bool m_updating = false;
    bool m_syncingSelection = false;
};

} // namespace hl::gui
