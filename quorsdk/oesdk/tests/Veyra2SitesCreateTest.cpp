// Folders, tasks and design object sets made from a few values and saved
// to the current site.
#include "Veyra2TestSupport.h"
#include "vr2/DesignObject.h"
#include "vr2/DesignObjectSet.h"
#include "vr2/Material.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

namespace oesdk_test {
namespace {

using jov::cloud::vr2::DesignObject;
using jov::cloud::vr2::DesignObjectSet;
using jov::cloud::vr2::RecordList;

constexpr char CreateEventsPath[] = "/rdm_log/v1/site/site-1/domain/veyra/events";
constexpr char CreateFilesEventsPath[] = "/rdm_log/v1/site/site-1/domain/file_system/events";
constexpr char CreateImportPollPath[] = "/designfile/v1/sites/site-1/import_jobs/ij-1";

constexpr char CreateTwoImports[] =
    R"({"id":"ij-1","file_uuid":"fu","imports":[)"
    R"({"source_name":"s1","design_type":"Lines","count":1,"design_file_uuid":"d","path":["A","one"]},)"
    R"({"source_name":"s2","design_type":"Points","count":2,"design_file_uuid":"d","path":["A","two"]}]})";

// The id a design object of the type and name is saved under.
std::u16string CreateDesignObjectId(const std::u16string& type, const std::u16string& name)
{
    DesignObject object;
    object.designType = type;
    object.name = name;
    object.EnsureId(false);
    return object.id;
}

class Veyra2SitesCreateTest : public Veyra2LoopbackTest
{
protected:
    void SetUp() override
    {
        Veyra2LoopbackTest::SetUp();
        ASSERT_TRUE(SelectSiteOne());
        server->Route("POST", CreateEventsPath, Json(200, "{}"));
        server->Route("POST", CreateFilesEventsPath, Json(200, "{}"));
        server->Route("POST", "/designfile/v1/sites/site-1/files/du-1/feature_jobs", Json(200, R"({"id":"fj-1"})"));
        server->Route("GET", "/designfile/v1/sites/site-1/feature_jobs/fj-1",
                      Json(200, R"({"id":"fj-1","features":[)"
                                R"({"source_name":"s1","design_type":"Lines","path":["A","one"]},)"
                                R"({"source_name":"s2","design_type":"Points","path":["A","two"]}]})"));
        server->Route("POST", "/designfile/v1/sites/site-1/files/du-1/import_jobs", Json(200, R"({"id":"ij-1"})"));
        server->Route("GET", CreateImportPollPath, Json(200, CreateTwoImports));
    }

    // The records of the events saved to a domain, parsed.
    std::vector<rapidjson::Document> SavedRecords(const std::string& path = CreateEventsPath)
    {
        std::vector<rapidjson::Document> records;
        for (const auto& request : RequestsTo("POST", path)) {
            records.emplace_back();
            records.back().Parse(Veyra2EventRecord(request.body).c_str());
        }
        return records;
    }

    static std::vector<std::u16string> Members(const rapidjson::Document& set)
    {
        std::vector<std::u16string> members;
        for (const auto& id : set["designObjects"].GetArray())
            members.push_back(jov::cloud::FromUtf8(id.GetString()));
        return members;
    }
};

TEST_F(Veyra2SitesCreateTest, AFolderIsAFileRecordWithoutUuid)
{
    struct FolderCase
    {
        const char* parent;
        bool writesParent;
    };
    const FolderCase cases[] = {{"folder-0", true}, {"", false}};
    for (const auto& c : cases) {
        server->ClearRequests();
        const std::string parent = c.parent;
        ASSERT_TRUE(Sites().CreateFolder(std::u16string(parent.begin(), parent.end()), u"folder-1", u"Plans"));
        const auto records = SavedRecords(CreateFilesEventsPath);
        ASSERT_EQ(records.size(), 1u) << c.parent;
        const auto& folder = records[0];
        EXPECT_STREQ(folder["_id"].GetString(), "folder-1");
        EXPECT_STREQ(folder["name"].GetString(), "Plans");
        EXPECT_EQ(folder.HasMember("parent"), c.writesParent) << c.parent;
        if (c.writesParent)
            EXPECT_STREQ(folder["parent"].GetString(), c.parent);
        const auto cached = Sites().GetFolder(u"folder-1");
        ASSERT_TRUE(cached) << c.parent;
        EXPECT_TRUE(cached->IsFolder());
    }
}

TEST_F(Veyra2SitesCreateTest, ATaskListsItsDesignObjectSet)
{
    ASSERT_TRUE(Sites().CreateTask(u"task-1", u"Cut", u"set-1"));
    const auto records = SavedRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_STREQ(records[0]["_id"].GetString(), "task-1");
    EXPECT_STREQ(records[0]["name"].GetString(), "Cut");
    const auto& sets = records[0]["design"]["designObjectSets"];
    ASSERT_EQ(sets.Size(), 1u);
    EXPECT_STREQ(sets[0].GetString(), "set-1");
    server->Route("POST", CreateEventsPath, Json(500, "{}"));
    EXPECT_FALSE(Sites().CreateTask(u"task-2", u"Fill", u"set-1"));
}

TEST_F(Veyra2SitesCreateTest, ANewSetListsTheImportedObjects)
{
    RecordList objects;
    ASSERT_TRUE(Sites().SaveDesignObjectSet(u"set-1", u"Design", u"plan.xml", u"du-1", objects, nullptr, nullptr));
    ASSERT_EQ(objects.size(), 2u);
    const auto records = SavedRecords();
    ASSERT_EQ(records.size(), 3u);   // the two objects, then the set
    const auto& set = records[2];
    EXPECT_STREQ(set["_id"].GetString(), "set-1");
    EXPECT_STREQ(set["name"].GetString(), "Design");
    EXPECT_STREQ(set["color"].GetString(), "#077fdd");
    EXPECT_EQ(Members(set), (std::vector<std::u16string>{objects[0]->id, objects[1]->id}));
}

TEST_F(Veyra2SitesCreateTest, AReimportListsNoObjectTwice)
{
    const std::u16string s1 = CreateDesignObjectId(u"Lines", u"s1");
    const std::u16string s2 = CreateDesignObjectId(u"Points", u"s2");
    auto given = boost::make_shared<DesignObjectSet>();
    given->id = u"set-1";
    given->name = u"Kept";
    given->colour = 0x123456;
    given->designObjects = {s1, u"other", s1, s2};
    auto again = boost::make_shared<DesignObject>();
    again->designType = u"Lines";
    again->name = u"s1";
    again->path = {u"A", u"one"};
    server->Route("GET", CreateImportPollPath,
                  Json(200, R"({"id":"ij-1","file_uuid":"fu","imports":[)"
                            R"({"source_name":"s1","design_type":"Lines","count":1,"path":["A","one"]}]})"));
    RecordList objects = {again};
    // The set id given alongside a set is not used.
    ASSERT_TRUE(Sites().SaveDesignObjectSet(u"ignored", u"Ignored", u"plan.xml", u"du-1", objects, given, nullptr));
    const auto records = SavedRecords();
    ASSERT_EQ(records.size(), 2u);
    const auto& set = records[1];
    EXPECT_STREQ(set["_id"].GetString(), "set-1");
    EXPECT_STREQ(set["name"].GetString(), "Kept");
    EXPECT_EQ(Members(set), (std::vector<std::u16string>{u"other", s2, s1}));
    // Only a copy of the caller's set changed.
    EXPECT_EQ(given->designObjects, (std::vector<std::u16string>{s1, u"other", s1, s2}));
}

TEST_F(Veyra2SitesCreateTest, ASetIsNotSavedWithoutIdOrImport)
{
    RecordList objects;
    EXPECT_FALSE(Sites().SaveDesignObjectSet(u"", u"Design", u"plan.xml", u"du-1", objects, nullptr, nullptr));
    EXPECT_FALSE(Sites().SaveDesignObjectSet(u"", u"Design", u"plan.xml", u"du-1", objects,
                                             boost::make_shared<jov::cloud::vr2::Material>(), nullptr));
    EXPECT_TRUE(server->Requests().empty());

    auto given = boost::make_shared<DesignObjectSet>();
    given->id = u"set-1";
    given->designObjects = {u"a"};
    server->Route("GET", CreateImportPollPath, Json(500, "{}"));
    EXPECT_FALSE(Sites().SaveDesignObjectSet(u"set-1", u"Design", u"plan.xml", u"du-1", objects, given, nullptr));
    EXPECT_TRUE(SavedRecords().empty());
    EXPECT_EQ(given->designObjects, std::vector<std::u16string>{u"a"});
}

} // namespace
} // namespace oesdk_test
