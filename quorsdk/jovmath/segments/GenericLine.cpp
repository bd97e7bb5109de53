/*
 * Derives a straight segment's geometry from its two end points alone. The start direction serves
 * as the direction everywhere on the line, and projection rotates a point into that direction to
 * get a distance along and an offset across. Extent decides whether projection and the lookups by
 * x or y accept positions past the ends; the plain distance to the line ignores it.
 */
#include "segments/GenericLine.h"

#include "base/MathCore.h"
#include "base/PlaneGeometry.h"
#include "segments/GenericSegmentVisitor.h"

#include <algorithm>
#include <cmath>

using namespace jov_math;

void* CGenericLine::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return CGenericSegment::CastTo(name);
}

void CGenericLine::GetBoundingBox(CBoundingBox2D& box) const
{
    box = CBoundingBox2D({GetStartX(), GetStartY()}, {GetEndX(), GetEndY()});
}

double CGenericLine::GetLength() const
{
    return Distance2D(GetStartX(), GetStartY(), GetEndX(), GetEndY());
}

void CGenericLine::GetStartDirection(CAngle& out) const
{
    // The y difference goes first, then x; swapping them would mirror every direction, offset and
    // projection built on this.
    out.FromDirection(GetEndY() - GetStartY(), GetEndX() - GetStartX());
}

bool CGenericLine::GetEndDirection(CAngle& out) const
{
    GetStartDirection(out);
    return true;
}

bool CGenericLine::GetDirectionAt(double /*distance*/, CAngle& out) const
{
    GetStartDirection(out);
    return true;
}

double CGenericLine::GetDirectionDegreesAt(double /*distance*/) const
{
    CAngle direction;
    GetStartDirection(direction);
    return direction.Degrees();
}

double CGenericLine::GetCurvatureAt(double /*distance*/) const
{
    return 0.0;
}

double CGenericLine::GetStepLength(double distance, double /*chordTolerance*/) const
{
    // A straight chord never deviates, so the next step runs to the end whatever the tolerance: at
    // 20 on a line of 50 it is 30. Past the end it turns negative.
    return GetLength() - distance;
}

bool CGenericLine::ProjectPoint(double x, double y, double& distance, double& offset) const
{
    CAngle direction;
    GetStartDirection(direction);
    const double c = direction.Cos();
    const double s = direction.Sin();
    const double dx = x - GetStartX();
    const double dy = y - GetStartY();

    // Dot product with the unit direction. For a line heading along +x, a point 3 ahead of the
    // start and 2 above it gives along = 3 and across = 2, positive to the left.
    double along = c * dx + s * dy;
    if (IsZero(along))
        along = 0.0;
    const double length = GetLength();
    // Closed ends are compared exactly, which is why tiny values of along were first set to 0:
    // noise just before the start would otherwise reject the start point. The outputs are not
    // written on rejection.
    if (Extent == 0 && (along < 0.0 || along > length))
        return false;
    if (Extent == 1 && (along < 0.0 || along > length) && std::fabs(along) > kPositionTolerance &&
        std::fabs(along - length) > kPositionTolerance)
        return false;

    double across = c * dy - s * dx;
    if (IsZero(across))
        across = 0.0;
    distance = along;
    offset = across;
    return true;
}

bool CGenericLine::GetDistanceTo(double x, double y, double& distance) const
{
    CAngle direction;
    GetStartDirection(direction);
    const double across = direction.Cos() * (y - GetStartY()) - direction.Sin() * (x - GetStartX());
    distance = IsZero(across) ? 0.0 : std::fabs(across);
    return true;
}

bool CGenericLine::Accept(CGenericSegmentVisitor& visitor)
{
    return visitor.Visit(*this);
}

bool CGenericLine::Accept(CGenericSegmentVisitor_const& visitor) const
{
    return visitor.Visit(*this);
}

bool CGenericLine::IsWithinExtent(double v, double a, double b, std::int32_t extent)
{
    if (extent == 2)
        return true;
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    if (extent == 0)
        return lo <= v && v <= hi;
    // Any extent other than 0 and 2 lands here. It accepts values strictly inside or within
    // kPositionTolerance of either end, and a and b may come in either order.
    return std::fabs(v - lo) <= kPositionTolerance || std::fabs(v - hi) <= kPositionTolerance || (lo < v && v < hi);
}

bool CGenericLine::IsXWithinExtent(double x) const
{
    return IsWithinExtent(x, GetStartX(), GetEndX(), Extent);
}

bool CGenericLine::IsYWithinExtent(double y) const
{
    return IsWithinExtent(y, GetStartY(), GetEndY(), Extent);
}

bool CGenericLine::PointAtX(double x, CPoint2D& out) const
{
    if (!IsXWithinExtent(x) || IsVertical())
        return false;
    const double sx = GetStartX();
    const double sy = GetStartY();
    const double dx = GetEndX() - sx;
    const double dy = GetEndY() - sy;
    // Linear interpolation: from (0, 0) to (10, 5), x = 4 gives 5 * 4 / 10 = 2. A zero dx must not
    // reach the division.
    const double y = (IsZero(dx) || IsZero(dy)) ? sy : sy + dy * (x - sx) / dx;
    // The other coordinate must pass the extent too, and out is written only after both checks.
    if (!IsYWithinExtent(y))
        return false;
    out = {x, y};
    return true;
}

bool CGenericLine::PointAtY(double y, CPoint2D& out) const
{
    if (!IsYWithinExtent(y) || IsHorizontal())
        return false;
    const double sx = GetStartX();
    const double sy = GetStartY();
    const double dx = GetEndX() - sx;
    const double dy = GetEndY() - sy;
    const double x = (IsZero(dx) || IsZero(dy)) ? sx : sx + dx * (y - sy) / dy;
    if (!IsXWithinExtent(x))
        return false;
    out = {x, y};
    return true;
}

bool CGenericLine::IsHorizontal() const
{
    // Tests the height difference, not the slope. A line of zero length is both horizontal and
    // vertical, so PointAtX and PointAtY both return false for it.
    return std::fabs(GetStartY() - GetEndY()) <= kMachineEpsilon;
}

bool CGenericLine::IsVertical() const
{
    return std::fabs(GetStartX() - GetEndX()) <= kMachineEpsilon;
}
