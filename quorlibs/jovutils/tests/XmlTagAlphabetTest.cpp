// The two alphabets of the readers and the trie over them.

#include "jov_check_log.h"

#include "jovxml/ISO8601DateTimeAlphabet.h"
#include "jovxml/XmlTagAlphabet.h"
#include "trie.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace {

using jov::Iso8601DateTimeAlphabet;
using jov::XmlTagAlphabet;

// Every listed character has its index; each character outside is -1 and
// one failed check from the alphabet's source.
template <class Alphabet>
void CheckAlphabet(std::initializer_list<std::pair<char16_t, int>> inside, std::initializer_list<char16_t> outside,
                   const std::string& source)
{
    for (const auto& [ch, index] : inside) {
        EXPECT_EQ(Alphabet::IndexOf(ch), index) << char(ch);
    }
    const std::string check = "DBGCHK  " + source + ":";
    // Only the difference counts, since earlier tests may have logged the same check.
    const int before = CountLogLines(check);
    for (char16_t ch : outside) {
        EXPECT_EQ(Alphabet::IndexOf(ch), -1) << int(ch);
    }
    // Each outside character must log exactly one line, so four of them raise the count by four.
    EXPECT_EQ(CountLogLines(check), before + int(outside.size()));
}

TEST(XmlTagAlphabetTest, IndexesOfTagCharacters)
{
    // The pairs mark the ends of each run: digits from 0, the colon at 10, capitals 11 to 36,
    // small letters 37 to 62 and the underscore at 63. A shift inside a run shows up too, as 'o'
    // must be 37 + 14 = 51.
    CheckAlphabet<XmlTagAlphabet>({{u'0', 0},
                                   {u'9', 9},
                                   {u':', 10},
                                   {u'A', 11},
                                   {u'Z', 36},
                                   {u'a', 37},
                                   {u'o', 51},
                                   {u'p', 52},
                                   {u'z', 62},
                                   {u'_', 63}},
                                  {u'-', u'.', u' ', u'\u00E9'}, "XmlTagAlphabet");
}

TEST(XmlTagAlphabetTest, IndexesOfTimestampCharacters)
{
    // Case matters here: 'T' and 'Z' have indexes, while 't' and 'z' are outside.
    CheckAlphabet<Iso8601DateTimeAlphabet>(
        {{u'0', 0}, {u'9', 9}, {u':', 10}, {u'T', 11}, {u'Z', 12}, {u'-', 13}, {u'+', 14}}, {u'.', u't', u'z', u' '},
        "ISO8601DateTimeAlphabet");
}

TEST(XmlTagAlphabetTest, TrieFindsOnlyTextsWithAValue)
{
    jov::Trie<XmlTagAlphabet> trie;
    // The first name is a prefix of the second, so both lie on one path and each must keep its own
    // value. The first also gets the value 0, which must be told apart from having no value.
    const std::u16string names[] = {u"jov:Name", u"jov:Names", u"a", u"A_1"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        trie.MakeNode(names[i].c_str(), int(names[i].size()))->value = std::uint16_t(i);
    }
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(trie.Find(names[i].c_str(), int(names[i].size())), std::uint16_t(i));
    }
    // This text ends on a node along the path to "jov:Name" that was never given a value, whereas
    // "b" does not even have a node.
    EXPECT_FALSE(trie.Find(u"jov:Nam", 7));
    EXPECT_FALSE(trie.Find(u"b", 1));
    // The empty text is the root, which has no value until given one.
    EXPECT_FALSE(trie.Find(u"", 0));
    trie.MakeNode(u"", 0)->value = 9;
    EXPECT_EQ(trie.Find(u"", 0), 9);

    const int before = CountLogLines("DBGCHK  trie:");
    // The hyphen is outside the tag alphabet. Find and MakeNode each log one failed check, hence
    // the two lines, and MakeNode returns null, so a caller with arbitrary names must test the
    // pointer before setting a value.
    EXPECT_FALSE(trie.Find(u"a-b", 3));
    EXPECT_EQ(trie.MakeNode(u"a-b", 3), nullptr);
    EXPECT_EQ(CountLogLines("DBGCHK  trie:"), before + 2);
}

} // namespace
