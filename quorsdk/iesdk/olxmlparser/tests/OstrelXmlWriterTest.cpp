/*
 * Checks the text that OstrelXmlElemWriter produces, from root elements to single measures, dates
 * and failing outputs, and looks up the exchange formats in the registry. Most tests open an
 * OstrelTestDocument, write through its Writer and compare either Compact, for the elements alone,
 * or Finish, for the whole text with its layout. Where messages matter, an OstrelTestLogger is
 * created before the document, so that it also catches what the constructor reports. Units are
 * state of the writer, so tests that change them use a fresh document for each setup.
 */
#include "OstrelWriterTestSupport.h"

#include "CommaLocale.h"

#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IEDrawProperties.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

namespace jov::ie {
namespace {

using test::OstrelTestDocument;
using test::OstrelTestLogger;
using test::Wide;

// NaN is not equal even to itself, so the writer cannot detect it by comparing with a default
// value.
constexpr double kOstrelNaN = std::numeric_limits<double>::quiet_NaN();

// The lookup ignores letter case but is strict about the dot: "oxl" is found when the caller says
// it has no dot, and gives no format when the caller says it has one.
TEST(OstrelFormatRegistryTest, ExchangeFormatsAreFoundByExtensionAndId)
{
    const struct {
        const char* extension;
        bool withDot;
        int expected; // 0: no row
    } cases[] = {
        {".OXL", true, 178}, {".oxl", true, 178}, {"oxl", true, 0}, {"oxl", false, 178}, {".oxlzip", true, 179},
    };
    DexFormatsData* registry = DexFormatsData::Instance();
    for (const auto& c : cases) {
        const DexFormat* format = registry->FindFormatByExtension(Wide(c.extension), c.withDot);
        if (c.expected == 0) {
            EXPECT_EQ(format, nullptr) << c.extension << " " << c.withDot;
        } else {
            ASSERT_NE(format, nullptr) << c.extension << " " << c.withDot;
            EXPECT_TRUE(format->HasId(c.expected)) << c.extension;
        }
    }
    const DexFormat* plain = registry->FindFormatById(178);
    ASSERT_NE(plain, nullptr);
    // Flag 77 is the last one that can be asked for. 78 lies one past the end and throws instead
    // of answering false; the message text is part of the check.
    EXPECT_NO_THROW(plain->HasFeature(77));
    try {
        plain->HasFeature(78);
        ADD_FAILURE() << "flag 78 answered";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "invalid bitset position");
    }
}

// The document kind selects only the element name; namespaces and schema location are the same for
// all four kinds and are expected in exactly this order.
TEST(OstrelXmlWriterTest, RootElementOfEachDocumentKind)
{
    const struct {
        int kind;
        const char* root;
    } cases[] = {
        {0, "jov:OLXML"},
        {1, "jov:Transaction"},
        {2, "jov:CoordinateSystemsCollection"},
        {3, "jov:JobHistory"},
    };
    for (const auto& c : cases) {
        OstrelTestLogger logger;
        OstrelTestDocument document(c.kind);
        // Inside jov::ie the plain name test means jov::ie::test, so helpers from jov::test are
        // named from the global namespace.
        EXPECT_EQ(::jov::test::Utf8(OstrelXmlWriter::GetRootElementName(c.kind)), c.root);
        document.Open();
        EXPECT_TRUE(document.Writer().WriteRootAttributes());
        const std::string text = document.Finish();
        // The schema address comes from the writer's own constant, so this comparison alone would
        // accept a wrong one; the check of its ending after the loop pins the schema version.
        const std::string expected = std::string("<") + c.root +
            " xmlns:vc=\"http://www.w3.org/2007/XMLSchema-versioning\" xmlns:jov=\"jov\""
            " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"jov " +
            ::jov::test::Utf8(jov_text::CJovStringW(OstrelXmlWriter::SchemaAddress)) + "\">";
        EXPECT_NE(text.find(expected), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("</") + c.root + ">"), std::string::npos) << text;
        EXPECT_TRUE(logger.Messages().empty());
    }
    const std::string address = ::jov::test::Utf8(jov_text::CJovStringW(OstrelXmlWriter::SchemaAddress));
    EXPECT_TRUE(address.ends_with("/schema/olxml-1.6.xsd")) << address;
}

TEST(OstrelXmlWriterTest, UnknownDocumentKindIsReportedWithAnEmptyRoot)
{
    OstrelTestLogger logger;
    {
        // The constructor reports the kind once its logger is installed.
        OstrelTestDocument document(7);
        EXPECT_TRUE(OstrelXmlWriter::GetRootElementName(7).IsEmpty());
    }
    // One message comes from constructing the document and one from the direct call. The block
    // above has already destroyed the document, so a message from its destructor would be counted
    // too.
    ASSERT_EQ(logger.Messages().size(), 2u);
    for (const auto& message : logger.Messages()) {
        EXPECT_EQ(message.first, DexEventCollector::SeverityWarning);
        EXPECT_EQ(message.second, "Unknown OLXML document type (7)");
    }
}

// The table fixes several rounding rules. 0.125 and 0.375 are exact in binary and lie halfway at
// two digits, so they go to the even digit: 0.12 and 0.38. A negative value that rounds to zero
// loses its sign. DBL_MAX and NaN give an empty element, not a missing one. With linear unit 1 the
// value 1.0 becomes 3.280833333, and with unit 2 the value 12.5 becomes 41.010.
struct OstrelMeasureCase {
    double value;
    // 0 is a plain number and 1 a length that follows the linear unit. 3 is not known to the
    // writer, which warns and writes an empty element.
    int kind;
    // Digits after the decimal point. At 0 the point is left out as well, so 5.0 becomes "5".
    std::uint16_t precision;
    int linearUnit; // set before writing unless 27
    const char* expected; // null: nothing written at all
    const char* warning;  // null: no message
};

// Each case writes one "jov:V" element through the form without default.
const OstrelMeasureCase kOstrelMeasureCases[] = {
    {5.0, 0, 6, 27, "<jov:V>5.000000</jov:V>", nullptr},
    {5.0, 0, 0, 27, "<jov:V>5</jov:V>", nullptr},
    {5.0, 0, 1, 27, "<jov:V>5.0</jov:V>", nullptr},
    {0.125, 0, 2, 27, "<jov:V>0.12</jov:V>", nullptr},
    {0.375, 0, 2, 27, "<jov:V>0.38</jov:V>", nullptr},
    {-0.0000001, 0, 6, 27, "<jov:V>0.000000</jov:V>", nullptr},
    {DBL_MAX, 0, 6, 27, "<jov:V></jov:V>", nullptr},
    {kOstrelNaN, 0, 6, 27, "<jov:V></jov:V>", nullptr},
    {DBL_MAX, 1, 3, 2, "<jov:V></jov:V>", nullptr},
    {kOstrelNaN, 1, 3, 2, "<jov:V></jov:V>", nullptr},
    {12.5, 1, 3, 27, "<jov:V>12.500</jov:V>", nullptr},
    {12.5, 1, 3, 2, "<jov:V>41.010</jov:V>", nullptr},
    {1.0, 1, 9, 1, "<jov:V>3.280833333</jov:V>", nullptr},
    {1.5, 3, 3, 27, "<jov:V></jov:V>", "Unknown measure units (3)"},
};

// Shared by two tests so that the same table runs under different locales. Logger and document are
// new for each case, so neither units nor messages carry over to the next one.
void CheckOstrelMeasureCases()
{
    {
        for (const OstrelMeasureCase& c : kOstrelMeasureCases) {
            OstrelTestLogger logger;
            OstrelTestDocument document;
            document.Open();
            // 27 is the linear unit a new writer starts with, so these cases test the default
            // without calling the setter.
            if (c.linearUnit != 27)
                document.Writer().SetLinearUnits(c.linearUnit);
            document.Writer().WriteMeasure(Wide("jov:V"), c.value, c.kind, c.precision);
            EXPECT_EQ(document.Compact(), c.expected) << c.value << " kind " << c.kind << " at " << c.precision;
            if (c.warning) {
                // An ASSERT leaves this function at once, so a wrong count ends the table here and
                // the message below is never read from an empty list.
                ASSERT_EQ(logger.Messages().size(), 1u);
                EXPECT_EQ(logger.Messages()[0], std::make_pair(1, std::string(c.warning)));
            } else {
                EXPECT_TRUE(logger.Messages().empty()) << c.value;
            }
        }
    }
}

TEST(OstrelWriteMeasureTest, ValuesInTheDocumentUnits)
{
    CheckOstrelMeasureCases();
}

class OstrelWriteMeasureCommaTest : public jov::test::CommaLocale {};

// The expected texts stay the same, with decimal points. Formatting that follows the C locale
// would write 12,500 here and fail.
TEST_F(OstrelWriteMeasureCommaTest, NumbersIgnoreADecimalCommaLocale)
{
    CheckOstrelMeasureCases();
}

// Nothing is written when the value equals the default, when the value is NaN or when the default
// is NaN, even if the value itself is a normal number such as 2.0. The element form and the
// attribute form have to follow the same rule, so both run on each case.
TEST(OstrelXmlWriterTest, DefaultFormsSkipTheDefaultAndNaN)
{
    const struct {
        double value;
        double defaultValue;
        const char* expected;
    } cases[] = {
        {1.0, 1.0, ""},
        {kOstrelNaN, 1.0, ""},
        {2.0, kOstrelNaN, ""},
        {kOstrelNaN, kOstrelNaN, ""},
        {2.0, 1.0, "<jov:V>2.000</jov:V>"},
        {-0.5, 0.0, "<jov:V>-0.500</jov:V>"},
    };
    for (const auto& c : cases) {
        OstrelTestDocument document;
        document.Open();
        XmlTag tag(Wide("jov:T"));
        document.Writer().WriteMeasure(Wide("jov:V"), c.value, c.defaultValue, 0, 3);
        document.Writer().AddMeasureAttribute(tag, Wide("a"), c.value, c.defaultValue, 0, 3);
        // An empty expected text means that the attribute must be left out as well, not added with
        // an empty value.
        if (*c.expected == '\0') {
            EXPECT_EQ(tag.GetAttributeCount(), 0);
        } else {
            ASSERT_EQ(tag.GetAttributeCount(), 1);
            jov_text::CJovStringW name, value;
            tag.GetAttribute(0, name, value);
            // The attribute is compared with FormatMeasure instead of a literal, which ties both
            // forms to the same formatting.
            EXPECT_EQ(::jov::test::Utf8(value), ::jov::test::Utf8(document.Writer().FormatMeasure(c.value, 0, 3)));
        }
        EXPECT_EQ(document.Compact(), c.expected) << c.value << " " << c.defaultValue;
    }
}

// Writing a measure and formatting it must agree for all combinations, including values that give
// an empty text. Four kinds, six precisions and fifteen values make 360 elements for each unit,
// compared as one string so that their order counts too.
TEST(OstrelXmlWriterTest, WrittenMeasuresMatchTheirFormattedText)
{
    // Mixes signed zeros, values just below a full turn and beyond it, very large and very small
    // numbers, and values that are not finite.
    const double values[] = {0.0, -0.0, 1.0 / 3.0, -2.5, 0.5, 1e-9, 123456789.987654321, 359.9999999, -720.25,
                             1e15, DBL_MAX, -DBL_MAX, kOstrelNaN, DBL_MIN, std::numeric_limits<double>::infinity()};
    const int kinds[] = {0, 1, 2, 7};
    const int units[] = {0, 1, 2, 4, 5, 10, 12, 26, 27};
    const std::uint16_t precisions[] = {0, 1, 2, 6, 9, 12};
    for (int unit : units) {
        OstrelTestDocument document;
        document.Open();
        OstrelXmlElemWriter& writer = document.Writer();
        writer.SetLinearUnits(unit);
        writer.SetVolumeUnits(unit);
        // The remainder keeps the angle unit between 0 and 6: unit 10 gives 3 and unit 27 gives 6.
        writer.SetAngleUnits(unit % 7);
        std::string expected;
        for (int kind : kinds)
            for (std::uint16_t precision : precisions)
                for (double value : values) {
                    writer.WriteMeasure(Wide("jov:V"), value, kind, precision);
                    expected += "<jov:V>" + ::jov::test::Utf8(writer.FormatMeasure(value, kind, precision)) + "</jov:V>";
                }
        EXPECT_EQ(document.Compact(), expected) << unit;
    }
}

// A measure has to be indented and broken into lines exactly like a text element. 1.5 at two
// digits gives the same "1.50" as the literal, so the two lines must be identical.
TEST(OstrelXmlWriterTest, MeasuresAreLaidOutAsOtherElements)
{
    OstrelTestDocument document;
    document.Open();
    OstrelXmlElemWriter& writer = document.Writer();
    writer.WriteStartTag(Wide("jov:A"));
    writer.WriteStartTag(Wide("jov:B"));
    writer.WriteMeasure(Wide("jov:V"), 1.5, 0, 2);
    writer.WriteElement(Wide("jov:V"), Wide("1.50"));
    writer.WriteEndTag(Wide("jov:B"));
    writer.WriteEndTag(Wide("jov:A"));
    const std::string text = document.Finish();
    // Two tabs stand for the two open parents, A and B.
    const std::string line = "\r\n\t\t<jov:V>1.50</jov:V>\r\n";
    const auto first = text.find(line);
    ASSERT_NE(first, std::string::npos) << text;
    // Starting two characters later skips the line break before the first element. The pattern
    // ends with the closing tag of B, so it can match only the second element, written as text.
    EXPECT_NE(text.find("\t\t<jov:V>1.50</jov:V>\r\n\t</jov:B>", first + 2), std::string::npos) << text;
    EXPECT_NE(text.find("<jov:V>1.50</jov:V>\r\n\t\t<jov:V>1.50</jov:V>\r\n"), std::string::npos) << text;
}

// Length, angle and volume have separate units, and a setter affects only what is formatted after
// it. Formatting alone needs no output, so the document is never opened.
TEST(OstrelXmlWriterTest, UnitsApplyFromTheirSetterOn)
{
    OstrelTestDocument document;
    OstrelXmlElemWriter& writer = document.Writer();
    EXPECT_EQ(writer.GetLinearUnits(), 27);
    EXPECT_EQ(writer.GetAngleUnits(), 6);
    EXPECT_EQ(writer.GetVolumeUnits(), 27);
    EXPECT_EQ(::jov::test::Utf8(writer.FormatLinear(12.5, 3)), "12.500");
    EXPECT_EQ(::jov::test::Utf8(writer.FormatMeasure(90.0, 2, 4)), "90.0000");
    EXPECT_EQ(::jov::test::Utf8(writer.FormatMeasure(1.0, 7, 2)), "1.00");
    writer.SetLinearUnits(2);
    writer.SetAngleUnits(1);
    writer.SetVolumeUnits(10);
    EXPECT_EQ(::jov::test::Utf8(writer.FormatLinear(12.5, 3)), "41.010");
    // 90 in the default angle unit is 100 in unit 1, a factor of 10/9. For the volume below, 1
    // becomes 1000 cubed.
    EXPECT_EQ(::jov::test::Utf8(writer.FormatMeasure(90.0, 2, 4)), "100.0000");
    EXPECT_EQ(::jov::test::Utf8(writer.FormatMeasure(1.0, 7, 0)), "1000000000");
    // Plain numbers are never converted.
    EXPECT_EQ(::jov::test::Utf8(writer.FormatMeasure(12.5, 0, 1)), "12.5");
}

// Moves the process into a time zone 5 hours 45 minutes ahead of UTC, so that a time written as
// local time cannot pass for UTC.
class OstrelDateTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        // Copied into a string because the pointer from getenv may become invalid once setenv
        // changes the variable.
        m_zone = zone ? std::optional<std::string>(zone) : std::nullopt;
        ::setenv("TZ", "Asia/Kathmandu", 1);
        ::tzset();
    }
    // Restores the zone for the tests that follow. The closing tzset is needed because the C
    // library keeps its zone data until told to read the variable again.
    void TearDown() override
    {
        if (m_zone)
            ::setenv("TZ", m_zone->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when the variable was not set at all, which differs from being set to an empty string:
    // TearDown then removes it.
    std::optional<std::string> m_zone;
};

// Zero and negative times count as no date and write no element; one second is the first time that
// is written. In local time the last case would read 03:58:20 on the following day.
TEST_F(OstrelDateTimeTest, TimesAreWrittenInUtcAndOnlyAfter1970)
{
    const struct {
        std::int64_t seconds;
        const char* expected;
    } cases[] = {
        {0, ""},
        {-86400, ""},
        {1, "<jov:T>1970-01-01T00:00:01Z</jov:T>"},
        {1700000000, "<jov:T>2023-11-14T22:13:20Z</jov:T>"},
    };
    for (const auto& c : cases) {
        OstrelTestDocument document;
        document.Open();
        document.Writer().WriteDateTime(Wide("jov:T"), CTime(c.seconds));
        EXPECT_EQ(document.Compact(), c.expected) << c.seconds;
    }
}

// Covers two ways of failing: an output that was never opened refuses at once, while a full device
// fails only when buffered bytes are flushed. The root attributes report failure through their
// result, the measure through an exception.
TEST(OstrelXmlWriterTest, AnOutputThatTakesNothingFailsTheRootAndStopsTheWriters)
{
    // Never opened: every write is refused.
    {
        OstrelTestDocument document;
        EXPECT_FALSE(document.Writer().WriteRootAttributes());
        EXPECT_THROW(document.Writer().WriteMeasure(Wide("jov:V"), 1.0, 0, 2), XmlWriter::Exception);
    }
    // A full device takes the first bytes into its buffer and refuses them
    // when they are flushed: each writer lets the exception pass.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no full device";
    // The writers below capture these objects by reference, so they have to outlive the list.
    DexStation station(DexStation::DefaultPointFlags, 0);
    station.Set(1.0, 2.0, 3.0);
    DexDrawLineProperties line;
    line.SetAllByBlock();
    // Pairs a label for the failure message with a call that writes one complete piece, with start
    // and end tags balanced, so it can be repeated without nesting deeper.
    const std::vector<std::pair<const char*, std::function<void(OstrelXmlElemWriter&)>>> writers = {
        {"measure", [](OstrelXmlElemWriter& w) { w.WriteMeasure(Wide("jov:V"), 1.0, 1, 9); }},
        {"measure with default", [](OstrelXmlElemWriter& w) { w.WriteMeasure(Wide("jov:V"), 1.0, 0.0, 1, 9); }},
        {"date", [](OstrelXmlElemWriter& w) { w.WriteDateTime(Wide("jov:T"), CTime(1700000000)); }},
        {"station",
         [&station](OstrelXmlElemWriter& w) {
             w.WriteStationStartTag(Wide("jov:Station"), station, Wide("STA1"), 0.5);
             w.WriteStation(station, true);
             w.WriteEndTag(Wide("jov:Station"));
         }},
        {"start tag",
         [&station](OstrelXmlElemWriter& w) {
             w.WriteStartTagWithId(Wide("jov:DesignPoint"), &station, 2, false, nullptr);
             w.WriteEndTag(Wide("jov:DesignPoint"));
         }},
        {"line properties", [&line](OstrelXmlElemWriter& w) { w.WriteLineDrawProperties(line); }},
    };
    for (const auto& [what, write] : writers) {
        // Declared before the writer, which receives its address, so it is destroyed after the
        // writer.
        IdGenerator_Exporter ids;
        OstrelXmlElemWriter writer(jov_text::CJovStringW(u"/dev/full"), 0, &ids, nullptr);
        ASSERT_TRUE(writer.Open());
        bool thrown = false;
        // A single call may fit into the buffer and succeed, so the write is repeated until a
        // flush fails. The upper bound turns a writer that swallows the error into a failed
        // expectation instead of an endless loop.
        for (int i = 0; i < 100000 && !thrown; ++i) {
            try {
                write(writer);
            } catch (const XmlWriter::Exception&) {
                thrown = true;
            }
        }
        EXPECT_TRUE(thrown) << what;
    }
}

} // namespace
} // namespace jov::ie
