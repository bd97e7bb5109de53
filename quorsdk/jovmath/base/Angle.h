#pragma once

#include "base/MathCore.h"
#include "base/Point2D.h"

// An angle in radians, always inside [-pi, pi] (both ends possible) or
// undefined, with its sine and cosine cached on first use. Values inside the
// zero tolerance are cached as exactly 0, so right angles give exact
// axis-parallel results. Reading the caches writes them: one object must not
// be read from two threads at once.
class CAngle
{
public:
    CAngle() = default;
    CAngle(double radians) : m_value(jov_math::NormalizeToRange(radians, -jov_math::kPi, jov_math::kPi)) {}
    CAngle& operator=(double radians);

    static CAngle Undefined();

    double Value() const { return m_value; }
    // The value, 0 when undefined.
    double ValueOrZero() const { return jov_math::ZeroIfUndefined(m_value); }
    bool IsDefined() const { return jov_math::IsDefined(m_value); }
    // The value in degrees, 0 when undefined.
    double Degrees() const { return ValueOrZero() * jov_math::kDegreesPerRadian; }

    double Sin() const
    {
        if (jov_math::IsUndefined(m_sin))
            ComputeSinCos();
        return m_sin;
    }
    double Cos() const
    {
        if (jov_math::IsUndefined(m_cos))
            ComputeSinCos();
        return m_cos;
    }

    // Sets atan2(dy, dx); 0 when both are zero; false (angle untouched) when
    // either is undefined. Note the (dy, dx) order.
    bool FromDirection(double dy, double dx);

    // Nothing happens to an undefined angle; an undefined operand reads as 0.
    CAngle& operator+=(const CAngle& other);
    CAngle& operator-=(const CAngle& other);
    // Division by zero makes the angle undefined.
    CAngle& operator/=(double k);
    // A new angle value / k: 0 when this is undefined or k is zero.
    CAngle Divided(double k) const;
    // value = -value; a cached sine changes sign, the cosine stays.
    void Negate();

    // raw + angle (undefined angle read as 0); 0 when raw is undefined.
    static CAngle Sum(double raw, const CAngle& angle);
    // raw - otherRaw (undefined otherRaw read as 0); 0 when raw is undefined.
    static CAngle Difference(double raw, double otherRaw);

    // (cos x - sin y, sin x + cos y).
    CPoint2D Rotate(double x, double y) const
    {
        const double c = Cos();
        const double s = Sin();
        return {c * x - s * y, s * x + c * y};
    }
    CPoint2D Rotate(const CPoint2D& v) const { return Rotate(v.x, v.y); }
    // centre + the rotated (point - centre).
    CPoint2D RotateAbout(const CPoint2D& centre, const CPoint2D& point) const;
    // The inverse rotation: along = cos dx + sin dy, across = cos dy - sin dx.
    void ToLocal(double dx, double dy, double& along, double& across) const
    {
        const double c = Cos();
        const double s = Sin();
        along = c * dx + s * dy;
        across = c * dy - s * dx;
    }

private:
    // Both caches at once: one combined sine-cosine evaluation.
    void ComputeSinCos() const;

    double m_value = 0.0;
    mutable double m_sin = jov_math::kUndefined;
    mutable double m_cos = jov_math::kUndefined;
};

inline CAngle operator+(CAngle a, const CAngle& b) { return a += b; }
inline CAngle operator-(CAngle a, const CAngle& b) { return a -= b; }

namespace jov_math {

// The library's shared constant angles.
const CAngle& AngleHalfPi();
const CAngle& AngleQuarterPi();
const CAngle& AngleSixthPi();
const CAngle& AnglePi();

} // namespace jov_math
