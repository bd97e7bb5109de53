#pragma once

#include "curves/CurveDataArc.h"
#include "curves/OrgAzCurveT.h"
#include "segments/GenericArc.h"

#include <memory>

// The positioned circular arc, tolerant of 0.001 beyond its ends. The
// default arc sits at (0, 0) along azimuth 0 with undefined data (invalid
// until set).
class CCurveArc : public COrgAzCurveT<CCurveDataArc, CGenericArc>
{
public:
    static constexpr char s_className[] = "CCurveArc";

    CCurveArc() { Extent = 1; }
    // The arc from start to end through middle; collinear points leave it
    // invalid.
    CCurveArc(const CPoint2D& start, const CPoint2D& end, const CPoint2D& middle);
    // The arc about a centre from start toward the direction of end.
    CCurveArc(const CPoint2D& start, const CPoint2D& centre, const CPoint2D& end, bool counterClockwise);

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    double GetRadius() const override { return m_data.GetRadius(); }
    void GetCenter(CPoint2D& out) const override;

    // The full circle about the centre starting at start.
    void SetFullCircle(const CPoint2D& start, const CPoint2D& centre, bool counterClockwise);

    // A new copy owned by the caller.
    virtual std::unique_ptr<CCurveArc> Clone() const;

private:
    void SetStartCentreEnd(const CPoint2D& start, const CPoint2D& centre, const CPoint2D& end, bool counterClockwise);
    void PlaceAtStart(const CPoint2D& start, const CAngle& radial, bool counterClockwise);
};
