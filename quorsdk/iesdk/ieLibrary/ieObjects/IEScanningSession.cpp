/*
 * Implements index checking, copying and ownership for the records of a scan. After reporting a
 * bad index, getters into a fixed group fall back to element 0, which exists for any group size,
 * while getters returning a reference into a list throw, since an empty list has nothing to refer
 * to. Getters that return a value or a pointer answer 0.0 or null instead. The session takes over
 * scanning points by unique_ptr and lends them out as raw pointers.
 */
#include "ieObjects/IEScanningSession.h"

#include "ieObjects/IEIndexedValues.h"

#include "jovsys/jov_logging.h"

#include <stdexcept>

namespace jov::ie {

namespace {

constexpr const char* IEScanningSessionSource = "IEScanningSession";

// An element of a fixed group; outside it, reported and element 0.
template <class T, std::size_t N>
const T& GroupElement(const T (&values)[N], int index, int line)
{
    if (index >= 0 && std::size_t(index) < N)
        return values[index];
    // The caller passes its own __LINE__, so the report points at the getter and not at this
    // shared helper. For a group of 4, index 4 and index -1 both end here and read values[0].
    jov_logging::DbgChk(IEScanningSessionSource, line);
    return values[0];
}

// An entry of a list that callers keep within; past the end reported, then
// out of range.
template <class T>
const T& ListEntry(const std::vector<T>& list, int index, int line)
{
    // With 3 entries, 0 to 2 pass, while 3 and -1 are reported and thrown. An empty list throws
    // for every index, so callers check the matching count first.
    if (index < 0 || std::size_t(index) >= list.size()) {
        jov_logging::DbgChk(IEScanningSessionSource, line);
        throw std::out_of_range("scanning session list index");
    }
    // The reference points into the vector, so a later append to the same list can invalidate it.
    return list[std::size_t(index)];
}

} // namespace

DexScanningPoint::~DexScanningPoint() = default;

void DexScanningPoint::CopyFrom(const DexScanningPoint& other)
{
    if (&other == this)
        return;
    SetName(other.GetName());
    SetPosition(other.m_position);
    // Empty texts are copied too, so an empty one in the source clears the one held here.
    for (int i = 0; i < TextCount; ++i)
        m_texts[i] = other.m_texts[i];
}

void DexScanningPoint::SetPosition(const DexPosition3D& position)
{
    m_position.X = position.X;
    m_position.Y = position.Y;
    m_position.Z = position.Z;
}

const jov_text::CJovStringW& DexScanningPoint::GetText(int index) const
{
    return GroupElement(m_texts, index, __LINE__);
}

void DexScanningPoint::SetText(int index, const jov_text::CJovStringW& text)
{
    SetInGroup(m_texts, index, text);
}

DexCameraCalibration::~DexCameraCalibration() = default;

// Vector assignment replaces rather than appends: a calibration with 5 distortion parameters
// copied from one with 2 ends up with 2.
void DexCameraCalibration::CopyFrom(const DexCameraCalibration& other)
{
    if (&other == this)
        return;
    SetName(other.GetName());
    m_focalLength = other.m_focalLength;
    m_distortionModel = other.m_distortionModel;
    m_distortionParams = other.m_distortionParams;
    m_fiducialMarks = other.m_fiducialMarks;
    m_radialDistortions = other.m_radialDistortions;
    for (int i = 0; i < PositionCount; ++i)
        m_positions[i] = other.m_positions[i];
}

// Returning by value allows 0.0 as the answer to a bad index. A stored 0.0 looks the same, so
// callers tell the two apart through GetDistortionParamCount.
double DexCameraCalibration::GetDistortionParam(int index) const
{
    if (index >= 0 && index < GetDistortionParamCount())
        return m_distortionParams[std::size_t(index)];
    jov_logging::DbgChk(IEScanningSessionSource, __LINE__);
    return 0.0;
}

const DexNamedPosition2D& DexCameraCalibration::GetFiducialMark(int index) const
{
    return ListEntry(m_fiducialMarks, index, __LINE__);
}

const DexPosition2D& DexCameraCalibration::GetRadialDistortion(int index) const
{
    return ListEntry(m_radialDistortions, index, __LINE__);
}

const DexPosition2D& DexCameraCalibration::GetPlanePosition(int index) const
{
    return GroupElement(m_positions, index, __LINE__);
}

void DexCameraCalibration::SetPlanePosition(int index, const DexPosition2D& position)
{
    SetInGroup(m_positions, index, position);
}

DexImageOrientation::~DexImageOrientation() = default;

// Both numbers are stored as given, without a range check, so zero or negative sizes come back
// from GetSize unchanged.
void DexImageOrientation::SetSize(std::int32_t width, std::int32_t height)
{
    m_width = width;
    m_height = height;
}

void DexImageOrientation::GetSize(std::int32_t& width, std::int32_t& height) const
{
    width = m_width;
    height = m_height;
}

const DexNamedPosition2D& DexImageOrientation::GetCoordinate(int index) const
{
    return ListEntry(m_coordinates, index, __LINE__);
}

DexOrientationCalculationResults::~DexOrientationCalculationResults() = default;

const DexPosition2D& DexOrientationCalculationResults::GetValue(int index) const
{
    return GroupElement(m_values, index, __LINE__);
}

void DexOrientationCalculationResults::SetValue(int index, const DexPosition2D& value)
{
    SetInGroup(m_values, index, value);
}

const DexNamedPosition2D& DexOrientationCalculationResults::GetDiscrepancy(int index) const
{
    return ListEntry(m_discrepancies, index, __LINE__);
}

// Each station gets its own initializer. If StationCount grows, another one is needed here,
// otherwise the added element is built from an empty initializer list and not from these two
// defaults.
DexTSSettingInformation::DexTSSettingInformation()
    : m_stations{DexStation(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind),
                 DexStation(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind),
                 DexStation(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind)}
{
}

DexTSSettingInformation::~DexTSSettingInformation() = default;

const DexStation& DexTSSettingInformation::GetStation(int index) const
{
    return GroupElement(m_stations, index, __LINE__);
}

void DexTSSettingInformation::SetStation(int index, const DexStation& station)
{
    SetInGroup(m_stations, index, station);
}

DexScanningSession::~DexScanningSession() = default;

const DexStation& DexScanningSession::GetOrientationControlPoint(int index) const
{
    return ListEntry(m_controlPoints, index, __LINE__);
}

// Dropping null here means GetScanningPoint returns null only for a bad index, never for a stored
// entry.
void DexScanningSession::AddScanningPoint(std::unique_ptr<DexScanningPoint> point)
{
    if (point)
        m_scanningPoints.push_back(std::move(point));
}

// The session keeps ownership. Appending further points moves the unique_ptrs but not the points,
// so the returned pointer stays valid while the session lives.
DexScanningPoint* DexScanningSession::GetScanningPoint(int index) const
{
    if (index >= 0 && index < GetScanningPointCount())
        return m_scanningPoints[std::size_t(index)].get();
    jov_logging::DbgChk(IEScanningSessionSource, __LINE__);
    return nullptr;
}

} // namespace jov::ie
