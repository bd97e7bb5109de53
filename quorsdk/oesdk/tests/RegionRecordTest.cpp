// The region record: colour, vertices inline or in a file of the site's
// file store, settings, and its property list.
#include "FakeSites.h"
#include "SiteRecordTestSupport.h"

#include "vr2/Region.h"

#include <gtest/gtest.h>

#include <limits>

#include <clocale>
#include <cmath>

namespace oesdk_test {

using namespace jov::cloud::vr2;

namespace {

std::vector<RegionVertex> MakeRegionVertices(std::size_t count)
{
    std::vector<RegionVertex> vertices;
    for (std::size_t i = 0; i < count; ++i)
        vertices.push_back({-27.5 + i * 0.0001234567, 153.0 + i * 0.0007654321, 10.5 + i});
    return vertices;
}

// Switches the C library to a locale that writes "," for the decimal point,
// when the system has one, for the scope.
class CommaDecimalLocale
{
public:
    CommaDecimalLocale()
    {
        m_previous = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"})
            if (std::setlocale(LC_ALL, name))
                break;
    }
    ~CommaDecimalLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }

private:
    std::string m_previous;
};

const jov_properties& RegionGroupOf(const jov_property& property)
{
    return boost::any_cast<const jov_properties&>(property.value);
}

const jov_option_string& RegionChoiceOf(const jov_property& property)
{
    return boost::any_cast<const jov_option_string&>(property.value);
}

} // namespace

TEST(RegionRecord, ANewRegionWritesItsDefaults)
{
    Region region;
    const std::string text = RecordToJsonText(region);
    EXPECT_NE(text.find(R"("name":"","_v":1,"color":"#ffff00","opacity":50,"coordinate_system":"wgs84",)"
                        R"("is_site_discovery":false,"vertices":{"storage_type":"data","data":[]},"_extra":{}})"),
              std::string::npos)
        << text;
}

TEST(RegionRecord, ColourTextSwapsRedAndBlue)
{
    struct ColourCase
    {
        std::u16string text;
        std::uint32_t colour;
        std::u16string written;
    };
    const ColourCase cases[] = {{u"#102030", 0x00302010u, u"#102030"},
                                {u"#ffff00", 0x0000FFFFu, u"#ffff00"},
                                {u"#A0b0C0", 0x00C0B0A0u, u"#a0b0c0"},
                                {u"#1234", 0x00341200u, u"#001234"},
                                {u"#12g456", 0x00120000u, u"#000012"},
                                {u"#01020304", 0x00040302u, u"#020304"}};
    for (const ColourCase& c : cases) {
        EXPECT_EQ(ParseRegionColour(c.text), c.colour);
        EXPECT_EQ(RegionColourText(c.colour), c.written);
    }
    Region region;
    ASSERT_TRUE(RecordFromJsonText(region, R"({"_id":"r1","name":"n","color":"#102030"})"));
    EXPECT_EQ(region.color, 0x00302010u);
    EXPECT_NE(RecordToJsonText(region).find(R"("color":"#102030")"), std::string::npos);
    ASSERT_TRUE(RecordFromJsonText(region, R"({"_id":"r1","name":"n"})"));
    EXPECT_EQ(region.color, 0x0000FFFFu);
}

TEST(RegionRecord, ReadsSettingsAndSkipsShortVertices)
{
    Region region;
    ASSERT_TRUE(RecordFromJsonText(region, R"({"_id":"r1","name":"Pit","opacity":70,"coordinate_system":"local",
        "is_site_discovery":true,"vertices":{"storage_type":"data","data":[[1,2,3],[4,5],[6,7,8,9],"x",[10,"y",11]]},
        "_extra":{"vr::region::haul":{"autoload_material":"m1"},"vr::region::rds":{"usage":"dump","location":"l1"}}})"));
    EXPECT_EQ(region.opacity, 70);
    EXPECT_EQ(region.coordinate_system, u"local");
    EXPECT_TRUE(region.is_site_discovery);
    EXPECT_EQ(region.vertices, (std::vector<RegionVertex>{{1, 2, 3}, {6, 7, 8}, {10, 0, 11}}));
    EXPECT_EQ(region.haul.autoload_material, u"m1");
    EXPECT_EQ(region.haul.autodump_material, u"");
    EXPECT_EQ(region.loadWeighing.usage, u"dump");
    EXPECT_EQ(region.loadWeighing.location, u"l1");
    const std::string text = RecordToJsonText(region);
    EXPECT_NE(text.find(R"("_extra":{"vr::region::haul":{"autoload_material":"m1"},)"
                        R"("vr::region::rds":{"location":"l1","usage":"dump"}})"),
              std::string::npos)
        << text;
    EXPECT_THROW(RecordFromJsonText(region, R"({"_id":"r1"})"), std::runtime_error);
}

TEST(RegionRecord, AHundredVerticesGoInline)
{
    FakeSites sites;
    Region region;
    region.vertices = MakeRegionVertices(100);
    bool written = false;
    const std::string text = RecordToJsonText(region, &sites, &written);
    EXPECT_TRUE(written);
    EXPECT_TRUE(sites.uploadedPaths.empty());
    EXPECT_NE(text.find(R"("storage_type":"data","data":[[)"), std::string::npos);
}

TEST(RegionRecord, MoreVerticesGoToAFileAndReadBackToSixDecimals)
{
    CommaDecimalLocale locale;
    FakeSites sites;
    Region region;
    region.name = u"Big";
    region.vertices = MakeRegionVertices(101);
    bool written = false;
    const std::string text = RecordToJsonText(region, &sites, &written);
    ASSERT_TRUE(written);
    ASSERT_EQ(sites.uploads.size(), 1u);
    const std::u16string uuid = sites.uploads.begin()->first;
    EXPECT_NE(text.find(R"("vertices":{"storage_type":"data_file_uuid","data_file_uuid":")" +
                        jov::cloud::ToUtf8(uuid) + R"("})"),
              std::string::npos)
        << text;
    const std::string& file = sites.uploads.begin()->second;
    EXPECT_EQ(file.rfind("[[-27.500000, 153.000000, 10.500000], [-27.499877, ", 0), 0u) << file.substr(0, 80);

    // Private folder with a random name, gone afterwards.
    ASSERT_EQ(sites.uploadedPaths.size(), 1u);
    const std::filesystem::path uploaded(sites.uploadedPaths[0]);
    EXPECT_EQ(sites.uploadFolderPerms[0] & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    EXPECT_FALSE(std::filesystem::exists(uploaded.parent_path()));
    RecordToJsonText(region, &sites, &written);
    ASSERT_EQ(sites.uploadedPaths.size(), 2u);
    EXPECT_NE(std::filesystem::path(sites.uploadedPaths[1]).parent_path(), uploaded.parent_path());
    EXPECT_EQ(sites.uploads.size(), 2u);

    Region back;
    ASSERT_TRUE(RecordFromJsonText(back, text, &sites));
    ASSERT_EQ(back.vertices.size(), 101u);
    for (std::size_t i = 0; i < 101; ++i) {
        EXPECT_NEAR(back.vertices[i].latitude, region.vertices[i].latitude, 5e-7);
        EXPECT_NEAR(back.vertices[i].longitude, region.vertices[i].longitude, 5e-7);
        EXPECT_NEAR(back.vertices[i].altitude, region.vertices[i].altitude, 5e-7);
    }
}

TEST(RegionRecord, AnOutlineWithHugeCoordinatesGoesThroughTheFileWhole)
{
    FakeSites sites;
    Region region;
    region.name = u"Far";
    region.vertices = MakeRegionVertices(101);
    region.vertices[3] = {1e57, -2.5e200, std::numeric_limits<double>::max()};
    bool written = false;
    const std::string text = RecordToJsonText(region, &sites, &written);
    ASSERT_TRUE(written);
    Region back;
    ASSERT_TRUE(RecordFromJsonText(back, text, &sites));
    ASSERT_EQ(back.vertices.size(), 101u);
    EXPECT_EQ(back.vertices[3], region.vertices[3]);
}

TEST(RegionRecord, AFailedUploadWritesNothingAndLeavesNoFile)
{
    FakeSites sites;
    sites.uploadSucceeds = false;
    Region region;
    region.vertices = MakeRegionVertices(150);
    bool written = true;
    jov::cloud::json::Document document;
    jov::cloud::json::Value out(rapidjson::kObjectType);
    written = region.ToJson(out, document, &sites);
    EXPECT_FALSE(written);
    EXPECT_EQ(out.MemberCount(), 0u);
    ASSERT_EQ(sites.uploadedPaths.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(sites.uploadedPaths[0]).parent_path()));
    EXPECT_FALSE(region.ToJson(out, document, nullptr));
}

TEST(RegionRecord, AVertexFileThatCannotBeReadFailsTheRead)
{
    FakeSites sites;
    const std::string prefix = R"({"_id":"r1","name":"n","vertices":{"storage_type":"data_file_uuid","data_file_uuid":")";
    struct VertexFileCase
    {
        const char* uuid;
        std::u16string served;
        bool read;
    };
    const VertexFileCase cases[] = {{"u1", u"[[1,2,3],[4,5,6]]", true},
                                    {"u2", u"", false},
                                    {"u3", u"[[1,2", false},
                                    {"u4", u"{\"a\":1}", false},
                                    {"../u1", u"[[1,2,3]]", false}};
    for (const VertexFileCase& c : cases) {
        sites.texts[sites.FilePath(jov::cloud::FromUtf8(c.uuid))] = c.served;
        Region region;
        region.vertices = {{9, 9, 9}};
        EXPECT_EQ(RecordFromJsonText(region, prefix + c.uuid + R"("}})", &sites), c.read) << c.uuid;
        EXPECT_EQ(region.vertices.size(), c.read ? 2u : 0u) << c.uuid;
    }
    Region withoutSite;
    EXPECT_TRUE(RecordFromJsonText(withoutSite, prefix + R"(u1"}})"));
    EXPECT_TRUE(withoutSite.vertices.empty());
}

TEST(RegionRecord, VertexTextsOverTheCapAreRefused)
{
    std::vector<RegionVertex> vertices;
    const std::u16string text = u"[[1,2,3]]";
    EXPECT_FALSE(ReadRegionVertexText(text, vertices, text.size() - 1));
    EXPECT_TRUE(ReadRegionVertexText(text, vertices, text.size()));
    EXPECT_EQ(vertices.size(), 1u);
}

TEST(RegionRecord, VertexTextIsTheSameInEveryLocale)
{
    const std::vector<RegionVertex> vertices = {{1.5, -2.25, 1234567.0625}};
    const std::string plain = RegionVertexText(vertices);
    EXPECT_EQ(plain, "[[1.500000, -2.250000, 1234567.062500]]");
    CommaDecimalLocale locale;
    EXPECT_EQ(RegionVertexText(vertices), plain);
    std::vector<RegionVertex> back;
    ASSERT_TRUE(ReadRegionVertexText(jov::cloud::FromUtf8(plain), back));
    EXPECT_EQ(back, vertices);
}

TEST(RegionRecord, VertexTextOfHugeCoordinatesReadsBackTheSame)
{
    const double largest = std::numeric_limits<double>::max();
    const std::vector<RegionVertex> vertices = {{1e57, -1e57, 0.0}, {largest, -largest, 1e300}, {0.0, 1.0, 2.0}};
    const std::string text = RegionVertexText(vertices);
    std::vector<RegionVertex> back;
    ASSERT_TRUE(ReadRegionVertexText(jov::cloud::FromUtf8(text), back)) << text;
    EXPECT_EQ(back, vertices);

    const std::vector<RegionVertex> odd = {{std::numeric_limits<double>::quiet_NaN(), 1.0, 2.0}};
    ASSERT_TRUE(ReadRegionVertexText(jov::cloud::FromUtf8(RegionVertexText(odd)), back));
    EXPECT_EQ(back, (std::vector<RegionVertex>{{0.0, 1.0, 2.0}}));
}

TEST(RegionProperties, ListsEightEntriesWithRecordChoices)
{
    FakeSites sites;
    sites.Add(MakeTestRecord(u"vr::material", u"m1", u"Clay"));
    sites.Add(MakeTestRecord(u"vr::location", u"l1", u"Stockpile"));
    Region region;
    region.name = u"Pit";
    region.vertices = MakeRegionVertices(2);
    region.haul.autoload_material = u"gone";
    region.haul.autodump_material = u"gone";
    region.loadWeighing.location = u"l1";
    region.loadWeighing.usage = u"load";
    jov_properties list;
    EXPECT_EQ(region.GetProperties(list, &sites), 8);
    EXPECT_EQ(list.items[1].kind, 2);
    EXPECT_EQ(boost::any_cast<const jov_scalar_value<std::int32_t>&>(list.items[2].value),
              jov_scalar_value<std::int32_t>(50, 0, 100));
    EXPECT_TRUE(list.items[3].readOnly);
    EXPECT_EQ(RegionChoiceOf(list.items[3]).value, u"wgs84");
    EXPECT_EQ(list.items[4].kind, 1);

    const jov_properties& vertices = RegionGroupOf(list.items[5]);
    EXPECT_TRUE(vertices.isRowList);
    ASSERT_EQ(vertices.items.size(), 2u);
    EXPECT_TRUE(vertices.items[0].key.empty());
    EXPECT_EQ(vertices.templates.count(u""), 1u);

    const jov_properties& haul = RegionGroupOf(list.items[6]);
    EXPECT_EQ(RegionChoiceOf(haul.items[0]).value, u"");
    EXPECT_EQ(RegionChoiceOf(haul.items[1]).value, u"gone");
    EXPECT_EQ(RegionChoiceOf(haul.items[0]).options,
              (OptionList{{u"", u"-- No item selected --"}, {u"m1", u"Clay"}}));

    const jov_properties& weighing = RegionGroupOf(list.items[7]);
    EXPECT_EQ(RegionChoiceOf(weighing.items[1]).value, u"l1");
    EXPECT_EQ(RegionChoiceOf(weighing.items[3]).value, u"load");
}

TEST(RegionProperties, StoredKeysOutsideTheirTablesStayChosen)
{
    Region region;
    region.coordinate_system = u"utm55";
    region.loadWeighing.usage = u"transfer";
    jov_properties list;
    region.GetProperties(list, nullptr);
    const jov_option_string& coordinates = RegionChoiceOf(list.items[3]);
    EXPECT_EQ(coordinates.value, u"utm55");
    EXPECT_EQ(coordinates.options.back(), OptionPair(u"utm55", u"utm55"));
    const jov_option_string& usage = RegionChoiceOf(RegionGroupOf(list.items[7]).items[3]);
    EXPECT_EQ(usage.value, u"transfer");
    EXPECT_EQ(usage.options.size(), RegionUsageTable().size() + 1);

    region.loadWeighing.usage.clear();
    region.GetProperties(list, nullptr);
    EXPECT_EQ(RegionChoiceOf(RegionGroupOf(list.items[7]).items[3]).value, u"");
}

} // namespace oesdk_test
