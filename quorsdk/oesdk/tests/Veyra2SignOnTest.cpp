// The sign-on to the site service after the single sign-on, and its end.
#include "Veyra2TestSupport.h"

#include <gtest/gtest.h>

namespace oesdk_test {
namespace {

class Veyra2SignOnTest : public Veyra2LoopbackTest
{
};

TEST_F(Veyra2SignOnTest, ConnectTransfersTheTokenAndStoresTheTeamsAsAccounts)
{
    RouteSignOn();
    const std::uint32_t number = sdk->Connect(7, 0);
    ASSERT_NE(number, 0u);
    ASSERT_TRUE(WaitIdle());

    EXPECT_EQ(stateRecorder.Codes(), (std::vector<int>{1, 1, 2, 3}));
    EXPECT_EQ(Api().GetConnectionState().text, u"Login succeeded.");
    EXPECT_TRUE(Api().IsConnected());

    const auto sites = RequestsTo("GET", "/v1/sites?uniqueName=veyraV2");
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites[0].Header("Host"), "sso.test");
    EXPECT_EQ(CountRequests("GET", "/v1/teams"), 1u);
    const auto exchange = RequestsTo("POST", "/v1/oauth/transfer/access_token");
    ASSERT_EQ(exchange.size(), 1u);
    EXPECT_EQ(exchange[0].Header("Host"), "web.test");
    EXPECT_EQ(exchange[0].body, R"({"grant_type":")" + settings.transferGrantType + R"(","code":"transfer-code"})");

    const auto accounts = Api().GetAccounts();
    ASSERT_EQ(accounts.size(), 3u);
    EXPECT_EQ(accounts[0].id, u"a");
    EXPECT_EQ(accounts[2].id, u"c");

    // The command's result arrived with its context.
    ASSERT_TRUE(events.WaitForResults(1));
    bool found = false;
    for (const auto& result : events.Results())
        found = found || (result.commandNumber == number && result.succeeded && result.context == 7);
    EXPECT_TRUE(found);

    // Connected and idle: nothing more is queued.
    server->ClearRequests();
    EXPECT_EQ(sdk->Connect(0, 0), 0u);
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_EQ(Api().GetConnectionState().code, 3);
}

TEST_F(Veyra2SignOnTest, ASecondConnectWhileBusyAnswersTheSameNumber)
{
    RouteSignOn();
    LoopbackReply slowTeams = Json(200, R"([{"id":"a","name":"Ay"}])");
    slowTeams.delayMs = 300;
    server->Route("GET", "/v1/teams", slowTeams);
    const std::uint32_t first = sdk->Connect(0, 0);
    EXPECT_EQ(sdk->Connect(0, 0), first);
    EXPECT_TRUE(Api().IsBusy());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(CountRequests("POST", "/oauth2/tokentransfer"), 1u);
    EXPECT_TRUE(Api().IsConnected());
}

struct SignOnFailureCase
{
    const char* name;
    const char* teams;
    const char* transfer;
    const char* exchange;
    std::size_t teamRequests;
    std::size_t exchangeRequests;
};

TEST_F(Veyra2SignOnTest, EveryFailureEndsInLoginFailedWithTheCommandNumber)
{
    const SignOnFailureCase cases[] = {
        {"no teams", "[]", R"({"authorization_code":"c"})", R"({"access_token":"t"})", 1, 0},
        {"empty transfer code", R"([{"id":"a"}])", R"({"authorization_code":""})", R"({"access_token":"t"})", 0, 0},
        {"no access token", R"([{"id":"a"}])", R"({"authorization_code":"c"})", R"({"token":"t"})", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RouteSignOn(c.teams, c.exchange);
        server->Route("POST", "/oauth2/tokentransfer", Json(200, c.transfer));
        server->ClearRequests();
        stateRecorder.Clear();
        Object().Hub().ClearErrors();
        Object().Hub().AddError(jov::cloud::RPCErrorInfo{});
        const std::uint32_t number = sdk->Connect(0, 0);
        ASSERT_NE(number, 0u);
        ASSERT_TRUE(WaitIdle());
        ASSERT_FALSE(stateRecorder.Codes().empty());
        EXPECT_EQ(stateRecorder.Codes().back(), 9);
        EXPECT_EQ(Api().GetConnectionState().text, u"Login failed.");
        EXPECT_FALSE(Api().IsConnected());
        // The command's own reason, not the older unrelated entry.
        EXPECT_EQ(sdk->GetErrors().front().commandNumber, number);
        EXPECT_FALSE(sdk->GetError(number).message.empty());
        EXPECT_EQ(sdk->GetErrors().back().commandNumber, 0u);
        EXPECT_EQ(CountRequests("GET", "/v1/teams"), c.teamRequests);
        EXPECT_EQ(CountRequests("POST", "/v1/oauth/transfer/access_token"), c.exchangeRequests);
        // The teams are cached by the single sign-on: start each case afresh.
        Object().Logout();
    }
}

TEST_F(Veyra2SignOnTest, ASignOnQueuedRightAfterAFailedOneIsFollowedToItsEnd)
{
    RouteSignOn();
    server->Route("POST", "/oauth2/tokentransfer", Json(200, R"({"authorization_code":""})"));
    // The next Connect follows the moment the connection turns idle.
    for (int attempt = 0; attempt < 50; ++attempt) {
        ASSERT_NE(sdk->Connect(0, 0), 0u) << attempt;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (Api().IsBusy() && std::chrono::steady_clock::now() < end) {
        }
        ASSERT_FALSE(Api().IsBusy()) << attempt;
        EXPECT_EQ(Api().GetConnectionState().code, 9) << attempt;
    }
}

TEST_F(Veyra2SignOnTest, DisconnectEndsTheSessionAndForgetsItsUser)
{
    server->Route("POST", "/oauth2/token",
                  Json(200, R"({"access_token":"sso","token_type":"Bearer","expires_in":3600,)"
                            R"("user":{"id":"u1","username":"ann"}})"));
    ASSERT_TRUE(Object().LoginWithPassword(u"ann", u"pw"));
    ASSERT_TRUE(SelectAccount());
    EXPECT_EQ(Api().GetUserName(), u"ann");
    EXPECT_EQ(Api().GetOwnerId(), u"owner-1");
    EXPECT_FALSE(Object().GetJwt().empty());

    stateRecorder.Clear();
    server->ClearRequests();
    EXPECT_TRUE(sdk->EndSession());
    EXPECT_TRUE(ConnectionLogHas("request stat:"));
    EXPECT_EQ(stateRecorder.Codes(), (std::vector<int>{0}));
    EXPECT_EQ(Api().GetUserName(), u"");
    EXPECT_EQ(Api().GetOwnerId(), u"");
    EXPECT_EQ(Object().GetJwt(), u"");
    EXPECT_TRUE(Api().GetAccounts().empty());
    EXPECT_TRUE(Sites().GetSites().empty());
    EXPECT_FALSE(Object().SiteClient().IsSession());
    EXPECT_TRUE(server->Requests().empty());

    // Not connected: nothing to do.
    EXPECT_TRUE(sdk->EndSession());
    EXPECT_EQ(stateRecorder.Codes(), (std::vector<int>{0}));
    EXPECT_FALSE(sdk->AbandonSignOn());
}

TEST_F(Veyra2SignOnTest, AnAccountQueuedBeforeConnectRunsOnceTheWorkerStarts)
{
    RouteSignOn();
    RouteAccount(Veyra2TeamToken(Now + 7200));
    const std::uint32_t queued = Api().SetAccountAsync(u"a", 5, false);
    ASSERT_NE(queued, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(CountRequests("POST", "/v1/teams/a/jwt"), 0u);

    ASSERT_NE(sdk->Connect(0, 0), 0u);
    ASSERT_TRUE(events.WaitForResults(2));
    ASSERT_TRUE(WaitIdle());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Api().GetConnectionState().code != 6 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(Api().GetConnectionState().code, 6);
    EXPECT_EQ(Api().GetCurrentAccount().id, u"a");
    EXPECT_EQ(CountRequests("POST", "/v1/teams/a/jwt"), 1u);
}

} // namespace
} // namespace oesdk_test
