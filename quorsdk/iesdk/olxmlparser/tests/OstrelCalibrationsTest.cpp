/*
 * Checks how laser transmitter records, transmitter set-ups and camera calibrations are turned
 * into text, including which values are left out and which ones raise a warning. Most tests run a
 * table of cases: a new object gets common values, the case's fill function changes it, and the
 * written text and warnings are compared with the expected ones. Positions use DBL_MAX as the mark
 * for a coordinate that is not set, and several cases turn on that mark. Small builders supply the
 * repeated parts of the expected text, so a change in number format has to be made in them as
 * well.
 */
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IECoords.h"
#include "ieObjects/IEOrientationJob.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEScanningSession.h"
#include "ieObjects/IEZelvioCalibration.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::ExpectedOstrelWarnings;
using test::OstrelTestDocument;
using test::OstrelTestLogger;
using test::Wide;
using test::WriteOstrelTextAfterUnits;

// Joins zeros with single spaces and no space at either end, so a count of 3 gives "0 0 0". The
// cases use 40 for a whole untouched table and 38 for the zeros between a changed first and last
// entry.
std::string ZeroCalibrationTable(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += i == 0 ? "0" : " 0";
    return text;
}

TEST(OstrelLaserCalibrationTest, TransmitterData)
{
    // A null warning marks a case that should log nothing. The table of values and the transmitter
    // model are present even for a new record, while validity, serial number, firmware, raw model
    // value and time are missing until they are set.
    const struct {
        const char* what;
        std::function<void(DexTransmitterData&)> fill;
        std::string expected;
        const char* warning;
    } cases[] = {
        {"new record", [](DexTransmitterData&) {},
         "<jov:CalibrationData>" + ZeroCalibrationTable(40) + "</jov:CalibrationData>"
                                                                "<jov:TransmitterModel>HVA2</jov:TransmitterModel>",
         nullptr},
        {"all values, all bits of the last entry set",
         [](DexTransmitterData& d) {
             d.SetValid(true);
             d.SetSerialNumber(Wide("S-1"));
             d.SetFirmware(Wide("2.1"));
             d.SetCalibrationValue(0, 0, 12);
             // All sixteen bits set read as -1 in a signed 16-bit value, and the text must show
             // -1, not 65535. Entry (3, 9) is the last of the 40 values and (0, 0) the first,
             // which leaves 38 zeros between them.
             d.SetCalibrationValue(3, 9, static_cast<std::int16_t>(0xFFFF));
             // Model 3 is written by name as XR400, and the raw value 17 goes into an element of
             // its own beside it. A number without a name, such as 7 in the last case, is written
             // as a dash and logged.
             d.SetTransmitterModel(3);
             d.SetModelRawValue(17);
             // The time is written in UTC whatever the local time zone: 1709278200 seconds after
             // the epoch is 07:30 on 1 March 2024.
             d.SetCalibrationTime(CTime(1709278200));
         },
         "<jov:Valid>true</jov:Valid><jov:SerialNumber>S-1</jov:SerialNumber><jov:Firmware>2.1</jov:Firmware>"
         "<jov:CalibrationData>12 " +
             ZeroCalibrationTable(38) +
             " -1</jov:CalibrationData><jov:TransmitterModel>XR400</jov:TransmitterModel>"
             "<jov:TrasnmitterModelRawValue>17</jov:TrasnmitterModelRawValue>"
             "<jov:CalibrationTime>2024-03-01T07:30:00Z</jov:CalibrationTime>",
         nullptr},
        {"unknown model", [](DexTransmitterData& d) { d.SetTransmitterModel(7); },
         "<jov:CalibrationData>" + ZeroCalibrationTable(40) + "</jov:CalibrationData>"
                                                                "<jov:TransmitterModel>-</jov:TransmitterModel>",
         "Unknown transmitter model (7)"},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so the values of one case cannot show up in the text of
        // another.
        DexTransmitterData data;
        c.fill(data);
        test::ExpectOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteTransmitterData(data); },
                                         c.expected, ExpectedOstrelWarnings(c.warning), c.what);
    }
}

TEST(OstrelLaserCalibrationTest, TransmitterInfo)
{
    // The set-ups share this record and refer to it as TXD1. Its contents are not part of their
    // text.
    const auto data = boost::make_shared<DexTransmitterData>();
    // Both points are passed by address and so must outlive the set-ups. The transmitter point is
    // referred to first in the text and gets DPT1, the known point DPT2.
    DexDesignPoint transmitterPoint;
    DexDesignPoint knownPoint;
    const char* const heights = "<jov:AntennaHeight>1.500000</jov:AntennaHeight>"
                                "<jov:AntennaHeightOffset>0.000000</jov:AntennaHeightOffset>";
    const struct {
        const char* what;
        std::function<void(DexTransmitterInfo&)> fill;
        std::string expected;
        const char* warning;
    } cases[] = {
        {"not valid: data and channel only",
         [&](DexTransmitterInfo& i) {
             // The position and the antenna height are given here to show that an invalid set-up
             // drops them: neither LLH nor TxLLH nor a height is written.
             i.SetLLH(35.5, 139.25, 10);
             i.SetValid(false);
             i.SetAntennaHeight(1.5);
         },
         "<jov:Data idRef=\"TXD1\"/><jov:Channel>3</jov:Channel>", nullptr},
        {"valid without position or rod",
         [&](DexTransmitterInfo& i) {
             // One coordinate at DBL_MAX makes the whole position count as unknown. Although the
             // first two are given, both the LLH element and the closing TxLLH are missing.
             i.SetLLH(35.5, 139.25, DBL_MAX);
             i.SetValid(true);
             i.SetAntennaHeight(1.5);
             // The offset flag is written when it is false and left out when true. This case sets
             // it and has no such element; the next case leaves it alone and expects false.
             i.SetApplyAntennaHeightOffset(true);
         },
         std::string("<jov:Data idRef=\"TXD1\"/><jov:Channel>3</jov:Channel><jov:Valid>true</jov:Valid>") + heights +
             "<jov:FixedRodType>NONE</jov:FixedRodType>",
         nullptr},
        {"valid with everything",
         [&](DexTransmitterInfo& i) {
             i.SetValid(true);
             i.SetTransmitterPoint(&transmitterPoint);
             i.SetKnownPoint(&knownPoint);
             i.SetLLH(35.5, 139.25, 10);
             i.SetAntennaHeight(1.5);
             i.SetMeasuredVertical(true);
             // The rod type is an index, not the written value: 2 comes out as 18. The untouched
             // type comes out as NONE, and so does the unknown index 9, which also logs a warning.
             i.SetFixedRodType(2);
             i.SetResected(true);
             i.SetNumResectedMeasurements(4);
             i.SetResectionError(0.012);
             i.SetKnownElevation(101.5);
         },
         std::string("<jov:Data idRef=\"TXD1\"/><jov:Channel>3</jov:Channel><jov:Valid>true</jov:Valid>"
                     "<jov:TransmitterPointRef idRef=\"DPT1\"/><jov:LLH><jov:X>35.500000000</jov:X>"
                     "<jov:Y>139.250000000</jov:Y><jov:Z>10.000000000</jov:Z></jov:LLH>") +
             heights +
             "<jov:MeasuredVertical>true</jov:MeasuredVertical><jov:FixedRodType>18</jov:FixedRodType>"
             "<jov:KnownPointRef idRef=\"DPT2\"/><jov:Resected>true</jov:Resected>"
             "<jov:NumResectedMeasurements>4</jov:NumResectedMeasurements>"
             "<jov:ResectionError>0.012000</jov:ResectionError>"
             "<jov:ApplyAntennaHeightOffset>false</jov:ApplyAntennaHeightOffset>"
             "<jov:KnownElevation>101.500000</jov:KnownElevation><jov:TxLLH>",
         nullptr},
        {"unknown rod",
         [&](DexTransmitterInfo& i) {
             // Zero is a real coordinate, not a mark for a missing one, so 0, 0, 0 is written in
             // LLH with nine decimals and TxLLH follows.
             i.SetLLH(0, 0, 0);
             i.SetValid(true);
             i.SetAntennaHeight(1.5);
             i.SetApplyAntennaHeightOffset(true);
             i.SetFixedRodType(9);
         },
         std::string("<jov:Data idRef=\"TXD1\"/><jov:Channel>3</jov:Channel><jov:Valid>true</jov:Valid>"
                     "<jov:LLH><jov:X>0.000000000</jov:X><jov:Y>0.000000000</jov:Y>"
                     "<jov:Z>0.000000000</jov:Z></jov:LLH>") +
             heights + "<jov:FixedRodType>NONE</jov:FixedRodType><jov:TxLLH>",
         "Unknown fixed rod type (9)"},
    };
    for (const auto& c : cases) {
        DexTransmitterInfo info(data);
        info.SetChannel(3);
        c.fill(info);
        std::vector<std::string> warnings;
        const std::string text =
            WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteTransmitterInfo(info); }, &warnings);
        // The set-up position closes the record when it is known.
        const auto tail = text.find("<jov:TxLLH>");
        // The text is cut just behind the opening tag, which is 11 characters long, so the
        // computed values inside TxLLH are not compared. Without that tag the whole text has to
        // match.
        EXPECT_EQ(tail == std::string::npos ? text : text.substr(0, tail + 11), c.expected) << c.what;
        // The closing tag has 12 characters and must be the last thing written, which shows that
        // nothing follows the set-up position.
        if (tail != std::string::npos)
            EXPECT_EQ(text.substr(text.size() - 12), "</jov:TxLLH>") << c.what;
        EXPECT_EQ(warnings, ExpectedOstrelWarnings(c.warning)) << c.what;
    }

    // A set-up without transmitter data writes no Data reference. Its untouched channel is still
    // written, as 0.
    DexTransmitterInfo orphan(nullptr);
    EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteTransmitterInfo(orphan); }),
              "<jov:Channel>0</jov:Channel>");
}

TEST(OstrelLaserCalibrationTest, CalibrationsReferToTheirSetUps)
{
    // An empty name leaves out the Name element, so a calibration without name and set-ups writes
    // no text at all.
    const struct {
        const char* name;
        int setUps;
        std::string expected;
    } cases[] = {
        {"", 0, ""},
        {"Site", 0, "<jov:Name>Site</jov:Name>"},
        {"Site", 4,
         "<jov:Name>Site</jov:Name><jov:TransmitterInfo idRef=\"TXI1\"/><jov:TransmitterInfo idRef=\"TXI2\"/>"
         "<jov:TransmitterInfo idRef=\"TXI3\"/><jov:TransmitterInfo idRef=\"TXI4\"/>"},
    };
    for (const auto& c : cases) {
        DexZelvioCalibration calibration(true);
        calibration.SetName(Wide(c.name));
        // The set-ups are separate objects, so each gets an id of its own, numbered in the order
        // of adding from TXI1 to TXI4. They need no transmitter data, since the calibration writes
        // references and not their contents.
        for (int i = 0; i < c.setUps; ++i)
            calibration.AddTransmitterInfo(boost::make_shared<DexTransmitterInfo>(nullptr));
        test::ExpectOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteZelvioCalibration(calibration); },
                                         c.expected, std::vector<std::string>{}, std::to_string(c.setUps));
    }
}

// Builds a named position for a fiducial mark, whose text has the name after the coordinates.
DexNamedPosition2D CameraTestPosition(double x, double y, const char* name)
{
    DexNamedPosition2D position;
    position.X = x;
    position.Y = y;
    position.SetName(Wide(name));
    return position;
}

// Takes the coordinates as text so that a case can spell out the nine decimals, or pass two empty
// strings for a position that is not set: its X and Y elements are still written, but empty.
std::string CameraTestXY(const char* x, const char* y)
{
    return std::string("<jov:XY><jov:X>") + x + "</jov:X><jov:Y>" + y + "</jov:Y></jov:XY>";
}

TEST(OstrelCameraCalibrationTest, Calibrations)
{
    // The expected text is split in two because the lists of a calibration are written between
    // these parts: name, focal length and distortion model come before them, the two plane
    // positions after.
    const std::string head = "<jov:Name>Cam</jov:Name><jov:FocalLength>0.035000</jov:FocalLength>"
                             "<jov:DistortionModel>2</jov:DistortionModel>";
    const std::string placed = "<jov:PrincipalPosition>" + CameraTestXY("0.100000000", "0.200000000") +
                               "</jov:PrincipalPosition><jov:ResolutionPosition>" +
                               CameraTestXY("4000.000000000", "3000.000000000") + "</jov:ResolutionPosition>";
    const struct {
        const char* what;
        std::function<void(DexCameraCalibration&)> fill;
        std::string expected;
        const char* warning;
    } cases[] = {
        {"no lists", [](DexCameraCalibration&) {}, head + placed, nullptr},
        {"lists in order, an unset radial distortion passed over",
         [](DexCameraCalibration& c) {
             c.AddDistortionParam(0.5);
             c.AddDistortionParam(-0.25);
             c.AddFiducialMark(CameraTestPosition(1, 2, "F1"));
             c.AddRadialDistortion(DexPosition2D(1, 0.5));
             // With X at DBL_MAX this entry is passed over without a warning, so three added
             // distortions give two elements, for 1 and 2, in their original order.
             c.AddRadialDistortion(DexPosition2D(DBL_MAX, 0.5));
             c.AddRadialDistortion(DexPosition2D(2, 0.75));
         },
         head +
             "<jov:DistiortionParam>0.500000</jov:DistiortionParam>"
             "<jov:DistiortionParam>-0.250000</jov:DistiortionParam><jov:FiducialMark>" +
             CameraTestXY("1.000000000", "2.000000000") +
             "<jov:Name>F1</jov:Name></jov:FiducialMark><jov:RadialDistortion>" +
             CameraTestXY("1.000000000", "0.500000000") + "</jov:RadialDistortion><jov:RadialDistortion>" +
             CameraTestXY("2.000000000", "0.750000000") + "</jov:RadialDistortion>" + placed,
         nullptr},
        {"unset principal position",
         [](DexCameraCalibration& c) {
             // One unset coordinate empties both: the valid 0.1 is not written either. The warning
             // names the position and the calibration, and the resolution position is written as
             // usual.
             c.SetPlanePosition(DexCameraCalibration::PrincipalPosition, DexPosition2D(0.1, DBL_MAX));
         },
         head + "<jov:PrincipalPosition>" + CameraTestXY("", "") + "</jov:PrincipalPosition><jov:ResolutionPosition>" +
             CameraTestXY("4000.000000000", "3000.000000000") + "</jov:ResolutionPosition>",
         "Undefined principal position for Camera calibration Cam"},
    };
    for (const auto& c : cases) {
        DexCameraCalibration calibration;
        calibration.SetName(Wide("Cam"));
        calibration.SetFocalLength(0.035);
        calibration.SetDistortionModel(2);
        calibration.SetPlanePosition(DexCameraCalibration::PrincipalPosition, DexPosition2D(0.1, 0.2));
        calibration.SetPlanePosition(DexCameraCalibration::ResolutionPosition, DexPosition2D(4000, 3000));
        // Runs after the common values are set, so that a case can replace them. The last case
        // relies on this to overwrite the principal position.
        c.fill(calibration);
        test::ExpectOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteCameraCalibration(calibration); },
                                         c.expected, ExpectedOstrelWarnings(c.warning), c.what);
    }
}

TEST(OstrelCameraCalibrationTest, TotalStationCalibrationsAlwaysCarryOrientationAndSensor)
{
    // Nothing but the name is set, so the text shows what a new record writes: zeros for the
    // orientation and the sensor values, and empty coordinates for both plane positions.
    DexTSCameraCalibration calibration;
    calibration.SetName(Wide("TS"));
    std::vector<std::string> warnings;
    const std::string text = WriteOstrelTextAfterUnits(
        [&](OstrelXmlElemWriter& w) { w.WriteTSCameraCalibration(calibration); }, &warnings);
    EXPECT_EQ(text, "<jov:Name>TS</jov:Name><jov:FocalLength>0.000000</jov:FocalLength>"
                    "<jov:DistortionModel>0</jov:DistortionModel><jov:PrincipalPosition>" +
                        CameraTestXY("", "") + "</jov:PrincipalPosition><jov:ResolutionPosition>" +
                        CameraTestXY("", "") +
                        "</jov:ResolutionPosition><jov:ExternalOri><jov:X>0.000000</jov:X><jov:Y>0.000000</jov:Y>"
                        "<jov:Z>0.000000</jov:Z><jov:Omega>0.000000</jov:Omega><jov:Phi>0.000000</jov:Phi>"
                        "<jov:Kappa>0.000000</jov:Kappa></jov:ExternalOri><jov:CCD1X>0.000000</jov:CCD1X>"
                        "<jov:CCD1Y>0.000000</jov:CCD1Y><jov:CCD2X>0.000000</jov:CCD2X>"
                        "<jov:CCD2Y>0.000000</jov:CCD2Y>");
    // Each unset plane position logs its own warning, in the order in which the positions are
    // written.
    EXPECT_EQ(warnings, (std::vector<std::string>{"Undefined principal position for Camera calibration TS",
                                                  "Undefined resolution position for Camera calibration TS"}));
}

TEST(OstrelCameraCalibrationTest, ExternalOrientationValuesKeepTheirOrder)
{
    DexExternalOrientation orientation;
    // Every slot gets a different value, so two exchanged slots would change the text. Slot 0
    // holds 1.5 and is written as X; slot 5 holds 6.5 and is written as Kappa.
    for (int i = 0; i < DexExternalOrientation::ValueCount; ++i)
        orientation.SetValue(i, i + 1.5);
    EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteExternalOrientation(orientation); }),
              "<jov:X>1.500000</jov:X><jov:Y>2.500000</jov:Y><jov:Z>3.500000</jov:Z><jov:Omega>4.500000</jov:Omega>"
              "<jov:Phi>5.500000</jov:Phi><jov:Kappa>6.500000</jov:Kappa>");
}

} // namespace
} // namespace jov::ie
