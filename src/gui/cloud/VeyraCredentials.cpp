#include "gui/cloud/VeyraCredentials.h"

#include "gui/framework/UserDataProtection.h"

#include <QSettings>

#include <exception>
#include <memory>

namespace hl::gui {
namespace {

const QString SaveAccountKey = QStringLiteral("SaveAccount");
const QString SavePasswordKey = QStringLiteral("SavePassword");
const QString AccountKey = QStringLiteral("Account");
const QString PasswordKey = QStringLiteral("Password");
const QString TokenKey = QStringLiteral("cartivo/token");

// Base64 of the protected bytes; empty for an empty text or when the text
// cannot be protected, so a secret is never stored in clear.
QString ProtectToBase64(const std::string& plain)
{
    if (plain.empty()) {
        return {};
    }
    try {
        const QByteArray bytes(plain.data(), static_cast<int>(plain.size()));
        return QString::fromLatin1(GetUserDataProtection().Protect(bytes).toBase64());
    } catch (const std::exception&) {
        return {};
    }
}

// The text behind a stored value; empty when it does not decode and
// unprotect.
std::string UnprotectFromBase64(const QString& stored)
{
    if (stored.isEmpty()) {
        return {};
    }
    const auto decoded = QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) {
        return {};
    }
    try {
        const QByteArray plain = GetUserDataProtection().Unprotect(decoded.decoded);
        return plain.toStdString();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

std::unique_ptr<QSettings> OpenSharedVeyraSettings()
{
#ifdef _WIN32
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\Quorvane\\Ostrel\\Office\\Veyra2"), QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvane"),
        QStringLiteral("Ostrel/Office/Veyra2"));
#endif
}

VeyraCredentials LoadVeyraCredentials()
{
    VeyraCredentials credentials;
    const std::unique_ptr<QSettings> shared = OpenSharedVeyraSettings();
    const bool saveAccount = shared->value(SaveAccountKey, false).toBool();
    const bool savePassword = shared->value(SavePasswordKey, false).toBool();
    credentials.remember = savePassword;
    if (!saveAccount && !savePassword) {
        return credentials;
    }
    credentials.account = shared->value(AccountKey).toString().toStdString();
    credentials.password = UnprotectFromBase64(shared->value(PasswordKey).toString());
    credentials.token = UnprotectFromBase64(QSettings().value(TokenKey).toString());
    return credentials;
}

void SaveVeyraCredentials(const VeyraCredentials& credentials)
{
    const std::unique_ptr<QSettings> shared = OpenSharedVeyraSettings();
    shared->setValue(AccountKey, credentials.remember ? QString::fromStdString(credentials.account) : QString());
    shared->setValue(SaveAccountKey, credentials.remember);
    shared->setValue(SavePasswordKey, credentials.remember);
    QSettings().setValue(TokenKey, credentials.remember ? ProtectToBase64(credentials.token) : QString());
}

} // namespace hl::gui
