/*
 * Hands the registration on to the domain, presentation and import/export layers, one after the
 * other, in that order.
 */
#include "gui/framework/Registrations.h"

#include "domain/Registration.h"
#include "importexport/Registration.h"
#include "presentation/Registration.h"

namespace hl::gui {

void RegisterClasses()
{
    domain::RegisterDomainClasses();
    presentation::RegisterPresentationClasses();
    importexport::RegisterImportExportClasses();
}

} // namespace hl::gui
