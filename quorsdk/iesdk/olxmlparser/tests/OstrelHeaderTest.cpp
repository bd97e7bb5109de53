/*
 * Checks the XML text written for the application, project and units header and for the content of
 * a layer. Each test fills plain data objects, opens a fresh test document, calls the writer and
 * compares the compacted text with the expected string. The header methods report a refused write
 * by returning false, while WriteLayer throws. WriteUnits also leaves state in the writer: the
 * units it settles on decide how later values are formatted.
 */
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IESettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace jov::ie {
namespace {

using test::ExpectedOstrelWarnings;
using test::OstrelTestDocument;
using test::OstrelTestLogger;
using test::Wide;

// Creation times are UTC text whatever the local zone: run far from UTC.
class OstrelHeaderZoneTest : public ::testing::Test {
private:
    // A member of the fixture, so the zone is pinned before the test body starts and released
    // after it ends. The zone is 14 hours ahead of UTC, so a conversion by local time would turn
    // 07:30 into 21:30 and fail the text comparison.
    test::OstrelZonePin m_zone{"Pacific/Kiritimati"};
};

// Windows file time of a Unix time.
std::int64_t HeaderFileTime(std::int64_t unixSeconds)
{
    // File time counts 100-nanosecond steps from 1601, and 11644473600 is the number of seconds
    // from there to 1970. Unix time 0 thus becomes 116444736000000000, which needs the 64-bit
    // type.
    return (unixSeconds + 11644473600LL) * 10000000LL;
}

// Application and Name are written even when empty, while serial number, version, surveyor and
// creation time leave no element. The three calls append to one document, so the expected text
// follows the order of the calls.
TEST_F(OstrelHeaderZoneTest, EmptyJobAndDefaultUnits)
{
    DexJobInfo job;
    DexSettings settings;
    OstrelTestDocument document;
    document.Open();
    EXPECT_TRUE(document.Writer().WriteApplicationInfo(job));
    EXPECT_TRUE(document.Writer().WriteProjectInfo(job, settings));
    EXPECT_TRUE(document.Writer().WriteUnits(settings, job));
    EXPECT_EQ(document.Compact(),
              "<jov:ApplicationInfo><jov:Application></jov:Application></jov:ApplicationInfo>"
              "<jov:ProjectInfo id=\"JOB1\"><jov:Name></jov:Name></jov:ProjectInfo>"
              "<jov:Units><jov:DistanceUnits>meters</jov:DistanceUnits><jov:AngleUnits>dec_deg</jov:AngleUnits>"
              "<jov:PressureUnits>hpa</jov:PressureUnits><jov:TemperatureUnits>celsius</jov:TemperatureUnits>"
              "<jov:VolumeUnits>cubic_meters</jov:VolumeUnits></jov:Units>");
}

TEST_F(OstrelHeaderZoneTest, FullJobInfo)
{
    DexJobInfo job;
    job.Application = Wide("Planner");
    job.SerialNumber = Wide("S-1");
    job.Version = Wide("2.1");
    job.JobName = Wide("Cut & fill");
    job.Surveyor = Wide("Ann");
    // Set to show that it leaves no trace: the expected text has no element for it.
    job.FurtherText = Wide("never written");
    job.CreationTimeSet = true;
    job.CreationTime = HeaderFileTime(1709278200); // 2024-03-01 07:30:00 UTC
    job.DisplayCoordSystemSet = true;
    job.DisplayCoordSystem.SetGridName(Wide("Zone 3"));
    job.DisplayCoordSystem.SetDatumName(Wide("D1"));
    // Code 0 is a real choice for both units, radians and fahrenheit, and must not be taken for
    // "not set". The Units element inside ProjectInfo holds just these two, unlike the full list
    // that WriteUnits writes.
    job.AngleUnits = 0;
    job.TemperatureUnits = 0;
    DexSettings settings;
    settings.CustomSymbolSize = 2.5;
    // A proposed scale of 1.0 produces no element, while the symbol size is written with six
    // decimals.
    settings.ProposedScale = 1.0;
    OstrelTestDocument document;
    document.Open();
    EXPECT_TRUE(document.Writer().WriteApplicationInfo(job));
    EXPECT_TRUE(document.Writer().WriteProjectInfo(job, settings));
    const std::string text = document.Compact();
    // The word for coordinate type 3 is taken from the writer's own table, so this comparison
    // fixes where the word stands and not its spelling. The ampersand of the job name must come
    // out escaped.
    EXPECT_EQ(text, "<jov:ApplicationInfo><jov:Application>Planner</jov:Application>"
                    "<jov:SerialNumber>S-1</jov:SerialNumber><jov:Version>2.1</jov:Version></jov:ApplicationInfo>"
                    "<jov:ProjectInfo id=\"JOB1\"><jov:Name>Cut &amp; fill</jov:Name>"
                    "<jov:Surveyor>Ann</jov:Surveyor><jov:CreationTime>2024-03-01T07:30:00Z</jov:CreationTime>"
                    "<jov:DisplayCoordSystemInfo><jov:DisplayType PlaneCoordOrder=\"NEH\">" +
                        ::jov::test::Utf8(OstrelXmlElemWriter::CsTypeWord(3)) +
                        "</jov:DisplayType><jov:Grid><jov:Name>Zone 3</jov:Name></jov:Grid>"
                        "<jov:Datum><jov:Name>D1</jov:Name></jov:Datum></jov:DisplayCoordSystemInfo>"
                        "<jov:Units><jov:AngleUnits>radians</jov:AngleUnits>"
                        "<jov:TemperatureUnits>fahrenheit</jov:TemperatureUnits></jov:Units>"
                        "<jov:CustomSymbolSize>2.500000</jov:CustomSymbolSize></jov:ProjectInfo>");
}

TEST(OstrelHeaderTest, DisplayRecordInEastNorthOrderHoldsOnlyItsType)
{
    // The second argument, 1, selects the order ENH, where the default record of the job gave NEH.
    // Without grid and datum names neither of their elements is opened.
    DexDisplayCoordSystem display(3, 1);
    OstrelTestDocument document;
    document.Open();
    EXPECT_TRUE(document.Writer().WriteDisplayCoordSystemInfo(display));
    EXPECT_EQ(document.Compact(), "<jov:DisplayCoordSystemInfo><jov:DisplayType PlaneCoordOrder=\"ENH\">" +
                                      ::jov::test::Utf8(OstrelXmlElemWriter::CsTypeWord(3)) +
                                      "</jov:DisplayType></jov:DisplayCoordSystemInfo>");
}

// Nothing is written while ReportSettingsPresent is clear, even with a title set. With the flag
// set, a disabled logo gives an empty element, but an enabled logo without a name and without
// titles gives none.
TEST(OstrelHeaderTest, ReportSettings)
{
    const struct {
        const char* what;
        std::function<void(DexSettings&)> fill;
        // The text expected between the job name and the end tag of ProjectInfo.
        const char* expected;
    } cases[] = {
        {"flag clear", [](DexSettings& s) { s.StakeReportTitle = Wide("Stakes"); }, ""},
        {"flag, empty titles, disabled logo",
         [](DexSettings& s) {
             s.ReportSettingsPresent = true;
             s.LogoFile.SetEnabled(false);
         },
         "<jov:ReportSettings></jov:ReportSettings>"},
        {"flag, enabled logo without a name", [](DexSettings& s) { s.ReportSettingsPresent = true; }, ""},
        {"titles",
         [](DexSettings& s) {
             s.ReportSettingsPresent = true;
             s.StakeReportTitle = Wide("Stakes");
             s.FieldReportTitle = Wide("Field");
         },
         "<jov:ReportSettings><jov:StakeReportTitle>Stakes</jov:StakeReportTitle>"
         "<jov:FieldReportTitle>Field</jov:FieldReportTitle></jov:ReportSettings>"},
    };
    for (const auto& c : cases) {
        DexJobInfo job;
        DexSettings settings;
        c.fill(settings);
        OstrelTestDocument document;
        document.Open();
        ASSERT_TRUE(document.Writer().WriteProjectInfo(job, settings)) << c.what;
        std::string text = document.Compact();
        const std::string head = "<jov:ProjectInfo id=\"JOB1\"><jov:Name></jov:Name>";
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It has to stop the test on failure, because the next step cuts off that many
        // characters.
        ASSERT_EQ(text.rfind(head, 0), 0u) << c.what;
        text = text.substr(head.size());
        EXPECT_EQ(text, std::string(c.expected) + "</jov:ProjectInfo>") << c.what;
    }
}

TEST(OstrelHeaderTest, DocumentUnitsSetTheWriter)
{
    // In the first row the override 27 leaves the choice to the job, whose 2 gives int_feet. In
    // the second the override 0 wins over the job's 2. Volume 27 gives cubic metres even beside
    // feet.
    const struct {
        int distance, jobDistance, angle, volume;
        const char* expected;
        // The writer's own codes, which need not equal the codes in the settings: angle 6 is kept
        // as 3, while 0 and 4 stay as they are.
        int linearCode, angleCode, volumeCode;
    } cases[] = {
        {27, 2, 6, 27, "int_feet dec_deg cubic_meters", 2, 3, 0},
        {0, 2, 0, 1, "meters radians cubic_us_feet", 0, 0, 1},
        {1, 27, 4, 27, "us_feet dddmmsss cubic_meters", 1, 4, 0},
    };
    for (const auto& c : cases) {
        DexJobInfo job;
        job.DistanceUnits = c.jobDistance;
        DexSettings settings;
        settings.DistanceUnitsOverride = c.distance;
        settings.AngleUnitsOverride = c.angle;
        settings.VolumeUnitsOverride = c.volume;
        OstrelTestDocument document;
        document.Open();
        ASSERT_TRUE(document.Writer().WriteUnits(settings, job));
        EXPECT_EQ(document.Writer().GetLinearUnits(), c.linearCode) << c.expected;
        EXPECT_EQ(document.Writer().GetAngleUnits(), c.angleCode) << c.expected;
        EXPECT_EQ(document.Writer().GetVolumeUnits(), c.volumeCode) << c.expected;
        const std::string text = document.Compact();
        std::string words;
        for (const char* tag : {"jov:DistanceUnits>", "jov:AngleUnits>", "jov:VolumeUnits>"}) {
            // The tag text also occurs in the end tag, but the first match is the start tag. The
            // word runs from there to the next '<'.
            const auto start = text.find(tag) + std::string(tag).size();
            words += (words.empty() ? "" : " ") + text.substr(start, text.find('<', start) - start);
        }
        EXPECT_EQ(words, c.expected);
    }
}

TEST(OstrelHeaderTest, LinearValuesAfterFeetUnitsAreInFeet)
{
    DexJobInfo job;
    job.DistanceUnits = 2;
    DexSettings settings;
    OstrelTestDocument document;
    document.Open();
    ASSERT_TRUE(document.Writer().WriteUnits(settings, job));
    // 12.5 metres divided by 0.3048 is 41.0105 feet, cut to three decimals by formatting.
    EXPECT_EQ(::jov::test::Utf8(document.Writer().FormatLinear(12.5, 3)), "41.010");
    // The job's own units in the project info change nothing.
    job.DistanceUnits = 0;
    ASSERT_TRUE(document.Writer().WriteProjectInfo(job, settings));
    EXPECT_EQ(::jov::test::Utf8(document.Writer().FormatLinear(12.5, 3)), "41.010");
}

TEST(OstrelHeaderTest, Layers)
{
    const struct {
        const char* what;
        // WriteLayer writes the children of a layer and not the enclosing element. Values left at
        // their defaults are omitted, and so are draw properties in which nothing is set.
        std::function<void(DexLayer&)> fill;
        const char* expected;
        // Null where the row expects no warning.
        const char* warning;
    } cases[] = {
        {"defaults", [](DexLayer&) {}, "<jov:Name>L1</jov:Name>", nullptr},
        {"empty draw properties",
         [](DexLayer& l) { l.SetDrawProperties(1, std::make_unique<DexDrawLineProperties>()); },
         "<jov:Name>L1</jov:Name>", nullptr},
        {"flags, notes and avoidance",
         [](DexLayer& l) {
             l.SetActive(false);
             l.SetPlot(false);
             l.SetNotes(Wide("n"));
             // Mode 2 is written as 3d and surface mode 4 as above_and_below. An unknown mode
             // drops the whole avoidance group, whereas an unknown surface mode keeps the mode
             // before it.
             l.SetAvoidance(2, 4, 1.5);
         },
         "<jov:Name>L1</jov:Name><jov:Active>false</jov:Active><jov:Plot>false</jov:Plot><jov:Notes>n</jov:Notes>"
         "<jov:AvoidanceMode>3d</jov:AvoidanceMode><jov:SurfaceAvoidanceMode>above_and_below"
         "</jov:SurfaceAvoidanceMode><jov:AvoidanceProximity>1.500000</jov:AvoidanceProximity>",
         nullptr},
        {"line colour",
         [](DexLayer& l) {
             auto line = std::make_unique<DexDrawLineProperties>();
             // The lowest byte of the colour is red, but the text puts red first, so 0x0000ff
             // becomes ff0000.
             line->SetColor(0x0000ff);
             l.SetDrawProperties(1, std::move(line));
         },
         "<jov:Name>L1</jov:Name><jov:LineDrawProperties><jov:Color>ff0000</jov:Color>"
         "<jov:DashStyleUndefined>true</jov:DashStyleUndefined><jov:WidthUndefined>true</jov:WidthUndefined>"
         "</jov:LineDrawProperties>",
         nullptr},
        {"unknown avoidance", [](DexLayer& l) { l.SetAvoidance(7, 0, 0); }, "<jov:Name>L1</jov:Name>",
         "Unknown avoidance mode (7)"},
        {"unknown surface avoidance", [](DexLayer& l) { l.SetAvoidance(1, 9, 0); },
         "<jov:Name>L1</jov:Name><jov:AvoidanceMode>2d</jov:AvoidanceMode>", "Unknown surface avoidance mode (9)"},
    };
    for (const auto& c : cases) {
        DexLayer layer;
        layer.SetName(Wide("L1"));
        c.fill(layer);
        // Created before the write so that it is there to collect the warnings.
        OstrelTestLogger logger;
        OstrelTestDocument document;
        document.Open();
        document.Writer().WriteLayer(layer);
        EXPECT_EQ(document.Compact(), c.expected) << c.what;
        EXPECT_EQ(logger.Texts(), ExpectedOstrelWarnings(c.warning)) << c.what;
    }
}

TEST(OstrelHeaderTest, AFailingOutputFailsTheHeaderAndPassesLayerErrors)
{
    DexJobInfo job;
    DexSettings settings;
    DexLayer layer;
    OstrelTestDocument document; // never opened: every write is refused
    EXPECT_FALSE(document.Writer().WriteApplicationInfo(job));
    EXPECT_FALSE(document.Writer().WriteProjectInfo(job, settings));
    EXPECT_FALSE(document.Writer().WriteDisplayCoordSystemInfo(job.DisplayCoordSystem));
    EXPECT_FALSE(document.Writer().WriteUnits(settings, job));
    // WriteLayer gives no result to test, so the writer's exception has to reach the caller. The
    // four calls above turn the same refusal into false.
    EXPECT_THROW(document.Writer().WriteLayer(layer), XmlWriter::Exception);
}

} // namespace
} // namespace jov::ie
