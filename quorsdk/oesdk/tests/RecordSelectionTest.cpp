// Chosen records among a catalogue, as the record property lists offer them.
#include "vr2/RecordSelection.h"

#include <gtest/gtest.h>

namespace oesdk_test {

using namespace jov::cloud::vr2;

namespace {

std::vector<std::u16string> ChosenKeysOf(const jov_properties& selection)
{
    std::vector<std::u16string> keys;
    for (const jov_property& item : selection.items)
        keys.push_back(boost::any_cast<const jov_option_string&>(item.value).value);
    return keys;
}

} // namespace

TEST(RecordSelection, ItemsByTextThenChosenOrder)
{
    struct SelectionOrderCase
    {
        OptionList catalogue;
        std::vector<std::u16string> chosen;
        std::vector<std::u16string> listed;
        std::vector<bool> offered;
    };
    const SelectionOrderCase cases[] = {
        // Sorted catalogue, equal texts in chosen order, an id chosen twice
        // listed twice, an unknown and an empty id not at all.
        {{{u"a", u"Ann"}, {u"c", u"Ann"}, {u"b", u"Zed"}}, {u"b", u"c", u"x", u"a", u"", u"c"}, {u"c", u"a", u"c", u"b"},
         {true, true, false, true, false, true}},
        // A catalogue out of text order is ordered all the same.
        {{{u"b", u"Zed"}, {u"a", u"Ann"}, {u"c", u"Ann"}}, {u"b", u"c", u"a"}, {u"c", u"a", u"b"}, {true, true, true}},
        {{{u"p", u"AB"}, {u"q", u"A"}}, {u"p", u"q"}, {u"q", u"p"}, {true, true}},
        // In order at first, out of order further on.
        {{{u"a", u"Ann"}, {u"b", u"Bob"}, {u"c", u"Ann"}}, {u"c", u"b", u"a"}, {u"c", u"a", u"b"}, {true, true, true}},
        {{}, {u"a"}, {}, {false}},
    };
    for (const SelectionOrderCase& c : cases) {
        jov_option_string catalogue;
        catalogue.options = c.catalogue;
        RecordSelectionStyle style;
        style.extra2 = 20;
        style.templatesReadOnly = false;
        std::vector<bool> offered{true};
        const jov_properties selection = BuildRecordSelection(catalogue, c.chosen, style, &offered);
        EXPECT_EQ(ChosenKeysOf(selection), c.listed);
        EXPECT_EQ(offered, c.offered);
        for (std::size_t i = 0; i < c.chosen.size(); ++i)
            EXPECT_EQ(offered[i], selection.templates.count(c.chosen[i]) != 0 && !c.chosen[i].empty()) << i;
        EXPECT_EQ(selection.extra2, 20);
        EXPECT_EQ(selection.templates.size(), c.catalogue.size() + 1);
        EXPECT_EQ(boost::any_cast<const jov_option_string&>(selection.templates.at(u"")).options, c.catalogue);
        EXPECT_EQ(SelectionHasCatalogue(selection), !c.catalogue.empty());
        for (const jov_property& item : selection.items)
            EXPECT_TRUE(item.readOnly);
        for (const auto& [key, entry] : selection.templates)
            if (!key.empty())
                EXPECT_FALSE(boost::any_cast<const jov_property&>(entry).readOnly);
        std::vector<std::u16string> read;
        ReadRecordSelection(selection, read);
        EXPECT_EQ(read, c.listed);
    }
}

} // namespace oesdk_test
