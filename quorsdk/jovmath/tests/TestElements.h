/*
 * Short builders that set the shape of one element through its curve data and return it by value,
 * ready to be added to an alignment.
 */
#pragma once

#include "alignment/AlntHeArc.h"
#include "alignment/AlntHeIp.h"
#include "alignment/AlntHeSegment.h"
#include "alignment/AlntHeSpiral.h"
#include "base/MathCore.h"

#include <cmath>

// Horizontal elements of a given shape, not yet chained.
namespace test_elements {

// Without the second argument the azimuth is not set at all, which differs from fixing it at 0
// degrees.
inline CAlntHeSegment Straight(double length, double fixedDegrees = jov_math::kUndefined)
{
    CAlntHeSegment element;
    element.GetCurve().GetData().SetLength(length);
    if (jov_math::IsDefined(fixedDegrees))
        element.SetAzimuth(fixedDegrees);
    return element;
}

inline CAlntHeArc ArcElement(double length, double radius)
{
    CAlntHeArc element;
    // The arc gets the signed radius and the matching flag, while the spiral below gets the
    // magnitude and carries the sign in the flag alone.
    element.GetCurve().GetData().SetLengthRadius(length, radius, radius >= 0);
    return element;
}

inline CAlntHeSpiral SpiralElement(double length, double radius, bool increasing)
{
    CAlntHeSpiral element;
    element.GetCurve().GetData().Set(length, std::fabs(radius), radius >= 0, increasing);
    return element;
}

inline CAlntHeIp Pi(double x, double y, double entry = 0, double radius = 0, double exit = 0)
{
    CAlntHeIp element;
    element.GetCurve().SetCurve(x, y, entry, radius, exit);
    return element;
}

} // namespace test_elements
