// Long-term reports of a site: listing page by page, creation, archiving,
// the watch over running reports and the downloads of their results.
#include "JsonTestSupport.h"
#include "Veyra2TestSupport.h"
#include "vr2/LongTermReportList.h"
#include "vr2/VR2Notifications.h"
#include "vr2/VrReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>

namespace oesdk_test {
namespace {

using jov::cloud::vr2::VrReport;

class ReportIdRecorder : public jov::cloud::vr2::IReportNotification
{
public:
    void OnNotification(const std::u16string& id) override
    {
        std::lock_guard lock(m_mutex);
        ids.push_back({id, std::chrono::steady_clock::now()});
    }
    std::vector<std::pair<std::u16string, std::chrono::steady_clock::time_point>> Ids()
    {
        std::lock_guard lock(m_mutex);
        return ids;
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<std::u16string, std::chrono::steady_clock::time_point>> ids;
};

std::string HeightMapReport(const std::string& id, const std::string& status, const std::string& results = "{}")
{
    return R"({"_id":")" + id + R"(","job_type":"rpt::height_map","status":")" + status + R"(","results":)" + results +
           R"(,"params":{"name":"Map","format":"xyz","tileConfig":{"compactor":{}}}})";
}

class LongTermReportsTest : public Veyra2LoopbackTest
{
protected:
    // Site "site-1" (data centre "eu") with the given site record.
    bool SelectSite(const std::string& siteHead = R"({"_id":"site"})")
    {
        if (!SelectAccount())
            return false;
        server->Route("GET", "/rdm/v1/site/site-1/domain/veyra/head/c2l0ZQ", Json(200, siteHead));
        if (!Api().SetSite(u"site-1"))
            return false;
        server->ClearRequests();
        return true;
    }

    std::vector<std::string> Targets(const std::string& prefix)
    {
        std::vector<std::string> targets;
        for (const auto& request : server->Requests())
            if (request.target.rfind(prefix, 0) == 0)
                targets.push_back(request.target);
        return targets;
    }
};

TEST_F(LongTermReportsTest, ListingFollowsNextKeysAndKeepsRunningReportsTwice)
{
    ASSERT_TRUE(SelectSite());
    int calls = 0;
    server->Route("GET", "/reporting/v1/site-1/longterms", [&](const LoggedRequest& request) {
        ++calls;
        if (request.target.find("archived=true") != std::string::npos)
            return Json(200, R"({"items":[)" + HeightMapReport("old", "COMPLETE") + "]}");
        if (request.target.find("first_key=K%2B%2F") != std::string::npos)
            return Json(200, R"({"items":[)" + HeightMapReport("r3", "FAILED") + R"(, 5, {"job_type":"rpt::x"}]})");
        return Json(200, R"({"items":[)" + HeightMapReport("r1", "RUNNING") + "," + HeightMapReport("r2", "COMPLETE") +
                             R"(],"next_key":"K+/"})");
    });
    ASSERT_TRUE(Sites().GetLongTermReports());
    const auto targets = Targets("/reporting/v1/site-1/longterms");
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0], "/reporting/v1/site-1/longterms?order=issued_at&archived=false&fetch_size=100&first_key=");
    EXPECT_EQ(targets[1], "/reporting/v1/site-1/longterms?order=issued_at&archived=false&fetch_size=100&first_key=K%2B%2F");
    EXPECT_NE(targets[2].find("archived=true"), std::string::npos);
    const auto& lists = Sites().GetLongTermReportList();
    std::vector<std::u16string> ids;
    for (const auto& report : lists.reports)
        ids.push_back(report->id);
    EXPECT_EQ(ids, (std::vector<std::u16string>{u"r1", u"r2", u"r3", u"old"}));
    ASSERT_EQ(lists.running.size(), 1u);
    EXPECT_EQ(lists.running.front(), lists.reports.front());

    // Empty answers: nothing listed and false.
    server->Route("GET", "/reporting/v1/site-1/longterms", Json(200, ""));
    EXPECT_FALSE(Sites().GetLongTermReports());
    EXPECT_TRUE(Sites().GetLongTermReportList().reports.empty());
}

TEST_F(LongTermReportsTest, ANextKeyThatRepeatsEndsTheListing)
{
    ASSERT_TRUE(SelectSite());
    server->Route("GET", "/reporting/v1/site-1/longterms", Json(200, R"({"items":[],"next_key":"same"})"));
    ASSERT_TRUE(Sites().GetLongTermReports());
    EXPECT_EQ(Targets("/reporting/v1/site-1/longterms").size(), 4u);   // two pages per archive state
}

TEST_F(LongTermReportsTest, CreatingAndArchivingAReport)
{
    ASSERT_TRUE(SelectSite());
    server->Route("POST", "/reporting/v1/site-1/longterms", Json(200, HeightMapReport("new", "RUNNING")));
    VrReport report;
    ASSERT_TRUE(report.FromJson(*std::make_unique<jov::cloud::json::Document>(ParseJsonOrFail(HeightMapReport("x", "COMPLETE")))));
    ASSERT_TRUE(Sites().CreateLongTermReport(report));
    EXPECT_EQ(report.id, u"new");
    // The watch over running reports may poll the new one at any time, so
    // the creation is found among the requests rather than taken as the last.
    const auto requests = server->Requests();
    const auto created = std::find_if(requests.rbegin(), requests.rend(), [](const auto& request) {
        return request.method == "POST" && request.target == "/reporting/v1/site-1/longterms";
    });
    ASSERT_NE(created, requests.rend());
    const auto& posted = *created;
    EXPECT_EQ(posted.body.find("\"_id\":\"x\""), std::string::npos);
    EXPECT_NE(posted.body.find("\"site_id\":\"site-1\""), std::string::npos);
    EXPECT_EQ(Sites().GetLongTermReportList().running.size(), 1u);

    for (const auto& [archived, action] : {std::pair{false, "archive"}, std::pair{true, "unarchive"}}) {
        server->Route("PUT", std::string("/reporting/v1/site-1/longterms/new/") + action, Json(200, "{}"));
        ASSERT_TRUE(Sites().SetReportArchived(report));
        EXPECT_EQ(report.archived, !archived);
    }
    server->Route("PUT", "/reporting/v1/site-1/longterms/new/archive", Json(500, "{}"));
    EXPECT_FALSE(Sites().SetReportArchived(report));
    EXPECT_FALSE(report.archived);
}

TEST_F(LongTermReportsTest, DownloadsCarryTheLengthUnitsFactorInAnyLocale)
{
    struct FactorCase
    {
        const char* head;
        bool convert;
        const char* factor;
    };
    const FactorCase cases[] = {
        {R"({"_id":"site","units":{"length":{"unit":"feet"}}})", true, "3.280840"},
        {R"({"_id":"site","units":{"length":{"unit":"kilometres"}}})", true, "0.001000"},
        {R"({"_id":"site","units":{"length":{"unit":"feet"}}})", false, "1.000000"},
        {R"({"_id":"site","units":{"length":{"unit":"cubits"}}})", true, "1.000000"},
    };
    const char* const previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");   // a decimal comma where the system has it
    RestScratchFolder folder;
    for (const FactorCase& c : cases) {
        SCOPED_TRACE(c.head);
        ASSERT_TRUE(SelectSite(c.head));
        server->Route("GET", "/reporting/v1/sites/site-1/height_map_reports/r1", Json(200, "data"));
        ASSERT_TRUE(Sites().DownloadReport(u"r1", u"height_map_reports", u"xyz", folder.Path("out"), c.convert, nullptr));
        const auto targets = Targets("/reporting/v1/sites/site-1/height_map_reports/r1");
        ASSERT_EQ(targets.size(), 1u);
        EXPECT_NE(targets[0].find(std::string("&format=xyz&conversion_factor=") + c.factor), std::string::npos)
            << targets[0];
        jov::cloud::vr2::ReleaseConnection(&sdk);
        ASSERT_TRUE(jov::cloud::vr2::CreateConnectionSSO(&sdk, "https://api.test", "https://web.test",
                                                         "https://support.test/desk",
                                                         SsoCredentialText("https://sso.test", ClientId, ClientSecret).c_str()));
        Object().SetClock([this] { return clockSeconds.load(); });
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(jov::cloud::vr2::CVeyra2Sites::GetUnitConversionFactor(u"square_feet"), 10.76391041670972);
}

TEST_F(LongTermReportsTest, ResultsLandInTheFolderUnderTheirNamesOnly)
{
    ASSERT_TRUE(SelectSite());
    RestScratchFolder folder;
    server->Route("GET", "/reporting/v1/sites/site-1/height_map_reports/r1", Json(200, "first"));
    server->Route("GET", "/reporting/v1/sites/site-1/height_map_reports/r2", Json(200, "second"));
    server->Route("GET", "/reporting/v1/sites/site-1/height_map_reports/r3", Json(200, "escaped"));
    VrReport report;
    const auto document =
        ParseJsonOrFail(HeightMapReport("h", "COMPLETE", R"({"a":"r1","b":"r2","../up":"r3","c\\d":"r3","e/f":"r3"})"));
    ASSERT_TRUE(report.FromJson(document));
    ASSERT_TRUE(Sites().DownloadReportFile(report, folder.Path(""), false, nullptr));
    EXPECT_EQ(folder.Read("a"), "first");
    EXPECT_EQ(folder.Read("b"), "second");
    EXPECT_EQ(Targets("/reporting/v1/sites/site-1/height_map_reports/r3").size(), 0u);
    for (const auto& target : Targets("/reporting/v1/sites/site-1/height_map_reports/"))
        EXPECT_NE(target.find("format=xyz"), std::string::npos);

    VrReport empty;
    EXPECT_FALSE(Sites().DownloadReportFile(empty, folder.Path(""), false, nullptr));
    EXPECT_EQ(report.GetCollectionName(), u"height_map_reports");
    empty.job_type = u"rpt::tds_report";
    EXPECT_EQ(empty.GetCollectionName(), u"tds_reports");
    empty.job_type = u"rpt::other";
    EXPECT_EQ(empty.GetCollectionName(), u"");
}

TEST_F(LongTermReportsTest, RunningReportsLeaveOnePassApartWithoutHoldingTheSiteLock)
{
    ASSERT_TRUE(SelectSite());
    server->Route("GET", "/reporting/v1/site-1/longterms", [](const LoggedRequest& request) {
        if (request.target.find("archived=true") != std::string::npos)
            return Json(200, R"({"items":[]})");
        return Json(200, R"({"items":[)" + HeightMapReport("j1", "RUNNING") + "," + HeightMapReport("j2", "RUNNING") + "]}");
    });
    ASSERT_TRUE(Sites().GetLongTermReports());
    ASSERT_EQ(Sites().GetLongTermReportList().running.size(), 2u);
    for (const char* id : {"j1", "j2"}) {
        LoopbackReply slow = Json(200, HeightMapReport(id, "COMPLETE"));
        slow.delayMs = 500;
        server->Route("GET", std::string("/reporting/v1/site-1/longterms/") + id, slow);
    }
    ReportIdRecorder finished;
    sdk->Subscribe(&finished);
    ASSERT_TRUE(Sites().StartLongTermReport());
    // While a poll waits for the server, other site calls go on.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 5; ++i) {
        const auto started = std::chrono::steady_clock::now();
        Sites().GetSites();
        Sites().GetCurrentSiteId();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (finished.Ids().size() < 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Sites().StopLongTermReport();
    const auto ids = finished.Ids();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0].first, u"j2");
    EXPECT_EQ(ids[1].first, u"j1");
    EXPECT_GE(ids[1].second - ids[0].second, std::chrono::milliseconds(900));
    EXPECT_TRUE(Sites().GetLongTermReportList().running.empty());
    EXPECT_EQ(Sites().GetLongTermReportList().reports.front()->status, u"COMPLETE");
}

} // namespace
} // namespace oesdk_test
