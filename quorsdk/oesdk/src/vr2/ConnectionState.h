#pragma once

#include <cstdint>
#include <string>

namespace jov::cloud::vr2 {

// The state of the site-service connection: a code and its text, which
// always travel together.
struct ConnectionState
{
    enum Code : std::int32_t {
        Disconnected = 0,
        LoggingIn = 1,
        ReceivingData = 2,
        LoginSucceeded = 3,
        NoCompanyAccount = 4,
        AccessingCompanyAccount = 5,
        CompanyAccountConnected = 6,
        RegisteringOnSite = 7,
        RegisteredOnSite = 8,
        LoginFailed = 9,
    };

    std::u16string text = u"Disconnected.";
    std::int32_t code = Disconnected;

    // The text of a code; empty for a code outside 0 to 9.
    static const char16_t* TextOf(std::int32_t code);
    // Connected while signed on, from "Login succeeded." to "Registered on site.".
    static bool IsConnectedCode(std::int32_t code) { return code >= LoginSucceeded && code <= RegisteredOnSite; }
};

inline const char16_t* ConnectionState::TextOf(std::int32_t code)
{
    static constexpr const char16_t* texts[] = {
        u"Disconnected.",
        u"Logging in...",
        u"Receiving data...",
        u"Login succeeded.",
        u"No company account selected.",
        u"Accessing company account...",
        u"Company account connected.",
        u"Registering on site...",
        u"Registered on site.",
        u"Login failed.",
    };
    return code >= 0 && code <= LoginFailed ? texts[code] : u"";
}

} // namespace jov::cloud::vr2
