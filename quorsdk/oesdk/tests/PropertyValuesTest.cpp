// Typed property values: option strings, properties, lists, their equality
// and the list readers.
#include "vr2/PropertyValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oesdk_test {

using namespace jov::cloud::vr2;

namespace {

const OptionList CoordinateOptionsForTest = {{u"wgs84", u"WGS84"}, {u"local", u"Local"}};

jov_properties PropertyListOf(std::initializer_list<boost::any> values)
{
    jov_properties list;
    for (const boost::any& value : values)
        list.items.push_back(jov_property(boost::any(std::u16string(u"n")), value, 0, false, true));
    return list;
}

} // namespace

struct OptionStringCase
{
    const char* name;
    std::u16string value;
    OptionList options;
    std::u16string expected;
};

class OptionStringConstruction : public ::testing::TestWithParam<OptionStringCase>
{
};

TEST_P(OptionStringConstruction, KeepsKnownValuesAndFallsBackToTheFirstKey)
{
    const OptionStringCase& c = GetParam();
    const jov_option_string choice(c.value, c.options);
    EXPECT_EQ(choice.value, c.expected);
    EXPECT_EQ(choice.options, c.options);
}

INSTANTIATE_TEST_SUITE_P(
    Values, OptionStringConstruction,
    ::testing::Values(OptionStringCase{"EmptyTakesFirst", u"", CoordinateOptionsForTest, u"wgs84"},
                      OptionStringCase{"KnownKept", u"local", CoordinateOptionsForTest, u"local"},
                      OptionStringCase{"OtherCaseIsUnknown", u"LOCAL", CoordinateOptionsForTest, u"wgs84"},
                      OptionStringCase{"NoOptionsKeepsAnything", u"anything", {}, u"anything"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OptionStringIndex, ComparesKeysExactlyAndStandsEmptyForTheOwnValue)
{
    const jov_option_string choice(u"local", CoordinateOptionsForTest);
    EXPECT_EQ(choice.IndexOf(u"WGS84"), -1);
    EXPECT_EQ(choice.IndexOf(u"wgs84"), 0);
    EXPECT_EQ(choice.IndexOf(u""), 1);
    EXPECT_EQ(choice.IndexOf(u"wgs8"), -1);

    jov_option_string none;
    none.options = {{u"", u"-- No item selected --"}, {u"a", u"A"}};
    EXPECT_EQ(none.IndexOf(u""), 0);
    none.options.erase(none.options.begin());
    EXPECT_EQ(none.IndexOf(u""), -1);
}

TEST(PropertyEquality, ComparesEveryFieldOfAProperty)
{
    EXPECT_TRUE(jov_property() == jov_property());
    jov_property hidden;
    hidden.visible = false;
    EXPECT_FALSE(jov_property() == hidden);
    jov_property readOnly;
    readOnly.readOnly = true;
    EXPECT_FALSE(jov_property() == readOnly);
    EXPECT_FALSE(NamedProperty(u"Name", boost::any(std::u16string(u"a"))) ==
                 NamedProperty(u"Name", boost::any(std::u16string(u"b"))));
    EXPECT_FALSE(NamedProperty(u"Name", boost::any()) == NamedProperty(u"Code", boost::any()));
}

TEST(PropertyListEquality, IgnoresTheRowListFlagOnly)
{
    jov_properties a = PropertyListOf({boost::any(std::u16string(u"x"))});
    jov_properties b = a;
    b.isRowList = true;
    EXPECT_TRUE(a == b);
    b = a;
    b.extraFlag2 = true;
    EXPECT_FALSE(a == b);
    b = a;
    b.extra2 = 20;
    EXPECT_FALSE(a == b);
    b = a;
    b.templates[u""] = boost::any(jov_option_string());
    EXPECT_FALSE(a == b);
    a.templates[u"k"] = boost::any(jov_option_string());
    EXPECT_FALSE(a == b);
}

TEST(PropertyListCopy, KeepsTheRowListFlagAndTheRowTemplate)
{
    jov_properties rows;
    rows.templates[u""] = jov_property(boost::any(), boost::any(PropertyListOf({boost::any(jov_scalar_value<double>(1.0, 0, 0))})), 0, false, true);
    rows.items.resize(2);
    rows.isRowList = true;
    const jov_properties copy = rows;
    EXPECT_TRUE(copy.isRowList);
    ASSERT_EQ(copy.templates.count(u""), 1u);
    EXPECT_TRUE(copy == rows);
    jov_properties moved = jov_properties(rows);
    EXPECT_TRUE(moved.isRowList);
    EXPECT_EQ(moved.items.size(), 2u);
}

TEST(PropertyListReaders, StopAtTheFirstItemOfAnotherKind)
{
    const jov_properties list = PropertyListOf({boost::any(std::u16string(u"a")), boost::any(std::u16string(u"b")),
                                                boost::any(jov_scalar_value<double>(1.0, 0, 0))});
    std::vector<std::u16string> texts{u"old"};
    EXPECT_THROW(GetStringValues(list, texts), boost::bad_any_cast);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"a", u"b"}));

    std::vector<jov_option_string> choices;
    EXPECT_THROW(GetOptionValues(list, choices), boost::bad_any_cast);
    EXPECT_TRUE(choices.empty());

    const jov_properties nested = PropertyListOf({boost::any(list), boost::any()});
    std::vector<jov_properties> lists;
    EXPECT_THROW(GetListValues(nested, lists), boost::bad_any_cast);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(lists.front() == list);
}

struct ValueEqualityCase
{
    const char* name;
    boost::any a;
    boost::any b;
    bool equal;
};

class PropertyValueEquality : public ::testing::TestWithParam<ValueEqualityCase>
{
};

TEST_P(PropertyValueEquality, ComparesKindThenContent)
{
    const ValueEqualityCase& c = GetParam();
    EXPECT_EQ(PropertyValueEquals(c.a, c.b), c.equal);
    EXPECT_EQ(PropertyValueEquals(c.b, c.a), c.equal);
}

const double NotANumberForTest = std::numeric_limits<double>::quiet_NaN();
using ChoicePairForTest = std::pair<jov_option_string, jov_option_string>;

INSTANTIATE_TEST_SUITE_P(
    Values, PropertyValueEquality,
    ::testing::Values(
        ValueEqualityCase{"BothEmpty", boost::any(), boost::any(), true},
        ValueEqualityCase{"OneEmpty", boost::any(), boost::any(true), false},
        ValueEqualityCase{"IntAgainstDouble", boost::any(jov_scalar_value<int>(1, 0, 0)),
                          boost::any(jov_scalar_value<double>(1.0, 0, 0)), false},
        ValueEqualityCase{"NaNEqualsAnyDouble", boost::any(jov_scalar_value<double>(NotANumberForTest, 0, 0)),
                          boost::any(jov_scalar_value<double>(5.0, 0, 0)), true},
        ValueEqualityCase{"DoublesDiffer", boost::any(jov_scalar_value<double>(1.0, 0, 0)),
                          boost::any(jov_scalar_value<double>(1.5, 0, 0)), false},
        ValueEqualityCase{"IntRangeNotCompared", boost::any(jov_scalar_value<int>(7, 0, 100)),
                          boost::any(jov_scalar_value<int>(7, 10, 20)), true},
        ValueEqualityCase{"ColourRangeCompared", boost::any(jov_scalar_value<std::uint32_t>(7, 0, 0)),
                          boost::any(jov_scalar_value<std::uint32_t>(7, 0, 1)), false},
        ValueEqualityCase{"Texts", boost::any(std::u16string(u"a")), boost::any(std::u16string(u"a")), true},
        ValueEqualityCase{"ChoicesByOptions", boost::any(jov_option_string(u"a", {{u"a", u"A"}})),
                          boost::any(jov_option_string(u"a", {{u"a", u"a"}})), false},
        ValueEqualityCase{"ChoicePairs", boost::any(ChoicePairForTest(jov_option_string(u"x", {}), jov_option_string())),
                          boost::any(ChoicePairForTest(jov_option_string(u"x", {}), jov_option_string())), true},
        ValueEqualityCase{"UnknownKind", boost::any(3), boost::any(3), false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace oesdk_test
