/*
 * Runs the real connection against a loopback server whose replies are scripted by the tests. The
 * usual path is to route the replies, sign on, select an account and then a site, because each
 * step needs the one before it. The connection also follows the import settings stored in the
 * document, so commits, undo and redo change the selection without a direct call. The server's
 * request list shows whether a step reached the service at all. Tests that need other service
 * settings install them first and then build a connection of their own.
 */
#include "VeyraLoopbackSupport.h"

#include "utils/Exception.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace hl::importexport::test {
namespace {

using Clock = std::chrono::steady_clock;

// Adds nothing to the loopback fixture; it gives these tests a suite name of their own.
class VeyraConnectionTest : public VeyraLoopbackTest {
};

TEST_F(VeyraConnectionTest, SignOnWithPasswordOrTokenAndListTheAccounts)
{
    // Code 6 is raised when a call needs a sign-on and there is none.
    EXPECT_EQ(VeyraCodeOf([&] { connection->GetAccounts(); }), 6);
    // Capturing has to begin before the sign-on, or the lines it writes would be missed by the
    // search below.
    serialization::test::LogCapture log;
    SignIn();
    EXPECT_TRUE(connection->IsLoggedIn());
    EXPECT_FALSE(connection->IsMock());
    EXPECT_EQ(connection->GetAccounts(), (VeyraConnection::IdNames {{"a", "Ay"}, {"b", "Bee"}}));
    // Neither the password nor the credential reaches a log.
    for (const std::string& text : {log.GetText(), AllLogText()}) {
        EXPECT_EQ(text.find(Password), std::string::npos);
        EXPECT_EQ(text.find(ClientSecret), std::string::npos);
    }

    connection->Login(std::string("refresh-1"));
    EXPECT_TRUE(connection->IsLoggedIn());

    connection->Logout();
    EXPECT_FALSE(connection->IsLoggedIn());
}

TEST_F(VeyraConnectionTest, RefusedSignOnsRaiseInvalidCredentialsAndLeaveTheConnectionSignedOff)
{
    struct RefusalCase {
        const char* name;
        std::function<void()> route;
    };
    // A success status is not enough. The second case answers 200 but leaves out the refresh
    // token, and the third answers 200 with an empty authorization code; both must end like the
    // plain 401.
    const RefusalCase cases[] = {
        {"password refused", [&] { server->Route("POST", "/oauth2/token", Json(401, R"({"error":"invalid_grant"})")); }},
        {"no refresh token",
            [&] {
                server->Route("POST", "/oauth2/token",
                    Json(200, R"({"access_token":"t","token_type":"Bearer","expires_in":3600,"user":{"id":"u1"}})"));
            }},
        {"site service refuses the transfer",
            [&] { server->Route("POST", "/oauth2/tokentransfer", Json(200, R"({"authorization_code":""})")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Signing in first gives the refused attempt a session to end. The refusal is routed
        // afterwards, as it would otherwise hit this sign-on too.
        SignIn();
        c.route();
        EXPECT_EQ(VeyraCodeOf([&] { connection->Login(UserName, "wrong"); }), 5);
        EXPECT_FALSE(connection->IsLoggedIn());
        EXPECT_TRUE(connection->GetAccount().empty());
    }
}

TEST_F(VeyraConnectionTest, WithoutACredentialNothingIsSent)
{
    VeyraEndpoints endpoints = Endpoints();
    endpoints.protectedCredential.clear();
    VeyraConnection unconfigured(document->GetProject(), endpoints);
    // Cleared after the connection is built, so that a request found later can only come from the
    // calls below.
    server->ClearRequests();
    serialization::test::LogCapture log;
    // Code 14 reports the missing configuration. It has to come before any traffic, for the
    // password and for the token alike.
    EXPECT_EQ(VeyraCodeOf([&] { unconfigured.Login(UserName, Password); }), 14);
    EXPECT_EQ(VeyraCodeOf([&] { unconfigured.Login(std::string("refresh-1")); }), 14);
    EXPECT_NE(log.GetText().find("Cloud connection is not configured"), std::string::npos);
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_EQ(unconfigured.GetAuthToken(), "");
    // Signing out is allowed on a connection that never signed on.
    EXPECT_NO_THROW(unconfigured.Logout());
}

TEST_F(VeyraConnectionTest, ASiteServiceSignOnThatNeverEndsIsGivenUpAtTheLimitOrAtOnceOnCancel)
{
    RouteLogin();
    oesdk_test::LoopbackReply slow = Json(200, R"([{"id":"a","name":"Ay"}])");
    // The reply takes 3000 ms, longer than the sign-on limit of about two seconds that the bounds
    // below measure.
    slow.delayMs = 3000;
    server->Route("GET", "/v1/teams", slow);

    auto start = Clock::now();
    EXPECT_EQ(VeyraCodeOf([&] { connection->Login(UserName, Password); }), 11);
    const auto limited = Clock::now() - start;
    EXPECT_GE(limited, std::chrono::milliseconds(1900));
    // Staying under 2900 ms shows that the limit ended the wait and not the reply arriving at 3000
    // ms.
    EXPECT_LT(limited, std::chrono::milliseconds(2900));
    EXPECT_FALSE(connection->IsLoggedIn());

    // The sign-on blocks, so it runs on a second thread and leaves this one free to cancel.
    auto login = std::async(std::launch::async, [&] { connection->Login(std::string("refresh-1")); });
    // Gives the sign-on time to get into its wait, well short of the limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    start = Clock::now();
    connection->CancelSignOn();
    // get() rethrows on this thread what the sign-on threw on the other one.
    EXPECT_THROW(login.get(), utils::UserCancelledException);
    // About 1.7 seconds of the limit are still left at this point, so an end within 500 ms must
    // come from the cancel.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_FALSE(connection->IsLoggedIn());
}

TEST_F(VeyraConnectionTest, AccountSelection)
{
    RouteSites();
    struct AccountCase {
        const char* name;
        bool signedIn;
        const char* selected;   // before the call
        const char* id;
        int code;
        const char* account;    // after the call
    };
    // A code of -1 means success. Selecting the id that is already current works even when signed
    // off, since nothing has to change. A refused id does not keep the old selection: with "a"
    // selected, "zzz" raises 7 and leaves no account.
    const AccountCase cases[] = {
        {"the current id signed off", false, "", "", -1, ""},
        {"another id signed off", false, "", "a", 6, ""},
        {"another id signed on", true, "", "a", -1, "a"},
        {"the same id signed on", true, "a", "a", -1, "a"},
        {"an empty id clears", true, "a", "", -1, ""},
        {"a refused id", true, "a", "zzz", 7, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Signing off clears the account and the site left by the case before.
        connection->Logout();
        if (c.signedIn) {
            SignIn();
        }
        if (*c.selected) {
            connection->SetAccount(c.selected);
            connection->SetSite("site-1");
        }
        EXPECT_EQ(VeyraCodeOf([&] { connection->SetAccount(c.id); }), c.code);
        EXPECT_EQ(connection->GetAccount(), c.account);
        // The site stays only when nothing changed.
        EXPECT_EQ(connection->GetSite(), std::string(c.selected) == c.id && *c.selected ? "site-1" : "");
    }
}

TEST_F(VeyraConnectionTest, SiteSelection)
{
    RouteSites();
    EXPECT_EQ(VeyraCodeOf([&] { connection->SetSite("site-1"); }), 6);
    SignIn();
    // Once signed on, the missing piece is the account, and the code changes from 6 to 8.
    EXPECT_EQ(VeyraCodeOf([&] { connection->GetSites(); }), 8);
    EXPECT_EQ(VeyraCodeOf([&] { connection->SetSite("site-1"); }), 8);
    connection->SetAccount("a");
    EXPECT_EQ(connection->GetSites(), (VeyraConnection::IdNames {{"site-1", "Site one"}, {"site-2", "Site two"}}));
    // Listing the sites does not set a region; selecting one of them does.
    EXPECT_EQ(connection->GetRegion(), "");

    connection->SetSite("site-2");
    EXPECT_EQ(connection->GetSite(), "site-2");
    EXPECT_EQ(connection->GetRegion(), "us");
    connection->SetSite("site-1");
    EXPECT_EQ(connection->GetRegion(), "eu");

    // An unknown site raises 9 and also drops the site selected before it.
    EXPECT_EQ(VeyraCodeOf([&] { connection->SetSite("unknown"); }), 9);
    EXPECT_EQ(connection->GetSite(), "");
    connection->SetSite("site-1");
    connection->Logout();
    EXPECT_EQ(connection->GetSite(), "");
    EXPECT_EQ(connection->GetAccount(), "");
    // Signing off clears both ids, but the region of the last selected site stays.
    EXPECT_EQ(connection->GetRegion(), "eu");
}

TEST(VeyraRegion, DataCentresGiveTheirRegions)
{
    // Only 0 and 1 have a region of their own here. The other numbers tried, including 7 and the
    // negative one, fall back to "us" and do not fail.
    const std::pair<int, const char*> cases[] = {{0, "ap"}, {1, "eu"}, {2, "us"}, {7, "us"}, {-1, "us"}};
    for (const auto& [dataCentre, region] : cases) {
        EXPECT_EQ(RegionOfDataCentre(dataCentre), region) << dataCentre;
    }
}

TEST_F(VeyraConnectionTest, TheStoredSelectionFollowsEveryCommitUndoAndRedo)
{
    RouteSites();
    SignIn();
    // This local name hides the service settings that other tests in the suite reach as settings.
    CartivoImportSettings& settings = Settings();
    // Both ids are set in one edit, so one commit applies the account and its site together.
    document->Edit("Select", [&] {
        settings.SetAccountId("a");
        settings.SetSiteId("site-1");
    });
    EXPECT_EQ(connection->GetAccount(), "a");
    EXPECT_EQ(connection->GetSite(), "site-1");
    document->Edit("Other site", [&] { settings.SetSiteId("site-2"); });
    EXPECT_EQ(connection->GetSite(), "site-2");
    document->Undo();
    EXPECT_EQ(connection->GetSite(), "site-1");
    document->Redo();
    EXPECT_EQ(connection->GetSite(), "site-2");

    // A change that only moves an object re-applies; the selection made by
    // hand gives way to the stored one.
    connection->SetSite("site-1");
    document->Edit("Rename", [&] { sample.road->SetName("Main road"); });
    EXPECT_EQ(connection->GetSite(), "site-2");

    // Settings made anew after the old ones went are followed, and so are the
    // old ones that undo brings back.
    document->Edit("New settings", [&] {
        // The old object is gone from here on, so Get has to make a new one within the same edit.
        settings.Destroy();
        CartivoImportSettings& fresh = CartivoImportSettings::Get(document->GetProject());
        fresh.SetAccountId("a");
        fresh.SetSiteId("site-1");
    });
    EXPECT_EQ(connection->GetSite(), "site-1");
    document->Undo();
    // The settings that come back still hold "site-2", the value they had when they were
    // destroyed.
    EXPECT_EQ(connection->GetSite(), "site-2");

    // A site without an account changes nothing.
    connection->SetAccount("");
    // Looked up again, because the settings object has been replaced and brought back since the
    // first reference was taken.
    CartivoImportSettings& restored = Settings();
    // The stored pair is now an empty account with "site-2". Applying it must neither select that
    // site nor raise out of the commit.
    document->Edit("No account", [&] { restored.SetAccountId(""); });
    EXPECT_EQ(connection->GetAccount(), "");
    EXPECT_EQ(connection->GetSite(), "");
}

TEST_F(VeyraConnectionTest, ARefusedSelectionIsNotTriedAgainUntilTheStoredIdsChange)
{
    RouteSites();
    SignIn();
    CartivoImportSettings& settings = Settings();
    server->ClearRequests();
    // Account "b" is one of the user's, but the service refuses its token.
    document->Edit("Refused", [&] {
        settings.SetAccountId("b");
        settings.SetSiteId("site-1");
    });
    EXPECT_EQ(connection->GetAccount(), "");
    // Shows that the service was really asked. Without this, the empty request list further down
    // would prove nothing.
    ASSERT_FALSE(server->Requests().empty());

    server->ClearRequests();
    // These commits leave the stored ids alone, so the pair that was refused must not be sent
    // again, neither now nor on the undo that follows.
    for (int i = 0; i < 3; ++i) {
        document->Edit("Rename", [&] { sample.road->SetName("Road " + std::to_string(i)); });
    }
    document->Undo();
    EXPECT_TRUE(server->Requests().empty());

    // Only the account changes. The site is still the "site-1" stored with the refused account,
    // and the changed pair as a whole is tried anew.
    document->Edit("Accepted", [&] { settings.SetAccountId("a"); });
    EXPECT_EQ(connection->GetAccount(), "a");
    EXPECT_EQ(connection->GetSite(), "site-1");

    // A new sign-on tries the stored pair again.
    document->Edit("Refused", [&] { settings.SetSiteId("unknown"); });
    EXPECT_EQ(connection->GetSite(), "");
    SignIn();
    // Signing on is no commit, so the stored pair is applied by hand. The account is accepted
    // although the stored site is still the unknown one.
    connection->ApplyImportSettings();
    EXPECT_EQ(connection->GetAccount(), "a");
}

TEST_F(VeyraConnectionTest, TheSessionTokenIsTheSiteServicesHeader)
{
    EXPECT_EQ(connection->GetAuthToken(), "");
    RouteSites();
    SignIn();
    connection->SetAccount("a");
    // An account is enough for the token; no site has been selected here.
    EXPECT_EQ(connection->GetAuthToken(), oesdk_test::Veyra2TeamToken(FarExpiry));
}

} // namespace
} // namespace hl::importexport::test

namespace hl::importexport::test {
namespace {

// The reason a refused sign-on raises with; empty when it raises none.
std::string ReasonOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& error) {
        // A different code is recorded as a failure, but the reason is still returned so that the
        // caller's check can print it.
        EXPECT_EQ(error.GetCode(), ExceptionCode::INVALID_CREDENTIALS);
        return error.GetReason();
    }
    return "(no failure)";
}

TEST_F(VeyraConnectionTest, ARefusedSignOnCarriesTheReasonTheServiceGave)
{
    struct ReasonCase {
        const char* name;
        oesdk_test::LoopbackReply reply;
        std::string reason;
    };
    oesdk_test::LoopbackReply slow = Json(200, "{}");
    // The reply stalls for 10 seconds while the request limit set below is 1 second, so the
    // sign-on has to end by timeout.
    slow.stallAt = 0;
    slow.stallMs = 10000;
    const std::string page = "<html><body>" + std::string(5000, 'x') + "</body></html>";
    // An empty expected reason means that no fixed text is required. The plain 401 gets a built-in
    // sentence, the locked account passes on the description from the reply, and code 10004 gives
    // its own sentence in place of the short message "disabled".
    const ReasonCase cases[] = {
        {"wrong password", Json(401, R"({"error":"invalid_grant"})"),
            "Login failed. Please check your login/password and try again."},
        {"disabled account", Json(403, R"({"ostrelErrorCode":10004,"message":"disabled"})"), "User Account is disabled."},
        {"locked account", Json(400, R"({"error":"invalid_grant","error_description":"Account is locked."})"),
            "Account is locked."},
        {"server error", Json(500, page), ""},
        {"no answer in time", slow, "Timeout was reached"},
    };
    settings.signOnRequestSeconds = 1;
    // Installed before the connection is built, so that it is made under the one-second limit.
    jov::cloud::ServiceSettings::SetDefault(settings);
    VeyraConnection fresh(document->GetProject(), Endpoints());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->Route("POST", "/oauth2/token", c.reply);
        const std::string reason = ReasonOf([&] { fresh.Login(UserName, "wrong"); });
        if (c.reason.empty()) {
            // An error page is no message: what is shown stays short and on one line.
            EXPECT_FALSE(reason.empty());
            // The page has more than 5000 characters, so it cannot have been passed on whole.
            EXPECT_LE(reason.size(), 303U);
            EXPECT_EQ(reason.find('\n'), std::string::npos);
        } else {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
        EXPECT_FALSE(fresh.IsLoggedIn());
    }

    // A remembered token the service no longer takes says so too.
    server->Route("POST", "/oauth2/token", Json(401, R"({"error":"invalid_grant","error_description":"Session expired."})"));
    // Compared for equality, as the description from the service must arrive with nothing added to
    // it.
    EXPECT_EQ(ReasonOf([&] { fresh.Login(std::string("old-token")); }), "Session expired.");

    // A certificate of an authority that is not trusted is named as such.
    jov::cloud::ServiceSettings untrusting = settings;
    // Without the extra authority file, the loopback server's certificate no longer verifies, and
    // the sign-on fails before the service can judge the password.
    untrusting.extraCaFile.clear();
    jov::cloud::ServiceSettings::SetDefault(untrusting);
    VeyraConnection strict(document->GetProject(), Endpoints());
    const std::string certificate = ReasonOf([&] { strict.Login(UserName, Password); });
    EXPECT_NE(certificate.find("certificate"), std::string::npos) << certificate;
}

TEST_F(VeyraConnectionTest, CancelEndsAPasswordGrantThatTheServiceNeverAnswers)
{
    oesdk_test::LoopbackReply stalled = Json(200, "{}");
    stalled.stallAt = 0;
    stalled.stallMs = 30000;
    server->Route("POST", "/oauth2/token", stalled);
    // With a stall of 30 seconds and a limit of 60, neither the reply nor the timeout can end the
    // sign-on within the second allowed below. That leaves the cancel.
    settings.signOnRequestSeconds = 60;
    jov::cloud::ServiceSettings::SetDefault(settings);
    VeyraConnection fresh(document->GetProject(), Endpoints());
    auto login = std::async(std::launch::async, [&] { fresh.Login(UserName, Password); });
    // Lets the request get under way, so that the cancel meets a sign-on that is already waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = Clock::now();
    fresh.CancelSignOn();
    EXPECT_THROW(login.get(), utils::UserCancelledException);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(fresh.IsLoggedIn());

    // The next sign-on runs as usual.
    RouteLogin();
    // A cancel applies to the sign-on it interrupted and must not linger on the connection, so the
    // same object is used again here.
    EXPECT_EQ(fresh.Login(UserName, Password), "refresh-1");
    EXPECT_TRUE(fresh.IsLoggedIn());
}

TEST_F(VeyraConnectionTest, SigningOutEndsTheSingleSignOnToo)
{
    SignIn();
    connection->Logout();
    // Drops the requests of the first sign-on, so that the single grant counted below belongs to
    // the second one.
    server->ClearRequests();
    // Signed out of the single sign-on as well: a remembered token is sent
    // to the service again instead of being taken for the session held.
    connection->Login(std::string("refresh-1"));
    const auto grants = RequestsTo("POST", "/oauth2/token");
    // An ASSERT, because the next line reads the first entry and must not run on an empty list.
    ASSERT_EQ(grants.size(), 1U);
    EXPECT_NE(grants[0].body.find("grant_type=refresh_token"), std::string::npos);
    connection->Logout();
    EXPECT_EQ(connection->GetAuthToken(), "");
}

} // namespace
} // namespace hl::importexport::test
