#pragma once
// A site-service connection of the benchmarks on a loopback service at
// "https://api.test", signed on by "https://sso.test".

#include "LoopbackServer.h"
#include "jovtext/jov_base64.h"
#include "restUtils/RestText.h"
#include "vr2/Veyra2Connection.h"
#include "vr2/Veyra2SDK_SSO.h"

#include <chrono>
#include <cstdlib>
#include <string>

namespace oesdk_bench {

inline std::string Veyra2BenchBase64(const std::string& bytes)
{
    std::string text(jov::base64EncodedSize(bytes.size()), '\0');
    jov::base64Encode(bytes.data(), bytes.size(), text.data(), text.size());
    text.resize(text.find('\0'));
    return text;
}

inline oesdk_test::LoopbackReply Veyra2BenchReply(std::string body)
{
    oesdk_test::LoopbackReply reply;
    reply.body = std::move(body);
    return reply;
}

// The connection, its transport pointed at the server.
class Veyra2BenchConnection
{
public:
    Veyra2BenchConnection()
    {
        for (const char* variable : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(variable);
        jov::cloud::ServiceSettings::SetDefault(server.Settings());
        const std::string credentials = Veyra2BenchBase64("https://sso.test\r\nclient\r\nsecret");
        jov::cloud::vr2::CreateConnectionSSO(&connection, "https://api.test", "https://web.test", "",
                                             credentials.c_str());
    }
    ~Veyra2BenchConnection()
    {
        jov::cloud::vr2::ReleaseConnection(&connection);
        server.Stop();
        jov::cloud::ServiceSettings::SetDefault({});
    }
    Veyra2BenchConnection(const Veyra2BenchConnection&) = delete;
    Veyra2BenchConnection& operator=(const Veyra2BenchConnection&) = delete;

    jov::cloud::vr2::CVeyra2SDK_SSO& Object() { return *dynamic_cast<jov::cloud::vr2::CVeyra2SDK_SSO*>(connection); }

    oesdk_test::LoopbackServer server;
    jov::cloud::vr2::IVeyra2ConnectionSSO* connection = nullptr;
};

// A connection with a valid team token whose current site "site-1" is
// listed in the US data centre.
struct Veyra2BenchSiteConnection : Veyra2BenchConnection
{
    Veyra2BenchSiteConnection()
    {
        const std::int64_t expiry = std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch()).count() + 7200;
        const std::string claims = R"({"sub":"bench","exp":)" + std::to_string(expiry) + "}";
        Object().StoreTeamJwt("team-0", jov::cloud::FromUtf8("e30." + Veyra2BenchBase64(claims) + ".sig"));
        server.Route("GET", "/siteowner/v1/owners/owner/sites",
                     Veyra2BenchReply(R"({"items":[{"identifier":"site-1","dc":"us"}]})"));
        Object().LoadOwnerSites(u"owner");
        Object().SetCurrentSiteId(u"site-1");
    }
};

} // namespace oesdk_bench
