/*
 * Provides a spiral's turning sense, bounding box and approximation by arcs, all computed from the
 * radii, directions and points that a concrete spiral supplies. The box follows the tangent's turn
 * through the quadrants, while the approximation samples points at even distances and joins them
 * in overlapping threes.
 */
#include "segments/GenericSpiral.h"

#include "base/MathCore.h"
#include "curves/CurveArc.h"
#include "segments/GenericSegmentVisitor.h"

#include <cmath>

using namespace jov_math;

namespace {

// Quadrant 1 to 4 of an angle folded into [0, 2 pi]; 2 pi counts as 0.
int QuadrantOf(const CAngle& angle)
{
    const double folded = NormalizeToRange(angle.ValueOrZero(), 0.0, kTwoPi);
    // For example, 100 degrees gives quarter 1 and so quadrant 2. The modulo brings a folded 2 pi,
    // quarter 4, back to quadrant 1.
    const int quarter = static_cast<int>(std::floor(folded / kHalfPi));
    return quarter % 4 + 1;
}

} // namespace

void* CGenericSpiral::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return CGenericSegment::CastTo(name);
}

bool CGenericSpiral::IsCounterClockwise() const
{
    const double start = GetStartRadius();
    // A straight start has no sign to read, so the end radius decides; if that is 0 as well, the
    // answer is false.
    if (IsUndefined(start) || IsZero(start))
        return GetEndRadius() > 0.0;
    return start > 0.0;
}

void CGenericSpiral::GetBoundingBox(CBoundingBox2D& box) const
{
    box = CBoundingBox2D({GetStartX(), GetStartY()}, {GetEndX(), GetEndY()});

    CAngle startDirection;
    CAngle endDirection = CAngle::Undefined();
    GetStartDirection(startDirection);
    GetEndDirection(endDirection);
    const int qs = QuadrantOf(startDirection);
    const int qe = QuadrantOf(endDirection);
    if (qs == qe)
        return;

    // Axis directions passed while the tangent turns in the spiral's sense;
    // k counts past 4 back to 1.
    const bool ccw = IsCounterClockwise();
    // The curve reaches an extreme in x or y where its tangent is parallel to an axis. Going from
    // quadrant 1 to 3, k = 1 and 2 stand for 90 and 180 degrees; a clockwise spiral from 3 to 1
    // crosses the same two, hence the swap.
    const int first = ccw ? qs : qe;
    const int last = ccw ? qe : qs;
    for (int k = first; k != last; k = k % 4 + 1) {
        const CAngle relative = CAngle::Difference(k * kHalfPi, startDirection.ValueOrZero());
        const double distance = GetDistanceAtDirection(relative);
        CPoint2D point;
        if (GetPointAt(distance, point))
            box.AddPoint(point);
    }
}

bool CGenericSpiral::GetArcPiecePoints(std::array<CPoint2D, 2 * kArcPieces + 1>& points) const
{
    // 0.025 is 1 / (2 * kArcPieces) for 20 pieces; the two must change together or the samples no
    // longer end at the full length.
    const double h = 0.025 * GetLength();
    for (int k = 0; k <= 2 * kArcPieces; ++k) {
        if (!GetPointAt(k * h, points[k]))
            return false;
    }
    return true;
}

bool CGenericSpiral::ApproximateByArcs(std::vector<CCurveArc>& arcs) const
{
    std::array<CPoint2D, 2 * kArcPieces + 1> points;
    // All points are fetched first, so a failure leaves the caller's vector as it was.
    if (!GetArcPiecePoints(points))
        return false;
    arcs.reserve(arcs.size() + kArcPieces);
    for (int i = 0; i < kArcPieces; ++i)
        arcs.emplace_back(points[2 * i], points[2 * i + 2], points[2 * i + 1]);
    return true;
}

bool CGenericSpiral::Accept(CGenericSegmentVisitor& visitor)
{
    return visitor.Visit(*this);
}

bool CGenericSpiral::Accept(CGenericSegmentVisitor_const& visitor) const
{
    return visitor.Visit(*this);
}
