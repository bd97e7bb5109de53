#pragma once

// The road classes of a truck: either every road class except the ticked
// ones, or none except them.

#include "gui/panels/RoadClassWidget.h"

namespace hl::domain {
class HaulResource;
}

namespace hl::gui {

class HaulResourceRoadClassWidget : public RoadClassWidget {
    Q_OBJECT

public:
    HaulResourceRoadClassWidget(domain::HaulResource& haulResource, QWidget* parent);

    // Refills from the truck's exceptions and suitable flag.
    void Update() override;

protected:
    void OnFlagChanged(bool flag) override;
    void OnRoadClassesChanged(const RoadClasses& roadClasses) override;

private:
    domain::HaulResource& m_haulResource;
};

} // namespace hl::gui
