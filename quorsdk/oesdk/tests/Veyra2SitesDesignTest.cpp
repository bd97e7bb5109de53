// Design files downloaded by kind, feature and import jobs waited for with
// one long poll, and TIN mesh requests.
#include "Veyra2TestSupport.h"
#include "vr2/DesignFeature.h"
#include "vr2/DesignObject.h"
#include "vr2/Material.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

namespace oesdk_test {
namespace {

using jov::cloud::vr2::DesignFeature;
using jov::cloud::vr2::DesignObject;
using jov::cloud::vr2::RecordList;

constexpr char DesignDownloadPath[] = "/designfile/v1/sites/site-1/design_files/df-1";
constexpr char DesignFeatureStartPath[] = "/designfile/v1/sites/site-1/files/du-1/feature_jobs";
constexpr char DesignFeaturePollPath[] = "/designfile/v1/sites/site-1/feature_jobs/fj-1";
constexpr char DesignImportStartPath[] = "/designfile/v1/sites/site-1/files/du-1/import_jobs";
constexpr char DesignImportPollPath[] = "/designfile/v1/sites/site-1/import_jobs/ij-1";
constexpr char DesignEventsPath[] = "/rdm_log/v1/site/site-1/domain/veyra/events";

// Three features: two under "A", one under "B".
constexpr char DesignThreeFeatures[] =
    R"({"id":"fj-1","status":"COMPLETE","features":[)"
    R"({"source_name":"s1","design_type":"Lines","filter":"f1","path":["A","one"]},)"
    R"({"source_name":"s2","design_type":"Surfaces","path":["A","two"]},)"
    R"({"source_name":"s3","design_type":"Points","filter":"f3","path":["B"]}]})";

class Veyra2SitesDesignTest : public Veyra2LoopbackTest
{
protected:
    void SetUp() override
    {
        Veyra2LoopbackTest::SetUp();
        ASSERT_TRUE(SelectSiteOne());
        server->Route("POST", DesignFeatureStartPath, Json(200, R"({"id":"fj-1","status":"RUNNING"})"));
        server->Route("GET", DesignFeaturePollPath, Json(200, DesignThreeFeatures));
        server->Route("POST", DesignImportStartPath, Json(200, R"({"id":"ij-1","status":"RUNNING"})"));
        server->Route("POST", DesignEventsPath, Json(200, "{}"));
    }

    // The source names of the features that the import POSTs selected.
    std::vector<std::string> ImportedSources()
    {
        std::vector<std::string> sources;
        const auto posts = RequestsTo("POST", DesignImportStartPath);
        if (posts.empty())
            return sources;
        rapidjson::Document body;
        body.Parse(posts.back().body.c_str());
        for (const auto& selection : body["imports"].GetArray())
            sources.emplace_back(selection["source_name"].GetString());
        return sources;
    }
};

TEST_F(Veyra2SitesDesignTest, ADesignFileDownloadsInItsKind)
{
    server->Route("GET", DesignDownloadPath, Reply(200, "design"));
    struct KindCase
    {
        std::int32_t kind;
        const char* query;   // nullptr: refused without a request
    };
    const KindCase cases[] = {
        {0, "design_type=Olxml&particular=OLXML"}, {1, "design_type=Points&particular=PT3"},
        {2, "design_type=Lines&particular=LN3"},   {3, "design_type=Roads&particular=RD3"},
        {4, "design_type=Surfaces&particular=TN3"}, {5, "design_type=Planes&particular=PL3"},
        {6, nullptr},                                {-1, nullptr},
    };
    for (const auto& c : cases) {
        server->ClearRequests();
        const std::string name = "kind" + std::to_string(c.kind);
        EXPECT_EQ(Sites().DownloadDesignFile(u"df-1", c.kind, scratch.Path(name), true), c.query != nullptr) << c.kind;
        const auto requests = server->Requests();
        if (!c.query) {
            EXPECT_TRUE(requests.empty()) << c.kind;
            continue;
        }
        ASSERT_EQ(requests.size(), 1u) << c.kind << ": " << requests.front().method << " " << requests.front().target;
        EXPECT_EQ(requests[0].target, std::string(DesignDownloadPath) + "?" + c.query);
        EXPECT_EQ(requests[0].Header("Host").rfind("eu-api.test", 0), 0u);
        EXPECT_EQ(scratch.Read(name), "design");
    }
    server->Route("GET", DesignDownloadPath, Reply(404, "{}"));
    EXPECT_FALSE(Sites().DownloadDesignFile(u"df-1", 4, scratch.Path("missing"), true));
}

TEST_F(Veyra2SitesDesignTest, AFeatureJobListsTheFeaturesOfItsLongPoll)
{
    struct FeatureCase
    {
        const char* start;
        const char* poll;
        bool result;
        std::vector<DesignFeature> features;
        std::size_t polls;
    };
    const FeatureCase cases[] = {
        {R"({"id":"fj-1"})", DesignThreeFeatures, true,
         {{u"s1", u"Lines", u"f1", {u"A", u"one"}}, {u"s2", u"Surfaces", u"", {u"A", u"two"}},
          {u"s3", u"Points", u"f3", {u"B"}}},
         1},
        {R"({"id":"fj-1"})", R"({"id":"fj-1","features":{"source_name":"one","path":["P"]}})", true,
         {{u"one", u"", u"", {u"P"}}}, 1},
        {R"({"id":"fj-1"})", R"({"id":"fj-1","features":[]})", false, {}, 1},
        {R"({"id":"fj-1"})", R"({"id":"fj-1","status":"FAILED","features":[{"source_name":"x"}]})", false, {}, 1},
        {R"({"id":"fj-1"})", R"({"id":"fj-1","status":"CANCELLED","features":[{"source_name":"x"}]})", false, {}, 1},
        {R"({"id":"fj-1"})", "not json", false, {}, 1},
        {R"({"status":"RUNNING"})", DesignThreeFeatures, false, {}, 0},
    };
    for (const auto& c : cases) {
        server->ClearRequests();
        server->Route("POST", DesignFeatureStartPath, Json(200, c.start));
        server->Route("GET", DesignFeaturePollPath, Json(200, c.poll));
        std::vector<DesignFeature> features;
        EXPECT_EQ(Sites().CreateFeatureJob(u"plan.xml", u"du-1", features), c.result) << c.poll;
        EXPECT_EQ(features, c.features) << c.poll;
        EXPECT_EQ(RequestsTo("GET", std::string(DesignFeaturePollPath) + "?long_poll=True").size(), c.polls) << c.poll;
        ASSERT_EQ(RequestsTo("POST", DesignFeatureStartPath).size(), 1u);
        EXPECT_EQ(RequestsTo("POST", DesignFeatureStartPath)[0].body, R"({"file_name":"plan.xml"})");
    }
}

TEST_F(Veyra2SitesDesignTest, AnImportSendsTheSelectedFeatures)
{
    server->Route("GET", DesignImportPollPath, Json(200, R"({"id":"ij-1","file_uuid":"fu","imports":[]})"));
    auto reimport = boost::make_shared<DesignObject>();
    reimport->path = {u"A", u"two"};
    const std::vector<std::u16string> prefixA = {u"A"};
    const std::vector<std::u16string> prefixNone;
    const std::vector<std::u16string> prefixDeep = {u"A", u"one", u"x"};
    struct SelectionCase
    {
        const char* name;
        const std::vector<std::u16string>* prefix;
        bool withObject;
        std::vector<std::string> sources;
    };
    const SelectionCase cases[] = {
        {"prefix A", &prefixA, true, {"s1", "s2"}},
        {"empty prefix", &prefixNone, false, {"s1", "s2", "s3"}},
        {"prefix longer than any path", &prefixDeep, false, {}},
        {"objects imported again", nullptr, true, {"s2"}},
        {"neither", nullptr, false, {"s1", "s2", "s3"}},
    };
    for (const auto& c : cases) {
        server->ClearRequests();
        RecordList objects;
        if (c.withObject)
            objects = {reimport, boost::make_shared<jov::cloud::vr2::Material>()};
        EXPECT_FALSE(Sites().ImportDesignFile(u"plan.xml", u"du-1", objects, c.prefix, nullptr)) << c.name;
        EXPECT_TRUE(objects.empty()) << c.name;
        EXPECT_EQ(ImportedSources(), c.sources) << c.name;
    }
    const auto posts = RequestsTo("POST", DesignImportStartPath);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, R"({"file_name":"plan.xml","import_uuid":"du-1","imports":[)"
                             R"({"filter":"f1","design_type":"Lines","source_name":"s1"},)"
                             R"({"filter":"","design_type":"Surfaces","source_name":"s2"},)"
                             R"({"filter":"f3","design_type":"Points","source_name":"s3"}]})");

    // A given feature list spares the feature job.
    server->ClearRequests();
    const std::vector<DesignFeature> given = {{u"g", u"Roads", u"", {u"R"}}};
    RecordList objects;
    Sites().ImportDesignFile(u"plan.xml", u"du-1", objects, nullptr, &given);
    EXPECT_EQ(ImportedSources(), std::vector<std::string>{"g"});
    EXPECT_TRUE(RequestsTo("POST", DesignFeatureStartPath).empty());
}

TEST_F(Veyra2SitesDesignTest, AnImportMakesAndSavesTheObjectsOfItsJob)
{
    struct PollCase
    {
        const char* name;
        std::vector<LoopbackReply> replies;   // one per GET, the last repeated
        const char* start;
        bool result;
        std::size_t polls;
        std::size_t objects;
    };
    const std::string done = R"({"id":"ij-1","file_uuid":"fu","imports":[)"
                             R"({"source_name":"s1","design_type":"Lines","count":4,"design_file_uuid":"d1","path":["A","one"]},)"
                             R"({"source_name":"s2","design_type":"Surfaces","design_file_uuid":"d2","path":["A","two"]}]})";
    const PollCase cases[] = {
        {"done", {Json(200, done)}, R"({"id":"ij-1"})", true, 1, 2},
        {"one 504, then done", {Json(504, "{}"), Json(200, done)}, R"({"id":"ij-1"})", true, 2, 2},
        {"504 twice", {Json(504, "{}")}, R"({"id":"ij-1"})", false, 2, 0},
        {"500", {Json(500, "{}")}, R"({"id":"ij-1"})", false, 1, 0},
        {"failed job", {Json(200, R"({"id":"ij-1","status":"FAILED","imports":[{"source_name":"x"}]})")},
         R"({"id":"ij-1"})", false, 1, 0},
        {"cancelled job", {Json(200, R"({"id":"ij-1","status":"CANCELLED","imports":[{"source_name":"x"}]})")},
         R"({"id":"ij-1"})", false, 1, 0},
        {"no id", {Json(200, done)}, R"({"id":""})", false, 0, 0},
    };
    for (const auto& c : cases) {
        server->ClearRequests();
        server->Route("POST", DesignImportStartPath, Json(200, c.start));
        auto polls = std::make_shared<std::size_t>(0);
        const auto replies = c.replies;
        server->Route("GET", DesignImportPollPath, [polls, replies](const LoggedRequest&) {
            return replies[std::min((*polls)++, replies.size() - 1)];
        });
        RecordList objects;
        EXPECT_EQ(Sites().ImportDesignFile(u"plan.xml", u"du-1", objects, nullptr, nullptr), c.result) << c.name;
        EXPECT_EQ(*polls, c.polls) << c.name;
        EXPECT_EQ(objects.size(), c.objects) << c.name;
        EXPECT_EQ(RequestsTo("POST", DesignEventsPath).size(), c.objects) << c.name;
    }

    server->Route("POST", DesignImportStartPath, Json(200, R"({"id":"ij-1"})"));
    server->Route("GET", DesignImportPollPath, Json(200, done));
    RecordList objects;
    ASSERT_TRUE(Sites().ImportDesignFile(u"plan.xml", u"du-1", objects, nullptr, nullptr));
    ASSERT_EQ(objects.size(), 2u);
    const auto& first = dynamic_cast<const DesignObject&>(*objects[0]);
    EXPECT_EQ(first.name, u"s1");
    EXPECT_EQ(first.designType, u"Lines");
    EXPECT_EQ(first.count, 4);
    EXPECT_EQ(first.doFileUuid, u"d1");
    EXPECT_EQ(first.importFileUuid, u"fu");
    EXPECT_EQ(first.path, (std::vector<std::u16string>{u"A", u"one"}));
    EXPECT_FALSE(first.id.empty());
    // An entry without "count" counts none.
    EXPECT_EQ(dynamic_cast<const DesignObject&>(*objects[1]).count, 0);
    EXPECT_EQ(Sites().GetObject(u"vr::designObject", objects[1]->id), objects[1]);
}

TEST_F(Veyra2SitesDesignTest, AMeshIsRequestedFromTheUsHost)
{
    const std::string path = "/data_logger/v1/sites/site-1/tinmeshes";
    server->Route("POST", path, Json(200, R"({"uuid":"m"})"));
    EXPECT_TRUE(Sites().RequestTinMesh(u"du-1", 1700000000123));
    const auto posts = RequestsTo("POST", path);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Header("Host").rfind("us-api.test", 0), 0u);
    EXPECT_EQ(posts[0].body, R"({"design_file_uuid":"du-1","survey_time_ms":1700000000123})");
    server->Route("POST", path, Json(500, "{}"));
    EXPECT_FALSE(Sites().RequestTinMesh(u"du-1", 1));
}

} // namespace
} // namespace oesdk_test
