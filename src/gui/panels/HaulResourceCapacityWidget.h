#pragma once

// The materials a truck carries, each with the amount of one load; the
// empty last row takes a new material.

#include "gui/panels/KernelTableWidget.h"

namespace hl::domain {
class HaulResource;
}

namespace hl::gui {

class HaulResourceCapacityWidget : public KernelTableWidget {
    Q_OBJECT

public:
    HaulResourceCapacityWidget(domain::HaulResource& haulResource, QWidget* parent);

protected:
    void Update() override;
    void DeleteRows() override;
    void SetCellData(int row, int column) override;

private:
    domain::HaulResource& m_haulResource;
};

} // namespace hl::gui
