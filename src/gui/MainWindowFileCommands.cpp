// The commands of the File menu and its Help submenu that open web pages or
// run the update check, and the window-layout commands of the View tab.

#include "gui/MainWindow.h"

#include "gui/CommandBinding.h"
#include "gui/WebAddresses.h"

#include "utils/Logging.h"

#include <QDesktopServices>

namespace hl::gui {

void MainWindow::ConnectFileCommands()
{
    // The File menu's entries were made with the window as their receiver.
    RebindCommand(QStringLiteral("Help"), this, this, [](bool) { QDesktopServices::openUrl(GetHelpAddress()); });
    RebindCommand(QStringLiteral("Support"), this, this, [](bool) { QDesktopServices::openUrl(GetSupportAddress()); });
    RebindCommand(QStringLiteral("UpdateCheck"), this, this, [this](bool) { CheckForUpdates(false); });

    RebindCommand(QStringLiteral("SaveWindowLayout"), nullptr, this, [this](bool) { SaveWindowLayout(this); });
    RebindCommand(QStringLiteral("ManageWindowLayouts"), nullptr, this, [this](bool) {
        HL_LOG(info) << "MainWindow: ManageWindowLayouts is not available yet";
        UpdateWindowLayoutMenu(this);
    });
    UpdateWindowLayoutMenu(this);
}

} // namespace hl::gui
