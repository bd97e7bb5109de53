#pragma once

// The cloud account remembered between runs by the connect dialog. The
// account values live in the per-user location that the sibling office
// programs share for the cloud service; the sign-on token lives in this
// program's settings store. Password and token are stored only in the
// protected form of the user (UserDataProtection). Texts are UTF-8.

#include <memory>
#include <string>

class QSettings;

namespace hl::gui {

struct VeyraCredentials {
    std::string account;
    // Read from a password another program saved; never written here.
    std::string password;
    bool remember = false;
    std::string token;
};

// Missing values read as false or empty; a password or token that does not
// come back through the user's protection (another user's, damaged, or
// stored in clear) reads as empty.
VeyraCredentials LoadVeyraCredentials();

// Writes the account and the protected token when remember is set, empty
// values otherwise; leaves a stored password as it is.
void SaveVeyraCredentials(const VeyraCredentials& credentials);

// The shared per-user location of the account values (the test suites look
// into it).
std::unique_ptr<QSettings> OpenSharedVeyraSettings();

} // namespace hl::gui
