/*
 * Builds plane geometry on directions held as CAngle, whose folding and undefined state carry
 * through the results. Turns and vertex angles are differences of two directions, whereas ray
 * intersection works on sines and cosines alone.
 */
#include "base/AngleGeometry.h"

#include <cmath>

namespace jov_math {

void LeftNormalPoint(const CAngle& angle, double distance, double x, double y, double& outX, double& outY)
{
    outX = x - distance * angle.Sin();
    outY = y + distance * angle.Cos();
}

bool DirectionBetween(CAngle& out, const CPoint2D& from, const CPoint2D& to)
{
    return out.FromDirection(to.y - from.y, to.x - from.x);
}

bool IntersectRays(const CPoint2D& p1, const CAngle& dir1, const CPoint2D& p2, const CAngle& dir2, CPoint2D& out,
                   bool forwardOnly)
{
    const double c1 = dir1.Cos();
    const double s1 = dir1.Sin();
    const double c2 = dir2.Cos();
    const double s2 = dir2.Sin();
    // This is the sine of dir2 minus dir1, so it vanishes for opposite directions as well as equal
    // ones.
    const double e = s2 * c1 - s1 * c2;
    if (IsZero(e))
        return false;
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    // The directions are unit vectors, so t1 and t2 are signed distances from p1 and p2. From (0,
    // 0) along 0 and (3, -2) along pi/2 they are 3 and 2, and the lines meet at (3, 0).
    const double t1 = (s2 * dx - c2 * dy) / e;
    const double t2 = (s1 * dx - c1 * dy) / e;
    if (forwardOnly && (t1 < 0.0 || t2 < 0.0))
        return false;
    out = {p1.x + t1 * c1, p1.y + t1 * s1};
    return true;
}

bool AngleAtVertex(CAngle& out, const CPoint2D& a, const CPoint2D& vertex, const CPoint2D& b)
{
    CAngle toA;
    CAngle toB;
    if (!DirectionBetween(toA, vertex, a) || !DirectionBetween(toB, vertex, b))
        return false;
    // The assignment folds the difference: -3 minus 3 gives -6, stored as about 0.283.
    out = toB.Value() - toA.Value();
    return true;
}

bool IsLeftTurn(const CPoint2D& start, const CPoint2D& middle, const CPoint2D& end)
{
    CAngle first;
    if (!DirectionBetween(first, start, middle))
        return false;
    CAngle second = CAngle::Undefined(); // stays undefined when it cannot be formed
    DirectionBetween(second, middle, end);
    // An undefined left operand stays undefined under subtraction, so an undefined end point makes
    // the answer true.
    const CAngle turn = second - first;
    return !turn.IsDefined() || turn.Value() >= 0.0;
}

bool IsAngleInSweep(double from, double angle, double to, double tolerance)
{
    from = NormalizeToRange(ZeroIfUndefined(from), 0.0, kTwoPi);
    angle = NormalizeToRange(ZeroIfUndefined(angle), 0.0, kTwoPi);
    to = NormalizeToRange(ZeroIfUndefined(to), 0.0, kTwoPi);
    // Folding keeps both 0 and 2 pi, so a sweep from 0 to 2 pi is not caught here but passes the
    // ordinary test below.
    if (from == to)
        return true;
    if (std::fabs(angle - from) <= tolerance || std::fabs(angle - to) <= tolerance)
        return true;
    if (from < to)
        return from < angle && angle < to;
    // The sweep passes through 0.
    if (angle <= tolerance || angle >= kTwoPi - tolerance)
        return true;
    // With from 6 and to 1, an angle of 0.5 is inside and 3 is outside.
    return angle > from || angle < to;
}

} // namespace jov_math
