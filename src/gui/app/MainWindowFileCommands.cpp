// The commands of the File menu and its Help submenu that open web pages,
// run the update check or open the print, options and about dialogs, and the
// window-layout commands of the View tab, and the truck-haul import.

#include "gui/app/MainWindow.h"

#include "gui/app/CommandBinding.h"
#include "gui/app/DocumentCommands.h"
#include "gui/dialogs/AboutDialog.h"
#include "gui/dialogs/OptionsDialog.h"
#include "gui/dialogs/PrintDialog.h"
#include "gui/dialogs/WindowLayoutDialog.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/DocumentView.h"
#include "gui/framework/WebAddresses.h"
#include "gui/importing/CartivoWizard.h"

#include <QDesktopServices>

namespace hl::gui {

void MainWindow::ConnectFileCommands()
{
    // The File menu's entries were made with the window as their receiver.
    RebindCommand(QStringLiteral("Help"), this, this, [](bool) { QDesktopServices::openUrl(GetHelpAddress()); });
    RebindCommand(QStringLiteral("Support"), this, this, [](bool) { QDesktopServices::openUrl(GetSupportAddress()); });
    RebindCommand(QStringLiteral("UpdateCheck"), this, this, [this](bool) { CheckForUpdates(false); });
    RebindCommand(QStringLiteral("Print"), this, this, [this](bool) {
        DocumentView* view = GetActiveDocumentView();
        presentation::PrintSettings* settings = DocumentView::GetPrintSettings();
        if (view && settings) {
            PrintDialog dialog(*settings, *view, this);
            dialog.exec();
        }
    });
    RebindCommand(QStringLiteral("Options"), this, this, [this](bool) {
        OptionsDialog dialog(this);
        if (dialog.exec() == QDialog::Accepted) {
            UpdateViews();
            m_commands->SetRecentFileCount(GetApplicationSettings().recentFileCount);
            m_commands->AddRecentFile(QString());
        }
    });
    RebindCommand(QStringLiteral("About"), this, this, [this](bool) {
        AboutDialog dialog(this);
        dialog.exec();
    });

    // A cancel or a failure ends at the application's event dispatch.
    RebindCommand(QStringLiteral("VeyraHauls"), nullptr, this, [this](bool) {
        CartivoWizard wizard(this);
        wizard.exec();
    });

    RebindCommand(QStringLiteral("SaveWindowLayout"), nullptr, this, [this](bool) { SaveWindowLayout(this); });
    RebindCommand(QStringLiteral("ManageWindowLayouts"), nullptr, this, [this](bool) {
        WindowLayoutDialog dialog(this);
        dialog.exec();
        UpdateWindowLayoutMenu(this);
    });
    UpdateWindowLayoutMenu(this);
}

} // namespace hl::gui
