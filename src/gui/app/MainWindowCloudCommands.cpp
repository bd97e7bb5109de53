// The cloud site commands: sign on and off, choose the site, map the cloud
// items. Each works on the connection the open document hands out.

#include "gui/app/MainWindow.h"

#include "gui/app/CommandBinding.h"
#include "gui/cloud/VeyraConnectDialog.h"
#include "gui/cloud/VeyraItemsDialog.h"
#include "gui/cloud/VeyraSitesDialog.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"

#include "importexport/VeyraConnection.h"

namespace hl::gui {

// Sets every cloud action from one reading of the connection. Without a document or a connection
// all five go off. With a login but no site, VeyraDisconnect, VeyraSites and VeyraItems are on
// while VeyraConnect and VeyraHauls stay off.
void MainWindow::UpdateCloudActions()
{
    const importexport::VeyraConnection* connection = m_document != nullptr ? GetVeyraConnection() : nullptr;
    const bool loggedIn = connection != nullptr && connection->IsLoggedIn();
    ActionManager& actions = ActionManager::GetInstance();
    actions.SetEnabled(QStringLiteral("VeyraConnect"), connection != nullptr && !loggedIn);
    for (const char* id : {"VeyraDisconnect", "VeyraSites", "VeyraItems"}) {
        actions.SetEnabled(QString::fromLatin1(id), loggedIn);
    }
    // A null connection makes loggedIn false, so the && ends before the pointer is used.
    actions.SetEnabled(QStringLiteral("VeyraHauls"), loggedIn && !connection->GetSite().empty());
}

void MainWindow::ConnectCloudCommands()
{
    const auto bind = [this](const char* id, std::function<void()> handler) {
        RebindCommand(QString::fromLatin1(id), nullptr, this, [handler](bool) { handler(); });
    };
    // The state is tested again at the click, and the actions are refreshed even after a cancelled
    // dialog. The refresh fetches the connection anew.
    bind("VeyraConnect", [this] {
        importexport::VeyraConnection* connection = GetVeyraConnection();
        if (connection != nullptr && !connection->IsLoggedIn()) {
            VeyraConnectDialog dialog(this);
            dialog.exec();
        }
        UpdateCloudActions();
    });
    bind("VeyraDisconnect", [this] {
        importexport::VeyraConnection* connection = GetVeyraConnection();
        if (connection != nullptr && connection->IsLoggedIn()) {
            connection->Logout();
        }
        UpdateCloudActions();
    });
    // The refresh matters here because VeyraHauls depends on the chosen site.
    bind("VeyraSites", [this] {
        VeyraSitesDialog dialog(this);
        dialog.exec();
        UpdateCloudActions();
    });
    // Unlike the other three handlers, this one leaves the enabled states as they were.
    bind("VeyraItems", [this] {
        VeyraItemsDialog dialog(this);
        dialog.exec();
    });
}

} // namespace hl::gui
