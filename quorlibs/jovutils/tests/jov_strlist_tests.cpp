#include "jovtext/jov_strlist.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace jov_text;

using jov::test::Utf8;

namespace {

std::vector<std::string> Texts(const CJovStringWList& list)
{
    std::vector<std::string> out;
    for (const auto& s : list)
        out.push_back(Utf8(s));
    return out;
}

TEST(SplitString, TrimsPiecesAndKeepsEmptyOnes)
{
    struct Case {
        const char16_t* text;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {u"a, b ,c", {"a", "b", "c"}},
        {u"", {""}},
        {u"a,", {"a", ""}},
        {u",", {"", ""}},
        {u"a,,b", {"a", "", "b"}},
        {u" x\r\ny ;z", {"xy ;z"}},
        {u"one", {"one"}},
    };
    for (const auto& c : cases) {
        CJovStringWList list;
        EXPECT_TRUE(SplitString(c.text, list, u','));
        EXPECT_EQ(Texts(list), c.fields);
    }
}

TEST(SplitString, StopsAtARefusedCharacterKeepingEarlierPieces)
{
    CJovStringWList list{CJovStringW(u"old")};
    EXPECT_FALSE(SplitString(u"a;b*;c", list, u';', u"*?"));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"old", "a"}));
    list.clear();
    EXPECT_TRUE(SplitString(u"a;b", list, u';', u""));
    EXPECT_EQ(list.size(), 2u);
}

TEST(FindString, FindsTheFirstExactMatch)
{
    const CJovStringWList list{CJovStringW(u"a"), CJovStringW(u"B"), CJovStringW(u"b"), CJovStringW(u"b")};
    int index = -1;
    EXPECT_TRUE(FindString(list, CJovStringW(u"b"), &index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(FindString(list, CJovStringW(u"c"), &index));
    EXPECT_FALSE(FindString({}, CJovStringW(u"a"), &index));
    EXPECT_TRUE(FindString(list, CJovStringW(u"a")));
}

} // namespace
