// What the XML writer puts out, the readers give back unchanged.

#include "XmlReaderTestSupport.h"
#include "XmlWriterTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

using jov::XmlElement;
using jov::test::TempFolder;
using jov_text::CJovStringW;

// Writes one record for each sample value, parses the document again and compares every value with
// what went in, once through a plain file and once through a zip entry. WriteRecords and
// CheckRecords walk the same samples in the same order, and the parser gathers all elements in a
// single list, so the two functions must be changed together. A new element name must also be
// registered in the fixture's Parser method. The texts below cover markup characters, line ends,
// outer blanks and a surrogate pair.
const char16_t* const specialTexts[] = {
    u"a<b&c>d",
    u"'single' \"double\"",
    u"line 1\r\nline 2\nline 3\rend",
    u"\ttabbed\t",
    u"  padded  ",
    u"&amp; stays text",
    u"\u00E9\u00DF\u4E2D\u0416",
    u"\U0001F600 pair",
    u"]]> and <!--",
    u"",
};

struct Values {
    double numbers[5] = {0.0, -1.5, 1234567.125, 1e-7, 3.0};
    CTime times[3] = {CTime(1), CTime(1583402400), CTime(4102444799)};
    // The second span is 1 day, 2 hours, 3 minutes and 4 seconds, so each unit has its own digit;
    // the negative ones check that the sign survives, also beyond 400 days.
    CTimeSpan spans[5] = {CTimeSpan(0), CTimeSpan(93784), CTimeSpan(-90), CTimeSpan(-86400 * 400 - 1), CTimeSpan(59)};
    // The bytes of the first GUID differ from each other, so a swapped order within a field is
    // noticed.
    GUID guids[2] = {{0x0123ABCD, 0x4567, 0x89EF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}},
                     {0xFFFFFFFF, 0, 0xFFFF, {0, 0, 0, 0, 0, 0, 0, 0xFF}}};
    std::vector<std::uint8_t> bytes[4] = {{}, {0x00}, {0xFF, 0x00, 0x7F, 0x80}, std::vector<std::uint8_t>(1000, 0xA5)};
};

void WriteRecords(XmlWriter& w, const Values& values)
{
    for (const char16_t* text : specialTexts) {
        XmlTag tag(CJovStringW(u"rec"));
        // The same text goes into the attribute and the body, because the two are escaped by
        // different rules.
        tag.AddAttribute(CJovStringW(u"attr"), CJovStringW(text));
        w.WriteElement(tag, CJovStringW(text));
    }
    for (double number : values.numbers) {
        w.WriteDouble(XmlTag(CJovStringW(u"num")), number, 9);
    }
    for (const CTime& time : values.times) {
        w.WriteTime(CJovStringW(u"time"), time);
    }
    for (const CTimeSpan& span : values.spans) {
        w.WriteTimeSpan(CJovStringW(u"span"), span);
    }
    for (const GUID& guid : values.guids) {
        w.WriteGuid(CJovStringW(u"guid"), guid);
    }
    for (const auto& bytes : values.bytes) {
        w.WriteBinary(CJovStringW(u"bytes"), bytes);
    }
    w.WriteColor(CJovStringW(u"color"), 0x00A0B0C0, 0);
    w.WriteBool(CJovStringW(u"flag"), true);
    // Spelled as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not give an int.
    w.WriteInt(CJovStringW(u"int"), -2147483647 - 1);
}

void CheckRecords(const std::vector<XmlElement::Ptr>& received, const Values& values)
{
    std::size_t next = 0;
    // Hands out the received elements in document order. EXPECT_LT does not stop the test, so once
    // the list is used up a nameless empty element stands in, and the checks fail without reading
    // past the end.
    auto take = [&](const char16_t* name) {
        EXPECT_LT(next, received.size());
        const XmlElement::Ptr element = next < received.size() ? received[next++] : XmlElement::Create(u"", 0);
        EXPECT_EQ(element->GetName(), name);
        return element;
    };
    for (const char16_t* text : specialTexts) {
        const XmlElement::Ptr element = take(u"rec");
        EXPECT_EQ(element->GetText(), text) << jov::test::Utf8(CJovStringW(text));
        // An empty attribute is left out by the writer.
        EXPECT_EQ(element->GetAttribute(u"attr", u""), text) << jov::test::Utf8(CJovStringW(text));
    }
    for (double number : values.numbers) {
        EXPECT_DOUBLE_EQ(take(u"num")->GetDouble(), number);
    }
    for (const CTime& time : values.times) {
        EXPECT_EQ(take(u"time")->GetTime().GetTime(), time.GetTime());
    }
    for (const CTimeSpan& span : values.spans) {
        EXPECT_EQ(take(u"span")->GetTimeSpan().GetTotalSeconds(), span.GetTotalSeconds());
    }
    for (const GUID& guid : values.guids) {
        EXPECT_TRUE(IsEqualGuidBytes(take(u"guid")->GetGuid(), guid));
    }
    for (const auto& bytes : values.bytes) {
        const XmlElement::Ptr element = take(u"bytes");
        // No bytes are written as an element without content.
        EXPECT_EQ(bytes.empty() ? std::vector<std::uint8_t>{} : element->GetBinary64(), bytes);
    }
    EXPECT_EQ(take(u"color")->GetColor(), 0xA0B0C0u);
    EXPECT_TRUE(take(u"flag")->GetBool());
    EXPECT_EQ(take(u"int")->GetInt(), -2147483647 - 1);
    // Catches surplus elements, which the checks above would not notice.
    EXPECT_EQ(next, received.size());
}

class XmlWriterRoundTripTest : public ::testing::Test {
protected:
    // Each call replaces the parser, so a reference from an earlier call is no longer valid. The
    // callbacks hold a pointer to their parser, which the fixture keeps alive until the test ends.
    jov::test::RecordingHybridParser& Parser()
    {
        m_parser = std::make_unique<jov::test::RecordingHybridParser>();
        for (const char16_t* name : {u"rec", u"num", u"time", u"span", u"guid", u"bytes", u"color", u"flag", u"int"}) {
            // Registers the two-step path from root to the name. An element whose name is not
            // registered never reaches the received list, and all later records would be compared
            // with the wrong element.
            m_parser->RegisterCallback(m_parser->Keep(), 2, u"root", name);
        }
        return *m_parser;
    }

    TempFolder m_folder;
    Values m_values;
    std::unique_ptr<jov::test::RecordingHybridParser> m_parser;
};

TEST_F(XmlWriterRoundTripTest, FileReadsBackEqual)
{
    jov::test::WriteDocument(m_folder, [&](XmlWriter& w) { WriteRecords(w, m_values); });
    auto& parser = Parser();
    CJovStringW message;
    ASSERT_TRUE(parser.ParseFile(m_folder.Wide("doc.xml"), 4096, &message)) << jov::test::Utf8(message);
    CheckRecords(parser.received, m_values);
}

TEST_F(XmlWriterRoundTripTest, ZipEntryReadsBackEqual)
{
    jov::test::WriteZipDocument(m_folder, [&](XmlWriter& w) { WriteRecords(w, m_values); });
    const CJovStringW path = m_folder.Wide("doc.zip");
    CUnZipArchive archive;
    // The archive must be opened, its entries read and the entry opened, in this order, before the
    // parser can read from it; ASSERT ends the test at the first step that fails.
    ASSERT_TRUE(archive.Open(path.GetString()));
    ASSERT_TRUE(archive.ReadEntries(false));
    ASSERT_TRUE(archive.OpenEntry(0));
    auto& parser = Parser();
    CJovStringW message;
    ASSERT_TRUE(parser.ParseZipEntry(archive, 4096, &message)) << jov::test::Utf8(message);
    CheckRecords(parser.received, m_values);
}

} // namespace
