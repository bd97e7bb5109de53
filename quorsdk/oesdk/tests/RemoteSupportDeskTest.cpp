// Remote support of a paired device: the desk lease, the signed directory
// search page by page and the address of the support page.
#include "Veyra2TestSupport.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace oesdk_test {
namespace {

std::string DeskTestHmacHex(const std::string& key, const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), digest, &size);
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < size; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

std::string DeskTestBase64(const std::string& bytes)
{
    std::string text(jov::base64EncodedSize(bytes.size()), '\0');
    jov::base64Encode(bytes.data(), bytes.size(), text.data(), text.size());
    text.resize(text.find('\0'));
    return text;
}

std::string PairingsPage(const std::string& values, int nextIndex = -1)
{
    return R"({"values":[)" + values + "]" + (nextIndex >= 0 ? R"(,"next_index":)" + std::to_string(nextIndex) : "") + "}";
}

std::string Pairing(const std::string& uuid, const std::string& device)
{
    return R"({"uuid":")" + uuid + R"(","client":{"external_ids":{"JOV_DID_FP":")" + device + R"("}}})";
}

class RemoteSupportDeskTest : public Veyra2LoopbackTest
{
protected:
    bool SelectDeskSite()
    {
        if (!SelectSiteOne())
            return false;
        auto settings = Object().SiteClient().GetServiceSettings();
        settings.supportDirectory = "https://web.test";
        Object().SiteClient().SetServiceSettings(settings);
        return true;
    }

    void RouteLease(const std::string& desk, std::int64_t expires)
    {
        server->Route("POST", "/remote_support/v1/site/site-1/desk_lease",
                      Json(200, R"({"uuid":")" + desk + R"(","cred":"cred-1","secret":"s3cret","rsdirectory_url":"x",)"
                                R"("expires":)" + std::to_string(expires) + "}"));
    }

    std::vector<LoggedRequest> DirectoryRequests(const std::string& desk = "desk-1")
    {
        std::vector<LoggedRequest> found;
        for (const auto& request : server->Requests())
            if (request.target.rfind("/v1/support_desks/" + desk + "/pairings", 0) == 0)
                found.push_back(request);
        return found;
    }
};

TEST_F(RemoteSupportDeskTest, TheSignedTextEndsWithTheEmptyBodysDigest)
{
    const std::string text = jov::cloud::vr2::DeskSignedText("cred", "/v1/support_desks/d/pairings",
                                                              "fetch_size=100&first_index=0", "Thu, 01 Jan 1970 00:00:00 GMT");
    EXPECT_EQ(text, "cred\nGET\n/v1/support_desks/d/pairings\nfetch_size=100&first_index=0\n"
                    "Date: Thu, 01 Jan 1970 00:00:00 GMT\nContent-MD5: 1B2M2Y8AsgTpgAmY7PhCfg==\n\n");
}

TEST_F(RemoteSupportDeskTest, ADeviceOnTheSecondPageGivesTheControlPage)
{
    ASSERT_TRUE(SelectDeskSite());
    RouteLease("desk-1", Now + 7200);
    server->Route("GET", "/v1/support_desks/desk-1/pairings", [](const LoggedRequest& request) {
        if (request.target.find("first_index=0") != std::string::npos)
            return Json(200, PairingsPage(Pairing("p1", "other") + R"(,{"uuid":"p0"})", 40));
        return Json(200, PairingsPage(Pairing("p2", "device-7")));
    });
    const std::u16string address = Sites().LeaseRemoteSupportDesk(u"device-7", false);
    const std::string expectedContext = R"({"deskType":"site", "identifier" : "site-1", "jwt" : [")" +
                                        jov::cloud::ToUtf8(Object().GetJwt()) +
                                        R"("] , "apiUrl" : "https://eu-api.test:443"})";
    EXPECT_EQ(jov::cloud::ToUtf8(address), "https://support.test/desk?uuid=desk-1&pairing=p2&facility=vnc.control&context=" +
                                               DeskTestBase64(expectedContext));
    const auto requests = DirectoryRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/v1/support_desks/desk-1/pairings?fetch_size=100&first_index=0");
    EXPECT_EQ(requests[1].target, "/v1/support_desks/desk-1/pairings?fetch_size=100&first_index=40");
    // Exactly the three signed headers: nothing of the session.
    const LoggedRequest& first = requests[0];
    EXPECT_EQ(first.Header("Content-MD5"), "1B2M2Y8AsgTpgAmY7PhCfg==");
    EXPECT_EQ(first.HeaderCount("Cookie"), 0u);
    EXPECT_EQ(first.HeaderCount("Authorization"), 1u);
    const std::string date = first.Header("X-Date");
    EXPECT_EQ(date, "Tue, 14 Nov 2023 22:13:20 GMT");
    const std::string expected = "Bearer " + DeskTestBase64("cred-1") + "." +
                                 DeskTestHmacHex("s3cret", jov::cloud::vr2::DeskSignedText(
                                                               "cred-1", "/v1/support_desks/desk-1/pairings",
                                                               "fetch_size=100&first_index=0", date));
    EXPECT_EQ(first.Header("Authorization"), expected);
    for (const auto& [name, value] : first.headers) {
        static const std::set<std::string> allowed = {"host", "accept", "accept-encoding", "user-agent", "x-date",
                                                      "content-md5", "authorization"};
        std::string lower = name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(allowed.count(lower)) << name << ": " << value;
    }

    EXPECT_NE(jov::cloud::ToUtf8(Sites().LeaseRemoteSupportDesk(u"device-7", true)).find("&facility=vnc.view&"),
              std::string::npos);
}

TEST_F(RemoteSupportDeskTest, AnUnpairedDeviceGivesNothingAndLeavesTheSessionAsItWas)
{
    ASSERT_TRUE(SelectDeskSite());
    RouteLease("desk-1", Now + 7200);
    server->Route("GET", "/v1/support_desks/desk-1/pairings",
                  Json(200, PairingsPage(Pairing("p1", "other") + R"(,{"uuid":"p9","client":{}})")));
    EXPECT_EQ(Sites().LeaseRemoteSupportDesk(u"device-7", false), u"");
    EXPECT_EQ(DirectoryRequests().size(), 1u);
    // Site requests still carry the session's headers, as the lease did.
    std::vector<std::pair<std::string, std::string>> leaseHeaders;
    for (const auto& request : server->Requests())
        if (request.target == "/remote_support/v1/site/site-1/desk_lease")
            leaseHeaders = request.headers;
    server->Route("GET", "/rdm/v1/site/site-1/domain/veyra/head/c2l0ZQ", Json(200, R"({"_id":"site"})"));
    server->ClearRequests();
    ASSERT_TRUE(Sites().LoadSiteRecord());
    LoggedRequest after;
    for (const auto& request : server->Requests())
        if (request.target == "/rdm/v1/site/site-1/domain/veyra/head/c2l0ZQ")
            after = request;
    ASSERT_FALSE(after.headers.empty());
    for (const auto& [name, value] : leaseHeaders)
        if (name != "Content-Type" && name != "Content-Length" && name != "Accept")
            EXPECT_EQ(after.Header(name), value) << name;
    EXPECT_EQ(after.HeaderCount("X-Date"), 0u);
}

TEST_F(RemoteSupportDeskTest, ALeaseIsKeptUntilAnHourBeforeItExpires)
{
    ASSERT_TRUE(SelectDeskSite());
    server->Route("GET", "/v1/support_desks/desk-1/pairings", Json(200, PairingsPage(Pairing("p1", "dev"))));
    server->Route("GET", "/v1/support_desks/desk-2/pairings", Json(200, PairingsPage(Pairing("p2", "dev"))));
    RouteLease("desk-1", Now + 7200);
    EXPECT_NE(jov::cloud::ToUtf8(Sites().LeaseRemoteSupportDesk(u"dev", true)).find("uuid=desk-1&"), std::string::npos);
    RouteLease("desk-2", Now + 9000);
    EXPECT_NE(jov::cloud::ToUtf8(Sites().LeaseRemoteSupportDesk(u"dev", true)).find("uuid=desk-1&"), std::string::npos);
    RouteAccount(Veyra2TeamToken(Now + 20000));
    clockSeconds = Now + 7200 - 1800;   // thirty minutes before the first lease ends
    EXPECT_NE(jov::cloud::ToUtf8(Sites().LeaseRemoteSupportDesk(u"dev", true)).find("uuid=desk-2&"), std::string::npos);
    // A failed lease request gives nothing.
    server->Route("POST", "/remote_support/v1/site/site-1/desk_lease", Json(500, "{}"));
    EXPECT_EQ(Sites().LeaseRemoteSupportDesk(u"dev", true), u"");
}

} // namespace
} // namespace oesdk_test
