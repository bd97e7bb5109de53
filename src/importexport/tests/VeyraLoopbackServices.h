#pragma once

// The loopback identity and site services of the cloud SDK's tests as a
// project's cloud site connection sees them: the single sign-on at
// "https://sso.test", the site service at "https://api.test" with its
// regional hosts, and a client credential kept protected under a key of the
// test's own.

#include "Veyra2TestSupport.h"
#include "importexport/Exception.h"
#include "importexport/VeyraSettings.h"
#include "restUtils/ServiceSettings.h"
#include "utils/ProtectedText.h"

#include <functional>
#include <string>

namespace hl::importexport::test {

class VeyraLoopbackServices : public oesdk_test::Veyra2LoopbackTest {
protected:
    // A team token that stays valid on the real clock.
    static constexpr std::int64_t FarExpiry = 4102444800;
    static constexpr const char* UserName = "ann@site.test";
    static constexpr const char* Password = "pa&ss=word";

    void SetUp() override
    {
        Veyra2LoopbackTest::SetUp();
        // A connection here gives up a sign-on after 2 s; each request of it
        // may take longer, or a stalled request's own time-out races the
        // connection's limit and the sign-on ends as refused instead.
        settings.signOnRequestSeconds = 5;
        jov::cloud::ServiceSettings::SetDefault(settings);
        utils::SetProtectionKeyFolder(scratch.Narrow("config"));
    }

    void TearDown() override
    {
        utils::SetProtectionKeyFolder({});
        Veyra2LoopbackTest::TearDown();
    }

    VeyraEndpoints Endpoints()
    {
        VeyraEndpoints endpoints;
        endpoints.apiAddress = "https://api.test";
        endpoints.webAddress = "https://web.test";
        endpoints.supportPageAddress = "https://support.test/desk";
        endpoints.protectedCredential =
            utils::ProtectText(oesdk_test::SsoCredentialText("https://sso.test", ClientId, ClientSecret));
        return endpoints;
    }

    // The single sign-on's token reply and the site service's sign-on.
    void RouteLogin(const std::string& teams = R"([{"id":"b","name":"Bee"},{"id":"a","name":"Ay"}])")
    {
        server->Route("POST", "/oauth2/token",
            Json(200, R"({"access_token":"sso-token","token_type":"Bearer","expires_in":3600,)"
                      R"("refresh_token":"refresh-1","user":{"id":"u1","username":"ann"}})"));
        RouteSignOn(teams);
    }

    // Account "a" with the sites "site-1" (eu) and "site-2" (us), each with
    // its site record.
    void RouteSites()
    {
        RouteAccount(oesdk_test::Veyra2TeamToken(FarExpiry), "owner-1",
            R"({"items":[{"identifier":"site-1","name":"One","uuid":"u-site-1","rdm_name":"Site one","dc":"eu"},)"
            R"({"identifier":"site-2","name":"Two","uuid":"u-site-2","rdm_name":"Site two","dc":"us"}]})");
        for (const std::string site : {"site-1", "site-2"}) {
            server->Route("GET", "/rdm/v1/site/" + site + "/domain/veyra/head/c2l0ZQ", Json(200, R"({"_id":"site"})"));
        }
    }
};

// The code of the import and export exception the action raises; -1 when it
// raises none.
inline int VeyraCodeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& error) {
        return static_cast<int>(error.GetCode());
    }
    return -1;
}

} // namespace hl::importexport::test
