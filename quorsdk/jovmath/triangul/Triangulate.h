#pragma once

#include "triangul/TriangulIO.h"
#include "triangul/TriangulProgress.h"
#include "triangul/TriangulSwitches.h"

#include <cstdint>

namespace jov_math {

// Constrained Delaunay triangulation of the input record's points, segments,
// holes and regions, chosen by the switch letters (zero-terminated).
// Answers 0 on success, otherwise a failure code (2 bad input, 7, 8, 10, 12
// internal inconsistencies, 13 cancelled, 14 out of memory); a failure
// prints its message on the standard output. The input record is not
// changed; with switch p the output's holes and regions are the input's own
// lists. voronoiOut is not written; progress may be null.
std::int32_t Triangulate(const char16_t* switches, TTriangulIO* in, TTriangulIO* out, TTriangulIO* voronoiOut,
                         ITriangulProgress* progress);

} // namespace jov_math
