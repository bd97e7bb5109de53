/*
 * Shapes a transition as a clothoid, whose curvature s / (R L) grows evenly with the distance. The
 * setters store length, signed radius and total angle; points come from Fresnel integrals. The end
 * point is computed on first request and kept, so a change of shape has to go through Reset.
 */
#include "spirals/EulerSpiralTStoSC.h"

#include "spirals/Fresnel.h"

#include <cmath>

using namespace jov_math;

namespace {

// Half of 180 / pi, because the deflection is s^2 / (2 R L) radians.
constexpr double kHalfDegreesPerRadian = 28.64788975654116;

} // namespace

double CEulerSpiralTStoSC::GetDeflectionDegrees(double s) const
{
    const double rl = m_radius * m_length;
    if (!IsValid() || rl == 0.0 || IsUndefined(rl))
        return 0.0;
    return kHalfDegreesPerRadian * s * s / rl;
}

double CEulerSpiralTStoSC::GetDistanceAtAngle(const CAngle& angle) const
{
    const double rl = m_radius * m_length;
    if (!IsValid() || rl == 0.0 || IsUndefined(rl))
        return 0.0;
    const double square = 2.0 * rl * angle.ValueOrZero();
    // A negative square means the angle turns against the spiral.
    return square < 0.0 ? 0.0 : std::sqrt(square);
}

double CEulerSpiralTStoSC::GetCurvature(double s) const
{
    const double rl = m_radius * m_length;
    if (!IsValid() || rl == 0.0 || IsUndefined(rl))
        return 0.0;
    return s / rl;
}

void CEulerSpiralTStoSC::ComputeEnd() const
{
    // Both ends are filled together; if the point cannot be computed they stay undefined.
    if (IsDefined(m_endX) && IsDefined(m_endY))
        return;
    double x = kUndefined;
    double y = kUndefined;
    if (GetLocalPoint(m_length, x, y)) {
        m_endX = x;
        m_endY = y;
    }
}

double CEulerSpiralTStoSC::GetEndX() const
{
    ComputeEnd();
    return m_endX;
}

double CEulerSpiralTStoSC::GetEndY() const
{
    ComputeEnd();
    return m_endY;
}

void CEulerSpiralTStoSC::PointOnCurve(double s, double& x, double& y) const
{
    // With b^2 = pi |R| L, (pi / 2) (s / b)^2 equals the deflection s^2 / (2 |R| L). The radius
    // sign is left out of the root and mirrors y below.
    const double b = std::sqrt(kPi * std::fabs(m_radius) * m_length);
    double c = 0.0;
    double sn = 0.0;
    FresnelIntegrals(s / b, c, sn);
    x = b * c;
    y = m_radius < 0.0 ? -b * sn : b * sn;
}

bool CEulerSpiralTStoSC::SetLengthRadius(double length, double radius, bool counterClockwise)
{
    Reset();
    // A straight end has radius 0; an infinite or unknown value has no shape.
    if (!std::isfinite(length) || !std::isfinite(radius))
        return false;
    m_length = length;
    m_radius = counterClockwise ? std::fabs(radius) : -std::fabs(radius);
    // Length 100 and radius 200 turn by 0.25 radians.
    m_totalAngle = IsZero(m_radius) ? 0.0 : length / (2.0 * m_radius);
    return true;
}

bool CEulerSpiralTStoSC::SetLengthParameter(double length, double parameterSquared)
{
    Reset();
    if (!std::isfinite(length) || !std::isfinite(parameterSquared))
        return false;
    m_length = length;
    // R = A^2 / L, so the angle L / (2 R) becomes L^2 / (2 A^2).
    m_radius = length != 0.0 ? parameterSquared / length : 0.0;
    m_totalAngle = parameterSquared != 0.0 ? length * length / (2.0 * parameterSquared) : 0.0;
    return true;
}

bool CEulerSpiralTStoSC::SetLengthRadii(double length, double radius1, double radius2, bool counterClockwise)
{
    // The end part of the full clothoid of length L R1 / (R1 - R2); equal
    // radii describe an arc, which no clothoid reaches. A straight end has
    // radius 0, so an infinite radius is refused like an unknown one.
    if (IsZero(radius1 - radius2) || !std::isfinite(radius1) || !std::isfinite(radius2)) {
        Reset();
        return false;
    }
    // A piece of 50 from radius 600 to 300 gives a full length of 50 + 50 * 300 / 300 = 100.
    return SetLengthRadius(length + length * radius2 / (radius1 - radius2), radius2, counterClockwise);
}
