#pragma once

// Signs the open document's cloud site connection on, with e-mail and
// password or with the token remembered from an earlier sign-on, remembers
// the account on request, selects the organization and site stored in the
// project and asks for a site when none results.

#include "gui/framework/DialogBase.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace hl::gui {

class VeyraConnectDialog : public DialogBase<QDialog> {
public:
    // Stands in the password box for a remembered token.
    static constexpr const char* PasswordPlaceholder = "QAV QAV";

    explicit VeyraConnectDialog(QWidget* parent);

    QLineEdit* GetEmailEdit() const { return m_emailEdit; }
    QLineEdit* GetPasswordEdit() const { return m_passwordEdit; }
    QCheckBox* GetRememberBox() const { return m_rememberBox; }
    QPushButton* GetConnectButton() const { return m_connectButton; }

    // The sign-on under a progress dialog; a failure leaves as an exception
    // with the dialog open and nothing saved.
    void accept() override;

private:
    // Connect is offered exactly when both boxes hold text.
    void UpdateConnectButton();

    QLineEdit* m_emailEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QCheckBox* m_rememberBox = nullptr;
    QPushButton* m_connectButton = nullptr;
    // The remembered account and token as loaded; a password sign-on
    // replaces the token.
    std::string m_account;
    std::string m_token;
};

} // namespace hl::gui
