/*
 * Fits entry spiral, arc and exit spiral between two tangents and answers queries over them and
 * the incoming tangent as one curve. SetCurve gives the shape, SetStart the incoming direction and
 * SetOutgoingDirection the turn, which is measured from the tangent and so needs SetStart first.
 * Both direction setters end in Recompute, which places the parts. The outgoing direction is not
 * stored by itself but read back from the exit spiral's end. Most queries subtract the lengths of
 * the earlier parts to get a distance local to one part.
 */
#include "curves/CurveIp.h"

#include "base/AngleGeometry.h"

#include "jovsys/jov_logging.h"

#include <algorithm>
#include <cmath>

using namespace jov_math;

namespace {

bool SamePoint(double x1, double y1, double x2, double y2)
{
    return IsZero(x1 - x2) && IsZero(y1 - y2);
}

// The part's nearest point from a plane point, through its own local frame.
template <class TCurve>
bool NearestInLocalFrame(const TCurve& curve, double x, double y, double& distance, double& along)
{
    // Without an origin and azimuth there is no local frame to carry the point into. Only the
    // tangent and the arc come through here, because an increasing spiral piece needs the further
    // shift into its full spiral's frame that CCurveSpiral::FindNearestPoint makes.
    if (IsUndefined(curve.GetOriginX()) || IsUndefined(curve.GetOriginY()) || !curve.GetAzimuth().IsDefined())
        return false;
    double lx = 0.0;
    double ly = 0.0;
    curve.GetAzimuth().ToLocal(x - curve.GetOriginX(), y - curve.GetOriginY(), lx, ly);
    return curve.GetData().FindNearestPoint(lx, ly, distance, along);
}

} // namespace

CCurveIp::CCurveIp(std::int32_t extent) : CGenericIp(extent)
{
    m_tangent.GetData().SetLength(0.0);
    m_firstSpiral.Reset();
    m_secondSpiral.Reset();
    m_arc.SetOrigin(kUndefined, kUndefined);
    m_arc.SetAzimuth(CAngle::Undefined());
}

const CGenericSegment& CCurveIp::Part(int index) const
{
    switch (index) {
    case 0:
        return m_tangent;
    case 1:
        return m_firstSpiral;
    case 2:
        return m_arc;
    default:
        return m_secondSpiral;
    }
}

bool CCurveIp::HasZeroCurve() const
{
    const CCurveDataSpiral& first = m_firstSpiral.GetData();
    const double radius = first.IsIncreasing() ? first.GetStrategy().GetRadius() : -first.GetStrategy().GetRadius();
    return IsZero(first.GetPieceLength()) && IsZero(radius) && IsZero(m_secondSpiral.GetData().GetPieceLength());
}

bool CCurveIp::IsPointOnly() const
{
    // Clearing the flag alone does not bring in the four parts: the curve must be non-zero and the
    // exit spiral must have an azimuth, which carries the outgoing direction.
    return m_pointOnly || HasZeroCurve() || !m_secondSpiral.GetAzimuth().IsDefined();
}

bool CCurveIp::IsValid() const
{
    if (IsUndefined(m_pointX) || IsUndefined(m_pointY))
        return false;
    const bool tangentPlaced = IsDefined(m_tangent.GetOriginX()) && IsDefined(m_tangent.GetOriginY()) &&
                               m_tangent.GetAzimuth().IsDefined();
    return tangentPlaced ||
           (m_tangent.IsValid() && m_firstSpiral.IsValid() && m_arc.IsValid() && m_secondSpiral.IsValid());
}

double CCurveIp::GetStartX() const
{
    return m_tangent.GetStartX();
}

double CCurveIp::GetStartY() const
{
    return m_tangent.GetStartY();
}

double CCurveIp::GetEndX() const
{
    return IsPointOnly() ? m_pointX : m_secondSpiral.GetEndX();
}

double CCurveIp::GetEndY() const
{
    return IsPointOnly() ? m_pointY : m_secondSpiral.GetEndY();
}

void CCurveIp::GetBoundingBox(CBoundingBox2D& box) const
{
    box = CBoundingBox2D();
    for (int i = 0; i < PartCount(); ++i) {
        const CGenericSegment& part = Part(i);
        if (i > 0 && !part.IsValid())
            continue;
        CBoundingBox2D partBox;
        part.GetBoundingBox(partBox);
        if (partBox.HasContent()) {
            box.AddPoint(partBox.GetMin());
            box.AddPoint(partBox.GetMax());
        }
    }
}

double CCurveIp::GetLength() const
{
    double length = 0.0;
    for (int i = 0; i < PartCount(); ++i)
        length += Part(i).GetLength();
    return length;
}

void CCurveIp::GetStartDirection(CAngle& out) const
{
    m_tangent.GetStartDirection(out);
}

bool CCurveIp::GetEndDirection(CAngle& out) const
{
    return IsPointOnly() ? m_tangent.GetEndDirection(out) : m_secondSpiral.GetEndDirection(out);
}

const CGenericSegment* CCurveIp::Locate(double& distance, double zeroTolerance) const
{
    if (std::fabs(distance) <= zeroTolerance)
        distance = 0.0;
    if (distance < 0.0)
        return nullptr;
    // There is no upper limit here: a distance past the tangent's end still goes to the tangent,
    // while past the end of a fitted curve the answer is null.
    if (IsPointOnly())
        return &m_tangent;
    for (int i = 0; i < 4; ++i) {
        const CGenericSegment& part = Part(i);
        const double length = part.GetLength();
        // Snapping keeps a rounding error from pushing a joint into the next part, so a joint
        // belongs to the earlier part. With lengths 100, 40, 274 and 40, distance 115 becomes 15
        // on the entry spiral, and 100 stays on the tangent.
        if (std::fabs(distance - length) <= kPositionTolerance)
            distance = length;
        if (distance <= length)
            return &part;
        distance -= length;
    }
    return nullptr;
}

bool CCurveIp::GetDirectionAt(double distance, CAngle& out) const
{
    if (distance < -kZeroTolerance) {
        out = 0.0;
        return true;
    }
    const CGenericSegment* part = Locate(distance, kZeroTolerance);
    return part && part->GetDirectionAt(distance, out);
}

double CCurveIp::GetDirectionDegreesAt(double distance) const
{
    const CGenericSegment* part = Locate(distance, kZeroTolerance);
    return part ? part->GetDirectionDegreesAt(distance) : 0.0;
}

double CCurveIp::GetCurvatureAt(double distance) const
{
    const CGenericSegment* part = Locate(distance, kPositionTolerance);
    return part ? part->GetCurvatureAt(distance) : 0.0;
}

double CCurveIp::GetStepLength(double distance, double chordTolerance) const
{
    if (distance < -kPositionTolerance)
        return 0.0;
    double gap = 0.0;
    if (std::fabs(distance) <= kPositionTolerance) {
        gap = -distance;
        distance = 0.0;
    }
    // A point-only intersection point steps along its tangent like a straight.
    for (int i = 0; i < PartCount(); ++i) {
        const CGenericSegment& part = Part(i);
        const double length = part.GetLength();
        // Empty parts pass through here too, adding nothing at distance 0, and after the last part
        // the loop runs out with a step of 0. The gap can turn negative when the distance lies
        // just past the end, hence the clamp below.
        if (distance <= length + kPositionTolerance && length - distance <= kPositionTolerance) {
            gap += length - distance; // at the part's end: go on with the next part
            distance = 0.0;
            continue;
        }
        if (distance <= length)
            return std::max(0.0, part.GetStepLength(distance, chordTolerance) + gap);
        distance -= length;
    }
    if (distance > kPositionTolerance)
        JOV_DBGCHK("");
    return 0.0;
}

double CCurveIp::StepPoint(double distance, double chordTolerance, double& x, double& y) const
{
    // At the end of the curve the step is 0 and the same distance comes back, so a caller walking
    // the curve has to stop when the value no longer grows.
    const double next = distance + GetStepLength(distance, chordTolerance);
    GetPointAt(next, x, y);
    return next;
}

bool CCurveIp::GetPointAt(double distance, double& x, double& y) const
{
    const CGenericSegment* part = Locate(distance, kPositionTolerance);
    return part && part->GetPointAt(distance, x, y);
}

bool CCurveIp::GetPointAtOffset(double distance, double offset, double& x, double& y) const
{
    const CGenericSegment* part = Locate(distance, kPositionTolerance);
    return part && part->GetPointAtOffset(distance, offset, x, y);
}

bool CCurveIp::ProjectPoint(double x, double y, double& distance, double& offset) const
{
    bool found = false;
    double before = 0.0;
    double along = 0.0;
    double across = 0.0;
    double chosenBefore = 0.0;
    for (int i = 0; i < PartCount(); ++i) {
        const CGenericSegment& part = Part(i);
        double partAlong = 0.0;
        double partAcross = 0.0;
        if (part.ProjectPoint(x, y, partAlong, partAcross) &&
            (!found || !(std::fabs(partAlong) > std::fabs(along) + kPositionTolerance))) {
            found = true;
            along = partAlong;
            across = partAcross;
            chosenBefore = before;
        }
        before += part.GetLength();
    }
    if (!found)
        return false;
    distance = along + chosenBefore;
    offset = across;
    return true;
}

bool CCurveIp::GetDistanceTo(double x, double y, double& distance) const
{
    bool found = false;
    double nearest = 0.0;
    for (int i = 0; i < PartCount(); ++i) {
        const CGenericSegment& part = Part(i);
        if (part.GetLength() == 0.0)
            continue;
        double partDistance = 0.0;
        if (!part.GetDistanceTo(x, y, partDistance))
            return false; // spirals cannot answer
        if (!found || std::fabs(partDistance) < std::fabs(nearest)) {
            nearest = partDistance;
            found = true;
        }
    }
    if (!found)
        return false;
    distance = nearest;
    return true;
}

bool CCurveIp::FindNearestPoint(double x, double y, double& distance, double& along) const
{
    double best = 0.0;
    double bestAlong = 0.0;
    if (!NearestInLocalFrame(m_tangent, x, y, best, bestAlong))
        return false;
    if (!IsPointOnly()) {
        double before = m_tangent.GetLength();
        for (int i = 1; i < 4; ++i) {
            double partDistance = 0.0;
            double partAlong = 0.0;
            const bool ok = i == 2 ? NearestInLocalFrame(m_arc, x, y, partDistance, partAlong)
                                   : static_cast<const CCurveSpiral&>(Part(i)).FindNearestPoint(x, y, partDistance,
                                                                                                 partAlong);
            if (!ok)
                return false;
            // A tie within the tolerance goes to the later part. At the joint after a tangent of
            // 100, the tangent gives 100 and the entry spiral 0 + 100, so the position agrees
            // either way.
            if (!(partDistance > best + kPositionTolerance)) {
                best = partDistance;
                bestAlong = partAlong + before;
            }
            before += Part(i).GetLength();
        }
    }
    distance = best;
    along = bestAlong;
    return true;
}

bool CCurveIp::SetCurve(double x, double y, double entryLength, double radius, double exitLength)
{
    m_pointX = x;
    m_pointY = y;
    m_pointOnly = IsZero(entryLength) && IsZero(radius) && IsZero(exitLength);

    // The end direction of the exit spiral depends on the data about to be reset, so it has to be
    // read first.
    CAngle outgoing = CAngle::Undefined();
    if (m_secondSpiral.GetAzimuth().IsDefined())
        m_secondSpiral.GetEndDirection(outgoing);

    m_firstSpiral.GetData().Reset();
    m_firstSpiral.GetData().Set(entryLength, radius, true, true);
    m_secondSpiral.GetData().Reset();
    m_secondSpiral.GetData().Set(exitLength, radius, true, false);
    if (outgoing.IsDefined())
        return SetOutgoingDirection(outgoing);
    return true;
}

bool CCurveIp::SetStart(double x, double y, const CAngle& direction)
{
    // A start on the point itself gives no direction between the two, so the caller's is used; in
    // the other case the argument is ignored.
    if (SamePoint(x, y, m_pointX, m_pointY) && direction.IsDefined()) {
        m_tangent.SetAzimuth(direction);
        m_firstSpiral.SetAzimuth(direction);
        m_secondSpiral.SetAzimuth(direction);
    } else {
        CAngle toPoint;
        DirectionBetween(toPoint, {x, y}, {m_pointX, m_pointY});
        m_tangent.SetAzimuth(toPoint);
        m_firstSpiral.SetAzimuth(toPoint);
    }
    m_tangent.SetOrigin(x, y);
    return Recompute();
}

bool CCurveIp::SetOutgoingDirection(const CAngle& direction)
{
    if (!direction.IsDefined())
        return false;
    CAngle incoming;
    m_tangent.GetStartDirection(incoming);
    const CAngle turn = direction - incoming;
    // With incoming 20 and outgoing 50 degrees the turn is +30, to the left; with outgoing -10 it
    // is -30, to the right.
    const bool counterClockwise = turn.Value() >= 0.0;
    m_firstSpiral.GetData().SetDirection(counterClockwise);
    m_secondSpiral.GetData().SetDirection(counterClockwise);
    // The exit spiral ends along the outgoing direction.
    const CCurveDataSpiral& exit = m_secondSpiral.GetData();
    // This must follow SetDirection, which fixes the sign of the spiral's own turn. A left
    // clothoid of length 40 and radius 200 turns 40 / (2 * 200) = 0.1 radians, so for an outgoing
    // direction of 0.5 it starts at 0.4.
    m_secondSpiral.SetAzimuth(direction - CAngle(exit.GetDirectionAt(exit.GetPieceLength())));
    m_pointOnly = false;
    return Recompute();
}

void CCurveIp::SetTangentToPoint()
{
    m_tangent.GetData().Reset();
    const CPoint2D origin(m_tangent.GetOriginX(), m_tangent.GetOriginY());
    const double length = origin.DistanceTo({m_pointX, m_pointY});
    m_tangent.GetData().SetLength(length);
    // Coinciding points have no direction between them, so an azimuth given earlier, such as by
    // SetStart, stays.
    if (length != 0.0) {
        CAngle toPoint;
        DirectionBetween(toPoint, origin, {m_pointX, m_pointY});
        m_tangent.SetAzimuth(toPoint);
    }
}

// The flag outlasts the failure: a later SetStart only runs the tangent to the point until
// SetOutgoingDirection, SetCurve or SetPointOnly clears it.
bool CCurveIp::FailRecompute()
{
    m_pointOnly = true;
    SetTangentToPoint();
    return false;
}

bool CCurveIp::Recompute()
{
    if (IsPointOnly()) {
        SetTangentToPoint();
        return true;
    }

    CAngle incoming;
    m_tangent.GetStartDirection(incoming);
    CAngle outgoing;
    if (!m_secondSpiral.GetEndDirection(outgoing))
        return FailRecompute();

    const CCurveDataSpiral& entry = m_firstSpiral.GetData();
    const CCurveDataSpiral& exit = m_secondSpiral.GetData();
    const double radius = entry.GetStrategy().GetRadius();
    const double theta1 = entry.GetDirectionAt(entry.GetPieceLength());
    // The exit strategy runs from the straight end toward the circle, against the travel, so for
    // the same turn its angle and end offset have the opposite sign to the entry's.
    const double theta2 = exit.GetStrategy().GetTotalAngle().ValueOrZero();
    const double y1 = entry.GetLocalEndY();
    const double y2 = exit.GetStrategy().GetEndY();

    // The arc's centre lies on both tangents shifted inward by the spirals.
    const CPoint2D point(m_pointX, m_pointY);
    CPoint2D onIncoming;
    CPoint2D onOutgoing;
    // The radius is signed, so a right turn shifts the line to the other side. For clothoids of
    // length 40 at radius 200, y1 is about 1.333 and 200 * cos(0.1) about 199.001, so the centre
    // lies 200.334 from the tangent, not 200.
    LeftNormalPoint(incoming, y1 + radius * std::cos(theta1), point.x, point.y, onIncoming.x, onIncoming.y);
    // The cosine ignores the sign of theta2, but y2 is opposite in sign to the radius, so
    // subtracting it makes the offset larger, as adding y1 does on the entry side.
    LeftNormalPoint(outgoing, radius * std::cos(theta2) - y2, point.x, point.y, onOutgoing.x, onOutgoing.y);
    CPoint2D centre;
    if (!IntersectRays(onIncoming, incoming, onOutgoing, outgoing, centre, false))
        return FailRecompute();

    // The entry spiral ends on the circle; it is moved there.
    const CAngle b1 = m_firstSpiral.GetAzimuth() + CAngle(theta1);
    // Going back from the centre by the radius along the left normal of heading b1 gives the point
    // where the circle has that tangent; the signed radius covers both turns.
    const CPoint2D arcStart(centre.x + radius * b1.Sin(), centre.y - radius * b1.Cos());
    // The spiral's origin is worked back from its end. Its start falls on the incoming tangent
    // because onIncoming already allowed for y1 and theta1.
    const CPoint2D localEnd = m_firstSpiral.GetAzimuth().Rotate(entry.GetLocalEndX(), entry.GetLocalEndY());
    m_firstSpiral.SetOrigin(arcStart.x - localEnd.x, arcStart.y - localEnd.y);

    // The exit spiral starts on the circle; the arc runs between them the shorter way.
    const CAngle b2 = m_secondSpiral.GetAzimuth();
    const CPoint2D arcEnd(centre.x + radius * b2.Sin(), centre.y - radius * b2.Cos());
    CAngle toStart;
    CAngle toEnd;
    DirectionBetween(toStart, centre, arcStart);
    DirectionBetween(toEnd, centre, arcEnd);
    // For a left turn from 0 to 90 degrees with 0.1 radians (5.73 degrees) used by each spiral, b1
    // is 5.73, b2 is 84.27 and the sweep is 78.54.
    const CAngle sweep = toEnd - toStart;
    m_arc.SetOrigin(arcStart.x, arcStart.y);
    m_arc.SetAzimuth(b1);
    m_arc.GetData().SetSweep(sweep, radius, sweep.Value() >= 0.0);
    m_secondSpiral.SetOrigin(arcEnd.x, arcEnd.y);

    // The tangent reaches the entry spiral; a spiral starting behind the
    // tangent's origin leaves it empty.
    const CPoint2D origin(m_tangent.GetOriginX(), m_tangent.GetOriginY());
    const CPoint2D entryStart(m_firstSpiral.GetOriginX(), m_firstSpiral.GetOriginY());
    // A distance has no sign, so the tangent's end is checked afterwards. If the entry spiral
    // starts 5 behind the origin, a length of 5 puts the end 5 ahead, 10 away from it, and the
    // tangent is emptied.
    m_tangent.GetData().SetLength(origin.DistanceTo(entryStart));
    if (std::fabs(m_tangent.GetEndX() - entryStart.x) > kPositionTolerance ||
        std::fabs(m_tangent.GetEndY() - entryStart.y) > kPositionTolerance)
        m_tangent.GetData().SetLength(0.0);
    return true;
}
