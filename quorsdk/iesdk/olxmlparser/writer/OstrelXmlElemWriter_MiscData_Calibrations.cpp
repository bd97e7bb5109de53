// Laser transmitter calibrations and camera calibrations with their
// external orientations.

#include "writer/OstrelWordTable.h"
#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IECoords.h"
#include "ieObjects/IEOrientationJob.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEScanningSession.h"
#include "ieObjects/IEZelvioCalibration.h"

using jov_text::CJovStringW;

namespace jov::ie {

namespace {

constexpr std::uint16_t kCalibrationPrecision = 6;
constexpr int kTransmitterDataCode = 53;
constexpr int kTransmitterInfoCode = 54;
constexpr int kMaxCalibrationTransmitters = 4;

struct CalibrationTags {
    CJovStringW valid{u"jov:Valid"}, serialNumber{u"jov:SerialNumber"}, firmware{u"jov:Firmware"};
    CJovStringW calibrationData{u"jov:CalibrationData"}, transmitterModel{u"jov:TransmitterModel"};
    // Spelled as files and peers spell it.
    CJovStringW modelRawValue{u"jov:TrasnmitterModelRawValue"};
    CJovStringW calibrationTime{u"jov:CalibrationTime"}, data{u"jov:Data"}, channel{u"jov:Channel"};
    CJovStringW transmitterPointRef{u"jov:TransmitterPointRef"}, llh{u"jov:LLH"};
    CJovStringW antennaHeight{u"jov:AntennaHeight"}, antennaHeightOffset{u"jov:AntennaHeightOffset"};
    CJovStringW measuredVertical{u"jov:MeasuredVertical"}, fixedRodType{u"jov:FixedRodType"};
    CJovStringW knownPointRef{u"jov:KnownPointRef"}, resected{u"jov:Resected"};
    CJovStringW numResected{u"jov:NumResectedMeasurements"}, resectionError{u"jov:ResectionError"};
    CJovStringW applyOffset{u"jov:ApplyAntennaHeightOffset"}, knownElevation{u"jov:KnownElevation"};
    CJovStringW txLlh{u"jov:TxLLH"}, name{u"jov:Name"}, transmitterInfo{u"jov:TransmitterInfo"};
    CJovStringW focalLength{u"jov:FocalLength"}, distortionModel{u"jov:DistortionModel"};
    // Spelled as the document reader looks for it.
    CJovStringW distortionParam{u"jov:DistiortionParam"};
    CJovStringW fiducialMark{u"jov:FiducialMark"}, radialDistortion{u"jov:RadialDistortion"};
    CJovStringW principalPosition{u"jov:PrincipalPosition"}, resolutionPosition{u"jov:ResolutionPosition"};
    CJovStringW externalOri{u"jov:ExternalOri"};
    CJovStringW ccd[4]{CJovStringW(u"jov:CCD1X"), CJovStringW(u"jov:CCD1Y"), CJovStringW(u"jov:CCD2X"),
                       CJovStringW(u"jov:CCD2Y")};
    CJovStringW x{u"jov:X"}, y{u"jov:Y"}, z{u"jov:Z"}, omega{u"jov:Omega"}, phi{u"jov:Phi"}, kappa{u"jov:Kappa"};
    CJovStringW empty;
};

const CalibrationTags& CalibrationTagNames()
{
    static const CalibrationTags tags;
    return tags;
}

const void* CalibrationPointKey(const DexDesignPoint* point)
{
    return static_cast<const DexObject*>(point);
}

} // namespace

CJovStringW OstrelXmlElemWriter::TransmitterModelWord(int code)
{
    static const char16_t* const words[] = {u"HVA2", u"KWB8", u"KWC8", u"XR400"};
    return detail::OstrelWordOf(words, code, u"-", u"Unknown transmitter model (%d)");
}

CJovStringW OstrelXmlElemWriter::FixedRodTypeWord(int code)
{
    static const char16_t* const words[] = {u"NONE", u"20", u"18", u"15"};
    return detail::OstrelWordOf(words, code, u"NONE", u"Unknown fixed rod type (%d)");
}

void OstrelXmlElemWriter::WriteTransmitterData(const DexTransmitterData& data)
{
    const CalibrationTags& tags = CalibrationTagNames();
    WriteBool(tags.valid, data.IsValid(), false);
    WriteString(tags.serialNumber, data.GetSerialNumber(), tags.empty);
    WriteString(tags.firmware, data.GetFirmware(), tags.empty);
    WriteElement(tags.calibrationData, data.FormatCalibrationData());
    WriteElement(tags.transmitterModel, TransmitterModelWord(data.GetTransmitterModel()));
    WriteInt(tags.modelRawValue, data.GetModelRawValue(), 0);
    WriteTime(tags.calibrationTime, data.GetCalibrationTime());
}

void OstrelXmlElemWriter::WriteTransmitterInfo(const DexTransmitterInfo& info)
{
    const CalibrationTags& tags = CalibrationTagNames();
    WriteReference(tags.data, kTransmitterDataCode, info.GetData().get());
    WriteInt(tags.channel, info.GetChannel());
    WriteBool(tags.valid, info.IsValid(), false);
    if (!info.IsValid())
        return;

    if (info.GetTransmitterPoint() != nullptr)
        WriteReference(tags.transmitterPointRef, object_code::DesignPoint,
                       CalibrationPointKey(info.GetTransmitterPoint()));
    double latitude = 0.0;
    double longitude = 0.0;
    double height = 0.0;
    info.GetLLH(latitude, longitude, height);
    const DexPosition3D position(latitude, longitude, height);
    const bool positionValid = position.IsValid();
    if (positionValid) {
        WriteStartTag(tags.llh);
        WritePosition3D(position);
        WriteEndTag(tags.llh);
    }
    WriteMeasure(tags.antennaHeight, info.GetAntennaHeight(), MeasureLinear, kCalibrationPrecision);
    WriteMeasure(tags.antennaHeightOffset, info.GetAntennaHeightOffset(), MeasureLinear, kCalibrationPrecision);
    WriteBool(tags.measuredVertical, info.IsMeasuredVertical(), false);
    WriteElement(tags.fixedRodType, FixedRodTypeWord(info.GetFixedRodType()));
    if (info.GetKnownPoint() != nullptr)
        WriteReference(tags.knownPointRef, object_code::DesignPoint, CalibrationPointKey(info.GetKnownPoint()));
    WriteBool(tags.resected, info.IsResected(), false);
    WriteInt(tags.numResected, info.GetNumResectedMeasurements(), 0);
    WriteMeasure(tags.resectionError, info.GetResectionError(), 0.0, MeasureLinear, kCalibrationPrecision);
    WriteBool(tags.applyOffset, info.GetApplyAntennaHeightOffset(), true);
    WriteMeasure(tags.knownElevation, info.GetKnownElevation(), 0.0, MeasureLinear, kCalibrationPrecision);
    if (positionValid) {
        WriteStartTag(tags.txLlh);
        WritePositionBLH(position);
        WriteEndTag(tags.txLlh);
    }
}

void OstrelXmlElemWriter::WriteZelvioCalibration(const DexZelvioCalibration& calibration)
{
    const CalibrationTags& tags = CalibrationTagNames();
    WriteString(tags.name, calibration.GetName(), tags.empty);
    const int count = calibration.GetTransmitterInfoCount();
    if (count > kMaxCalibrationTransmitters) {
        Report(__FILE__, __LINE__, true,
               jov_text::Format(u"Zelvio calibration %s has %d transmitters, but maximum is %d",
                                calibration.GetName().GetString(), count, kMaxCalibrationTransmitters));
    }
    for (int i = 0; i < count; ++i)
        WriteReference(tags.transmitterInfo, kTransmitterInfoCode, calibration.GetTransmitterInfo(i).get());
}

void OstrelXmlElemWriter::WriteCameraCalibration(const DexCameraCalibration& calibration)
{
    const CalibrationTags& tags = CalibrationTagNames();
    WriteElement(tags.name, calibration.GetName());
    WriteMeasure(tags.focalLength, calibration.GetFocalLength(), MeasureLinear, kCalibrationPrecision);
    WriteInt(tags.distortionModel, calibration.GetDistortionModel());
    for (int i = 0; i < calibration.GetDistortionParamCount(); ++i)
        WriteMeasure(tags.distortionParam, calibration.GetDistortionParam(i), MeasureNumber, kCalibrationPrecision);
    for (int i = 0; i < calibration.GetFiducialMarkCount(); ++i) {
        WriteStartTag(tags.fiducialMark);
        WriteNamedPosition2D(calibration.GetFiducialMark(i));
        WriteEndTag(tags.fiducialMark);
    }
    for (int i = 0; i < calibration.GetRadialDistortionCount(); ++i) {
        const DexPosition2D& distortion = calibration.GetRadialDistortion(i);
        if (!distortion.IsValid())
            continue;
        WriteStartTag(tags.radialDistortion);
        WriteXY(distortion);
        WriteEndTag(tags.radialDistortion);
    }
    const struct {
        const CJovStringW& name;
        int index;
        const char16_t* message;
    } positions[] = {
        {tags.principalPosition, DexCameraCalibration::PrincipalPosition,
         u"Undefined principal position for Camera calibration %s"},
        {tags.resolutionPosition, DexCameraCalibration::ResolutionPosition,
         u"Undefined resolution position for Camera calibration %s"},
    };
    for (const auto& entry : positions) {
        const DexPosition2D& position = calibration.GetPlanePosition(entry.index);
        if (!position.IsValid())
            Report(__FILE__, __LINE__, true, jov_text::Format(entry.message, calibration.GetName().GetString()));
        WriteStartTag(entry.name);
        WriteXY(position);
        WriteEndTag(entry.name);
    }
}

void OstrelXmlElemWriter::WriteTSCameraCalibration(const DexTSCameraCalibration& calibration)
{
    const CalibrationTags& tags = CalibrationTagNames();
    WriteCameraCalibration(calibration);
    WriteStartTag(tags.externalOri);
    WriteExternalOrientation(calibration);
    WriteEndTag(tags.externalOri);
    for (int i = 0; i < DexTSCameraCalibration::CCDCount; ++i)
        WriteMeasure(tags.ccd[i], calibration.GetCCDValue(i), MeasureNumber, kCalibrationPrecision);
}

void OstrelXmlElemWriter::WriteExternalOrientation(const DexExternalOrientation& orientation)
{
    const CalibrationTags& tags = CalibrationTagNames();
    WriteMeasure(tags.x, orientation.GetValue(DexExternalOrientation::X), MeasureLinear, kCalibrationPrecision);
    WriteMeasure(tags.y, orientation.GetValue(DexExternalOrientation::Y), MeasureLinear, kCalibrationPrecision);
    WriteMeasure(tags.z, orientation.GetValue(DexExternalOrientation::Z), MeasureLinear, kCalibrationPrecision);
    WriteMeasure(tags.omega, orientation.GetValue(DexExternalOrientation::Omega), MeasureAngle,
                 kCalibrationPrecision);
    WriteMeasure(tags.phi, orientation.GetValue(DexExternalOrientation::Phi), MeasureAngle, kCalibrationPrecision);
    WriteMeasure(tags.kappa, orientation.GetValue(DexExternalOrientation::Kappa), MeasureAngle,
                 kCalibrationPrecision);
}

void OstrelXmlElemWriter::WriteNamedPosition2D(const DexNamedPosition2D& position)
{
    WriteXY(position);
    WriteElement(CalibrationTagNames().name, position.GetName());
}

} // namespace jov::ie
