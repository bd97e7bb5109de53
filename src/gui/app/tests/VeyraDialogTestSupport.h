#pragma once

// What the cloud dialogs' tests share: a new project open as the current
// document, whose cloud site connection reaches the loopback identity and
// site services, and whose remembered sign-on lives in the test's own
// settings folder.

#include "MainWindowTestSupport.h"
#include "ModalTestSupport.h"
#include "ShellTestApplication.h"
#include "VeyraLoopbackServices.h"

#include "gui/cloud/VeyraCredentials.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/DeveloperSwitches.h"
#include "gui/framework/Document.h"
#include "gui/framework/Registrations.h"

#include "domain/Project.h"
#include "importexport/CartivoImportSettings.h"
#include "importexport/VeyraConnection.h"
#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/TransactionManager.h"

#include <QByteArray>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <string>

namespace hl::gui::test {

class VeyraDialogTest : public importexport::test::VeyraLoopbackServices {
protected:
    void SetUp() override
    {
        VeyraLoopbackServices::SetUp();
        EnsureShellTestApplication();
        RegisterClasses();
        m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configHome.path()));
        m_oldEndpoints = importexport::VeyraEndpoints::GetDefault();
        importexport::VeyraEndpoints::SetDefault(Endpoints());
        ClearRememberedSignOn();
        document = std::make_unique<Document>(QString(), false);
        SetCurrentDocument(document.get());
        connection = document->GetVeyraConnection();
        connection->SetSignOnLimit(std::chrono::seconds(2));
    }

    void TearDown() override
    {
        CloseMessageBoxes();
        if (IsCartivoMockEnabled()) {
            SetCartivoMockEnabled(false);
        }
        SetCurrentDocument(nullptr);
        document.reset();
        importexport::VeyraEndpoints::SetDefault(m_oldEndpoints);
        ClearRememberedSignOn();
        if (m_oldConfigHome.isNull()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
        }
        VeyraLoopbackServices::TearDown();
    }

    // Signed on with the teams "Bee" (b) and "Ay" (a) unless told others;
    // account "a" has the sites "Site one" and "Site two".
    void SignIn(const std::string& teams = R"([{"id":"b","name":"Bee"},{"id":"a","name":"Ay"}])")
    {
        RouteLogin(teams);
        RouteSites();
        connection->Login(UserName, Password);
    }

    // Account "b" of owner "owner-2" with sites named to show the order by
    // character code: "Mike" (s-m), "Zulu" (s-z), "able" (s-a).
    void RouteSecondAccount()
    {
        server->Route("POST", "/v1/teams/b/jwt",
            Json(200, R"({"owner_uuid":"owner-2","jwt":[")" + oesdk_test::Veyra2TeamToken(FarExpiry) + R"("]})"));
        server->Route("GET", "/siteowner/v1/owners/owner-2/sites",
            Json(200, R"({"items":[{"identifier":"s-z","uuid":"u-z","rdm_name":"Zulu","dc":"us"},)"
                      R"({"identifier":"s-a","uuid":"u-a","rdm_name":"able","dc":"us"},)"
                      R"({"identifier":"s-m","uuid":"u-m","rdm_name":"Mike","dc":"ap"}]})"));
        for (const std::string site : {"s-z", "s-a", "s-m"}) {
            server->Route("GET", "/rdm/v1/site/" + site + "/domain/veyra/head/c2l0ZQ", Json(200, R"({"_id":"site"})"));
        }
    }

    // Switches the document over to its simulated connection, closing the
    // information box; its text.
    QString EnableMock()
    {
        QString text;
        PressInNextMessageBox(QStringLiteral("OK"), &text);
        SetCartivoMockEnabled(true);
        connection = document->GetVeyraConnection();
        return text;
    }

    static void ClearRememberedSignOn()
    {
        std::unique_ptr<QSettings>(OpenSharedVeyraSettings())->clear();
        QSettings().remove(QStringLiteral("cartivo/token"));
    }

    importexport::CartivoImportSettings* FindSettings() const
    {
        return importexport::CartivoImportSettings::Find(*document->GetProject());
    }

    serialization::HistoryManager& History() const
    {
        return document->GetStateManager().GetHistoryManager();
    }

    static void Press(QDialog& dialog, QDialogButtonBox::StandardButton button)
    {
        dialog.findChild<QDialogButtonBox*>()->button(button)->click();
    }

    std::unique_ptr<Document> document;
    importexport::VeyraConnection* connection = nullptr;

private:
    QTemporaryDir m_configHome;
    QByteArray m_oldConfigHome;
    importexport::VeyraEndpoints m_oldEndpoints;
};

} // namespace hl::gui::test
