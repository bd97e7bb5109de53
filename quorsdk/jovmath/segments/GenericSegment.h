#pragma once

#include "base/Angle.h"
#include "base/BoundingBox2D.h"
#include "base/Point2D.h"
#include "base/RttiBase.h"

#include <cstdint>
#include <vector>

class CGenericSegmentVisitor;
class CGenericSegmentVisitor_const;
class CGenericLine;
class CGenericArc;
class CGenericSpiral;
class CGenericIp;

// The abstract geometry of one piece of a horizontal alignment: a straight
// line, a circular arc, a transition spiral or an intersection point with its
// curve. Distances are measured along the segment from its start. Offsets are
// positive on the side of increasing angle (left of the direction of travel).
//
// The extent says how the ends bound the operations that accept points:
// 0 closed, 1 tolerant (0.001 beyond either end, 1e-12 for arc directions),
// 2 unbounded (the infinite line, the full circle).
class CGenericSegment : public CRttiBase
{
public:
    static constexpr char s_className[] = "CGenericSegment";

    explicit CGenericSegment(std::int32_t extent = 0) : Extent(extent) {}

    void* CastTo(const char* name) override;

    virtual bool IsValid() const = 0;
    virtual double GetStartX() const = 0;
    virtual double GetStartY() const = 0;
    virtual void GetStartPoint(CPoint2D& out) const;
    virtual double GetEndX() const = 0;
    virtual double GetEndY() const = 0;
    virtual void GetEndPoint(CPoint2D& out) const;
    virtual void GetBoundingBox(CBoundingBox2D& box) const = 0;
    virtual double GetLength() const = 0;
    virtual void GetStartDirection(CAngle& out) const = 0;
    virtual bool GetEndDirection(CAngle& out) const = 0;
    virtual bool GetDirectionAt(double distance, CAngle& out) const = 0;
    virtual double GetDirectionDegreesAt(double distance) const = 0;
    // Signed curvature 1 / radius.
    virtual double GetCurvatureAt(double distance) const = 0;
    // The length of the next chord from a distance whose deviation from the
    // curve stays within the tolerance.
    virtual double GetStepLength(double distance, double chordTolerance) const = 0;
    // Steps one chord ahead: the point there and its distance.
    virtual double StepPoint(double distance, double chordTolerance, CPoint2D& out) const;
    virtual double StepPoint(double distance, double chordTolerance, double& x, double& y) const = 0;
    virtual bool GetPointAt(double distance, CPoint2D& out) const;
    virtual bool GetPointAt(double distance, double& x, double& y) const = 0;
    virtual bool GetPointAtOffset(double distance, double offset, CPoint2D& out) const;
    virtual bool GetPointAtOffset(double distance, double offset, double& x, double& y) const = 0;
    virtual bool ProjectPoint(const CPoint2D& point, double& distance, double& offset) const;
    virtual bool ProjectPoint(double x, double y, double& distance, double& offset) const = 0;
    virtual bool GetDistanceTo(const CPoint2D& point, double& distance) const;
    virtual bool GetDistanceTo(double x, double y, double& distance) const = 0;

    // An attribute value carried along the segment; no kind carries one, so
    // these answer false.
    virtual bool GetStartValue(double& value) const;
    virtual bool GetEndValue(double& value) const;
    virtual bool GetValueAt(double distance, double& value) const;
    virtual bool GetValueAtPoint(const CPoint2D& point, double& value) const;
    virtual bool GetValueAtPoint(double x, double y, double& value) const;

    virtual bool Accept(CGenericSegmentVisitor& visitor) = 0;
    virtual bool Accept(CGenericSegmentVisitor_const& visitor) const = 0;

    // Intersections with another segment, resolved by double dispatch. The
    // points are appended to the caller's vector; nothing is cleared.
    virtual bool Intersect(const CGenericSegment& other, std::vector<CPoint2D>& points) const = 0;
    virtual bool IntersectSpiral(const CGenericSpiral& spiral, std::vector<CPoint2D>& points) const = 0;
    virtual bool IntersectArc(const CGenericArc& arc, std::vector<CPoint2D>& points) const = 0;
    virtual bool IntersectLine(const CGenericLine& line, std::vector<CPoint2D>& points) const = 0;
    virtual bool IntersectIp(const CGenericIp& ip, std::vector<CPoint2D>& points) const = 0;

    std::int32_t Extent = 0;
};
