#pragma once

// Functions on polygons held as vectors of points. A polygon is closed when
// its first and last points are equal; functions that need a closed one
// close an open polygon on a copy.

#include "geometry/Point.h"

#include <cstddef>
#include <tuple>
#include <utility>
#include <vector>

namespace hl::geometry {

// Area centroid; the first point for a ring of zero area or a single point.
// An empty polygon has none and fails the assertion "!polygon.empty()"; one
// that stays open after closing (a NaN in its first point) fails the
// assertion "polygon.front() == polygon.back()".
Point Centroid(const std::vector<Point>& polygon);

// 0 for a point strictly inside, else the distance to the nearest edge, whose
// index goes to edgeIndex when given. An empty polygon is infinitely far and
// leaves edgeIndex alone.
double DistanceToPolygon(const Point& point, const std::vector<Point>& polygon, std::size_t* edgeIndex = nullptr);

// Crossings of the segment a-b with the polygon's edges as (edge index, point).
// The polygon is taken as given, not closed. With sortAndUnique the crossings
// are ordered by distance from a, and crossings at equal distance kept once.
std::vector<std::pair<std::size_t, Point>> IntersectSegmentWithPolygon(const Point& a, const Point& b,
                                                                       const std::vector<Point>& polygon,
                                                                       bool sortAndUnique);

// A point inside the polygon where a label or marker can go.
Point VisualCenter(const std::vector<Point>& polygon);

// (point, left offset, right offset) along a centerline.
using CorridorNode = std::tuple<Point, double, double>;

// The area of a centerline with widths: forward along the left side, back
// along the right side, offsets laid off perpendicular to the bisecting
// direction (so the corridor narrows at sharp bends). Not closed explicitly.
std::vector<Point> MakeCorridorPolygon(const std::vector<CorridorNode>& nodes);

} // namespace hl::geometry
