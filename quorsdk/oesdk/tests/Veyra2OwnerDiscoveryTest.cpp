// Registering site owners and finding discoverable sites.
#include "Veyra2TestSupport.h"

#include <gtest/gtest.h>

namespace oesdk_test {
namespace {

using jov::cloud::vr2::DiscoveredSite;
using jov::cloud::vr2::DiscoveredSiteConfig;
using jov::cloud::vr2::SiteOwner;

class Veyra2OwnerDiscoveryTest : public Veyra2LoopbackTest
{
protected:
    jov::cloud::vr2::IVeyra2Owner& Owners() { return *sdk; }
    jov::cloud::vr2::IVeyra2SiteDiscovery& Discovery() { return *sdk; }
};

TEST_F(Veyra2OwnerDiscoveryTest, OwnersAreCreatedOnlyWithATeamAndOnlySuccessStatusesCount)
{
    const SiteOwner owner{u"legal-1", u"owner-9", u""};
    EXPECT_FALSE(Owners().CreateOwner(owner));
    EXPECT_TRUE(server->Requests().empty());

    ASSERT_TRUE(SelectAccount());
    for (const auto& [status, created] : {std::pair{201, true}, std::pair{200, true}, std::pair{203, false},
                                          std::pair{206, false}, std::pair{400, false}}) {
        server->Route("POST", "/siteowner/v1/owners", Json(status, "{}"));
        EXPECT_EQ(Owners().CreateOwner(owner), created) << status;
    }
    const auto posts = RequestsTo("POST", "/siteowner/v1/owners");
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts[0].body, R"({"owner_email":"","owner_uuid":"owner-9","legal_entity_uuid":"legal-1"})");
    EXPECT_EQ(posts[0].Header("Host"), "api.test");
    EXPECT_EQ(posts[0].Header("Content-Type").rfind("application/json", 0), 0u);
    EXPECT_FALSE(posts[0].Header("X-Quorvane-Auth").empty());
}

TEST_F(Veyra2OwnerDiscoveryTest, SitesNearAPlaceAreListedInTheirOrder)
{
    struct LocationCase
    {
        const char* name;
        const char* body;
        std::size_t sites;
    };
    const LocationCase cases[] = {
        {"empty array", "[]", 0},
        {"one object", R"({"name":"Only"})", 1},
        {"two", R"([{"name":"A"},{"name":"B"}])", 2},
        {"a text", R"("nothing")", 0},
    };
    for (const auto& c : cases) {
        server->Route("GET", "/discovery/v1/refs", Json(200, c.body));
        std::vector<DiscoveredSite> sites(5);
        EXPECT_TRUE(Discovery().DiscoverByLocation(-27.5, 153.25, sites)) << c.name;
        EXPECT_EQ(sites.size(), c.sites) << c.name;
    }
    const auto requests = server->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().target, "/discovery/v1/refs?latitude=-27.5&longitude=153.25");
    EXPECT_TRUE(requests.back().Header("X-Quorvane-Auth").empty());

    server->Route("GET", "/discovery/v1/refs", Json(500, "[]"));
    std::vector<DiscoveredSite> kept(2);
    EXPECT_FALSE(Discovery().DiscoverByLocation(1, 2, kept));
    EXPECT_EQ(kept.size(), 2u);
}

TEST_F(Veyra2OwnerDiscoveryTest, ASiteRecordIsReadMemberByMember)
{
    server->Route("GET", "/discovery/v1/refs",
                  Json(200, R"([{"name":"N","owner_name":"O","site_identifier_ref":"R",)"
                            R"("contact":{"name":"C","email":"e@x"},"marker":{"lat":1.25,"lon":2.5},)"
                            R"("boundary":[[{"lat":1,"lon":2},{"lat":3,"lon":4}],{"lat":5,"lon":6}],)"
                            R"("status":"Active","visibility":"Discoverable",)"
                            R"("create_timestamp_ms":11,"modify_timestamp_ms":12},)"
                            R"({"status":"active","visibility":"discoverable"}])"));
    std::vector<DiscoveredSite> sites;
    ASSERT_TRUE(Discovery().DiscoverByLocation(0, 0, sites));
    ASSERT_EQ(sites.size(), 2u);
    const DiscoveredSite& site = sites[0];
    EXPECT_EQ(site.name, u"N");
    EXPECT_EQ(site.ownerName, u"O");
    EXPECT_EQ(site.reference, u"R");
    EXPECT_EQ(site.contactName, u"C");
    EXPECT_EQ(site.contactEmail, u"e@x");
    EXPECT_EQ(site.contactPhone, u"");
    EXPECT_DOUBLE_EQ(site.latitude, 1.25);
    EXPECT_DOUBLE_EQ(site.longitude, 2.5);
    ASSERT_EQ(site.boundary.size(), 2u);
    EXPECT_EQ(site.boundary[0], (DiscoveredSite::Ring{{1, 2}, {3, 4}}));
    EXPECT_EQ(site.boundary[1], (DiscoveredSite::Ring{{5, 6}}));
    EXPECT_TRUE(site.active);
    EXPECT_TRUE(site.discoverable);
    EXPECT_EQ(site.created, 11);
    EXPECT_EQ(site.modified, 12);
    EXPECT_FALSE(sites[1].active);
    EXPECT_FALSE(sites[1].discoverable);

    server->Route("GET", "/discovery/v1/refs", Json(200, R"([{"boundary":[[{"lat":1}]]}])"));
    EXPECT_THROW(Discovery().DiscoverByLocation(0, 0, sites), std::runtime_error);
}

TEST_F(Veyra2OwnerDiscoveryTest, ASiteByReferenceCarriesItsFirstTokenAndKeepsThePinOutOfTheLog)
{
    server->Route("GET", "/discovery/v1/sites/byref/ref%201",
                  Json(200, R"({"auth":["first-secret-token","second"],)"
                            R"("site_config":{"algorithm":"ES256","document_b64":"ZG9j","signature_b64":"c2ln"},)"
                            R"("site_ref":{"name":"Found"}})"));
    std::u16string token;
    DiscoveredSiteConfig config;
    DiscoveredSite site;
    site.latitude = 9;
    site.boundary = {{{1, 1}}};
    site.contactName = u"old";
    ASSERT_TRUE(Discovery().DiscoverByReference(u"ref 1", u"a&b", u"device=7", token, config, site));
    EXPECT_EQ(token, u"first-secret-token");
    EXPECT_EQ(config.algorithm, u"ES256");
    EXPECT_EQ(config.documentB64, u"ZG9j");
    EXPECT_EQ(config.signatureB64, u"c2ln");
    EXPECT_EQ(site.name, u"Found");
    EXPECT_DOUBLE_EQ(site.latitude, 0);
    EXPECT_TRUE(site.boundary.empty());
    EXPECT_TRUE(site.contactName.empty());

    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/discovery/v1/sites/byref/ref%201?pin=a%26b&device_id=device%3D7");
    const std::string log = AllLogText() + [this] {
        std::string text;
        for (const auto& line : events.LogTexts())
            text += jov::cloud::ToUtf8(line) + "\n";
        return text;
    }();
    EXPECT_NE(log.find("/discovery/v1/sites/byref/"), std::string::npos);
    EXPECT_EQ(log.find("a%26b"), std::string::npos);
    EXPECT_EQ(log.find("first-secret-token"), std::string::npos);
}

TEST_F(Veyra2OwnerDiscoveryTest, ALookUpByReferenceWithoutTokensFindsNothing)
{
    for (const char* body : {R"({"site_config":{},"site_ref":{}})", R"({"auth":[],"site_config":{},"site_ref":{}})",
                             R"({"auth":"x","site_config":{},"site_ref":{}})"}) {
        server->Route("GET", "/discovery/v1/sites/byref/r", Json(200, body));
        std::u16string token = u"kept";
        DiscoveredSiteConfig config;
        DiscoveredSite site;
        site.name = u"kept";
        EXPECT_FALSE(Discovery().DiscoverByReference(u"r", u"1", u"d", token, config, site)) << body;
        EXPECT_EQ(token, u"kept");
        EXPECT_EQ(site.name, u"kept");
    }
    server->Route("GET", "/discovery/v1/sites/byref/r", Json(200, R"({"auth":["t"],"site_ref":{}})"));
    std::u16string token;
    DiscoveredSiteConfig config;
    DiscoveredSite site;
    EXPECT_THROW(Discovery().DiscoverByReference(u"r", u"1", u"d", token, config, site), std::runtime_error);
}

} // namespace
} // namespace oesdk_test
