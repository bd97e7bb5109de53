/*
 * Passes the parent, the candidates and the flags unchanged to PickObjects and returns its result.
 */
#include "gui/panels/SelectMaterials.h"

#include "gui/widgets/ObjectSelectionDialog.h"

#include "domain/Material.h"

namespace hl::gui {

std::unordered_set<domain::Material*> SelectMaterials(
    QWidget* parent, const std::unordered_set<domain::Material*>& candidates, int flags)
{
    return PickObjects(parent, candidates, flags);
}

} // namespace hl::gui
