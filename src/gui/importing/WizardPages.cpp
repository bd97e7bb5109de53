/*
 * Takes each page out of the wizard before deleting it, because removePage leaves the page object
 * alive.
 */
#include "gui/importing/WizardPages.h"

#include <QWizard>
#include <QWizardPage>

namespace hl::gui {

void DeleteWizardPages(QWizard& wizard)
{
    for (const int id : wizard.pageIds()) {
        QWizardPage* page = wizard.page(id);
        wizard.removePage(id);
        delete page;
    }
}

} // namespace hl::gui
