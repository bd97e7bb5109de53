/*
 * Places an intersection point element between its neighbours and forwards the geometric queries
 * to the CCurveIp it holds. UpdateFromAlignment is the centre: it reads the end of the previous
 * element, derives the incoming direction from there to the PI, and takes the outgoing direction
 * from the next element. FindIncomingDirection steps in when the start coincides with the PI,
 * because the two points then give no direction. The queries read what the last update left in the
 * curve, so the element must be updated again after a neighbour changes.
 */
#include "alignment/AlntHeIp.h"

#include "base/AngleGeometry.h"
#include "base/MathCore.h"
#include "segments/GenericSegmentVisitor.h"

#include <algorithm>
#include <cmath>

using namespace jov_math;

namespace {

// Compares per axis: two points count as distinct once either coordinate differs by more than
// kZeroTolerance.
bool Differs(const CPoint2D& a, const CPoint2D& b)
{
    return std::fabs(a.x - b.x) > kZeroTolerance || std::fabs(a.y - b.y) > kZeroTolerance;
}

CAngle Direction(const CPoint2D& from, const CPoint2D& to)
{
    CAngle direction;
    // The y difference goes first, as with atan2.
    direction.FromDirection(to.y - from.y, to.x - from.x);
    return direction;
}

const CAlntHeIp* AsIp(const CHorzAlntElemBase* element)
{
    return element ? RttiCast<CAlntHeIp>(static_cast<const CRttiBase*>(element)) : nullptr;
}

CPoint2D PiOf(const CAlntHeIp& element)
{
    return {element.GetCurve().GetPointX(), element.GetCurve().GetPointY()};
}

} // namespace

// The direction flag starts as true, but UpdateFromAlignment here does not consult it: the
// incoming direction is derived anew on each update.
CAlntHeIp::CAlntHeIp() : CAlntHe(true), m_curve(0)
{
}

// CRttiBase is a virtual base, so the most derived class has to pass other to it; the initializer
// in CAlntHe has no effect for a CAlntHeIp.
CAlntHeIp::CAlntHeIp(const CAlntHeIp& other) : CRttiBase(other), CAlntHe(other), m_curve(other.m_curve)
{
}

void* CAlntHeIp::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return CastToBases(name);
}

bool CAlntHeIp::GetLength(double& length) const
{
    length = m_curve.GetLength();
    return true;
}

bool CAlntHeIp::GetStartPoint(double& x, double& y) const
{
    x = m_curve.GetStartX();
    y = m_curve.GetStartY();
    return true;
}

bool CAlntHeIp::GetEndPoint(double& x, double& y) const
{
    x = m_curve.GetEndX();
    y = m_curve.GetEndY();
    return true;
}

void CAlntHeIp::GetStartDirection(CAngle& direction) const
{
    m_curve.GetStartDirection(direction);
}

bool CAlntHeIp::GetEndDirection(CAngle& direction) const
{
    return m_curve.GetEndDirection(direction);
}

bool CAlntHeIp::GetPointAtDistance(double distance, double& x, double& y) const
{
    return m_curve.GetPointAt(distance, x, y);
}

bool CAlntHeIp::GetAzimuthAtDistance(double distance, double& degrees) const
{
    degrees = m_curve.GetDirectionDegreesAt(distance);
    return true;
}

bool CAlntHeIp::GetAzimuthAtStationExtended(double station, double& degrees) const
{
    double distance = 0.0;
    // Past the end the azimuth stays that of the end tangent: with length 50, a station at
    // distance 60 gets the end direction. Other stations go to the base method.
    if (DistanceFromStation(station, distance) && distance > m_curve.GetLength()) {
        CAngle end;
        if (!GetEndDirection(end))
            return false;
        degrees = end.Degrees();
        return true;
    }
    return CAlntHe::GetAzimuthAtStationExtended(station, degrees);
}

double CAlntHeIp::GetApproximationStep(double station, double tolerance) const
{
    double distance = 0.0;
    DistanceFromStation(station, distance);
    return m_curve.GetStepLength(distance, tolerance);
}

bool CAlntHeIp::FindNearestPoint(double x, double y, double& distanceToPoint, double& distance) const
{
    return m_curve.FindNearestPoint(x, y, distanceToPoint, distance);
}

bool CAlntHeIp::GetDistanceOffset(double x, double y, double& distance, double& offset) const
{
    return m_curve.ProjectPoint(x, y, distance, offset);
}

bool CAlntHeIp::GetDistanceToPoint(double x, double y, double& distance) const
{
    return m_curve.GetDistanceTo(x, y, distance);
}

bool CAlntHeIp::GetCurvatureAtDistance(double distance, double& curvature) const
{
    curvature = m_curve.GetCurvatureAt(distance);
    return true;
}

bool CAlntHeIp::AcceptSegmentVisitor(CGenericSegmentVisitor_const& visitor) const
{
    if (!IsValid())
        return false;
    bool any = visitor.Visit(static_cast<const CGenericLine&>(m_curve.GetTangentSegment()));
    if (!m_curve.IsPointOnly()) {
        // Visit stands to the left of || so that it runs even when any is already true; swapped,
        // later pieces would be skipped after the first success.
        any = visitor.Visit(static_cast<const CGenericSpiral&>(m_curve.GetFirstSpiral())) || any;
        any = visitor.Visit(static_cast<const CGenericArc&>(m_curve.GetArc())) || any;
        any = visitor.Visit(static_cast<const CGenericSpiral&>(m_curve.GetSecondSpiral())) || any;
    }
    return any;
}

bool CAlntHeIp::IsValid() const
{
    return m_curve.IsValid();
}

std::unique_ptr<CAlntHe> CAlntHeIp::Clone() const
{
    return std::make_unique<CAlntHeIp>(*this);
}

bool CAlntHeIp::AcceptElementVisitor(CAlntHeElementVisitor& visitor)
{
    return visitor.Visit(*this);
}

bool CAlntHeIp::AcceptElementVisitor(CAlntHeElementVisitor& visitor) const
{
    return visitor.Visit(*this);
}

bool CAlntHeIp::IsEqual(const CHorzAlntElemBase* other) const
{
    const CAlntHeIp* ip = AsIp(other);
    if (!ip)
        return false;
    const CCurveIp& theirs = ip->m_curve;
    if (m_curve.HasZeroCurve() != theirs.HasZeroCurve())
        return false;
    // The PI takes part in this comparison, axis by axis, so equal curves at different PIs are
    // unequal.
    if (std::fabs(m_curve.GetPointX() - theirs.GetPointX()) > kZeroTolerance ||
        std::fabs(m_curve.GetPointY() - theirs.GetPointY()) > kZeroTolerance)
        return false;
    if (m_curve.HasZeroCurve())
        return true;
    const auto signedRadius = [](const CCurveIp& curve) {
        // The sign carries the sense of the entry spiral: radius 300 increasing against 300 not
        // increasing is compared as 300 against -300, a difference of 600, so the elements are
        // unequal.
        const CCurveDataSpiral& entry = curve.GetFirstSpiral().GetData();
        return entry.IsIncreasing() ? entry.GetStrategy().GetRadius() : -entry.GetStrategy().GetRadius();
    };
    return std::fabs(signedRadius(m_curve) - signedRadius(theirs)) <= kZeroTolerance &&
           std::fabs(m_curve.GetSecondSpiral().GetLength() - theirs.GetSecondSpiral().GetLength()) <= kZeroTolerance &&
           std::fabs(m_curve.GetFirstSpiral().GetLength() - theirs.GetFirstSpiral().GetLength()) <= kZeroTolerance;
}

bool CAlntHeIp::FindIncomingDirection(const CHorzAlntBase& alignment, std::size_t index, CAngle& direction,
                                      std::size_t& dependsOn) const
{
    const CPoint2D pi = PiOf(*this);
    // Backward: the nearest earlier point distinct from the PI. n is the
    // index where the search found or ended; -2 when it ran past the
    // alignment's start or did not run.
    long long n = -2;
    bool found = false;
    if (index != 0 && index != CHorzAlntBase::kNoIndex) {
        // k is signed because the walk ends at -1, which stands for the alignment's start point
        // rather than an element.
        for (long long k = static_cast<long long>(index) - 1; k >= -1; --k) {
            n = k;
            CPoint2D a;
            const CHorzAlntElemBase* element = k >= 0 ? alignment.GetElement(static_cast<std::size_t>(k)) : nullptr;
            if (k == -1) {
                a = {alignment.GetStartX(), alignment.GetStartY()};
            } else if (!element || !element->GetEndPoint(a.x, a.y)) {
                break;
            }
            if (Differs(pi, a)) {
                direction = Direction(a, pi);
                found = true;
                break;
            }
            if (k == -1) {
                // Even the alignment's start coincides with the PI; -2 makes dependsOn come out as
                // 0 if the forward search succeeds.
                n = -2;
                break;
            }
            const CAlntHeIp* ip = AsIp(element);
            // An element of another class ends the walk whether or not it has an end direction.
            // Only IP elements whose end, PI and start all coincide with this PI are passed over.
            if (!ip) {
                found = element->GetEndDirection(direction);
                break;
            }
            const CPoint2D j = PiOf(*ip);
            if (Differs(pi, j)) {
                direction = Direction(j, pi);
                found = true;
                break;
            }
            CPoint2D c;
            if (!ip->GetStartPoint(c.x, c.y))
                break;
            // j coincides with this PI here, so the line from the earlier element's start to j
            // also leads to this PI.
            if (Differs(c, j)) {
                direction = Direction(c, j);
                found = true;
                break;
            }
        }
    }

    // Forward: the first later element that gives a direction.
    if (!found && index != CHorzAlntBase::kNoIndex) {
        for (std::size_t k = index + 1; k < alignment.GetElementCount() && !found; ++k) {
            const CHorzAlntElemBase* element = alignment.GetElement(k);
            if (!element)
                continue;
            // A PI that coincides with this one gives no direction and is skipped; an element of
            // another class supplies its start direction at once.
            if (const CAlntHeIp* ip = AsIp(element)) {
                const CPoint2D j = PiOf(*ip);
                if (Differs(j, pi)) {
                    direction = Direction(pi, j);
                    found = true;
                }
            } else {
                element->GetStartDirection(direction);
                found = true;
            }
        }
    }
    // A walk that stopped at element 2 gives 3, and one that stopped at the alignment's start
    // gives 0. If the direct predecessor settled it, the result is the element's own index, the
    // same as without a search. After a forward find, n still tells where the backward walk
    // stopped.
    if (found)
        dependsOn = static_cast<std::size_t>(std::max(n + 1, 0LL));
    return found;
}

std::size_t CAlntHeIp::UpdateFromAlignment(CHorzAlntBase& alignment, std::size_t index)
{
    double station = 0.0;
    CPoint2D start(0.0, 0.0);
    if (index != 0 && index != CHorzAlntBase::kNoIndex) {
        if (const CHorzAlntElemBase* previous = alignment.GetElement(index - 1)) {
            double end = 0.0;
            // The end point is used only together with an end station; without one, both station
            // and start stay 0.
            if (previous->GetEndStation(end)) {
                station = end;
                double x = 0.0;
                double y = 0.0;
                if (previous->GetEndPoint(x, y))
                    start = {x, y};
            }
        }
    } else {
        station = alignment.GetStartStation();
        start = {alignment.GetStartX(), alignment.GetStartY()};
    }

    const CPoint2D pi = PiOf(*this);
    CAngle incoming;
    std::size_t result = index;
    if (Differs(pi, start)) {
        incoming = Direction(start, pi);
    } else {
        std::size_t dependsOn = index;
        if (FindIncomingDirection(alignment, index, incoming, dependsOn))
            result = dependsOn;
        else
            incoming = CAngle();
    }

    m_startStation = station;
    m_curve.SetStart(start.x, start.y, incoming);

    const CHorzAlntElemBase* next = index != CHorzAlntBase::kNoIndex && index + 1 < alignment.GetElementCount()
                                        ? alignment.GetElement(index + 1)
                                        : nullptr;
    // Without a successor there is no outgoing direction to fit a curve to, so the element ends at
    // its PI.
    if (!next) {
        m_curve.SetPointOnly(true);
        m_curve.SetTangentToPoint();
    } else if (const CAlntHeIp* ip = AsIp(next)) {
        if (!m_curve.HasZeroCurve())
            m_curve.SetOutgoingDirection(Direction(pi, PiOf(*ip)));
    } else {
        // The outgoing side reads the next element, so a moved PI or a changed start direction
        // there requires updating this element too; the returned index covers only the incoming
        // side.
        CAngle outgoing;
        next->GetStartDirection(outgoing);
        m_curve.SetOutgoingDirection(outgoing);
    }
    return result;
}
