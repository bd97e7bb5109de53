/*
 * Moves, turns, scales and copies arcs and circles whose centre is the station held by their base
 * class. A transform first tests the plane scales, then lets the base class handle the centre, and
 * last adjusts the values kept here. Copying takes the shared object data first and the shape's
 * own values only from a source of the same type.
 */
#include "ieObjects/IEArcs.h"

#include <cmath>

namespace jov::ie {

namespace {

// An angle turned by the rotation and reduced into [0, 360); a missing one
// becomes 0.
double TurnAngle(double degrees, double rotation)
{
    if (!jov::ie::IsValueSet(degrees))
        return 0.0;
    // fmod keeps the sign of the sum, so 10 turned by -30 gives -20 here and 340 after the
    // correction below.
    double turned = std::fmod(degrees + rotation, 360.0);
    if (turned < 0.0)
        turned += 360.0;
    // fmod of a tiny negative number plus 360 rounds to 360.
    if (turned >= 360.0 || !std::isfinite(turned))
        turned = 0.0;
    return turned;
}

} // namespace

DexArc::~DexArc() = default;

void DexArc::Transform(const DexPosition3D& shift, double scaleX, double scaleY, double scaleZ, double rotation)
{
    // Returning before the base call leaves centre, angles and radius untouched. A NaN scale
    // compares unequal even to itself and also ends here.
    if (scaleX != scaleY) {
        SetState(StateDeleted);
        return;
    }
    DexSingleStationObject::Transform(shift, scaleX, scaleY, scaleZ, rotation);
    const double turn = std::isnan(rotation) ? 0.0 : rotation;
    m_values[StartAngle] = TurnAngle(m_values[StartAngle], turn);
    m_values[EndAngle] = TurnAngle(m_values[EndAngle], turn);
    m_values[Radius] *= scaleX;
}

void DexArc::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    DexObject::CopyFrom(source, cloner);
    if (const auto* arc = dynamic_cast<const DexArc*>(&source)) {
        SetStation(arc->GetStation());
        for (int i = 0; i < ValueCount; ++i)
            m_values[i] = arc->m_values[i];
        m_clockwise = arc->m_clockwise;
    }
}

double DexArc::GetValue(int index) const
{
    return (index >= 0 && index < ValueCount) ? m_values[index] : 0.0;
}

void DexArc::SetValue(int index, double value)
{
    if (index >= 0 && index < ValueCount)
        m_values[index] = value;
}

bool DexArc::IsValueSet(int index) const
{
    if (index != ExtraValue && index != EndHeight)
        return false;
    const double value = m_values[index];
    // An optional value counts as missing while it holds its initial kUnsetValue, or when it is
    // NaN.
    return value != kUnsetValue && !std::isnan(value);
}

DexCircle::~DexCircle() = default;

void DexCircle::Transform(const DexPosition3D& shift, double scaleX, double scaleY, double scaleZ, double rotation)
{
    if (scaleX != scaleY) {
        SetState(StateDeleted);
        return;
    }
    DexSingleStationObject::Transform(shift, scaleX, scaleY, scaleZ, rotation);
    // Both plane scales are equal by now, so one factor is enough: radius 5 at scale 2 becomes 10.
    m_radius *= scaleX;
}

void DexCircle::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    DexObject::CopyFrom(source, cloner);
    if (const auto* circle = dynamic_cast<const DexCircle*>(&source)) {
        SetStation(circle->GetStation());
        m_radius = circle->m_radius;
    }
}

} // namespace jov::ie
