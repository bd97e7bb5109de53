/*
 * Works out an arc's centre, radial directions, projections and bounding box from the start, end,
 * length, start direction and signed radius that a concrete arc supplies. The centre is not stored
 * here but derived on request from the start tangent and radius, and the sweep test and projection
 * measure their directions from it. A negative radius means clockwise, which swaps the sweep's
 * ends and flips the sign of offsets and of the box's turn.
 */
#include "segments/GenericArc.h"

#include "base/AngleGeometry.h"
#include "base/MathCore.h"
#include "segments/GenericSegmentVisitor.h"

#include <algorithm>
#include <cmath>

using namespace jov_math;

void* CGenericArc::CastTo(const char* name)
{
    // Compares addresses, not text, so a name matches only when it is this class's own s_className
    // array; other names go up to the base class.
    if (name == s_className)
        return this;
    return CGenericSegment::CastTo(name);
}

bool CGenericArc::IsCounterClockwise() const
{
    // A zero radius counts as counter-clockwise.
    return GetRadius() >= 0.0;
}

void CGenericArc::GetCenter(CPoint2D& out) const
{
    CAngle start;
    GetStartDirection(start);
    // The signed radius goes in as it is: a negative one moves the point to the right of the
    // tangent.
    LeftNormalPoint(start, GetRadius(), GetStartX(), GetStartY(), out.x, out.y);
}

void CGenericArc::GetRadialDirection(const CPoint2D& point, CAngle& out) const
{
    CPoint2D centre;
    GetCenter(centre);
    DirectionBetween(out, centre, point);
}

void CGenericArc::GetStartRadialDirection(CAngle& out) const
{
    GetRadialDirection({GetStartX(), GetStartY()}, out);
}

void CGenericArc::GetEndRadialDirection(CAngle& out) const
{
    GetRadialDirection({GetEndX(), GetEndY()}, out);
}

double CGenericArc::SweepTolerance() const
{
    return Extent == 1 ? kZeroTolerance : 0.0;
}

bool CGenericArc::ContainsDirection(const CPoint2D& point) const
{
    if (Extent == 2)
        return true;
    CPoint2D centre;
    GetCenter(centre);
    CAngle from;
    CAngle to;
    CAngle angle;
    DirectionBetween(from, centre, {GetStartX(), GetStartY()});
    DirectionBetween(to, centre, {GetEndX(), GetEndY()});
    DirectionBetween(angle, centre, point);
    // The sweep is tested counter-clockwise, so a clockwise arc from 90 to 0 degrees is checked as
    // 0 to 90.
    if (!IsCounterClockwise())
        std::swap(from, to);
    return IsAngleInSweep(from.Value(), angle.Value(), to.Value(), SweepTolerance());
}

bool CGenericArc::MayContain(const CPoint2D& point) const
{
    // A point of the arc is no further from the start than the length along
    // it; a cheap test before the directions are compared.
    if (Extent == 2)
        return true;
    const double length = GetLength();
    // Written as a negated comparison so that a NaN length or distance lets the point through to
    // the fuller test.
    return !(point.DistanceTo({GetStartX(), GetStartY()}) > length + kPositionTolerance);
}

bool CGenericArc::ProjectPoint(double x, double y, double& distance, double& offset) const
{
    const double radius = GetRadius();
    CPoint2D centre;
    GetCenter(centre);
    // At the centre no radial direction exists, so the point is assigned to the arc's start with
    // the whole signed radius as offset.
    if (std::fabs(x - centre.x) <= kPositionTolerance && std::fabs(y - centre.y) <= kPositionTolerance) {
        distance = 0.0;
        offset = radius;
        return true;
    }

    const CPoint2D point(x, y);
    if (!ContainsDirection(point)) {
        // A full circle accepts every direction.
        const bool closed = std::fabs(GetStartX() - GetEndX()) <= kPositionTolerance &&
                            std::fabs(GetStartY() - GetEndY()) <= kPositionTolerance;
        if (!closed)
            return false;
    }

    CAngle a0;
    CAngle ap;
    GetStartRadialDirection(a0);
    GetRadialDirection(point, ap);
    const double fromCentre = point.DistanceTo(centre);
    double sweep = 0.0;
    // Offsets are positive to the left. With radius 100, a point 98 from the centre gets 100 - 98
    // = 2; with radius -100 it gets 98 - 100 = -2, because the inside is then on the right.
    if (IsCounterClockwise()) {
        sweep = ap.Value() - a0.Value();
        offset = radius - fromCentre;
    } else {
        sweep = a0.Value() - ap.Value();
        offset = fromCentre + radius;
    }
    // Rounding can leave the sweep a hair below zero at the start point; folding that would give
    // nearly a full circumference instead of 0.
    if (IsZero(sweep) || IsZero(sweep - kTwoPi))
        distance = 0.0;
    else
        distance = NormalizeToRange(sweep, 0.0, kTwoPi) * std::fabs(radius);
    return true;
}

bool CGenericArc::GetDistanceTo(double x, double y, double& distance) const
{
    CPoint2D centre;
    GetCenter(centre);
    distance = CPoint2D(x, y).DistanceTo(centre) - std::fabs(GetRadius());
    return true;
}

void CGenericArc::GetBoundingBox(CBoundingBox2D& box) const
{
    box = CBoundingBox2D({GetStartX(), GetStartY()}, {GetEndX(), GetEndY()});

    const double r = std::fabs(GetRadius());
    if (!(r > 0.0) || !std::isfinite(r))
        return; // zero or unknown radius: nothing beyond the end points
    CPoint2D centre;
    GetCenter(centre);
    const CPoint2D axisPoints[4] = {
        {centre.x + r, centre.y}, {centre.x, centre.y + r}, {centre.x - r, centre.y}, {centre.x, centre.y - r}};

    CAngle startRadial;
    GetStartRadialDirection(startRadial);
    const double s = startRadial.Degrees();
    double w = GetLength() * kDegreesPerRadian / r;
    if (!IsCounterClockwise())
        w = -w;
    if (!std::isfinite(w) || std::fabs(w) >= 360.0) {
        // A full turn or more (or a radius so tiny that the sweep overflows)
        // passes every axis direction: at most four points, never a long loop.
        for (const CPoint2D& p : axisPoints)
            box.AddPoint(p);
        return;
    }

    // Axis directions crossed between the start and the end direction,
    // counted in quarter turns shifted by one turn to stay positive.
    const int h = 1 - static_cast<int>(std::trunc(-(s + 360.0) / 90.0));
    // Starting at 30 degrees, h is 5. A turn of +90 gives g = 6, so i = 5 adds the top point; a
    // turn of -90 gives g = 4, so i = 4 adds the right-hand point.
    const int g = 1 - static_cast<int>(std::trunc(-(s + 360.0 + w) / 90.0));
    for (int i = std::min(g, h); i < std::max(g, h); ++i)
        box.AddPoint(axisPoints[((i % 4) + 4) % 4]);
}

bool CGenericArc::Accept(CGenericSegmentVisitor& visitor)
{
    return visitor.Visit(*this);
}

bool CGenericArc::Accept(CGenericSegmentVisitor_const& visitor) const
{
    return visitor.Visit(*this);
}
