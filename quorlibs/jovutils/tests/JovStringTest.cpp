/*
 * Pins down the string classes' contract: blocks are reference counted, shared by copies and
 * separated on the first real edit, and an empty string of either width points at one static
 * block. Since equal text says nothing about sharing, the tests compare GetString() addresses and
 * reference counts as well as content. Capacities are checked too, because blocks are allocated to
 * the exact length. The remaining tests cover tokenizing, searching, code page conversions and
 * copying on several threads.
 */
#include "jovtext/JovString.h"
#include "StringText.h"

#include <gtest/gtest.h>

#include <utility>

#include <string>
#include <thread>
#include <vector>

using jov_text::CJovStringA;
using jov_text::CJovStringUtf8;
using jov_text::CJovStringW;

namespace {

using jov::test::Units;

// Compares addresses, not content: a string of length 0 that kept a block of its own would fail.
bool IsSharedEmpty(const CJovStringW& s)
{
    return s.GetString() == CJovStringW::EmptyData();
}

} // namespace

TEST(JovStringTest, EveryEmptyStringIsTheSharedEmptyBlock)
{
    const CJovStringW abc(u"abc");
    // Null, zero and negative counts, and ranges that start at or behind the end, all have to end
    // in the same block instead of a new allocation.
    const CJovStringW cases[] = {
        CJovStringW(),
        CJovStringW(static_cast<const char16_t*>(nullptr)),
        CJovStringW(reinterpret_cast<const char16_t*>(std::uintptr_t(0x1234))), // a resource id, not a text
        CJovStringW(u""),
        CJovStringW(u'x', 0),
        CJovStringW(u'x', -1),
        CJovStringW(u"abc", 0),
        abc.Mid(3),
        abc.Mid(10, 2),
        abc.Mid(1, 0),
        abc.Left(0),
        abc.Right(-2),
        CJovStringW(),
    };
    for (const CJovStringW& s : cases) {
        EXPECT_TRUE(IsSharedEmpty(s));
        EXPECT_EQ(s.GetLength(), 0);
        EXPECT_EQ(s.GetString()[0], 0);
        // The count -1 marks the static block. It stays -1 however many strings point there, so it
        // is not counted up or down.
        EXPECT_EQ(s.GetRefCount(), -1);
    }
    // The narrow instance uses the same block.
    EXPECT_EQ(static_cast<const void*>(CJovStringA().GetString()), static_cast<const void*>(CJovStringW().GetString()));
    // Edits that leave no character give their block up too.
    void (*const emptyingEdits[])(CJovStringW&) = {
        [](CJovStringW& s) { s.Remove(u'a'); },
        [](CJovStringW& s) { s.Delete(0, 10); },
        [](CJovStringW& s) { s.Replace(u'a', u' '); s.Trim(); },
        [](CJovStringW& s) { s.ReleaseBuffer(0); },
        [](CJovStringW& s) { s = u""; },
        [](CJovStringW& s) { s.Format(u"%s", u""); },
    };
    for (auto edit : emptyingEdits) {
        // Starts from a block of its own, so each edit has something to give up. The Replace case
        // first turns "aaa" into three spaces, and Trim then removes them.
        CJovStringW s(u"aaa");
        edit(s);
        EXPECT_TRUE(IsSharedEmpty(s));
    }
    CJovStringW copy(cases[0]);
    copy = cases[1];
    EXPECT_TRUE(IsSharedEmpty(copy));
    // Still -1 after the many empty strings and copies made above.
    EXPECT_EQ(CJovStringW().GetRefCount(), -1);
}

TEST(JovStringTest, MidLeftRightClipAndShareTheWholeRange)
{
    const CJovStringW s(u"abcdef");
    // A negative start is moved to 0 without shortening the count: Mid(-5, 3) gives three
    // characters, not none.
    EXPECT_EQ(Units(s.Mid(-5, 3)), u"abc");
    EXPECT_EQ(Units(s.Mid(2, 100)), u"cdef");
    EXPECT_EQ(Units(s.Mid(2, -1)), u"");
    EXPECT_EQ(Units(s.Mid(2)), u"cdef");
    EXPECT_EQ(Units(s.Left(2)), u"ab");
    EXPECT_EQ(Units(s.Right(2)), u"ef");
    EXPECT_EQ(Units(s.Left(-1)), u"");

    // Each range covers the whole text once it is clipped, so the result is another reference to
    // the same block, not a copy.
    for (const CJovStringW& whole : {s.Mid(0, 6), s.Left(6), s.Left(99), s.Right(6), s.Mid(-1, 99)}) {
        EXPECT_EQ(whole.GetString(), s.GetString());
    }
    // The five results ended with the loop and gave their references back.
    EXPECT_EQ(s.GetRefCount(), 1);
    const CJovStringW part = s.Mid(1, 2);
    EXPECT_NE(part.GetString(), s.GetString());
    // A real part gets a block of its own with room for just its two characters.
    EXPECT_EQ(part.GetAllocLength(), 2);
}

TEST(JovStringTest, CopySharesAndEveryEditUnsharesOnlyTheCopy)
{
    struct Edit {
        const char* name;
        void (*apply)(CJovStringW&);
        std::u16string expected;
    };
    // Each entry starts from " abc " with a space at both ends. GetBuffer(3) and ReleaseBuffer(2)
    // shorten the text to their argument, giving " ab" and " a".
    const Edit edits[] = {
        {"Remove", [](CJovStringW& s) { EXPECT_EQ(s.Remove(u'b'), 1); }, u" ac "},
        {"Replace", [](CJovStringW& s) { EXPECT_EQ(s.Replace(u'a', u'x'), 1); }, u" xbc "},
        {"Delete", [](CJovStringW& s) { s.Delete(1, 2); }, u" c "},
        {"Trim", [](CJovStringW& s) { s.Trim(); }, u"abc"},
        {"MakeUpper", [](CJovStringW& s) { s.MakeUpper(); }, u" ABC "},
        {"ReleaseBuffer", [](CJovStringW& s) { s.ReleaseBuffer(2); }, u" a"},
        {"GetBuffer", [](CJovStringW& s) { s.GetBuffer(3); }, u" ab"},
        {"Append", [](CJovStringW& s) { s += u"!"; }, u" abc !"},
        {"SetAt", [](CJovStringW& s) { s.SetAt(0, u'_'); }, u"_abc "},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        const CJovStringW original(u" abc ");
        CJovStringW copy(original);
        EXPECT_EQ(copy.GetString(), original.GetString());
        // The copy and the original hold one block together, so an edit in place would be visible
        // in both.
        EXPECT_EQ(original.GetRefCount(), 2);
        edit.apply(copy);
        EXPECT_NE(copy.GetString(), original.GetString());
        EXPECT_EQ(Units(original), u" abc ");
        EXPECT_EQ(Units(copy), edit.expected);
        // The edited copy moved to a new block and returned its reference to the old one, which
        // brings the count from 2 back to 1.
        EXPECT_EQ(original.GetRefCount(), 1);
        EXPECT_EQ(copy.GetRefCount(), 1);
    }
}

TEST(JovStringTest, EditsThatChangeNothingKeepTheBufferShared)
{
    const CJovStringW original(u"abc");
    CJovStringW copy(original);
    EXPECT_EQ(copy.Remove(u'z'), 0);
    // Replacing a character by itself counts as no change and returns 0, although the text
    // contains it.
    EXPECT_EQ(copy.Replace(u'a', u'a'), 0);
    EXPECT_EQ(copy.Replace(u'z', u'y'), 0);
    copy.Trim();
    // Position 5 lies behind the end of a text of length 3, so there is nothing to delete.
    copy.Delete(5, 1);
    // An early copy would leave the text right and still fail here: the edits have to find out
    // that something changes before they unshare.
    EXPECT_EQ(copy.GetString(), original.GetString());
    EXPECT_EQ(original.GetRefCount(), 2);

    CJovStringW empty;
    EXPECT_EQ(empty.Remove(u'a'), 0);
    EXPECT_TRUE(IsSharedEmpty(empty));
}

TEST(JovStringTest, AssignmentSharesOrReusesTheUniqueBuffer)
{
    CJovStringW a(u"hello world");
    const char16_t* block = a.GetString();
    a = u"bye"; // a unique buffer large enough is reused
    EXPECT_EQ(a.GetString(), block);
    // The capacity stays that of "hello world", although the text now has 3 characters.
    EXPECT_EQ(a.GetAllocLength(), 11);
    EXPECT_EQ(Units(a), u"bye");

    CJovStringW b(u"x");
    b = a;
    EXPECT_EQ(b.GetString(), a.GetString());
    EXPECT_EQ(a.GetRefCount(), 2);
    a = u"changed"; // shared: a new buffer, b keeps the old text
    EXPECT_EQ(Units(b), u"bye");
    EXPECT_EQ(Units(a), u"changed");

    // A part of the string itself assigned to it.
    a = a.GetString() + 3;
    // The source lies inside the target's own block, so it must not be released or overwritten
    // before it is read. "changed" from index 3 on is "nged".
    EXPECT_EQ(Units(a), u"nged");

    CJovStringW moved;
    // MoveFrom hands the block over and leaves the source as a valid empty string.
    moved.MoveFrom(a);
    EXPECT_EQ(Units(moved), u"nged");
    EXPECT_TRUE(IsSharedEmpty(a));
}

TEST(JovStringTest, DirectWritingThroughTheBuffer)
{
    CJovStringW s;
    // The string still points at the shared empty block, which must not be written to; GetBuffer
    // replaces it by a block of its own with room for 5.
    char16_t* p = s.GetBuffer(5);
    std::char_traits<char16_t>::copy(p, u"hello", 5);
    // With -1 the length is measured. The copy above wrote no terminator, yet the result has to be
    // exactly 5.
    s.ReleaseBuffer(-1);
    EXPECT_EQ(Units(s), u"hello");
    EXPECT_EQ(s.GetAllocLength(), 5);

    // Growing may move the block, so the old pointer is replaced by the returned one. The existing
    // text is carried over.
    p = s.PrepareWrite(20);
    EXPECT_EQ(s.GetAllocLength(), 20);
    EXPECT_EQ(Units(s), u"hello");
    p[5] = u'!';
    // The exclamation mark replaced the old terminator at index 5, so a new one is needed before
    // ReleaseBuffer() measures the text.
    p[6] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(Units(s), u"hello!");

    // A length beyond the capacity cannot leave the block.
    s.ReleaseBuffer(1000);
    // The length is clipped to the capacity of 20.
    EXPECT_EQ(s.GetLength(), 20);
}

TEST(JovStringTest, AppendGrowsToTheExactLength)
{
    CJovStringW s;
    for (int i = 1; i <= 5; ++i) {
        s.AppendChar(u'a');
        // No spare room is added: the capacity after each character equals the length.
        EXPECT_EQ(s.GetAllocLength(), i);
    }
    // The three characters come from the block that has to grow, so it must stay readable until
    // they are copied: 5 + 3 = 8.
    s.Append(s.GetString() + 1, 3); // from itself, while the block moves
    EXPECT_EQ(Units(s), u"aaaaaaaa");

    const CJovStringW left(u"ab");
    const CJovStringW sum = left + CJovStringW();
    // Adding an empty string allocates nothing; the sum shares the left block.
    EXPECT_EQ(sum.GetString(), left.GetString());
    EXPECT_EQ(Units(left + u"cd"), u"abcd");
    EXPECT_EQ(Units(u"xy" + left), u"xyab");
    EXPECT_EQ(Units(left + left), u"abab");
}

TEST(JovStringTest, TokenizeWalksThePositions)
{
    struct Case {
        bool keepEmpty;
        // The expected token, and the position after the call.
        std::vector<std::pair<std::u16string, int>> steps;
    };
    // In ",a,,b" the commas are at 0, 2 and 3. The position moves behind the delimiter that ended
    // the token, so "a" leaves 3. "b" ends at the end of the text and leaves 5, its length. The
    // next call finds nothing and sets -1.
    const Case cases[] = {
        {false, {{u"a", 3}, {u"b", 5}, {u"", -1}}},
        {true, {{u"", 1}, {u"a", 3}, {u"", 4}, {u"b", 5}, {u"", -1}}},
    };
    const CJovStringW text(u",a,,b");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keepEmpty);
        int position = 0;
        for (const auto& [token, next] : c.steps) {
            EXPECT_EQ(Units(text.Tokenize(u",", position, c.keepEmpty)), token);
            EXPECT_EQ(position, next);
        }
    }

    // -1 means finished: a further call gives the empty text and leaves the position alone.
    int position = -1;
    EXPECT_EQ(Units(text.Tokenize(u",", position)), u"");
    EXPECT_EQ(position, -1);
    // A trailing delimiter gives no further empty token.
    position = 0;
    const CJovStringW trailing(u"a,");
    EXPECT_EQ(Units(trailing.Tokenize(u",", position, true)), u"a");
    // The position is now the length of the text, which the next call takes as the end even when
    // empty tokens are kept.
    EXPECT_EQ(position, 2);
    EXPECT_EQ(Units(trailing.Tokenize(u",", position, true)), u"");
    EXPECT_EQ(position, -1);
    // Without delimiters the rest is one token.
    position = 2;
    EXPECT_EQ(Units(text.Tokenize(u"", position)), u",,b");
    EXPECT_EQ(position, 5);
    EXPECT_EQ(Units(text.Tokenize(nullptr, position)), u"");
    EXPECT_EQ(position, -1);
}

TEST(JovStringTest, TrimFindAndCompare)
{
    CJovStringW s(u" \t a b \r\n");
    // Spaces, tabs and line ends go at both ends; the space between a and b stays.
    s.Trim();
    EXPECT_EQ(Units(s), u"a b");
    CJovStringW onlySpace(u"   ");
    onlySpace.Trim();
    EXPECT_TRUE(onlySpace.IsEmpty());
    CJovStringW right(u"  x  ");
    right.TrimRight();
    EXPECT_EQ(Units(right), u"  x");
    right.TrimLeft();
    EXPECT_EQ(Units(right), u"x");

    const CJovStringW t(u"abcabc");
    EXPECT_EQ(t.Find(u'c'), 2);
    EXPECT_EQ(t.Find(u'c', 3), 5);
    // A start equal to the length is allowed and finds nothing.
    EXPECT_EQ(t.Find(u'c', 6), -1);
    EXPECT_EQ(t.Find(u"ca"), 2);
    EXPECT_EQ(t.Find(u"cb"), -1);
    EXPECT_EQ(t.ReverseFind(u'a'), 3);
    EXPECT_EQ(t.ReverseFind(u'z'), -1);
    EXPECT_EQ(t.CompareNoCase(u"ABCabc"), 0);
    EXPECT_LT(t.CompareNoCase(u"abd"), 0);
    // With an equal beginning the longer text is the greater one.
    EXPECT_GT(t.Compare(u"abc"), 0);
    EXPECT_TRUE(t == u"abcabc");

    // With a signed char the byte C3 would be negative and sort before "a".
    const CJovStringA high("\xC3\xA9");
    EXPECT_GT(high.Compare("a"), 0); // bytes compare unsigned
}

TEST(JovStringTest, ConversionsThroughCodePages)
{
    const CJovStringW wide("gr\xC3\xBC\xC3\x9F \xE2\x82\xAC", jov::text_traits::cpUtf8);
    EXPECT_EQ(Units(wide), u"gr\u00FC\u00DF \u20AC");
    // Ten bytes become 8 units at most and 7 here, and the block holds just the converted length.
    EXPECT_EQ(wide.GetAllocLength(), wide.GetLength());

    const CJovStringUtf8 utf8(wide);
    EXPECT_STREQ(utf8.GetString(), "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC");
    EXPECT_EQ(Units(utf8.ToWide()), Units(wide));

    // In this code page each of these characters is one byte, where UTF-8 needs two for each of
    // the last two.
    const CJovStringA latin1 = jov_text::ToNarrow(CJovStringW(u"gr\u00FC\u00DF"), 28591);
    EXPECT_STREQ(latin1.GetString(), "gr\xFC\xDF");
    EXPECT_EQ(Units(jov_text::ToWide(latin1, 28591)), u"gr\u00FC\u00DF");

    // Broken UTF-8 or UTF-16 gives the empty string.
    EXPECT_TRUE(IsSharedEmpty(CJovStringW("ab\xE2\x82", jov::text_traits::cpUtf8)));
    // One bad unit empties the whole result; the valid "a" before it is not kept.
    EXPECT_TRUE(CJovStringUtf8(u"a\xD800").IsEmpty());
    // The system code page is UTF-8 here.
    EXPECT_EQ(Units(CJovStringW("\xC3\xA9")), u"\u00E9");
    // Standard strings.
    EXPECT_EQ(Units(CJovStringW(std::string("\xC3\xA9"))), u"\u00E9");
    // A narrow string takes the bytes as they are, so even FF, which does not occur in UTF-8,
    // survives.
    EXPECT_STREQ(CJovStringA(std::string("raw\xFF")).GetString(), "raw\xFF");
}

// Narrow texts in a code page: nothing is ever written into the shared empty
// block, and a text that cannot be converted gives the empty text.
TEST(JovStringTest, ToNarrowInCodePages)
{
    // Looks at the address, since an empty text alone would not show whether a block was
    // allocated.
    const auto sharedEmpty = [](const CJovStringA& s) { return s.GetString() == CJovStringA::EmptyData(); };
    EXPECT_TRUE(sharedEmpty(jov_text::ToNarrow(CJovStringW(), jov::text_traits::cpUtf8)));

    const CJovStringW e(u"\u00E9");
    const CJovStringA utf8 = jov_text::ToNarrow(e, 65001);
    EXPECT_EQ(utf8.GetLength(), 2);
    EXPECT_STREQ(utf8.GetString(), "\xC3\xA9");
    const CJovStringA latin1 = jov_text::ToNarrow(e, 28591);
    EXPECT_EQ(latin1.GetLength(), 1);
    EXPECT_STREQ(latin1.GetString(), "\xE9");
    // The locale's code page is UTF-8 here.
    EXPECT_STREQ(jov_text::ToNarrow(e).GetString(), "\xC3\xA9");
    const CJovStringA mixed = jov_text::ToNarrow(CJovStringW(u"a\u20ACb"), 65001);
    EXPECT_EQ(mixed.GetLength(), 5);
    // One byte for a, three for the euro sign and one for b, without spare room.
    EXPECT_EQ(mixed.GetAllocLength(), 5);

    // No codec, or text that has no form in the code page.
    for (const auto& [text, codePage] : {std::pair{u"abc", 12345}, std::pair{u"a\xD800" u"b", 65001},
                                         std::pair{u"\xDC00", 0}}) {
        // The second text is written as two literals because b is a hexadecimal digit and would
        // otherwise become part of the escape.
        const CJovStringA narrow = jov_text::ToNarrow(CJovStringW(text), codePage);
        EXPECT_TRUE(sharedEmpty(narrow)) << codePage;
        EXPECT_EQ(narrow.GetLength(), 0);
    }
    // The shared block is still empty and unshared.
    const CJovStringA fresh;
    // A conversion that wrote into the shared block would show up in any other empty string, this
    // one included.
    EXPECT_EQ(fresh.GetString()[0], '\0');
    EXPECT_EQ(fresh.GetLength(), 0);
    EXPECT_EQ(fresh.GetRefCount(), -1);
}

TEST(JovStringTest, CopiesOnManyThreadsKeepTheCountRight)
{
    const CJovStringW shared(u"shared text");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&shared] {
            for (int i = 0; i < 20000; ++i) {
                // Each round takes two references to the block and drops both. Over 4 * 20000
                // rounds a count that is not updated atomically would very likely drift.
                CJovStringW copy(shared);
                CJovStringW other;
                other = copy;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Read only after the joins, when the one reference left is that of the string itself.
    EXPECT_EQ(shared.GetRefCount(), 1);
}
