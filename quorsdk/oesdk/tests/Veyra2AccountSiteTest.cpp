// Selecting an account and a site, the team token and the service token.
#include "Veyra2TestSupport.h"
#include "restUtils/CurlLists.h"

#include <gtest/gtest.h>

namespace oesdk_test {
namespace {

class Veyra2AccountSiteTest : public Veyra2LoopbackTest
{
protected:
    // The session headers of the main client.
    std::vector<std::string> SessionHeaderLines()
    {
        auto* client = dynamic_cast<jov::cloud::vr2::CVeyra2API::MainClient*>(sdk);
        std::vector<std::string> lines;
        if (!client)
            return lines;
        curl_slist* headers = nullptr;
        client->GetHeaders(headers);
        for (curl_slist* line = headers; line; line = line->next)
            lines.push_back(line->data);
        jov::cloud::FreeHeaders(headers);
        return lines;
    }
};

TEST_F(Veyra2AccountSiteTest, AKnownAccountGetsItsTeamTokenAndItsOwnersSites)
{
    const std::string token = Veyra2TeamToken(Now + 7200);
    RouteAccount(token);
    ASSERT_TRUE(SignOn());
    stateRecorder.Clear();
    ASSERT_TRUE(Api().SetAccount(u"a"));
    EXPECT_EQ(stateRecorder.Codes(), (std::vector<int>{5, 6}));
    EXPECT_EQ(Api().GetConnectionState().text, u"Company account connected.");
    EXPECT_EQ(Api().GetCurrentAccount().id, u"a");
    EXPECT_EQ(Api().GetOwnerId(), u"owner-1");
    EXPECT_EQ(SessionHeaderLines(),
              (std::vector<std::string>{"Content-Type: application/json", "X-Quorvane-Auth: " + token}));

    const auto jwt = RequestsTo("POST", "/v1/teams/a/jwt");
    ASSERT_EQ(jwt.size(), 1u);
    EXPECT_EQ(jwt[0].Header("Host"), "web.test");
    EXPECT_EQ(jwt[0].body, R"({"access_token":"site-token"})");
    const auto sites = RequestsTo("GET", "/siteowner/v1/owners/owner-1/sites");
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites[0].Header("X-Quorvane-Auth"), token);
    EXPECT_EQ(Sites().GetSite(u"site-1").name, u"One");
    EXPECT_EQ(Object().TeamJwtExpiry(), Now + 7200);

    // The same account again: a new token, the owner's sites again.
    ASSERT_TRUE(Api().SetAccount(u"a"));
    EXPECT_EQ(CountRequests("POST", "/v1/teams/a/jwt"), 2u);
    EXPECT_EQ(CountRequests("GET", "/siteowner/v1/owners/owner-1/sites"), 2u);
}

struct AccountFailureCase
{
    const char* name;
    const char16_t* account;
    const char* reply;
    std::size_t tokenRequests;
};

TEST_F(Veyra2AccountSiteTest, AccountFailuresEndWithNoAccountSelected)
{
    ASSERT_TRUE(SelectAccount());
    const AccountFailureCase cases[] = {
        {"unknown account", u"zz", "", 0},
        {"no token in the list", u"a", R"({"owner_uuid":"owner-2","jwt":[]})", 1},
        {"empty owner", u"a", R"({"owner_uuid":"","jwt":["x.e30."]})", 1},
        {"no owner", u"a", R"({"jwt":["x.e30."]})", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.reply)
            server->Route("POST", "/v1/teams/a/jwt", Json(200, c.reply));
        server->ClearRequests();
        stateRecorder.Clear();
        EXPECT_FALSE(Api().SetAccount(c.account));
        EXPECT_EQ(stateRecorder.Codes().back(), 4);
        EXPECT_EQ(Api().GetConnectionState().text, u"No company account selected.");
        EXPECT_TRUE(Api().GetCurrentAccount().id.empty());
        EXPECT_TRUE(Sites().GetSites().empty());
        EXPECT_EQ(CountRequests("POST", "/v1/teams/a/jwt"), c.tokenRequests);
        EXPECT_EQ(CountRequests("GET", "/siteowner/v1/owners/owner-2/sites"), 0u);
        // The owner of the last good token stays.
        EXPECT_EQ(Api().GetOwnerId(), u"owner-1");
    }
}

TEST_F(Veyra2AccountSiteTest, AnUnauthorizedTeamTokenRequestLeavesOneLoginEntry)
{
    ASSERT_TRUE(SignOn());
    server->Route("POST", "/v1/teams/a/jwt", Json(401, "denied"));
    Object().Hub().ClearErrors();
    EXPECT_FALSE(Api().SetAccount(u"a"));
    EXPECT_EQ(Api().GetConnectionState().code, 4);
    const auto errors = sdk->GetErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().message, u"Login failed. Please check your login/password and try again.");
}

TEST_F(Veyra2AccountSiteTest, TheTeamTokenIsRenewedOnlyWithinTheLastHour)
{
    ASSERT_TRUE(SelectAccount(Now + 3601));
    server->ClearRequests();
    std::u16string token;
    EXPECT_TRUE(Object().RefreshJwt(&token));
    EXPECT_EQ(jov::cloud::ToUtf8(token), Veyra2TeamToken(Now + 3601));
    EXPECT_TRUE(server->Requests().empty());

    const std::string renewed = Veyra2TeamToken(Now + 9000, "renewed-user");
    RouteAccount(renewed);
    clockSeconds = Now + 1;
    EXPECT_TRUE(Object().RefreshJwt(&token));
    EXPECT_EQ(jov::cloud::ToUtf8(token), renewed);
    EXPECT_EQ(CountRequests("POST", "/v1/teams/a/jwt"), 1u);
    EXPECT_EQ(Object().TeamJwtExpiry(), Now + 9000);
    EXPECT_EQ(SessionHeaderLines().back(), "X-Quorvane-Auth: " + renewed);

    // A failed renewal keeps the old token.
    clockSeconds = Now + 6000;
    server->Route("POST", "/v1/teams/a/jwt", Json(500, "down"));
    EXPECT_FALSE(Object().RefreshJwt(nullptr));
    EXPECT_EQ(jov::cloud::ToUtf8(Object().GetJwt()), renewed);

    ASSERT_TRUE(sdk->EndSession());
    server->ClearRequests();
    EXPECT_FALSE(Object().RefreshJwt(nullptr));
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(Veyra2AccountSiteTest, TeamTokenClaimsDecodeFromBase64UrlWithoutPadding)
{
    // A "sub" chosen so that the claims text needs "-",
    // "_" and padding in base64.
    const std::string claims = R"({"sub":"??>>~~?","exp":1700007777})";
    const std::string token = Veyra2Base64Url("{}") + "." + Veyra2Base64Url(claims) + ".sig";
    ASSERT_NE(Veyra2Base64Url(claims).find_first_of("-_"), std::string::npos);
    ASSERT_NE(Veyra2Base64Url(claims).size() % 4, 0u);
    EXPECT_TRUE(Object().StoreTeamJwt("a", jov::cloud::FromUtf8(token)));
    EXPECT_EQ(Object().TeamJwtExpiry(), 1700007777);

    EXPECT_FALSE(Object().StoreTeamJwt("a", u"no-dots"));
    EXPECT_FALSE(Object().StoreTeamJwt("a", u"x.!!!.y"));
    EXPECT_EQ(Object().TeamJwtExpiry(), 1700007777);
}

TEST_F(Veyra2AccountSiteTest, AKnownSiteIsRegisteredAndItsRecordLoaded)
{
    ASSERT_TRUE(SelectAccount());
    server->Route("GET", "/rdm/v1/site/site-1/domain/veyra/head/c2l0ZQ",
                  Json(200, R"({"_id":"site","_rev":"1-a","name":"Site One","timezone":"Europe/Paris"})"));
    stateRecorder.Clear();
    EXPECT_FALSE(Api().SetSite(u"unknown"));
    EXPECT_EQ(stateRecorder.Codes(), (std::vector<int>{6}));
    EXPECT_FALSE(Sites().HasCurrentSite());
    EXPECT_FALSE(Api().SetSite(u""));

    stateRecorder.Clear();
    ASSERT_TRUE(Api().SetSite(u"site-1"));
    EXPECT_EQ(stateRecorder.Codes(), (std::vector<int>{7, 8}));
    EXPECT_EQ(Api().GetConnectionState().text, u"Registered on site.");
    EXPECT_EQ(Sites().GetCurrentSiteId(), u"site-1");
    EXPECT_EQ(Sites().GetCurrentDataCentre(), "eu");
    const auto heads = server->Requests();
    ASSERT_FALSE(heads.empty());
    EXPECT_EQ(heads.back().Header("Host").rfind("eu-api.test", 0), 0u);
    auto record = Sites().GetSiteRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetName(), u"Site One");
}

TEST_F(Veyra2AccountSiteTest, ARegionalHostOfAnotherAuthorityGivesATransportEntryAndNoRecord)
{
    ASSERT_TRUE(SelectAccount());
    TestCa otherCa("Other Test CA");
    LoopbackServer stranger(otherCa);
    stranger.Route("GET", "/rdm/v1/site/site-1/domain/veyra/head/c2l0ZQ", Json(200, R"({"_id":"site","name":"X"})"));
    auto changed = settings;
    changed.connectTo.insert(changed.connectTo.begin(),
                             "eu-api.test:443:127.0.0.1:" + std::to_string(stranger.Port()));
    Object().SiteClient().SetServiceSettings(changed);
    Object().Hub().ClearErrors();

    ASSERT_TRUE(Api().SetSite(u"site-1"));
    EXPECT_FALSE(Sites().GetSiteRecord());
    bool certificate = false;
    for (const auto& error : sdk->GetErrors())
        certificate = certificate || error.code == 60;
    EXPECT_TRUE(certificate);
    EXPECT_TRUE(stranger.Requests().empty());
}

TEST_F(Veyra2AccountSiteTest, TheServiceTokenGrantEncodesItsScopeAndDropsTheSecretOnFailure)
{
    server->Route("POST", "/oauth/v1/token",
                  Json(200, R"({"access_token":"svc","token_type":"Bearer","expires_in":600,"scope":"a b"})"));
    ASSERT_TRUE(Api().RequestServiceToken(u"Y2xpZW50OnNlY3JldA==", u""));
    auto posts = RequestsTo("POST", "/oauth/v1/token");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, "grant_type=client_credentials&scope=");
    EXPECT_EQ(posts[0].Header("Authorization"), "Basic Y2xpZW50OnNlY3JldA==");
    EXPECT_EQ(posts[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(SessionHeaderLines(), (std::vector<std::string>{"Authorization: Bearer svc"}));

    server->ClearRequests();
    ASSERT_TRUE(Api().RequestServiceToken(u"Y2xpZW50OnNlY3JldA==", u"sites&x=1 y"));
    posts = RequestsTo("POST", "/oauth/v1/token");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, "grant_type=client_credentials&scope=sites%26x%3D1%20y");

    server->Route("POST", "/oauth/v1/token", Json(401, "no"));
    EXPECT_FALSE(Api().RequestServiceToken(u"Y2xpZW50OnNlY3JldA==", u"s"));
    EXPECT_TRUE(SessionHeaderLines().empty());
    server->Route("POST", "/oauth/v1/token", Json(200, "[1]"));
    EXPECT_FALSE(Api().RequestServiceToken(u"Y2xpZW50OnNlY3JldA==", u"s"));
    EXPECT_TRUE(SessionHeaderLines().empty());
}

} // namespace
} // namespace oesdk_test
