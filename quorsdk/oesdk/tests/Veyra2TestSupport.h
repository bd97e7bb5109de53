#pragma once
// A connection object on a loopback service: the single sign-on at
// "https://sso.test", the web address "https://web.test" and the API
// address "https://api.test", with its regional hosts, all on one server.

#include "SsoTestSupport.h"
#include "jovtext/jov_base64.h"
#include "vr2/Veyra2Connection.h"
#include "vr2/Veyra2SDK_SSO.h"

#include <rapidjson/document.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace oesdk_test {

// Records every connection state it is told.
class Veyra2StateRecorder : public jov::cloud::vr2::IServerConnectionNotification
{
public:
    void OnNotification(const jov::cloud::vr2::ConnectionState& state) override
    {
        std::lock_guard lock(m_mutex);
        states.push_back(state);
    }
    std::vector<int> Codes()
    {
        std::lock_guard lock(m_mutex);
        std::vector<int> codes;
        for (const auto& state : states)
            codes.push_back(state.code);
        return codes;
    }
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        states.clear();
    }
    std::vector<jov::cloud::vr2::ConnectionState> states;

private:
    std::mutex m_mutex;
};

// base64url without padding.
inline std::string Veyra2Base64Url(const std::string& bytes)
{
    std::string text(jov::base64EncodedSize(bytes.size()), '\0');
    jov::base64Encode(bytes.data(), bytes.size(), text.data(), text.size());
    text.resize(text.find('\0'));
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    for (char& c : text) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return text;
}

// The record text that a site event body carries in "data_b64"; empty for
// any other body.
inline std::string Veyra2EventRecord(const std::string& body)
{
    rapidjson::Document document;
    document.Parse(body.c_str());
    if (!document.IsObject() || !document.HasMember("data_b64") || document.MemberCount() != 1)
        return {};
    std::vector<std::uint8_t> bytes;
    if (!jov::base64Decode(document["data_b64"].GetString(), bytes))
        return {};
    return std::string(bytes.begin(), bytes.end());
}

// An unsigned test token whose claims carry "exp" (seconds since 1970).
inline std::string Veyra2TeamToken(std::int64_t exp, const std::string& subject = "team-user")
{
    return Veyra2Base64Url(R"({"alg":"none","typ":"JWT"})") + "." +
           Veyra2Base64Url(R"({"sub":")" + subject + R"(","scp":"sites","exp":)" + std::to_string(exp) + "}") + ".";
}

class Veyra2LoopbackTest : public SsoLoopbackTest
{
protected:
    static constexpr std::int64_t Now = 1700000000;

    void SetUp() override
    {
        SsoLoopbackTest::SetUp();
        ASSERT_TRUE(jov::cloud::vr2::CreateConnectionSSO(&sdk, "https://api.test", "https://web.test",
                                                         "https://support.test/desk",
                                                         SsoCredentialText("https://sso.test", ClientId, ClientSecret).c_str()));
        sdk->Subscribe(&events);
        sdk->Subscribe(&stateRecorder);
        Object().SetClock([this] { return clockSeconds.load(); });
    }

    void TearDown() override
    {
        jov::cloud::vr2::ReleaseConnection(&sdk);
        SsoLoopbackTest::TearDown();
    }

    jov::cloud::vr2::CVeyra2SDK_SSO& Object() { return *dynamic_cast<jov::cloud::vr2::CVeyra2SDK_SSO*>(sdk); }
    jov::cloud::vr2::IVeyra2API& Api() { return *sdk; }
    jov::cloud::vr2::IVeyra2Sites& Sites() { return *sdk; }

    // The routes of a sign-on that succeeds with the given teams.
    void RouteSignOn(const std::string& teams = R"([{"id":"b","name":"Bee"},{"id":"a","name":"Ay"},{"id":"c","name":"Cee"}])",
                     const std::string& exchange = R"({"access_token":"site-token"})")
    {
        server->Route("GET", "/v1/sites", Json(200, R"([{"clientId":"veyra-client","id":"s","name":"Veyra"}])"));
        server->Route("POST", "/oauth2/tokentransfer", Json(200, R"({"authorization_code":"transfer-code"})"));
        server->Route("GET", "/v1/teams", Json(200, teams));
        server->Route("POST", "/v1/oauth/transfer/access_token", Json(200, exchange));
    }

    bool WaitIdle()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Api().IsBusy()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    bool SignOn()
    {
        RouteSignOn();
        return sdk->Connect(0, 0) != 0 && WaitIdle() && Api().IsConnected();
    }

    // The team token and owner sites of account "a".
    void RouteAccount(const std::string& token, const std::string& owner = "owner-1",
                      const std::string& sites = R"({"items":[{"identifier":"site-1","name":"One","dc":"eu"}]})")
    {
        server->Route("POST", "/v1/teams/a/jwt",
                      Json(200, R"({"owner_uuid":")" + owner + R"(","jwt":[")" + token + R"("]})"));
        server->Route("GET", "/siteowner/v1/owners/" + owner + "/sites", Json(200, sites));
    }

    bool SelectAccount(std::int64_t expiry = Now + 7200)
    {
        RouteAccount(Veyra2TeamToken(expiry));
        return SignOn() && Api().SetAccount(u"a");
    }

    // Account "a" with its site "site-1" (data centre "eu") selected and the
    // request log emptied.
    bool SelectSiteOne()
    {
        if (!SelectAccount())
            return false;
        server->Route("GET", "/rdm/v1/site/site-1/domain/veyra/head/c2l0ZQ", Json(200, R"({"_id":"site"})"));
        if (!Api().SetSite(u"site-1"))
            return false;
        // Choosing a site opens the live-model socket towards this server; its
        // reconnects would reach the request log at any moment.
        Sites().UnsubscribeLiveModel();
        server->ClearRequests();
        return true;
    }

    // Whether a line of the connection's log holds the text.
    bool ConnectionLogHas(const std::string& part)
    {
        for (const auto& text : events.LogTexts())
            if (jov::cloud::ToUtf8(text).find(part) != std::string::npos)
                return true;
        return false;
    }

    std::size_t CountRequests(const std::string& method, const std::string& path)
    {
        std::size_t count = 0;
        for (const auto& request : server->Requests()) {
            const std::string target = request.target.substr(0, request.target.find('?'));
            if (request.method == method && target == path)
                ++count;
        }
        return count;
    }

    jov::cloud::vr2::IVeyra2ConnectionSSO* sdk = nullptr;
    RecordingSubscriber events;
    Veyra2StateRecorder stateRecorder;
    std::atomic<std::int64_t> clockSeconds{Now};
};

} // namespace oesdk_test
