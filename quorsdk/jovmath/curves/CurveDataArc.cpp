/*
 * Evaluates a circular arc from its length, signed radius and central angle, filling in a missing
 * value when it is first asked for. The setters drop the cached end point before storing new
 * values, and the const getters write the mutable members, so even reading can change the object.
 * The sign of the radius carries the turning direction through end point, direction, curvature and
 * nearest-point search, while the length stays non-negative.
 */
#include "curves/CurveDataArc.h"

#include "base/AngleGeometry.h"
#include "base/PlaneGeometry.h"
#include "curves/NearestEnds.h"

#include "jovsys/jov_logging.h"

#include <algorithm>
#include <cmath>

using namespace jov_math;

namespace {

constexpr double kFallbackRadius = 1e-6;
constexpr double kCentreTolerance = 1e-5;

} // namespace

CAngle CCurveDataArc::GetCentralAngle() const
{
    if (m_centralAngle.IsDefined())
        return m_centralAngle;
    if (IsUndefined(m_length) || IsUndefined(m_radius)) {
        JOV_DBGCHK("");
        return CAngle();
    }
    // The length has no sign, so the angle takes its sign from the radius. A zero radius gives
    // angle 0 instead of a division by zero.
    m_centralAngle = m_radius == 0.0 ? 0.0 : m_length / m_radius;
    return m_centralAngle;
}

double CCurveDataArc::GetRadius() const
{
    if (IsDefined(m_radius))
        return m_radius;
    if (IsDefined(m_length)) {
        m_radius = m_length / m_centralAngle.ValueOrZero();
    } else {
        JOV_DBGCHK("");
        // The fallback is cached like a real radius, so later calls return it through the first
        // branch.
        m_radius = kFallbackRadius;
    }
    return m_radius;
}

double CCurveDataArc::GetLength() const
{
    if (IsUndefined(m_length))
        m_length = std::fabs(m_centralAngle.ValueOrZero() * m_radius);
    return m_length;
}

void CCurveDataArc::ComputeEnd() const
{
    if (IsDefined(m_localEndX) && IsDefined(m_localEndY))
        return;
    const CAngle delta = GetCentralAngle();
    const double radius = GetRadius();
    // One formula serves both directions. Radius 10 with a quarter turn ends at (10, 10); radius
    // -10 with minus a quarter turn ends at (10, -10).
    m_localEndX = radius * delta.Sin();
    m_localEndY = radius * (1.0 - delta.Cos());
}

double CCurveDataArc::GetLocalEndX() const
{
    ComputeEnd();
    return m_localEndX;
}

double CCurveDataArc::GetLocalEndY() const
{
    ComputeEnd();
    return m_localEndY;
}

void CCurveDataArc::ForgetEnd()
{
    m_localEndX = kUndefined;
    m_localEndY = kUndefined;
}

void CCurveDataArc::SetLengthRadius(double length, double radius, bool counterClockwise)
{
    ForgetEnd();
    m_centralAngle = CAngle::Undefined();
    m_length = std::fabs(length);
    m_radius = counterClockwise ? std::fabs(radius) : -std::fabs(radius);
}

void CCurveDataArc::SetSweep(const CAngle& sweep, double radius, bool counterClockwise)
{
    ForgetEnd();
    double s = sweep.ValueOrZero();
    if (counterClockwise && s < 0.0)
        s += kTwoPi;
    else if (!counterClockwise && s > 0.0)
        s -= kTwoPi;
    // The length must come from the adjusted s, because the stored angle does not show the long
    // way round. Counter-clockwise with a sweep of -90 degrees and radius 2, s is 3 pi / 2 and the
    // length 3 pi; the angle stays -90 degrees, which has the same sine and cosine as 270.
    m_length = std::fabs(radius * s);
    if ((counterClockwise && radius < 0.0) || (!counterClockwise && radius >= 0.0))
        radius = -radius;
    m_radius = radius;
    m_centralAngle = sweep; // equal to the sweep modulo a full turn
}

void CCurveDataArc::SetFullCircle(double radius, bool counterClockwise)
{
    ForgetEnd();
    if (!(radius > 0.0))
        JOV_DBGCHK("");
    // A full turn normalizes to 0, which also puts the local end back at the origin. The length
    // therefore has to be stored here: derived from this angle it would be 0.
    m_centralAngle = 0.0;
    m_radius = counterClockwise ? radius : -radius;
    m_length = kTwoPi * radius;
}

void CCurveDataArc::Reset()
{
    *this = CCurveDataArc();
}

bool CCurveDataArc::GetEndAngle(CAngle& out) const
{
    out = GetCentralAngle();
    return true;
}

double CCurveDataArc::GetDirectionAt(double distance) const
{
    if (IsUndefined(m_length) || IsUndefined(m_radius) || m_radius == 0.0)
        return 0.0;
    return distance / m_radius;
}

double CCurveDataArc::GetCurvatureAt(double /*distance*/) const
{
    if (IsUndefined(m_length) || IsUndefined(m_radius) || m_radius == 0.0)
        return 0.0;
    return 1.0 / m_radius;
}

double CCurveDataArc::GetStepLength(double distance, double chordTolerance) const
{
    const double rest = GetLength() - distance;
    const double r = std::fabs(m_radius);
    if (IsUndefined(m_length) || IsUndefined(m_radius) || r == 0.0 || chordTolerance <= 0.0)
        return rest;
    // Solves r * (1 - cos(t / 2)) = tolerance for the angle t and multiplies by r. Capping the
    // tolerance at r keeps the acos argument within [0, 1]. With r = 100 and a tolerance of 0.01
    // the step is about 2.83, below the pi / 16 cap of about 19.6.
    const double step = 2.0 * r * std::acos(1.0 - std::min(r, chordTolerance) / r);
    return std::min({step, r * kPi / 16.0, rest});
}

bool CCurveDataArc::GetLocalPoint(double distance, double& lx, double& ly) const
{
    const double r = m_radius;
    if (r == 0.0) {
        // A zero radius makes the arc a point.
        lx = 0.0;
        ly = 0.0;
        return true;
    }
    // Sine and cosine side by side (one combined evaluation), snapped to 0
    // like an angle's so that quarter turns land exactly.
    const double delta = distance / r;
    double sine = std::sin(delta);
    double cosine = std::cos(delta);
    if (IsZero(sine))
        sine = 0.0;
    if (IsZero(cosine))
        cosine = 0.0;
    lx = r * sine;
    ly = r * (1.0 - cosine);
    return true;
}

bool CCurveDataArc::FindNearestPoint(double lx, double ly, double& distance, double& along) const
{
    const double length = GetLength();
    if (NearestOnEmptyCurve(lx, ly, length, distance, along))
        return true;

    const double radius = GetRadius();
    const double r = std::fabs(radius);
    const CPoint2D centre(0.0, radius);
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
    double e = 0.0;
    double f = 0.0;
    LineThroughPoints(lx, ly, centre.x, centre.y, &a, &b, &c);
    CircleCoefficients(centre.x, centre.y, r, &d, &e, &f);
    CPoint2D p[2];
    // The line from the query point through the centre meets the whole circle at its nearest and
    // its farthest point; whether either belongs to the arc is decided below.
    const int count = IntersectLineCircle(d, e, f, a, b, c, &p[0].x, &p[0].y, &p[1].x, &p[1].y);
    if (count == 0) {
        // The point sits on the centre: every point of the arc is as near.
        if (std::fabs(lx - centre.x) <= kCentreTolerance && std::fabs(ly - centre.y) <= kCentreTolerance) {
            distance = r;
            along = length;
        }
        return true;
    }

    // Arc length from the start to each meeting point, in the turning sense.
    const double startDegrees = DirectionDegrees(-centre.y, -centre.x);
    const CPoint2D point(lx, ly);
    double arcLength[2];
    double offCurve[2];
    for (int i = 0; i < 2; ++i) {
        const double degrees = DirectionDegrees(p[i].y - centre.y, p[i].x - centre.x);
        double turned = radius >= 0.0 ? degrees - startDegrees : startDegrees - degrees;
        // Adding two full turns keeps fmod's argument positive. For radius 10 the start lies at
        // 270 degrees and the point (10, 10) at 0, so -270 becomes 450 and then 90 degrees, an arc
        // length of about 15.7.
        turned = std::fmod(turned + 720.0, 360.0);
        arcLength[i] = turned / kDegreesPerRadian * r;
        offCurve[i] = point.DistanceTo(p[i]);
    }

    const bool inside1 = arcLength[0] < length;
    const bool inside2 = arcLength[1] < length;
    int chosen = -1;
    // With both points on the arc, the first wins only when it is nearer by more than the
    // tolerance; a tie goes to the second.
    if (inside1 && inside2)
        chosen = offCurve[1] > offCurve[0] + kPositionTolerance ? 0 : 1;
    else if (inside2)
        chosen = 1;
    else if (inside1)
        chosen = 0;

    if (chosen >= 0) {
        distance = offCurve[chosen];
        along = arcLength[chosen];
        return true;
    }
    // Neither meeting point lies on the arc, so the nearest point must be one of its two ends.
    NearerEnd(point, {GetLocalEndX(), GetLocalEndY()}, length, distance, along);
    return true;
}
