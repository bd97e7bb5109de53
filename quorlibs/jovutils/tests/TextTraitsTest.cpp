/*
 * Checks the conversions between UTF-8 bytes and UTF-16 units, the lookup of a code page by name
 * and the choice of a Qt codec for a code page. Decode and Encode first measure, then convert, and
 * expect both calls to agree on the length. Tests that care about the buffer size or the error
 * value call the two functions directly. There, -1 stands for invalid input and 0 is the result
 * for a null source.
 */
#include "jovtext/text_traits.h"

#include "jovtext/JovString.h"

#include <QTextCodec>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tt = jov::text_traits;

namespace {

// Decodes through the measuring and the converting call; nullopt-like -1
// when either reports invalid input.
std::u16string Decode(const std::string& bytes, int* result = nullptr)
{
    const int length = tt::getConvertedLengthImpl(bytes.data(), int(bytes.size()), tt::cpUtf8);
    if (result != nullptr) {
        *result = length;
    }
    if (length < 0) {
        return u"<invalid>";
    }
    // The buffer is one unit longer than measured and filled with '#'; the resize by the converted
    // count drops whatever the converter did not count.
    std::u16string out(std::size_t(length) + 1, u'#');
    const int converted = tt::convertImpl(out.data(), length + 1, bytes.data(), int(bytes.size()), tt::cpUtf8);
    EXPECT_EQ(converted, length);
    out.resize(std::size_t(converted));
    return out;
}

std::string Encode(const std::u16string& units)
{
    const int length = tt::getConvertedLengthImpl(units.data(), int(units.size()), tt::cpUtf8);
    if (length < 0) {
        return "<invalid>";
    }
    std::string out(std::size_t(length) + 1, '#');
    const int converted = tt::convertImpl(out.data(), length + 1, units.data(), int(units.size()), tt::cpUtf8);
    EXPECT_EQ(converted, length);
    out.resize(std::size_t(converted));
    return out;
}

} // namespace

TEST(TextTraitsTest, Utf8RoundTrips)
{
    // The second case needs two units for one character: F0 9F 98 80 is U+1F600, 0x1F600 - 0x10000
    // = 0xF600, whose upper bits 0x3D give D83D and lower ten bits 0x200 give DE00. The fifth
    // joins the last three-byte and the last four-byte code point.
    const std::pair<std::string, std::u16string> cases[] = {
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"A\xC3\xA9z", u"A\u00E9z"},
        {"plain ascii text longer than eight bytes", u"plain ascii text longer than eight bytes"},
        {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\uFFFF\xDBFF\xDFFF"},
        {"", u""},
    };
    for (const auto& [bytes, units] : cases) {
        EXPECT_EQ(Decode(bytes), units);
        EXPECT_EQ(Encode(units), bytes);
    }
}

TEST(TextTraitsTest, Utf8DecoderRejectsBrokenInput)
{
    EXPECT_EQ(Decode("\xC1\x81"), u"A"); // overlong forms decode to their value
    // An overlong zero counts as a unit, so the length is 1, while a plain zero byte ends the
    // text.
    EXPECT_EQ(Decode(std::string("\xC0\x80", 2)), std::u16string(1, u'\0'));
    const std::string invalid[] = {
        "\xED\xA0\x80",         // an encoded surrogate
        "\xF4\x90\x80\x80",     // above U+10FFFF
        "\xF8\x88\x80\x80\x80", // five-byte form
        "\x80",                 // a lone continuation
        "\xC3\x41",             // a start byte without its continuation
        "ab\xE2\x82",           // cut at the end
        "\xE2\xE2\x82\xAC",     // a start byte where a continuation is due
    };
    for (const std::string& bytes : invalid) {
        int result = 0;
        Decode(bytes, &result);
        EXPECT_EQ(result, -1) << bytes;
        std::u16string out(16, u'#');
        // Sixteen units are enough for each of these inputs, so -1 can only mean invalid bytes,
        // not a lack of room. The converting call must find the error by itself, without a
        // measuring call before it.
        EXPECT_EQ(tt::convertImpl(out.data(), 16, bytes.data(), int(bytes.size()), tt::cpUtf8), -1);
        EXPECT_TRUE(jov_text::CJovStringW(bytes.c_str(), tt::cpUtf8).IsEmpty());
    }
}

TEST(TextTraitsTest, Utf8EncoderRejectsBrokenSurrogates)
{
    // The literal is split before the "a" because that letter is a hex digit and would otherwise
    // be read as part of the escape.
    for (const std::u16string& units : {std::u16string(u"\xDC00"), std::u16string(u"\xD800" u"a"),
                                        std::u16string(u"a\xD800"), std::u16string(u"\xD800\xD800")}) {
        EXPECT_EQ(tt::getConvertedLengthImpl(units.data(), int(units.size()), tt::cpUtf8), -1);
    }
}

TEST(TextTraitsTest, ZeroEndsTheText)
{
    // The explicit size of 5 keeps the bytes behind the embedded zero; built from the literal
    // alone, the string would end after "ab".
    const std::string bytes("ab\0cd", 5);
    EXPECT_EQ(tt::getConvertedLengthImpl(bytes.data(), 5, tt::cpUtf8), 2);
    EXPECT_EQ(tt::getConvertedLengthImpl(bytes.data(), 5, tt::cpIso8859_1), 2);
    std::u16string out(8, u'#');
    EXPECT_EQ(tt::convertImpl(out.data(), 8, bytes.data(), 5, tt::cpUtf8), 2);
    EXPECT_EQ(out[2], u'\0'); // the zero is copied when there is room
    EXPECT_EQ(tt::getConvertedLengthImpl(static_cast<const char*>(nullptr), 3, tt::cpUtf8), 0);
    EXPECT_EQ(tt::convertImpl(out.data(), 8, static_cast<const char*>(nullptr), 3, tt::cpUtf8), 0);
}

TEST(TextTraitsTest, SmallDestinationsCutAfterTheLastWholeCharacter)
{
    // The whole text needs four units, two letters and a surrogate pair. With room for three, half
    // a pair would fit, but the result must stop at 2.
    const std::string bytes = "ab\xF0\x9F\x98\x80";
    std::u16string out(3, u'#');
    EXPECT_EQ(tt::convertImpl(out.data(), 3, bytes.data(), int(bytes.size()), tt::cpUtf8), 2);
    EXPECT_EQ(out.substr(0, 2), u"ab");

    // The same in the other direction: one byte for the letter and three for U+20AC make four, so
    // a buffer of three takes only the letter.
    const std::u16string units = u"a\u20AC";
    std::string narrow(3, '#');
    EXPECT_EQ(tt::convertImpl(narrow.data(), 3, units.data(), int(units.size()), tt::cpUtf8), 1);
    EXPECT_EQ(narrow[0], 'a');
}

TEST(TextTraitsTest, CodePageFromName)
{
    // For the ISO names the result is 28590 plus the part number: 10 gives 28600 and 16 gives
    // 28606, while the parts 12 and 100 give 0. Case matters, as "utf-8" gives 0. An empty name or
    // a bare "ISO" falls back to 28591, a bare "UTF" to 65001.
    const std::pair<const char*, int> cases[] = {
        {"ISO-8859-10", 28600}, {"ISO-8859-1", 28591}, {"ISO-8859-9", 28599}, {"ISO-8859-13", 28603},
        {"ISO-8859-16", 28606}, {"UTF-8", 65001},      {"UTF-16", 1200},      {"UTF-32", 12000},
        {"Shift-JIS", 932},     {"utf-8", 0},          {"", 28591},           {"ISO", 28591},
        {"UTF", 65001},         {"ISO-8859-12", 0},    {"ISO-8859-100", 0},   {"latin1", 0},
    };
    for (const auto& [name, codePage] : cases) {
        EXPECT_EQ(tt::codePageFromName(name, int(std::char_traits<char>::length(name))), codePage) << name;
    }
    EXPECT_EQ(tt::codePageFromName(nullptr, 5), 0);
    // Only the given length counts.
    EXPECT_EQ(tt::codePageFromName("UTF-8; more", 5), 65001);
}

TEST(TextTraitsTest, CodecsByCodePage)
{
    // Codecs are compared by mibEnum, the registered number of a character set, since one codec
    // can go by several names.
    const std::pair<int, int> mibs[] = {{1, 2086}, {932, 17}, {28591, 4}, {28600, 13}, {28601, 2259},
                                        {28603, 109}, {65001, 106}};
    for (const auto& [codePage, mib] : mibs) {
        QTextCodec* codec = tt::codecForCodePage(codePage);
        ASSERT_NE(codec, nullptr) << codePage;
        EXPECT_EQ(codec->mibEnum(), mib) << codePage;
    }
    // Not every toolkit build has ISO-8859-16; where it has, it is that one.
    if (QTextCodec* codec = tt::codecForCodePage(28606)) {
        EXPECT_EQ(codec->mibEnum(), 112);
    }
    // A caller must be ready for null: these code pages have no codec, although code page 0 does.
    EXPECT_EQ(tt::codecForCodePage(1200), nullptr);
    EXPECT_EQ(tt::codecForCodePage(12000), nullptr);
    EXPECT_EQ(tt::codecForCodePage(1252), nullptr);
    EXPECT_NE(tt::codecForCodePage(0), nullptr);

    // Converting to a code page without codec gives nothing.
    EXPECT_TRUE(jov_text::ToNarrow(jov_text::CJovStringW(u"abc"), 1200).IsEmpty());
    // Latin-2 and Shift-JIS through the toolkit.
    EXPECT_STREQ(jov_text::ToNarrow(jov_text::CJovStringW(u"\u0141\u00F3d\u017A"), 28592).GetString(),
                 "\xA3\xF3\x64\xBC");
    // Shift-JIS takes two bytes for each of these characters, so four bytes become two units.
    const jov_text::CJovStringW japanese("\x93\xFA\x96\x7B", 932);
    EXPECT_EQ(std::u16string(japanese.GetString()), u"\u65E5\u672C");
}
