#include "gui/importing/CartivoWizard.h"

#include "gui/framework/Accessors.h"
#include "gui/importing/CartivoCoordinateSystemPage.h"
#include "gui/importing/CartivoHaulsPage.h"
#include "gui/importing/CartivoTypesPage.h"
#include "gui/importing/WizardPages.h"

#include "domain/Project.h"
#include "importexport/CartivoImportSettings.h"
#include "utils/Exception.h"

namespace hl::gui {

namespace {

domain::Project& GetOpenProject()
{
    domain::Project* project = GetProject();
    HL_ASSERT(project);
    return *project;
}

} // namespace

// The members are made after the base has opened the transaction: settings
// that Get has to create are part of the wizard's step.
CartivoWizard::CartivoWizard(QWidget* parent)
    : KernelDialogBase(tr("Cartivo Import"), parent)
    , m_importer(GetOpenProject(), importexport::CartivoImportSettings::Get(GetOpenProject()))
    , m_settings(&importexport::CartivoImportSettings::Get(GetOpenProject()))
{
    if (GetOpenProject().coordinateSystem().empty()) {
        addPage(new CartivoCoordinateSystemPage(this));
    }
    addPage(new CartivoTypesPage(this, m_importer, *m_settings, this));
    addPage(new CartivoHaulsPage(m_importer, this));
}

CartivoWizard::~CartivoWizard()
{
    // The pages refer to the importer: they go before it.
    DeleteWizardPages(*this);
    m_importer.GetHauls().clear();
}

} // namespace hl::gui
