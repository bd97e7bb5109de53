#pragma once

#include "segments/GenericSegment.h"

#include <array>

class CCurveArc;

// A transition spiral. Radii are signed like an arc's; a radius of 0 means
// straight (infinite radius).
class CGenericSpiral : public CGenericSegment
{
public:
    static constexpr char s_className[] = "CGenericSpiral";

    CGenericSpiral() : CGenericSegment(0) {}

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    void GetBoundingBox(CBoundingBox2D& box) const override;

    bool Accept(CGenericSegmentVisitor& visitor) override;
    bool Accept(CGenericSegmentVisitor_const& visitor) const override;

    bool Intersect(const CGenericSegment& other, std::vector<CPoint2D>& points) const override;
    bool IntersectSpiral(const CGenericSpiral& spiral, std::vector<CPoint2D>& points) const override;
    bool IntersectArc(const CGenericArc& arc, std::vector<CPoint2D>& points) const override;
    bool IntersectLine(const CGenericLine& line, std::vector<CPoint2D>& points) const override;
    bool IntersectIp(const CGenericIp& ip, std::vector<CPoint2D>& points) const override;

    virtual double GetStartRadius() const = 0;
    virtual double GetEndRadius() const = 0;
    // The spiral parameter A.
    virtual double GetParameter() const = 0;
    virtual bool IsCounterClockwise() const;
    // The distance at which the tangent has turned by the angle, measured
    // from the start tangent.
    virtual double GetDistanceAtDirection(const CAngle& angle) const = 0;

    // Twenty arcs of a twentieth of the length each, through the spiral's
    // points at the ends and middle of every piece; false when a point fails.
    bool ApproximateByArcs(std::vector<CCurveArc>& arcs) const;

    // The points of those arcs: piece i runs from point 2i through 2i + 1 to 2i + 2.
    static constexpr int kArcPieces = 20;
    bool GetArcPiecePoints(std::array<CPoint2D, 2 * kArcPieces + 1>& points) const;
};
