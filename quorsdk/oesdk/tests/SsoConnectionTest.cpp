/*
 * Drives an SSO connection through password sign-in, refresh, revocation, token transfer and
 * certificate checks against a loopback server with prepared replies. A test routes a reply, calls
 * the connection, then compares the results with the requests the server recorded and the entries
 * in the error list. Routes and record last for the whole test, so a later route replaces an
 * earlier one, and tests that count requests clear the record first. Token state 0 means signed
 * out, 1 a token with time to spare and 2 one that is expiring or has no stated lifetime.
 */
#include "SsoTestSupport.h"

#include <gtest/gtest.h>

namespace oesdk_test {
namespace {

using jov::cloud::sso::TeamInfo;

// A fragment without outer braces, to be spliced into a larger object. Only t2 carries isDefault,
// so it is the single team a default-only question can return.
const char SsoUserAndTeams[] =
    R"("user":{"id":"u1","firstname":"Ann","lastname":"Lee","username":"ann","email":"a@x",)"
    R"("teams":[{"id":"t1","name":"One","role":"Admin"},{"id":"t2","name":"Two","isDefault":true}]})";

// expiresIn goes in without quotes, as a JSON number, and an empty expiresIn or refresh leaves its
// member out instead of sending an empty one. With "t", "400" and "r" the body holds
// "expires_in":400 and "refresh_token":"r".
std::string SsoTokenBody(const std::string& access, const std::string& expiresIn, const std::string& refresh)
{
    std::string body = R"({"access_token":")" + access + R"(","token_type":"Bearer","id_token":"idt")";
    if (!expiresIn.empty())
        body += R"(,"expires_in":)" + expiresIn;
    if (!refresh.empty())
        body += R"(,"refresh_token":")" + refresh + "\"";
    return body + "," + SsoUserAndTeams + "}";
}

class SsoConnectionTest : public SsoLoopbackTest
{
protected:
    void TokenReply(const std::string& access, const std::string& expiresIn, const std::string& refresh = "refresh-1")
    {
        server->Route("POST", "/oauth2/token", Json(200, SsoTokenBody(access, expiresIn, refresh)));
    }

    // Routes the token endpoint anew at each call, so a test that wants a refusal has to set its
    // own route after signing in. The defaults contain a space, & and = so that missing encoding
    // shows up.
    bool SignIn(const std::string& access = "tok=en==", const std::string& expiresIn = "3600")
    {
        TokenReply(access, expiresIn);
        return connection->LoginWithPassword(u"a b&c", u"pa&ss=word");
    }

    // What the next session request carries.
    LoggedRequest ProbeSession()
    {
        server->Route("GET", "/v1/users/current", Json(200, R"({"id":"u1","username":"ann"})"));
        // Clearing here makes back() the probe itself, but it also discards earlier requests;
        // callers copy what they need before probing.
        server->ClearRequests();
        connection->Client().Get("/v1/users/current", 5);
        const auto requests = server->Requests();
        // back() on an empty vector is undefined, so a probe that never arrived gives a request
        // without headers.
        return requests.empty() ? LoggedRequest{} : requests.back();
    }
};

TEST_F(SsoConnectionTest, PasswordGrantEncodesEveryFormValueAndSetsHeadersAsGiven)
{
    ASSERT_TRUE(SignIn());
    const auto posts = RequestsTo("POST", "/oauth2/token");
    ASSERT_EQ(posts.size(), 1u);
    // A space becomes %20, not +, and a literal + becomes %2B. The whole text is compared, so the
    // order of the fields counts too.
    EXPECT_EQ(posts[0].body, "username=a%20b%26c&password=pa%26ss%3Dword&client_id=client%26id%2B1"
                             "&client_secret=sec%3Dret%26x%2By&scope=offline&grant_type=password");
    EXPECT_EQ(posts[0].Header("Content-Type"), "application/x-www-form-urlencoded");

    EXPECT_EQ(connection->GetTokenState(), 1);
    EXPECT_EQ(connection->GetRefreshToken(), u"refresh-1");
    const auto user = connection->GetUserInfo();
    EXPECT_EQ(user.id, u"u1");
    EXPECT_EQ(user.firstName, u"Ann");
    EXPECT_EQ(user.userName, u"ann");

    const LoggedRequest session = ProbeSession();
    EXPECT_EQ(session.Header("x-client-id"), ClientId);
    EXPECT_EQ(session.Header("Authorization"), "Bearer tok=en==");

    // The teams of the answer are cached: no request.
    server->ClearRequests();
    TeamInfo team;
    ASSERT_TRUE(connection->GetTeam(u"t2", team));
    EXPECT_EQ(team.name, u"Two");
    EXPECT_EQ(connection->GetTeams(true).begin()->first, u"t2");
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(SsoConnectionTest, ASuccessfulReplyThatIsNotJsonIsRecordedAndLogged)
{
    server->Route("POST", "/oauth2/token", Reply(200, "<html><body>Maintenance\n</body></html>"));
    EXPECT_FALSE(connection->LoginWithPassword(u"ann", u"pw"));
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, u"The server's reply could not be read.");
    EXPECT_EQ(errors[0].source, u"Maintenance");
    EXPECT_EQ(errors[0].code, 200);
    EXPECT_TRUE(Logged("error type 0 code 200 occure:The server's reply could not be read."));
    EXPECT_EQ(connection->GetTokenState(), 0);
}

// 600 seconds still count as valid and 400 as expiring, so the limit lies between the two. Without
// expires_in the sign-in succeeds, but the token counts as expiring at once.
TEST_F(SsoConnectionTest, TokenStatesFollowTheExpiry)
{
    EXPECT_EQ(connection->GetTokenState(), 0);
    ASSERT_TRUE(SignIn("t", ""));
    EXPECT_EQ(connection->GetTokenState(), 2);
    ASSERT_TRUE(SignIn("t", "400"));
    EXPECT_EQ(connection->GetTokenState(), 2);
    ASSERT_TRUE(SignIn("t", "600"));
    EXPECT_EQ(connection->GetTokenState(), 1);
}

struct SsoRefusedGrantCase
{
    const char* name;
    LoopbackReply reply;
};

// The good sign-in must be undone, not merely left alone: token state, refresh token, user and
// Authorization header all have to go.
TEST_F(SsoConnectionTest, RefusedGrantAfterAGoodOneLeavesTheConnectionSignedOut)
{
    LoopbackReply headerBreak;
    headerBreak.body = SsoTokenBody("tok\r\nX-Injected: 1", "3600", "r");
    LoopbackReply notObject;
    notObject.body = "[1,2]";
    const SsoRefusedGrantCase cases[] = {
        {"status 400", Json(400, R"({"error":"invalid_grant","error_description":"bad password"})")},
        {"not JSON", Json(200, "<html/>")},
        {"not an object", notObject},
        {"line break in token", headerBreak},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from a fresh session, since the refusal before has signed the
        // connection out. SignIn also puts the good reply back on the route.
        ASSERT_TRUE(SignIn());
        server->Route("POST", "/oauth2/token", c.reply);
        EXPECT_FALSE(connection->LoginWithPassword(u"ann", u"pw"));
        EXPECT_EQ(connection->GetTokenState(), 0);
        EXPECT_EQ(connection->GetRefreshToken(), u"");
        EXPECT_EQ(connection->GetUserInfo().id, u"");
        const LoggedRequest session = ProbeSession();
        EXPECT_EQ(session.HeaderCount("Authorization"), 0u);
        EXPECT_EQ(session.HeaderCount("X-Injected"), 0u);
    }
}

TEST_F(SsoConnectionTest, RefreshGrantSendsOnlyWhenExpiringOrForAnotherToken)
{
    ASSERT_TRUE(SignIn("first", "3600"));
    server->ClearRequests();
    EXPECT_TRUE(connection->LoginWithRefreshToken(u"refresh-1"));
    EXPECT_TRUE(server->Requests().empty());

    ASSERT_TRUE(SignIn("first", "400"));
    server->ClearRequests();
    // This reply carries another refresh token and another user on purpose. Renewing the session
    // takes over the access token and its expiry, while refresh-1 and u1 stay.
    server->Route("POST", "/oauth2/token",
                  Json(200, R"({"access_token":"second","token_type":"Bearer","expires_in":3600,)"
                            R"("refresh_token":"ignored","user":{"id":"other"}})"));
    EXPECT_TRUE(connection->LoginWithRefreshToken(u"refresh-1"));
    const auto posts = RequestsTo("POST", "/oauth2/token");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, "refresh_token=refresh-1&client_id=client%26id%2B1&client_secret=sec%3Dret%26x%2By"
                             "&grant_type=refresh_token");
    EXPECT_EQ(posts[0].HeaderCount("Authorization"), 0u);
    EXPECT_EQ(connection->GetUserInfo().id, u"u1");
    EXPECT_EQ(connection->GetRefreshToken(), u"refresh-1");
    EXPECT_EQ(connection->GetTokenState(), 1);
    EXPECT_EQ(ProbeSession().Header("Authorization"), "Bearer second");

    // Another token: signed out first, then the given token is the one kept.
    EXPECT_TRUE(connection->LoginWithRefreshToken(u"given+token"));
    EXPECT_EQ(connection->GetRefreshToken(), u"given+token");
    EXPECT_EQ(connection->GetUserInfo().id, u"other");
    EXPECT_EQ(RequestsTo("POST", "/oauth2/token").back().body.rfind("refresh_token=given%2Btoken&", 0), 0u);
}

// The refresh token survives a 401, so the caller can still read it, while later session requests
// go out without Authorization.
TEST_F(SsoConnectionTest, FailedRefreshOfAnExpiringSessionKeepsTokensButDropsHeaders)
{
    ASSERT_TRUE(SignIn("first", "400"));
    server->Route("POST", "/oauth2/token", Json(401, R"({"error":"invalid_grant","error_description":"expired"})"));
    EXPECT_FALSE(connection->LoginWithRefreshToken(u"refresh-1"));
    EXPECT_EQ(connection->GetRefreshToken(), u"refresh-1");
    EXPECT_EQ(ProbeSession().HeaderCount("Authorization"), 0u);
}

TEST_F(SsoConnectionTest, RevokeTokens)
{
    server->Route("POST", "/oauth2/revoke", Reply(200));
    ASSERT_TRUE(SignIn("access", "3600"));
    server->ClearRequests();
    // A token that is not the stored one is revoked on the server alone; the session stays valid.
    EXPECT_TRUE(connection->RevokeTokens(u"someone-else"));
    EXPECT_EQ(RequestsTo("POST", "/oauth2/revoke").size(), 1u);
    EXPECT_EQ(connection->GetTokenState(), 1);

    // The stored one, with a valid access token: both are revoked.
    server->ClearRequests();
    EXPECT_TRUE(connection->RevokeTokens(u"refresh-1"));
    const auto both = RequestsTo("POST", "/oauth2/revoke");
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].body, "token=refresh-1&token_type=refresh_token");
    EXPECT_EQ(both[1].body, "token=access&token_type=access_token");
    EXPECT_EQ(connection->GetTokenState(), 0);

    // The stored one while expiring: one request, signed out.
    ASSERT_TRUE(SignIn("access", "400"));
    server->ClearRequests();
    EXPECT_TRUE(connection->RevokeTokens(u"refresh-1"));
    EXPECT_EQ(RequestsTo("POST", "/oauth2/revoke").size(), 1u);
    EXPECT_EQ(connection->GetTokenState(), 0);

    // A failed revocation leaves the session signed in, so the stored tokens can still be used.
    server->Route("POST", "/oauth2/revoke", Reply(500));
    ASSERT_TRUE(SignIn("access", "3600"));
    EXPECT_FALSE(connection->RevokeTokens(u"refresh-1"));
    EXPECT_EQ(connection->GetTokenState(), 1);
}

TEST_F(SsoConnectionTest, TransferTokenLooksTheApplicationUpFirst)
{
    ASSERT_TRUE(SignIn());
    // The route matches on the path alone, so the handler looks at the full target to tell the two
    // names apart.
    server->Route("GET", "/v1/sites", [](const LoggedRequest& request) {
        if (request.target == "/v1/sites?uniqueName=known%20app")
            return Json(200, R"([{"clientId":"site&client","name":"Known"}])");
        return Json(200, "[]");
    });
    server->Route("POST", "/oauth2/tokentransfer", Json(200, R"({"authorization_code":"code-1"})"));
    server->ClearRequests();
    // An empty site list ends the transfer before the second request, and the caller gets an empty
    // string.
    EXPECT_EQ(connection->TransferToken(u"unknown"), u"");
    EXPECT_TRUE(RequestsTo("POST", "/oauth2/tokentransfer").empty());

    EXPECT_EQ(connection->TransferToken(u"known app"), u"code-1");
    const auto posts = RequestsTo("POST", "/oauth2/tokentransfer");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, "transfer_client_id=site%26client");
    EXPECT_EQ(posts[0].Header("Authorization"), "Bearer tok=en==");
}

// The delayed reply would be a valid grant, so the failure shows that the call gave up before the
// 4000 ms had passed.
TEST_F(SsoConnectionTest, StalledTokenEndpointFailsWithOneTransportEntryAndKeepsTheSession)
{
    ASSERT_TRUE(SignIn("first", "400"));
    LoopbackReply stalled = Json(200, SsoTokenBody("late", "3600", "r"));
    stalled.delayMs = 4000;
    server->Route("POST", "/oauth2/token", stalled);
    const std::size_t errorsBefore = Errors().size();
    EXPECT_FALSE(connection->LoginWithRefreshToken(u"refresh-1"));
    EXPECT_EQ(connection->GetRefreshToken(), u"refresh-1");
    EXPECT_EQ(connection->GetUserInfo().id, u"u1");
    EXPECT_EQ(connection->GetTokenState(), 2);
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), errorsBefore + 1);
    EXPECT_EQ(errors.back().kind, 2);
    EXPECT_EQ(errors.back().code, 28);
}

// The impostor's certificate comes from another CA than the one the settings trust. The connection
// fails during the TLS handshake, so no request with the password reaches the server and its
// record stays empty.
TEST_F(SsoConnectionTest, CertificateOfAnotherAuthorityIsRefused)
{
    TestCa other("Other Test CA");
    LoopbackServer impostor(other);
    impostor.Route("POST", "/oauth2/token", Json(200, SsoTokenBody("t", "3600", "r")));
    auto trustingOurs = impostor.Settings(&TestCa::Shared());
    jov::cloud::ServiceSettings::SetDefault(trustingOurs);
    jov::cloud::sso::CSSOConnection fooled(&hub, SsoCredentialText("https://sso.test", ClientId, ClientSecret).c_str());
    EXPECT_FALSE(fooled.LoginWithPassword(u"ann", u"pw"));
    EXPECT_EQ(fooled.GetTokenState(), 0);
    EXPECT_TRUE(impostor.Requests().empty());
    impostor.Stop();
}

// Runs a sign-in, a refused sign-in, a refresh, a revocation and an upload, then searches all log
// text for the secrets those steps handled, some of them also in their form-encoded spelling.
TEST_F(SsoConnectionTest, NoSecretReachesTheLog)
{
    ASSERT_TRUE(SignIn("secret-access-token", "400"));
    server->Route("POST", "/oauth2/token", Json(400, R"({"error":"invalid_grant","error_description":"no"})"));
    EXPECT_FALSE(connection->LoginWithPassword(u"ann", u"p4ssw0rd-secret"));
    ASSERT_TRUE(SignIn("secret-access-token", "400"));
    connection->LoginWithRefreshToken(u"refresh-1");
    server->Route("POST", "/oauth2/revoke", Reply(200));
    connection->RevokeTokens(u"refresh-1");

    scratch.Write("log.txt", "support data");
    ExpectStoragePut("/upload/log.txt");
    connection->Tools().SetClockCorrection(0);
    EXPECT_TRUE(connection->UploadSupportFile(scratch.Path("log.txt"), u"log.txt"));

    const std::string log = AllLogText();
    // On an empty log the searches below would pass without proving anything.
    EXPECT_FALSE(log.empty());
    for (const std::string secret : {"pa&ss=word", "pa%26ss%3Dword", "p4ssw0rd-secret", ClientSecret,
                                     "sec%3Dret", "secret-access-token", "refresh-1",
                                     settings.uploadStorage.secretAccessKey.c_str(), "Signature="})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

// The constructor accepts unusable text and GetCredentials hands it back unchanged; the failure
// shows only at sign-in.
TEST_F(SsoConnectionTest, CredentialTextsWithoutAllLines)
{
    for (const std::string text : {std::string(), std::string("not base64!"),
                                    SsoCredentialText("https://sso.test", "id", "").substr(0, 8)}) {
        jov::cloud::sso::CSSOConnection broken(&hub, text.c_str());
        EXPECT_EQ(broken.GetCredentials(), text);
        EXPECT_FALSE(broken.LoginWithPassword(u"ann", u"pw"));
    }
    // A null pointer counts as empty text.
    jov::cloud::sso::CSSOConnection null(&hub, nullptr);
    EXPECT_EQ(null.GetCredentials(), "");
}

} // namespace
} // namespace oesdk_test
