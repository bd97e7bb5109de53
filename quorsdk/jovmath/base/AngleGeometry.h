#pragma once

// Directions between points, rays and sweeps: the angle-based plane geometry
// of the curve classes.

#include "base/Angle.h"
#include "base/Point2D.h"

namespace jov_math {

// The point at a distance to the left of a direction: (x - d sin a, y + d cos a).
void LeftNormalPoint(const CAngle& angle, double distance, double x, double y, double& outX, double& outY);

// The direction from one point to another (0 when they coincide); false when
// a coordinate is undefined.
bool DirectionBetween(CAngle& out, const CPoint2D& from, const CPoint2D& to);

// Intersection of the line through p1 along dir1 with the line through p2
// along dir2. False for parallel lines and, when forwardOnly is set, for
// lines that cross behind either start point.
bool IntersectRays(const CPoint2D& p1, const CAngle& dir1, const CPoint2D& p2, const CAngle& dir2, CPoint2D& out,
                   bool forwardOnly);

// The angle from the direction vertex->a to the direction vertex->b,
// normalised; false when either direction cannot be formed.
bool AngleAtVertex(CAngle& out, const CPoint2D& a, const CPoint2D& vertex, const CPoint2D& b);

// Whether the turn at middle is zero or counter-clockwise.
bool IsLeftTurn(const CPoint2D& start, const CPoint2D& middle, const CPoint2D& end);

// Whether angle lies in the counter-clockwise sweep from `from` to `to`, all
// three folded into [0, 2 pi] (undefined read as 0). Equal ends mean the full
// circle; angles within the tolerance of either end count as inside.
bool IsAngleInSweep(double from, double angle, double to, double tolerance);

} // namespace jov_math
