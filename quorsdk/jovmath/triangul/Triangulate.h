#pragma once

#include "triangul/TriangulIO.h"
#include "triangul/TriangulProgress.h"
#include "triangul/TriangulSwitches.h"

#include <cstdint>

namespace jov_math {

// The geometric predicates decide exactly only while the squares and
// products of coordinate differences neither overflow nor underflow. So every
// x and y (of points, hole and region points) is a finite number of magnitude
// at most kTriangulCoordinateMax, and the points spread (the larger side of
// their bounding box) either not at all or over kTriangulSpreadMin at least.
inline constexpr double kTriangulCoordinateMax = 1e60;
inline constexpr double kTriangulSpreadMin = 1e-140;

inline bool IsTriangulCoordinate(double value)
{
    return value >= -kTriangulCoordinateMax && value <= kTriangulCoordinateMax;
}

inline bool IsTriangulSpread(double spread)
{
    return spread == 0.0 || spread >= kTriangulSpreadMin;
}

// Constrained Delaunay triangulation of the input record's points, segments,
// holes and regions, chosen by the switch letters (zero-terminated).
// Answers 0 on success, otherwise a failure code (2 bad input, among it
// coordinates outside the bounds above or a switch for a feature that is not
// implemented; 7, 8, 10, 12 internal inconsistencies, 13 cancelled, 14 out of
// memory); a failure prints its message on the standard output. The input record is not
// changed; with switch p the output's holes and regions are the input's own
// lists. voronoiOut is not written; progress may be null.
std::int32_t Triangulate(const char16_t* switches, TTriangulIO* in, TTriangulIO* out, TTriangulIO* voronoiOut,
                         ITriangulProgress* progress);

} // namespace jov_math
