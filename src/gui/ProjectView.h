#pragma once

#include "gui/View.h"

#include <unordered_map>

class QTreeWidget;
class QTreeWidgetItem;

namespace hl::gui {

// The "Project Explorer" pane: the tree of the project's objects, from the
// project down through every object's children. Selecting items selects the
// objects; the tree is rebuilt at every update.
class ProjectView : public View {
    Q_OBJECT

public:
    explicit ProjectView(QWidget* parent = nullptr);

    QTreeWidget* GetTree() const { return m_tree; }

    const serialization::StateObject* GetViewSettings() const override;
    serialization::StateObject* GetViewSettings() override;
    ObjectSet GetObjects() const override;
    ObjectSet GetDisplayedObjects() const override;
    bool CanShow(const domain::Object& object) const override;
    void ShowObjects(const ObjectSet& objects) override;
    void ExpandAll() override;
    void CollapseAll() override;

protected:
    void UpdateContents() override;

private:
    void AddItems(QTreeWidgetItem& parent, const domain::Object& object);
    void OnItemSelectionChanged();

    QTreeWidget* m_tree = nullptr;
    std::unordered_map<const domain::Object*, QTreeWidgetItem*> m_items;
};

} // namespace hl::gui
