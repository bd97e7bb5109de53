#include "gui/Accessors.h"

namespace hl::gui {

domain::Project* GetProject()
{
    // No document can be opened yet.
    return nullptr;
}

} // namespace hl::gui
