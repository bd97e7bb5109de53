#pragma once

#include "base/Angle.h"
#include "base/Point2D.h"

namespace jov_math {

// The azimuth that a curve of the given shape needs to run from start to
// end: a straight segment (both radii 0), an arc (equal radii) or a spiral of
// the given kind (1 clothoid, 2 cubic parabola). Radii within the zero
// tolerance count as straight. False (angle 0) for a non-positive length,
// radii of opposite signs, or a spiral without a kind.
bool ComputeStartAzimuth(CAngle& out, const CPoint2D& start, const CPoint2D& end, double startRadius,
                         double endRadius, double length, int spiralKind);

} // namespace jov_math
