#pragma once

// The resources that produce a material, each with its production rate per
// hour; the empty last row takes a new one.

#include "gui/panels/KernelTableWidget.h"

namespace hl::domain {
class Material;
}

namespace hl::gui {

class MaterialResourceWidget : public KernelTableWidget {
    Q_OBJECT

public:
    MaterialResourceWidget(domain::Material& material, QWidget* parent);

protected:
    void Update() override;
    void DeleteRows() override;
    void SetCellData(int row, int column) override;

private:
    domain::Material& m_material;
};

} // namespace hl::gui
