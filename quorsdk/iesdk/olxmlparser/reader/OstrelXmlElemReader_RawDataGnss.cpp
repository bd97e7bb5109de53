// GNSS observations a field controller records: base stations, measured
// positions and offset points placed from named reference points.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelReaderWords.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IECoords.h"
#include "ieObjects/IEGpsOffset.h"
#include "ieObjects/IEGpsRawData.h"
#include "ieObjects/IETSRawData.h"

#include <memory>

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

// Goes with `__LINE__` to ThrowError and Report, and to the solution word lookup, as the place a
// message comes from. The doubled backslashes are escapes for single ones.
const char* const kRawDataGnssSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_RawDataGnss";

// These kinds go to the listener's CreateRawData, and each is paired with one record class in the
// readers below. The listener has to answer with that class or the read is refused: 78, for
// example, must yield a DexAzimuthDistanceGpsOffset.
constexpr std::int32_t kGnssAzimuthDistanceKind = 78;
constexpr std::int32_t kGnssPtlKind = 79;
constexpr std::int32_t kGnssTwoDistancesKind = 80;
constexpr std::int32_t kGnssBaseStationKind = 81;
constexpr std::int32_t kGnssPositionKind = 82;
// Request kind of a position's base station.
constexpr std::int32_t kGnssBaseStationRequest = 82;
// Point flags and coordinate kind of a plane station.
constexpr int kGnssPlaneStationFlags = 2;
constexpr int kGnssPlaneStationKind = 5;

// Maps the file's solution words to numeric codes. The codes have gaps, so a word's position in
// the table is not its code: `swing_fixed` is the sixth row and also code 6, but `ppp_convergence`
// follows it with 15.
constexpr detail::OstrelReaderWord kSolutionTypeWords[] = {
    {u"no_solution", 0},
    {u"standalone", 1},
    {u"code_diff", 2},
    {u"phase_diff_float", 3},
    {u"phase_diff_fixed", 4},
    {u"swing_fixed", 6},
    {u"ppp_convergence", 15},
    {u"ppp_float", 16},
    {u"ppp_fixed", 17},
    {u"standalone_hp", 65},
    {u"code_diff_hp", 66},
    {u"phase_diff_float_hp", 67},
    {u"phase_diff_float_zelvio", 131},
    {u"phase_diff_fixed_zelvio", 132},
    {u"user_input", 133},
};

// Holds three sorts of text: names with the `jov:` prefix are child elements, `measIdRef` and
// `idRef` are attributes, and `gps`, `ts` and `no_solution` are values that element text is
// compared with or falls back to.
struct OstrelGnssTags {
    CJovStringW measIdRef{u"measIdRef"}, idRef{u"idRef"}, antennaHeight{u"jov:AntennaHeight"}, depth{u"jov:Depth"};
    CJovStringW time{u"jov:Time"}, planeStation{u"jov:PlaneStation"}, coordinates{u"jov:Coordinates"};
    CJovStringW virtualStationId{u"jov:VirtualStationId"}, physicalStationId{u"jov:PhysicalStationId"};
    CJovStringW ntrip{u"jov:NtripMountpointInfo"}, address{u"jov:Address"}, port{u"jov:Port"}, name{u"jov:Name"};
    CJovStringW referencePoint{u"jov:ReferencePoint"}, referencePoint1{u"jov:ReferencePoint1"};
    CJovStringW referencePoint2{u"jov:ReferencePoint2"}, isRight{u"jov:IsRight"}, tsData{u"jov:TSData"};
    CJovStringW baseStation{u"jov:BaseStation"}, typeRawData{u"jov:TypeRawData"}, cv{u"jov:CV"};
    CJovStringW cvNeu{u"jov:CVNeu"}, dop{u"jov:Dop"}, xyzCoords{u"jov:XYZCoords"}, wacCoords{u"jov:WACCoords"};
    CJovStringW dxyzCoords{u"jov:DXYZCoords"}, typeSolution{u"jov:TypeSolution"};
    CJovStringW observationDuration{u"jov:ObservationDuration"}, numberOfEpochs{u"jov:NumberOfEpochs"};
    CJovStringW rtkReset{u"jov:RTKReset"}, isPPVector{u"jov:IsPPVector"}, tilt{u"jov:Tilt"};
    CJovStringW xx{u"jov:XX"}, xy{u"jov:XY"}, xz{u"jov:XZ"}, yy{u"jov:YY"}, yz{u"jov:YZ"}, zz{u"jov:ZZ"};
    CJovStringW hDop{u"jov:HDop"}, vDop{u"jov:VDop"}, tDop{u"jov:TDop"};
    CJovStringW tiltX{u"jov:TiltX"}, tiltY{u"jov:TiltY"}, heading{u"jov:Heading"};
    CJovStringW sigmaTiltX{u"jov:SigmaTiltX"}, sigmaTiltY{u"jov:SigmaTiltY"}, sigmaHeading{u"jov:SigmaHeading"};
    CJovStringW magnitude{u"jov:Magnitude"}, gps{u"gps"}, ts{u"ts"}, noSolution{u"no_solution"};
    // Satellite counts in the order of the position's systems.
    CJovStringW satellites[DexGpsPosition::SystemCount] = {u"jov:GPSSats",  u"jov:GLONASSSats", u"jov:GalileoSats",
                                                           u"jov:BeiDouSats", u"jov:SBASSats",    u"jov:QZSSSats"};
};

const OstrelGnssTags& OstrelGnssTagNames()
{
    // Built on the first call and shared from then on, so the strings are not constructed again
    // for each element. The returned reference stays valid until program exit, which lets readers
    // keep references to single tags.
    static const OstrelGnssTags tags;
    return tags;
}

// Callers use the element straight after this check, so they depend on ThrowError not returning.
// The line number reported is the one in this helper for every caller; `text` is what tells the
// callers apart.
void OstrelRequireGnssElement(const jov::XmlElement::Ptr& element, const char16_t* text)
{
    if (!element) {
        OstrelXmlReader::ThrowError(kRawDataGnssSource, __LINE__, CJovStringW(text));
    }
}

} // namespace

// Turns a word into its code through the table, so `phase_diff_fixed` gives 4. SolutionNone and
// the message are handed to the lookup for words outside the table.
int OstrelXmlElemReader::ParseSolutionType(const CJovStringW& word)
{
    return detail::OstrelReaderCodeOf(kSolutionTypeWords, word, kRawDataGnssSource, u"Unknown solution type (%s)",
                                      DexGpsPosition::SolutionNone, true);
}

// The record the listener makes for the kind, of the class the kind names;
// `refusal` takes the id.
template <class Record>
static Record* OstrelCreateGnssRecord(OstrelXmlElemReader::IReaderListener& listener, std::int32_t kind,
                                      const CJovStringW& id, const CJovStringW& session, const char16_t* refusal)
{
    // The listener supplies the object and nothing here deletes it; the readers only fill it
    // through the returned pointer.
    IDexRawDataInterface* created = listener.CreateRawData(kind, id, session, 0);
    // A null answer and an object of another class both end as a null `record`, so one check
    // refuses both. The cast must be dynamic because the listener returns only the base interface.
    auto* record = created == nullptr ? nullptr : dynamic_cast<Record*>(created);
    if (record == nullptr) {
        OstrelXmlReader::ThrowError(kRawDataGnssSource, __LINE__, jov_text::Format(refusal, id.GetString()));
    }
    return record;
}

// Reads the part that base stations, offsets and positions have in common. Their content readers
// call it first and then add their own fields.
void OstrelXmlElemReader::ReadGpsRawPoint(IDexGpsRawDataInterface& record, const jov::XmlElement::Ptr& element)
{
    OstrelRequireGnssElement(element, u"Element not valid for GNSS base position");
    const OstrelGnssTags& tags = OstrelGnssTagNames();
    ReadDesignPointContent(record, element);
    // Both measures are required and are read into locals, so the time, plane station, height and
    // depth are set only after these two reads have succeeded. The design point content is already
    // in the record by then.
    const double antennaHeight = ReadRequiredChildMeasure(element, tags.antennaHeight, MeasureLength);
    const double depth = ReadRequiredChildMeasure(element, tags.depth, MeasureLength);
    CTime time;
    // Without a time element SetTime is not called, and the record keeps the time it had.
    if (element->TryGetChildTime(tags.time, time)) {
        record.SetTime(time);
    }
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.planeStation, child)) {
        // The station is filled while still held locally and then moved into the record, so an
        // exception in ReadStation frees it and leaves the record's plane station alone.
        auto station = std::make_unique<DexStation>(kGnssPlaneStationFlags, kGnssPlaneStationKind);
        ReadStation(*station, child, false);
        record.SetPlaneStation(std::move(station));
    }
    record.SetAntennaHeight(antennaHeight);
    record.SetDepth(depth);
}

// Adds coordinates, station ids and the Ntrip mountpoint to the common point part. Coordinates and
// mountpoint are optional, and their setters are not called when the element is absent.
void OstrelXmlElemReader::ReadGpsBaseStationContent(DexGpsBaseStation& station, const jov::XmlElement::Ptr& element)
{
    OstrelRequireGnssElement(element, u"Element not valid for GNSS raw base station");
    const OstrelGnssTags& tags = OstrelGnssTagNames();
    ReadGpsRawPoint(station, element);
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.coordinates, child)) {
        auto coordinates = std::make_unique<DexPosition3D>();
        ReadPosition3D(*coordinates, child);
        station.SetCoordinates(std::move(coordinates));
    }
    // A missing id becomes 0, and both are set in one call: with only a physical id of 12, the
    // station gets 0 and 12.
    station.SetStationIds(element->GetChildInt(tags.virtualStationId, 0),
                          element->GetChildInt(tags.physicalStationId, 0));
    // The element may be absent, but once present it must have address, port and name. The setter
    // runs only after all three have been read, so the station never gets part of them.
    if (element->FindChild(tags.ntrip, child)) {
        const CJovStringW address = child->GetRequiredChildText(tags.address);
        const int port = child->GetRequiredChildInt(tags.port);
        station.SetNtripMountpointInfo(address, port, child->GetRequiredChildText(tags.name));
    }
}

// Reads the common point part and the optional total station data. Reference points are not
// handled here; the readers of the separate offset kinds set them after this returns.
void OstrelXmlElemReader::ReadGpsOffsetContent(DexGpsOffset& offset, const jov::XmlElement::Ptr& element)
{
    OstrelRequireGnssElement(element, u"Element not valid for GNSS raw offset");
    ReadGpsRawPoint(offset, element);
    jov::XmlElement::Ptr child;
    if (element->FindChild(OstrelGnssTagNames().tsData, child)) {
        // Data the offset already holds is read into rather than replaced; an empty one is set
        // only when there is none.
        if (offset.GetTSData() == nullptr) {
            offset.SetTSData(DexTSRawData(0));
        }
        // The pointer is fetched again after the set because it is dereferenced below.
        if (offset.GetTSData() == nullptr) {
            ThrowError(kRawDataGnssSource, __LINE__, CJovStringW(u"TS Raw data invalid for GpsOffset"));
        }
        ReadTsRawData(*offset.GetTSData(), child, false);
    }
}

// A covariance matrix is symmetric, so six values describe the whole 3 by 3 matrix: XY also stands
// for YX. All six are required. The same layout serves both matrices of a position.
void OstrelXmlElemReader::ReadCoordCovMatrix(DexGpsCoordCovMatrix& matrix, const jov::XmlElement::Ptr& element) const
{
    OstrelRequireGnssElement(element, u"Element not valid for GNSS coord cov matrix");
    const OstrelGnssTags& tags = OstrelGnssTagNames();
    matrix.XX = ReadRequiredChildMeasure(element, tags.xx, MeasurePlain);
    matrix.XY = ReadRequiredChildMeasure(element, tags.xy, MeasurePlain);
    matrix.XZ = ReadRequiredChildMeasure(element, tags.xz, MeasurePlain);
    matrix.YY = ReadRequiredChildMeasure(element, tags.yy, MeasurePlain);
    matrix.YZ = ReadRequiredChildMeasure(element, tags.yz, MeasurePlain);
    matrix.ZZ = ReadRequiredChildMeasure(element, tags.zz, MeasurePlain);
}

// Fills the caller's object with three required values. An error part way through leaves only that
// object incomplete, since the caller hands it to the position afterwards.
void OstrelXmlElemReader::ReadGpsDop(DexGpsDop& dop, const jov::XmlElement::Ptr& element) const
{
    OstrelRequireGnssElement(element, u"Element not valid for GNSS dop");
    const OstrelGnssTags& tags = OstrelGnssTagNames();
    dop.HDop = ReadRequiredChildMeasure(element, tags.hDop, MeasurePlain);
    dop.VDop = ReadRequiredChildMeasure(element, tags.vDop, MeasurePlain);
    dop.TDop = ReadRequiredChildMeasure(element, tags.tDop, MeasurePlain);
}

// Reads the common point part first, then the fields of a measured position. Most of these are
// optional: some fall back to a default, while others leave their setter uncalled.
void OstrelXmlElemReader::ReadGpsPositionContent(DexGpsPosition& position, const jov::XmlElement::Ptr& element)
{
    OstrelRequireGnssElement(element, u"Element not valid for GNSS raw position");
    const OstrelGnssTags& tags = OstrelGnssTagNames();
    ReadGpsRawPoint(position, element);
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.baseStation, child)) {
        // The base station is known only by id here, so a pending reference is registered instead
        // of looking the station up. The request number equals the position kind, 82, but it goes
        // to AddPendingReference and not to CreateRawData.
        AddPendingReference(&position, kGnssBaseStationRequest, child->GetRequiredAttribute(tags.idRef), 0);
    }
    // A missing type counts as `gps`. Case is ignored, so `TS` selects the total station kind. An
    // unknown word such as `abc` gives a warning and reading goes on with the GNSS kind, because
    // `gnss` stays true.
    const CJovStringW rawType = element->GetChildText(tags.typeRawData, tags.gps);
    bool gnss = true;
    if (rawType.CompareNoCase(tags.ts) == 0) {
        gnss = false;
    } else if (rawType.CompareNoCase(tags.gps) != 0) {
        Report(kRawDataGnssSource, __LINE__, severityWarning,
               jov_text::Format(u"Unknown raw data type (%s)", rawType.GetString()));
    }
    position.SetTypeRawData(gnss ? IDexRawDataInterface::KindGnss : IDexRawDataInterface::KindTotalStation);
    if (element->FindChild(tags.cv, child)) {
        // Read into a local first, so the position receives the matrix only when all six values
        // were found.
        DexGpsCoordCovMatrix matrix;
        ReadCoordCovMatrix(matrix, child);
        position.SetCV(matrix);
    }
    if (element->FindChild(tags.cvNeu, child)) {
        DexGpsCoordCovMatrix matrix;
        ReadCoordCovMatrix(matrix, child);
        position.SetCVNeu(matrix);
    }
    if (element->FindChild(tags.dop, child)) {
        DexGpsDop dop;
        ReadGpsDop(dop, child);
        position.SetDop(dop);
    }
    // Pairs each tag with the setter for its coordinates, so the three optional sets share one
    // loop. The tags are references into the static tag names, which outlive this table.
    const struct {
        const CJovStringW& tag;
        void (DexGpsPosition::*setter)(std::unique_ptr<DexPosition3D>);
    } coordinates[] = {
        {tags.xyzCoords, &DexGpsPosition::SetXYZCoords},
        {tags.wacCoords, &DexGpsPosition::SetWACCoords},
        {tags.dxyzCoords, &DexGpsPosition::SetDXYZCoords},
    };
    for (const auto& entry : coordinates) {
        if (element->FindChild(entry.tag, child)) {
            // A new object is made for each element found, because the setter takes ownership of
            // it.
            auto read = std::make_unique<DexPosition3D>();
            ReadPosition3D(*read, child);
            (position.*entry.setter)(std::move(read));
        }
    }
    // A missing element is read as `no_solution`, which the table maps to 0.
    position.SetTypeSolution(ParseSolutionType(element->GetChildText(tags.typeSolution, tags.noSolution)));
    // The tag array must keep the order of the position's system numbers, since the same index
    // picks both the tag and the count to set. A missing count is stored as Unrecognised.
    for (int system = 0; system < DexGpsPosition::SystemCount; ++system) {
        position.SetSatelliteCount(system, element->GetChildInt(tags.satellites[system], DexGpsPosition::Unrecognised));
    }
    // The defaults differ: a missing duration becomes Unrecognised, while a missing number of
    // epochs becomes 0.
    position.SetObservationDuration(element->GetChildInt(tags.observationDuration, DexGpsPosition::Unrecognised));
    position.SetNumberOfEpochs(element->GetChildInt(tags.numberOfEpochs, 0));
    position.SetRTKReset(element->GetChildBool(tags.rtkReset, false));
    position.SetIsPPVector(element->GetChildBool(tags.isPPVector, false));
    // Values missing inside a tilt element become 0.0, so an element with only a heading sets the
    // other six to 0.0. Without the element SetTilt is not called. The magnitude is read as a
    // plain number, the rest as angles.
    if (element->FindChild(tags.tilt, child)) {
        DexGpsTilt tilt;
        tilt.TiltX = ReadChildMeasure(child, tags.tiltX, 0.0, MeasureAngle);
        tilt.TiltY = ReadChildMeasure(child, tags.tiltY, 0.0, MeasureAngle);
        tilt.Heading = ReadChildMeasure(child, tags.heading, 0.0, MeasureAngle);
        tilt.SigmaTiltX = ReadChildMeasure(child, tags.sigmaTiltX, 0.0, MeasureAngle);
        tilt.SigmaTiltY = ReadChildMeasure(child, tags.sigmaTiltY, 0.0, MeasureAngle);
        tilt.SigmaHeading = ReadChildMeasure(child, tags.sigmaHeading, 0.0, MeasureAngle);
        tilt.Magnitude = ReadChildMeasure(child, tags.magnitude, 0.0, MeasurePlain);
        position.SetTilt(tilt);
    }
}

// Id and session are read before the listener is asked for a record, so an element lacking either
// creates none.
void OstrelXmlElemReader::ReadGpsBaseStation(const jov::XmlElement::Ptr& element)
{
    OstrelRequireGnssElement(element, u"Dom element not valid for GNSS raw base station");
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW session = element->GetRequiredAttribute(OstrelGnssTagNames().measIdRef);
    auto* station = OstrelCreateGnssRecord<DexGpsBaseStation>(*m_listener, kGnssBaseStationKind, id, session,
                                                              u"GNSS raw base station %s not added");
    ReadGpsBaseStationContent(*station, element);
}

// Takes the same steps as for a base station: attributes first, then the record, then its content,
// which is read straight into the listener's object.
void OstrelXmlElemReader::ReadGpsPosition(const jov::XmlElement::Ptr& element)
{
    OstrelRequireGnssElement(element, u"Dom element not valid for GNSS raw position");
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW session = element->GetRequiredAttribute(OstrelGnssTagNames().measIdRef);
    auto* position = OstrelCreateGnssRecord<DexGpsPosition>(*m_listener, kGnssPositionKind, id, session,
                                                            u"GNSS raw position %s not added");
    ReadGpsPositionContent(*position, element);
}

void OstrelXmlElemReader::ReadGpsOffsetAzimuthDistance(const jov::XmlElement::Ptr& element)
{
    OstrelRequireGnssElement(element, u"Dom element not valid for GNSS raw offset azimuth distance");
    const OstrelGnssTags& tags = OstrelGnssTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW session = element->GetRequiredAttribute(tags.measIdRef);
    // Read ahead of the record's creation, so an offset without its reference point is refused
    // before the listener makes anything. The text is stored as read, without looking the point
    // up.
    const CJovStringW reference = element->GetRequiredChildText(tags.referencePoint);
    auto* offset = OstrelCreateGnssRecord<DexAzimuthDistanceGpsOffset>(
        *m_listener, kGnssAzimuthDistanceKind, id, session, u"GNSS raw offset azimuth distance %s not added");
    ReadGpsOffsetContent(*offset, element);
    offset->SetReferencePoint(reference);
}

// An offset placed from two reference points: they and the side flag when
// `right` asks for it are read before the record is made, and set after
// its body.
template <class Record>
static Record* OstrelReadTwoPointOffset(OstrelXmlElemReader& reader, const jov::XmlElement::Ptr& element,
                                        std::int32_t kind, const char16_t* guard, const char16_t* refusal,
                                        bool* right)
{
    OstrelRequireGnssElement(element, guard);
    const OstrelGnssTags& tags = OstrelGnssTagNames();
    const CJovStringW id = OstrelXmlElemReader::ReadIdAttribute(element);
    const CJovStringW session = element->GetRequiredAttribute(tags.measIdRef);
    const CJovStringW first = element->GetRequiredChildText(tags.referencePoint1);
    const CJovStringW second = element->GetRequiredChildText(tags.referencePoint2);
    // The flag is required only when the caller passes somewhere to put it. It is returned through
    // the pointer because not every `Record` used here is expected to have a side.
    if (right != nullptr) {
        *right = element->GetRequiredChildBool(tags.isRight);
    }
    // A free function has no `m_listener`, so the listener comes from the reader. `kind` and
    // `Record` must belong together, or the cast inside refuses the record.
    auto* offset = OstrelCreateGnssRecord<Record>(*reader.GetListener(), kind, id, session, refusal);
    reader.ReadGpsOffsetContent(*offset, element);
    offset->SetReferencePoint(first);
    offset->SetReferencePoint2(second);
    return offset;
}

// Passes nullptr for the side, so no `jov:IsRight` element is asked for. The returned record is
// not needed, as both reference points are already set.
void OstrelXmlElemReader::ReadGpsOffsetPtl(const jov::XmlElement::Ptr& element)
{
    OstrelReadTwoPointOffset<DexPtlGpsOffset>(*this, element, kGnssPtlKind,
                                              u"Dom element not valid for GNSS raw offset ptl",
                                              u"GNSS raw offset ptl %s not added", nullptr);
}

void OstrelXmlElemReader::ReadGpsOffsetTwoDistances(const jov::XmlElement::Ptr& element)
{
    // Written by the shared reader before the record exists, then set on the record it returns.
    // The initial false is not used as a default, because the element is required.
    bool right = false;
    auto* offset = OstrelReadTwoPointOffset<DexTwoDistGpsOffset>(
        *this, element, kGnssTwoDistancesKind, u"Dom element not valid for GNSS raw offset two distances",
        u"GNSS raw offset two distances %s not added", &right);
    offset->SetIsRight(right);
}

} // namespace jov::ie
