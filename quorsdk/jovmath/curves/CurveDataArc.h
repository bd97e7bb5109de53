#pragma once

#include "base/Angle.h"
#include "base/MathCore.h"
#include "base/Point2D.h"

#include <cmath>
#include <cstdint>

// A circular arc in a curve's local frame: it starts at the origin tangent to
// +x and turns toward +y for a positive radius. Any two of length, radius and
// central angle determine the third, which is derived on first use and cached.
// The central angle is kept normalised like any angle.
class CCurveDataArc
{
public:
    // Derived as length / radius when unset; 0 (reported) when either is unknown.
    CAngle GetCentralAngle() const;
    // Derived as length / central angle when unset; 1e-6 (reported) when
    // the length is unknown as well.
    double GetRadius() const;
    // Derived as |central angle * radius| when unset.
    double GetLength() const;
    double GetLocalEndX() const;
    double GetLocalEndY() const;
    CPoint2D GetLocalCenter() const { return {0.0, m_radius}; }
    // The central angle's value, 0 when undefined.
    double GetCentralAngleValue() const { return m_centralAngle.ValueOrZero(); }

    // The radius takes the direction's sign; the length is never negative.
    void SetLengthRadius(double length, double radius, bool counterClockwise);
    // The arc sweeping the angle in the given direction: a sweep against the
    // direction takes the long way round.
    void SetSweep(const CAngle& sweep, double radius, bool counterClockwise);
    void SetFullCircle(double radius, bool counterClockwise);
    // Everything undefined again.
    void Reset();

    // The nearest point of the arc to a local point: its distance and its
    // distance along the arc.
    bool FindNearestPoint(double lx, double ly, double& distance, double& along) const;

    // Shape operations of the positioned curve.
    // An infinite radius or length is no arc (a straight is its own curve).
    bool IsComplete() const { return std::isfinite(m_length) && std::isfinite(m_radius); }
    bool CheckComplete() const { return IsComplete(); }
    bool GetEndAngle(CAngle& out) const;
    double GetDirectionAt(double distance) const;
    double GetCurvatureAt(double distance) const;
    // The chord step whose deviation from the arc is the tolerance, at most
    // an eleventh of a quarter turn and at most the rest of the arc.
    double GetStepLength(double distance, double chordTolerance) const;
    bool GetLocalPoint(double distance, double& lx, double& ly) const;

private:
    void ForgetEnd();
    void ComputeEnd() const;

    mutable double m_localEndX = jov_math::kUndefined;
    mutable double m_localEndY = jov_math::kUndefined;
    mutable double m_length = jov_math::kUndefined;
    mutable double m_radius = jov_math::kUndefined;
    mutable CAngle m_centralAngle = CAngle::Undefined();
    std::uint32_t m_flags = 0x110;
};
