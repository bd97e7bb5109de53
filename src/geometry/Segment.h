#pragma once

// Points against segments: distance, projection and intersection.

#include "geometry/Point.h"

#include <optional>

namespace hl::geometry {

// Distance from p to the segment a-b; a segment whose ends coincide is its start.
double DistanceToSegment(const Point& p, const Point& a, const Point& b);

// Its square, without the root: for comparing distances exactly (squaring a
// rooted distance can make a strictly nearer segment tie with another).
double SquaredDistanceToSegment(const Point& p, const Point& a, const Point& b);

// Parameter t in [0, 1] of the point of a-b nearest to p; 0 for a zero-length segment.
double GetProjectionParameter(const Point& p, const Point& a, const Point& b);

// The point of a-b nearest to p: a + t * (b - a).
Point ProjectToSegment(const Point& p, const Point& a, const Point& b);

// The crossing or touching point of a-b and c-d; of segments overlapping
// along a line, the first point of the overlap that Boost.Geometry reports.
std::optional<Point> IntersectSegments(const Point& a, const Point& b, const Point& c, const Point& d);

} // namespace hl::geometry
