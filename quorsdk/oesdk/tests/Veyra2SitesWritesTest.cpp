// Records written to a site as events of its event log, site creation and
// the site record event.
#include "Veyra2TestSupport.h"
#include "jovtext/jov_base64.h"
#include "vr2/DesignObjectSet.h"
#include "vr2/Material.h"
#include "vr2/VrSite.h"

#include <boost/make_shared.hpp>
#include <rapidjson/document.h>

#include <gtest/gtest.h>

namespace oesdk_test {
namespace {

using jov::cloud::vr2::DesignObjectSet;
using jov::cloud::vr2::Material;
using jov::cloud::vr2::RecordList;
using jov::cloud::vr2::SiteInfo;
using jov::cloud::vr2::VrSiteContact;
using jov::cloud::vr2::VrSiteMarker;

constexpr char WritesEventsPath[] = "/rdm_log/v1/site/site-1/domain/veyra/events";

rapidjson::Document WritesParse(const std::string& text)
{
    rapidjson::Document document;
    document.Parse(text.c_str());
    return document;
}

class Veyra2SitesWritesTest : public Veyra2LoopbackTest
{
protected:
    void SetUp() override
    {
        Veyra2LoopbackTest::SetUp();
        ASSERT_TRUE(SelectSiteOne());
        server->Route("POST", WritesEventsPath, Json(200, "{}"));
    }

    std::vector<std::string> EventRecords(const std::string& path = WritesEventsPath)
    {
        std::vector<std::string> records;
        for (const auto& request : RequestsTo("POST", path))
            records.push_back(Veyra2EventRecord(request.body));
        return records;
    }
};

TEST_F(Veyra2SitesWritesTest, ARecordIsSavedUnderANewIdAndCachedOnce)
{
    auto material = boost::make_shared<Material>();
    material->name = u"Gravel";
    ASSERT_TRUE(Sites().SaveObjects(material));
    ASSERT_EQ(material->id.size(), 36u);
    EXPECT_EQ(Sites().GetObject(u"vr::material", material->id), material);
    const std::string firstRev(material->rev.begin(), material->rev.end());
    ASSERT_TRUE(Sites().SaveObjects(material));
    EXPECT_NE(std::string(material->rev.begin(), material->rev.end()), firstRev);

    const auto records = EventRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].rfind(R"({"_at": )", 0), 0u) << records[0];
    EXPECT_EQ(std::count(records[0].begin(), records[0].end(), ' '), 1) << records[0];
    const auto first = WritesParse(records[0]);
    const auto second = WritesParse(records[1]);
    ASSERT_TRUE(first.IsObject() && second.IsObject());
    EXPECT_STREQ(first["_rev"].GetString(), firstRev.c_str());
    EXPECT_STRNE(first["_rev"].GetString(), second["_rev"].GetString());
    EXPECT_STREQ(first["_type"].GetString(), "vr::material");
    EXPECT_STREQ(first["name"].GetString(), "Gravel");
    RecordList cached;
    EXPECT_EQ(Sites().FindObjects(u"vr::material", cached, u"", false), 1);
}

TEST_F(Veyra2SitesWritesTest, AFailedWriteLeavesTheCacheAlone)
{
    server->Route("POST", WritesEventsPath, Json(500, "{}"));
    auto material = boost::make_shared<Material>();
    material->name = u"Sand";
    EXPECT_FALSE(Sites().SaveObjects(material));
    EXPECT_FALSE(material->id.empty());
    EXPECT_FALSE(Sites().GetObject(u"vr::material", material->id));
    EXPECT_FALSE(Sites().SaveObjects(nullptr));

    // A saved set whose members are not cached has no children.
    server->Route("POST", WritesEventsPath, Json(200, "{}"));
    auto set = boost::make_shared<DesignObjectSet>();
    set->name = u"Set";
    set->designObjects = {u"missing"};
    ASSERT_TRUE(Sites().SaveObjects(set));
    EXPECT_TRUE(Object().GetChildIds(set->id).empty());
}

TEST_F(Veyra2SitesWritesTest, NamesAreFoundExactly)
{
    EXPECT_FALSE(Sites().FindObjectByName(u"vr::material", u"Gravel"));
    auto material = boost::make_shared<Material>();
    material->id = u"m1";
    material->name = u"Gravel";
    ASSERT_TRUE(Sites().StoreObject(material));
    EXPECT_TRUE(Sites().FindObjectByName(u"vr::material", u"Gravel"));
    EXPECT_FALSE(Sites().FindObjectByName(u"vr::material", u"gravel"));
    EXPECT_FALSE(Sites().FindObjectByName(u"vr::region", u"Gravel"));
}

TEST_F(Veyra2SitesWritesTest, TheSiteRecordEventHoldsWhatIsGiven)
{
    ASSERT_TRUE(Sites().PostSiteEvents(u"site-1", u"North", nullptr, u"Europe/Oslo", nullptr, false));
    VrSiteMarker marker{1.5, -2.25};
    VrSiteContact contact{u"Ann", u"ann@x", u""};
    ASSERT_TRUE(Sites().PostSiteEvents(u"site-1", u"South", &marker, u"UTC", &contact, true));
    const auto records = EventRecords();
    ASSERT_EQ(records.size(), 2u);

    const auto bare = WritesParse(records[0]);
    ASSERT_TRUE(bare.IsObject()) << records[0];
    EXPECT_STREQ(bare["_id"].GetString(), "site");
    EXPECT_STREQ(bare["_type"].GetString(), "vr::site");
    EXPECT_STREQ(bare["name"].GetString(), "North");
    EXPECT_STREQ(bare["timezone"].GetString(), "Europe/Oslo");
    EXPECT_FALSE(bare.HasMember("marker"));
    EXPECT_FALSE(bare.HasMember("units"));
    const auto& discovery = bare["_extra"]["vr::site::site_discovery"];
    EXPECT_FALSE(discovery.HasMember("contact"));
    EXPECT_FALSE(discovery["discoverable"].GetBool());

    const auto full = WritesParse(records[1]);
    ASSERT_TRUE(full.IsObject()) << records[1];
    EXPECT_DOUBLE_EQ(full["marker"]["lat"].GetDouble(), 1.5);
    EXPECT_DOUBLE_EQ(full["marker"]["lon"].GetDouble(), -2.25);
    const auto& given = full["_extra"]["vr::site::site_discovery"];
    EXPECT_STREQ(given["contact"]["name"].GetString(), "Ann");
    EXPECT_STREQ(given["contact"]["phone"].GetString(), "");
    EXPECT_TRUE(given["discoverable"].GetBool());
    EXPECT_TRUE(Sites().GetSites().count(u"site-1"));
}

TEST_F(Veyra2SitesWritesTest, ACreatedSiteIsListedWithWhatItsFirstEventWrote)
{
    const std::string created = R"({"_id":"uuid-9","identifier":"new-site","name":"Made","dc":"us","region":"medium",)"
                                R"("owner_email":"o@x","create_timestamp_ms":11,"modify_timestamp_ms":12,"etag":"e"})";
    server->Route("POST", "/siteowner/v1/owners/owner-1/create_site", Json(200, created));
    const std::string newEvents = "/rdm_log/v1/site/new-site/domain/veyra/events";
    server->Route("POST", newEvents, Json(200, "{}"));
    struct CreateCase
    {
        SiteInfo::DataCentre dataCentre;
        SiteInfo::SizeClass sizeClass;
        const char* dc;
        const char* region;
    };
    const CreateCase cases[] = {
        {SiteInfo::Ap, SiteInfo::Medium, "ap", "medium"},
        {SiteInfo::Eu, SiteInfo::Large, "eu", "large"},
        {static_cast<SiteInfo::DataCentre>(7), static_cast<SiteInfo::SizeClass>(2), "us", "medium"},
    };
    VrSiteMarker marker{3.0, 4.0};
    for (const auto& c : cases) {
        server->ClearRequests();
        SiteInfo entry;
        entry.rdmName = u"before";
        ASSERT_TRUE(Sites().CreateSite(u"uuid-9", u"Made", c.dataCentre, c.sizeClass, &marker, u"UTC", nullptr, true,
                                       entry));
        const auto posts = RequestsTo("POST", "/siteowner/v1/owners/owner-1/create_site");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].body, std::string(R"({"site_uuid":"uuid-9","region":")") + c.region + R"(","dc":")" +
                                     c.dc + R"(","name":"Made"})");
        EXPECT_EQ(posts[0].Header("Host").rfind("us-api.test", 0), 0u);
        const auto events = RequestsTo("POST", newEvents);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].Header("Host").rfind(std::string(c.dc) + "-api.test", 0), 0u);
        EXPECT_EQ(entry.identifier, u"new-site");
        EXPECT_EQ(entry.uuid, u"uuid-9");
        EXPECT_EQ(entry.rdmName, u"Made");
        EXPECT_EQ(entry.rdmTimeZone, u"UTC");
        EXPECT_DOUBLE_EQ(entry.markerLatitude, 3.0);
        EXPECT_EQ(Sites().GetSite(u"new-site").ownerEmail, u"o@x");
    }

    // A failed first event still lists the site, with a zero marker.
    server->Route("POST", newEvents, Json(500, "{}"));
    SiteInfo entry;
    entry.rdmName = u"before";
    EXPECT_TRUE(Sites().CreateSite(u"uuid-9", u"Made", SiteInfo::Eu, SiteInfo::Medium, &marker, u"UTC", nullptr, true,
                                   entry));
    EXPECT_EQ(entry.rdmName, u"before");
    EXPECT_DOUBLE_EQ(Sites().GetSite(u"new-site").markerLatitude, 0.0);

    server->Route("POST", "/siteowner/v1/owners/owner-1/create_site", Json(409, R"({"error":"taken"})"));
    EXPECT_FALSE(Sites().CreateSite(u"uuid-9", u"Made", SiteInfo::Eu, SiteInfo::Medium, nullptr, u"UTC", nullptr, true,
                                    entry));
}

TEST_F(Veyra2SitesWritesTest, WritesNeedATeamToken)
{
    clockSeconds = Now + 8 * 3600;   // the team token has run out
    server->Route("POST", "/v1/teams/a/jwt", Json(500, "{}"));
    server->ClearRequests();
    EXPECT_FALSE(Sites().SaveObjects(boost::make_shared<Material>()));
    EXPECT_FALSE(Sites().PostSiteEvents(u"site-1", u"N", nullptr, u"UTC", nullptr, true));
    SiteInfo entry;
    EXPECT_FALSE(Sites().CreateSite(u"u", u"N", SiteInfo::Eu, SiteInfo::Medium, nullptr, u"UTC", nullptr, true, entry));
    EXPECT_TRUE(RequestsTo("POST", WritesEventsPath).empty());
}

} // namespace
} // namespace oesdk_test
