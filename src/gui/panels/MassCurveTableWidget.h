#pragma once

// One side of a mass curve's materials: the cut materials of the source
// side or the fill materials of the destination side, with coefficients.

#include "gui/panels/MaterialFactorTable.h"

#include "presentation/MassCurve.h"

namespace hl::gui {

class MassCurveTableWidget : public MaterialFactorTable<presentation::MassCurve> {
    Q_OBJECT

public:
    enum Side : int {
        Destination = 0,
        Source = 1,
    };

    MassCurveTableWidget(presentation::MassCurve& massCurve, Side side, QWidget* parent);

    // The mass usage of the materials of the side.
    static domain::MassUsage GetMassUsage(Side side);
};

} // namespace hl::gui
