#pragma once

// The production rates of a resource, one row per material, shown and
// edited per hour.

#include "gui/panels/KernelTableWidget.h"

namespace hl::domain {
class Resource;
} // namespace hl::domain

namespace hl::gui {

class ResourceWidget : public KernelTableWidget {
    Q_OBJECT

public:
    ResourceWidget(domain::Resource& resource, QWidget* parent);

protected:
    void Update() override;
    // Moves the row's rate to the row's material; a rate of 0 removes it.
    void SetCellData(int row, int column) override;
    void DeleteRows() override;

private:
    domain::Resource& m_resource;
};

} // namespace hl::gui
