#pragma once

// Shared rules of the nearest-point searches in a curve's local frame.

#include "base/MathCore.h"
#include "base/Point2D.h"

namespace jov_math {

// A curve of length zero is its start: true, with the distance to the local
// origin and along 0.
inline bool NearestOnEmptyCurve(double lx, double ly, double length, double& distance, double& along)
{
    if (length != 0.0)
        return false;
    distance = CPoint2D(lx, ly).Length();
    along = 0.0;
    return true;
}

// The nearer end of a curve from the local origin to the end: the end unless
// the start is nearer by more than the position tolerance.
inline void NearerEnd(const CPoint2D& point, const CPoint2D& end, double length, double& distance, double& along)
{
    const double toStart = point.Length();
    const double toEnd = point.DistanceTo(end);
    if (toEnd <= toStart + kPositionTolerance) {
        distance = toEnd;
        along = length;
    } else {
        distance = toStart;
        along = 0.0;
    }
}

} // namespace jov_math
