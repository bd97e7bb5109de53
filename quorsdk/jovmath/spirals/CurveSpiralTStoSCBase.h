#pragma once

#include "base/Angle.h"
#include "base/MathCore.h"

// The shape of a full transition spiral in its local frame: from the
// tangent-to-spiral point (origin, straight, tangent +x) over the length L to
// the spiral-to-curve point of signed radius R (positive turns toward +y).
// Distances s run from the straight end, 0 <= s <= L. A strategy is valid
// when its length and total angle are defined.
class CCurveSpiralTStoSCBase
{
public:
    CCurveSpiralTStoSCBase() = default;
    CCurveSpiralTStoSCBase(const CCurveSpiralTStoSCBase&) = default;
    CCurveSpiralTStoSCBase& operator=(const CCurveSpiralTStoSCBase&) = default;
    virtual ~CCurveSpiralTStoSCBase() = default;

    virtual void Reset();
    // 1 clothoid, 2 cubic parabola.
    virtual int GetKind() const = 0;
    // The tangent deflection at s, in degrees.
    virtual double GetDeflectionDegrees(double s) const = 0;
    // The distance at which the tangent has turned by the angle.
    virtual double GetDistanceAtAngle(const CAngle& angle) const = 0;
    virtual double GetCurvature(double s) const = 0;
    virtual double GetEndX() const = 0;
    virtual double GetEndY() const = 0;
    // The local point at s: false (reported) for an invalid strategy or a
    // distance beyond the ends; (0, 0) for a zero length or radius.
    virtual bool GetLocalPoint(double s, double& x, double& y) const;
    // Whether a chord of the step from the start position deviates less than
    // the tolerance (true for an invalid or degenerate spiral).
    virtual bool IsChordWithin(double step, double start, double tolerance) const;
    virtual bool SetLengthRadius(double length, double radius, bool counterClockwise) = 0;
    // Length and the square of the spiral parameter A.
    virtual bool SetLengthParameter(double length, double parameterSquared) = 0;
    // The full spiral whose end part of the length runs from radius1 to radius2.
    virtual bool SetLengthRadii(double length, double radius1, double radius2, bool counterClockwise) = 0;
    // Copies another strategy of the same kind.
    virtual void CopyFrom(const CCurveSpiralTStoSCBase& other);

    bool IsValid() const { return jov_math::IsDefined(m_length) && m_totalAngle.IsDefined(); }
    double GetLength() const { return m_length; }
    double GetRadius() const { return m_radius; }
    // The tangent deflection at the curve end.
    const CAngle& GetTotalAngle() const { return m_totalAngle; }

protected:
    // Clamps a distance just outside [0, L]; reports one further outside.
    bool ClampDistance(double& s) const;
    // The point at a distance on the curve, s already checked.
    virtual void PointOnCurve(double s, double& x, double& y) const = 0;

    double m_length = jov_math::kUndefined;
    double m_radius = jov_math::kUndefined;
    CAngle m_totalAngle = CAngle::Undefined();
    mutable double m_endX = jov_math::kUndefined;
    mutable double m_endY = jov_math::kUndefined;
};

#include <memory>

namespace jov_math {

// The strategy of a spiral kind: 1 clothoid, 2 cubic parabola; any other
// kind is reported and gives a clothoid.
std::unique_ptr<CCurveSpiralTStoSCBase> CreateSpiralStrategy(int kind);

} // namespace jov_math
