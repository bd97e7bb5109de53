// Region files inspected and imported through region jobs, and transforms
// imported.
#include "Veyra2TestSupport.h"

#include <gtest/gtest.h>

namespace oesdk_test {
namespace {

constexpr char RegionsInspectPath[] = "/regions/v1/sites/site-1/file_rev/rev-1/inspect";
constexpr char RegionsImportPath[] = "/regions/v1/sites/site-1/file_rev/rev-1/import";
constexpr char RegionsJobPath[] = "/regions/v1/sites/site-1/jobs/job-1";
constexpr char RegionsViewPath[] = "/rdm/v1/site/site-1/domain/veyra/view/v_vr_region_by_name";

class Veyra2SitesRegionsTest : public Veyra2LoopbackTest
{
protected:
    void SetUp() override
    {
        Veyra2LoopbackTest::SetUp();
        ASSERT_TRUE(SelectSiteOne());
        server->Route("POST", RegionsInspectPath, Json(200, R"({"id":"job-1","status":"RUNNING"})"));
        server->Route("POST", RegionsImportPath, Json(200, R"({"id":"job-1","status":"RUNNING"})"));
        server->Route("GET", RegionsViewPath, Json(200, R"({"items":[]})"));
    }

    using Regions = std::vector<std::pair<std::u16string, std::u16string>>;
};

TEST_F(Veyra2SitesRegionsTest, AnInspectionListsTheRegionsOfItsJob)
{
    struct InspectCase
    {
        const char* job;
        bool result;
        Regions regions;
    };
    const InspectCase cases[] = {
        {R"({"id":"job-1","regions":[{"id":"r1","name":"North"},{"id":"r2"}]})", true, {{u"r1", u"North"}, {u"r2", u""}}},
        {R"({"id":"job-1","regions":{"id":"r3","name":"One"}})", true, {{u"r3", u"One"}}},
        {R"({"id":"job-1","regions":[]})", false, {}},
        {R"({"id":"job-1","status":"FAILED","regions":[{"id":"r1"}]})", false, {}},
        {R"({"id":"job-1","status":"CANCELLED","regions":[{"id":"r1"}]})", false, {}},
    };
    for (const auto& c : cases) {
        server->Route("GET", RegionsJobPath, Json(200, c.job));
        Regions regions;
        EXPECT_EQ(Sites().InspectRegionFile(u"rev-1", regions), c.result) << c.job;
        EXPECT_EQ(regions, c.regions) << c.job;
    }
    const auto polls = RequestsTo("GET", std::string(RegionsJobPath) + "?long_poll=True");
    EXPECT_EQ(polls.size(), std::size(cases));
    EXPECT_TRUE(RequestsTo("POST", RegionsInspectPath)[0].body.empty());
}

TEST_F(Veyra2SitesRegionsTest, AJobWithoutIdOrAFailedPollEndsTheImport)
{
    server->Route("POST", RegionsImportPath, Json(200, R"({"status":"RUNNING"})"));
    EXPECT_FALSE(Sites().ImportRegionFile(u"rev-1"));
    Regions regions;
    server->Route("POST", RegionsInspectPath, Json(200, R"({"status":"RUNNING"})"));
    EXPECT_FALSE(Sites().InspectRegionFile(u"rev-1", regions));
    EXPECT_EQ(CountRequests("GET", RegionsJobPath), 0u);

    server->Route("POST", RegionsImportPath, Json(200, R"({"id":"job-1"})"));
    server->Route("GET", RegionsJobPath, Json(504, "{}"));
    EXPECT_FALSE(Sites().ImportRegionFile(u"rev-1"));
    EXPECT_EQ(CountRequests("GET", RegionsJobPath), 1u);
    EXPECT_EQ(CountRequests("GET", RegionsViewPath), 0u);

    // A finished import reloads the regions, archived ones too, even when
    // there are none.
    server->Route("GET", RegionsJobPath, Json(200, R"({"id":"job-1","status":"COMPLETE"})"));
    EXPECT_TRUE(Sites().ImportRegionFile(u"rev-1"));
    EXPECT_EQ(CountRequests("GET", RegionsViewPath), 2u);
}

TEST_F(Veyra2SitesRegionsTest, ATransformImportSendsBothIds)
{
    server->Route("POST", "/transform/v1/sites/site-1/import", Json(200, "{}"));
    EXPECT_TRUE(Sites().ImportTransform(u"file-1", u""));
    const auto posts = RequestsTo("POST", "/transform/v1/sites/site-1/import");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, R"({"file_id":"file-1","file_rev":""})");
    server->Route("POST", "/transform/v1/sites/site-1/import", Json(400, "{}"));
    EXPECT_FALSE(Sites().ImportTransform(u"file-1", u"r"));
}

} // namespace
} // namespace oesdk_test
