/*
 * Checks the XML text that OstrelXmlElemWriter produces for stations and bare positions. The table
 * tests open a document, call one write method per row and compare the compacted text with the
 * expected markup; where a row can cause a warning, the logged texts are compared as well. Many
 * rows are about what is left out when a value is not set, and how that differs between coordinate
 * types. The last test needs no document: it calls AppendPointFlagWord on a string.
 */
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IECoords.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelTestDocument;
using test::OstrelTestLogger;
using test::Wide;

// DBL_MIN is the smallest positive normal double, not the lowest value. The writer takes it, like
// DBL_MAX, to mean that a coordinate is not set.
constexpr double kOstrelSmallestNormal = DBL_MIN;

// The values go straight into X, Y and Z, so a wrong type such as 9 or an unset marker reaches the
// writer as it is. For type 1, X is the latitude and Y the longitude.
DexStation MakeOstrelStation(int type, double x, double y, double z)
{
    DexStation station(0, type);
    station.X = x;
    station.Y = y;
    station.Z = z;
    return station;
}

TEST(OstrelPositionTest, CoordinatesByTypeAndWhatIsSet)
{
    // A missing height acts differently by type: XYZ keeps its element but loses all three
    // children, while BLH loses only Height. The type 2 row with an unset X writes Height alone,
    // although Y is 20.
    const struct {
        const char* what;
        DexStation station;
        // The unit scales lengths only: with 2 a height of 1.0 becomes 3.280839895, with 10 a
        // north of 10 becomes 10000, and with 27 the numbers stay as they are. Latitude and
        // longitude are not scaled.
        int linearUnit;
        const char* expected;
        const char* warning;
    } cases[] = {
        {"xyz", MakeOstrelStation(0, 1, 2, 3), 27,
         "<jov:XYZ><jov:X>1.000000000</jov:X><jov:Y>2.000000000</jov:Y><jov:Z>3.000000000</jov:Z></jov:XYZ>", nullptr},
        {"xyz without height", MakeOstrelStation(0, 1, 2, DBL_MAX), 27, "<jov:XYZ></jov:XYZ>", nullptr},
        {"blh in feet", MakeOstrelStation(1, 35.5, -120.25, 1.0), 2,
         "<jov:BLH><jov:Latitude>35.500000000000</jov:Latitude><jov:Longitude>-120.250000000000</jov:Longitude>"
         "<jov:Height>3.280839895</jov:Height></jov:BLH>",
         nullptr},
        {"blh without height", MakeOstrelStation(1, 35.5, 10, kOstrelSmallestNormal), 27,
         "<jov:BLH><jov:Latitude>35.500000000000</jov:Latitude><jov:Longitude>10.000000000000</jov:Longitude>"
         "</jov:BLH>",
         nullptr},
        {"neh", MakeOstrelStation(4, 10, 20, 30), 10,
         "<jov:NEH><jov:North>10000.000000000</jov:North><jov:East>20000.000000000</jov:East>"
         "<jov:Height>30000.000000000</jov:Height></jov:NEH>",
         nullptr},
        {"only a height", MakeOstrelStation(2, DBL_MAX, 20, 3), 27, "<jov:Height>3.000000000</jov:Height>", nullptr},
        {"smallest normal is not set", MakeOstrelStation(2, kOstrelSmallestNormal, 20, kOstrelSmallestNormal), 27, "", nullptr},
        {"wrong type", MakeOstrelStation(9, 1, 2, 3), 27, "", "An undefined or wrong CS type was detected (9)"},
    };
    for (const auto& c : cases) {
        // The logger is not handed to the writer, so it has to exist before anything is written.
        // Rows with a null warning also check that nothing was logged.
        OstrelTestLogger logger;
        OstrelTestDocument document;
        document.Open();
        document.Writer().SetLinearUnits(c.linearUnit);
        document.Writer().WriteStationCoordinates(c.station);
        EXPECT_EQ(document.Compact(), c.expected) << c.what;
        EXPECT_EQ(logger.Texts(), test::ExpectedOstrelWarnings(c.warning))
            << c.what;
    }
}

TEST(OstrelPositionTest, PositionRuns)
{
    // These methods write children without an enclosing element. A bulge vertex without height
    // loses X, Y and Z but keeps Bulge, an unset BLH plane still gives empty Latitude and
    // Longitude tags, and NEH drops just the height.
    const struct {
        const char* what;
        std::function<void(OstrelXmlElemWriter&)> write;
        const char* expected;
    } cases[] = {
        {"3d unset", [](OstrelXmlElemWriter& w) { w.WritePosition3D(DexPosition3D(1, kOstrelSmallestNormal, 2)); }, ""},
        {"bulge vertex", [](OstrelXmlElemWriter& w) { w.WriteBulgeVertex(DexPositionWithBulge(1, 2, 3, -0.25)); },
         "<jov:X>1.000000000</jov:X><jov:Y>2.000000000</jov:Y><jov:Z>3.000000000</jov:Z>"
         "<jov:Bulge>-0.250000000</jov:Bulge>"},
        {"bulge vertex without height",
         [](OstrelXmlElemWriter& w) { w.WriteBulgeVertex(DexPositionWithBulge(1, 2, DBL_MAX, 0)); },
         "<jov:Bulge>0.000000000</jov:Bulge>"},
        {"blh unset plane", [](OstrelXmlElemWriter& w) { w.WritePositionBLH(DexPosition3D()); },
         "<jov:Latitude></jov:Latitude><jov:Longitude></jov:Longitude>"},
        {"neh", [](OstrelXmlElemWriter& w) { w.WritePositionNEH(DexPosition3D(1, 2, DBL_MAX)); },
         "<jov:North>1.000000000</jov:North><jov:East>2.000000000</jov:East>"},
    };
    for (const auto& c : cases) {
        OstrelTestDocument document;
        document.Open();
        c.write(document.Writer());
        EXPECT_EQ(document.Compact(), c.expected) << c.what;
    }
}

TEST(OstrelStationTest, StartTagAttributes)
{
    // An attribute is left out for an empty id, for a bulge of 0 or NaN and for primary height 0.
    // Heights 1 and 2 become "g" and "e"; 5 is reported and the tag is written without ph.
    const struct {
        const char* what;
        const char* id;
        double bulge;
        int primaryHeight;
        const char* expected;
        const char* warning;
    } cases[] = {
        {"bare", "", 0.0, 0, "<jov:Station>", nullptr},
        {"all three", "STA7", 0.5, 1, "<jov:Station id=\"STA7\" bulge=\"0.500000000000\" ph=\"g\">", nullptr},
        {"negative bulge", "", -0.125, 2, "<jov:Station bulge=\"-0.125000000000\" ph=\"e\">", nullptr},
        {"NaN bulge", "STA1", std::numeric_limits<double>::quiet_NaN(), 0, "<jov:Station id=\"STA1\">", nullptr},
        {"unknown ph", "", 0.0, 5, "<jov:Station>", "Unknown primary height format (5)"},
    };
    for (const auto& c : cases) {
        OstrelTestLogger logger;
        OstrelTestDocument document;
        document.Open();
        DexStation station(DexStation::DefaultPointFlags, 2);
        station.SetPrimaryHeight(c.primaryHeight);
        document.Writer().WriteStationStartTag(Wide("jov:Station"), station, Wide(c.id), c.bulge);
        EXPECT_EQ(document.Compact(), c.expected) << c.what;
        EXPECT_EQ(logger.Texts(), test::ExpectedOstrelWarnings(c.warning))
            << c.what;
    }
}

TEST(OstrelStationTest, ChildrenInTheirOrder)
{
    // Position and PointFlags are written even when they are empty, the other children only when
    // they are set. With all bits on, seven words appear, for bits 1 to 7 in rising order; higher
    // bits add nothing.
    const struct {
        const char* what;
        std::function<void(DexStation&)> fill;
        bool writeName;
        const char* expected;
    } cases[] = {
        {"new station", [](DexStation&) {}, true, "<jov:Position></jov:Position><jov:PointFlags></jov:PointFlags>"},
        {"two flags", [](DexStation& s) { s.SetPointFlags((1 << 2) | (1 << 6)); }, true,
         "<jov:Position></jov:Position><jov:PointFlags>manual staked</jov:PointFlags>"},
        {"all flags and bits outside", [](DexStation& s) { s.SetPointFlags(~0); }, true,
         "<jov:Position></jov:Position>"
         "<jov:PointFlags>unknown manual topo auto_topo control staked checkpoint</jov:PointFlags>"},
        {"name skipped", [](DexStation& s) { s.SetName(Wide("P1")); }, false,
         "<jov:Position></jov:Position><jov:PointFlags></jov:PointFlags>"},
        {"everything",
         [](DexStation& s) {
             s.SetName(Wide("P<1>"));
             // Changes the station from type 2, with which it was built, to 0, which gives the XYZ
             // element.
             s.SetCoordinateKind(0);
             s.Set(1, 2, 3);
             s.SetPointFlags(1 << 1);
             // 1700000000 seconds after the start of 1970 is 22:13:20 UTC on 14 November 2023, so
             // the expected text does not depend on the local time zone.
             s.SetTimeStamp(CTime(1700000000));
             s.SetNotes(Wide("a & b"));
             s.SetGeoidHeight(4.5);
         },
         true,
         "<jov:Name>P&lt;1&gt;</jov:Name><jov:Position><jov:XYZ><jov:X>1.000000000</jov:X><jov:Y>2.000000000</jov:Y>"
         "<jov:Z>3.000000000</jov:Z></jov:XYZ></jov:Position><jov:PointFlags>unknown</jov:PointFlags>"
         "<jov:TimeStamp>2023-11-14T22:13:20Z</jov:TimeStamp><jov:Notes>a &amp; b</jov:Notes>"
         "<jov:GeoidHeight>4.500000000</jov:GeoidHeight>"},
        {"time zero, geoid height unset",
         [](DexStation& s) {
             // A time of 0 counts as not set, as DBL_MAX does for the geoid height, so neither
             // element is written.
             s.SetTimeStamp(CTime(0));
             s.SetGeoidHeight(DBL_MAX);
             s.Z = 7;
         },
         true, "<jov:Position><jov:Height>7.000000000</jov:Height></jov:Position><jov:PointFlags></jov:PointFlags>"},
    };
    for (const auto& c : cases) {
        OstrelTestDocument document;
        document.Open();
        DexStation station(0, 2);
        c.fill(station);
        document.Writer().WriteStation(station, c.writeName);
        EXPECT_EQ(document.Compact(), c.expected) << c.what;
    }
}

TEST(OstrelStationTest, PointFlagWords)
{
    DexStation station(0, 2);
    // Sets bits 0, 1, 3 and 7. The flag given to AppendPointFlagWord is a bit number: 0 and 1 both
    // give "unknown", while 2 and 8 are not set here and add nothing.
    station.SetPointFlags((1 << 1) | (1 << 3) | (1 << 7) | 1);
    const struct {
        int flag;
        const char* expected;
    } cases[] = {{0, "x unknown "}, {1, "x unknown "}, {2, "x "}, {3, "x topo "}, {7, "x checkpoint "}, {8, "x "}};
    for (const auto& c : cases) {
        // The leading "x " shows that the word is appended to the text, with a blank after it, and
        // that the text stays as it was when the bit is not set.
        jov_text::CJovStringW text(u"x ");
        AppendPointFlagWord(station, text, c.flag);
        EXPECT_EQ(::jov::test::Utf8(text), c.expected) << c.flag;
    }
}

} // namespace
} // namespace jov::ie
