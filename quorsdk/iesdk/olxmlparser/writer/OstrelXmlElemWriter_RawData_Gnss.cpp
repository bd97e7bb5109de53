// GNSS raw records as item elements: base stations, measured positions and
// offset points, with the covariance, dilution of precision and tilt of a
// position.

#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IEGpsOffset.h"
#include "ieObjects/IEGpsRawData.h"

#include "writer/OstrelWordTable.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

using jov_text::CJovStringW;
using jov::ie::detail::OstrelWriteWord;

namespace jov::ie {

namespace {

// Writes a GNSS record as an element chosen by its kind and, for offsets, by a second kind inside
// it. WriteGnssRawData opens the tag with the record's id and calls the matching writer. Base
// stations, positions and offsets all begin with WriteGpsRawDataCommon, so point, time, antenna
// height, depth and plane station come ahead of their own fields. Positions add covariance,
// dilution of precision, coordinates, solution type, satellite counts and, where present, tilt.
// Covariance entries are formatted here by CovarianceText, whereas other numbers go through
// WriteMeasure or WriteInteger.
struct GnssTags {
    CJovStringW baseStation{u"jov:GPSBaseStation"}, position{u"jov:GPSPosition"};
    CJovStringW offsetAzimuthDistance{u"jov:GPSOffsetAzimuthDistance"}, offsetPtl{u"jov:GPSOffsetPtl"};
    CJovStringW offsetTwoDistances{u"jov:GPSOffsetTwoDistances"}, referencePoint{u"jov:ReferencePoint"};
    CJovStringW referencePoint1{u"jov:ReferencePoint1"}, referencePoint2{u"jov:ReferencePoint2"};
    CJovStringW time{u"jov:Time"}, antennaHeight{u"jov:AntennaHeight"}, depth{u"jov:Depth"};
    CJovStringW planeStation{u"jov:PlaneStation"}, coordinates{u"jov:Coordinates"};
    CJovStringW virtualStationId{u"jov:VirtualStationId"}, physicalStationId{u"jov:PhysicalStationId"};
    CJovStringW ntripMountpointInfo{u"jov:NtripMountpointInfo"}, address{u"jov:Address"}, port{u"jov:Port"};
    CJovStringW name{u"jov:Name"}, baseStationRef{u"jov:BaseStation"}, typeRawData{u"jov:TypeRawData"};
    CJovStringW ts{u"ts"}, cv{u"jov:CV"}, cvNeu{u"jov:CVNeu"}, dop{u"jov:Dop"}, xyzCoords{u"jov:XYZCoords"};
    CJovStringW wacCoords{u"jov:WACCoords"}, dxyzCoords{u"jov:DXYZCoords"}, typeSolution{u"jov:TypeSolution"};
    CJovStringW satellites[DexGpsPosition::SystemCount] = {
        CJovStringW(u"jov:GPSSats"),    CJovStringW(u"jov:GLONASSSats"), CJovStringW(u"jov:GalileoSats"),
        CJovStringW(u"jov:BeiDouSats"), CJovStringW(u"jov:SBASSats"),    CJovStringW(u"jov:QZSSSats")};
    CJovStringW observationDuration{u"jov:ObservationDuration"}, numberOfEpochs{u"jov:NumberOfEpochs"};
    CJovStringW rtkReset{u"jov:RTKReset"}, isPPVector{u"jov:IsPPVector"}, tilt{u"jov:Tilt"};
    CJovStringW tiltX{u"jov:TiltX"}, tiltY{u"jov:TiltY"}, heading{u"jov:Heading"}, sigmaTiltX{u"jov:SigmaTiltX"};
    CJovStringW sigmaTiltY{u"jov:SigmaTiltY"}, sigmaHeading{u"jov:SigmaHeading"}, magnitude{u"jov:Magnitude"};
    CJovStringW xx{u"jov:XX"}, yy{u"jov:YY"}, zz{u"jov:ZZ"}, xy{u"jov:XY"}, xz{u"jov:XZ"}, yz{u"jov:YZ"};
    CJovStringW hDop{u"jov:HDop"}, vDop{u"jov:VDop"}, tDop{u"jov:TDop"}, tsData{u"jov:TSData"};
    CJovStringW isRight{u"jov:IsRight"}, empty;
};

const GnssTags& GnssTagNames()
{
    static const GnssTags tags;
    return tags;
}

// Pairs a solution code with its word. The code is stored explicitly because the numbers have
// gaps, for instance from 4 to 6 and from 17 to 65, so a position in the table cannot stand for
// it.
struct SolutionTypeEntry {
    int code;
    const char16_t* word;
};

constexpr SolutionTypeEntry kSolutionTypes[] = {
    {0, u"no_solution"},
    {1, u"standalone"},
    {2, u"code_diff"},
    {3, u"phase_diff_float"},
    {4, u"phase_diff_fixed"},
    {6, u"swing_fixed"},
    {15, u"ppp_convergence"},
    {16, u"ppp_float"},
    {17, u"ppp_fixed"},
    {65, u"standalone_hp"},
    {66, u"code_diff_hp"},
    {67, u"phase_diff_float_hp"},
    {131, u"phase_diff_float_zelvio"},
    {132, u"phase_diff_fixed_zelvio"},
    {133, u"user_input"},
};

constexpr int kGnssRawDataCode = 26;
constexpr std::uint16_t kGnssPrecision = 6;

// A covariance entry: the shortest form of six significant digits, kept
// when it needs an exponent, otherwise at most `precision` decimals
// without trailing zeros. Gives the length of the text put into `text`.
int CovarianceText(double value, int precision, char16_t (&text)[64])
{
    const char* special = std::isnan(value) ? "NaN" : value == DBL_MAX ? "INF" : value == DBL_MIN ? "-INF" : nullptr;
    // The room is ample. Fixed form is used only when the general form has no exponent, thus below
    // a million in size, and with six decimals it takes at most 14 characters: sign, six digits,
    // point and six decimals.
    char digits[400];
    char* end = digits;
    if (special != nullptr) {
        end = std::copy_n(special, std::strlen(special), digits);
    } else {
        // printf's "%g", then "%.*f" for a text without an exponent.
        end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6).ptr;
        // Six significant digits are not six decimals, so a text without an exponent is formatted
        // again from the value: 1234.56789 gives 1234.57 at first, then 1234.567890, and ends as
        // 1234.56789. A tiny value such as 0.00000012 stays 1.2e-07, because fixed form would
        // reduce it to 0.
        if (std::find(digits, end, 'e') == end && std::isfinite(value)) {
            end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision).ptr;
            // Zeros may be dropped only behind a decimal point. The value 100 becomes 100.000000,
            // loses its zeros and then the bare point, and ends as 100. Without this test a
            // precision of 0 would turn 100 into 1.
            if (std::find(digits, end, '.') != end) {
                while (end > digits && end[-1] == '0') {
                    --end;
                }
                if (end > digits && end[-1] == '.') {
                    --end;
                }
            }
        }
    }
    // At most 63 characters are copied into the 64 places, and no terminator is added, so the
    // caller has to use the returned count. Copying char to char16_t one by one is enough because
    // the text is plain ASCII.
    const int count = std::min(int(end - digits), 63);
    std::copy_n(digits, count, text);
    return count;
}

// Finds the word by a linear search and returns a pointer to a literal, which stays valid for the
// whole run. Code 65 gives standalone_hp; code 5 is not in the table, so it is reported and
// written as no_solution.
const char16_t* SolutionTypeText(int code)
{
    for (const SolutionTypeEntry& entry : kSolutionTypes) {
        if (entry.code == code) {
            return entry.word;
        }
    }
    XmlWriter::Report(__FILE__, __LINE__, true, jov_text::Format(u"Unknown solution type (%d)", code));
    return u"no_solution";
}

} // namespace

// Gives the same lookup as a string object. WriteGpsPosition uses the bare literal from
// SolutionTypeText instead and so builds no string here.
CJovStringW OstrelXmlElemWriter::SolutionTypeWord(int code)
{
    return CJovStringW(SolutionTypeText(code));
}

void OstrelXmlElemWriter::WriteGnssRawData(const IDexGpsRawDataInterface& record, bool reference)
{
    const GnssTags& tags = GnssTagNames();
    // Conversion to a void pointer loses the type, so the base class must be chosen first. The key
    // is the address of the IDexRawDataInterface part, the same choice as for total-station
    // records.
    const void* key = static_cast<const IDexRawDataInterface*>(&record);
    const int kind = record.GetGpsRecordKind();
    if (kind == IDexGpsRawDataInterface::KindBaseStation) {
        WriteStartTagWithId(tags.baseStation, key, kGnssRawDataCode, reference, nullptr);
        WriteGpsBaseStation(dynamic_cast<const DexGpsBaseStation&>(record));
        WriteEndTag(tags.baseStation);
    } else if (kind == IDexGpsRawDataInterface::KindPosition) {
        WriteStartTagWithId(tags.position, key, kGnssRawDataCode, reference, nullptr);
        WriteGpsPosition(dynamic_cast<const DexGpsPosition&>(record));
        WriteEndTag(tags.position);
    } else if (kind == IDexGpsRawDataInterface::KindOffset) {
        // The concrete offset class is needed before a tag can be chosen, so the cast comes first.
        // An unknown offset kind is reported and writes no tag at all, just like an unknown record
        // kind.
        const auto& offset = dynamic_cast<const DexGpsOffset&>(record);
        const int offsetKind = offset.GetOffsetKind();
        if (offsetKind == DexGpsOffset::KindAzimuthDistance) {
            WriteStartTagWithId(tags.offsetAzimuthDistance, key, kGnssRawDataCode, reference, nullptr);
            WriteGpsOffsetCommon(offset);
            WriteText(tags.referencePoint, offset.GetReferencePoint());
            WriteEndTag(tags.offsetAzimuthDistance);
        } else if (offsetKind == DexGpsOffset::KindPtl) {
            WriteStartTagWithId(tags.offsetPtl, key, kGnssRawDataCode, reference, nullptr);
            WriteGpsOffsetCommon(offset);
            WriteText(tags.referencePoint1, offset.GetReferencePoint());
            WriteText(tags.referencePoint2, dynamic_cast<const DexPtlGpsOffset&>(offset).GetReferencePoint2());
            WriteEndTag(tags.offsetPtl);
        } else if (offsetKind == DexGpsOffset::KindTwoDistances) {
            WriteStartTagWithId(tags.offsetTwoDistances, key, kGnssRawDataCode, reference, nullptr);
            WriteGpsOffsetTwoDistances(dynamic_cast<const DexTwoDistGpsOffset&>(offset));
            WriteEndTag(tags.offsetTwoDistances);
        } else {
            Report(__FILE__, __LINE__, true, jov_text::Format(u"Unknown offset type (%d)", offsetKind));
        }
    } else {
        Report(__FILE__, __LINE__, true, jov_text::Format(u"Unknown gnss data type (%d)", kind));
    }
}

// Has to be called inside an open record element and ahead of the record's own fields. Offsets
// reach it through WriteGpsOffsetCommon, which adds the total-station data after it. The plane
// station is optional and gets no tag when null.
void OstrelXmlElemWriter::WriteGpsRawDataCommon(const IDexGpsRawDataInterface& record)
{
    const GnssTags& tags = GnssTagNames();
    WriteDesignPoint(record);
    WriteUtcTime(tags.time, record.GetTime());
    WriteMeasure(tags.antennaHeight, record.GetAntennaHeight(), MeasureLinear, kGnssPrecision);
    WriteMeasure(tags.depth, record.GetDepth(), MeasureLinear, kGnssPrecision);
    if (const DexStation* station = record.GetPlaneStation()) {
        WriteStationStartTag(tags.planeStation, *station, tags.empty, 0.0);
        WriteStation(*station, true);
        WriteEndTag(tags.planeStation);
    }
}

void OstrelXmlElemWriter::WriteGpsBaseStation(const DexGpsBaseStation& station)
{
    const GnssTags& tags = GnssTagNames();
    WriteGpsRawDataCommon(station);
    WritePositionElement(tags.coordinates, station.GetCoordinates());
    WriteInteger(tags.virtualStationId, station.GetVirtualStationId(), 0);
    WriteInteger(tags.physicalStationId, station.GetPhysicalStationId(), 0);
    // Without mountpoint data the whole block is left out. The port is reduced to the range 0 to
    // 65535 before it is widened to int, so a stored -15536 is written as 50000.
    if (const DexNtripMountpointInfo* mountpoint = station.GetNtripMountpointInfo()) {
        WriteStartTag(tags.ntripMountpointInfo);
        WriteText(tags.address, mountpoint->Address);
        // The port is an unsigned 16-bit number.
        WriteInteger(tags.port, int(std::uint16_t(mountpoint->Port)));
        WriteText(tags.name, mountpoint->Name);
        WriteEndTag(tags.ntripMountpointInfo);
    }
}

void OstrelXmlElemWriter::WriteGpsPosition(const DexGpsPosition& position)
{
    const GnssTags& tags = GnssTagNames();
    WriteGpsRawDataCommon(position);
    if (position.GetBaseStation() != nullptr) {
        WriteReference(tags.baseStationRef, kGnssRawDataCode, position.GetBaseStation());
    }
    // Only a total-station origin is marked; positions of another origin get no such element. Here
    // tags.ts is the text being written and not an element name.
    if (position.GetTypeRawData() == IDexRawDataInterface::KindTotalStation) {
        WriteText(tags.typeRawData, tags.ts);
    }
    // Both covariance matrices and the dilution of precision have no presence test, unlike the
    // tilt below, so their tags appear for every position.
    WriteStartTag(tags.cv);
    WriteCovarianceMatrix(position.GetCV());
    WriteEndTag(tags.cv);
    WriteStartTag(tags.cvNeu);
    WriteCovarianceMatrix(position.GetCVNeu());
    WriteEndTag(tags.cvNeu);
    WriteStartTag(tags.dop);
    WriteGpsDop(position.GetDop());
    WriteEndTag(tags.dop);
    WritePositionElement(tags.xyzCoords, position.GetXYZCoords());
    WritePositionElement(tags.wacCoords, position.GetWACCoords());
    WritePositionElement(tags.dxyzCoords, position.GetDXYZCoords());
    OstrelWriteWord(*this, tags.typeSolution, SolutionTypeText(position.GetTypeSolution()), u"no_solution");
    // The array of tag names follows the system numbering of GetSatelliteCount: GPS, GLONASS,
    // Galileo, BeiDou, SBAS, QZSS. The third argument is -1 and not 0, because zero satellites is
    // a real count.
    for (int system = 0; system < DexGpsPosition::SystemCount; ++system) {
        WriteInteger(tags.satellites[system], position.GetSatelliteCount(system), -1);
    }
    WriteInteger(tags.observationDuration, position.GetObservationDuration(), -1);
    WriteInteger(tags.numberOfEpochs, position.GetNumberOfEpochs(), 0);
    WriteFlag(tags.rtkReset, position.IsRTKReset(), false);
    WriteFlag(tags.isPPVector, position.IsPPVector(), false);
    // The tilt is fetched only after HasTilt confirms it. Its angles and their sigmas are written
    // as angle measures, the magnitude as a plain number.
    if (position.HasTilt()) {
        const DexGpsTilt& tilt = position.GetTilt();
        WriteStartTag(tags.tilt);
        WriteMeasure(tags.tiltX, tilt.TiltX, 0.0, MeasureAngle, kGnssPrecision);
        WriteMeasure(tags.tiltY, tilt.TiltY, 0.0, MeasureAngle, kGnssPrecision);
        WriteMeasure(tags.heading, tilt.Heading, 0.0, MeasureAngle, kGnssPrecision);
        WriteMeasure(tags.sigmaTiltX, tilt.SigmaTiltX, 0.0, MeasureAngle, kGnssPrecision);
        WriteMeasure(tags.sigmaTiltY, tilt.SigmaTiltY, 0.0, MeasureAngle, kGnssPrecision);
        WriteMeasure(tags.sigmaHeading, tilt.SigmaHeading, 0.0, MeasureAngle, kGnssPrecision);
        WriteMeasure(tags.magnitude, tilt.Magnitude, 0.0, MeasureNumber, kGnssPrecision);
        WriteEndTag(tags.tilt);
    }
}

void OstrelXmlElemWriter::WriteGpsOffsetCommon(const DexGpsOffset& offset)
{
    WriteGpsRawDataCommon(offset);
    if (const DexTSRawData* data = offset.GetTSData()) {
        WriteTsDataElement(GnssTagNames().tsData, *data, false);
    }
}

void OstrelXmlElemWriter::WriteGpsOffsetTwoDistances(const DexTwoDistGpsOffset& offset)
{
    const GnssTags& tags = GnssTagNames();
    WriteGpsOffsetCommon(offset);
    WriteText(tags.referencePoint1, offset.GetReferencePoint());
    WriteText(tags.referencePoint2, offset.GetReferencePoint2());
    WriteFlag(tags.isRight, offset.GetIsRight());
}

void OstrelXmlElemWriter::WriteCovarianceMatrix(const DexGpsCoordCovMatrix& matrix)
{
    const GnssTags& tags = GnssTagNames();
    // A covariance matrix is symmetric, so the diagonal and three mixed terms describe it
    // completely. The pairs hold pointers into the static tag table, which outlives this call.
    const std::pair<const CJovStringW*, double> entries[] = {{&tags.xx, matrix.XX}, {&tags.yy, matrix.YY},
                                                             {&tags.zz, matrix.ZZ}, {&tags.xy, matrix.XY},
                                                             {&tags.xz, matrix.XZ}, {&tags.yz, matrix.YZ}};
    // One buffer serves all six entries and each pass overwrites it, so the view handed to
    // WriteWord is good only until the next entry is formatted. The view carries the length, as
    // the text has no terminator.
    char16_t text[64];
    for (const auto& [name, value] : entries) {
        const int count = CovarianceText(value, kGnssPrecision, text);
        WriteWord(*name, std::u16string_view(text, std::size_t(count)));
    }
}

void OstrelXmlElemWriter::WriteGpsDop(const DexGpsDop& dop)
{
    const GnssTags& tags = GnssTagNames();
    WriteMeasure(tags.hDop, dop.HDop, MeasureNumber, kGnssPrecision);
    WriteMeasure(tags.vDop, dop.VDop, MeasureNumber, kGnssPrecision);
    WriteMeasure(tags.tDop, dop.TDop, MeasureNumber, kGnssPrecision);
}

} // namespace jov::ie
