/*
 * Stores an angle folded into one turn and derives its sine and cosine lazily. The compound
 * operators write through the assignment from a double, which folds the new value and drops both
 * caches, so the next Sin or Cos call computes them afresh. Undefined values travel as NaN, and
 * the operators test for them before calculating.
 */
#include "base/Angle.h"

#include <cmath>

using namespace jov_math;

namespace {

double SnapToZero(double v) { return IsZero(v) ? 0.0 : v; }

} // namespace

CAngle& CAngle::operator=(double radians)
{
    m_value = NormalizeToRange(radians, -kPi, kPi);
    // Both caches must go with the old value, because Sin and Cos recompute only when they find an
    // undefined cache.
    m_sin = kUndefined;
    m_cos = kUndefined;
    return *this;
}

CAngle CAngle::Undefined()
{
    return CAngle(kUndefined);
}

void CAngle::ComputeSinCos() const
{
    const double sine = std::sin(m_value);
    const double cosine = std::cos(m_value);
    // The computed cosine of pi/2 is about 6e-17; snapping makes it exactly 0.
    m_sin = SnapToZero(sine);
    m_cos = SnapToZero(cosine);
}

bool CAngle::FromDirection(double dy, double dx)
{
    if (IsUndefined(dy) || IsUndefined(dx))
        return false;
    if (IsZero(dy) && IsZero(dx))
        *this = 0.0;
    else
        *this = std::atan2(dy, dx);
    return true;
}

CAngle& CAngle::operator+=(const CAngle& other)
{
    // Folding happens in the assignment: 3.0 + 1.0 gives 4.0, stored as about -2.283.
    if (IsDefined())
        *this = m_value + other.ValueOrZero();
    return *this;
}

CAngle& CAngle::operator-=(const CAngle& other)
{
    if (IsDefined())
        *this = m_value - other.ValueOrZero();
    return *this;
}

CAngle& CAngle::operator/=(double k)
{
    if (!IsDefined())
        return *this;
    if (IsZero(k))
        *this = kUndefined;
    else
        *this = m_value / k;
    return *this;
}

CAngle CAngle::Divided(double k) const
{
    if (!IsDefined() || IsZero(k))
        return CAngle();
    return CAngle(m_value / k);
}

void CAngle::Negate()
{
    if (!IsDefined())
        return;
    // The range is symmetric about 0, so the negated value needs no folding and the cached cosine
    // remains valid.
    m_value = -m_value;
    if (jov_math::IsDefined(m_sin))
        m_sin = -m_sin;
}

CAngle CAngle::Sum(double raw, const CAngle& angle)
{
    if (IsUndefined(raw))
        return CAngle();
    return CAngle(raw + angle.ValueOrZero());
}

CAngle CAngle::Difference(double raw, double otherRaw)
{
    if (IsUndefined(raw))
        return CAngle();
    return CAngle(raw - ZeroIfUndefined(otherRaw));
}

CPoint2D CAngle::RotateAbout(const CPoint2D& centre, const CPoint2D& point) const
{
    return centre + Rotate(point - centre);
}

namespace jov_math {

const CAngle& AngleHalfPi()
{
    static const CAngle angle(kPi / 2.0);
    return angle;
}

const CAngle& AngleQuarterPi()
{
    static const CAngle angle(kPi / 4.0);
    return angle;
}

const CAngle& AngleSixthPi()
{
    static const CAngle angle(kPi / 6.0);
    return angle;
}

const CAngle& AnglePi()
{
    static const CAngle angle(kPi);
    return angle;
}

} // namespace jov_math
