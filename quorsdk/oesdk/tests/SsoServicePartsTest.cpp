/*
 * Covers the services around sign-in: the team, link and profile caches, sign-up and password
 * calls, the clock measurement, the site lookup and the search for the public address. Most tests
 * route a reply, call the connection and then look at the server's request record, where an empty
 * record proves that a cache answered. Tests that change the settings install them as the default
 * first and then build a connection of their own. One test puts a small socket listener in the way
 * to play the proxy.
 */
#include "SsoTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace oesdk_test {
namespace {

using namespace jov::cloud::sso;

class SsoTeamsTest : public SsoLoopbackTest
{
};

// Role names are matched by exact case: Admin gives 3, Member 2, Planner 1, while admin and the
// empty text give 0. Both b and a claim to be the default; a comes later in the reply and wins, so
// the cache ends with a single default.
TEST_F(SsoTeamsTest, FirstListIsFetchedOnceAndLaterDefaultsWin)
{
    server->Route("GET", "/v1/teams",
                  Json(200, R"([{"id":"b","name":"B","role":"Admin","isDefault":true,"createdDate":"2021-03-04T05:06:07Z"},)"
                            R"({"id":"a","role":"Member","isDefault":true},{"id":"c","role":"Planner"},)"
                            R"({"id":"d","role":"admin"},{"id":"e","role":""}])"));
    const TeamMap teams = connection->GetTeams(false);
    ASSERT_EQ(teams.size(), 5u);
    EXPECT_EQ(RequestsTo("GET", "/v1/teams").size(), 1u);
    const std::pair<const char16_t*, int> roles[] = {{u"b", 3}, {u"a", 2}, {u"c", 1}, {u"d", 0}, {u"e", 0}};
    for (const auto& [id, role] : roles)
        EXPECT_EQ(teams.at(id).role, role);
    // 2021-03-04T05:06:07Z is 1614834367 seconds after the start of 1970, kept here in
    // milliseconds.
    EXPECT_EQ(teams.at(u"b").createdTime, 1614834367000);

    server->ClearRequests();
    EXPECT_EQ(connection->GetTeams(false).size(), 5u);
    const TeamMap defaults = connection->GetTeams(true);
    ASSERT_EQ(defaults.size(), 1u);
    EXPECT_EQ(defaults.begin()->first, u"a");
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(SsoTeamsTest, EmptyOrBrokenRepliesLeaveTheCache)
{
    server->Route("GET", "/v1/teams", Json(200, R"({"id":"only","name":"Only"})"));
    ASSERT_EQ(connection->GetTeams(false).size(), 1u); // one object is a list of one

    // No default in the cache: every default question asks.
    for (const std::string body : {"[]", "17", "not json"}) {
        server->Route("GET", "/v1/teams", Json(200, body));
        server->ClearRequests();
        // None of the three bodies yields a team, and none wipes the one already stored, as
        // GetTeam shows below.
        EXPECT_TRUE(connection->GetTeams(true).empty());
        EXPECT_EQ(RequestsTo("GET", "/v1/teams?defaultOnly=true").size(), 1u);
        TeamInfo team;
        EXPECT_TRUE(connection->GetTeam(u"only", team));
    }
    TeamInfo untouched;
    untouched.name = u"kept";
    EXPECT_FALSE(connection->GetTeam(u"nobody", untouched));
    EXPECT_EQ(untouched.name, u"kept");
}

TEST_F(SsoTeamsTest, DefaultOnlyFetchReplacesTheWholeCache)
{
    server->Route("GET", "/v1/teams", [](const LoggedRequest& request) {
        if (request.target == "/v1/teams?defaultOnly=true")
            return Json(200, R"([{"id":"x","isDefault":true}])");
        return Json(200, R"([{"id":"x"},{"id":"y"}])");
    });
    EXPECT_EQ(connection->GetTeams(true).size(), 1u);
    // The unfiltered server answer would hold x and y, but the cache is no longer empty after the
    // default-only fetch, so the one team in it is the answer.
    EXPECT_EQ(connection->GetTeams(false).size(), 1u);
}

class SsoToolsTest : public SsoLoopbackTest
{
protected:
    CSSOUnauthorizedTools& Tools() { return connection->Tools(); }
};

// Status 201 counts as created; a 200 is a failure. The last argument decides the mailing address:
// true copies the billing city, so Bern is sent, while false sends the profile's own, Basel.
TEST_F(SsoToolsTest, SignUpCountsOnlyCreatedAndSendsEmptyMembers)
{
    UserProfileInfo profile;
    profile.email = u"a@x";
    profile.billingCity = u"Bern";
    profile.mailingCity = u"Basel";
    profile.id = u"never sent";
    server->Route("POST", "/v1/users", Json(200, "{}"));
    EXPECT_FALSE(Tools().SignUp(profile, u"pw", u"invite", true));
    server->Route("POST", "/v1/users", Json(201, "{}"));
    EXPECT_TRUE(connection->SignUp(profile, u"pw", u"invite", false));

    const auto posts = RequestsTo("POST", "/v1/users");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].Header("Content-Type"), "application/json;charset=UTF-8");
    EXPECT_EQ(posts[0].Header("x-client-id"), ClientId);
    EXPECT_NE(posts[0].body.find(R"("fax":"")"), std::string::npos);
    EXPECT_NE(posts[0].body.find(R"("mailingcity":"Bern")"), std::string::npos);
    EXPECT_NE(posts[1].body.find(R"("mailingcity":"Basel")"), std::string::npos);
    EXPECT_NE(posts[1].body.find(R"("inviteToken":"invite")"), std::string::npos);
    EXPECT_EQ(posts[1].body.find("never sent"), std::string::npos);
    EXPECT_EQ(posts[1].body.rfind(R"({"billingcity":"Bern")", 0), 0u);
}

// The slash in the login becomes %2F and the plus %2B, so a+b/c stays one path segment. The status
// alone does not decide: a 200 whose success is false or missing counts as failure.
TEST_F(SsoToolsTest, LoginActionsEncodeTheLoginAsOneSegment)
{
    server->Route("POST", "/v1/users/a%2Bb%2Fc/activation", Json(200, R"({"success":true})"));
    server->Route("POST", "/v1/users/a%2Bb%2Fc/resetpassword", Json(200, R"({"success":false})"));
    EXPECT_TRUE(connection->SendActivationMail(u"a+b/c"));
    EXPECT_FALSE(connection->ResetPassword(u"a+b/c"));
    server->Route("POST", "/v1/users/a%2Bb%2Fc/resetpassword", Json(200, R"({"done":true})"));
    EXPECT_FALSE(Tools().ResetPassword(u"a+b/c"));
}

// An empty list is a success but is not remembered, so the next call asks again. Once links are
// stored, no further request goes out. An entry without a url is skipped, and the later of two
// help entries wins.
TEST_F(SsoToolsTest, SystemLinksAreFetchedUntilSomeArrive)
{
    server->Route("GET", "/v1/systemlinks", Json(200, "[]"));
    SystemLinkMap links;
    EXPECT_TRUE(connection->GetSystemLinks(links));
    EXPECT_TRUE(links.empty());
    server->Route("GET", "/v1/systemlinks",
                  Json(200, R"([{"name":"help","url":"https://h"},{"name":"nourl"},{"name":"help","url":"https://h2"}])"));
    EXPECT_TRUE(connection->GetSystemLinks(links));
    EXPECT_EQ(links, (SystemLinkMap{{u"help", u"https://h2"}}));
    server->ClearRequests();
    SystemLinkMap again;
    EXPECT_TRUE(connection->GetSystemLinks(again));
    EXPECT_EQ(again, links);
    EXPECT_TRUE(server->Requests().empty());
}

// A success without a timestamp leaves the caller's -1 in place and sets no correction, and a
// timestamp without success counts as failure.
TEST_F(SsoToolsTest, PingMeasuresTheClockOnlyWithATimestamp)
{
    server->Route("GET", "/v1/ping", Json(200, R"({"success":true})"));
    std::int64_t serverTime = -1;
    EXPECT_TRUE(connection->Ping(&serverTime));
    EXPECT_EQ(serverTime, -1);
    EXPECT_FALSE(Tools().ClockCorrection());

    server->Route("GET", "/v1/ping", Json(200, R"({"timestamp":"2021-03-04T05:06:07Z"})"));
    EXPECT_FALSE(connection->Ping(&serverTime));

    const std::time_t inAnHour = std::time(nullptr) + 3600;
    char stamp[32];
    std::tm utc{};
    ::gmtime_r(&inAnHour, &utc);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    server->Route("GET", "/v1/ping", Json(200, std::string(R"({"success":true,"timestamp":")") + stamp + "\"}"));
    EXPECT_TRUE(connection->Ping(&serverTime));
    EXPECT_EQ(serverTime, std::int64_t(inAnHour) * 1000);
    ASSERT_TRUE(Tools().ClockCorrection());
    // The correction is in microseconds: one hour ahead is 3600e6, with five seconds of tolerance
    // for the time the test takes.
    EXPECT_NEAR(double(*Tools().ClockCorrection()), 3600e6, 5e6);
}

TEST_F(SsoToolsTest, SiteClientIdOfTheFirstSite)
{
    server->Route("GET", "/v1/sites", Json(200, "[]"));
    std::u16string id = u"kept";
    EXPECT_FALSE(Tools().GetSiteClientId(u"x", id));
    EXPECT_EQ(id, u"kept");
    server->Route("GET", "/v1/sites", Json(200, R"({"name":"no client id"})"));
    // True means that a site was found, not that it has a client id: here the old text is replaced
    // by an empty one.
    EXPECT_TRUE(Tools().GetSiteClientId(u"x", id));
    EXPECT_EQ(id, u"");
    EXPECT_EQ(server->Requests().back().target, "/v1/sites?uniqueName=x");
}

// Four numbers from 0 to 255 and nothing else. Even a trailing line break disqualifies the text,
// which the probing test relies on to have its first answer skipped.
TEST(SsoAddressTextTest, OnlyABareDottedQuadIsAnAddress)
{
    const std::pair<const char*, bool> cases[] = {
        {"1.2.3.4", true},      {"255.255.255.255", true}, {"10.0.0.100", true},
        {"1.2.3.4\n", false},   {"1.2.3", false},          {"1..2.3", false},
        {".1.2.3", false},      {"256.1.1.1", false},      {"1.2.3.4.5", false},
        {"1.2.3.", false},      {"1234.1.1.1", false},     {"", false},
        {"a.b.c.d", false},
    };
    for (const auto& [text, accepted] : cases)
        EXPECT_EQ(CSSOUnauthorizedTools::IsDottedQuad(text), accepted) << text;
}

TEST_F(SsoToolsTest, PublicAddressSkipsServicesUntilOneAnswersAnAddress)
{
    EXPECT_EQ(connection->GetExternalIpAddress(), ""); // none configured

    settings.publicAddressServices = {"https://web.test", "https://eu-api.test", "https://ap-api.test/a",
                                      "https://api.test/b"};
    jov::cloud::ServiceSettings::SetDefault(settings);
    jov::cloud::sso::CSSOConnection probing(&hub, SsoCredentialText("https://sso.test", "id", "s").c_str());
    std::atomic<int> ipCalls{0};
    server->Route("GET", "/ip", [&ipCalls](const LoggedRequest&) {
        return Json(200, ipCalls++ == 0 ? "1.2.3.4\n" : "256.1.1.1");
    });
    server->Route("GET", "/a", Json(500, "9.9.9.9"));
    server->Route("GET", "/b", Json(200, "5.6.7.8"));
    EXPECT_EQ(probing.GetExternalIpAddress(), "5.6.7.8");
    EXPECT_EQ(ipCalls.load(), 2);
    EXPECT_EQ(RequestsTo("GET", "/b").back().HeaderCount("x-client-id"), 0u);
}

// A plain listener that takes one connection as a proxy would and notes
// its first line.
class SsoProxyStub
{
public:
    SsoProxyStub()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // Port 0 from the zeroed structure lets the system choose a free port; getsockname below
        // reads the chosen one back.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 4);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            const int connection = ::accept(m_listener, nullptr, nullptr);
            if (connection < 0)
                return;
            char buffer[1024];
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got > 0)
                m_firstLine.assign(buffer, std::string(buffer, got).find("\r\n"));
            const char refused[] = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n";
            ::send(connection, refused, sizeof refused - 1, 0);
            ::close(connection);
        });
    }
    // On Linux, shutdown wakes a thread still waiting in accept, so the join ends even if no
    // client came. The socket is closed after the join, when the thread no longer uses it.
    ~SsoProxyStub()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // Call it after the request under test, since it stops the listener. The join orders the
    // thread's write of m_firstLine before this read, so no lock is needed, and a second call
    // returns the same line.
    std::string FirstLine()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        return m_firstLine;
    }

private:
    int m_listener = -1;
    unsigned short m_port = 0;
    std::string m_firstLine;
    std::thread m_thread;
};

// /ip would return a usable address, so the empty result together with the untouched route shows
// that a refusing proxy is not bypassed.
TEST_F(SsoToolsTest, PublicAddressProbeGoesThroughTheProxy)
{
    settings.publicAddressServices = {"https://web.test"};
    jov::cloud::ServiceSettings::SetDefault(settings);
    jov::cloud::sso::CSSOConnection probing(&hub, SsoCredentialText("https://sso.test", "id", "s").c_str());
    server->Route("GET", "/ip", Json(200, "1.2.3.4"));
    SsoProxyStub proxy;
    probing.SetProxy(proxy.Address().c_str());
    EXPECT_EQ(probing.GetExternalIpAddress(), "");
    // The test hosts are pinned to the loopback server, so the tunnel is
    // asked for its address.
    EXPECT_EQ(proxy.FirstLine(), "CONNECT 127.0.0.1:" + std::to_string(server->Port()) + " HTTP/1.1");
    EXPECT_TRUE(RequestsTo("GET", "/ip").empty());
}

class SsoProfileTest : public SsoLoopbackTest
{
};

// The user is asked for as ann@x but stored under the id and user name of the reply. A second load
// asks the server again and replaces the whole record: its reply has no createdDate, so the time
// falls back to 0, and the numeric fax reads as empty.
TEST_F(SsoProfileTest, LoadedProfilesAreCachedByIdAndName)
{
    std::atomic<int> calls{0};
    server->Route("GET", "/v1/users/ann%40x", [&calls](const LoggedRequest&) {
        return Json(200, calls++ == 0 ? R"({"id":"u1","username":"ann","firstname":"Ann","createdDate":"2021-03-04T05:06:07Z"})"
                                      : R"({"id":"u1","username":"ann","firstname":"Anna","fax":7})");
    });
    ASSERT_TRUE(connection->LoadUser(u"ann@x"));
    ASSERT_TRUE(connection->LoadUser(u"ann@x"));
    UserProfileInfo profile;
    ASSERT_TRUE(connection->GetUserByName(u"ann", profile));
    EXPECT_EQ(profile.firstName, u"Anna");
    EXPECT_EQ(profile.fax, u"");
    EXPECT_EQ(profile.createdTime, 0);

    connection->ClearCache();
    EXPECT_FALSE(connection->GetUserByName(u"ann", profile));
    EXPECT_FALSE(connection->GetUser(u"u1", profile));

    server->Route("GET", "/v1/users/nameless", Json(200, R"({"id":"u2"})"));
    // An object without a user name throws and stores nothing, while a reply that is not an object
    // only returns false.
    EXPECT_THROW(connection->LoadUser(u"nameless"), std::runtime_error);
    EXPECT_FALSE(connection->GetUser(u"u2", profile));
    server->Route("GET", "/v1/users/listed", Json(200, "[]"));
    EXPECT_FALSE(connection->LoadUser(u"listed"));
}

// The id comes from a first request for the current user and is encoded into the path. If that
// reply has no id, no PUT follows, so the count stays at 1.
TEST_F(SsoProfileTest, ChangePasswordPutsOnlyThePasswordToTheCurrentId)
{
    server->Route("GET", "/v1/users/current", Json(200, R"({"id":"u 1","username":"ann"})"));
    server->Route("PUT", "/v1/users/u%201", Json(200, "{}"));
    EXPECT_TRUE(connection->ChangePassword(u"n\"ew"));
    const auto puts = RequestsTo("PUT", "/v1/users/u%201");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].body, R"({"password":"n\"ew"})");

    server->Route("GET", "/v1/users/current", Json(200, R"({"username":"ann"})"));
    EXPECT_FALSE(connection->ChangePassword(u"x"));
    EXPECT_EQ(RequestsTo("PUT", "/v1/users/u%201").size(), 1u);
}

// A 200 is not enough: deletion counts as done with 204. The request goes out with force=true.
TEST_F(SsoProfileTest, DeleteCurrentUserWantsNoContent)
{
    server->Route("DELETE", "/v1/users/current", Reply(200));
    EXPECT_FALSE(connection->DeleteCurrentUser());
    server->Route("DELETE", "/v1/users/current", Reply(204));
    EXPECT_TRUE(connection->DeleteCurrentUser());
    EXPECT_EQ(server->Requests().back().target, "/v1/users/current?force=true");
}

} // namespace
} // namespace oesdk_test
