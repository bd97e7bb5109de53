// Option lists that share their tables: copies and windows behave as plain
// values; the key index and the text order used to build large choice lists.
#include "vr2/OptionKeyIndex.h"
#include "vr2/OptionList.h"
#include "vr2/TextOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace oesdk_test {

using namespace jov::cloud::vr2;

namespace {

OptionList ThreeOptionsForListTest() { return {{u"a", u"Alpha"}, {u"b", u"Beta"}, {u"c", u"Gamma"}}; }

} // namespace

TEST(OptionListSharing, ChangingACopyLeavesTheOriginal)
{
    const OptionList original = ThreeOptionsForListTest();
    OptionList copy = original;
    EXPECT_EQ(copy, original);
    copy.push_back({u"d", u"Delta"});
    copy[0].second = u"Changed";
    EXPECT_EQ(original, ThreeOptionsForListTest());
    ASSERT_EQ(copy.size(), 4u);
    EXPECT_EQ(copy.front().second, u"Changed");
    EXPECT_EQ(copy.back().first, u"d");
}

TEST(OptionListSharing, AWindowShowsPartOfTheTableAndOwnsItsChanges)
{
    const OptionList table = ThreeOptionsForListTest();
    OptionList window = OptionList::Window(table, 1, 1);
    ASSERT_EQ(window.size(), 1u);
    EXPECT_EQ(window.front(), OptionPair(u"b", u"Beta"));
    EXPECT_EQ(window, (OptionList{{u"b", u"Beta"}}));

    window.emplace_back(u"x", u"Extra");
    EXPECT_EQ(window, (OptionList{{u"b", u"Beta"}, {u"x", u"Extra"}}));
    EXPECT_EQ(table, ThreeOptionsForListTest());

    EXPECT_EQ(OptionList::Window(table, 2, 5).size(), 1u);
    EXPECT_TRUE(OptionList::Window(table, 3, 1).empty());
}

TEST(OptionListSharing, ListsOfEqualContentAreEqualWhateverTheirTables)
{
    const OptionList table = ThreeOptionsForListTest();
    EXPECT_EQ(OptionList::Window(table, 0, 2), (OptionList{{u"a", u"Alpha"}, {u"b", u"Beta"}}));
    EXPECT_NE(OptionList::Window(table, 0, 2), OptionList::Window(table, 1, 2));
    EXPECT_EQ(OptionList(), OptionList::Window(table, 3, 0));
}

TEST(OptionListSharing, AListMovedFromIsEmpty)
{
    OptionList source = ThreeOptionsForListTest();
    const OptionList target = std::move(source);
    EXPECT_EQ(target.size(), 3u);
    EXPECT_TRUE(source.empty());   // NOLINT: the moved-from state is specified
    source.push_back({u"n", u"New"});
    EXPECT_EQ(source.size(), 1u);
}

TEST(OptionListSharing, InsertEraseAndClearWorkOnSharedTables)
{
    const OptionList table = ThreeOptionsForListTest();
    OptionList list = table;
    list.insert(list.begin(), OptionPair(u"", u"None"));
    list.erase(list.begin() + 2);
    EXPECT_EQ(list, (OptionList{{u"", u"None"}, {u"a", u"Alpha"}, {u"c", u"Gamma"}}));
    OptionList other = table;
    other.clear();
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(table.size(), 3u);
    EXPECT_THROW(other.at(0), std::out_of_range);
}

TEST(OptionKeyIndexLookup, TheFirstOptionOfAKeyKeepsIt)
{
    const OptionList options = {{u"k1", u"One"}, {u"k2", u"Two"}, {u"k1", u"Again"}};
    OptionKeyIndex index;
    EXPECT_EQ(index.Find(options, u"k1"), OptionKeyIndex::NotFound);
    EXPECT_TRUE(index.Enter(options, 0));
    EXPECT_TRUE(index.Enter(options, 1));
    EXPECT_FALSE(index.Enter(options, 2));
    EXPECT_EQ(index.Find(options, u"k1"), 0u);
    EXPECT_EQ(index.Find(options, u"k2"), 1u);
    EXPECT_EQ(index.Find(options, u"k3"), OptionKeyIndex::NotFound);
}

TEST(OptionKeyIndexLookup, FindsEveryKeyAfterGrowing)
{
    OptionList options;
    OptionKeyIndex index;
    for (int i = 0; i < 1000; ++i) {
        options.emplace_back(u"id" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                 std::u16string(static_cast<std::size_t>(i / 26), u'x'),
                             u"t");
        ASSERT_TRUE(index.Enter(options, options.size() - 1));
    }
    for (std::size_t i = 0; i < options.size(); ++i)
        ASSERT_EQ(index.Find(options, options[i].first), i);
}

struct TextOrderCase
{
    const char* name;
    std::vector<std::u16string> texts;
    std::vector<std::size_t> expected;
};

class StableTextOrdering : public ::testing::TestWithParam<TextOrderCase>
{
};

TEST_P(StableTextOrdering, OrdersByCodeUnitsKeepingEqualTextsInPlace)
{
    const auto& texts = GetParam().texts;
    EXPECT_EQ(StableTextOrder(texts.size(), [&texts](std::size_t i) -> const std::u16string& { return texts[i]; }),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StableTextOrdering,
    ::testing::Values(
        TextOrderCase{"Empty", {}, {}},
        TextOrderCase{"AlreadySorted", {u"a", u"b", u"c"}, {0, 1, 2}},
        TextOrderCase{"Reversed", {u"c", u"b", u"a"}, {2, 1, 0}},
        TextOrderCase{"PrefixIsSmaller", {u"abc", u"ab", u"abcd", u""}, {3, 1, 0, 2}},
        TextOrderCase{"EqualTextsKeepTheirOrder", {u"b", u"a", u"b", u"a"}, {1, 3, 0, 2}},
        TextOrderCase{"DifferenceAfterEightUnits", {u"abcdefghZ", u"abcdefghA", u"abcdefgh"}, {2, 1, 0}},
        TextOrderCase{"NulAfterTheEnd", {std::u16string(u"a\0", 2), u"a", std::u16string(u"a\0b", 3)}, {1, 0, 2}},
        TextOrderCase{"UpperCaseFirst", {u"b", u"B", u"a", u"A"}, {3, 1, 2, 0}},
        TextOrderCase{"UnitsAboveAscii", {u"\u00e9", u"z", u"\uffff", u"\u0100"}, {1, 0, 3, 2}}),
    [](const ::testing::TestParamInfo<TextOrderCase>& info) { return std::string(info.param.name); });

TEST(ApplyOrderInPlace, EachItemComesFromItsOrderPosition)
{
    const std::vector<std::vector<std::size_t>> orders = {
        {},
        {0},
        {0, 1, 2},
        {2, 1, 0},
        {1, 2, 3, 4, 0},            // one cycle through everything
        {1, 0, 3, 2, 4},            // two swaps and a fixed item
        {3, 0, 4, 1, 2, 6, 5},      // cycles of three, two and two
    };
    for (const std::vector<std::size_t>& order : orders) {
        std::vector<std::u16string> items;
        for (std::size_t i = 0; i < order.size(); ++i)
            items.push_back(u"a text long enough to live on the heap " + std::u16string(1, static_cast<char16_t>(u'A' + i)));
        const std::vector<std::u16string> original = items;
        std::vector<std::size_t> usedUp = order;
        ApplyOrderInPlace(items, usedUp);
        ASSERT_EQ(items.size(), order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(items[i], original[order[i]]) << "position " << i;
    }
}

} // namespace oesdk_test
