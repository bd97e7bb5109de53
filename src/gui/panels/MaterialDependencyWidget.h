#pragma once

// The materials that must come before a material, or that follow it, each
// with a delay; a new one is chosen in the empty last row. Changes belong
// to the hosting dialog's transaction.

#include "gui/panels/KernelTableWidget.h"

#include <unordered_set>

namespace hl::domain {
class Material;
}

namespace hl::gui {

// Whether the candidate may become a predecessor (or a successor) of the
// material: never the material itself, never a link it has already, and
// never one that closes a cycle of predecessors.
bool IsDependencyCandidate(const domain::Material& material, const domain::Material& candidate, bool predecessors);

// The materials IsDependencyCandidate refuses, gathered in one walk of the
// links, for testing many candidates.
std::unordered_set<const domain::Material*> GetRefusedDependencyCandidates(
    const domain::Material& material, bool predecessors);

class MaterialDependencyWidget : public KernelTableWidget {
    Q_OBJECT

public:
    // The material the row stood for when filled.
    static constexpr int FilledObjectRole = Qt::UserRole + 100;

    // Predecessors when the flag is set, else successors.
    MaterialDependencyWidget(domain::Material& material, bool predecessors, QWidget* parent);

protected:
    void Update() override;
    void DeleteRows() override;
    void SetCellData(int row, int column) override;
    bool CanInsert() const override { return false; }

private:
    void RemoveLink(domain::Material& other);

    domain::Material& m_material;
    bool m_predecessors;
};

} // namespace hl::gui
