// Scanning sessions and photogrammetric orientation jobs.

#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IECoords.h"
#include "ieObjects/IEExternalDataFile.h"
#include "ieObjects/IEOrientationJob.h"
#include "ieObjects/IEScanningSession.h"

#include "fs/jov_path.h"

using jov_text::CJovStringW;

namespace jov::ie {

namespace {

constexpr std::uint16_t kScanningPrecision = 6;

struct ScanningTags {
    CJovStringW name{u"jov:Name"}, imageOrientation{u"jov:ImageOrientation"};
    CJovStringW controlPoint{u"jov:OrientationControlPoint"}, results{u"jov:OrientationResults"};
    CJovStringW cameraCalibration{u"jov:CameraCalibration"}, tsSettings{u"jov:TSSettings"};
    CJovStringW scanningPoint{u"jov:ScanningPoint"}, sourcePath{u"jov:SourcePath"}, width{u"jov:Width"};
    CJovStringW height{u"jov:Height"}, coordinates{u"jov:Coordinates"}, maxError{u"jov:MaxError"};
    CJovStringW standardDeviation{u"jov:StandardDeviation"}, discrepancies{u"jov:Discrepancies"};
    CJovStringW position{u"jov:Position"};
    CJovStringW texts[DexScanningPoint::TextCount]{CJovStringW(u"jov:WideImageName"),
                                                   CJovStringW(u"jov:TeleImageName"), CJovStringW(u"jov:LayerName"),
                                                   CJovStringW(u"jov:CodeName")};
    CJovStringW stations[DexTSSettingInformation::StationCount]{
        CJovStringW(u"jov:Instrument"), CJovStringW(u"jov:BackSight"), CJovStringW(u"jov:MH")};
    CJovStringW oriSession{u"jov:OriSession"}, stereoPair{u"jov:StereoPair"}, tsSettingInfo{u"jov:TSSettingInfo"};
    CJovStringW oriPoint{u"jov:OriPoint"}, externalOri{u"jov:ExternalOri"}, time{u"jov:Time"};
    CJovStringW horizAngle{u"jov:HorizAngle"}, vertAngle{u"jov:VertAngle"};
    CJovStringW pairTexts[DexStereoPair::TextCount]{CJovStringW(u"jov:Session1"), CJovStringW(u"jov:Point1"),
                                                    CJovStringW(u"jov:Session2"), CJovStringW(u"jov:Point2")};
    CJovStringW empty;
};

const ScanningTags& ScanningTagNames()
{
    static const ScanningTags tags;
    return tags;
}

} // namespace

void OstrelXmlElemWriter::WriteScanningSession(const DexScanningSession& session)
{
    const ScanningTags& tags = ScanningTagNames();
    WriteElement(tags.name, session.GetName());
    if (const DexImageOrientation* orientation = session.GetImageOrientation()) {
        WriteStartTag(tags.imageOrientation);
        WriteImageOrientation(*orientation);
        WriteEndTag(tags.imageOrientation);
    }
    for (int i = 0; i < session.GetOrientationControlPointCount(); ++i) {
        const DexStation& point = session.GetOrientationControlPoint(i);
        WriteStationStartTag(tags.controlPoint, point, tags.empty, 0.0);
        WriteStation(point, true);
        WriteEndTag(tags.controlPoint);
    }
    if (const DexOrientationCalculationResults* results = session.GetOrientationResults()) {
        WriteStartTag(tags.results);
        WriteOrientationResults(*results);
        WriteEndTag(tags.results);
    }
    if (const DexCameraCalibration* calibration = session.GetCameraCalibration()) {
        WriteStartTag(tags.cameraCalibration);
        WriteCameraCalibration(*calibration);
        WriteEndTag(tags.cameraCalibration);
    }
    if (const DexTSSettingInformation* settings = session.GetTSSettings()) {
        WriteStartTag(tags.tsSettings);
        WriteTSSettingInformation(*settings);
        WriteEndTag(tags.tsSettings);
    }
    for (int i = 0; i < session.GetScanningPointCount(); ++i) {
        const DexScanningPoint* point = session.GetScanningPoint(i);
        if (point == nullptr)
            continue;
        WriteStartTag(tags.scanningPoint);
        WriteScanningPoint(*point);
        WriteEndTag(tags.scanningPoint);
    }
}

void OstrelXmlElemWriter::WriteImageOrientation(const DexImageOrientation& orientation)
{
    const ScanningTags& tags = ScanningTagNames();
    WriteElement(tags.name, orientation.GetName());

    // The image lies in the orientation's folder under the orientation's
    // name. A package stores it itself; a plain file gets a copy beside it.
    // An image that cannot be placed is reported by the file record and
    // leaves the path empty.
    DexExternalDataFile image;
    image.SetFileName(jov::fs::includeTrailingBackslash(orientation.GetSourcePath()) + orientation.GetName());
    if (IsWritingPackage())
        image.MarkWritten();
    CJovStringW path;
    image.GetResolvedPath(GetFileName(), path);
    WriteElement(tags.sourcePath, path);

    std::int32_t width = 0;
    std::int32_t height = 0;
    orientation.GetSize(width, height);
    WriteInt(tags.width, width);
    WriteInt(tags.height, height);
    for (int i = 0; i < orientation.GetCoordinateCount(); ++i) {
        WriteStartTag(tags.coordinates);
        WriteNamedPosition2D(orientation.GetCoordinate(i));
        WriteEndTag(tags.coordinates);
    }
}

void OstrelXmlElemWriter::WriteOrientationResults(const DexOrientationCalculationResults& results)
{
    const ScanningTags& tags = ScanningTagNames();
    WriteStartTag(tags.maxError);
    WriteXY(results.GetValue(DexOrientationCalculationResults::MaxError));
    WriteEndTag(tags.maxError);
    WriteStartTag(tags.standardDeviation);
    WriteXY(results.GetValue(DexOrientationCalculationResults::StandardDeviation));
    WriteEndTag(tags.standardDeviation);
    for (int i = 0; i < results.GetDiscrepancyCount(); ++i) {
        WriteStartTag(tags.discrepancies);
        WriteNamedPosition2D(results.GetDiscrepancy(i));
        WriteEndTag(tags.discrepancies);
    }
}

void OstrelXmlElemWriter::WriteScanningPoint(const DexScanningPoint& point)
{
    const ScanningTags& tags = ScanningTagNames();
    WriteElement(tags.name, point.GetName());
    if (!point.GetPosition().IsValid()) {
        Report(__FILE__, __LINE__, true,
               jov_text::Format(u"Undefined position for Scanning point %s", point.GetName().GetString()));
    }
    WriteStartTag(tags.position);
    WritePosition3D(point.GetPosition());
    WriteEndTag(tags.position);
    for (int i = 0; i < DexScanningPoint::TextCount; ++i)
        WriteElement(tags.texts[i], point.GetText(i));
}

void OstrelXmlElemWriter::WriteTSSettingInformation(const DexTSSettingInformation& settings)
{
    const ScanningTags& tags = ScanningTagNames();
    for (int i = 0; i < DexTSSettingInformation::StationCount; ++i) {
        const DexStation& station = settings.GetStation(i);
        WriteStationStartTag(tags.stations[i], station, tags.empty, 0.0);
        WriteStation(station, true);
        WriteEndTag(tags.stations[i]);
    }
}

void OstrelXmlElemWriter::WriteOrientationJob(const DexOrientationJob& job)
{
    const ScanningTags& tags = ScanningTagNames();
    WriteElement(tags.name, job.GetName());
    for (int i = 0; i < job.GetOriSessionCount(); ++i) {
        const DexOrientationSession* session = job.GetOriSession(i);
        if (session == nullptr)
            continue;
        WriteStartTag(tags.oriSession);
        WriteOrientationSession(*session);
        WriteEndTag(tags.oriSession);
    }
    for (int i = 0; i < job.GetStereoPairCount(); ++i) {
        const DexStereoPair* pair = job.GetStereoPair(i);
        if (pair == nullptr)
            continue;
        WriteStartTag(tags.stereoPair);
        WriteStereoPair(*pair);
        WriteEndTag(tags.stereoPair);
    }
}

void OstrelXmlElemWriter::WriteOrientationSession(const DexOrientationSession& session)
{
    const ScanningTags& tags = ScanningTagNames();
    WriteElement(tags.name, session.GetName());
    if (const DexTSCameraCalibration* calibration = session.GetCameraCalibration()) {
        WriteStartTag(tags.cameraCalibration);
        WriteTSCameraCalibration(*calibration);
        WriteEndTag(tags.cameraCalibration);
    }
    if (const DexTSSettingInformation* settings = session.GetTSSettingInfo()) {
        WriteStartTag(tags.tsSettingInfo);
        WriteTSSettingInformation(*settings);
        WriteEndTag(tags.tsSettingInfo);
    }
    for (int i = 0; i < session.GetOriPointCount(); ++i) {
        const DexOrientationPoint* point = session.GetOriPoint(i);
        if (point == nullptr)
            continue;
        WriteStartTag(tags.oriPoint);
        WriteOrientationPoint(*point);
        WriteEndTag(tags.oriPoint);
    }
}

void OstrelXmlElemWriter::WriteOrientationPoint(const DexOrientationPoint& point)
{
    const ScanningTags& tags = ScanningTagNames();
    WriteScanningPoint(point);
    if (const DexExternalOrientation* orientation = point.GetExternalOrientation()) {
        WriteStartTag(tags.externalOri);
        WriteExternalOrientation(*orientation);
        WriteEndTag(tags.externalOri);
    }
    if (point.GetTime().GetTime() > 0)
        WriteTime(tags.time, point.GetTime());
    WriteMeasure(tags.horizAngle, point.GetAngle(DexOrientationPoint::HorizAngle), MeasureAngle, kScanningPrecision);
    WriteMeasure(tags.vertAngle, point.GetAngle(DexOrientationPoint::VertAngle), MeasureAngle, kScanningPrecision);
}

void OstrelXmlElemWriter::WriteStereoPair(const DexStereoPair& pair)
{
    const ScanningTags& tags = ScanningTagNames();
    for (int i = 0; i < DexStereoPair::TextCount; ++i)
        WriteElement(tags.pairTexts[i], pair.GetText(i));
}

} // namespace jov::ie
