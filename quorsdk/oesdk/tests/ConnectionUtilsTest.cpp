#include "JsonTestSupport.h"
#include "json/JsonBase64Text.h"
#include "restUtils/ConnectionUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oesdk_test {
namespace {

using namespace jov::cloud;

struct IsoTimeCase
{
    const char16_t* text;
    std::int64_t ms;
};

TEST(ConnectionUtilsTest, ParseIsoTimeMsReadsZonesFractionsAndRefusesBrokenTexts)
{
    const IsoTimeCase cases[] = {
        {u"2021-03-04T05:06:07Z", 1614834367000},
        {u"2021-03-04T05:06:07.250Z", 1614834367250},
        {u"2021-03-04T07:06:07+02:00", 1614834367000},
        {u"2021-03-04T00:06:07-05", 1614834367000},
        {u"2021-03-04T05:06:07.0009Z", 1614834367000}, // microseconds truncated
        {u"1970-01-01T00:00:00Z", 0},
        {u"", 0},
        {u"2021-03-04", 0},
        {u"2021-13-04T05:06:07Z", 0},
        {u"2021-03-04T05:xx:07Z", 0},
        {u"2021-03-04T05:06:07+ab", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseIsoTimeMs(c.text), c.ms) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
}

struct EncodeCase
{
    std::string (*encode)(const std::u16string&);
    const char16_t* input;
    const char* expected;
};

TEST(ConnectionUtilsTest, EncodingsOfQueryValuesAndObjectPaths)
{
    const EncodeCase cases[] = {
        {PercentEncode, u"a b/\u00e4", "a%20b%2F%C3%A4"},
        {PercentEncode, u"A-z.0_9~+&=", "A-z.0_9~%2B%26%3D"},
        {PercentEncode, u"\xD800", ""}, // not UTF-16: nothing
        {EncodePath, u"/logs//a b/", "/logs/a%20b/"},
        {EncodePath, u"x:y", "x_y"},
        {EncodePath, u"//a/b", "//a/b"},
        {EncodePath, u"a/./../b", "a/_/_/b"},
        {EncodePathSegment, u"a/b:c?d", "a_b_c_d"},
        {EncodePathSegment, u"..", "_"},
        {EncodePathSegment, u".", "_"},
        {EncodePathSegment, u"...", "..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.encode(c.input), c.expected);
}

TEST(ConnectionUtilsTest, SiteCodesAreExactAndFallBackToTheLastCode)
{
    EXPECT_EQ(SiteRegionFromText(u"ap"), SiteRegion::Ap);
    EXPECT_EQ(SiteRegionFromText(u"eu"), SiteRegion::Eu);
    EXPECT_EQ(SiteRegionFromText(u"EU"), SiteRegion::Us);
    EXPECT_EQ(static_cast<int>(SiteRegionFromText(u"EU")), 2);
    EXPECT_EQ(SiteRegionToText(SiteRegion::Eu), u"eu");
    EXPECT_EQ(SiteRegionToText(static_cast<SiteRegion>(7)), u"us");
    EXPECT_EQ(SiteSizeFromText(u"medium"), SiteSize::Medium);
    EXPECT_EQ(static_cast<int>(SiteSizeFromText(u"small")), 1);
    EXPECT_EQ(SiteSizeToText(SiteSize::Large), u"large");
    EXPECT_EQ(SiteSizeToText(static_cast<SiteSize>(5)), u"medium");
}

TEST(ConnectionUtilsTest, MachineIdIsUpperCaseHexWhenTheSystemHasOne)
{
    std::u16string id = u"untouched";
    if (!MachineIdHex(id)) {
        EXPECT_EQ(id, u"untouched");
        return;
    }
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(id.size() % 2, 0u);
    EXPECT_EQ(id.find_first_not_of(u"0123456789ABCDEF"), std::u16string::npos);
}

TEST(ConnectionUtilsTest, NowMsFollowsTheSystemClock)
{
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    const std::int64_t now = NowMs();
    EXPECT_GE(now, before);
    EXPECT_LT(now - before, 5000);
    EXPECT_EQ(CurrentTimeS(), NowMs() / 1000);
}

TEST(ConnectionUtilsTest, Base64JsonTextHasOneBlankAfterTheFirstColonAndReadsBack)
{
    auto document = ParseJsonOrFail(R"({"a":1,"b":{"c":2}})");
    std::u16string text;
    ASSERT_TRUE(json::ToBase64Text(ParseJsonOrFail(R"({"a":1})"), text));
    EXPECT_EQ(text, u"eyJhIjogMX0=");

    ASSERT_TRUE(json::ToBase64Text(document, text));
    std::u16string decoded;
    json::Document back;
    ASSERT_TRUE(json::FromBase64Text(text, decoded, back));
    EXPECT_EQ(decoded, u"{\"a\": 1,\"b\":{\"c\":2}}");
    EXPECT_EQ(back[u"b"][u"c"].GetInt(), 2);

    json::Value empty;
    empty.SetString(u"");
    EXPECT_TRUE(json::ToBase64Text(empty, text)); // "" is text of two quotes

    EXPECT_FALSE(json::FromBase64Text(u"", decoded, back));
    EXPECT_FALSE(json::FromBase64Text(u"abc", decoded, back));       // not a multiple of four
    EXPECT_FALSE(json::FromBase64Text(u"bm90IGpzb24=", decoded, back)); // "not json"
}

TEST(ConnectionUtilsTest, Base64JsonTextKeepsTheSignOfZero)
{
    json::Document document;
    json::Value value(rapidjson::kObjectType);
    value.AddMember(u"a", json::Value(-0.0), document.GetAllocator());
    value.AddMember(u"b", json::Value(0.0), document.GetAllocator());
    std::u16string text;
    ASSERT_TRUE(json::ToBase64Text(value, text));
    std::u16string decoded;
    json::Document back;
    ASSERT_TRUE(json::FromBase64Text(text, decoded, back));
    EXPECT_EQ(decoded, u"{\"a\": -0,\"b\":0}");
    ASSERT_TRUE(back[u"a"].IsNumber());
    EXPECT_TRUE(std::signbit(back[u"a"].GetDouble()));
    EXPECT_FALSE(std::signbit(back[u"b"].GetDouble()));
}

} // namespace
} // namespace oesdk_test
