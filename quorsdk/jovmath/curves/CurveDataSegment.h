#pragma once

#include "base/Angle.h"
#include "base/MathCore.h"

#include <cstdint>

// A straight segment in a curve's local frame, described either by its
// length and angle or by its local end vector; the other form is derived on
// demand and cached. The library describes its segments by length with
// angle 0, so that a segment runs along its curve's azimuth.
class CCurveDataSegment
{
public:
    // The stored length, else the length of the end vector; 0 when neither
    // form is complete.
    double GetLength() const;
    double GetLocalEndX() const;
    double GetLocalEndY() const;
    // The direction relative to the azimuth, derived from the end vector
    // when not set; false when neither is known.
    bool GetAngle(CAngle& out) const;

    void SetLength(double length);
    void SetAngle(const CAngle& angle);
    void SetLocalEnd(double x, double y);
    // Length undefined, angle 0, no end vector.
    void Reset();

    // The nearest point of the segment to a local point: its distance and its
    // distance along the segment.
    bool FindNearestPoint(double lx, double ly, double& distance, double& along) const;

    // Shape operations of the positioned curve.
    bool IsComplete() const;
    bool CheckComplete() const;
    bool GetEndAngle(CAngle& out) const { return GetAngle(out); }
    double GetDirectionAt(double distance) const;
    double GetCurvatureAt(double /*distance*/) const { return 0.0; }
    double GetStepLength(double distance, double chordTolerance) const;
    bool GetLocalPoint(double distance, double& lx, double& ly) const;

private:
    mutable double m_localEndX = jov_math::kUndefined;
    mutable double m_localEndY = jov_math::kUndefined;
    mutable double m_length = jov_math::kUndefined;
    mutable CAngle m_angle;
    std::int32_t m_reserved = 0;
};
