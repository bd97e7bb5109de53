// The expat wrappers: wide events, attribute maps, the name stack and the
// three extra single-byte encodings.

#include "TempFolder.h"

#include "jovxml/XmlExpatStrParser.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using jov_text::CJovStringW;

// Records the events and parses a whole byte string in one block.
class RecordingStrParser : public jov::XmlExpatStrParser {
public:
    // Reset has to come first, as it prepares the expat parser the buffer is asked from. Null
    // leaves the encoding to the document's own declaration. The block belongs to expat and is not
    // freed here. Asking for one byte more keeps the request above zero for empty input, and the
    // true marks the block as the last.
    bool Parse(const std::string& bytes)
    {
        Reset(nullptr);
        void* block = XML_GetBuffer(GetParser(), int(bytes.size()) + 1);
        std::copy(bytes.begin(), bytes.end(), static_cast<char*>(block));
        return ParseBuffer(int(bytes.size()), true) == XML_STATUS_OK;
    }

    void StartElement(const CJovStringW& name, const jov::XmlAttributeMap& attributes) override
    {
        std::u16string event = u"<" + std::u16string(name.View());
        for (const auto& [key, value] : attributes) {
            event += u" " + std::u16string(key.View()) + u"=" + std::u16string(value.View());
        }
        events.push_back(event);
        // The stack already holds the element being started, so the outermost one records 1.
        stacks.push_back(GetNameStack().size());
        // The event is stored before the throw, so the element that throws is still in the list.
        // An empty throwAt matches no element, as names are never empty.
        if (throwAt == name.View()) {
            throw std::runtime_error("stop here");
        }
    }
    void EndElement(const CJovStringW& name) override { events.push_back(u"/" + std::u16string(name.View())); }
    // Expat may deliver one run of text in several pieces, so they are joined over the whole
    // document.
    void CharacterData(const CJovStringW& text) override { this->text += std::u16string(text.View()); }

    std::vector<std::u16string> events;
    std::vector<std::size_t> stacks;
    std::u16string text;
    std::u16string throwAt;
};

std::string Document(const std::string& encoding, const std::string& content)
{
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?><r>" + content + "</r>";
}

TEST(XmlExpatParserTest, Windows1252FollowsThePublishedTable)
{
    std::string bytes;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        bytes.push_back(char(byte));
    }
    // The spellings differ in case alone and must all select the same table.
    for (const char* name : {"Windows-1252", "windows-1252", "WINDOWS-1252"}) {
        RecordingStrParser parser;
        ASSERT_TRUE(parser.Parse(Document(name, bytes))) << name;
        ASSERT_EQ(parser.text.size(), 128u);
        // Position 0 belongs to byte 0x80, so the index is the byte minus 0x80. Here that byte has
        // to give the euro sign.
        EXPECT_EQ(parser.text[0x80 - 0x80], 0x20AC);
        EXPECT_EQ(parser.text[0x8A - 0x80], 0x0160);
        EXPECT_EQ(parser.text[0x9F - 0x80], 0x0178);
        // The five bytes the table leaves undefined stand for themselves.
        for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
            EXPECT_EQ(parser.text[std::size_t(undefined - 0x80)], undefined);
        }
        for (int byte = 0xA0; byte <= 0xFF; ++byte) {
            EXPECT_EQ(parser.text[std::size_t(byte - 0x80)], byte);
        }
    }
}

TEST(XmlExpatParserTest, Windows1251GivesCyrillicAndRefusesItsUndefinedByte)
{
    std::string letters;
    for (int byte = 0xC0; byte <= 0xFF; ++byte) {
        letters.push_back(char(byte));
    }
    RecordingStrParser parser;
    ASSERT_TRUE(parser.Parse(Document("Windows-1251", letters + "\xA8\xB8")));
    ASSERT_EQ(parser.text.size(), 66u);
    for (std::size_t i = 0; i < 64; ++i) {
        // The letters run without a gap from 0xC0 to 0x0410 up to 0xFF to 0x044F. The two bytes
        // outside that run, 0xA8 and 0xB8, are checked separately as characters 65 and 66.
        EXPECT_EQ(parser.text[i], char16_t(0x0410 + i));
    }
    EXPECT_EQ(parser.text.substr(64), u"\u0401\u0451");

    RecordingStrParser refused;
    EXPECT_FALSE(refused.Parse(Document("windows-1251", "a\x98")));
}

TEST(XmlExpatParserTest, Iso8859_2RefusesTheControlRange)
{
    RecordingStrParser parser;
    ASSERT_TRUE(parser.Parse(Document("ISO-8859-2", "\xA1\xB1\xE8")));
    EXPECT_EQ(parser.text, u"\u0104\u0105\u010D");
    // Each byte needs a parse of its own, since the first one refused ends the document and would
    // hide the rest.
    for (int byte = 0x80; byte <= 0x9F; ++byte) {
        RecordingStrParser refused;
        EXPECT_FALSE(refused.Parse(Document("iso-8859-2", std::string(1, char(byte))))) << byte;
    }
}

TEST(XmlExpatParserTest, OtherSingleByteEncodingsAreRefused)
{
    // The last name begins with the full text of a supported one, so comparing just the beginning
    // would wrongly accept it.
    for (const char* name : {"Windows-1250", "KOI8-R", "ISO-8859-5", "Windows-12521"}) {
        RecordingStrParser parser;
        EXPECT_FALSE(parser.Parse(Document(name, "a"))) << name;
        EXPECT_TRUE(parser.events.empty());
    }
}

TEST(XmlExpatParserTest, EventsArriveAsWideTextWithAttributesInNameOrder)
{
    RecordingStrParser parser;
    ASSERT_TRUE(parser.Parse("<r z=\"1\" a=\"2\" \xC3\xA9=\"3\" Z=\"4\"><c>x\xF0\x9F\x98\x80y</c></r>"));
    const std::vector<std::u16string> events = {u"<r Z=4 a=2 z=1 \u00E9=3", u"<c", u"/c", u"/r"};
    EXPECT_EQ(parser.events, events);
    EXPECT_EQ(parser.text, u"x\U0001F600y");
    EXPECT_EQ(parser.stacks, (std::vector<std::size_t>{1, 2}));
}

// Attribute values take a short way when they are ASCII: values that are
// not, end in a non-ASCII character or sit at the length where the short
// way stops must come out the same as the others.
TEST(XmlExpatParserTest, AttributeValuesOfEveryLengthAndAlphabetArriveWhole)
{
    struct Case {
        std::string utf8;
        std::u16string wide;
    };
    // The entry with 63 x is 64 characters but 65 bytes long, so counting one for the other would
    // cut it. Next to it stand plain values of 64 and 65, and one of 200 that ends in a character
    // of four bytes and two UTF-16 units.
    const std::vector<Case> cases = {
        {"DPT12", u"DPT12"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"abc\xE2\x82\xAC", u"abc\u20AC"},
        {std::string(63, 'x') + "\xC3\xA9", std::u16string(63, u'x') + u"\u00E9"},
        {std::string(64, 'y'), std::u16string(64, u'y')},
        {std::string(65, 'z'), std::u16string(65, u'z')},
        {std::string(200, 'q') + "\xF0\x9F\x98\x80", std::u16string(200, u'q') + u"\U0001F600"},
    };
    for (const Case& entry : cases) {
        RecordingStrParser parser;
        ASSERT_TRUE(parser.Parse("<r v=\"" + entry.utf8 + "\"/>")) << entry.utf8;
        ASSERT_EQ(parser.events.size(), 2u);
        EXPECT_EQ(parser.events[0], u"<r v=" + entry.wide) << entry.utf8;
    }
}

TEST(XmlExpatParserTest, ExceptionOfAnEventReachesTheCallerAndResetStartsClean)
{
    RecordingStrParser parser;
    parser.throwAt = u"b";
    EXPECT_THROW(parser.Parse("<r><a><b/></a></r>"), std::runtime_error);
    // The throw leaves r, a and b on the stack, because none of their end tags was reached.
    EXPECT_EQ(parser.GetNameStack().size(), 3u);

    parser.throwAt.clear();
    // Reset clears the parser but not the lists of the recorder, so the test empties the events
    // itself.
    parser.events.clear();
    ASSERT_TRUE(parser.Parse("<q/>"));
    EXPECT_EQ(parser.events, (std::vector<std::u16string>{u"<q", u"/q"}));
    EXPECT_TRUE(parser.GetNameStack().empty());
}

TEST(XmlExpatParserTest, PositionsAreZeroBeforeTheFirstReset)
{
    // Parse is never called here, so no Reset has run and there is no position to ask for; both
    // getters must answer 0.
    RecordingStrParser parser;
    EXPECT_EQ(parser.GetCurrentLineNumber(), 0u);
    EXPECT_EQ(parser.GetCurrentByteIndex(), 0u);
}

} // namespace
