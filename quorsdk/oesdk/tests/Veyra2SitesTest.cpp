// The site API frame: the site list, the current site, the owner's sites,
// the machine tables and the site threads.
#include "Veyra2TestSupport.h"
#include "vr2/RestCall.h"

#include <gtest/gtest.h>

namespace oesdk_test {
namespace {

using jov::cloud::vr2::MachineState;
using jov::cloud::vr2::MachineTransform;
using jov::cloud::vr2::SiteInfo;

class Veyra2SitesTest : public Veyra2LoopbackTest
{
protected:
    void LoadSites(const std::string& body)
    {
        server->Route("GET", "/siteowner/v1/owners/owner-1/sites", Json(200, body));
        Object().LoadOwnerSites(u"owner-1");
    }
};

TEST_F(Veyra2SitesTest, WithoutACurrentSiteRequestsGoToTheFirstRegion)
{
    EXPECT_FALSE(Sites().HasCurrentSite());
    EXPECT_EQ(Sites().GetCurrentSiteId(), u"");
    EXPECT_EQ(Sites().GetCurrentDataCentre(), "ap");
    EXPECT_EQ(Sites().GetSiteDataCentre(u"nowhere"), "");
    const SiteInfo unknown = Sites().GetSite(u"nowhere");
    EXPECT_TRUE(unknown.identifier.empty());
    EXPECT_EQ(unknown.dataCentre, SiteInfo::Ap);
}

TEST_F(Veyra2SitesTest, OwnerSitesAreReadWithTheirRegionsAndTheLaterOfTwoWins)
{
    ASSERT_TRUE(SelectAccount());
    LoadSites(R"({"items":[)"
              R"({"identifier":"s-ap","dc":"ap","region":"medium","name":"A","uuid":"u1","owner_email":"o@x",)"
              R"("create_timestamp_ms":5,"modify_timestamp_ms":6,"archived":true,"etag":"e","rdm_name":"r",)"
              R"("rdm_marker":{"lat":1.5,"lon":-2.5},"rdm_timezone":"Europe/Oslo"},)"
              R"({"identifier":"s-eu","dc":"eu"},)"
              R"({"identifier":"s-xx","dc":"xx"},)"
              R"({"identifier":"s-none","name":"first"},)"
              R"({"identifier":"s-none","name":"second"},)"
              R"({"name":"no identifier"}]})");
    const auto sites = Sites().GetSites();
    ASSERT_EQ(sites.size(), 4u);
    const SiteInfo& a = sites.at(u"s-ap");
    EXPECT_EQ(a.dataCentre, SiteInfo::Ap);
    EXPECT_EQ(a.sizeClass, SiteInfo::Medium);
    EXPECT_EQ(a.uuid, u"u1");
    EXPECT_EQ(a.ownerEmail, u"o@x");
    EXPECT_EQ(a.createTime, 5);
    EXPECT_EQ(a.modifyTime, 6);
    EXPECT_TRUE(a.archived);
    EXPECT_EQ(a.etag, u"e");
    EXPECT_EQ(a.rdmName, u"r");
    EXPECT_DOUBLE_EQ(a.markerLatitude, 1.5);
    EXPECT_DOUBLE_EQ(a.markerLongitude, -2.5);
    EXPECT_EQ(a.rdmTimeZone, u"Europe/Oslo");
    EXPECT_EQ(Sites().GetSiteDataCentre(u"s-eu"), "eu");
    EXPECT_EQ(Sites().GetSiteDataCentre(u"s-xx"), "us");
    EXPECT_EQ(Sites().GetSiteDataCentre(u"s-none"), "us");
    EXPECT_EQ(sites.at(u"s-none").name, u"second");
    EXPECT_EQ(sites.at(u"s-none").sizeClass, SiteInfo::Large);

    // A failed list keeps the sites; an answer without "items" empties them.
    server->Route("GET", "/siteowner/v1/owners/owner-1/sites", Json(500, "{}"));
    Object().LoadOwnerSites(u"owner-1");
    EXPECT_EQ(Sites().GetSites().size(), 4u);
    LoadSites("not json");
    EXPECT_EQ(Sites().GetSites().size(), 4u);
    LoadSites("{}");
    EXPECT_TRUE(Sites().GetSites().empty());
}

TEST_F(Veyra2SitesTest, OwnerSitesNeedATeamToken)
{
    server->Route("GET", "/siteowner/v1/owners/owner-1/sites", Json(200, R"({"items":[{"identifier":"s"}]})"));
    Object().LoadOwnerSites(u"owner-1");
    EXPECT_TRUE(Sites().GetSites().empty());
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(Veyra2SitesTest, ASuccessNeedsAStatusOfSuccessAndAJsonBody)
{
    struct SucceededCase
    {
        int status;
        const char* body;
        bool succeeded;
    };
    const SucceededCase cases[] = {
        {200, "{}", true}, {201, "[]", true}, {207, "{\"a\":1}", true},
        {204, "", false},  {203, "{}", false}, {200, "nope", false},
    };
    for (const auto& c : cases) {
        server->Route("POST", "/echo", Json(c.status, c.body));
        jov::cloud::RestCall call("/%s", "echo");
        call.request.SetObject();
        EXPECT_EQ(call.PostJson(Object().SiteClient()), c.succeeded) << c.status << " " << c.body;
        EXPECT_EQ(call.Succeeded(), c.succeeded);
    }
    server->Route("PUT", "/echo", Json(200, "{}"));
    jov::cloud::RestCall put("/%s", "echo");
    put.request.SetObject();
    EXPECT_TRUE(put.PutJson(Object().SiteClient()));
    EXPECT_EQ(RequestsTo("PUT", "/echo").back().body, "{}");
}

TEST_F(Veyra2SitesTest, MachineTablesAnswerWhatTheLiveUpdatesStored)
{
    std::set<std::u16string> keys{u"stale"};
    EXPECT_FALSE(Sites().GetMachineStates(keys));
    EXPECT_TRUE(keys.empty());
    MachineState state;
    state.name = u"untouched";
    EXPECT_FALSE(Sites().GetMachineState(u"m1", state));
    EXPECT_FALSE(Sites().GetDeviceMachineState(u"d1", state, 0));
    MachineTransform transform;
    EXPECT_FALSE(Sites().GetMachineTransform(u"m1", transform));
    EXPECT_EQ(state.name, u"untouched");

    MachineState stored;
    stored.urn = u"m1";
    stored.at = 1000;
    stored.deviceKey = u"d1";
    stored.secondDeviceKey = u"d2";
    stored.name = u"Dozer";
    Object().StoreMachineState(u"m1", stored);
    MachineTransform position;
    position.urn = u"m1";
    position.x = 3.0;
    position.yaw = 0.5;
    Object().StoreMachineTransform(u"m1", position);

    EXPECT_TRUE(Sites().GetMachineStates(keys));
    EXPECT_EQ(keys, (std::set<std::u16string>{u"m1"}));
    ASSERT_TRUE(Sites().GetDeviceMachineState(u"d2", state, 99));
    EXPECT_EQ(state.name, u"Dozer");
    ASSERT_TRUE(Sites().GetMachineTransform(u"m1", transform));
    EXPECT_DOUBLE_EQ(transform.x, 3.0);
    EXPECT_DOUBLE_EQ(transform.yaw, 0.5);

    EXPECT_TRUE(Sites().UnsubscribeLiveModel());
    EXPECT_FALSE(Sites().GetMachineStates(keys));
    EXPECT_FALSE(Sites().GetMachineTransform(u"m1", transform));
}

class ExpiredDeviceRecorder : public jov::cloud::vr2::IMachineExpireNotification
{
public:
    void OnNotification(const std::u16string& text) override
    {
        std::lock_guard lock(m_mutex);
        devices.push_back(text);
    }
    std::vector<std::u16string> Devices()
    {
        std::lock_guard lock(m_mutex);
        return devices;
    }
    std::vector<std::u16string> devices;

private:
    std::mutex m_mutex;
};

TEST_F(Veyra2SitesTest, MachinesMoreThanFiveMinutesBehindExpire)
{
    ExpiredDeviceRecorder expired;
    sdk->Subscribe(&expired);
    const std::int64_t now = 13300000000000;
    for (const auto& [key, age] : {std::pair{u"old", 300001}, std::pair{u"edge", 300000}}) {
        MachineState state;
        state.at = now - age;
        state.deviceKey = std::u16string(key) + u"-1";
        state.secondDeviceKey = std::u16string(key) + u"-2";
        Object().StoreMachineState(key, state);
        Object().StoreMachineTransform(key, MachineTransform{});
    }
    Object().ExpireMachines(now);
    std::set<std::u16string> keys;
    Sites().GetMachineStates(keys);
    EXPECT_EQ(keys, (std::set<std::u16string>{u"edge"}));
    MachineState state;
    EXPECT_FALSE(Sites().GetDeviceMachineState(u"old-1", state, 0));
    EXPECT_TRUE(Sites().GetDeviceMachineState(u"edge-1", state, 0));
    MachineTransform transform;
    EXPECT_FALSE(Sites().GetMachineTransform(u"old", transform));
    EXPECT_EQ(expired.Devices(), (std::vector<std::u16string>{u"old-2"}));

    // The report thread runs the same check on its first round.
    Object().SetLiveClock([now] { return now + 1; });
    ASSERT_TRUE(Sites().StartLongTermReport());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (expired.Devices().size() < 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(expired.Devices(), (std::vector<std::u16string>{u"old-2", u"edge-2"}));
    EXPECT_TRUE(Sites().StopLongTermReport());
    sdk->Unsubscribe(&expired);
}

TEST_F(Veyra2SitesTest, ReleasingTheConnectionStopsARunningReportThread)
{
    ASSERT_TRUE(Sites().StartLongTermReport());
    ASSERT_TRUE(Sites().StartLongTermReport());
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(jov::cloud::vr2::ReleaseConnection(&sdk));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

TEST_F(Veyra2SitesTest, QueuedTransfersAnswerACommandNumberAtOnce)
{
    const std::uint32_t download = Sites().DownloadFileAsync(u"f", scratch.Path("f.bin"), true, 3, false);
    const std::uint32_t upload =
        Sites().UploadFileWithProgressAsync(false, u"p", u"i", scratch.Path("f.bin"), u"f", false, 4, true);
    EXPECT_NE(download, 0u);
    EXPECT_NE(upload, 0u);
    EXPECT_NE(download, upload);
    EXPECT_EQ(sdk->GetCommandState(download), jov::cloud::CRPCAsyncQueue::Queued);
    EXPECT_TRUE(sdk->CancelCommand(download));
    EXPECT_TRUE(sdk->CancelCommand(upload));
}

TEST_F(Veyra2SitesTest, SlotsStillToComeAnswerTheirFailureValues)
{
    EXPECT_FALSE(Sites().SubscribeLiveModel());
    EXPECT_TRUE(Sites().StopLiveView());
    EXPECT_TRUE(Sites().GetLastTransferError().empty());
    EXPECT_FALSE(Sites().GetSiteRecord());
    EXPECT_FALSE(Sites().GetObject(u"vr::site", u"site"));
    EXPECT_TRUE(Sites().GetLongTermReportList().reports.empty());
    jov::cloud::vr2::RecordList records;
    EXPECT_EQ(Sites().FindObjects(u"vr::material", records, u"", false), 0);
    EXPECT_TRUE(server->Requests().empty());
}

} // namespace
} // namespace oesdk_test
