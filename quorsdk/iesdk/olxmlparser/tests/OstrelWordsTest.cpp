/*
 * Checks the functions of OstrelXmlElemWriter that turn numeric codes and geoid kind names into
 * the words of the document. Each case calls one function and compares both the word it returns
 * and what it logs, because an unknown input still gives a usable word and only the warning tells
 * it from a known one. Each test keeps an OstrelTestDocument alive while it runs and makes a new
 * OstrelTestLogger per case, so messages cannot carry over from one case to the next.
 */
#include "OstrelWriterTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelTestDocument;
using test::OstrelTestLogger;
using test::Wide;

using OstrelCodeWord = jov_text::CJovStringW (*)(unsigned);

// One call and its outcome. The functions are static members, so a plain function pointer holds
// them and no writer object is needed for the call.
struct OstrelWordCase {
    // Used only in failure output, where the code alone would not tell which function was called.
    const char* table;
    OstrelCodeWord word;
    unsigned code;
    // For an unknown code this is the fallback word, which need not belong to code 0: temperature
    // 0 is "fahrenheit" but the fallback is "celsius".
    const char* expected;
    const char* warning; // null: none
};

// The codes are picked at the ends of the tables and in their gaps. Distance 26 is known and 27 is
// not; volume has no word for 13 and 14 but has one for 16; image formats have none for 0. The
// axes codes are given in hexadecimal, but the warning prints them in decimal, so 0x11 appears as
// 17.
const OstrelWordCase kOstrelWordCases[] = {
    {"distance", &OstrelXmlElemWriter::DistanceUnitWord, 0, "meters", nullptr},
    {"distance", &OstrelXmlElemWriter::DistanceUnitWord, 14, "mils", nullptr},
    {"distance", &OstrelXmlElemWriter::DistanceUnitWord, 26, "parsecs", nullptr},
    {"distance", &OstrelXmlElemWriter::DistanceUnitWord, 27, "meters", "Unknown distance unit (27)"},
    {"volume", &OstrelXmlElemWriter::VolumeUnitWord, 12, "cubic_kilometers", nullptr},
    {"volume", &OstrelXmlElemWriter::VolumeUnitWord, 13, "cubic_meters", "Unknown volume unit (13)"},
    {"volume", &OstrelXmlElemWriter::VolumeUnitWord, 14, "cubic_meters", "Unknown volume unit (14)"},
    {"volume", &OstrelXmlElemWriter::VolumeUnitWord, 16, "cubic_us_yards", nullptr},
    {"volume", &OstrelXmlElemWriter::VolumeUnitWord, 17, "cubic_meters", "Unknown volume unit (17)"},
    {"angle", &OstrelXmlElemWriter::AngleUnitWord, 4, "dddmmsss", nullptr},
    {"angle", &OstrelXmlElemWriter::AngleUnitWord, 6, "radians", "Unknown angle unit (6)"},
    {"pressure", &OstrelXmlElemWriter::PressureUnitWord, 1, "hpa", nullptr},
    {"pressure", &OstrelXmlElemWriter::PressureUnitWord, 4, "mbar", "Unknown pressure unit (4)"},
    {"temperature", &OstrelXmlElemWriter::TemperatureUnitWord, 0, "fahrenheit", nullptr},
    {"temperature", &OstrelXmlElemWriter::TemperatureUnitWord, 2, "celsius", "Unknown temperature unit (2)"},
    {"scale", &OstrelXmlElemWriter::ScaleUnitWord, 3, "denominator", nullptr},
    {"scale", &OstrelXmlElemWriter::ScaleUnitWord, 4, "decimal", "Unknown scale unit (4)"},
    {"unit type", &OstrelXmlElemWriter::UnitTypeWord, 7, "volume", nullptr},
    {"unit type", &OstrelXmlElemWriter::UnitTypeWord, 5, "nounits", "Unknown unit type (5)"},
    {"image", &OstrelXmlElemWriter::ImageFormatWord, 0, "bmp", "Unknown image format (0)"},
    {"image", &OstrelXmlElemWriter::ImageFormatWord, 7, "geotiff", nullptr},
    {"image", &OstrelXmlElemWriter::ImageFormatWord, 8, "bmp", "Unknown image format (8)"},
    {"state", &OstrelXmlElemWriter::ObjectStateWord, 0, "deleted", nullptr},
    {"state", &OstrelXmlElemWriter::ObjectStateWord, 3, "existing", "Unknown object state (3)"},
    {"cs type", &OstrelXmlElemWriter::CsTypeWord, 1, "datum_lbh", nullptr},
    {"cs type", &OstrelXmlElemWriter::CsTypeWord, 5, "undefined", nullptr},
    {"cs type", &OstrelXmlElemWriter::CsTypeWord, 6, "undefined", "Unknown CS type (6)"},
    {"cs source", &OstrelXmlElemWriter::CsSourceWord, 3, "userdefined", nullptr},
    {"cs source", &OstrelXmlElemWriter::CsSourceWord, 4, "undefined", "Unknown coordinate system source (4)"},
    {"axes", &OstrelXmlElemWriter::AxesWord, 0x12, "NE", nullptr},
    {"axes", &OstrelXmlElemWriter::AxesWord, 0x84, "WS", nullptr},
    {"axes", &OstrelXmlElemWriter::AxesWord, 0x11, "NE", "Unknown axes directions (17)"},
    {"axes", &OstrelXmlElemWriter::AxesWord, 0, "NE", "Unknown axes directions (0)"},
    {"interpolation", &OstrelXmlElemWriter::InterpolationWord, 3, "kriging", nullptr},
    {"interpolation", &OstrelXmlElemWriter::InterpolationWord, 4, "bilinear", "Unknown interpolation type (4)"},
};

TEST(OstrelWordsTest, CodesGiveTheirWordsAndUnknownCodesAWarning)
{
    // The warnings need the writer's logger.
    OstrelTestDocument document;
    for (const OstrelWordCase& c : kOstrelWordCases) {
        // Has to exist before the call below, since it only collects messages posted while it is
        // connected. Its connection ends with the loop pass.
        OstrelTestLogger logger;
        EXPECT_EQ(::jov::test::Utf8(c.word(c.code)), c.expected) << c.table << " " << c.code;
        if (c.warning) {
            // Compares the severity, 1, along with the text, and allows no second message.
            EXPECT_EQ(logger.Messages(), (std::vector<std::pair<int, std::string>>{{1, c.warning}}))
                << c.table << " " << c.code;
        } else {
            EXPECT_TRUE(logger.Messages().empty()) << c.table << " " << c.code;
        }
    }
    // A bool has no unknown value, so there is no fallback or warning to check here.
    EXPECT_EQ(::jov::test::Utf8(OstrelXmlElemWriter::RotationWord(true)), "cw");
    EXPECT_EQ(::jov::test::Utf8(OstrelXmlElemWriter::RotationWord(false)), "ccw");
}

TEST(OstrelWordsTest, GeoidKindNamesMatchOnlyExactly)
{
    OstrelTestDocument document;
    const struct {
        // The refused names are near misses: the output word itself, another letter case, a
        // trailing space and an empty name. A lookup that trimmed the name or ignored case would
        // fail here.
        const char* kindName;
        // Null when the name must be refused, which gives the word "unknown" and a warning.
        const char* expected;
    } cases[] = {
        {"GeoidGFF", "gff"},   {"Geoid2000(Japan)", "japan_2000"}, {"RegionTurky", "turky"},
        {"gff", nullptr},      {"", nullptr},                      {"geoidgff", nullptr},
        {"GeoidGFF ", nullptr}, {"REGIONNZ", nullptr},
    };
    for (const auto& c : cases) {
        OstrelTestLogger logger;
        const std::string word = ::jov::test::Utf8(OstrelXmlElemWriter::GeoidTypeWord(Wide(c.kindName)));
        if (c.expected) {
            EXPECT_EQ(word, c.expected);
            EXPECT_TRUE(logger.Messages().empty());
        } else {
            EXPECT_EQ(word, "unknown") << c.kindName;
            // The warning quotes the name exactly as it was passed in, so the trailing space stays
            // inside the brackets and an empty name gives "()".
            EXPECT_EQ(logger.Texts(), std::vector<std::string>{std::string("Unknown geoid type (") + c.kindName + ")"});
        }
    }
}

TEST(OstrelWordsTest, DrawPropertyWords)
{
    OstrelTestDocument document;
    const struct {
        // Takes an int, unlike the pointer in OstrelWordCase, so that a negative code can be
        // passed. The code -1 must be reported as -1 and not as a large unsigned number.
        std::function<jov_text::CJovStringW(int)> word;
        int code;
        // Mark style 35 is a real "none", while 36 and -1 fall back to the same word. Only the
        // warning separates these cases.
        const char* expected;
        const char* warning;
    } cases[] = {
        {&OstrelXmlElemWriter::MarkStyleWord, 0, "dot", nullptr},
        {&OstrelXmlElemWriter::MarkStyleWord, 24, "rectangle_circle_cross", nullptr},
        {&OstrelXmlElemWriter::MarkStyleWord, 35, "none", nullptr},
        {&OstrelXmlElemWriter::MarkStyleWord, 36, "none", "Unknown mark style (36)"},
        {&OstrelXmlElemWriter::MarkStyleWord, -1, "none", "Unknown mark style (-1)"},
        {&OstrelXmlElemWriter::DashStyleWord, 5, "custom_line", nullptr},
        {&OstrelXmlElemWriter::DashStyleWord, 6, "solid", "Unknown dash style (6)"},
        {&OstrelXmlElemWriter::FillStyleWord, 8, "texture", nullptr},
        {&OstrelXmlElemWriter::FillStyleWord, 9, "none", "Unknown fill style (9)"},
        {&OstrelXmlElemWriter::SymbolDefinitionWord, 2, "layer", nullptr},
        {&OstrelXmlElemWriter::SymbolDefinitionWord, 3, "individual", "Unknown symbol definition type (3)"},
    };
    for (const auto& c : cases) {
        OstrelTestLogger logger;
        EXPECT_EQ(::jov::test::Utf8(c.word(c.code)), c.expected) << c.code;
        // Only the texts are compared here, without the severity; a null warning stands for an
        // empty list.
        EXPECT_EQ(logger.Texts(), test::ExpectedOstrelWarnings(c.warning))
            << c.code;
    }
}

} // namespace
} // namespace jov::ie
