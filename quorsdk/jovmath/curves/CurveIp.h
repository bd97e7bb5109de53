#pragma once

#include "curves/CurveArc.h"
#include "curves/CurveSegment.h"
#include "curves/CurveSpiral.h"
#include "segments/GenericIp.h"

#include <cstdint>

// An intersection point of two tangents with the curve fitted at it: a
// circular arc of radius R between an entry spiral of length L1 and an exit
// spiral of length L2. It owns the incoming tangent (from the previous point
// toward the curve), both spirals and the arc, places them from the incoming
// and outgoing directions, and answers the segment interface over the four
// parts as one curve, in the order tangent, entry spiral, arc, exit spiral.
// A point without a curve is just the tangent up to the point.
class CCurveIp : public CGenericIp
{
public:
    explicit CCurveIp(std::int32_t extent = 1);

    using CGenericSegment::GetDistanceTo;
    using CGenericSegment::GetPointAt;
    using CGenericSegment::GetPointAtOffset;
    using CGenericSegment::ProjectPoint;
    using CGenericSegment::StepPoint;

    bool IsValid() const override;
    double GetStartX() const override;
    double GetStartY() const override;
    double GetEndX() const override;
    double GetEndY() const override;
    void GetBoundingBox(CBoundingBox2D& box) const override;
    double GetLength() const override;
    void GetStartDirection(CAngle& out) const override;
    bool GetEndDirection(CAngle& out) const override;
    // A negative distance answers direction 0.
    bool GetDirectionAt(double distance, CAngle& out) const override;
    double GetDirectionDegreesAt(double distance) const override;
    double GetCurvatureAt(double distance) const override;
    double GetStepLength(double distance, double chordTolerance) const override;
    double StepPoint(double distance, double chordTolerance, double& x, double& y) const override;
    bool GetPointAt(double distance, double& x, double& y) const override;
    bool GetPointAtOffset(double distance, double offset, double& x, double& y) const override;
    bool ProjectPoint(double x, double y, double& distance, double& offset) const override;
    // The smallest distance of the parts; false when a spiral part has length.
    bool GetDistanceTo(double x, double y, double& distance) const override;

    const CCurveSegment& GetTangentSegment() const override { return m_tangent; }
    const CCurveSpiral& GetFirstSpiral() const override { return m_firstSpiral; }
    const CCurveArc& GetArc() const override { return m_arc; }
    const CCurveSpiral& GetSecondSpiral() const override { return m_secondSpiral; }
    bool IsPointOnly() const override;

    double GetPointX() const { return m_pointX; }
    double GetPointY() const { return m_pointY; }
    // Both spirals and the radius are zero.
    bool HasZeroCurve() const;
    void SetPointOnly(bool pointOnly) { m_pointOnly = pointOnly; }

    // The point and the curve's shape; an outgoing direction set before is
    // applied again.
    bool SetCurve(double x, double y, double entryLength, double radius, double exitLength);
    // Where the tangent starts and, when that is the point itself, the
    // incoming direction; then the curve is placed again.
    bool SetStart(double x, double y, const CAngle& direction);
    // The direction of the outgoing tangent; false when it is undefined or
    // no curve fits.
    bool SetOutgoingDirection(const CAngle& direction);
    // Fits the spirals and the arc between the two tangents; on failure the
    // point becomes point-only and false is answered.
    bool Recompute();
    // The tangent runs from its origin to the point.
    void SetTangentToPoint();

    // The nearest point over the parts: its distance to the point and its
    // distance along the whole curve.
    bool FindNearestPoint(double x, double y, double& distance, double& along) const;

private:
    // The parts in the order of travel (only the tangent when point-only).
    int PartCount() const { return IsPointOnly() ? 1 : 4; }
    const CGenericSegment& Part(int index) const;
    // The part holding a distance, with the distance made local to it.
    const CGenericSegment* Locate(double& distance, double zeroTolerance) const;
    bool FailRecompute();

    double m_pointX = jov_math::kUndefined;
    double m_pointY = jov_math::kUndefined;
    std::int32_t m_reserved = 0;
    bool m_pointOnly = true;
    CCurveSegment m_tangent;
    CCurveSpiral m_firstSpiral;
    CCurveArc m_arc;
    CCurveSpiral m_secondSpiral;
    std::uint32_t m_flags = 0x910;
};
