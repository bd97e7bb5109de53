#pragma once

// Removes objects from the project in one undo step "Remove". Objects that
// take nothing else with them go at once; otherwise the dialog lists
// everything the removal destroys (children and the objects destroyed
// together with each object) and asks first.

#include "gui/framework/KernelDialogBase.h"
#include "gui/framework/ObjectSet.h"

#include <QDialog>

#include <unordered_set>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace hl::gui {

class RemoveDialog : public KernelDialogBase<QDialog> {
public:
    RemoveDialog(const ObjectSet& objects, QWidget* parent);

    // Whether the objects were removed; a declined dialog throws
    // hl::utils::UserCancelledException.
    static bool Remove(const ObjectSet& objects, QWidget* parent);
    // Destroys each object that an earlier one did not already take with it.
    static void DestroyObjects(const ObjectSet& objects);
    // Whether removing the object takes children or dependent objects along.
    static bool TakesOthersAlong(const domain::Object& object);

    QTreeWidget* GetTree() const { return m_tree; }

    void accept() override;

private:
    void FitTreeWidth();
    void AddItems(QTreeWidgetItem* parent, const std::vector<const domain::Object*>& objects,
        std::unordered_set<const domain::Object*>& walked);

    ObjectSet m_objects;
    QTreeWidget* m_tree = nullptr;
};

} // namespace hl::gui
