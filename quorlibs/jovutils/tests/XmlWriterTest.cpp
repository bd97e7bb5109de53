// The exact text form of the XML writer's documents, its value writers,
// warnings and failures.

#include "XmlWriterTestSupport.h"

#include "jovxml/XmlParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

using jov::test::Body;
using jov::test::RecordingWriterLogger;
using jov::test::TempFolder;
using jov::test::WriteDocument;
using jov_text::CJovStringW;

// Reads up to the terminating zero, so texts that hold a zero or need an exact length call the
// CJovStringW constructor with a length instead.
CJovStringW W(const char16_t* text)
{
    return CJovStringW(text);
}

// googletest builds a new fixture object for each test, so folder and logger start empty every
// time. XmlWriter takes the logger as a shared pointer, while the test keeps its own to read the
// messages afterwards.
class XmlWriterTest : public ::testing::Test {
protected:
    // Rewrites doc.xml in the test's folder on every call, so a test may call it repeatedly.
    // WriteDocument gets no logger here; tests that check messages call it directly. It also
    // checks that the depth is back at zero after Close.
    std::string BodyOf(const jov::test::WriteBody& body) { return Body(WriteDocument(m_folder, body)); }

    TempFolder m_folder;
    std::shared_ptr<RecordingWriterLogger> m_logger = std::make_shared<RecordingWriterLogger>();
};

// The first three bytes are the UTF-8 byte order mark, and the line ends in CR LF whatever the
// platform.
const std::string declaration = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
// Must stay below declaration: constants in one source file are initialised from top to bottom,
// and this one copies the other's text.
const std::string oneElement = declaration + "<root>\r\n\t<a>x</a>\r\n</root>\r\n";

TEST_F(XmlWriterTest, FileDocumentHasTheExactBytes)
{
    // Starts as true so that the expected false can only come from Close. False goes with a
    // complete file here; failures of Close show as exceptions in the tests at the end.
    bool closeResult = true;
    const CJovStringW path = m_folder.Wide("doc.xml");
    {
        // The inner block destroys the writer before the file is read back.
        XmlWriter writer(path, W(u"root"), m_logger);
        ASSERT_TRUE(writer.Open());
        EXPECT_EQ(std::u16string(writer.GetFileName().View()), std::u16string(path.View()));
        writer.WriteStartTag(W(u"root"));
        writer.WriteElement(W(u"a"), W(u"x"));
        closeResult = writer.Close();
    }
    EXPECT_FALSE(closeResult);
    const std::string bytes = jov::test::ReadAll(m_folder.Path() / "doc.xml");
    EXPECT_EQ(bytes, oneElement);
    // Skips the three mark bytes and compares the next 40: 38 characters of declaration plus CR
    // LF. Spelled as byte codes, the check does not depend on how the constant above is written.
    EXPECT_EQ(bytes.substr(3, 40),
              std::string("\x3C\x3F\x78\x6D\x6C\x20\x76\x65\x72\x73\x69\x6F\x6E\x3D\x22\x31\x2E\x30"
                          "\x22\x20\x65\x6E\x63\x6F\x64\x69\x6E\x67\x3D\x22\x55\x54\x46\x2D\x38"
                          "\x22\x3F\x3E\x0D\x0A"));
    EXPECT_TRUE(m_logger->messages.empty());
}

TEST_F(XmlWriterTest, ZipEntryHoldsTheSameBytes)
{
    // The result is that of the writer's Close, which is false for a finished document in a zip
    // entry as well.
    EXPECT_FALSE(
        jov::test::WriteZipDocument(m_folder, [](XmlWriter& writer) { writer.WriteElement(W(u"a"), W(u"x")); }));
    EXPECT_EQ(jov::test::ReadZipEntry(m_folder), oneElement);
}

TEST_F(XmlWriterTest, ValueWritersProduceTheirTexts)
{
    GUID guid{0x0123ABCD, 0x4567, 0x89EF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    const GUID zero{};
    // Has no attributes, unlike price, so the double cases cover both a bare tag and one whose
    // attribute must survive.
    XmlTag unset(W(u"d"));
    XmlTag price(W(u"p"));
    price.AddAttribute(W(u"unit"), W(u"m"));

    // One call on the writer and the exact lines it must add between the root tags. An empty text
    // means that the call writes nothing at all, which differs from an element with empty content.
    struct Case {
        const char* what;
        std::function<void(XmlWriter&)> write;
        std::string text;
    };
    // The expected texts begin with one tab because the root element is already open. A value
    // equal to its default writes nothing, and strings compare by case. Colours hold red in the
    // lowest byte: 0xFF8000 has red 00, green 80 and blue ff, so it becomes 0080ff. Times at or
    // before zero are left out, but a zero span is written. A span of -90 seconds gives one minute
    // 30 with the sign before the P. DBL_MAX and NaN both mark an unset double and leave an empty
    // element.
    const Case cases[] = {
        {"string", [](XmlWriter& w) { w.WriteString(W(u"s"), W(u"a<b&c"), W(u"")); }, "\t<s>a&lt;b&amp;c</s>\r\n"},
        {"string equal to default", [](XmlWriter& w) { w.WriteString(W(u"s"), W(u"Abc"), W(u"Abc")); }, ""},
        {"string differing in case", [](XmlWriter& w) { w.WriteString(W(u"s"), W(u"Abc"), W(u"abc")); },
         "\t<s>Abc</s>\r\n"},
        {"empty text", [](XmlWriter& w) { w.WriteElement(W(u"e"), W(u"")); }, "\t<e></e>\r\n"},
        {"text ends at a zero", [](XmlWriter& w) { w.WriteElement(W(u"e"), CJovStringW(u"ab\0cd", 5)); },
         "\t<e>ab</e>\r\n"},
        {"carriage return kept", [](XmlWriter& w) { w.WriteElement(W(u"e"), W(u"a\r\nb")); }, "\t<e>a&#13;\nb</e>\r\n"},
        {"bool", [](XmlWriter& w) { w.WriteBool(W(u"b"), true); }, "\t<b>true</b>\r\n"},
        {"bool equal to default", [](XmlWriter& w) { w.WriteBool(W(u"b"), false, false); }, ""},
        {"bool differing", [](XmlWriter& w) { w.WriteBool(W(u"b"), false, true); }, "\t<b>false</b>\r\n"},
        {"int", [](XmlWriter& w) { w.WriteInt(W(u"i"), -42); }, "\t<i>-42</i>\r\n"},
        {"int equal to default", [](XmlWriter& w) { w.WriteInt(W(u"i"), 7, 7); }, ""},
        {"colour", [](XmlWriter& w) { w.WriteColor(W(u"c"), 0xFF8000, 0); }, "\t<c>0080ff</c>\r\n"},
        {"colour equal to default", [](XmlWriter& w) { w.WriteColor(W(u"c"), 0x123456, 0x123456); }, ""},
        {"guid", [&](XmlWriter& w) { w.WriteGuid(W(u"g"), guid); },
         "\t<g>{0123ABCD-4567-89EF-0123-456789ABCDEF}</g>\r\n"},
        {"guid equal to default", [&](XmlWriter& w) { w.WriteGuid(W(u"g"), zero, zero); }, ""},
        {"bytes",
         [](XmlWriter& w) {
             // Three bytes fill four base64 characters exactly, so there is no padding; the single
             // byte of the next case needs two padding signs.
             w.WriteBinary(W(u"x"), std::vector<std::uint8_t>{0x4D, 0x61, 0x6E});
         },
         "\t<x>TWFu</x>\r\n"},
        {"one byte", [](XmlWriter& w) { w.WriteBinary(W(u"x"), std::vector<std::uint8_t>{0x4D}); },
         "\t<x>TQ==</x>\r\n"},
        {"no bytes", [](XmlWriter& w) { w.WriteBinary(W(u"x"), std::vector<std::uint8_t>{}); }, "\t<x></x>\r\n"},
        {"time", [](XmlWriter& w) { w.WriteTime(W(u"t"), CTime(1583402400)); }, "\t<t>2020-03-05T10:00:00Z</t>\r\n"},
        {"time zero", [](XmlWriter& w) { w.WriteTime(W(u"t"), CTime(0)); }, ""},
        {"time before the epoch", [](XmlWriter& w) { w.WriteTime(W(u"t"), CTime(-86400)); }, ""},
        {"span", [](XmlWriter& w) { w.WriteTimeSpan(W(u"d"), CTimeSpan(1, 2, 3, 4)); }, "\t<d>P1DT2H3M4S</d>\r\n"},
        {"negative span", [](XmlWriter& w) { w.WriteTimeSpan(W(u"d"), CTimeSpan(-90)); }, "\t<d>-P0DT0H1M30S</d>\r\n"},
        {"zero span", [](XmlWriter& w) { w.WriteTimeSpan(W(u"d"), CTimeSpan(0)); }, "\t<d>P0DT0H0M0S</d>\r\n"},
        {"unset double", [&](XmlWriter& w) { w.WriteDouble(unset, DBL_MAX, 3); }, "\t<d></d>\r\n"},
        {"NaN double", [&](XmlWriter& w) { w.WriteDouble(unset, std::nan(""), 3); }, "\t<d></d>\r\n"},
        {"double with attribute", [&](XmlWriter& w) { w.WriteDouble(price, 2.5, 2); }, "\t<p unit=\"m\">2.50</p>\r\n"},
        {"double precision 1", [&](XmlWriter& w) { w.WriteDouble(unset, 5, 1); }, "\t<d>5.0</d>\r\n"},
    };
    // Every case gets a document of its own, so one that fails cannot shift the text of the next.
    for (const Case& c : cases) {
        EXPECT_EQ(BodyOf(c.write), c.text) << c.what;
    }
}

TEST_F(XmlWriterTest, AttributesKeepTheirOrderAndEmptyOnesAreLeftOut)
{
    XmlTag tag(W(u"e"));
    XmlWriter::AddAttribute(tag, W(u"z"), W(u"1"));
    XmlWriter::AddAttribute(tag, W(u"empty"), W(u""));
    // The last argument is the default. Value and default are equal here, so the attribute is not
    // even added to the tag.
    XmlWriter::AddAttribute(tag, W(u"skipped"), u"same", u"same");
    XmlWriter::AddAttribute(tag, W(u"a"), u"x<\ty", u"other");
    XmlWriter::AddAttribute(tag, W(u"flag"), true, false);
    XmlWriter::AddAttribute(tag, W(u"off"), false, false);
    XmlWriter::AddAttribute(tag, W(u"n"), -3);
    // Counts z, empty, a, flag and n. The empty attribute is stored in the tag and dropped only
    // when the element is written; skipped and off never got in.
    EXPECT_EQ(tag.GetAttributeCount(), 5);

    // The tab must become a character reference, because an XML parser turns a raw tab inside an
    // attribute value into a space.
    EXPECT_EQ(BodyOf([&](XmlWriter& w) { w.WriteElement(tag, W(u"t")); }),
              "\t<e z=\"1\" a=\"x&lt;&#9;y\" flag=\"true\" n=\"-3\">t</e>\r\n");

    // With its only attribute dropped, the tag must close directly after the name, without a stray
    // space.
    XmlTag onlyEmpty(W(u"e"));
    onlyEmpty.AddAttribute(W(u"a"), W(u""));
    EXPECT_EQ(BodyOf([&](XmlWriter& w) { w.WriteElement(onlyEmpty, W(u"t")); }), "\t<e>t</e>\r\n");
    EXPECT_EQ(BodyOf([](XmlWriter& w) { w.WriteElement(W(u"e"), W(u"id"), W(u"7"), W(u"v")); }),
              "\t<e id=\"7\">v</e>\r\n");
}

TEST_F(XmlWriterTest, BodyBufferIsEscapedInPlace)
{
    // The two pieces meet at the characters that need escaping, so the result must be that of one
    // joined text.
    XmlTextBuffer body;
    body.Append(W(u"a<"));
    body.Append(W(u"&b"));
    EXPECT_EQ(BodyOf([&](XmlWriter& w) { w.WriteElement(W(u"e"), W(u"k"), W(u"v"), body); }),
              "\t<e k=\"v\">a&lt;&amp;b</e>\r\n");
    // The write changes the caller's buffer: afterwards it holds the escaped text. Whoever still
    // needs the raw text must take it before the call.
    EXPECT_EQ(std::u16string(body.ToString().View()), u"a&lt;&amp;b");
}

TEST_F(XmlWriterTest, BlockTagsNestAndIndent)
{
    XmlTag tag(W(u"t"));
    tag.AddAttribute(W(u"a"), W(u"1"));
    tag.AddAttribute(W(u"b"), W(u""));
    // The first flag closes the tag in itself, the second keeps attributes with an empty value. So
    // inner shows k=\"\", and the last two tags differ only in b. Self-closed tags leave the depth
    // alone, which is why all three stand at the same indent and need no end tag.
    const std::string body = BodyOf([&](XmlWriter& w) {
        w.WriteStartTag(W(u"outer"));
        w.WriteStartTag(W(u"inner"), W(u"k"), W(u""), false, true);
        w.WriteStartTag(W(u"leaf"), W(u"k"), W(u"v"), true, false);
        w.WriteStartTag(tag, true, false);
        w.WriteStartTag(tag, true, true);
        // The depth drops before an end tag is written, so the tag lines up with its start tag.
        // End tags must come in reverse order of the start tags.
        w.WriteEndTag(W(u"inner"));
        w.WriteEndTag(W(u"outer"));
    });
    EXPECT_EQ(body,
              "\t<outer>\r\n"
              "\t\t<inner k=\"\">\r\n"
              "\t\t\t<leaf k=\"v\"/>\r\n"
              "\t\t\t<t a=\"1\"/>\r\n"
              "\t\t\t<t a=\"1\" b=\"\"/>\r\n"
              "\t\t</inner>\r\n"
              "\t</outer>\r\n");
}

TEST_F(XmlWriterTest, WarningsGoToTheCurrentLoggerAndWritingGoesOn)
{
    // Hands over the logger itself, since BodyOf would leave the warnings unrecorded.
    const std::string body = Body(WriteDocument(
        m_folder,
        [](XmlWriter& w) {
            XmlTag tag(W(u"e"));
            // The tag is never given a logger. Its warning reaches the one of the writer that
            // WriteDocument has just constructed.
            tag.AddAttribute(W(u""), W(u"v"));
            CJovStringW name;
            CJovStringW value(u"old");
            // An index out of range only warns and returns false, but it does clear the old text
            // in value.
            EXPECT_FALSE(tag.GetAttribute(3, name, value));
            EXPECT_TRUE(value.IsEmpty());
            // The overload that takes a tag expects attributes. Without any it warns and still
            // writes the element.
            w.WriteStartTag(XmlTag(W(u"bare")), true, false);
        },
        m_logger));
    EXPECT_EQ(body, "\t<bare/>\r\n");
    // The first member is true for a warning and false for an error.
    const std::vector<std::pair<bool, std::string>> expected = {
        {true, "Attribute name for tag e is empty"},
        {true, "Attribute index 3 is not valid for element e"},
        {true, "No attributes for tag bare"},
    };
    EXPECT_EQ(m_logger->messages, expected);
}

TEST_F(XmlWriterTest, OpeningTwiceWarnsAndStartsTheFileAgain)
{
    {
        XmlWriter writer(m_folder.Wide("doc.xml"), W(u"root"), m_logger);
        ASSERT_TRUE(writer.Open());
        writer.WriteStartTag(W(u"root"));
        writer.WriteElement(W(u"lost"), W(u"x"));
        // The second Open succeeds and writes mark and declaration again, but keeps the depth.
        // That is why the next element is still indented by one tab and Close still adds the root
        // end tag.
        ASSERT_TRUE(writer.Open());
        writer.WriteElement(W(u"a"), W(u"x"));
        writer.Close();
    }
    // The root start tag went with the first file.
    EXPECT_EQ(jov::test::ReadAll(m_folder.Path() / "doc.xml"), declaration + "\t<a>x</a>\r\n</root>\r\n");
    ASSERT_EQ(m_logger->messages.size(), 1u);
    EXPECT_EQ(m_logger->messages[0], std::make_pair(true, std::string("Xml file already opened")));
}

TEST_F(XmlWriterTest, FileThatCannotBeCreatedFailsOpenQuietly)
{
    // The folder named missing does not exist, so the file cannot be created. The caller learns of
    // it only from the return value, as nothing is logged.
    XmlWriter writer(m_folder.Wide("missing/doc.xml"), W(u"root"), m_logger);
    EXPECT_FALSE(writer.Open());
    EXPECT_TRUE(m_logger->messages.empty());
}

TEST_F(XmlWriterTest, WritingWithoutAnOpenOutputFails)
{
    XmlWriter writer(m_folder.Wide("doc.xml"), W(u"root"), m_logger);
    // The text that could not be written becomes the error message. It has no leading tab because
    // no root tag was opened and the depth is zero.
    EXPECT_THROW(writer.WriteElement(W(u"a"), W(u"x")), XmlWriter::Exception);
    // A null archive is refused with false and without a message, so the list below holds just the
    // one error.
    EXPECT_FALSE(writer.OpenInZip(nullptr));
    EXPECT_EQ(writer.GetDepth(), 0);
    EXPECT_EQ(m_logger->messages, (std::vector<std::pair<bool, std::string>>{{false, "<a>x</a>\r\n"}}));
}

TEST_F(XmlWriterTest, ReportedErrorsAreLoggedAndThrown)
{
    // Never opened: constructing the writer is enough to make its logger the one that the static
    // Report and Fail use.
    XmlWriter writer(m_folder.Wide("doc.xml"), W(u"root"), m_logger);
    // A warning returns to the caller; the same call with false logs the text and then throws it.
    XmlWriter::Report("f", 1, true, W(u"careful"));
    try {
        XmlWriter::Report("f", 2, false, W(u"broken"));
        FAIL() << "no exception";
    } catch (const XmlWriter::Exception& e) {
        EXPECT_EQ(std::u16string(e.GetMessage().View()), u"broken");
    }
    EXPECT_THROW(XmlWriter::Fail("f", 3, W(u"failed")), XmlWriter::Exception);
    const std::vector<std::pair<bool, std::string>> expected = {
        {true, "careful"}, {false, "broken"}, {false, "failed"}};
    EXPECT_EQ(m_logger->messages, expected);
}

TEST_F(XmlWriterTest, DestroyedWriterEmptiesTheCurrentLogger)
{
    {
        // Lives only for this block; its constructor sets the current logger and its destructor
        // takes it away again.
        XmlWriter writer(m_folder.Wide("doc.xml"), W(u"root"), m_logger);
    }
    // Has to be a warning, as an error would throw. With no writer alive the message is dropped.
    XmlWriter::Report("f", 1, true, W(u"nobody listens"));
    EXPECT_TRUE(m_logger->messages.empty());
}

TEST_F(XmlWriterTest, UnclosedDocumentIsClosedByTheDestructor)
{
    {
        XmlWriter writer(m_folder.Wide("doc.xml"), W(u"root"), m_logger);
        ASSERT_TRUE(writer.Open());
        writer.WriteStartTag(W(u"root"));
        writer.WriteElement(W(u"a"), W(u"x"));
    }
    // The destructor adds the root end tag and gets the bytes into the file, just as an explicit
    // Close does.
    EXPECT_EQ(jov::test::ReadAll(m_folder.Path() / "doc.xml"), oneElement);
}

// An export that throws inside its elements leaves its own writer deep;
// the next document starts at the left margin all the same.
TEST_F(XmlWriterTest, AbandonedDocumentLeavesTheNextOneIndentedAsUsual)
{
    try {
        XmlWriter writer(m_folder.Wide("abandoned.xml"), W(u"root"), m_logger);
        ASSERT_TRUE(writer.Open());
        writer.WriteStartTag(W(u"root"));
        writer.WriteStartTag(W(u"outer"));
        writer.WriteStartTag(W(u"inner"));
        // One level each for root, outer and inner, none of which gets its end tag from the test.
        EXPECT_EQ(writer.GetDepth(), 3);
        // The exception leaves the block that owns the writer, so the writer's destructor runs
        // during unwinding and must not throw, which would end the program.
        XmlWriter::Fail("f", 1, W(u"export failed"));
    } catch (const XmlWriter::Exception&) {
    }
    const CJovStringW path = m_folder.Wide("second.xml");
    {
        XmlWriter writer(path, W(u"root"), m_logger);
        ASSERT_TRUE(writer.Open());
        writer.WriteStartTag(W(u"root"));
        writer.WriteElement(W(u"a"), W(u"x"));
        writer.Close();
    }
    EXPECT_EQ(jov::test::ReadAll(m_folder.Path() / "second.xml"), oneElement);
}

TEST_F(XmlWriterTest, SurrogatePairsSurviveTheSlicesOfLargeBodies)
{
    // The element's text starts after "\t<big>", so a pair placed here
    // straddles the first slice boundary of the whole element.
    const std::size_t boundary = 1024000 - 6;
    std::u16string text(boundary + 100, u'a');
    // At boundary - 1 the pair is split, its first half ending one slice and its second half
    // starting the next. The other two positions put a whole pair just before and just after the
    // cut.
    for (std::size_t at : {boundary - 1, boundary - 2, boundary}) {
        // The two halves form U+1F600, four bytes in UTF-8. Neither half can be converted alone.
        text[at] = 0xD83D;
        text[at + 1] = 0xDE00;
        const std::string body = BodyOf([&](XmlWriter& w) { w.WriteElement(W(u"big"), CJovStringW(text)); });
        const std::string expected = "\t<big>" + jov::test::Utf8(CJovStringW(text)) + "</big>\r\n";
        // The form with both ends copes with texts of different length.
        const auto diff = std::mismatch(body.begin(), body.end(), expected.begin(), expected.end());
        // Compares as a plain condition, so that a failure prints the position and twelve bytes
        // instead of two texts of a megabyte each.
        EXPECT_TRUE(body == expected) << "pair at " << at << ", " << body.size() << " bytes for " << expected.size()
                                      << ", first difference at " << (diff.first - body.begin()) << ": "
                                      << body.substr(std::size_t(diff.first - body.begin()), 12);
        // Puts the plain letters back, so that each round has exactly one pair.
        text[at] = u'a';
        text[at + 1] = u'a';
    }
}

TEST_F(XmlWriterTest, LoneSurrogateFailsTheWriteInsteadOfDroppingText)
{
    // The exception is caught inside the body, so WriteDocument goes on to close the document
    // normally.
    const std::string document = WriteDocument(
        m_folder,
        [](XmlWriter& w) { EXPECT_THROW(w.WriteElement(W(u"e"), CJovStringW(u"a\xD800z", 3)), XmlWriter::Exception); },
        m_logger);
    ASSERT_EQ(m_logger->messages.size(), 1u);
    EXPECT_FALSE(m_logger->messages[0].first);
}

#ifdef __linux__
TEST_F(XmlWriterTest, WriteThatTheFileRefusesThrowsWithItsText)
{
    // This Linux device can be opened like a file but refuses every write for lack of space.
    XmlWriter writer(W(u"/dev/full"), W(u"root"), m_logger);
    // Succeeds because the short declaration still waits in the stream's buffer.
    ASSERT_TRUE(writer.Open());
    writer.WriteStartTag(W(u"root"));
    // Larger than the stream's buffer, so that it reaches the device.
    const CJovStringW big(u'x', 100000);
    EXPECT_THROW(writer.WriteElement(W(u"big"), big), XmlWriter::Exception);
    ASSERT_EQ(m_logger->messages.size(), 1u);
    EXPECT_FALSE(m_logger->messages[0].first);
    // A failed element is reported with its first 1024 characters.
    EXPECT_EQ(m_logger->messages[0].second, "\t<big>" + std::string(1024 - 6, 'x'));
    m_logger->messages.clear();
    // The earlier failure is not forgotten: Close throws too, and the destructor that follows must
    // cope with a writer in that state.
    EXPECT_THROW(writer.Close(), XmlWriter::Exception);
}

TEST_F(XmlWriterTest, CloseReportsTheBufferedBytesThatNeverReachTheFile)
{
    XmlWriter writer(W(u"/dev/full"), W(u"root"), m_logger);
    ASSERT_TRUE(writer.Open());
    writer.WriteStartTag(W(u"root"));
    // Small enough to stay in the buffer, so no write fails until Close flushes it.
    writer.WriteElement(W(u"a"), W(u"x"));
    EXPECT_THROW(writer.Close(), XmlWriter::Exception);
    ASSERT_EQ(m_logger->messages.size(), 1u);
    EXPECT_EQ(m_logger->messages[0], std::make_pair(false, std::string("Failed to close file /dev/full")));
}
#endif

} // namespace
