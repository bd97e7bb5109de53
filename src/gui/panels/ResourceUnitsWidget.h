#pragma once

// The resources, with their units, and the trucks a task uses or a resource
// group contains; the empty last row takes a new one.

#include "gui/panels/KernelTableWidget.h"

namespace hl::domain {
class HasResourceUnits;
}

namespace hl::gui {

class ResourceUnitsWidget : public KernelTableWidget {
    Q_OBJECT

public:
    ResourceUnitsWidget(domain::HasResourceUnits& owner, QWidget* parent);

protected:
    void Update() override;
    void DeleteRows() override;
    void SetCellData(int row, int column) override;

private:
    // Whether the resource column may offer the object: nothing used
    // already, and nothing that would make resource groups a cycle.
    bool IsOffered(const domain::Object& object) const;

    domain::HasResourceUnits& m_owner;
};

} // namespace hl::gui
