/*
 * Narrows the shared material table to one side of a mass curve, using a filter that compares each
 * material's mass usage with that of the side.
 */
#include "gui/panels/MassCurveTableWidget.h"

namespace hl::gui {

MassCurveTableWidget::MassCurveTableWidget(presentation::MassCurve& massCurve, Side side, QWidget* parent)
    : MaterialFactorTable(
          massCurve, [side](const domain::Material& material) { return material.massUsage() == GetMassUsage(side); },
          parent)
{
    m_emptyLastRow = false;
}

domain::MassUsage MassCurveTableWidget::GetMassUsage(Side side)
{
    return side == Source ? domain::MassUsage::Cut : domain::MassUsage::Fill;
}

} // namespace hl::gui
