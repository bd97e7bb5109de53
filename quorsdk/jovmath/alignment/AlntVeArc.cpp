/*
 * Models a circular vertical curve by its start point, start direction, signed radius and arc
 * length, and derives the rest from these. The centre follows from the start and the radius, and
 * the end point from turning the start about the centre; length, elevations, approximation steps
 * and the PVI build on those two points. Both are cached, so a method that changes the shape or
 * the start has to call ClearCache. The shape comes from SetFromGrades and the position from
 * SetStart, and they can be set independently.
 */
#include "alignment/AlntVeArc.h"

#include "base/AngleGeometry.h"
#include "jovsys/jov_logging.h"

#include <algorithm>
#include <cmath>

using namespace jov_math;

namespace {

// Grades are in percent: 100 gives an angle of pi/4.
double GradeDirection(double grade)
{
    return std::atan2(grade / 100.0, 1.0);
}

// 100 tan of the direction; 0 for a vertical one.
double GradeOf(const CAngle& direction)
{
    if (IsZero(direction.Cos()))
        return 0.0;
    return 100.0 * direction.Sin() / direction.Cos();
}

// Folded into [0, 2 pi], undefined read as 0.
double Folded(const CAngle& a)
{
    return NormalizeToRange(a.ValueOrZero(), 0.0, kTwoPi);
}

} // namespace

void* CAlntVeArc::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return CastToBases(name);
}

bool CAlntVeArc::GetStartStation(double& station) const
{
    // Succeeds even when the start is still undefined; IsValid tells the two states apart.
    station = m_start;
    return true;
}

bool CAlntVeArc::IsValid() const
{
    return IsDefined(m_start) && IsDefined(m_startElevation) && m_startDirection.IsDefined();
}

double CAlntVeArc::StartGrade() const
{
    return GradeOf(m_startDirection);
}

double CAlntVeArc::EndGrade() const
{
    if (IsZero(m_radius))
        return StartGrade();
    // The arc length is not negative, so the sign of the radius gives the sense of the turn: the
    // direction increases on a sag and decreases on a crest.
    return GradeOf(CAngle::Sum(m_startDirection.Value(), CAngle(m_arcLength / m_radius)));
}

void CAlntVeArc::ClearCache()
{
    m_centre = m_end = {kUndefined, kUndefined};
}

void CAlntVeArc::Reset()
{
    m_startDirection = CAngle::Undefined();
    m_start = m_startElevation = kUndefined;
    m_arcLength = m_radius = 0.0;
    ClearCache();
}

bool CAlntVeArc::SetStart(double elevation, double station)
{
    m_startElevation = elevation;
    m_start = station;
    ClearCache();
    return true;
}

void CAlntVeArc::SetFromGrades(double g1, double g2, double radius)
{
    // The grades alone decide the sign, so a caller may pass the radius with either sign.
    if (g1 > g2)
        radius = -std::fabs(radius);
    else
        radius = std::fabs(radius);
    m_startDirection = CAngle(GradeDirection(g1));
    if (g1 == g2) {
        m_radius = 0.0;
        m_arcLength = 0.0;
    } else {
        m_radius = radius;
        if (std::fabs(radius) <= kZeroTolerance) {
            m_arcLength = 0.0;
        } else {
            const double turn = ZeroIfUndefined(GradeDirection(g2) - m_startDirection.Value());
            m_arcLength = std::fabs(turn * radius);
        }
    }
    ClearCache();
}

bool CAlntVeArc::SetFromGradesAndLength(double g1, double g2, double length)
{
    double radius = 0.0;
    if (!RadiusFromGradesAndLength(g1, g2, length, radius))
        return false;
    SetFromGrades(g1, g2, radius);
    return true;
}

void CAlntVeArc::MoveCentreTo(const CPoint2D& point)
{
    // The centre must be read before SetStart clears the cache. The shift is a plain translation,
    // and it needs a defined start.
    const CPoint2D centre = GetCentre();
    SetStart(m_startElevation + point.y - centre.y, m_start + point.x - centre.x);
}

void CAlntVeArc::SetFromGradesAt(const CPoint2D& point, double g1, double g2, double radius)
{
    // A defined start has to come first, because MoveCentreTo measures its shift from the centre
    // computed here. The origin is only a temporary place.
    SetStart(0.0, 0.0);
    SetFromGrades(g1, g2, radius);
    MoveCentreTo(point);
}

CPoint2D CAlntVeArc::GetCentre() const
{
    if (IsUndefined(m_centre.x) || IsUndefined(m_centre.y))
        m_centre = {m_start - m_radius * m_startDirection.Sin(), m_startElevation + m_radius * m_startDirection.Cos()};
    return m_centre;
}

CPoint2D CAlntVeArc::GetEndPoint() const
{
    if (IsUndefined(m_end.x) || IsUndefined(m_end.y)) {
        const CPoint2D start{m_start, m_startElevation};
        // A negative radius makes the angle negative and turns the start clockwise. With a level
        // start at (0, 0), radius -100 and arc length 78.54, the angle is -0.7854 and the end is
        // (70.71, -29.29).
        m_end = std::fabs(m_radius) > kZeroTolerance ? CAngle(m_arcLength / m_radius).RotateAbout(GetCentre(), start)
                                                      : start;
    }
    return m_end;
}

int CAlntVeArc::ElevationAtDistance(double x, double& elevation) const
{
    const double length = Length();
    if (IsUndefined(x))
        x = 0.0;
    // Distances within the tolerance of either end are snapped onto it, so that rounding neither
    // fails the range check nor reaches beyond the arc.
    if (std::fabs(x) <= kPositionTolerance)
        x = 0.0;
    else if (std::fabs(x - length) <= kPositionTolerance)
        x = length;
    if (x < 0.0 || x > length) {
        JOV_DBGCHK("");
        // 1 means before the start and 2 past the end; the elevation is left untouched in both
        // cases.
        return x >= 0.0 ? 2 : 1;
    }
    if (std::fabs(m_radius) > kZeroTolerance) {
        const CPoint2D centre = GetCentre();
        const double d = m_start + x - centre.x;
        const double root = std::sqrt(m_radius * m_radius - d * d);
        // A sag is the lower part of its circle and a crest the upper. With a level start at (0,
        // 0), radius 100 and x = 60, the centre is (0, 100), the root 80 and the elevation 20.
        elevation = m_radius > 0.0 ? centre.y - root : centre.y + root;
    } else {
        elevation = m_startElevation;
    }
    return 0;
}

double CAlntVeArc::GetApproximationStep(double station, double tolerance) const
{
    const double end = EndStation();
    if (std::fabs(station - m_start) <= kPositionTolerance)
        station = m_start;
    else if (std::fabs(station - end) <= kPositionTolerance)
        station = end;
    if (station < m_start || station > end || tolerance <= 0.0) {
        JOV_DBGCHK("");
        return 0.0;
    }
    const double rest = end - station;
    double elevation = 0.0;
    if (std::fabs(Length()) > kPositionTolerance && IsValid() && ElevationAtDistance(station - m_start, elevation) == 0 &&
        std::fabs(m_radius) > kZeroTolerance) {
        const double r = std::fabs(m_radius);
        // A chord over the angle 2 acos(1 - t/r) departs from the arc by t. Limiting t to the
        // radius keeps the argument of acos from going below 0. For r = 1000 and t = 0.1 the angle
        // is about 0.0283, a step of about 28.3 from a level point.
        double alpha = NormalizeToRange(2.0 * std::acos(1.0 - std::min(tolerance, r) / r), -kPi, kPi);
        // Caps the turn of one step however large the tolerance is: r = 100 and t = 1 would give
        // 0.283 and are cut to about 0.196.
        alpha = std::min(alpha, kPi / 16.0);
        if (m_radius < 0.0)
            alpha = -alpha;
        const CPoint2D next = CAngle(alpha).RotateAbout(GetCentre(), {station, elevation});
        const double step = next.x - station;
        // A step that reaches the end, or stops within the tolerance of it, becomes the whole
        // rest, so no tiny last piece remains.
        if (step <= rest && std::fabs(step - rest) > kPositionTolerance)
            return step;
    }
    return rest;
}

bool CAlntVeArc::GetPvi(CVerticalPvi& pvi) const
{
    double s0 = 0.0;
    if (!IsValid() || !GetStartStation(s0))
        return false;
    // Without a curve there are no two tangents to cross, so the start itself serves as a PVI of
    // length 0.
    if (std::fabs(m_radius) <= kZeroTolerance) {
        pvi = {s0, m_startElevation, 0.0, s0, 0.0};
        return true;
    }
    const CAngle startDirection(GradeDirection(StartGrade()));
    const CAngle endDirection(GradeDirection(EndGrade()));
    CPoint2D crossing;
    // The PVI is where the tangents at both ends meet. A level start at (0, 0) that rises to grade
    // 100 on radius 100 ends at (70.71, 29.29), and its tangents cross at (41.42, 0).
    if (!startDirection.IsDefined() || !endDirection.IsDefined() ||
        !IntersectRays({s0, m_startElevation}, startDirection, GetEndPoint(), endDirection, crossing, false)) {
        JOV_DBGCHK("");
        return false;
    }
    pvi = {crossing.x, crossing.y, Length(), s0, m_radius};
    return true;
}

bool CAlntVeArc::IsEqual(const CVertAlntElemBase* other) const
{
    const auto* o = RttiCast<CAlntVeArc>(other);
    if (!o)
        return false;
    double diff = std::fabs(Folded(m_startDirection) - Folded(o->m_startDirection));
    // Directions just either side of 0 fold to values almost 2 pi apart; taking off a full turn
    // makes them compare as close.
    if (diff > kPi)
        diff -= kTwoPi;
    if (!IsZero(diff))
        return false;
    return std::fabs(m_start - o->m_start) <= kZeroTolerance &&
           std::fabs(m_startElevation - o->m_startElevation) <= kZeroTolerance &&
           std::fabs(m_arcLength - o->m_arcLength) <= kZeroTolerance &&
           std::fabs(m_radius - o->m_radius) <= kZeroTolerance;
}

namespace jov_math {

bool RadiusFromGradesAndLength(double g1, double g2, double length, double& radius)
{
    const double t1 = GradeDirection(g1);
    const double t2 = GradeDirection(g2);
    const double m = (t1 + t2) / 2.0;
    const double h = (t2 - t1) / 2.0;
    if (IsZero(std::cos(m)) || IsZero(std::sin(h)))
        return false;
    // The station length of an arc is r (sin t2 - sin t1), which equals 2 r cos(m) sin(h). Grades
    // 0 and 100 over length 70.71 give radius 100; falling grades make h, and with it the radius,
    // negative.
    radius = length / (2.0 * std::cos(m) * std::sin(h));
    return true;
}

} // namespace jov_math
