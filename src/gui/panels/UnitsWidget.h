#pragma once

// The units a material's amounts may be given in, each with its factor
// into the material's own unit (shown bold). A new unit is typed into the
// empty last row. Changes belong to the hosting dialog's transaction.

#include "gui/panels/KernelTableWidget.h"

namespace hl::domain {
class Material;
}

namespace hl::gui {

class UnitsWidget : public KernelTableWidget {
    Q_OBJECT

public:
    // The unit name as filled, beside the edited one.
    static constexpr int FilledNameRole = Qt::UserRole + 2;

    UnitsWidget(domain::Material& material, QWidget* parent);

    void EndReset() override;

protected:
    void Update() override;
    void DeleteRows() override;
    void SetCellData(int row, int column) override;

private:
    void SetUnitName(int row);

    domain::Material& m_material;
};

} // namespace hl::gui
