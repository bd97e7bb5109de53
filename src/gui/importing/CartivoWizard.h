#pragma once

#include "gui/framework/KernelDialogBase.h"

#include "importexport/CartivoImporter.h"

namespace hl::importexport {
class CartivoImportSettings;
}

namespace hl::gui {

// Imports the truck hauls recorded on the cloud site as actual hauls of the
// open project: a page for the project's coordinate system when it has none,
// the mapping of the hauled material types and the list of hauls to import.
// The project's import settings are made, when missing, inside the wizard's
// step "Cartivo Import", so a cancel leaves none behind.
class CartivoWizard : public KernelDialogBase<QWizard> {
    Q_OBJECT

public:
    explicit CartivoWizard(QWidget* parent);
    ~CartivoWizard() override;

private:
    importexport::CartivoImporter m_importer;
    // The project's own.
    importexport::CartivoImportSettings* m_settings;
};

} // namespace hl::gui
