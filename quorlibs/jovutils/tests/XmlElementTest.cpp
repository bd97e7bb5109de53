// The typed getters of parsed elements and their messages.

#include "XmlReaderTestSupport.h"
#include "jov_check_log.h"

#include "jovxml/TimestampCache.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using jov::XmlElement;
using jov::XmlExpatHybridParser;
using jov::test::Utf8;
using jov_text::CJovStringW;

XmlElement::Ptr Element(const char16_t* name, const char16_t* text = nullptr, std::int64_t line = 7)
{
    XmlElement::Ptr element = XmlElement::Create(CJovStringW(name), line);
    if (text != nullptr) {
        element->AppendText(CJovStringW(text));
    }
    return element;
}

// The message of the parser error that the call throws; empty when none.
template <class Call> std::string ErrorOf(Call call)
{
    try {
        call();
    } catch (const XmlExpatHybridParser::Exception& error) {
        EXPECT_EQ(error.GetSeverity(), 10);
        return error.what();
    }
    return {};
}

class XmlElementTest : public ::testing::Test {
protected:
    // Installs a logger, as the reader does.
    jov::test::RecordingHybridParser m_parser;
};

TEST_F(XmlElementTest, ContentIsAnyCharacterDataWhiteSpaceIncluded)
{
    const auto empty = Element(u"e");
    EXPECT_FALSE(empty->HasContent());
    EXPECT_EQ(Utf8(empty->GetText(u"default")), "default");
    EXPECT_EQ(Utf8(empty->GetText()), "");
    EXPECT_EQ(ErrorOf([&] { empty->GetInt(); }), "Empty content (int) for element e");

    const auto blank = Element(u"e", u" ");
    EXPECT_TRUE(blank->HasContent());
    EXPECT_EQ(Utf8(blank->GetText(u"default")), " ");

    const auto pieces = Element(u"e", u"ab");
    pieces->AppendText(CJovStringW(u"cd"));
    EXPECT_EQ(Utf8(pieces->GetText()), "abcd");
    EXPECT_EQ(pieces->GetTextBuffer().GetPieceCount(), 2u);
}

TEST_F(XmlElementTest, EmptyContentMessagesNameTheKindAndTheElement)
{
    const auto empty = Element(u"jov:Value");
    EXPECT_EQ(ErrorOf([&] { empty->GetDouble(); }), "Empty content (double) for element jov:Value");
    EXPECT_EQ(ErrorOf([&] { empty->GetBool(); }), "Empty content (bool) for element jov:Value");
    EXPECT_EQ(ErrorOf([&] { empty->GetColor(); }), "Empty content (color) for element jov:Value");
    EXPECT_EQ(ErrorOf([&] { empty->GetGuid(); }), "Empty content (guid) for element jov:Value");
    EXPECT_EQ(ErrorOf([&] { empty->GetBinary64(); }), "Empty content (binary64) for element jov:Value");
    EXPECT_EQ(ErrorOf([&] { empty->GetTimeSpan(); }), "Empty content (time span) for element jov:Value");
    EXPECT_EQ(ErrorOf([&] { empty->GetTime(); }), "CTime content not valid for element jov:Value");
    ASSERT_FALSE(m_parser.log->messages.empty());
    EXPECT_EQ(m_parser.log->messages.back(),
              std::make_tuple(10, std::int64_t(7), std::string("CTime content not valid for element jov:Value")));
}

TEST_F(XmlElementTest, NumbersBooleansAndColours)
{
    EXPECT_EQ(Element(u"e", u"42")->GetInt(), 42);
    EXPECT_EQ(Element(u"e", u" -7")->GetInt(), -7);
    EXPECT_EQ(Element(u"e", u"12abc")->GetInt(), 12);
    EXPECT_EQ(Element(u"e", u"abc")->GetInt(), 0);
    EXPECT_DOUBLE_EQ(Element(u"e", u"2.5")->GetDouble(), 2.5);
    EXPECT_TRUE(std::isnan(Element(u"e", u"NaN")->GetDouble()));

    EXPECT_TRUE(Element(u"e", u"true")->GetBool());
    for (const char16_t* text : {u"True", u"1", u"TRUE", u" true"}) {
        EXPECT_FALSE(Element(u"e", text)->GetBool()) << Utf8(CJovStringW(text));
    }

    EXPECT_EQ(Element(u"e", u"FF8000")->GetColor(), 0x0080FFu);
    EXPECT_EQ(Element(u"e", u"0080ff")->GetColor(), 0xFF8000u);
    EXPECT_EQ(Element(u"e", u"FF")->GetColor(), 0xFFu);
    EXPECT_EQ(Element(u"e", u"zz")->GetColor(), 0u);
}

// Short values are kept as the parser read them and plain decimals among
// them read straight from their bytes: each must give the double that the
// full conversion gives, to the last bit.
TEST_F(XmlElementTest, ShortDecimalsReadToTheSameBitsAsTheFullConversion)
{
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "0.1",
                                      "-0.3",
                                      "5.",
                                      ".5",
                                      "-.5",
                                      "007.25",
                                      "123456789012345",
                                      "1234567890123456",
                                      "12345678901234567890",
                                      "0.000000000000001",
                                      "0.0000000000000001",
                                      "999999999999999",
                                      "9007199254740993",
                                      "1000.123456789",
                                      "-98765.4321",
                                      "3.141592653589793",
                                      "2.718281828459045235"};
    std::mt19937_64 random(151);
    for (int i = 0; i < 3000; ++i) {
        const int digits = 1 + int(random() % 18);
        std::string text = random() % 3 == 0 ? "-" : "";
        const int point = int(random() % std::uint64_t(digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point && d > 0) {
                text += '.';
            }
            text += char('0' + random() % 10);
        }
        texts.push_back(text);
    }
    std::string document = "<r>";
    for (const std::string& text : texts) {
        document += "<v>" + text + "</v>";
    }
    document += "</r>";
    m_parser.RegisterCallback(m_parser.Keep(), 2, u"r", u"v");
    ASSERT_TRUE(m_parser.ParseString(CJovStringW(document.c_str()), 4096));
    ASSERT_EQ(m_parser.received.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        double expected = 0.0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), expected);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
            continue;
        }
        const double read = m_parser.received[i]->GetDouble();
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text << " read as " << read;
    }
}

TEST_F(XmlElementTest, GuidsReadOnlyInTheirCompleteForm)
{
    const GUID guid = Element(u"g", u"{0123ABCD-4567-89ef-0123-456789ABCDEF}")->GetGuid();
    EXPECT_EQ(guid.Data1, 0x0123ABCDu);
    EXPECT_EQ(guid.Data2, 0x4567);
    EXPECT_EQ(guid.Data3, 0x89EF);
    const std::uint8_t tail[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(std::memcmp(guid.Data4, tail, 8), 0);

    const GUID zero{};
    for (const char16_t* text :
         {u"0123ABCD-4567-89ef-0123-456789ABCDEF", u"{0123ABCD-4567-89ef-0123-456789AB}", u"x"}) {
        EXPECT_TRUE(IsEqualGuidBytes(Element(u"g", text)->GetGuid(), zero)) << Utf8(CJovStringW(text));
    }
}

TEST_F(XmlElementTest, Base64IsReadLeniently)
{
    struct Case {
        const char16_t* text;
        std::string bytes;
    };
    const Case cases[] = {
        {u"TWFu", "Man"},
        {u"TQ==", "M"},
        {u"TWE=", "Ma"},
        {u"TWE", "Ma"},
        // A group of two characters at the end is not read.
        {u"TWFuTQ", "Man"},
        // Line breaks and blanks that other writers put in are skipped.
        {u"TW\r\nFu\n TWFu", "ManMan"},
        {u"\tTWFu ", "Man"},
        // A foreign character counts as the last symbol.
        {u"T*==", std::string(1, char(0x4F))},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = Element(u"b", c.text)->GetBinary64();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes) << Utf8(CJovStringW(c.text));
    }
}

TEST_F(XmlElementTest, TimeSpansReadDaysHoursMinutesAndSeconds)
{
    struct Case {
        const char16_t* text;
        std::int64_t seconds;
    };
    const Case valid[] = {
        {u"P1DT2H3M4S", 93784}, {u"PT5M", 300},     {u"-P1D", -86400}, {u"-P0DT0H1M30S", -90},
        {u"P0DT0H0M0S", 0},     {u"PT36H", 129600}, {u"PT0S", 0},      {u"PT1M1S", 61},
        {u"P007D", 604800},     {u"P2DT1S", 172801},
    };
    for (const Case& c : valid) {
        EXPECT_EQ(Element(u"d", c.text)->GetTimeSpan().GetTotalSeconds(), c.seconds) << Utf8(CJovStringW(c.text));
    }
    // Years, weeks and months have no fixed length: "P1M" is one month,
    // not one minute.
    for (const char16_t* text : {u"P1D-2H", u"PT1.5S", u"P1M", u"P1Y", u"P2W", u"P1Y2M3DT4H", u"1D", u"p1d", u"PDT1H",
                                 u"P-1D", u"--P1D", u"PT99999999999999999999S",
                                 // a designator for every number, in order, and a "T" before
                                 // hours, minutes and seconds only
                                 u"P", u"-P", u"PT", u"P1DT", u"P4", u"PT1", u"P5T0009H", u"P775DT055D", u"PT5D",
                                 u"P1D2", u"P1H", u"PT1S1M", u"PT1H1H", u"P1D1D", u"P1DT2H3", u"PT1HT2M", u"P1D "}) {
        EXPECT_EQ(ErrorOf([&] { Element(u"d", text)->GetTimeSpan(); }), "Time span not valid for element d")
            << Utf8(CJovStringW(text));
    }
}

TEST_F(XmlElementTest, TimesParseOrNameTheElement)
{
    EXPECT_EQ(Element(u"t", u"2020-03-05T10:00:00Z")->GetTime().GetTime(), 1583402400);
    EXPECT_EQ(ErrorOf([&] { Element(u"t", u"yesterday")->GetTime(); }), "CTime content not valid for element t");
}

TEST_F(XmlElementTest, AttributesAndTheirMessages)
{
    const auto element = Element(u"e");
    element->SetAttributes({{CJovStringW(u"n"), CJovStringW(u"42")},
                            {CJovStringW(u"neg"), CJovStringW(u"-1")},
                            {CJovStringW(u"b"), CJovStringW(u"true")},
                            {CJovStringW(u"B"), CJovStringW(u"True")},
                            {CJovStringW(u"d"), CJovStringW(u"1.25")},
                            {CJovStringW(u"t"), CJovStringW(u"2020-03-05T10:00:00Z")},
                            {CJovStringW(u"bad"), CJovStringW(u"never")}});
    CJovStringW value;
    EXPECT_TRUE(element->TryGetAttribute(u"n", value));
    EXPECT_EQ(Utf8(value), "42");
    EXPECT_FALSE(element->TryGetAttribute(u"missing", value));
    EXPECT_EQ(Utf8(element->GetAttribute(u"missing", u"dflt")), "dflt");
    EXPECT_EQ(ErrorOf([&] { element->GetRequiredAttribute(u"missing"); }),
              "Required attribute missing not found for element e");
    EXPECT_TRUE(element->GetAttributeBool(u"b", false));
    EXPECT_FALSE(element->GetAttributeBool(u"B", true));
    EXPECT_TRUE(element->GetAttributeBool(u"missing", true));
    EXPECT_DOUBLE_EQ(element->GetAttributeDouble(u"d", 0), 1.25);
    EXPECT_DOUBLE_EQ(element->GetAttributeDouble(u"missing", 3.5), 3.5);
    EXPECT_EQ(element->GetRequiredAttributeInt(u"n"), 42);
    EXPECT_EQ(element->GetRequiredAttributeInt(u"neg"), -1);
    EXPECT_EQ(element->GetRequiredAttributeInt(u"b"), 0);
    EXPECT_EQ(element->GetRequiredAttributeTime(u"t").GetTime(), 1583402400);
    EXPECT_EQ(ErrorOf([&] { element->GetRequiredAttributeTime(u"bad"); }),
              "CTime attribute bad not valid for element e");
}

TEST_F(XmlElementTest, ChildrenAreFoundByTheirExactName)
{
    const auto parent = Element(u"p", nullptr, 3);
    parent->AddChild(Element(u"c", u"1", 4));
    parent->AddChild(Element(u"empty", nullptr, 5));
    parent->AddChild(Element(u"c", u"2", 6));
    parent->AddChild(Element(u"C", u"3", 7));

    XmlElement::Ptr child;
    EXPECT_FALSE(parent->FindChild(u"", child));
    EXPECT_FALSE(parent->FindChild(u"x", child));
    ASSERT_TRUE(parent->FindChild(u"c", child));
    EXPECT_EQ(child->GetLine(), 4);
    EXPECT_EQ(parent->GetRequiredChildInt(u"c"), 1);
    EXPECT_EQ(parent->GetRequiredChildText(u"C"), u"3");
    EXPECT_EQ(ErrorOf([&] { parent->GetRequiredChild(u""); }), "Empty child tag for element p");
    EXPECT_EQ(ErrorOf([&] { parent->GetRequiredChild(u"x"); }), "Required child x not found for element p");
    EXPECT_EQ(ErrorOf([&] { parent->GetRequiredChildDouble(u"x"); }), "Required child x not found for element p");

    // A present but empty child gives the default, while TryGet throws.
    EXPECT_EQ(parent->GetChildInt(u"empty", 9), 9);
    EXPECT_EQ(parent->GetChildInt(u"missing", 8), 8);
    EXPECT_EQ(parent->GetChildInt(u"c", 8), 1);
    int number = 0;
    EXPECT_FALSE(parent->TryGetChildInt(u"missing", number));
    EXPECT_EQ(ErrorOf([&] { parent->TryGetChildInt(u"empty", number); }), "Empty content (int) for element empty");
    EXPECT_EQ(XmlExpatHybridParser::GetCurrentElementLine(), 5);
    EXPECT_TRUE(parent->TryGetChildInt(u"c", number));
    EXPECT_EQ(number, 1);

    EXPECT_EQ(parent->GetChild(2)->GetInt(), 2);
    EXPECT_EQ(parent->GetChild(4), nullptr);
    EXPECT_EQ(m_parser.log->messages.back(),
              std::make_tuple(0, std::int64_t(3), std::string("Child 4 not valid (4 elements)")));

    std::vector<std::string> texts;
    jov::XmlElementIterator matching(parent, u"c");
    for (XmlElement::Ptr next; matching.Next(next);) {
        texts.push_back(Utf8(next->GetText()));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2"}));
    int all = 0;
    jov::XmlElementIterator everything(parent, u"");
    for (XmlElement::Ptr next; everything.Next(next);) {
        ++all;
    }
    EXPECT_EQ(all, 4);
}

TEST_F(XmlElementTest, ChildAttributes)
{
    const auto parent = Element(u"p");
    const auto child = Element(u"c");
    child->SetAttributes({{CJovStringW(u"a"), CJovStringW(u"1")}});
    parent->AddChild(child);

    CJovStringW value;
    EXPECT_TRUE(parent->TryGetChildAttribute(u"c", u"a", value));
    EXPECT_FALSE(parent->TryGetChildAttribute(u"c", u"b", value));
    EXPECT_FALSE(parent->TryGetChildAttribute(u"x", u"a", value));
    EXPECT_FALSE(parent->TryGetChildRequiredAttribute(u"x", u"a", value));
    EXPECT_EQ(ErrorOf([&] { parent->TryGetChildRequiredAttribute(u"c", u"b", value); }),
              "Required attribute b not found for element c");
    EXPECT_EQ(Utf8(parent->GetRequiredChildAttribute(u"c", u"b", u"dflt")), "dflt");
    EXPECT_EQ(Utf8(parent->GetRequiredChildRequiredAttribute(u"c", u"a")), "1");
}

TEST_F(XmlElementTest, TimestampTextsAreParsedOncePerCache)
{
    jov::detail::TimestampCache cache(16);
    const auto element = Element(u"t", u"2020-03-05T10:00:00Z");
    EXPECT_EQ(element->GetTimeCached(cache).GetTime(), 1583402400);
    EXPECT_EQ(cache.GetCount(), 1u);
    EXPECT_EQ(Element(u"t", u"2020-03-05T10:00:00Z")->GetTimeCached(cache).GetTime(), 1583402400);
    EXPECT_EQ(cache.GetCount(), 1u);

    // A value planted for a text proves that the cached text is not parsed.
    cache.Insert(jov_text::CJovStringA("2001-01-01T00:00:00Z"), CTime(5));
    EXPECT_EQ(Element(u"t", u"2001-01-01T00:00:00Z")->GetTimeCached(cache).GetTime(), 5);
    EXPECT_FALSE(cache.Insert(jov_text::CJovStringA("2001-01-01T00:00:00Z"), CTime(6)));

    const auto parent = Element(u"p");
    parent->AddChild(Element(u"t", u"2001-01-01T00:00:00Z"));
    EXPECT_EQ(parent->GetChildTime(u"t", CTime(1), cache).GetTime(), 5);
    EXPECT_EQ(parent->GetChildTime(u"x", CTime(1), cache).GetTime(), 1);
    EXPECT_EQ(ErrorOf([&] { Element(u"t", u"soon")->GetTimeCached(cache); }), "CTime content not valid for element t");
}

TEST_F(XmlElementTest, FractionalTimestampsAreParsedEveryTimeWithAFailedCheck)
{
    jov::detail::TimestampCache cache(16);
    const int before = CountLogLines("DBGCHK  trie:");
    for (int i = 0; i < 3; ++i) {
        const CTime time = Element(u"t", u"2020-03-05T10:00:00.5Z")->GetTimeCached(cache);
        EXPECT_EQ(time.GetTime(), 1583402400);
    }
    EXPECT_EQ(CountLogLines("DBGCHK  trie:"), before + 3);
    // Nothing was stored for a text that no lookup can reach.
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_FALSE(cache.Find(jov_text::CJovStringA("2020-03-05T10:00:00.5Z")));
}

TEST_F(XmlElementTest, FullCacheStillParsesNewTexts)
{
    jov::detail::TimestampCache cache(jov::detail::TimestampCache::maxCount);
    for (std::size_t i = 0; i < jov::detail::TimestampCache::maxCount; ++i) {
        ASSERT_TRUE(cache.Insert(jov_text::Format("%u", unsigned(i)), CTime(std::int64_t(i))));
    }
    EXPECT_EQ(Element(u"t", u"2020-03-05T10:00:00Z")->GetTimeCached(cache).GetTime(), 1583402400);
    EXPECT_EQ(cache.GetCount(), jov::detail::TimestampCache::maxCount);
    EXPECT_FALSE(cache.Find(jov_text::CJovStringA("2020-03-05T10:00:00Z")));
    EXPECT_EQ(cache.Find(jov_text::CJovStringA("65534"))->GetTime(), 65534);
}

} // namespace
