// Members found in one pass answer as the search by name does, and hauls read
// through it keep every reading rule.
#include "JsonTestSupport.h"

#include "json/HaulTicketJson.h"
#include "json/JsonMemberTable.h"
#include "json/JsonRead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace oesdk_test {

using namespace jov::cloud::json;

// The name becomes part of the test's name, where GoogleTest allows letters and digits but no
// blanks.
struct MemberTableCase
{
    const char* name;
    std::string text;
};

class MemberTableLookup : public ::testing::TestWithParam<MemberTableCase>
{
};

// Runs both ways of finding members on one document and compares pointers, not values. With two
// equal members the table must therefore pick the very same one, even if both hold equal values.
TEST_P(MemberTableLookup, AnswersAsTheSearchByName)
{
    static const JsonMemberTable table{u"a", u"bb", u"cc", u"ddd", u""};
    // Must list the names in the same order as the table above, because slot i of the result
    // belongs to name i.
    static const std::u16string_view names[] = {u"a", u"bb", u"cc", u"ddd", u""};
    const Document document = ParseJsonOrFail(GetParam().text);
    // Left without starting values: Find has to fill all five slots, also for a document that is
    // not an object. The pointers lead into the document, which must outlive them.
    const Value* found[5];
    table.Find(document, found);
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(found[i], FindPresentMember(document, names[i])) << GetParam().name << " member " << i;
}

// A null in front hides a later member of the same name, so {"a":null,"a":2} counts as having no
// a, whereas a null in second place changes nothing. The names bc and cb have the length of bb,
// which catches a table that compares lengths alone. Arrays and numbers have no members to find.
INSTANTIATE_TEST_SUITE_P(
    Objects, MemberTableLookup,
    ::testing::Values(MemberTableCase{"AllPresent", R"({"ddd":4,"cc":3,"bb":2,"a":1,"":5})"},
                      MemberTableCase{"SomeMissing", R"({"bb":2,"zz":9})"},
                      MemberTableCase{"FirstOfTwoWins", R"({"a":1,"a":2,"bb":"x","bb":"y"})"},
                      MemberTableCase{"NullFirstHidesTheSecond", R"({"a":null,"a":2})"},
                      MemberTableCase{"NullSecondIsIgnored", R"({"a":1,"a":null})"},
                      MemberTableCase{"SameLengthOtherName", R"({"bc":1,"cb":2,"cc":3})"},
                      MemberTableCase{"LongerNamesOnly", R"({"abcdefgh":1})"},
                      MemberTableCase{"NotAnObject", R"([1,2,3])"},
                      MemberTableCase{"Number", R"(7)"}),
    [](const ::testing::TestParamInfo<MemberTableCase>& info) { return std::string(info.param.name); });

// Applies the shared reading rules to one haul that breaks several of them at once.
TEST(MemberTableHaulReading, HaulsKeepTheFirstMemberAndTheTypeRules)
{
    const Document document = ParseJsonOrFail(
        R"({"uuid":"u1","uuid":"u2","wat":12.9,"material":5,"quantity":"8","load_ms":null,"load_ms":3,)"
        R"("distance":{"loaded":1},"dump_coordinate":null,"operator":"Ann\u0000Lee"})");
    jov::cloud::vr2::HaulJson haul;
    // Values set before the read make a field that was left alone differ from one that was
    // cleared.
    haul.dumpCoordinate.emplace();
    haul.loadMs = 99;
    haul.Read(document);
    EXPECT_EQ(haul.uuid, OptionalText(u"u1"));
    EXPECT_EQ(haul.wat, std::optional<std::int64_t>(12));
    EXPECT_FALSE(haul.material.has_value());   // a number where a text belongs
    EXPECT_FALSE(haul.quantity.has_value());   // a text where a number belongs
    EXPECT_EQ(haul.loadMs, std::optional<std::int64_t>(99));   // null first: absent, the field stays
    ASSERT_TRUE(haul.distance.has_value());
    EXPECT_EQ(haul.distance->loaded, std::optional<std::int64_t>(1));
    EXPECT_TRUE(haul.dumpCoordinate.has_value());   // null leaves the field as it was
    // The text ends at its first NUL, so "Lee" is lost.
    EXPECT_EQ(haul.operatorName, OptionalText(u"Ann"));
}

// ReadText passes hauls to the callback as it goes and keeps none in the page. The second text has
// a single object in place of the array, which counts as one haul, and puts next_index first, so
// the order of the members must not matter.
TEST(MemberTableHaulReading, APageHandsEveryHaulOverAndKeepsItsIndex)
{
    for (const char* text : {R"({"data":[{"uuid":"a"},{"uuid":"b"}],"next_index":5})",
                             R"({"next_index":5,"data":{"uuid":"a"}})"}) {
        jov::cloud::vr2::HaulPageJson page;
        std::vector<std::u16string> uuids;
        const auto result =
            page.ReadText(text, [&uuids](jov::cloud::vr2::HaulJson&& haul) { uuids.push_back(haul.uuid.value_or(u"")); });
        ASSERT_FALSE(result.IsError()) << text;
        EXPECT_EQ(uuids.front(), u"a") << text;
        // The bracket tells the two inputs apart: the array holds two hauls, the single object
        // one.
        EXPECT_EQ(uuids.size(), std::string(text).find('[') == std::string::npos ? 1u : 2u) << text;
        EXPECT_EQ(page.nextIndex, std::optional<std::int64_t>(5)) << text;
        EXPECT_TRUE(page.data.empty()) << text;
    }
}

} // namespace oesdk_test
