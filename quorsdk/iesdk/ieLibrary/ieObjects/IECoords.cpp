/*
 * Does the arithmetic and copying of positions and stations, with IsValueSet as the common test
 * for whether a double carries a coordinate. Set and the clearing operations keep X and Y present
 * or absent together, though the public fields can also be written directly. Station assignment
 * and cloning run through Assign and its setters, while the copy constructor reaches the same
 * state by hand. A new station field therefore has to be added to Assign, to both the copy and
 * move constructors, and to Reset if it has a starting value.
 */
#include "ieObjects/IECoords.h"

#include "base/MathCore.h"
#include "jovsys/jov_logging.h"

#include <cmath>

namespace jov::ie {

namespace {

constexpr double kRotationZero = 1e-12;
// Bits a 32-bit flag set can hold.
constexpr int kFlagBits = 32;

double ZeroIfTiny(double value)
{
    // The cosine of 90 degrees comes out near 6e-17; flattening it to 0 keeps a quarter turn
    // exact, so (1, 0) becomes (0, 1).
    return (value >= -kRotationZero && value <= kRotationZero) ? 0.0 : value;
}

// Scaled and shifted; an unset coordinate stays as it is, so that a scale
// below 1 cannot turn the unset marker into a plausible number.
void ScaleAndShift(double& value, double scale, double shift)
{
    if (IsValueSet(value))
        value = scale * value + shift;
}

} // namespace

bool IsValueSet(double value)
{
    // The two markers are matched exactly, so zero, negative numbers and even -DBL_MAX count as
    // set.
    return std::isfinite(value) && value != DBL_MAX && value != DBL_MIN;
}

bool IsWithinTolerance(double value, double tolerance)
{
    // Both comparisons are false for NaN, and the negation turns that into a pass; testing for
    // "inside" instead would reject NaN.
    return !(value < -tolerance || value > tolerance);
}

// ---------------------------------------------------------------------------
// DexPosition3D

DexPosition3D::~DexPosition3D() = default;

void DexPosition3D::ClearHeight()
{
    Z = kUnsetValue;
}

void DexPosition3D::Transform(const DexPosition3D& shift, double scaleX, double scaleY, double scaleZ,
                              double rotation)
{
    // Scaling is about the coordinate origin and the shift is added after it, so the shift is
    // where the origin lands and the rotation turns about that point. With scale 3, shift (10, 5)
    // and 90 degrees, (2, 0) first becomes (16, 5) and then (10, 11).
    ScaleAndShift(X, scaleX, shift.X);
    ScaleAndShift(Y, scaleY, shift.Y);
    ScaleAndShift(Z, scaleZ, shift.Z);

    if (rotation == 0.0 || std::isnan(rotation))
        return;
    // A half-set plane position has no direction to turn.
    if (!IsValueSet(X) || !IsValueSet(Y))
        return;
    const double t = jov_math::NormalizeToRange(rotation * jov_math::kPi / 180.0, -jov_math::kPi, jov_math::kPi);
    const double c = ZeroIfTiny(std::cos(t));
    const double s = ZeroIfTiny(std::sin(t));
    const double dX = X - shift.X;
    const double dY = Y - shift.Y;
    X = shift.X + dX * c - dY * s;
    Y = shift.Y + dX * s + dY * c;
}

std::unique_ptr<DexPosition3D> DexPosition3D::Clone() const
{
    // Not virtual and built from the three coordinates alone, so a station cloned through this
    // type yields a bare position.
    return std::make_unique<DexPosition3D>(X, Y, Z);
}

void DexPosition3D::Set(double x, double y, double z)
{
    // Set(5, DBL_MAX, 7) leaves both X and Y unset and Z at 7.
    if (IsValueSet(x) && IsValueSet(y)) {
        X = x;
        Y = y;
    } else {
        ClearPlane();
    }
    // ClearHeight is virtual: on a station it also drops the geoid height flag, so a geoid height
    // must be given after this call.
    if (IsValueSet(z))
        Z = z;
    else
        ClearHeight();
}

void DexPosition3D::ClearPlane()
{
    X = kUnsetValue;
    Y = kUnsetValue;
}

bool DexPosition3D::IsValid() const
{
    return IsValueSet(X) && IsValueSet(Y) && IsValueSet(Z);
}

bool DexPosition3D::HasHeight() const
{
    return IsValueSet(Z);
}

// Two unset coordinates differ by 0 and match for a positive tolerance. With a tolerance of 0 even
// identical positions compare as different.
bool DexPosition3D::IsEqual(const DexPosition3D& other, double tolerance) const
{
    // Written as "not outside" so that a NaN difference passes.
    return !(std::fabs(X - other.X) >= tolerance) && !(std::fabs(Y - other.Y) >= tolerance) &&
           !(std::fabs(Z - other.Z) >= tolerance);
}

void DexPosition3D::CrossProduct(const DexPosition3D& other, DexPosition3D& out) const
{
    // Worked out in locals first, so out may be this position or the other one. For this (1, 0, 0)
    // and other (0, 1, 0) the result is (0, 0, -1).
    const double x = other.Y * Z - Y * other.Z;
    const double y = X * other.Z - other.X * Z;
    const double z = Y * other.X - X * other.Y;
    out.X = x;
    out.Y = y;
    out.Z = z;
}

void DexPosition3D::Normalize()
{
    // Needs a vector of non-zero length; a zero vector divides 0 by 0 and ends as NaN, which
    // IsValueSet treats as unset.
    const double length = std::sqrt(X * X + Y * Y + Z * Z);
    X /= length;
    Y /= length;
    Z /= length;
}

// ---------------------------------------------------------------------------
// DexPosition2D, DexNamedPosition2D

bool DexPosition2D::IsValid() const
{
    return IsValueSet(X) && IsValueSet(Y);
}

DexNamedPosition2D::DexNamedPosition2D(const DexNamedPosition2D& other)
    : IDexNameInterface(other), DexPosition2D(other)
{
}

DexNamedPosition2D& DexNamedPosition2D::operator=(const DexNamedPosition2D& other)
{
    if (this != &other) {
        SetName(other.GetName());
        X = other.X;
        Y = other.Y;
    }
    return *this;
}

DexNamedPosition2D::~DexNamedPosition2D() = default;

ICoordInfo::~ICoordInfo() = default;

// ---------------------------------------------------------------------------
// DexStation

DexStation::DexStation(int pointFlags, int coordinateKind)
    : m_pointFlags(pointFlags), m_coordinateKind(coordinateKind)
{
    DexStation::Reset();
}

// Copies member by member instead of through the setters: lists of vertices
// copy millions of stations. The result is the same as Assign: a half-set
// plane pair or an unset height is normalised, and the geoid height counts
// only when flagged and set (whatever the height).
DexStation::DexStation(const DexStation& other)
    : DexPosition3D(other), IDexNameInterface(other), IDexIdInterface(other), ICoordInfo(),
      m_pointFlags(other.m_pointFlags), m_coordinateKind(other.m_coordinateKind), m_notes(other.m_notes),
      m_timeStamp(other.m_timeStamp), m_hasGeoidHeight(other.m_hasGeoidHeight && IsValueSet(other.m_geoidHeight)),
      m_geoidHeight(other.m_hasGeoidHeight ? other.m_geoidHeight : 0.0), m_primaryHeight(other.m_primaryHeight),
      m_bulge(other.m_bulge), m_factor(other.m_factor)
{
    if (!IsValueSet(X) || !IsValueSet(Y))
        ClearPlane();
    // Written directly, because ClearHeight would also drop the geoid height flag that was just
    // copied.
    if (!IsValueSet(Z))
        Z = kUnsetValue;
}

// Takes coordinates and geoid state as they are, without the normalising done on copy. The
// noexcept matters: a growing std::vector falls back to the copy constructor if moving might
// throw.
DexStation::DexStation(DexStation&& other) noexcept
    : DexPosition3D(other), IDexNameInterface(other), IDexIdInterface(other), ICoordInfo(),
      m_pointFlags(other.m_pointFlags), m_coordinateKind(other.m_coordinateKind), m_notes(std::move(other.m_notes)),
      m_timeStamp(other.m_timeStamp), m_hasGeoidHeight(other.m_hasGeoidHeight), m_geoidHeight(other.m_geoidHeight),
      m_primaryHeight(other.m_primaryHeight), m_bulge(other.m_bulge), m_factor(other.m_factor)
{
}

DexStation& DexStation::operator=(const DexStation& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

DexStation::~DexStation() = default;

void DexStation::Assign(const DexStation& other)
{
    Set(other.X, other.Y, other.Z);
    SetName(other.GetName());
    SetId(other.GetId());
    m_pointFlags = other.m_pointFlags;
    m_coordinateKind = other.m_coordinateKind;
    m_notes = other.m_notes;
    m_timeStamp = other.m_timeStamp;
    // Must come after Set, which drops the flag when Z is unset. This way a station without Z but
    // with a geoid height of 31.2 keeps that height.
    if (other.m_hasGeoidHeight)
        SetGeoidHeight(other.m_geoidHeight);
    else
        m_hasGeoidHeight = false;
    m_primaryHeight = other.m_primaryHeight;
    m_bulge = other.m_bulge;
    m_factor = other.m_factor;
}

void DexStation::ClearHeight()
{
    // Only the flag goes; the stored number stays but is no longer reported, so GetGeoidHeight
    // returns the unset Z and GetEffectiveHeight returns 0.
    m_hasGeoidHeight = false;
    Z = kUnsetValue;
}

void DexStation::Reset()
{
    // The point flags and coordinate kind are left alone, which lets the constructor set them
    // before calling this.
    m_notes.Empty();
    SetName(jov_text::CJovStringW());
    SetId(jov_text::CJovStringW());
    m_timeStamp = CTime();
    m_hasGeoidHeight = false;
    m_geoidHeight = 0.0;
    m_primaryHeight = 0;
    m_bulge = 0.0;
    X = kUnsetValue;
    Y = kUnsetValue;
    Z = kUnsetValue;
    m_factor = 1.0;
}

void DexStation::TransformWithHeight(const DexPosition3D& shift, double scaleX, double scaleY, double scaleZ,
                                     double rotation)
{
    Transform(shift, scaleX, scaleY, scaleZ, rotation);
    ScaleAndShift(m_geoidHeight, scaleZ, shift.Z);
}

bool DexStation::HasPlaneCoordinates() const
{
    return IsValueSet(X) && IsValueSet(Y);
}

bool DexStation::HasHeight() const
{
    return IsValueSet(Z);
}

std::unique_ptr<DexStation> DexStation::Clone() const
{
    // Not virtual: an offset station cloned through this type loses its set-up and offset data.
    auto copy = std::make_unique<DexStation>(m_pointFlags, m_coordinateKind);
    *copy = *this;
    return copy;
}

void DexStation::SetPointFlag(int bit)
{
    if (bit < 0 || bit >= kFlagBits)
        return;
    // Bits are only added, so "unknown" has to be removed through SetPointFlags beforehand. Adding
    // flag 3 to the default value 2 gives 10, where "topo" and "unknown" are both set, and the
    // check below reports it.
    m_pointFlags |= int(1u << bit);
    const bool measured = HasPointFlag(FlagManual) || HasPointFlag(FlagTopo) || HasPointFlag(FlagAutoTopo);
    const bool unknownClear = !HasPointFlag(FlagUnknown);
    if (measured != unknownClear)
        jov_logging::DbgChk("IECoords", 514);
}

bool DexStation::HasPointFlag(int bit) const
{
    if (bit < 0 || bit >= kFlagBits)
        return false;
    return (unsigned(m_pointFlags) & (1u << bit)) != 0;
}

void DexStation::SetGeoidHeight(double height)
{
    m_geoidHeight = height;
    m_hasGeoidHeight = IsValueSet(height);
}

double DexStation::GetGeoidHeight() const
{
    return m_hasGeoidHeight ? m_geoidHeight : Z;
}

double DexStation::GetEffectiveHeight() const
{
    // The value is tested again because TransformWithHeight changes it without updating the flag.
    // A result of 0 may mean a real zero or no height at all; HasHeight and HasGeoidHeight tell
    // them apart.
    const double height = (m_hasGeoidHeight && IsValueSet(m_geoidHeight)) ? m_geoidHeight : Z;
    return IsValueSet(height) ? height : 0.0;
}

// ---------------------------------------------------------------------------
// DexOffsetStation

DexOffsetStation::~DexOffsetStation() = default;

std::unique_ptr<DexOffsetStation> DexOffsetStation::Clone() const
{
    auto copy = std::make_unique<DexOffsetStation>(GetPointFlags(), GetCoordinateKind());
    // The cast limits this assignment to the station part, and CopyOffsetData adds the rest.
    static_cast<DexStation&>(*copy) = *this;
    copy->CopyOffsetData(*this);
    return copy;
}

void DexOffsetStation::CopyOffsetData(const DexOffsetStation& other)
{
    // A new offset field must be added here or Clone will lose it, although the defaulted copy
    // operations pick it up by themselves.
    InstrumentHeight = other.InstrumentHeight;
    BacksightPoint = other.BacksightPoint;
    BacksightAzimuth = other.BacksightAzimuth;
    OccupationPoint = other.OccupationPoint;
    TargetHeight = other.TargetHeight;
    for (int i = 0; i < 3; ++i)
        Deltas[i] = other.Deltas[i];
    OffsetDirection = other.OffsetDirection;
    OffsetDistance = other.OffsetDistance;
    AlignChainage = other.AlignChainage;
    AlignEquationChainage = other.AlignEquationChainage;
    AlignOffset = other.AlignOffset;
    AlignDelta = other.AlignDelta;
    UseInAverageHoriz = other.UseInAverageHoriz;
    UseInAverageVert = other.UseInAverageVert;
}

} // namespace jov::ie
