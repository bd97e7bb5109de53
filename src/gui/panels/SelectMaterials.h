#pragma once

#include <QWidget>

#include <unordered_set>

namespace hl::domain {
class Material;
}

namespace hl::gui {

// Lets the user choose several of the candidate materials in the modal
// object selection dialog (flags of ObjectSelectionDialog; AllowNew also
// offers making a new one). Empty when cancelled.
std::unordered_set<domain::Material*> SelectMaterials(
    QWidget* parent, const std::unordered_set<domain::Material*>& candidates, int flags);

} // namespace hl::gui
