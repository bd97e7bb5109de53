#pragma once

#include "segments/GenericSegment.h"

// A straight segment from its start point to its end point. The positioned
// straight segment supplies the primitive values.
class CGenericLine : public CGenericSegment
{
public:
    static constexpr char s_className[] = "CGenericLine";

    explicit CGenericLine(std::int32_t extent = 0) : CGenericSegment(extent) {}

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    using CGenericSegment::GetDistanceTo;
    using CGenericSegment::ProjectPoint;

    void GetBoundingBox(CBoundingBox2D& box) const override;
    double GetLength() const override;
    void GetStartDirection(CAngle& out) const override;
    bool GetEndDirection(CAngle& out) const override;
    bool GetDirectionAt(double distance, CAngle& out) const override;
    double GetDirectionDegreesAt(double distance) const override;
    double GetCurvatureAt(double distance) const override;
    double GetStepLength(double distance, double chordTolerance) const override;
    bool ProjectPoint(double x, double y, double& distance, double& offset) const override;
    // The distance to the infinite line, never negative; the extent is not applied.
    bool GetDistanceTo(double x, double y, double& distance) const override;

    bool Accept(CGenericSegmentVisitor& visitor) override;
    bool Accept(CGenericSegmentVisitor_const& visitor) const override;

    bool Intersect(const CGenericSegment& other, std::vector<CPoint2D>& points) const override;
    bool IntersectSpiral(const CGenericSpiral& spiral, std::vector<CPoint2D>& points) const override;
    bool IntersectArc(const CGenericArc& arc, std::vector<CPoint2D>& points) const override;
    bool IntersectLine(const CGenericLine& line, std::vector<CPoint2D>& points) const override;
    bool IntersectIp(const CGenericIp& ip, std::vector<CPoint2D>& points) const override;

    // Whether a coordinate lies within the line's range under its extent.
    bool IsXWithinExtent(double x) const;
    bool IsYWithinExtent(double y) const;
    // The point of the line at a given x (false for a vertical line or a
    // point outside the extent); PointAtY likewise for y.
    bool PointAtX(double x, CPoint2D& out) const;
    bool PointAtY(double y, CPoint2D& out) const;
    bool IsHorizontal() const;
    bool IsVertical() const;

    // Whether v lies within the range of a and b under the extent.
    static bool IsWithinExtent(double v, double a, double b, std::int32_t extent);
};
