#pragma once

// The suitabilities of a material: the materials it may be hauled to, or
// come from, with the coefficient of each pair, and the refined materials a
// facility makes of a source. Every command is one step of its own.

#include "gui/panels/KernelWidgetBase.h"

#include <unordered_set>

class QAction;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace hl::domain {
class Material;
}

namespace hl::gui {

class ItemViewStateManager;

class MaterialWidget : public KernelWidgetBase<QWidget> {
    Q_OBJECT

public:
    MaterialWidget(domain::Material& material, QWidget* parent);

    // Rebuilds the tree for the current direction.
    void Update() override;

    // The commands of the tool bar and the context menu.
    void Add();
    void AddRefined();
    void Remove();

    // True while the destinations are listed, false for the sources.
    bool IsDirectionTo() const;

    QRadioButton* GetToButton() const { return m_toButton; }
    QRadioButton* GetFromButton() const { return m_fromButton; }
    QTreeWidget* GetTree() const { return m_tree; }
    QAction* GetAddAction() const { return m_add; }
    QAction* GetAddRefinedAction() const { return m_addRefined; }
    QAction* GetRemoveAction() const { return m_remove; }

    // The project's visible materials that are not excluded, by mass usage:
    // None always, Cut with bit 1, Fill with bit 2, Facility with bit 4; the
    // material itself only with bit 8.
    std::unordered_set<domain::Material*> GetCandidates(
        int mask, const std::unordered_set<const domain::Material*>& excluded) const;

private:
    void SetDirectionFromMassUsage();
    void OnDirectionClicked(bool to);
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void OnContextMenu(const QPoint& position);
    void UpdateActions();
    void AddRows(QTreeWidgetItem* parent, domain::Material& other);

    bool m_updating = false;
    domain::Material& m_material;
    QRadioButton* m_toButton;
    QRadioButton* m_fromButton;
    QTreeWidget* m_tree;
    ItemViewStateManager* m_stateManager = nullptr;
    QAction* m_add = nullptr;
    QAction* m_addRefined = nullptr;
    QAction* m_remove = nullptr;
    // The direction last shown, to tell a switch from a repeated click.
    bool m_directionTo = true;
};

} // namespace hl::gui
