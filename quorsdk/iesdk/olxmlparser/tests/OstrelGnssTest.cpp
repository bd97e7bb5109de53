/*
 * Checks the XML text that the element writer produces for GNSS records: base stations, positions,
 * covariance matrices, offsets and the words for solution types. A test fills a record, passes a
 * lambda that calls one writer method to WriteOstrelRaw, and compares the text and warnings that
 * come back. The string helpers build the part that new records share, so a case spells out just
 * what its own setters add. Where a listener is passed, the tests also check which records it was
 * told about and in what order.
 */
#include "OstrelRawDataTestSupport.h"

#include "ieObjects/IEGpsOffset.h"
#include "ieObjects/IEGpsRawData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace jov::ie {
namespace {

using test::ExpectedOstrelWarnings;
using test::OstrelMeasIdListener;
using test::Wide;
using test::WriteOstrelRaw;

// What every GNSS record of a new point begins with: the design point, then
// antenna height and depth.
std::string GnssCommonText()
{
    // The design point text comes from the writer itself, in a separate run, so these tests follow
    // a change in its format. The height and depth below are fixed text and have to be edited by
    // hand.
    const DexDesignPoint point;
    return WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteDesignPoint(point); }).text +
           "<jov:AntennaHeight>0.000000</jov:AntennaHeight><jov:Depth>0.000000</jov:Depth>";
}

std::string GnssZeroMatrix()
{
    // Matrix entries use a short number form, so zero is 0 here, while the antenna height and the
    // dop values have six decimals.
    return "<jov:XX>0</jov:XX><jov:YY>0</jov:YY><jov:ZZ>0</jov:ZZ><jov:XY>0</jov:XY><jov:XZ>0</jov:XZ>"
           "<jov:YZ>0</jov:YZ>";
}

std::string GnssNewPositionTail()
{
    // A new position already carries both matrices and the dop block, all zero, although nothing
    // was set. Optional elements such as TypeSolution follow this text.
    return "<jov:CV>" + GnssZeroMatrix() + "</jov:CV><jov:CVNeu>" + GnssZeroMatrix() +
           "</jov:CVNeu><jov:Dop><jov:HDop>0.000000</jov:HDop><jov:VDop>0.000000</jov:VDop>"
           "<jov:TDop>0.000000</jov:TDop></jov:Dop>";
}

TEST(OstrelGnssTest, BaseStation)
{
    DexGpsBaseStation bare;
    // A station with nothing set writes no time, coordinates, station id or mountpoint; the output
    // is exactly the common text.
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteGpsBaseStation(bare); }).text, GnssCommonText());

    DexGpsBaseStation station;
    // 1709278200 seconds is 2024-03-01 07:30:00 UTC, the time expected in the tail.
    station.SetTime(CTime(1709278200));
    station.SetAntennaHeight(1.8);
    station.SetCoordinates(std::make_unique<DexPosition3D>(1, 2, 3));
    // Of the two ids just the 12 shows up, as PhysicalStationId. The 0 leaves no element between
    // Coordinates and PhysicalStationId.
    station.SetStationIds(0, 12);
    station.SetNtripMountpointInfo(Wide("caster.example"), 2101, Wide("MP1"));
    const std::string text = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteGpsBaseStation(station); }).text;
    const std::string tail =
        "<jov:Time>2024-03-01T07:30:00Z</jov:Time><jov:AntennaHeight>1.800000</jov:AntennaHeight>"
        "<jov:Depth>0.000000</jov:Depth><jov:Coordinates><jov:X>1.000000000</jov:X><jov:Y>2.000000000</jov:Y>"
        "<jov:Z>3.000000000</jov:Z></jov:Coordinates><jov:PhysicalStationId>12</jov:PhysicalStationId>"
        "<jov:NtripMountpointInfo><jov:Address>caster.example</jov:Address><jov:Port>2101</jov:Port>"
        "<jov:Name>MP1</jov:Name></jov:NtripMountpointInfo>";
    // Both sizes are unsigned, so a text shorter than the tail would make the subtraction below
    // wrap around. The ASSERT stops the test before that happens.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(OstrelGnssTest, Position)
{
    const struct {
        const char* what;
        std::function<void(DexGpsPosition&)> fill;
        std::string tail; // after the new position's matrices and dop
        const char* warning;
    } cases[] = {
        {"new position", [](DexGpsPosition&) {}, "", nullptr},
        {"fixed solution", [](DexGpsPosition& p) { p.SetTypeSolution(4); },
         "<jov:TypeSolution>phase_diff_fixed</jov:TypeSolution>", nullptr},
        {"user input", [](DexGpsPosition& p) { p.SetTypeSolution(133); },
         "<jov:TypeSolution>user_input</jov:TypeSolution>", nullptr},
        {"solution type in a gap", [](DexGpsPosition& p) { p.SetTypeSolution(5); }, "",
         "Unknown solution type (5)"},
        {"counts",
         [](DexGpsPosition& p) {
             // A count of 0 that was set is written as GPSSats 0, unlike a count that was never
             // set, which leaves no element. The duration of 0 below works the same way.
             p.SetSatelliteCount(DexGpsPosition::GPS, 0);
             p.SetSatelliteCount(DexGpsPosition::QZSS, 3);
             p.SetObservationDuration(0);
             p.SetNumberOfEpochs(5);
             p.SetRTKReset(true);
             p.SetIsPPVector(true);
         },
         "<jov:GPSSats>0</jov:GPSSats><jov:QZSSSats>3</jov:QZSSSats><jov:ObservationDuration>0"
         "</jov:ObservationDuration><jov:NumberOfEpochs>5</jov:NumberOfEpochs><jov:RTKReset>true</jov:RTKReset>"
         "<jov:IsPPVector>true</jov:IsPPVector>",
         nullptr},
        {"tilt flag with zero values", [](DexGpsPosition& p) { p.SetTilt(DexGpsTilt()); }, "<jov:Tilt></jov:Tilt>",
         nullptr},
        {"tilt",
         [](DexGpsPosition& p) {
             // Fields left at zero are omitted one by one: three values are set here and three
             // elements come out. A tilt with all fields at zero still writes its empty Tilt
             // element, as the case before shows.
             DexGpsTilt tilt;
             tilt.TiltX = 1.5;
             tilt.SigmaHeading = 0.25;
             tilt.Magnitude = 2;
             p.SetTilt(tilt);
         },
         "<jov:Tilt><jov:TiltX>1.500000</jov:TiltX><jov:SigmaHeading>0.250000</jov:SigmaHeading>"
         "<jov:Magnitude>2.000000</jov:Magnitude></jov:Tilt>",
         nullptr},
        {"coordinates",
         [](DexGpsPosition& p) {
             p.SetXYZCoords(std::make_unique<DexPosition3D>(1, 2, 3));
             // A default constructed position writes no WACCoords element, while the explicit (0,
             // 0, 0) on the next line is written in full. Being unset is therefore distinct from
             // being zero.
             p.SetWACCoords(std::make_unique<DexPosition3D>());
             p.SetDXYZCoords(std::make_unique<DexPosition3D>(0, 0, 0));
         },
         "<jov:XYZCoords><jov:X>1.000000000</jov:X><jov:Y>2.000000000</jov:Y><jov:Z>3.000000000</jov:Z></jov:XYZCoords>"
         "<jov:DXYZCoords><jov:X>0.000000000</jov:X><jov:Y>0.000000000</jov:Y><jov:Z>0.000000000</jov:Z></jov:DXYZCoords>",
         nullptr},
    };
    const std::string head = GnssCommonText();
    for (const auto& c : cases) {
        DexGpsPosition position;
        c.fill(position);
        const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteGpsPosition(position); });
        const std::string matrices = GnssNewPositionTail();
        // Coordinates come between the dop and the solution type.
        EXPECT_EQ(written.text, head + matrices + c.tail) << c.what;
        // A solution type without a word, such as 5, costs the position its TypeSolution element
        // and gives one warning; the rest of the record is still written.
        EXPECT_EQ(written.warnings, ExpectedOstrelWarnings(c.warning)) << c.what;
    }

    // This position stands outside the table because TypeRawData goes between the common text and
    // the matrices, whereas a case's tail is appended after them.
    DexGpsPosition total;
    total.SetTypeRawData(IDexRawDataInterface::KindTotalStation);
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteGpsPosition(total); }).text,
              head + "<jov:TypeRawData>ts</jov:TypeRawData>" + GnssNewPositionTail());
}

TEST(OstrelGnssTest, CovarianceEntries)
{
    // The six entries cover the number form: 0.25 and -3.5 get no padding, 12.3456789 is rounded
    // to six decimals, and 1e-07 and 1234567 come out with an exponent, the latter cut to six
    // significant digits.
    DexGpsCoordCovMatrix matrix;
    matrix.XX = 0;
    matrix.YY = 0.25;
    matrix.ZZ = 1e-07;
    matrix.XY = 12.3456789;
    matrix.XZ = -3.5;
    matrix.YZ = 1234567.0;
    EXPECT_EQ(WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteCovarianceMatrix(matrix); }, nullptr, 1).text,
              "<jov:XX>0</jov:XX><jov:YY>0.25</jov:YY><jov:ZZ>1e-07</jov:ZZ><jov:XY>12.345679</jov:XY>"
              "<jov:XZ>-3.5</jov:XZ><jov:YZ>1.23457e+06</jov:YZ>");
}

TEST(OstrelGnssTest, BaseStationReferenceBeforeItsElement)
{
    DexGpsBaseStation base;
    DexGpsPosition position;
    // The position holds a plain pointer to the station, so the station has to stay alive until
    // the writing is done.
    position.SetBaseStation(&base);
    OstrelMeasIdListener listener;
    const std::string text = WriteOstrelRaw(
                                 [&](OstrelXmlElemWriter& w) {
                                     // The position goes first on purpose. Its reference to the
                                     // station already takes the id RGP2, and the station's own
                                     // element, written afterwards, has to carry that same id or
                                     // the reference would point nowhere.
                                     w.WriteGnssRawData(position, false);
                                     w.WriteGnssRawData(base, false);
                                 },
                                 &listener)
                                 .text;
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // check.
    EXPECT_EQ(text.rfind("<jov:GPSPosition id=\"RGP1\" measIdRef=\"MSS1\">", 0), 0u) << text;
    EXPECT_NE(text.find("<jov:BaseStation idRef=\"RGP2\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("</jov:GPSPosition><jov:GPSBaseStation id=\"RGP2\" measIdRef=\"MSS1\">"), std::string::npos)
        << text;
    ASSERT_EQ(listener.Objects().size(), 2u);
    // The listener hears of the records in the order they are written, position first. The cast
    // gives the address of the interface part, which is what the listener stores.
    EXPECT_EQ(listener.Objects()[1], static_cast<const IDexRawDataInterface*>(&base));
}

TEST(OstrelGnssTest, Offsets)
{
    DexTSRawData measurement(DexTSRawData::ContentBearing);
    // Index 0 comes out as Bearing and index 1 as Angle for this content type.
    measurement.SetValue(0, 45);
    measurement.SetValue(1, 10);
    const std::string tsData = "<jov:TSData><jov:BB><jov:Bearing>45.000000</jov:Bearing><jov:Angle>10.000000"
                               "</jov:Angle></jov:BB></jov:TSData>";
    const std::string common = GnssCommonText();

    DexAzimuthDistanceGpsOffset azimuth;
    azimuth.SetTSData(measurement);
    azimuth.SetReferencePoint(Wide("A"));
    DexPtlGpsOffset ptl;
    ptl.SetReferencePoint(Wide("A"));
    ptl.SetReferencePoint2(Wide("B"));
    // No reference points are set here, yet both ReferencePoint elements are expected, empty. The
    // absent measurement, in contrast, leaves no TSData element in this case or the ptl case.
    DexTwoDistGpsOffset twoDistances;
    twoDistances.SetIsRight(true);
    const struct {
        const IDexGpsRawDataInterface* record;
        std::string expected;
    } cases[] = {
        {&azimuth, "<jov:GPSOffsetAzimuthDistance id=\"RGP1\">" + common + tsData +
                       "<jov:ReferencePoint>A</jov:ReferencePoint></jov:GPSOffsetAzimuthDistance>"},
        {&ptl, "<jov:GPSOffsetPtl id=\"RGP1\">" + common +
                   "<jov:ReferencePoint1>A</jov:ReferencePoint1><jov:ReferencePoint2>B</jov:ReferencePoint2>"
                   "</jov:GPSOffsetPtl>"},
        {&twoDistances, "<jov:GPSOffsetTwoDistances id=\"RGP1\">" + common +
                            "<jov:ReferencePoint1></jov:ReferencePoint1><jov:ReferencePoint2></jov:ReferencePoint2>"
                            "<jov:IsRight>true</jov:IsRight></jov:GPSOffsetTwoDistances>"},
    };
    for (const auto& c : cases) {
        // Each call starts its ids afresh, so the expected id is RGP1 in all three cases. With no
        // listener passed, the elements have no measIdRef attribute.
        const auto written = WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteGnssRawData(*c.record, false); });
        EXPECT_EQ(written.text, c.expected);
        EXPECT_TRUE(written.warnings.empty());
    }
}

// Offsets and records of kinds the model has no class for.
class OstrelOddGpsOffset : public DexGpsOffset {
public:
    int GetOffsetKind() const override { return 3; }
    void SetReferencePoint(const jov_text::CJovStringW& name) override { m_name = name; }
    const jov_text::CJovStringW& GetReferencePoint() const override { return m_name; }

private:
    // GetReferencePoint returns a reference, so the name needs storage that lives as long as the
    // object.
    jov_text::CJovStringW m_name;
};

class OstrelOddGpsRecord : public IDexGpsRawDataInterface {
public:
    int GetGpsRecordKind() const override { return 4; }
};

TEST(OstrelGnssTest, UnknownKindsAreSkipped)
{
    OstrelOddGpsOffset offset;
    OstrelOddGpsRecord record;
    const struct {
        const IDexGpsRawDataInterface* record;
        const char* warning;
    } cases[] = {
        {&offset, "Unknown offset type (3)"},
        {&record, "Unknown gnss data type (4)"},
    };
    for (const auto& c : cases) {
        // A record of an unknown kind must leave no trace but its warning: no text, not even an
        // opened tag, and no call to the listener. An offset is reported by its offset kind and
        // not as an unknown record.
        OstrelMeasIdListener listener;
        const auto written =
            WriteOstrelRaw([&](OstrelXmlElemWriter& w) { w.WriteGnssRawData(*c.record, false); }, &listener);
        EXPECT_EQ(written.text, "");
        EXPECT_EQ(written.warnings, ExpectedOstrelWarnings(c.warning));
        EXPECT_TRUE(listener.Objects().empty());
    }
}

TEST(OstrelGnssTest, SolutionTypeWords)
{
    const struct {
        int code;
        const char* word;
        const char* warning;
    } cases[] = {
        {0, "no_solution", nullptr},           {6, "swing_fixed", nullptr},
        {15, "ppp_convergence", nullptr},      {67, "phase_diff_float_hp", nullptr},
        {131, "phase_diff_float_zelvio", nullptr}, {7, "no_solution", "Unknown solution type (7)"},
        {134, "no_solution", "Unknown solution type (134)"}, {-1, "no_solution", "Unknown solution type (-1)"},
    };
    for (const auto& c : cases) {
        std::string word;
        const auto written = WriteOstrelRaw(
            [&](OstrelXmlElemWriter&) { word = jov::test::Utf8(OstrelXmlElemWriter::SolutionTypeWord(c.code)); });
        EXPECT_EQ(word, c.word) << c.code;
        // An unknown code yields no_solution, the same word as code 0, so the warning is what
        // tells them apart. The codes have gaps: 6 has a word, 7 does not.
        EXPECT_EQ(written.warnings, ExpectedOstrelWarnings(c.warning)) << c.code;
    }
}

} // namespace
} // namespace jov::ie
