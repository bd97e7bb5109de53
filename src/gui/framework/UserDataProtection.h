#pragma once

// Protection of secrets kept for the signed-on user of the machine (saved
// passwords and sign-on tokens): what one user protected, only that user can
// read back.

#include <QByteArray>

#include <string>

namespace hl::gui {

class UserDataProtection {
public:
    virtual ~UserDataProtection() = default;

    // The protected form of the bytes; raises a runtime error when they
    // cannot be protected.
    virtual QByteArray Protect(const QByteArray& plain) const = 0;
    // The bytes that Protect protected; raises a runtime error for bytes that
    // are damaged or were protected for another user.
    virtual QByteArray Unprotect(const QByteArray& protectedBytes) const = 0;
};

// The protection of the platform for the current user.
const UserDataProtection& GetUserDataProtection();

#ifndef _WIN32
// AES-256-GCM under the user's random key file in the user's configuration
// folder, with the user id as associated data.
class KeyFileDataProtection : public UserDataProtection {
public:
    // The current user's id.
    KeyFileDataProtection();
    explicit KeyFileDataProtection(std::string userId);

    QByteArray Protect(const QByteArray& plain) const override;
    QByteArray Unprotect(const QByteArray& protectedBytes) const override;

private:
    std::string m_associatedData;
};
#endif

} // namespace hl::gui
