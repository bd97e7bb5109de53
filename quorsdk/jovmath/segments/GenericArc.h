#pragma once

#include "segments/GenericSegment.h"

// A circular arc. The signed radius is positive when the arc turns toward
// increasing angles (counter-clockwise); the centre lies |R| to the left of
// the start tangent for R > 0 and to the right for R < 0.
class CGenericArc : public CGenericSegment
{
public:
    static constexpr char s_className[] = "CGenericArc";

    explicit CGenericArc(std::int32_t extent = 0) : CGenericSegment(extent) {}

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    using CGenericSegment::GetDistanceTo;
    using CGenericSegment::ProjectPoint;

    void GetBoundingBox(CBoundingBox2D& box) const override;
    bool ProjectPoint(double x, double y, double& distance, double& offset) const override;
    // |point - centre| - |R|: negative inside the circle; the sweep is not applied.
    bool GetDistanceTo(double x, double y, double& distance) const override;

    bool Accept(CGenericSegmentVisitor& visitor) override;
    bool Accept(CGenericSegmentVisitor_const& visitor) const override;

    bool Intersect(const CGenericSegment& other, std::vector<CPoint2D>& points) const override;
    bool IntersectSpiral(const CGenericSpiral& spiral, std::vector<CPoint2D>& points) const override;
    bool IntersectArc(const CGenericArc& arc, std::vector<CPoint2D>& points) const override;
    bool IntersectLine(const CGenericLine& line, std::vector<CPoint2D>& points) const override;
    bool IntersectIp(const CGenericIp& ip, std::vector<CPoint2D>& points) const override;

    virtual double GetRadius() const = 0;
    virtual bool IsCounterClockwise() const;
    virtual void GetCenter(CPoint2D& out) const;
    // The direction from the centre to the point.
    virtual void GetRadialDirection(const CPoint2D& point, CAngle& out) const;
    virtual void GetStartRadialDirection(CAngle& out) const;
    virtual void GetEndRadialDirection(CAngle& out) const;

    // Whether the radial direction of the point lies in the arc's sweep
    // under its extent.
    bool ContainsDirection(const CPoint2D& point) const;

    // Arc against line and arc against arc, with this arc first.
    bool IntersectWithLine(const CGenericLine& line, std::vector<CPoint2D>& points) const;
    // The same with the line's end points already at hand.
    bool IntersectWithLine(const CGenericLine& line, const CPoint2D& start, const CPoint2D& end,
                           std::vector<CPoint2D>& points) const;
    bool IntersectWithArc(const CGenericArc& other, std::vector<CPoint2D>& points) const;

private:
    double SweepTolerance() const;
    bool MayContain(const CPoint2D& point) const;
};
