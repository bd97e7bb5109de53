/*
 * Reduces several ways of giving an arc to one stored form of start, centre, sweep and direction.
 * The constructions feed one another: two points and a radius yield a start tangent, the tangent
 * yields a centre, the centre yields a sweep, and SetByStartCentreSweep stores the result. When
 * one of them returns false, the sweep and both flags keep their earlier values.
 */
#include "curves/ArcDefinition.h"

#include "base/AngleGeometry.h"
#include "base/MathCore.h"

#include <cmath>

using namespace jov_math;

CAngle CArcDefinition::GetStartTangent() const
{
    CAngle radial;
    DirectionBetween(radial, m_centre, m_start);
    return radial.Value() + (m_counterClockwise ? kHalfPi : -kHalfPi);
}

void CArcDefinition::SetByStartCentreSweep(const CPoint2D& start, const CPoint2D& centre, const CAngle& sweep,
                                           bool counterClockwise)
{
    m_start = start;
    m_centre = centre;
    m_sweep = sweep;
    m_counterClockwise = counterClockwise;
    m_fullCircle = false;

    const double s = sweep.ValueOrZero();
    const bool disagrees = counterClockwise ? s <= 0.0 : s > 0.0;
    // Half a turn ends at the same point either way, so its sign can be flipped: a clockwise sweep
    // of pi gives s + pi = 2 pi, which normalizes to 0, and is negated.
    if (disagrees && IsZero(NormalizeToRange(s + kPi, -kPi, kPi)))
        m_sweep.Negate();
}

bool CArcDefinition::SetByStartCentreEnd(const CPoint2D& start, const CPoint2D& centre, const CPoint2D& end,
                                         bool counterClockwise)
{
    CAngle toStart;
    CAngle toEnd;
    if (!DirectionBetween(toStart, centre, start) || !DirectionBetween(toEnd, centre, end)) {
        m_start = start;
        m_centre = centre;
        return false;
    }
    CAngle sweep = toEnd - toStart;
    const CPoint2D landed = sweep.RotateAbout(centre, start);
    if (std::fabs(landed.x - end.x) > kPositionTolerance || std::fabs(landed.y - end.y) > kPositionTolerance) {
        CAngle negated = sweep;
        negated.Negate();
        if (negated.RotateAbout(centre, start).DistanceTo(end) < landed.DistanceTo(end))
            sweep = negated;
    }
    SetByStartCentreSweep(start, centre, sweep, counterClockwise);
    return true;
}

bool CArcDefinition::SetByStartEndTangent(const CPoint2D& start, const CPoint2D& end, const CAngle& startTangent)
{
    CAngle chord;
    DirectionBetween(chord, start, end);
    const CPoint2D middle((start.x + end.x) / 2.0, (start.y + end.y) / 2.0);
    CPoint2D centre;
    if (!IntersectRays(middle, chord + AngleHalfPi(), start, startTangent + AngleHalfPi(), centre, false))
        return false;
    CAngle radial;
    DirectionBetween(radial, centre, start);
    const CAngle turn = startTangent - radial;
    const bool counterClockwise = !turn.IsDefined() || turn.Value() >= 0.0;
    return SetByStartCentreEnd(start, centre, end, counterClockwise);
}

bool CArcDefinition::SetByTwoPointsRadius(double radius, const CPoint2D& start, const CPoint2D& end,
                                          bool counterClockwise)
{
    const double c = start.DistanceTo(end);
    const double h = c / 2.0;
    if (IsZero(c) || radius < h - kHalfChordTolerance)
        return false;
    // A radius just under half the chord would put a negative number under the root, so it counts
    // as a half circle. For radius 5 and chord 8, h is 4, rise is 3 and phi, half the central
    // angle, is about 53.13 degrees.
    const double rise = std::fabs(radius - h) <= kHalfChordTolerance ? 0.0 : std::sqrt(radius * radius - h * h);
    const double phi = std::atan2(h, rise);
    CAngle chord;
    DirectionBetween(chord, start, end);
    return SetByStartEndTangent(start, end, chord.Value() + (counterClockwise ? -phi : phi));
}
