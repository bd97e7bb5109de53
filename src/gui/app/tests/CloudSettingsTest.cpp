/*
 * Runs the main window's connect, disconnect and options dialogs against local test services, with
 * the cloud configuration coming from a settings file. Each test loads the configuration first,
 * then opens a project, and connects after that. A modal dialog holds up the command that opened
 * it, so its answer is always arranged before the command is triggered. The configuration is
 * shared by the whole process, which is why it is emptied both before and after each test.
 */
#include "VeyraDialogTestSupport.h"

#include "gui/app/MainWindow.h"
#include "gui/cloud/VeyraConnectDialog.h"
#include "gui/cloud/VeyraSitesDialog.h"
#include "gui/dialogs/OptionsDialog.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/EventDispatchGuard.h"

#include "importexport/VeyraSettingsFile.h"
#include "utils/ProtectedText.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace hl::gui::test {
namespace {

// Rejects the next modal dialog of that title once it shows.
void RejectModalTitled(const QString& title, QDeadlineTimer deadline = QDeadlineTimer(10000))
{
    // Looks again every 20 ms until the dialog is the active modal one. The deadline is handed on
    // unchanged, so retries do not extend the ten seconds, and once it has passed the search ends
    // without a failure. The scope object is the timer's context: a pending shot is dropped when
    // that object is destroyed.
    QTimer::singleShot(20, GetTestScope(), [title, deadline] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (modal != nullptr && modal->windowTitle() == title) {
            modal->reject();
        } else if (!deadline.hasExpired()) {
            RejectModalTitled(title, deadline);
        }
    });
}

// The program's cloud commands on the main window, with the cloud settings
// coming from the settings file as the program reads it at start.
class CloudSettingsTest : public VeyraDialogTest {
protected:
    void SetUp() override
    {
        VeyraDialogTest::SetUp();
        // A copy taken before the test changes anything, written back in TearDown.
        m_keptSettings = GetApplicationSettings();
        // The base fixture's document is detached before it is destroyed, so that nothing current
        // still refers to it. The project under test comes from the New command instead.
        RemoveTestContexts();
        SetCurrentDocument(nullptr);
        document.reset();
        importexport::ApplyVeyraConfiguration(importexport::MakeEmptyVeyraConfiguration());
    }
    void TearDown() override
    {
        // The window goes first, while the contexts and settings it works with still exist; the
        // base class is torn down last.
        m_window.reset();
        RemoveTestContexts();
        GetApplicationSettings() = m_keptSettings;
        // Values in QSettings outlive the process, so the key is removed rather than left for
        // later runs.
        QSettings().remove(QStringLiteral("updateFeedBase"));
        importexport::ApplyVeyraConfiguration(importexport::MakeEmptyVeyraConfiguration());
        VeyraDialogTest::TearDown();
    }

    // Call this after the configuration is loaded. The connection is asserted here because the
    // tests dereference it without checking.
    void OpenProject()
    {
        m_window = MakeTestMainWindow();
        Command("New")->trigger();
        ASSERT_NE(GetVeyraConnection(), nullptr);
    }

    // Runs the Connect command: types the account into the dialog and
    // presses Connect; a sites dialog that follows is cancelled, and a
    // dialog still open afterwards is closed. Whether the dialog was
    // accepted; the texts of the boxes shown.
    bool ConnectThroughTheCommand(QStringList& boxes, QString* notice = nullptr)
    {
        bool accepted = false;
        boxes.clear();
        // The handler is registered ahead of the trigger at the end, which returns only when the
        // dialog has closed. By then the captured results have been filled in. ASSERT needs a
        // function returning void, which this lambda is and the method around it is not.
        AnswerNextModal<QDialog>([&](QDialog* modal) {
            auto* dialog = dynamic_cast<VeyraConnectDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->windowTitle().toStdString();
            // The notice is optional, and the caller's text stays untouched if the dialog has no
            // such label.
            if (notice != nullptr) {
                if (const auto* label = dialog->findChild<QLabel*>(QStringLiteral("notConfigured"))) {
                    *notice = label->text();
                }
            }
            dialog->GetEmailEdit()->setText(QString::fromLatin1(UserName));
            dialog->GetPasswordEdit()->setText(QString::fromLatin1(Password));
            // Armed before the click, because a sites dialog opened by it would block until
            // somebody closes it.
            RejectModalTitled(QStringLiteral("Select Veyra Site"));
            DispatchGuarded([&] {
                dialog->GetConnectButton()->click();
                return true;
            });
            // The texts are collected before the boxes are closed.
            for (const QMessageBox* box : GetShownMessageBoxes()) {
                boxes << box->text();
            }
            CloseMessageBoxes();
            // Read before the dialog is rejected below, since rejecting overwrites its result.
            accepted = dialog->result() == QDialog::Accepted && !dialog->isVisible();
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        Command("VeyraConnect")->trigger();
        return accepted;
    }

    std::unique_ptr<MainWindow> m_window;
    ApplicationSettings m_keptSettings;
};

TEST_F(CloudSettingsTest, WithoutConfigurationTheConnectDialogSaysSoAndSendsNothing)
{
    // This test writes no settings file itself, and loading must still report success.
    ASSERT_TRUE(importexport::LoadVeyraSettings());
    OpenProject();
    // Cleared after the project is open, so the later check for no requests covers the connection
    // attempt alone.
    server->ClearRequests();
    QStringList boxes;
    QString notice;
    EXPECT_FALSE(ConnectThroughTheCommand(boxes, &notice));
    EXPECT_TRUE(notice.startsWith("The cloud connection is not configured.")) << notice.toStdString();
    // The reason appears twice, as a label in the dialog and in one message box after pressing
    // Connect.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("The cloud connection is not configured.")) << boxes[0].toStdString();
    EXPECT_FALSE(boxes[0].contains("Invalid credentials"));
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_FALSE(GetVeyraConnection()->IsLoggedIn());
}

TEST_F(CloudSettingsTest, TheProgramsConnectReachesTheServiceThroughTheSettingsFile)
{
    importexport::WriteVeyraSettingsFile(importexport::GetVeyraSettingsPath(), {Endpoints(), settings});
    ASSERT_TRUE(importexport::LoadVeyraSettings());
    OpenProject();
    // The replies must be in place before Connect is pressed: first the sign-on, then the list of
    // sites.
    RouteLogin();
    RouteSites();
    server->ClearRequests();
    QStringList boxes;
    EXPECT_TRUE(ConnectThroughTheCommand(boxes)) << boxes.join('|').toStdString();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    EXPECT_TRUE(GetVeyraConnection()->IsLoggedIn());
    // One token request shows that a successful sign-on is neither repeated nor retried.
    EXPECT_EQ(RequestsTo("POST", "/oauth2/token").size(), 1U);
    EXPECT_TRUE(Command("VeyraDisconnect")->isEnabled());
    Command("VeyraDisconnect")->trigger();
    EXPECT_FALSE(GetVeyraConnection()->IsLoggedIn());
}

TEST_F(CloudSettingsTest, ARefusedSignOnShowsTheServicesReason)
{
    importexport::WriteVeyraSettingsFile(importexport::GetVeyraSettingsPath(), {Endpoints(), settings});
    ASSERT_TRUE(importexport::LoadVeyraSettings());
    OpenProject();
    // The reply carries a code and the bare word "disabled", while the user is shown a full
    // sentence. No route for the sites is needed, as the sign-on stops here.
    server->Route("POST", "/oauth2/token", Json(403, R"({"ostrelErrorCode":10004,"message":"disabled"})"));
    QStringList boxes;
    EXPECT_FALSE(ConnectThroughTheCommand(boxes));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], "Sign-on failed: User Account is disabled.");
}

TEST_F(CloudSettingsTest, TheOptionsCloudPageWritesTheFileWithTheCredentialProtectedAndConnectUsesIt)
{
    // What an administrator leaves in the file stays: the routing and the
    // trusted authority of the loopback services.
    importexport::VeyraConfiguration routing {importexport::VeyraEndpoints(), settings};
    importexport::WriteVeyraSettingsFile(importexport::GetVeyraSettingsPath(), routing);
    ASSERT_TRUE(importexport::LoadVeyraSettings());
    OpenProject();
    // The credential text is built from an address, the client's id and its secret; the secret is
    // searched for in the written file later.
    const std::string credential = oesdk_test::SsoCredentialText("https://sso.test", ClientId, ClientSecret);
    {
        OptionsDialog dialog(m_window.get());
        const auto edit = [&](const char* name) { return dialog.findChild<QLineEdit*>(QString::fromLatin1(name)); };
        EXPECT_EQ(edit("cloudApiAddress")->text(), "");
        EXPECT_EQ(edit("cloudCaFile")->text().toStdString(), settings.extraCaFile);
        // One plain http address is enough to refuse the whole page. The dialog stays unaccepted
        // and keeps the other entries, so correcting this field alone lets the second attempt
        // through.
        edit("cloudApiAddress")->setText("http://api.test");
        edit("cloudWebAddress")->setText("https://web.test");
        edit("cloudCredential")->setText(QString::fromStdString(credential));
        EXPECT_EQ(edit("cloudCredential")->echoMode(), QLineEdit::Password);
        QString refusal;
        // Arranged before accept, which shows the refusal in a message box.
        PressInNextMessageBox(QStringLiteral("OK"), &refusal);
        dialog.accept();
        EXPECT_TRUE(refusal.contains("is not an https address")) << refusal.toStdString();
        CloseMessageBoxes();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        edit("cloudApiAddress")->setText("https://api.test");
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // The file is read as raw text, because the question is what stands on disk and not what the
    // reader makes of it.
    std::ifstream file(importexport::GetVeyraSettingsPath());
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str().find(ClientSecret), std::string::npos);
    EXPECT_NE(text.str().find("connectTo"), std::string::npos);
    const importexport::VeyraConfiguration read =
        importexport::ReadVeyraSettingsFile(importexport::GetVeyraSettingsPath());
    // Protection must be reversible: undoing it gives back exactly the text typed into the dialog.
    EXPECT_EQ(utils::UnprotectText(read.endpoints.protectedCredential), credential);
    EXPECT_EQ(read.service.connectTo, settings.connectTo);

    // Applied at once: the open project's connection signs on through it.
    RouteLogin();
    RouteSites();
    QStringList boxes;
    EXPECT_TRUE(ConnectThroughTheCommand(boxes)) << boxes.join('|').toStdString();
    EXPECT_TRUE(GetVeyraConnection()->IsLoggedIn());
    Command("VeyraDisconnect")->trigger();

    // The stored credential is never shown back, and can be removed.
    OptionsDialog again(m_window.get());
    EXPECT_EQ(again.findChild<QLineEdit*>("cloudCredential")->text(), "");
    // An empty field alone does not express removal, as it is also what a stored credential looks
    // like; the check box does.
    again.findChild<QCheckBox*>("cloudForgetCredential")->setChecked(true);
    again.accept();
    EXPECT_TRUE(importexport::VeyraEndpoints::GetDefault().protectedCredential.empty());
}

} // namespace
} // namespace hl::gui::test
