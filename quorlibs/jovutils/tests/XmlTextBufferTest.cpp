// The piece list behind element bodies and parsed element texts.

#include "jovxml/XmlTextBuffer.h"
#include "StringText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using jov::test::Units;
using jov_text::CJovStringW;

// Builds text buffers from separate pieces and checks that they read like one joined string.
// Appending keeps the pieces apart, ToString joins them, and Mid cuts a slice that may span
// several. Mid also moves a cursor kept in the buffer, so results must not depend on the order of
// reads, and the operations that rewrite the pieces must leave both cursor and length right.
XmlTextBuffer Pieces(std::initializer_list<const char16_t*> pieces)
{
    XmlTextBuffer buffer;
    for (const char16_t* piece : pieces) {
        buffer.Append(CJovStringW(piece));
    }
    return buffer;
}

TEST(XmlTextBufferTest, PiecesShareTheirStringsAndJoinOnlyWhenNeeded)
{
    XmlTextBuffer empty;
    EXPECT_FALSE(empty.HasPieces());
    EXPECT_TRUE(empty.ToString().IsEmpty());

    const CJovStringW first(u"abc");
    XmlTextBuffer buffer;
    buffer.Append(first);
    // Compares addresses: with a single piece, ToString must hand back that very string without
    // copying.
    EXPECT_EQ(buffer.ToString().GetString(), first.GetString());
    buffer.Append(CJovStringW(u"de"));
    EXPECT_EQ(buffer.GetLength(), 5);
    EXPECT_EQ(Units(buffer.ToString()), u"abcde");

    // An empty piece still counts as content.
    XmlTextBuffer blank;
    blank.Append(CJovStringW());
    EXPECT_TRUE(blank.HasPieces());
}

TEST(XmlTextBufferTest, AppendingABufferToItselfDoublesIt)
{
    XmlTextBuffer buffer = Pieces({u"ab", u"c"});
    // Source and target are the same list, so the append must take only the two pieces present at
    // the start and not chase the ones it adds.
    buffer.Append(buffer);
    EXPECT_EQ(buffer.GetLength(), 6);
    EXPECT_EQ(Units(buffer.ToString()), u"abcabc");
}

TEST(XmlTextBufferTest, MidReadsAcrossPiecesAndRefusesRangesOutside)
{
    // The pieces start at 0, 3, 3 and 7. Reading 3 units from 2 takes "c", passes the empty piece
    // and goes on with "de".
    XmlTextBuffer buffer = Pieces({u"abc", u"", u"defg", u"h"});
    struct Case {
        std::int64_t start;
        std::int64_t count;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, 8, u"abcdefgh"}, {1, 2, u"bc"}, {2, 3, u"cde"}, {3, 4, u"defg"}, {6, 2, u"gh"},
        {7, 1, u"h"},        {0, 0, u""},   {8, 0, u""},    {7, 2, u""},     {-1, 2, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Units(buffer.Mid(c.start, c.count)), c.text) << c.start << "," << c.count;
    }
    EXPECT_TRUE(XmlTextBuffer().Mid(0, 0).IsEmpty());
}

TEST(XmlTextBufferTest, MidGivesTheSameSlicesInAnyOrder)
{
    XmlTextBuffer buffer;
    std::u16string whole;
    for (int i = 0; i < 50; ++i) {
        // Lengths run from 0 to 6, so every seventh piece is empty, and the letter changes with
        // each piece so that a slice from the wrong one shows.
        const std::u16string piece(std::size_t(i % 7), char16_t(u'a' + i % 26));
        buffer.Append(CJovStringW(piece));
        whole += piece;
    }
    const auto length = std::int64_t(whole.size());
    // Front to back, then backwards, so that the cursor is both used and
    // passed by.
    for (std::int64_t start = 0; start < length; start += 5) {
        // Reading 9 units in steps of 5 makes each slice begin before the end of the last one.
        const std::int64_t count = std::min<std::int64_t>(9, length - start);
        EXPECT_EQ(Units(buffer.Mid(start, count)), whole.substr(std::size_t(start), std::size_t(count)));
    }
    for (std::int64_t start = length - 3; start >= 0; start -= 4) {
        EXPECT_EQ(Units(buffer.Mid(start, 3)), whole.substr(std::size_t(start), 3));
    }
}

TEST(XmlTextBufferTest, ReplaceAndEscapeWorkOnEveryPiece)
{
    XmlTextBuffer buffer = Pieces({u"a-b", u"--", u"c"});
    // The result is not needed; the call moves the cursor into a later piece before the
    // replacement changes the lengths.
    buffer.Mid(3, 2);
    buffer.Replace(u'-', u"<>");
    EXPECT_EQ(Units(buffer.ToString()), u"a<>b<><>c");
    EXPECT_EQ(buffer.GetLength(), 9);
    // The cursor was reset: reading still works from the start.
    EXPECT_EQ(Units(buffer.Mid(0, 4)), u"a<>b");

    // Each of the three "<>" pairs grows from 2 to 8 units, taking the length from 9 to 27.
    buffer.Escape();
    EXPECT_EQ(Units(buffer.ToString()), u"a&lt;&gt;b&lt;&gt;&lt;&gt;c");
    EXPECT_EQ(buffer.GetLength(), std::int64_t(buffer.ToString().GetLength()));

    buffer.Remove(u'&');
    EXPECT_EQ(Units(buffer.ToString()), u"alt;gt;blt;gt;lt;gt;c");
}

} // namespace
