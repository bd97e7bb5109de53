/*
 * Signs the user on to Veyra with an email and password, or with a token kept from an earlier
 * sign-on. The constructor fills the fields from the stored credentials, and UpdateConnectButton
 * decides when they are complete. Then accept() gathers its input on the calling thread, runs the
 * sign-on behind a progress dialog and offers a choice of site if none is set. A placeholder in
 * the password field stands for the token in m_token, which counts only together with the email in
 * m_account.
 */
#include "gui/cloud/VeyraConnectDialog.h"

#include "gui/cloud/VeyraCredentials.h"
#include "gui/cloud/VeyraSitesDialog.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ProgressDialog.h"
#include "gui/widgets/LinkLabel.h"

#include "domain/Project.h"
#include "importexport/CartivoImportSettings.h"
#include "importexport/VeyraConnection.h"
#include "importexport/VeyraSettings.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <openssl/crypto.h>

#include <atomic>
#include <memory>

namespace hl::gui {

namespace {

// Names the translation context explicitly, so it also works in the constructor's initializer
// list, before the dialog exists. Without a translation the English text comes back.
QString ConnectDialogText(const char* text)
{
    return QCoreApplication::translate("hl::gui::VeyraConnectDialog", text);
}

// The path is appended as it is, so callers pass it with its leading slash.
QString WebPage(const char* path)
{
    return QString::fromStdString(importexport::VeyraEndpoints::GetDefault().webAddress) + QLatin1String(path);
}

} // namespace

VeyraConnectDialog::VeyraConnectDialog(QWidget* parent)
    : DialogBase<QDialog>(ConnectDialogText("Connect to Veyra"), parent)
{
    auto* layout = new QVBoxLayout(this);
    const importexport::VeyraConnection* connection = GetVeyraConnection();
    const importexport::VeyraEndpoints endpoints = importexport::VeyraEndpoints::GetDefault();
    // All three endpoint values are needed for a real connection, and one empty value is enough to
    // show the notice. A mock connection does without them. The notice does not disable Connect,
    // which depends on the two fields alone.
    if (connection != nullptr && !connection->IsMock() &&
        (endpoints.protectedCredential.empty() || endpoints.apiAddress.empty() || endpoints.webAddress.empty())) {
        // Said before the user types a password that could not be used.
        auto* notConfigured = new QLabel(ConnectDialogText(
            "The cloud connection is not configured. Enter the cloud service addresses and the client credential on "
            "the Cloud page of the options, or ask your administrator for the cloud settings file."), this);
        notConfigured->setObjectName(QStringLiteral("notConfigured"));
        notConfigured->setWordWrap(true);
        layout->addWidget(notConfigured);
    }
    auto* form = new QFormLayout;
    m_emailEdit = new QLineEdit(this);
    m_emailEdit->setObjectName(QStringLiteral("email"));
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("password"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_rememberBox = new QCheckBox(ConnectDialogText("Remember Credentials"), this);
    m_rememberBox->setObjectName(QStringLiteral("remember"));
    form->addRow(ConnectDialogText("Email:"), m_emailEdit);
    form->addRow(MakeLinkLabel(ConnectDialogText("Register"), WebPage("/accounts/profile/create"), this));
    form->addRow(ConnectDialogText("Password:"), m_passwordEdit);
    form->addRow(MakeLinkLabel(ConnectDialogText("Forgot password"), WebPage("/forgotpassword"), this), m_rememberBox);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(this);
    // The accept role makes the button box emit accepted(), which leads to this class's own
    // accept().
    m_connectButton = buttons->addButton(ConnectDialogText("Connect"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &VeyraConnectDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &VeyraConnectDialog::reject);
    layout->addWidget(buttons);

    const VeyraCredentials credentials = LoadVeyraCredentials();
    m_token = credentials.token;
    // Remembered next to the token, so accept() can tell whether the email still names the account
    // the token was issued for.
    m_account = credentials.account;
    m_emailEdit->setText(QString::fromStdString(m_account));
    m_rememberBox->setChecked(credentials.remember);
    // With a token the field shows just the placeholder, which also makes it non-empty and so
    // enables Connect. Without one it takes the stored password, which may be empty.
    m_passwordEdit->setText(
        m_token.empty() ? QString::fromStdString(credentials.password) : QString::fromLatin1(PasswordPlaceholder));

    // Connected after the fields are filled, so the explicit call at the end sets the button's
    // first state.
    connect(m_emailEdit, &QLineEdit::textChanged, this, &VeyraConnectDialog::UpdateConnectButton);
    connect(m_passwordEdit, &QLineEdit::textChanged, this, &VeyraConnectDialog::UpdateConnectButton);
    // Tab leads from the email straight to the password, past the link between them. The focus
    // starts on the email if it is empty, otherwise on the password.
    setTabOrder(m_emailEdit, m_passwordEdit);
    (m_emailEdit->text().isEmpty() ? m_emailEdit : m_passwordEdit)->setFocus();
    UpdateConnectButton();
}

// Nothing is trimmed, so a single space counts as input.
void VeyraConnectDialog::UpdateConnectButton()
{
    m_connectButton->setEnabled(!m_emailEdit->text().isEmpty() && !m_passwordEdit->text().isEmpty());
}

void VeyraConnectDialog::accept()
{
    // The function can also be called without the button, so its state is checked again. The
    // dialog then simply stays open.
    if (!m_connectButton->isEnabled()) {
        return;
    }
    importexport::VeyraConnection* connection = GetVeyraConnection();
    HL_ASSERT(connection);
    // The work on the worker thread touches neither widgets nor the project:
    // everything it needs is read here.
    const std::string email = m_emailEdit->text().toStdString();
    std::string password = m_passwordEdit->text().toStdString();
    // The copy of the password goes from memory with the sign-on, however it
    // ends.
    const std::unique_ptr<std::string, void (*)(std::string*)> passwordGuard(&password, [](std::string* text) {
        // The unique_ptr serves as a scope guard: its deleter frees nothing, as the string is a
        // local. Being declared after the password, it runs before the string is destroyed, on a
        // return as well as on an exception. OPENSSL_cleanse is used because a compiler may drop a
        // plain memset on memory that is not read again.
        OPENSSL_cleanse(text->data(), text->size());
    });
    const bool remember = m_rememberBox->isChecked();
    std::string accountId;
    std::string siteId;
    // Without a project or its import settings both ids stay empty and are passed on that way.
    if (const domain::Project* project = GetProject()) {
        if (const auto* settings = importexport::CartivoImportSettings::Find(*project)) {
            accountId = settings->accountId();
            siteId = settings->siteId();
        }
    }
    // The token is used only while both fields are as the constructor filled them. A changed email
    // or password leads to a sign-on with the typed text, and so does the placeholder text when
    // there is no token.
    const bool useToken = !m_token.empty() && email == m_account && password == PasswordPlaceholder;
    // The worker changes this copy, and m_token takes the new value only after Run has returned.
    std::string token = m_token;

    ProgressDialog progress(ConnectDialogText("Connecting to Veyra..."), this);
    // The worker may be waiting inside Login, where it does not look at the cancel flag, so the
    // request goes to the connection itself.
    connect(&progress, &ProgressDialog::CancelRequested, this, [connection] { connection->CancelSignOn(); });
    progress.Run([&](std::atomic<bool>& cancelled) {
        if (useToken) {
            connection->Login(token);
        } else {
            token = connection->Login(email, password);
        }
        // A cancel that came before the wait began is honoured here.
        if (cancelled.load()) {
            // Login has already succeeded here, so it is taken back first. The exception then
            // skips the saving and the selection, and a cancelled sign-on stores nothing.
            connection->Logout();
            throw utils::UserCancelledException();
        }
        // The password is left empty on purpose of the token, which is what the next opening of
        // the dialog finds.
        SaveVeyraCredentials(VeyraCredentials {email, std::string(), remember, token});
        connection->ApplySelection(accountId, siteId);
    });
    m_token = token;

    // Still empty when the project's settings led to no site. The result of the site dialog is not
    // used, so closing it without a choice still completes the sign-on.
    if (connection->GetSite().empty()) {
        try {
            VeyraSitesDialog sites(this);
            sites.exec();
        } catch (const std::exception& error) {
            // Signed on all the same: the site can be chosen later.
            HL_LOG(info) << "VeyraConnectDialog: no site chosen: " << error.what();
        }
    }
    // The qualified call closes the dialog as accepted, where a plain accept() would call this
    // function again.
    DialogBase<QDialog>::accept();
}

} // namespace hl::gui
