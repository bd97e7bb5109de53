/*
 * Registers the domain classes first, then the presentation classes, in one call.
 */
#include "gui/Registrations.h"

#include "domain/Registration.h"
#include "presentation/Registration.h"

namespace hl::gui {

void RegisterClasses()
{
    domain::RegisterDomainClasses();
    presentation::RegisterPresentationClasses();
}

} // namespace hl::gui
