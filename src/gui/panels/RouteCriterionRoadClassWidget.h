#pragma once

// The road classes of a route criterion: whether routes through the ticked
// road classes are accepted or refused.

#include "gui/panels/RoadClassWidget.h"

namespace hl::presentation {
class RouteCriterion;
}

namespace hl::gui {

class RouteCriterionRoadClassWidget : public RoadClassWidget {
    Q_OBJECT

public:
    RouteCriterionRoadClassWidget(presentation::RouteCriterion& criterion, QWidget* parent);

protected:
    // Each stores its value in one step; the panel keeps showing what the
    // user set.
    void OnFlagChanged(bool flag) override;
    void OnRoadClassesChanged(const RoadClasses& roadClasses) override;

private:
    presentation::RouteCriterion& m_criterion;
};

} // namespace hl::gui
