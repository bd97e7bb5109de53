// What makes a site record findable: its names, its id, its envelope, its
// display order and path, and the JSON number and text readers.
#include "FakeSites.h"
#include "SiteRecordTestSupport.h"

#include "vr2/Material.h"
#include "vr2/Region.h"
#include "vr2/VrSite.h"

#include <gtest/gtest.h>

#include <memory>

namespace oesdk_test {

using namespace jov::cloud::vr2;

struct RecordIdentityCase
{
    const char* name;
    std::shared_ptr<VrRdmBase> (*make)();
    std::u16string dataType;
    std::u16string displayTypeName;
    std::string view;
};

class RecordIdentity : public ::testing::TestWithParam<RecordIdentityCase>
{
};

TEST_P(RecordIdentity, NamesTheTypeForServiceAndUser)
{
    const RecordIdentityCase& c = GetParam();
    const auto record = c.make();
    EXPECT_EQ(record->GetDataType(false), c.dataType);
    EXPECT_EQ(record->GetDataType(true), c.dataType);
    EXPECT_EQ(record->GetSubType(), c.dataType);
    EXPECT_EQ(record->GetDisplayTypeName(), c.displayTypeName);
    EXPECT_EQ(record->GetViewName(), c.view);
    EXPECT_EQ(record->GetDomain(), "veyra");
    EXPECT_FALSE(record->IsFile());
    EXPECT_FALSE(record->IsFolder());
    EXPECT_FALSE(record->IsListed());
    EXPECT_FALSE(record->IsFolderLike());
    EXPECT_EQ(record->GetParentDataType(), u"");
    EXPECT_EQ(record->GetChildDataType(), u"");
    record->SetName(u"North pit");
    EXPECT_EQ(record->GetName(), u"North pit");
    EXPECT_EQ(record->GetLabel(), u"North pit");
    EXPECT_EQ(record->GetPath(nullptr, u">"), u"North pit");
}

INSTANTIATE_TEST_SUITE_P(
    Records, RecordIdentity,
    ::testing::Values(
        RecordIdentityCase{"Material", [] { return std::shared_ptr<VrRdmBase>(std::make_shared<Material>()); },
                           u"vr::material", u"Material", "v_vr_material_by_name"},
        RecordIdentityCase{"Region", [] { return std::shared_ptr<VrRdmBase>(std::make_shared<Region>()); },
                           u"vr::region", u"Region", "v_vr_region_by_name"},
        RecordIdentityCase{"Site", [] { return std::shared_ptr<VrRdmBase>(std::make_shared<VrSite>()); }, u"vr::site",
                           u"Site", "v_vr_site_by_name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordId, KeptUnlessForcedThenAFreshUuid)
{
    Material material;
    material.id = u"abc";
    EXPECT_TRUE(material.EnsureId(false));
    EXPECT_EQ(material.id, u"abc");
    EXPECT_TRUE(material.EnsureId(true));
    ASSERT_EQ(material.id.size(), 36u);
    EXPECT_EQ(material.id[14], u'4');
    for (std::size_t dash : {8u, 13u, 18u, 23u})
        EXPECT_EQ(material.id[dash], u'-');
    const std::u16string first = material.id;
    material.EnsureId(true);
    EXPECT_NE(material.id, first);
}

TEST(RecordId, OfASiteIsAlwaysSite)
{
    VrSite site;
    EXPECT_EQ(site.id, u"site");
    site.id = u"other";
    EXPECT_TRUE(site.EnsureId(false));
    EXPECT_EQ(site.id, u"site");
    site.id.clear();
    EXPECT_TRUE(site.EnsureId(true));
    EXPECT_EQ(site.id, u"site");
}

TEST(RecordEnvelope, TwoWritesOfANewRecordCarryTheSameNewId)
{
    Material material;
    const std::string first = RecordToJsonText(material);
    const std::string second = RecordToJsonText(material);
    EXPECT_EQ(material.id.size(), 36u);
    EXPECT_NE(first.find(jov::cloud::ToUtf8(material.id)), std::string::npos);
    EXPECT_EQ(first, second);
}

TEST(RecordEnvelope, ReadsTheArchivedFlagOnlyFromTrue)
{
    Material material;
    EXPECT_TRUE(RecordFromJsonText(material, R"({"name":"n","_id":"i","_archived":"true","_at":77,"_rev":"r2"})"));
    EXPECT_FALSE(material.archived);
    EXPECT_EQ(material.at, 77);
    EXPECT_EQ(material.rev, u"r2");
    EXPECT_TRUE(RecordFromJsonText(material, R"({"name":"n","_id":"i","_archived":true})"));
    EXPECT_TRUE(material.archived);
    EXPECT_EQ(material.at, 0);
    EXPECT_FALSE(RecordFromJsonText(material, R"({"name":"n"})"));
    EXPECT_EQ(material.id, u"");
}

TEST(RecordEnvelope, WritesAllFiveMembers)
{
    Material material;
    material.id = u"m1";
    material.rev = u"r";
    material.at = 5;
    const std::string text = RecordToJsonText(material);
    EXPECT_EQ(text.rfind(R"({"_at":5,"_id":"m1","_rev":"r","_type":"vr::material","_archived":false,)", 0), 0u) << text;
}

TEST(RecordOrder, ComparesLabelsIgnoringCaseThenTheLaterFirst)
{
    const auto alpha = MakeTestRecord(u"t", u"1", u"Alpha");
    const auto beta = MakeTestRecord(u"t", u"2", u"beta");
    EXPECT_LT(alpha->Compare(*beta), 0);
    EXPECT_GT(beta->Compare(*alpha), 0);

    const auto early = MakeTestRecord(u"t", u"3", u"Gamma");
    const auto late = MakeTestRecord(u"t", u"4", u"gamma");
    early->at = 5;
    late->at = 9;
    EXPECT_GT(early->Compare(*late), 0);
    EXPECT_LT(late->Compare(*early), 0);
    EXPECT_EQ(late->Compare(*late), 0);

    const auto shorter = MakeTestRecord(u"t", u"5", u"Gam");
    EXPECT_LT(shorter->Compare(*early), 0);
    EXPECT_GT(early->Compare(*shorter), 0);
}

TEST(RecordPath, WalksTheCachedFoldersOfAFile)
{
    FakeSites sites;
    sites.Add(MakeTestRecord(u"fs::folder", u"fa", u"A"));
    const auto folderB = MakeTestRecord(u"fs::folder", u"fb", u"B", u"fa");
    const auto file = MakeTestRecord(u"fs::file", u"f1", u"name", u"fb");
    sites.Add(file);
    EXPECT_EQ(file->GetPath(&sites, u">"), u"name");
    sites.Add(folderB);
    EXPECT_EQ(file->GetPath(&sites, u">"), u"A>B>name");
    EXPECT_EQ(file->GetPath(nullptr, u">"), u"name");
}

TEST(RecordModifiedText, IsTheLocalTimeOfTheStamp)
{
    Material material;
    material.at = 86400000LL * 365;
    EXPECT_FALSE(material.GetModifiedText().empty());
}

struct JsonIntCase
{
    const char* json;
    bool read;
    std::int32_t value;
};

TEST(JsonReaders, IntegersTruncateTowardZeroAndKeepTheirLowBits)
{
    const JsonIntCase cases[] = {{"[2.9]", true, 2},   {"[-2.9]", true, -2},         {"[7]", true, 7},
                                 {"[\"3\"]", false, 99}, {"[4294967297]", true, 1}, {"[true]", false, 99}};
    for (const JsonIntCase& c : cases) {
        const auto document = ParseJsonOrFail(c.json);
        std::int32_t out = 99;
        EXPECT_EQ(JsonReadInt(document[0], out), c.read) << c.json;
        EXPECT_EQ(out, c.value) << c.json;
    }
}

TEST(JsonReaders, TextsStopAtNul)
{
    const auto document = ParseJsonOrFail(R"(["ab\u0000cd", 5])");
    std::u16string out = u"old";
    EXPECT_TRUE(JsonReadText(document[0], out));
    EXPECT_EQ(out, u"ab");
    EXPECT_FALSE(JsonReadText(document[1], out));
    EXPECT_EQ(out, u"ab");
}

} // namespace oesdk_test
