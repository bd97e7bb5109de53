#pragma once

#include "segments/GenericSegment.h"

#include "segments/GenericArc.h"
#include "segments/GenericLine.h"
#include "segments/GenericSpiral.h"

// An intersection point of two tangents with its fitted curve: the incoming
// tangent, a first spiral, an arc and a second spiral, traversed in that order.
class CGenericIp : public CGenericSegment
{
public:
    static constexpr char s_className[] = "CGenericIp";

    explicit CGenericIp(std::int32_t extent = 0) : CGenericSegment(extent) {}

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    bool Accept(CGenericSegmentVisitor& visitor) override;
    bool Accept(CGenericSegmentVisitor_const& visitor) const override;

    bool Intersect(const CGenericSegment& other, std::vector<CPoint2D>& points) const override;
    bool IntersectSpiral(const CGenericSpiral& spiral, std::vector<CPoint2D>& points) const override;
    bool IntersectArc(const CGenericArc& arc, std::vector<CPoint2D>& points) const override;
    bool IntersectLine(const CGenericLine& line, std::vector<CPoint2D>& points) const override;
    bool IntersectIp(const CGenericIp& ip, std::vector<CPoint2D>& points) const override;

    // The parts; the positioned intersection point answers its own classes.
    virtual const CGenericLine& GetTangentSegment() const = 0;
    virtual const CGenericSpiral& GetFirstSpiral() const = 0;
    virtual const CGenericArc& GetArc() const = 0;
    virtual const CGenericSpiral& GetSecondSpiral() const = 0;
    // True when the point carries no curve.
    virtual bool IsPointOnly() const = 0;
};
