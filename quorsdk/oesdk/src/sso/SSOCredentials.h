#pragma once

#include <string>

namespace jov::cloud::sso {

// What the program's credential text holds: base64 of three lines ended by
// CR LF, the sign-on service's address, the client id and the client secret.
struct SSOCredentials
{
    std::string baseAddress;
    std::string clientId;
    std::string clientSecret;

    SSOCredentials() = default;
    SSOCredentials(const SSOCredentials&) = default;
    SSOCredentials& operator=(const SSOCredentials&) = default;
    // The secret is overwritten when the copy goes.
    ~SSOCredentials();

    // Reads as much as the text holds; false, with a failed check logged for
    // a missing line break, when the reading is incomplete.
    static bool Read(const std::string& text, SSOCredentials& out);
};

} // namespace jov::cloud::sso
