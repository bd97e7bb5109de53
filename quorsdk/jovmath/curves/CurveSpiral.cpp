/*
 * Places a spiral piece in the plane and answers radius, direction and nearest-point queries on
 * it. A plane point is carried into the local frame by origin and azimuth, and for an increasing
 * piece on into the full spiral's frame, where the piece's data does the search. ProjectPoint
 * builds on FindNearestPoint and fails with it.
 */
#include "curves/CurveSpiral.h"

#include <cmath>

using namespace jov_math;

CCurveSpiral::CCurveSpiral(int kind)
{
    Extent = 1;
    m_data = CCurveDataSpiral(kind);
}

void* CCurveSpiral::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return COrgAzCurveT::CastTo(name);
}

bool CCurveSpiral::GetDistanceTo(double /*x*/, double /*y*/, double& /*distance*/) const
{
    return false;
}

double CCurveSpiral::GetStartRadius() const
{
    // A backward piece travels against its strategy, so the radius changes sign: -200 in the
    // strategy is a start radius of 200.
    return m_data.IsIncreasing() ? m_data.GetOtherRadius() : -m_data.GetStrategy().GetRadius();
}

double CCurveSpiral::GetEndRadius() const
{
    return m_data.IsIncreasing() ? m_data.GetStrategy().GetRadius() : m_data.GetOtherRadius();
}

double CCurveSpiral::GetParameter() const
{
    return HypotOfProducts(m_data.GetStrategy().GetLength(), m_data.GetStrategy().GetRadius());
}

double CCurveSpiral::GetDistanceAtDirection(const CAngle& angle) const
{
    const CCurveSpiralTStoSCBase& strategy = m_data.GetStrategy();
    if (m_data.IsIncreasing()) {
        const double startDeflection = strategy.GetDeflectionDegrees(m_data.GetPieceStart()) / kDegreesPerRadian;
        return strategy.GetDistanceAtAngle(angle.ValueOrZero() + startDeflection) - m_data.GetPieceStart();
    }
    // A backward piece counts from the curve end. With a strategy turning -0.1 in all, a travelled
    // angle of 0.1 gives 0.1 - 0.1 = 0, the straight end, and so the full length.
    return strategy.GetLength() - strategy.GetDistanceAtAngle(angle.ValueOrZero() + strategy.GetTotalAngle().ValueOrZero());
}

bool CCurveSpiral::FindNearestPoint(double x, double y, double& distance, double& along) const
{
    if (IsUndefined(m_originX) || IsUndefined(m_originY) || !m_azimuth.IsDefined())
        return false;
    double lx = 0.0;
    double ly = 0.0;
    m_azimuth.ToLocal(x - m_originX, y - m_originY, lx, ly);
    if (m_data.IsIncreasing()) {
        // Into the full spiral's frame: undo the piece's rotation, add its offset.
        CAngle back = m_data.GetPieceRotation();
        back.Negate();
        const CPoint2D p = back.Rotate(lx, ly);
        lx = p.x + m_data.GetPieceOffsetX();
        ly = p.y + m_data.GetPieceOffsetY();
    }
    double position = 0.0;
    if (!m_data.FindNearestPoint(lx, ly, distance, position))
        return false;
    along = m_data.IsIncreasing() ? position - m_data.GetPieceStart() : position;
    // The position counts along the full spiral, so 20 with a piece start of 30 gives -10, which
    // lies before the piece.
    return along >= 0.0;
}

bool CCurveSpiral::ProjectPoint(double x, double y, double& distance, double& offset) const
{
    double toCurve = 0.0;
    double s = 0.0;
    if (!FindNearestPoint(x, y, toCurve, s))
        return false;
    CAngle direction;
    CPoint2D point;
    if (!GetDirectionAt(s, direction) || !GetPointAt(s, point))
        return false;
    double along = 0.0;
    double across = 0.0;
    direction.ToLocal(x - point.x, y - point.y, along, across);
    if (std::fabs(along) > kPositionTolerance)
        return false; // the point does not lie on the spiral's normal
    distance = s;
    offset = across;
    return true;
}

void CCurveSpiral::Reset()
{
    m_originX = kUndefined;
    m_originY = kUndefined;
    // CCurveIp::IsPointOnly takes an undefined azimuth on its exit spiral to mean that no curve is
    // fitted.
    m_azimuth = CAngle::Undefined();
    m_data.Reset();
}

std::unique_ptr<CCurveSpiral> CCurveSpiral::Clone() const
{
    return std::make_unique<CCurveSpiral>(*this);
}
