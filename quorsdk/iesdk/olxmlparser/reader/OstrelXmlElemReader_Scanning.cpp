// Orientation jobs (image stations of a camera total station) and scanning
// sessions.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelXmlElemReaderListener.h"

#include "fs/jov_path.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IEExternalDataFile.h"
#include "ieObjects/IEOrientationJob.h"
#include "ieObjects/IEScanningSession.h"

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

const char* const kScanningSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_MiscData";

// Type codes of the ids.
constexpr std::int32_t kScanningSessionType = 32;
constexpr std::int32_t kOrientationJobType = 33;

// Point flags and coordinate kind of the stations of scanning records.
constexpr int kScanningStationFlags = 2;
constexpr int kScanningStationKind = 5;

// Names used by the scanning readers. The arrays at the end are read by index, and the same index
// goes to the setter of the record, so their order must follow the constants of the Dex classes.
// If a count grows without a new name here, the code still compiles, but the added entry is an
// empty string.
struct OstrelScanningTags {
    CJovStringW name{u"jov:Name"}, oriSession{u"jov:OriSession"}, stereoPair{u"jov:StereoPair"};
    CJovStringW cameraCalibration{u"jov:CameraCalibration"}, tsSettingInfo{u"jov:TSSettingInfo"};
    CJovStringW oriPoint{u"jov:OriPoint"}, externalOri{u"jov:ExternalOri"}, time{u"jov:Time"};
    CJovStringW vertAngle{u"jov:VertAngle"}, horizAngle{u"jov:HorizAngle"}, position{u"jov:Position"};
    CJovStringW focalLength{u"jov:FocalLength"}, distortionModel{u"jov:DistortionModel"};
    // Spelled so in the format.
    CJovStringW distortionParam{u"jov:DistiortionParam"}, fiducialMark{u"jov:FiducialMark"};
    CJovStringW radialDistortion{u"jov:RadialDistortion"}, principalPosition{u"jov:PrincipalPosition"};
    CJovStringW resolutionPosition{u"jov:ResolutionPosition"};
    CJovStringW imageOrientation{u"jov:ImageOrientation"}, controlPoint{u"jov:OrientationControlPoint"};
    CJovStringW results{u"jov:OrientationResults"}, tsSettings{u"jov:TSSettings"};
    CJovStringW scanningPoint{u"jov:ScanningPoint"}, sourcePath{u"jov:SourcePath"}, width{u"jov:Width"};
    CJovStringW height{u"jov:Height"}, coordinates{u"jov:Coordinates"}, maxError{u"jov:MaxError"};
    CJovStringW standardDeviation{u"jov:StandardDeviation"}, discrepancies{u"jov:Discrepancies"};
    CJovStringW csIdRef{u"csIdRef"};
    // Sessions and points alternate: session 1, point 1, session 2, point 2. Index 2 is thus the
    // second session, not the second point.
    CJovStringW pairTexts[DexStereoPair::TextCount]{CJovStringW(u"jov:Session1"), CJovStringW(u"jov:Point1"),
                                                    CJovStringW(u"jov:Session2"), CJovStringW(u"jov:Point2")};
    CJovStringW pointTexts[DexScanningPoint::TextCount]{
        CJovStringW(u"jov:WideImageName"), CJovStringW(u"jov:TeleImageName"), CJovStringW(u"jov:LayerName"),
        CJovStringW(u"jov:CodeName")};
    CJovStringW ccd[DexTSCameraCalibration::CCDCount]{CJovStringW(u"jov:CCD1X"), CJovStringW(u"jov:CCD1Y"),
                                                      CJovStringW(u"jov:CCD2X"), CJovStringW(u"jov:CCD2Y")};
    CJovStringW stations[DexTSSettingInformation::StationCount]{
        CJovStringW(u"jov:Instrument"), CJovStringW(u"jov:BackSight"), CJovStringW(u"jov:MH")};
    // The three coordinates come before the three angles. ReadExternalOrientation relies on this
    // split when it picks the unit conversion by index.
    CJovStringW orientation[DexExternalOrientation::ValueCount]{
        CJovStringW(u"jov:X"),     CJovStringW(u"jov:Y"),   CJovStringW(u"jov:Z"),
        CJovStringW(u"jov:Omega"), CJovStringW(u"jov:Phi"), CJovStringW(u"jov:Kappa")};
};

const OstrelScanningTags& OstrelScanningTagNames()
{
    // Created on first use and never changed afterwards, so the readers can share one copy by
    // reference.
    static const OstrelScanningTags tags;
    return tags;
}

} // namespace

// Reads the complete job first and hands it to the listener last, so an error in a session or pair
// drops the unfinished job. This is the reverse of ReadScanningSession, which hands its record
// over first.
void OstrelXmlElemReader::ReadOrientationJob(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kScanningSource, __LINE__, CJovStringW(u"Dom element not valid for Orientation job"));
    }
    const OstrelScanningTags& tags = OstrelScanningTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    auto job = std::make_unique<DexOrientationJob>();
    job->SetName(element->GetRequiredChildText(tags.name));
    jov::XmlElement::Ptr child;
    // Sessions and stereo pairs are collected in two passes by tag. How they are mixed in the
    // document therefore does not matter, while the order within each kind is kept.
    jov::XmlElementIterator sessions(element, tags.oriSession);
    while (sessions.Next(child)) {
        auto session = std::make_unique<DexOrientationSession>();
        ReadOrientationSession(*session, child);
        job->AddOriSession(std::move(session));
    }
    jov::XmlElementIterator pairs(element, tags.stereoPair);
    while (pairs.Next(child)) {
        auto pair = std::make_unique<DexStereoPair>();
        ReadStereoPair(*pair, child);
        job->AddStereoPair(std::move(pair));
    }
    // Taken before the call because the listener receives the unique_ptr by reference and may
    // empty it. LinkObject needs the address afterwards.
    DexOrientationJob* record = job.get();
    if (!m_listener->OnOrientationJob(job)) {
        ThrowError(kScanningSource, __LINE__, jov_text::Format(u"Orientation job %s not added", id.GetString()));
    }
    LinkObject(id, record, kOrientationJobType);
}

// Camera calibration and instrument settings are required here, whereas a scanning session may
// lack both. Orientation points may be absent, which leaves the session without any.
void OstrelXmlElemReader::ReadOrientationSession(DexOrientationSession& session, const jov::XmlElement::Ptr& element)
{
    const OstrelScanningTags& tags = OstrelScanningTagNames();
    session.SetName(element->GetRequiredChildText(tags.name));
    // Each part is filled while a local unique_ptr owns it and is attached when complete. If its
    // reader throws, the part is freed and the session never holds a half-read one.
    auto calibration = std::make_unique<DexTSCameraCalibration>();
    ReadTSCameraCalibration(*calibration, element->GetRequiredChild(tags.cameraCalibration));
    session.SetCameraCalibration(std::move(calibration));
    auto settings = std::make_unique<DexTSSettingInformation>();
    ReadTSSettingInformation(*settings, element->GetRequiredChild(tags.tsSettingInfo));
    session.SetTSSettingInfo(std::move(settings));
    jov::XmlElement::Ptr child;
    jov::XmlElementIterator points(element, tags.oriPoint);
    while (points.Next(child)) {
        auto point = std::make_unique<DexOrientationPoint>();
        ReadOrientationPoint(*point, child);
        session.AddOriPoint(std::move(point));
    }
}

// Stores the sessions and points as text and does not look them up, so a pair naming a session
// that the job lacks is still read. All four texts are required.
void OstrelXmlElemReader::ReadStereoPair(DexStereoPair& pair, const jov::XmlElement::Ptr& element) const
{
    const OstrelScanningTags& tags = OstrelScanningTagNames();
    for (int i = 0; i < DexStereoPair::TextCount; ++i) {
        pair.SetText(i, element->GetRequiredChildText(tags.pairTexts[i]));
    }
}

// An orientation point is a scanning point with more data, so ReadScanningPoint fills the shared
// fields from the same element first. External orientation and time are optional, while both
// angles are required.
void OstrelXmlElemReader::ReadOrientationPoint(DexOrientationPoint& point, const jov::XmlElement::Ptr& element) const
{
    const OstrelScanningTags& tags = OstrelScanningTagNames();
    ReadScanningPoint(point, element);
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.externalOri, child)) {
        auto orientation = std::make_unique<DexExternalOrientation>();
        ReadExternalOrientation(*orientation, child);
        point.SetExternalOrientation(std::move(orientation));
    }
    // A missing time leaves the point's time as its constructor set it.
    if (element->FindChild(tags.time, child)) {
        point.SetTime(child->GetTime());
    }
    point.SetAngle(DexOrientationPoint::HorizAngle, ReadRequiredChildMeasure(element, tags.horizAngle, MeasureAngle));
    point.SetAngle(DexOrientationPoint::VertAngle, ReadRequiredChildMeasure(element, tags.vertAngle, MeasureAngle));
}

// Serves plain scanning points and, through ReadOrientationPoint, orientation points. A required
// element missing here therefore stops the reading of both record types.
void OstrelXmlElemReader::ReadScanningPoint(DexScanningPoint& point, const jov::XmlElement::Ptr& element) const
{
    const OstrelScanningTags& tags = OstrelScanningTagNames();
    point.SetName(element->GetRequiredChildText(tags.name));
    DexPosition3D position;
    ReadPosition3D(position, element->GetRequiredChild(tags.position));
    point.SetPosition(position);
    // The image, layer and code names must all be present as elements.
    for (int i = 0; i < DexScanningPoint::TextCount; ++i) {
        point.SetText(i, element->GetRequiredChildText(tags.pointTexts[i]));
    }
}

// Fills six values from direct children of the element. It is used for the orientation of a point
// and, through the base class, for that of a total station camera.
void OstrelXmlElemReader::ReadExternalOrientation(DexExternalOrientation& orientation,
                                                  const jov::XmlElement::Ptr& element) const
{
    const OstrelScanningTags& tags = OstrelScanningTagNames();
    for (int i = 0; i < DexExternalOrientation::ValueCount; ++i) {
        // Indexes below Omega are coordinates and are converted as lengths; Omega and those after
        // it are converted as angles. X at index 0 is thus a length and Kappa, the last one, an
        // angle. A value inserted on the wrong side of Omega would get the wrong conversion.
        const int kind = i < DexExternalOrientation::Omega ? MeasureLength : MeasureAngle;
        orientation.SetValue(i, ReadRequiredChildMeasure(element, tags.orientation[i], kind));
    }
}

// Distortion parameters are taken as written; the lengths are converted.
void OstrelXmlElemReader::ReadCameraCalibration(DexCameraCalibration& calibration,
                                                const jov::XmlElement::Ptr& element) const
{
    const OstrelScanningTags& tags = OstrelScanningTagNames();
    calibration.SetName(element->GetRequiredChildText(tags.name));
    calibration.SetFocalLength(ReadRequiredChildMeasure(element, tags.focalLength, MeasureLength));
    calibration.SetDistortionModel(element->GetRequiredChildInt(tags.distortionModel));
    jov::XmlElement::Ptr child;
    jov::XmlElementIterator parameters(element, tags.distortionParam);
    while (parameters.Next(child)) {
        // The value is the text of the repeated element itself, so it is read with ReadMeasure and
        // not from a named child. Parameters are kept in document order.
        calibration.AddDistortionParam(ReadMeasure(child, MeasurePlain));
    }
    // Fiducial marks and radial distortions may be missing, which gives empty lists. The two
    // positions further down are required.
    jov::XmlElementIterator marks(element, tags.fiducialMark);
    while (marks.Next(child)) {
        DexNamedPosition2D mark;
        ReadNamedPosition2D(mark, child);
        calibration.AddFiducialMark(mark);
    }
    jov::XmlElementIterator distortions(element, tags.radialDistortion);
    while (distortions.Next(child)) {
        DexPosition2D distortion;
        ReadPosition2D(distortion, child);
        calibration.AddRadialDistortion(distortion);
    }
    DexPosition2D position;
    ReadPosition2D(position, element->GetRequiredChild(tags.principalPosition));
    // The principal position is stored before the same variable is filled again for the
    // resolution. Moving both setter calls to the end would store the resolution twice.
    calibration.SetPlanePosition(DexCameraCalibration::PrincipalPosition, position);
    ReadPosition2D(position, element->GetRequiredChild(tags.resolutionPosition));
    calibration.SetPlanePosition(DexCameraCalibration::ResolutionPosition, position);
}

// The calibration is passed on under two of its base classes: as a camera calibration and as an
// external orientation. The first is read from this element, the second from its required external
// orientation child.
void OstrelXmlElemReader::ReadTSCameraCalibration(DexTSCameraCalibration& calibration,
                                                  const jov::XmlElement::Ptr& element) const
{
    const OstrelScanningTags& tags = OstrelScanningTagNames();
    ReadCameraCalibration(calibration, element);
    ReadExternalOrientation(calibration, element->GetRequiredChild(tags.externalOri));
    for (int i = 0; i < DexTSCameraCalibration::CCDCount; ++i) {
        // The CCD values are taken as written, without unit conversion, so they do not follow the
        // document's length unit.
        calibration.SetCCDValue(i, ReadRequiredChildMeasure(element, tags.ccd[i], MeasurePlain));
    }
}

// Shared by orientation sessions and scanning sessions. Instrument, back sight and MH are all
// required, so a settings element that lacks one of them fails as a whole.
void OstrelXmlElemReader::ReadTSSettingInformation(DexTSSettingInformation& settings,
                                                   const jov::XmlElement::Ptr& element) const
{
    const OstrelScanningTags& tags = OstrelScanningTagNames();
    for (int i = 0; i < DexTSSettingInformation::StationCount; ++i) {
        // A new station is made in each round, so nothing read for the instrument can carry over
        // into the back sight.
        DexStation station(kScanningStationFlags, kScanningStationKind);
        ReadStation(station, element->GetRequiredChild(tags.stations[i]), false);
        settings.SetStation(i, station);
    }
}

// Coordinates come from the element by way of the base class, the name from a required child.
// Fiducial marks, image coordinates and discrepancies all use this form.
void OstrelXmlElemReader::ReadNamedPosition2D(DexNamedPosition2D& position, const jov::XmlElement::Ptr& element) const
{
    ReadPosition2D(position, element);
    position.SetName(element->GetRequiredChildText(OstrelScanningTagNames().name));
}

// The listener holds the session while it is filled: a failure leaves it
// there as far as it was read.
void OstrelXmlElemReader::ReadScanningSession(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kScanningSource, __LINE__, CJovStringW(u"Dom element not valid for Scanning session"));
    }
    const OstrelScanningTags& tags = OstrelScanningTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    // The coordinate system reference is optional. The session is offered to the listener together
    // with this text, which is empty when the attribute is missing.
    const CJovStringW system = element->GetAttribute(tags.csIdRef, CJovStringW());
    auto created = std::make_unique<DexScanningSession>();
    // The listener takes over the ownership, and the rest of the method works through this
    // pointer. The session must therefore stay alive with the listener until the method returns.
    DexScanningSession* session = created.get();
    if (!m_listener->OnScanningSession(created, system)) {
        ThrowError(kScanningSource, __LINE__, jov_text::Format(u"Scanning session %s not added", id.GetString()));
    }
    // The id is linked before the content is read. Even the required name comes later, so a
    // session without one is already registered when the error is raised.
    LinkObject(id, session, kScanningSessionType);
    session->SetName(element->GetRequiredChildText(tags.name));
    jov::XmlElement::Ptr child;
    // Image orientation, results, camera calibration and settings are each optional. An absent one
    // is simply not set, but one that is present must be complete, since its reader throws on a
    // missing required child.
    if (element->FindChild(tags.imageOrientation, child)) {
        auto orientation = std::make_unique<DexImageOrientation>();
        ReadImageOrientation(*orientation, child);
        session->SetImageOrientation(std::move(orientation));
    }
    jov::XmlElementIterator controlPoints(element, tags.controlPoint);
    while (controlPoints.Next(child)) {
        // Control points use the same flags and kind as the stations in the settings, so both are
        // read under the same rules.
        DexStation station(kScanningStationFlags, kScanningStationKind);
        ReadStation(station, child, false);
        session->AddOrientationControlPoint(station);
    }
    if (element->FindChild(tags.results, child)) {
        auto results = std::make_unique<DexOrientationCalculationResults>();
        ReadOrientationResults(*results, child);
        session->SetOrientationResults(std::move(results));
    }
    if (element->FindChild(tags.cameraCalibration, child)) {
        // This is the plain camera calibration, although the tag is the same as in an orientation
        // session. External orientation and CCD values are not read here.
        auto calibration = std::make_unique<DexCameraCalibration>();
        ReadCameraCalibration(*calibration, child);
        session->SetCameraCalibration(std::move(calibration));
    }
    if (element->FindChild(tags.tsSettings, child)) {
        auto settings = std::make_unique<DexTSSettingInformation>();
        ReadTSSettingInformation(*settings, child);
        session->SetTSSettings(std::move(settings));
    }
    jov::XmlElementIterator points(element, tags.scanningPoint);
    while (points.Next(child)) {
        auto point = std::make_unique<DexScanningPoint>();
        ReadScanningPoint(*point, child);
        // Points are added one by one to the session the listener already holds. If the third
        // point fails, the first two remain in it.
        session->AddScanningPoint(std::move(point));
    }
}

// A source path that starts with the document's file name lies in the
// document's data folder: it becomes that folder beside the document. A name
// leading out of the document's folder is not used.
void OstrelXmlElemReader::ReadImageOrientation(DexImageOrientation& orientation,
                                               const jov::XmlElement::Ptr& element) const
{
    const OstrelScanningTags& tags = OstrelScanningTagNames();
    orientation.SetName(element->GetRequiredChildText(tags.name));
    const CJovStringW source = element->GetRequiredChildText(tags.sourcePath);
    const CJovStringW documentName = jov::fs::getFileName(GetDocumentPath());
    // Compares as many leading characters of the source as the document name has. For a document
    // named "site.xml", the first eight characters decide: "site.xml_files/a.jpg" matches and
    // "photos/a.jpg" does not.
    if (source.Left(documentName.GetLength()).Compare(documentName) == 0) {
        DexExternalDataFile file;
        if (file.SetFileFromPath(GetDocumentPath(), source)) {
            // What is stored is the folder that holds the image, without a trailing separator, and
            // not the path of the image itself.
            orientation.SetSourcePath(jov::fs::getFolderWithoutSeparator(file.GetFileName()));
        } else {
            // A rejected path is a warning and not an error: the source path stays unset, while
            // size and coordinates are still read.
            Report(kScanningSource, __LINE__, severityWarning,
                   jov_text::Format(u"Image file %s is outside the document's folder and is not used",
                                    source.GetString()));
        }
    } else {
        // Any other path is kept exactly as the document gives it, without resolving it against
        // the document's folder.
        orientation.SetSourcePath(source);
    }
    orientation.SetSize(element->GetRequiredChildInt(tags.width), element->GetRequiredChildInt(tags.height));
    jov::XmlElement::Ptr child;
    jov::XmlElementIterator coordinates(element, tags.coordinates);
    while (coordinates.Next(child)) {
        DexNamedPosition2D coordinate;
        ReadNamedPosition2D(coordinate, child);
        orientation.AddCoordinate(coordinate);
    }
}

// Maximum error and standard deviation are required, while the list of discrepancies may be empty.
// The results are plain 2D positions stored under the constant that names them.
void OstrelXmlElemReader::ReadOrientationResults(DexOrientationCalculationResults& results,
                                                 const jov::XmlElement::Ptr& element) const
{
    const OstrelScanningTags& tags = OstrelScanningTagNames();
    DexPosition2D value;
    // The same local variable serves both values, so each result is stored right after it is read
    // and before the next read overwrites it.
    ReadPosition2D(value, element->GetRequiredChild(tags.maxError));
    results.SetValue(DexOrientationCalculationResults::MaxError, value);
    ReadPosition2D(value, element->GetRequiredChild(tags.standardDeviation));
    results.SetValue(DexOrientationCalculationResults::StandardDeviation, value);
    jov::XmlElement::Ptr child;
    jov::XmlElementIterator discrepancies(element, tags.discrepancies);
    while (discrepancies.Next(child)) {
        DexNamedPosition2D discrepancy;
        ReadNamedPosition2D(discrepancy, child);
        results.AddDiscrepancy(discrepancy);
    }
}

} // namespace jov::ie
