// GNSS base stations, positions and offsets read from crafted observation
// sessions.

#include "OstrelRawReading.h"

#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelSessionReader;
using test::Utf8;

// The measured point every GNSS record starts with.
std::string OstrelGnssPointBody(const std::string& name)
{
    return "<jov:Station>" + test::OstrelStationBody(name, 10, 20, 30) +
           "</jov:Station><jov:AntennaHeight>1.8</jov:AntennaHeight><jov:Depth>0.2</jov:Depth>";
}

// Builds a whole record around a point named G in session MSS1. The children are added last, and
// an empty string gives a record with nothing but the required parts.
std::string OstrelGnssRecordXml(const std::string& tag, const std::string& id, const std::string& children)
{
    return "<jov:" + tag + " id=\"" + id + "\" measIdRef=\"MSS1\">" + OstrelGnssPointBody("G") + children + "</jov:" +
           tag + ">";
}

std::string OstrelGnssSessionXml(const std::string& records)
{
    return "<jov:ObservationSession>" + records + "</jov:ObservationSession>";
}

// Used only as the text of a failed assertion, with one message per line, so a failing read shows
// why.
std::string OstrelGnssJoined(const std::vector<std::string>& messages)
{
    std::string joined;
    for (const std::string& message : messages) {
        joined += message + "\n";
    }
    return joined;
}

// Five of the six covariance terms. ZZ is left out on purpose: a test adds it for a complete
// matrix or closes the element without it to get a broken one.
const char* const kOstrelGnssCov =
    "<jov:XX>1</jov:XX><jov:XY>2</jov:XY><jov:XZ>3</jov:XZ><jov:YY>4</jov:YY><jov:YZ>5</jov:YZ>";

// A word the reader doesn't know is no error: the read succeeds, the default stays and one message
// names the word. Words match in any case shown here, as PHASE_DIFF_FIXED is accepted in capitals.
TEST(OstrelGnssRawReadTest, PositionWordsAndDefaults)
{
    const struct {
        const char* what;
        std::string children;
        // 0 is expected both when the element is absent and when its word is unknown; only the
        // messages tell the two apart.
        int solution;
        int rawKind;
        // The full list in order, so an extra message fails the case just as a missing one does.
        std::vector<std::string> messages;
    } cases[] = {
        {"nothing given", "", 0, IDexRawDataInterface::KindGnss, {}},
        {"solution in capitals", "<jov:TypeSolution>PHASE_DIFF_FIXED</jov:TypeSolution>", 4,
         IDexRawDataInterface::KindGnss, {}},
        {"high-precision fixed has no word", "<jov:TypeSolution>phase_diff_fixed_hp</jov:TypeSolution>", 0,
         IDexRawDataInterface::KindGnss, {"Unknown solution type (phase_diff_fixed_hp)"}},
        {"user input", "<jov:TypeSolution>user_input</jov:TypeSolution>", 133, IDexRawDataInterface::KindGnss, {}},
        {"total-station data", "<jov:TypeRawData>TS</jov:TypeRawData>", 0, IDexRawDataInterface::KindTotalStation,
         {}},
        {"unknown raw data type", "<jov:TypeRawData>rtk</jov:TypeRawData>", 0, IDexRawDataInterface::KindGnss,
         {"Unknown raw data type (rtk)"}},
    };
    for (const auto& entry : cases) {
        OstrelSessionReader read;
        EXPECT_EQ(read.Read(OstrelGnssSessionXml(OstrelGnssRecordXml("GPSPosition", "RGP1", entry.children))),
                  result_code::Success)
            << entry.what;
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        // An entry starts with the kind of the record, followed by its id and its session. Here 82
        // is the kind of a GNSS position, the same number that a later test uses to have one
        // refused.
        EXPECT_EQ(read.listener.created, std::vector<std::string>{"82:RGP1:MSS1:0"}) << entry.what;
        const auto* position = read.listener.Raw<DexGpsPosition>(0);
        ASSERT_NE(position, nullptr) << entry.what;
        EXPECT_EQ(position->GetTypeSolution(), entry.solution) << entry.what;
        EXPECT_EQ(position->GetRawDataKind(), entry.rawKind) << entry.what;
        // A satellite count that was not given is -1, which keeps it apart from a real count of
        // zero. The duration follows the same rule, while the number of epochs starts at 0.
        for (int system = 0; system < DexGpsPosition::SystemCount; ++system) {
            EXPECT_EQ(position->GetSatelliteCount(system), -1) << entry.what;
        }
        EXPECT_EQ(position->GetNumberOfEpochs(), 0) << entry.what;
        EXPECT_EQ(position->GetObservationDuration(), -1) << entry.what;
        EXPECT_FALSE(position->HasTilt()) << entry.what;
        EXPECT_EQ(Utf8(position->GetName()), "G") << entry.what;
        // Comparing doubles for equality works here because the text 1.8 and the literal 1.8 both
        // give the nearest double, with no arithmetic in between.
        EXPECT_EQ(position->GetAntennaHeight(), 1.8) << entry.what;
        EXPECT_EQ(position->GetDepth(), 0.2) << entry.what;
    }
}

// Gives most optional parts of a position but leaves some out on purpose, so that one read shows
// both stored values and untouched defaults.
TEST(OstrelGnssRawReadTest, PositionValues)
{
    OstrelSessionReader read;
    ASSERT_EQ(read.Read(OstrelGnssSessionXml(OstrelGnssRecordXml(
                  "GPSPosition", "RGP1",
                  std::string("<jov:CV>") + kOstrelGnssCov + "<jov:ZZ>6</jov:ZZ></jov:CV><jov:Dop><jov:HDop>0.5"
                  "</jov:HDop><jov:VDop>0.7</jov:VDop><jov:TDop>0.9</jov:TDop></jov:Dop><jov:XYZCoords><jov:X>1"
                  "</jov:X><jov:Y>2</jov:Y><jov:Z>3</jov:Z></jov:XYZCoords><jov:GPSSats>9</jov:GPSSats>"
                  "<jov:QZSSSats>2</jov:QZSSSats><jov:ObservationDuration>30</jov:ObservationDuration>"
                  "<jov:NumberOfEpochs>5</jov:NumberOfEpochs><jov:RTKReset>true</jov:RTKReset><jov:Tilt>"
                  "<jov:TiltX>1.5</jov:TiltX><jov:Heading>90</jov:Heading><jov:Magnitude>0.3</jov:Magnitude>"
                  "</jov:Tilt><jov:PlaneStation>" +
                      test::OstrelStationBody("P", 1, 2) + "</jov:PlaneStation><jov:Time>2024-05-06T07:08:09"
                                                           "</jov:Time>"))),
              result_code::Success)
        << OstrelGnssJoined(read.Messages());
    const auto* position = read.listener.Raw<DexGpsPosition>(0);
    ASSERT_NE(position, nullptr);
    // The terms were given as 1 to 6 in the order XX, XY, XZ, YY, YZ, ZZ, so a value put into the
    // wrong field shows at once.
    const DexGpsCoordCovMatrix& cv = position->GetCV();
    EXPECT_EQ((std::vector<double>{cv.XX, cv.XY, cv.XZ, cv.YY, cv.YZ, cv.ZZ}),
              (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // Only CV was in the record. The second matrix must stay zero, which shows that the one isn't
    // copied into the other.
    EXPECT_EQ(position->GetCVNeu().XX, 0.0);
    EXPECT_EQ(position->GetDop().VDop, 0.7);
    ASSERT_NE(position->GetXYZCoords(), nullptr);
    EXPECT_EQ(position->GetXYZCoords()->Z, 3.0);
    EXPECT_EQ(position->GetWACCoords(), nullptr);
    EXPECT_EQ(position->GetSatelliteCount(DexGpsPosition::GPS), 9);
    // Naming two systems leaves the others at -1, not at 0.
    EXPECT_EQ(position->GetSatelliteCount(DexGpsPosition::GLONASS), -1);
    EXPECT_EQ(position->GetSatelliteCount(DexGpsPosition::QZSS), 2);
    EXPECT_EQ(position->GetObservationDuration(), 30);
    EXPECT_EQ(position->GetNumberOfEpochs(), 5);
    EXPECT_TRUE(position->IsRTKReset());
    EXPECT_FALSE(position->IsPPVector());
    ASSERT_TRUE(position->HasTilt());
    EXPECT_EQ(position->GetTilt().TiltX, 1.5);
    EXPECT_EQ(position->GetTilt().Heading, 90.0);
    // TiltY was not in the element. A tilt with some parts missing is still accepted, and the
    // missing part reads as 0.
    EXPECT_EQ(position->GetTilt().TiltY, 0.0);
    EXPECT_EQ(position->GetTilt().Magnitude, 0.3);
    ASSERT_NE(position->GetPlaneStation(), nullptr);
    // This checks that some time was stored, not which one.
    EXPECT_NE(position->GetTime(), CTime());
}

// The element ends at the broken covariance: what came before it stays.
TEST(OstrelGnssRawReadTest, CovarianceWithoutZzKeepsWhatWasRead)
{
    OstrelSessionReader read;
    EXPECT_NE(read.Read(OstrelGnssSessionXml(OstrelGnssRecordXml(
                  "GPSPosition", "RGP1",
                  std::string("<jov:TypeRawData>ts</jov:TypeRawData><jov:CV>") + kOstrelGnssCov +
                      "</jov:CV><jov:Dop><jov:HDop>0.5</jov:HDop><jov:VDop>0.7</jov:VDop><jov:TDop>0.9</jov:TDop>"
                      "</jov:Dop>"))),
              result_code::Success);
    EXPECT_EQ(read.Messages().size(), 1u);
    const auto* position = read.listener.Raw<DexGpsPosition>(0);
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->GetRawDataKind(), IDexRawDataInterface::KindTotalStation);
    EXPECT_EQ(position->GetAntennaHeight(), 1.8);
    // XX was 1 in the text, yet the matrix stays zero: it is stored whole or not at all.
    EXPECT_EQ(position->GetCV().XX, 0.0);
    EXPECT_EQ(position->GetDop().HDop, 0.0);
}

// References are resolved only after the records they name have been read. The first position
// names a base station that comes two records later; the second names a design point, which exists
// but is no base station. That link stays null, and the read still succeeds.
TEST(OstrelGnssRawReadTest, BaseStationsResolveWhenTheyComeLater)
{
    OstrelSessionReader read;
    ASSERT_EQ(read.Read(OstrelGnssSessionXml(
                  OstrelGnssRecordXml("GPSPosition", "RGP1", "<jov:BaseStation idRef=\"RGP2\"/>") +
                  OstrelGnssRecordXml("GPSPosition", "RGP3", "<jov:BaseStation idRef=\"DPT4\"/>") +
                  OstrelGnssRecordXml("GPSBaseStation", "RGP2", "")) +
                  "<jov:PlanEntities>" + test::OstrelDesignPointXml("DPT4", "D") + "</jov:PlanEntities>"),
              result_code::Success)
        << OstrelGnssJoined(read.Messages());
    // The listener counts in document order, not by id: RGP1 is 0, RGP3 is 1 and the base station
    // RGP2 is 2.
    const auto* base = read.listener.Raw<DexGpsBaseStation>(2);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(read.listener.Raw<DexGpsPosition>(0)->GetBaseStation(), base);
    EXPECT_EQ(read.listener.Raw<DexGpsPosition>(1)->GetBaseStation(), nullptr);
}

TEST(OstrelGnssRawReadTest, BaseStationContent)
{
    // Shared by both reads below, so they differ only in the mount point that follows.
    const std::string coordinates =
        "<jov:Coordinates><jov:X>1</jov:X><jov:Y>2</jov:Y><jov:Z>3</jov:Z></jov:Coordinates>"
        "<jov:VirtualStationId>7</jov:VirtualStationId>";
    OstrelSessionReader read;
    ASSERT_EQ(read.Read(OstrelGnssSessionXml(OstrelGnssRecordXml(
                  "GPSBaseStation", "RGP1",
                  coordinates + "<jov:NtripMountpointInfo><jov:Address>caster.example</jov:Address><jov:Port>2101"
                                "</jov:Port><jov:Name>MP1</jov:Name></jov:NtripMountpointInfo>"))),
              result_code::Success)
        << OstrelGnssJoined(read.Messages());
    const auto* base = read.listener.Raw<DexGpsBaseStation>(0);
    ASSERT_NE(base, nullptr);
    ASSERT_NE(base->GetCoordinates(), nullptr);
    EXPECT_EQ(base->GetCoordinates()->Y, 2.0);
    EXPECT_EQ(base->GetVirtualStationId(), 7);
    // Only the virtual id was given, and the physical one keeps its default of 0.
    EXPECT_EQ(base->GetPhysicalStationId(), 0);
    ASSERT_NE(base->GetNtripMountpointInfo(), nullptr);
    EXPECT_EQ(Utf8(base->GetNtripMountpointInfo()->Address), "caster.example");
    EXPECT_EQ(base->GetNtripMountpointInfo()->Port, 2101);
    EXPECT_EQ(Utf8(base->GetNtripMountpointInfo()->Name), "MP1");

    // Without a port the element fails after the coordinates and ids.
    OstrelSessionReader portless;
    EXPECT_NE(portless.Read(OstrelGnssSessionXml(OstrelGnssRecordXml(
                  "GPSBaseStation", "RGP1",
                  coordinates + "<jov:NtripMountpointInfo><jov:Address>a</jov:Address><jov:Name>n</jov:Name>"
                                "</jov:NtripMountpointInfo>"))),
              result_code::Success);
    const auto* partial = portless.listener.Raw<DexGpsBaseStation>(0);
    ASSERT_NE(partial, nullptr);
    EXPECT_NE(partial->GetCoordinates(), nullptr);
    EXPECT_EQ(partial->GetVirtualStationId(), 7);
    // The address and name were present, but a mount point without its port isn't stored even in
    // part.
    EXPECT_EQ(partial->GetNtripMountpointInfo(), nullptr);
}

// Reads the three kinds of offset from one session. Each puts its reference points, and for two
// distances also IsRight, ahead of the measured point.
TEST(OstrelGnssRawReadTest, Offsets)
{
    const std::string tsData = "<jov:TSData><jov:HV><jov:HorizAngle>10</jov:HorizAngle><jov:VertAngle>85"
                               "</jov:VertAngle></jov:HV></jov:TSData>";
    OstrelSessionReader read;
    ASSERT_EQ(read.Read(OstrelGnssSessionXml(
                  "<jov:GPSOffsetAzimuthDistance id=\"RGP1\" measIdRef=\"MSS1\"><jov:ReferencePoint>A"
                  "</jov:ReferencePoint>" +
                  OstrelGnssPointBody("O1") + tsData +
                  "</jov:GPSOffsetAzimuthDistance><jov:GPSOffsetPtl id=\"RGP2\" measIdRef=\"MSS1\">"
                  "<jov:ReferencePoint1>A</jov:ReferencePoint1><jov:ReferencePoint2>B</jov:ReferencePoint2>" +
                  OstrelGnssPointBody("O2") +
                  "</jov:GPSOffsetPtl><jov:GPSOffsetTwoDistances id=\"RGP3\" measIdRef=\"MSS1\">"
                  "<jov:ReferencePoint1>C</jov:ReferencePoint1><jov:ReferencePoint2>D</jov:ReferencePoint2>"
                  "<jov:IsRight>true</jov:IsRight>" +
                  OstrelGnssPointBody("O3") + "</jov:GPSOffsetTwoDistances>")),
              result_code::Success)
        << OstrelGnssJoined(read.Messages());
    EXPECT_EQ(read.listener.created,
              (std::vector<std::string>{"78:RGP1:MSS1:0", "79:RGP2:MSS1:0", "80:RGP3:MSS1:0"}));
    const auto* azimuth = read.listener.Raw<DexAzimuthDistanceGpsOffset>(0);
    ASSERT_NE(azimuth, nullptr);
    EXPECT_EQ(Utf8(azimuth->GetReferencePoint()), "A");
    ASSERT_NE(azimuth->GetTSData(), nullptr);
    EXPECT_EQ(azimuth->GetTSData()->GetValue(0), 10.0);
    // The vertical angle is not stored as written: 85 in the document becomes 90 - 85 = 5. The
    // horizontal angle above is kept as it is.
    EXPECT_EQ(azimuth->GetTSData()->GetValue(1), 5.0);
    const auto* ptl = read.listener.Raw<DexPtlGpsOffset>(1);
    ASSERT_NE(ptl, nullptr);
    EXPECT_EQ(Utf8(ptl->GetReferencePoint2()), "B");
    // Total station data is optional for an offset, and without it the pointer is null.
    EXPECT_EQ(ptl->GetTSData(), nullptr);
    const auto* twoDistances = read.listener.Raw<DexTwoDistGpsOffset>(2);
    ASSERT_NE(twoDistances, nullptr);
    // The first reference point is read from ReferencePoint1 here but from ReferencePoint in the
    // azimuth offset; both come back through a getter of the same name.
    EXPECT_EQ(Utf8(twoDistances->GetReferencePoint()), "C");
    EXPECT_EQ(Utf8(twoDistances->GetReferencePoint2()), "D");
    EXPECT_TRUE(twoDistances->GetIsRight());
    EXPECT_EQ(Utf8(twoDistances->GetName()), "O3");
}

// Required parts read before the record fail without one; a refusal names
// the id.
TEST(OstrelGnssRawReadTest, FailuresBeforeAndAtCreation)
{
    const struct {
        const char* what;
        std::string body;
        // The kind of record the listener shall refuse, or 0 for none.
        int refused;
        // The attempts the listener should have seen: empty if the element failed before creation,
        // one entry if it was refused.
        std::vector<std::string> created;
        // Null means that the wording isn't checked, only that there is exactly one message.
        const char* message;
    } cases[] = {
        {"two distances without IsRight",
         "<jov:GPSOffsetTwoDistances id=\"RGP3\" measIdRef=\"MSS1\"><jov:ReferencePoint1>C</jov:ReferencePoint1>"
         "<jov:ReferencePoint2>D</jov:ReferencePoint2>" +
             OstrelGnssPointBody("O3") + "</jov:GPSOffsetTwoDistances>",
         0, {}, nullptr},
        {"offset without its reference point",
         "<jov:GPSOffsetAzimuthDistance id=\"RGP1\" measIdRef=\"MSS1\">" + OstrelGnssPointBody("O1") +
             "</jov:GPSOffsetAzimuthDistance>",
         0, {}, nullptr},
        {"position without session", "<jov:GPSPosition id=\"RGP1\">" + OstrelGnssPointBody("G") + "</jov:GPSPosition>",
         0, {}, nullptr},
        {"refused position", OstrelGnssRecordXml("GPSPosition", "RGP5", ""), 82, {"82:RGP5:MSS1:0"},
         "GNSS raw position RGP5 not added"},
        {"refused base station", OstrelGnssRecordXml("GPSBaseStation", "RGP6", ""), 81, {"81:RGP6:MSS1:0"},
         "GNSS raw base station RGP6 not added"},
    };
    for (const auto& entry : cases) {
        OstrelSessionReader read;
        if (entry.refused != 0) {
            // The refusal has to be set up before the read, as the listener is asked while it
            // runs. Each case has its own reader, so a refused kind doesn't carry over to the
            // next.
            read.listener.refusedKinds.insert(entry.refused);
        }
        EXPECT_NE(read.Read(OstrelGnssSessionXml(entry.body)), result_code::Success) << entry.what;
        EXPECT_EQ(read.listener.created, entry.created) << entry.what;
        EXPECT_TRUE(read.listener.raw.empty()) << entry.what;
        const std::vector<std::string> messages = read.Messages();
        // This must be an ASSERT, because the first message is accessed below.
        ASSERT_EQ(messages.size(), 1u) << entry.what;
        if (entry.message != nullptr) {
            EXPECT_EQ(messages[0], entry.message) << entry.what;
        }
    }
}

} // namespace
} // namespace jov::ie
