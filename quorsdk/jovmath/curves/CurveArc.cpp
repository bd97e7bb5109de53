#include "curves/CurveArc.h"

#include "base/AngleGeometry.h"

using namespace jov_math;

CCurveArc::CCurveArc(const CPoint2D& start, const CPoint2D& end, const CPoint2D& middle)
{
    Extent = 1;
    // The centre is where the perpendicular bisectors of start-middle and
    // end-middle meet; D is twice the signed area of the triangle.
    const double d = (middle.y - end.y) * (middle.x - start.x) - (middle.y - start.y) * (middle.x - end.x);
    if (IsZero(d))
        return; // collinear: stays invalid
    const CPoint2D m = middle - start;
    const CPoint2D e = end - start;
    const double cm = m.Dot(m) / 2.0;
    const double ce = (m.Dot(m) - e.Dot(e)) / 2.0;
    const CPoint2D me = middle - end;
    // m . X = cm and (m - e) . X = ce, X relative to the start.
    const double det = m.x * me.y - m.y * me.x;
    const CPoint2D centre(start.x + (cm * me.y - m.y * ce) / det, start.y + (m.x * ce - cm * me.x) / det);
    // The turn at the middle point is counter-clockwise exactly when the
    // triangle's signed area is (D is its negative); D is not zero here.
    SetStartCentreEnd(start, centre, end, d < 0.0);
}

CCurveArc::CCurveArc(const CPoint2D& start, const CPoint2D& centre, const CPoint2D& end, bool counterClockwise)
{
    Extent = 1;
    SetStartCentreEnd(start, centre, end, counterClockwise);
}

void* CCurveArc::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return COrgAzCurveT::CastTo(name);
}

void CCurveArc::PlaceAtStart(const CPoint2D& start, const CAngle& radial, bool counterClockwise)
{
    m_originX = start.x;
    m_originY = start.y;
    m_azimuth = radial.Value() + (counterClockwise ? kHalfPi : -kHalfPi);
}

void CCurveArc::SetStartCentreEnd(const CPoint2D& start, const CPoint2D& centre, const CPoint2D& end,
                                  bool counterClockwise)
{
    CAngle toStart;
    CAngle toEnd;
    const bool startKnown = DirectionBetween(toStart, centre, start);
    PlaceAtStart(start, toStart, counterClockwise);
    // The angle at the centre from the start to the end (0 when unknown).
    CAngle sweep;
    if (DirectionBetween(toEnd, centre, end) && startKnown)
        sweep = toEnd.Value() - toStart.Value();
    m_data.SetSweep(sweep, start.DistanceTo(centre), counterClockwise);
}

void CCurveArc::GetCenter(CPoint2D& out) const
{
    // The member azimuth keeps its sine and cosine cached between calls.
    LeftNormalPoint(m_azimuth.IsDefined() ? m_azimuth : CAngle(), GetRadius(), m_originX, m_originY, out.x, out.y);
}

void CCurveArc::SetFullCircle(const CPoint2D& start, const CPoint2D& centre, bool counterClockwise)
{
    CAngle toStart;
    DirectionBetween(toStart, centre, start);
    PlaceAtStart(start, toStart, counterClockwise);
    m_data.SetFullCircle(start.DistanceTo(centre), counterClockwise);
}

std::unique_ptr<CCurveArc> CCurveArc::Clone() const
{
    return std::make_unique<CCurveArc>(*this);
}
