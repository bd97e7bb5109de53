/*
 * Lays the shape out from the local origin along +x, takes the direction of its end point and
 * subtracts that from the direction of the chord between the two plane points; the difference
 * turns the shape onto the chord. ComputeStartAzimuth cleans the radii first, because
 * LocalShapeEnd chooses segment, arc or spiral by exact tests against 0.
 */
#include "curves/StartAzimuth.h"

#include "base/AngleGeometry.h"
#include "base/MathCore.h"
#include "curves/CurveDataArc.h"
#include "curves/CurveDataSegment.h"
#include "curves/CurveDataSpiral.h"

namespace jov_math {

namespace {

// The local end vector of the shape that starts at the origin along +x.
bool LocalShapeEnd(double startRadius, double endRadius, double length, int spiralKind, CPoint2D& end)
{
    if (startRadius == 0.0 && endRadius == 0.0) {
        CCurveDataSegment segment;
        segment.SetLength(length);
        end = {segment.GetLocalEndX(), segment.GetLocalEndY()};
        return true;
    }
    if (AreEqual(startRadius, endRadius)) {
        CCurveDataArc arc;
        arc.SetLengthRadius(length, endRadius, endRadius >= 0.0);
        end = {arc.GetLocalEndX(), arc.GetLocalEndY()};
        return true;
    }
    if (spiralKind == 0)
        return false;
    CCurveDataSpiral spiral(spiralKind);
    bool ok = false;
    // The last flag of Set marks the straight end: true when the start is straight, false when the
    // end is. SetPartial covers two different non-zero radii.
    if (startRadius == 0.0)
        ok = spiral.Set(length, endRadius, endRadius > 0.0, true);
    else if (endRadius == 0.0)
        ok = spiral.Set(length, startRadius, startRadius > 0.0, false);
    else
        ok = spiral.SetPartial(length, startRadius, endRadius, endRadius > 0.0);
    if (!ok || !spiral.IsComplete())
        return false;
    end = {spiral.GetLocalEndX(), spiral.GetLocalEndY()};
    return IsDefined(end.x) && IsDefined(end.y);
}

} // namespace

bool ComputeStartAzimuth(CAngle& out, const CPoint2D& start, const CPoint2D& end, double startRadius,
                         double endRadius, double length, int spiralKind)
{
    out = 0.0;
    // Written as a negation so that a NaN length fails as well.
    if (!(length > 0.0))
        return false;
    if (IsZero(startRadius))
        startRadius = 0.0;
    if (IsZero(endRadius))
        endRadius = 0.0;
    if ((startRadius < 0.0 && endRadius > 0.0) || (startRadius > 0.0 && endRadius < 0.0))
        return false;

    CPoint2D localEnd;
    if (!LocalShapeEnd(startRadius, endRadius, length, spiralKind, localEnd))
        return false;
    CAngle chord;
    CAngle shape;
    DirectionBetween(chord, start, end);
    shape.FromDirection(localEnd.y, localEnd.x);
    // With a chord at 90 degrees and a local end at 10 degrees the azimuth is 80.
    out = chord - shape;
    return true;
}

} // namespace jov_math
