// The tag, attribute and escaping functions behind the XML writer.

#include "jov_check_log.h"
#include "StringText.h"
#include "jovxml/XmlParser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using jov::test::Units;
using jov_text::CJovStringW;
namespace xml = jov::xml;

// Compares the exact strings that the escaping and tag functions return with expected UTF-16 text.
// The escaping functions depend on their input alone, while the tag functions also take a depth
// that they read for the indentation and change for the caller. The calls within a tag test
// therefore build on each other, and moving one changes what the next must return. Where a failed
// check is expected, the test counts the matching log lines before and after the call.
TEST(XmlParserTest, EscapeTextReplacesEntitiesAndDropsControlCharacters)
{
    struct Case {
        const char16_t* text;
        const char16_t* escaped;
    };
    const Case cases[] = {
        {u"a<b&c", u"a&lt;b&amp;c"},
        {u"'", u"&apos;"},
        {u"\"q\"", u"&quot;q&quot;"},
        {u"x>y", u"x&gt;y"},
        // An entity in the input is escaped once more, not kept.
        {u"&amp;", u"&amp;amp;"},
        {u"a\u0007b\u0001\u000B\u000C\u000E\u001F", u"ab"},
        // Tab and line feed stay in text; a carriage return is kept as a
        // reference, since a reader turns a bare one into a line feed.
        {u"l1\r\n\tl2", u"l1&#13;\n\tl2"},
        {u"\u00E9\u4E2D\U0001F600", u"\u00E9\u4E2D\U0001F600"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Units(xml::EscapeText(CJovStringW(c.text))), c.escaped) << jov::test::Utf8(CJovStringW(c.text));
    }
}

TEST(XmlParserTest, EscapeTextSharesTextWithoutSpecialCharacters)
{
    const CJovStringW text(u"plain text\twith tab");
    const CJovStringW escaped = xml::EscapeText(text);
    // Both sides are pointers, so this compares addresses: text that needs no escaping must come
    // back as the same buffer, not an equal copy. The tab in it must not force a copy either.
    EXPECT_EQ(escaped.GetString(), text.GetString());
}

TEST(XmlParserTest, AttributeValuesKeepTabsAndLineBreaksAsReferences)
{
    // Unlike in element text, tab and line feed become references here, because an XML reader
    // turns bare ones in an attribute value into spaces.
    EXPECT_EQ(Units(xml::EscapeAttribute(CJovStringW(u"a\tb\nc\rd<"))), u"a&#9;b&#10;c&#13;d&lt;");
    EXPECT_EQ(Units(xml::MakeAttribute(CJovStringW(u"n"), CJovStringW(u"1\t2"), false)), u" n=\"1&#9;2\"");
}

TEST(XmlParserTest, MakeAttributeLeavesOutEmptyValuesUnlessAsked)
{
    EXPECT_EQ(Units(xml::MakeAttribute(CJovStringW(u"n"), CJovStringW(), false)), u"");
    EXPECT_EQ(Units(xml::MakeAttribute(CJovStringW(u"n"), CJovStringW(), true)), u" n=\"\"");
    EXPECT_EQ(Units(xml::MakeAttribute(CJovStringW(u"n"), CJovStringW(u"a\"b'"), false)), u" n=\"a&quot;b&apos;\"");
}

TEST(XmlParserTest, TagsIndentByDepthAndFollowTheirFlags)
{
    const int start = 2;
    int depth = start;
    const CJovStringW name(u"e");
    const std::u16string tabs(std::size_t(start), u'\t');

    // Depth 2 gives two tabs, and the start tag then raises the depth to 3 for whatever is nested
    // in it.
    EXPECT_EQ(Units(xml::MakeStartTag(name, xml::tagBlock, depth)), tabs + u"<e>\r\n");
    EXPECT_EQ(depth, start + 1);
    EXPECT_EQ(Units(xml::MakeStartTag(name, xml::tagEmpty, depth)), tabs + u"\t<e/>\r\n");
    EXPECT_EQ(depth, start + 1);
    // With the inline flag no line end follows the start tag, so the end tag comes without
    // indentation; the pair leaves the depth at 3.
    EXPECT_EQ(Units(xml::MakeStartTag(name, xml::tagBlock | xml::tagInline, depth)), tabs + u"\t<e>");
    EXPECT_EQ(Units(xml::MakeEndTag(name, xml::tagBlock | xml::tagInline, depth)), u"</e>\r\n");
    EXPECT_EQ(Units(xml::MakeStartTag(name, xml::tagOpen, depth)), tabs + u"\t<e");
    EXPECT_EQ(Units(xml::MakeEndTag(name, xml::tagOpen, depth)), u"/>\r\n");
    // The depth is lowered before indenting, so the tag lines up with its start tag at two tabs,
    // not three.
    EXPECT_EQ(Units(xml::MakeEndTag(name, xml::tagEndOwnLine, depth)), tabs + u"</e>\r\n");
    EXPECT_EQ(depth, start);
}

TEST(XmlParserTest, EndTagWithoutFlagsIsAFailedCheck)
{
    int depth = 1;
    const int before = CountLogLines("DBGCHK  XmlParser:");
    // Even on the failed check the depth drops from 1 to 0, so later tags stay in step.
    EXPECT_EQ(Units(xml::MakeEndTag(CJovStringW(u"e"), 0, depth)), u">\r\n");
    EXPECT_EQ(CountLogLines("DBGCHK  XmlParser:"), before + 1);
    EXPECT_EQ(depth, 0);
}

TEST(XmlParserTest, EndTagBelowDepthZeroIsNotIndented)
{
    int depth = 0;
    // Called only to bring the depth to -1; the next end tag must cope with a negative depth,
    // which goes on counting down to -2.
    xml::MakeEndTag(CJovStringW(u"x"), xml::tagOpen, depth);
    EXPECT_EQ(depth, -1);
    EXPECT_EQ(Units(xml::MakeEndTag(CJovStringW(u"e"), xml::tagBlock, depth)), u"</e>\r\n");
    EXPECT_EQ(depth, -2);
}

// Each document keeps its own depth: tags of one never indent another.
TEST(XmlParserTest, DepthsOfTwoDocumentsAreIndependent)
{
    int first = 0;
    int second = 0;
    xml::MakeStartTag(CJovStringW(u"a"), xml::tagBlock, first);
    xml::MakeStartTag(CJovStringW(u"b"), xml::tagBlock, first);
    // By now the first depth is 2, yet this tag has no tabs because its own depth is still 0.
    EXPECT_EQ(Units(xml::MakeStartTag(CJovStringW(u"c"), xml::tagBlock, second)), u"<c>\r\n");
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
}

} // namespace
