/*
 * Feeds short documents to the XML reader and checks what its header elements turn into: calls
 * recorded by a listener, units kept in the reader, logged messages and the result code. A test
 * registers the document callbacks first, then reads a text wrapped in the root element, then
 * compares the records. An unknown word gives a warning and the read still succeeds, while a
 * missing required child makes the read end with errors.
 */
#include "OstrelReaderTestSupport.h"

#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelMessageTexts;
using test::OstrelRecordingListener;
using test::OstrelTestLogger;
using test::OstrelTextReader;

using Units = OstrelRecordingListener::Units;

std::string OstrelInRoot(const std::string& body)
{
    // The reader gets a whole document, so header elements are wrapped in the root element here.
    return "<jov:OLXML>" + body + "</jov:OLXML>";
}

TEST(OstrelHeaderReadTest, UnitsGoToTheListenerAndTheReader)
{
    // The two Units values differ when the caller has chosen a distance. With a reader distance of
    // 1 and meters in the document, the listener gets 0 but the reader keeps 1. With 27 the
    // document's unit is taken over. Units that are not in the text get defaults, for example 4
    // for pressure and 2 for temperature. An unknown word is not the same as a missing element:
    // pressure then becomes 1 and temperature 1. Words are case sensitive, so HPA is unknown.
    const struct {
        const char* what;
        std::int32_t readerDistance;
        const char* units;
        Units listened;
        const char* warning;
        // Distance, angle, temperature, pressure, volume of the reader after.
        Units reader;
    } cases[] = {
        {"pressure only", 27, "<jov:PressureUnits>inhg</jov:PressureUnits>", {27, 6, 2, 2, 27}, nullptr,
         {27, 6, 2, 2, 27}},
        {"the caller's distance wins", 1, "<jov:DistanceUnits>meters</jov:DistanceUnits>", {0, 6, 2, 4, 27}, nullptr,
         {1, 6, 2, 4, 27}},
        {"the document's distance", 27, "<jov:DistanceUnits>meters</jov:DistanceUnits>", {0, 6, 2, 4, 27}, nullptr,
         {0, 6, 2, 4, 27}},
        {"pressure in capitals", 27, "<jov:PressureUnits>HPA</jov:PressureUnits>", {27, 6, 2, 1, 27},
         "Unknown pressure unit (HPA)", {27, 6, 2, 1, 27}},
        {"empty pressure", 27, "<jov:PressureUnits/>", {27, 6, 2, 1, 27}, "Unknown pressure unit ()",
         {27, 6, 2, 1, 27}},
        {"kelvin", 27, "<jov:TemperatureUnits>kelvin</jov:TemperatureUnits>", {27, 6, 1, 4, 27},
         "Unknown temperature unit (kelvin)", {27, 6, 1, 4, 27}},
        {"all of them", 27,
         "<jov:DistanceUnits>int_feet</jov:DistanceUnits><jov:AngleUnits>grad_gons</jov:AngleUnits>"
         "<jov:PressureUnits>mmhg</jov:PressureUnits><jov:TemperatureUnits>fahrenheit</jov:TemperatureUnits>"
         "<jov:VolumeUnits>cubic_us_yards</jov:VolumeUnits>",
         {2, 1, 0, 0, 16}, nullptr, {2, 1, 0, 0, 16}},
    };
    for (const auto& entry : cases) {
        OstrelTextReader text(entry.readerDistance);
        text.reader.RegisterCallbacks(OstrelXmlElemReader::DocumentExchange);
        // Created anew for each entry and before the read, so that it holds the messages of this
        // entry alone.
        OstrelTestLogger logger;
        EXPECT_EQ(text.Read(OstrelInRoot(std::string("<jov:Units>") + entry.units + "</jov:Units>")),
                  result_code::Success)
            << entry.what;
        EXPECT_EQ(text.listener.units, std::vector<Units>{entry.listened}) << entry.what;
        // Units directly under the root belong to the document, so the project's list has to stay
        // empty.
        EXPECT_TRUE(text.listener.projectUnits.empty()) << entry.what;
        EXPECT_EQ(OstrelMessageTexts(logger), test::ExpectedOstrelWarnings(entry.warning)) << entry.what;
        const OstrelXmlReader& reader = text.reader;
        // The outer parentheses keep the commas of the braced list from splitting the macro
        // argument.
        EXPECT_EQ((Units{reader.GetLinearUnit(), reader.GetAngleUnit(), reader.GetTemperatureUnit(),
                         reader.GetPressureUnit(), reader.GetVolumeUnit()}),
                  entry.reader)
            << entry.what;
    }
}

TEST(OstrelHeaderReadTest, ProjectInformation)
{
    // One document with nested header elements shows that each part reaches its own callback. The
    // calls come in the order application, project, report.
    OstrelTextReader text;
    text.reader.RegisterCallbacks(OstrelXmlElemReader::DocumentExchange);
    EXPECT_EQ(text.Read(OstrelInRoot(
                  "<jov:ApplicationInfo><jov:Application>App</jov:Application></jov:ApplicationInfo>"
                  "<jov:ProjectInfo><jov:Name>Job</jov:Name><jov:Surveyor>Ann</jov:Surveyor>"
                  "<jov:CreationTime>1970-01-01T00:00:00Z</jov:CreationTime>"
                  "<jov:DisplayCoordSystemInfo><jov:DisplayType PlaneCoordOrder=\"ENH\">grid</jov:DisplayType>"
                  "<jov:Grid/><jov:Datum><jov:Name>D</jov:Name></jov:Datum></jov:DisplayCoordSystemInfo>"
                  "<jov:Units><jov:DistanceUnits>us_feet</jov:DistanceUnits></jov:Units>"
                  "<jov:ReportSettings><jov:LogoFilePath>logo.png</jov:LogoFilePath></jov:ReportSettings>"
                  "</jov:ProjectInfo>")),
              result_code::Success);
    EXPECT_EQ(text.listener.calls,
              (std::vector<std::string>{"application App|||", "project Job||Ann", "report ||logo.png"}));
    // The project names just its distance unit, us_feet, which is 1. The other four values are the
    // same defaults as for document units.
    const std::vector<Units> projectUnits{Units{1, 6, 2, 4, 27}};
    EXPECT_EQ(text.listener.projectUnits, projectUnits);
    EXPECT_TRUE(text.listener.units.empty());
    // The creation time in the text is 0 in Unix time, and the listener is not told of it.
    EXPECT_TRUE(text.listener.creationTimes.empty());
    // The units of the project do not change those of the document.
    EXPECT_EQ(text.reader.GetLinearUnit(), 27);
    // The text has no symbol size, yet the listener gets one pair of 1.0 and 1.0.
    EXPECT_EQ(text.listener.symbols, (std::vector<std::pair<double, double>>{{1.0, 1.0}}));
    // The ASSERT guards the index below. The word grid gives display type 2 and the order ENH
    // gives 1; the empty Grid element leaves the grid name empty.
    ASSERT_EQ(text.listener.displays.size(), 1u);
    EXPECT_EQ(text.listener.displays[0].GetDisplayType(), 2);
    EXPECT_EQ(text.listener.displays[0].GetPlaneOrder(), 1);
    EXPECT_TRUE(text.listener.displays[0].GetGridName().IsEmpty());
    EXPECT_EQ(jov::test::Utf8(text.listener.displays[0].GetDatumName()), "D");
}

TEST(OstrelHeaderReadTest, DisplaySettingsWords)
{
    // The order matches ENH in capitals alone; enh gives 0 without a warning, just like a missing
    // attribute. An unknown type gives 5 and a warning, but its order is still read.
    const struct {
        const char* displayType;
        int kind;
        int order;
        const char* warning;
    } cases[] = {
        {"<jov:DisplayType>local</jov:DisplayType>", 4, 0, nullptr},
        {"<jov:DisplayType PlaneCoordOrder=\"enh\">ground</jov:DisplayType>", 3, 0, nullptr},
        {"<jov:DisplayType PlaneCoordOrder=\"ENH\">polar</jov:DisplayType>", 5, 1, "Unknown CS type (polar)"},
    };
    for (const auto& entry : cases) {
        OstrelTextReader text;
        text.reader.RegisterCallbacks(OstrelXmlElemReader::DocumentExchange);
        OstrelTestLogger logger;
        EXPECT_EQ(text.Read(OstrelInRoot(std::string("<jov:ProjectInfo><jov:Name>J</jov:Name>"
                                                     "<jov:DisplayCoordSystemInfo>") +
                                         entry.displayType + "</jov:DisplayCoordSystemInfo></jov:ProjectInfo>")),
                  result_code::Success);
        ASSERT_EQ(text.listener.displays.size(), 1u) << entry.displayType;
        EXPECT_EQ(text.listener.displays[0].GetDisplayType(), entry.kind) << entry.displayType;
        EXPECT_EQ(text.listener.displays[0].GetPlaneOrder(), entry.order) << entry.displayType;
        EXPECT_EQ(OstrelMessageTexts(logger), test::ExpectedOstrelWarnings(entry.warning)) << entry.displayType;
    }
}

TEST(OstrelHeaderReadTest, MissingRequiredChildrenEndTheirElementOnly)
{
    OstrelTextReader text;
    text.reader.RegisterCallbacks(OstrelXmlElemReader::DocumentExchange);
    OstrelTestLogger logger;
    // Three elements each lack a required child. The first two are never reported to the listener,
    // while the third has its name and so gives a project call before its display settings fail.
    EXPECT_EQ(text.Read(OstrelInRoot("<jov:ApplicationInfo/>"
                                     "<jov:ProjectInfo><jov:Comment>c</jov:Comment></jov:ProjectInfo>"
                                     "<jov:ProjectInfo><jov:Name>J</jov:Name><jov:DisplayCoordSystemInfo/>"
                                     "<jov:CustomSymbolSize>2</jov:CustomSymbolSize></jov:ProjectInfo>")),
              result_code::DoneWithErrors);
    EXPECT_EQ(text.listener.calls, std::vector<std::string>{"project J||"});
    // The symbol size of 2 stands after the failed display settings, and the listener does not get
    // it.
    EXPECT_TRUE(text.listener.symbols.empty());
    // One message is logged per missing child, in document order, naming both the child and the
    // element that lacks it.
    EXPECT_EQ(OstrelMessageTexts(logger),
              (std::vector<std::string>{"Required child jov:Application not found for element jov:ApplicationInfo",
                                        "Required child jov:Name not found for element jov:ProjectInfo",
                                        "Required child jov:DisplayType not found for element "
                                        "jov:DisplayCoordSystemInfo"}));
}

} // namespace
} // namespace jov::ie
