/*
 * Converts between stations and plan coordinates for a chain of horizontal elements supplied by
 * derived classes. Station queries go through FindElementAtStation, which yields an element and
 * the distance into it, and that element answers from its own geometry. Point queries start with
 * ProjectPoint, and GetStationOffset weighs its result against the straight extensions at both
 * ends. Station lookups share m_searchHint as their starting place, while projection runs under
 * m_projectMutex.
 */
#include "alignment/HorzAlntBase.h"

#include "alignment/AlntProjection.h"
#include "alignment/AlntStationSearch.h"
#include "alignment/CalcBoundary.h"
#include "alignment/HorzAlntElemBase.h"
#include "base/Angle.h"
#include "base/MathCore.h"

#include <cmath>

using namespace jov_math;

namespace {

// An element whose length cannot be read counts as degenerate too, so callers never take a
// direction from it.
bool IsDegenerate(const CHorzAlntElemBase& element)
{
    double length = 0.0;
    return !element.GetLength(length) || std::fabs(length) <= kDegenerateElementLength;
}

// Turns rounding noise into an exact 0, so that later tests such as along < 0.0 do not place a
// point on the end itself beyond it.
double SnapZero(double v)
{
    return IsZero(v) ? 0.0 : v;
}

// Along-distance and signed offset of (x, y) from a base point and direction.
void AlongAcross(const CAngle& direction, double bx, double by, double x, double y, double& along, double& across)
{
    direction.ToLocal(x - bx, y - by, along, across);
    along = SnapZero(along);
    across = SnapZero(across);
}

// The point moved square to a direction in degrees by a signed offset.
void Offset(double& x, double& y, double degrees, double offset)
{
    if (std::fabs(offset) < 1e-5)
        return;
    // The distance is passed unsigned and the sign picks the side, +90 degrees for a positive
    // offset and -90 for a negative one. Coordinates go in and come out as y, x.
    PolarOffsetDegrees(y, x, std::fabs(offset), degrees, offset >= 0.0 ? 90.0 : -90.0, y, x);
}

// a + (b - a) / 2 with the halved turn within +-90 degrees, as degrees in [0, 360].
double BisectorDegrees(const CAngle& a, const CAngle& b)
{
    // Halving the turn instead of averaging the angles keeps the result right across north of the
    // circle's wrap: 350 and 20 give a turn of 30, then 350 + 15 = 365, normalised to 5, where a
    // plain mean would give 185.
    const CAngle half = CAngle::Difference(b.Value(), a.Value()).Divided(2.0);
    const CAngle bisector = CAngle::Sum(a.Value(), half);
    return NormalizeToRange(bisector.Degrees(), 0.0, 360.0);
}

} // namespace

CHorzAlntBase::CHorzAlntBase() : m_projectMutex(std::make_unique<std::recursive_mutex>()) {}

// CRttiBase is named although it is not a direct base, which makes it a virtual base: the most
// derived class initialises it, so a derived copy constructor has to pass it on as well.
CHorzAlntBase::CHorzAlntBase(const CHorzAlntBase& other)
    : CRttiBase(other)
    , CAlntBase(other)
    , m_useJointBisector(other.m_useJointBisector)
    , m_projectMutex(std::make_unique<std::recursive_mutex>())
{
}

CHorzAlntBase::~CHorzAlntBase() = default;

void* CHorzAlntBase::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return CAlntBase::CastTo(name);
}

bool CHorzAlntBase::GetEndPoint(double* x, double* y) const
{
    const std::size_t n = GetElementCount();
    const CHorzAlntElemBase* last = n > 0 ? GetElement(n - 1) : nullptr;
    // Without a last element the alignment is a single point and the call still succeeds. Both
    // pointers must be valid.
    if (!last) {
        *x = GetStartX();
        *y = GetStartY();
        return true;
    }
    return last->GetEndPoint(*x, *y);
}

CBoundingBox2D& CHorzAlntBase::CalcBoundary(CBoundingBox2D& box) const
{
    CCalcBoundary visitor;
    for (std::size_t i = 0; i < GetElementCount(); ++i)
        if (const CHorzAlntElemBase* element = GetElement(i))
            element->AcceptSegmentVisitor(visitor);
    // The result replaces the caller's box, so what it held before is lost. Null elements were
    // skipped above.
    box = visitor.GetBox();
    return box;
}

CHorzAlntElemBase* CHorzAlntBase::FindElementAtStation(double station, double* distance, std::size_t* index) const
{
    const std::size_t found = FindElementWithHint(
        m_searchHint, GetElementCount(), [this](std::size_t i) { return GetElement(i); }, station, distance, index);
    return found == kNoIndex ? nullptr : GetElement(found);
}

bool CHorzAlntBase::GetPointAtStationInside(double station, double* x, double* y, std::size_t* hint) const
{
    double d = 0.0;
    const CHorzAlntElemBase* element = FindElementAtStation(station, &d, hint);
    return element && element->GetPointAtDistance(d, *x, *y);
}

bool CHorzAlntBase::GetDirectionAtStation(double station, double* degrees) const
{
    // Passes the member flag for form; the overload reads that flag itself.
    return GetDirectionAtStation(station, m_useJointBisector, degrees);
}

const CHorzAlntElemBase* CHorzAlntBase::NonDegenerate(std::size_t& index, bool forward) const
{
    const std::size_t n = GetElementCount();
    // Searching backward, --i at 0 wraps to the largest size_t, which fails i < n and ends the
    // loop. The same test rejects a start index past the end. The index is written only when an
    // element is found.
    for (std::size_t i = index; i < n; forward ? ++i : --i) {
        const CHorzAlntElemBase* element = GetElement(i);
        if (element && !IsDegenerate(*element)) {
            index = i;
            return element;
        }
    }
    return nullptr;
}

const CHorzAlntElemBase* CHorzAlntBase::NeighbourWithLength(std::size_t index, bool forward, bool& readable) const
{
    const std::size_t n = GetElementCount();
    // For index 0 searching backward, index - 1 wraps and the loop does not run. A null result
    // therefore has two meanings: with readable still true there is no neighbour, with readable
    // false a length was missing. The caller must set readable to true first.
    for (std::size_t k = forward ? index + 1 : index - 1; k < n; forward ? ++k : --k) {
        const CHorzAlntElemBase* element = GetElement(k);
        double length = 0.0;
        if (!element || !element->GetLength(length)) {
            readable = false;
            return nullptr;
        }
        if (!IsZero(length))
            return element;
    }
    return nullptr;
}

bool CHorzAlntBase::JointBisector(const CHorzAlntElemBase& before, const CHorzAlntElemBase& after, double* degrees)
{
    CAngle end;
    CAngle start;
    if (!before.GetEndDirection(end))
        return false;
    after.GetStartDirection(start);
    *degrees = BisectorDegrees(end, start);
    return true;
}

bool CHorzAlntBase::GetDirectionAtStation(double station, bool /*useJointBisector*/, double* degrees) const
{
    // The flag of the alignment decides; the argument is kept for callers.
    double d = 0.0;
    // The index starts at the search hint and is replaced by the found element's index, which the
    // neighbour search below depends on.
    std::size_t i = m_searchHint;
    const CHorzAlntElemBase* element = FindElementAtStation(station, &d, &i);
    if (!element)
        return false;
    if (m_useJointBisector) {
        double length = 0.0;
        const CHorzAlntElemBase* neighbour = nullptr;
        bool readable = true;
        // At distance 0 the joint lies with an earlier element, at the full length with a later
        // one. If one side ends at 10 degrees and the other starts at 20, the answer is 15.
        // Zero-length elements between them are passed over.
        if (IsZero(d) && i > 0) {
            neighbour = NeighbourWithLength(i, false, readable);
            if (!readable)
                return false;
            if (neighbour)
                return JointBisector(*neighbour, *element, degrees);
        } else if (element->GetLength(length) && IsZero(d - length)) {
            neighbour = NeighbourWithLength(i, true, readable);
            if (!readable)
                return false;
            if (neighbour)
                return JointBisector(*element, *neighbour, degrees);
        }
    }
    // Reached inside an element, with the bisector switched off, or at an end of the chain where
    // no neighbour exists.
    return element->GetAzimuthAtDistance(d, *degrees);
}

bool CHorzAlntBase::ProjectPoint(double x, double y, double* station, double* offset, std::size_t* index,
                                 bool* atJoint) const
{
    // The lock is taken before GetElementReach, so a derived class can refresh what it keeps
    // without a second lock. It is recursive, so the same thread may enter again.
    std::lock_guard<std::recursive_mutex> lock(*m_projectMutex);
    CAlntReachIndex collected;
    const CAlntReachIndex* reach = GetElementReach();
    if (!reach) {
        // The locally built index must live until ProjectOntoElements returns, because reach
        // points at it.
        collected.Build(*this);
        reach = &collected;
    }
    CAlntProjection projection;
    // On failure none of the outputs has been written; index and atJoint may be null.
    if (!ProjectOntoElements(*this, *reach, x, y, projection))
        return false;
    *station = projection.station;
    *offset = projection.offset;
    if (index)
        *index = projection.index;
    if (atJoint)
        *atJoint = projection.atJoint;
    return true;
}

bool CHorzAlntBase::GetStationOffset(double x, double y, double* station, double* offset, bool* extended,
                                     std::size_t* index, bool* atJoint) const
{
    // Every comparison with NaN is false, so such a point would slip through the tests below
    // instead of failing them.
    if (std::isnan(x) || std::isnan(y))
        return false;
    bool found = ProjectPoint(x, y, station, offset, index, atJoint);
    const std::size_t n = GetElementCount();
    double savedDistance = kUndefined;
    double savedOffset = kUndefined;
    if (found) {
        *extended = false;
        if (n > 0) {
            // A closed alignment, or one whose end points coincide, has no outside to extend into,
            // so the projection stands as it is.
            if (IsClosed())
                return true;
            double sx = 0.0;
            double sy = 0.0;
            double ex = 0.0;
            double ey = 0.0;
            const CHorzAlntElemBase* first = GetElement(0);
            const CHorzAlntElemBase* last = GetElement(n - 1);
            if (first && last && first->GetStartPoint(sx, sy) && last->GetEndPoint(ex, ey) &&
                std::fabs(sx - ex) <= kPositionTolerance && std::fabs(sy - ey) <= kPositionTolerance)
                return true;
        }
        // Keeps the answer on the alignment, since the extensions below may overwrite it before
        // the nearly closed case asks for it back.
        savedDistance = DistanceFromStation(*station);
        savedOffset = *offset;
    }
    double L = 0.0;
    if (!GetLength(&L))
        L = 0.0;

    std::size_t firstIndex = 0;
    // Wraps to a huge value when there are no elements; the n > 0 test below keeps it from being
    // used.
    std::size_t lastIndex = n - 1;
    const CHorzAlntElemBase* first = NonDegenerate(firstIndex, true);
    const CHorzAlntElemBase* last = n > 0 ? NonDegenerate(lastIndex, false) : nullptr;

    bool before = false;
    bool after = false;
    double along = 0.0;
    double perp = 0.0;
    double along2 = 0.0;
    double perp2 = 0.0;
    double beyond = 0.0;
    CAngle startDirection;
    CAngle endDirection;
    double p1x = kUndefined;
    double p1y = kUndefined;
    double p2x = kUndefined;
    double p2y = kUndefined;
    // Along is negative here, so -5 gives the station 5 before the start.
    auto takeBefore = [&] {
        *station = StationFromDistance(along);
        *offset = perp;
        *extended = true;
        if (index)
            *index = firstIndex;
    };
    // Distances past the end add to the length: 5 beyond the end of a 100 long alignment is
    // distance 105.
    auto takeAfter = [&] {
        *station = StationFromDistance(along2 + L);
        *offset = perp2;
        *extended = true;
        if (index)
            *index = lastIndex;
    };
    if (first) {
        first->GetStartDirection(startDirection);
        first->GetStartPoint(p1x, p1y);
        AlongAcross(startDirection, p1x, p1y, x, y, along, perp);
        // The extension replaces a projection only when the point lies strictly closer to it
        // sideways. Without a projection it is taken whatever its offset, and the order of the
        // test keeps *offset from being read before it is set.
        if (along < 0.0) {
            before = true;
            if (!found || std::fabs(perp) < std::fabs(*offset)) {
                takeBefore();
                found = true;
            }
        }
    }
    if (last) {
        last->GetEndDirection(endDirection);
        last->GetEndPoint(p2x, p2y);
        AlongAcross(endDirection, p2x, p2y, x, y, along2, perp2);
        if (L > 0.0)
            beyond = along2 + L;
        if (along2 > 0.0) {
            after = true;
            // The offset compared here may already be the one from the start extension, so the
            // smaller of the two wins and the start keeps a tie. Without a usable length no
            // station past the end can be formed.
            if ((!found || std::fabs(perp2) < std::fabs(*offset)) && L > 0.0) {
                takeAfter();
                found = true;
            }
        }
    }
    if (first && last) {
        // A nearly closed alignment: ends close together, directions alike.
        const double gap = IsDefined(p1x) && IsDefined(p1y) && IsDefined(p2x) && IsDefined(p2y)
                               ? std::hypot(p2x - p1x, p2y - p1y)
                               : 100.0;
        double a1 = NormalizeToRange(startDirection.Degrees(), 0.0, 360.0);
        double a2 = NormalizeToRange(endDirection.Degrees(), 0.0, 360.0);
        if (a1 > 270.0 && a2 < 90.0)
            a1 -= 180.0;
        else if (a2 > 270.0 && a1 < 90.0)
            a2 -= 180.0;
        double diff = std::fabs(a1 - a2);
        if (diff >= 180.0)
            diff -= 180.0;
        if (gap < 0.5 && diff < 11.25) {
            // The point is past both ends, so the smaller overshoot decides, not the offset. With
            // L above 0, beyond - L is along2 again: 2 past the end against 3 before the start
            // takes the end.
            if (before && after) {
                if (std::fabs(beyond - L) <= std::fabs(along))
                    takeAfter();
                else
                    takeBefore();
                return true;
            }
            // Past one end only, a projection onto the alignment is preferred to the extension,
            // even where the extension had the smaller offset.
            if ((before || after) && IsDefined(savedDistance) && savedDistance >= 0.0 && IsDefined(savedOffset)) {
                *station = StationFromDistance(savedDistance);
                *offset = savedOffset;
                *extended = false;
            }
        }
    }
    return found;
}

bool CHorzAlntBase::GetStationOffsetNear(double station, double x, double y, double* outStation,
                                         double* outOffset) const
{
    *outStation = 0.0;
    *outOffset = 0.0;
    const std::size_t n = GetElementCount();
    if (n == 0)
        return false;
    double d = 0.0;
    std::size_t i = m_searchHint;
    const CHorzAlntElemBase* element = FindElementAtStation(station, &d, &i);
    // A degenerate element has no dependable direction, so the next longer one takes its place,
    // with the distance measured anew in that element. If it cannot place the station, the
    // alignment-wide lookups below take over.
    if (element && IsDegenerate(*element)) {
        std::size_t k = i;
        element = NonDegenerate(k, true);
        double start = 0.0;
        if (element && element->DistanceFromStation(station, start))
            d = start;
        else
            element = nullptr;
    }
    double degrees = 0.0;
    double px = 0.0;
    double py = 0.0;
    if (!element || !element->GetAzimuthAtDistance(d, degrees) || !element->GetPointAtDistance(d, px, py)) {
        if (!GetAzimuthAtStation(station, &degrees) || !GetPointAtStation(station, &px, &py))
            return false;
    }
    const double dx = x - px;
    const double dy = y - py;
    // Squared distance, so the limit is 1e-8: the point is the known one and the station is
    // returned unchanged.
    if (dx * dx + dy * dy < 1e-16) {
        *outStation = station;
        *outOffset = 0.0;
        return true;
    }
    // Rotates the difference into the direction of travel. At 90 degrees, dx = -2 and dy = 3 give
    // a station 3 further on and an offset of 2 to the left. The curve is treated as its tangent,
    // so the error grows with the distance from the known station.
    const double a = degrees / kDegreesPerRadian;
    *outStation = station + std::cos(a) * dx + std::sin(a) * dy;
    *outOffset = std::cos(a) * dy - std::sin(a) * dx;
    return true;
}

bool CHorzAlntBase::GetPointAtStation(double station, double* x, double* y, bool* extended) const
{
    return GetPointAtStationOffset(station, 0.0, x, y, extended);
}

bool CHorzAlntBase::GetPointAtStation(double station, double* x, double* y) const
{
    return GetPointAtStationOffset(station, 0.0, x, y, nullptr);
}

bool CHorzAlntBase::GetPointAtStationOffset(double station, double offset, double* x, double* y,
                                            bool* extended) const
{
    if (std::isnan(station) || std::isnan(offset))
        return false;
    double end = 0.0;
    if (!GetEndStation(&end))
        return false;
    const double start = GetStartStation();
    double bx = 0.0;
    double by = 0.0;
    double degrees = 0.0;
    bool outside = false;
    // Both ends count as inside, so the extension starts only beyond them.
    if (start <= station && station <= end) {
        // Inside the alignment a failed lookup is a failure, never a point
        // on the first tangent.
        if (!GetPointAtStationInside(station, &bx, &by) || !GetDirectionAtStation(station, &degrees))
            return false;
    } else {
        const std::size_t n = GetElementCount();
        // Outside the range, a station below the end must lie before the start, so this one test
        // picks the side.
        const CHorzAlntElemBase* element = n > 0 ? GetElement(station < end ? 0 : n - 1) : nullptr;
        if (!element)
            return false;
        CAngle direction;
        double along = 0.0;
        if (station < end) {
            element->GetStartDirection(direction);
            if (!element->GetStartPoint(bx, by))
                return false;
            // Negative before the start: with start 100 and station 95, -5 moves the point back
            // along the start direction.
            along = station - start;
        } else {
            if (!element->GetEndDirection(direction) || !element->GetEndPoint(bx, by))
                return false;
            along = station - end;
        }
        bx += along * direction.Cos();
        by += along * direction.Sin();
        degrees = direction.Degrees();
        outside = true;
    }
    // Done after the move along the tangent and on local copies, so the caller's x and y stay
    // untouched when an earlier step fails.
    Offset(bx, by, degrees, offset);
    *x = bx;
    *y = by;
    if (extended)
        *extended = outside;
    return true;
}

bool CHorzAlntBase::GetAzimuthAtStation(double station, double* degrees) const
{
    // The normal lookup goes first, so the tolerance it allows at the ends applies here as well;
    // the end tangents serve only stations it rejects.
    if (GetDirectionAtStation(station, degrees))
        return true;
    double end = 0.0;
    const std::size_t n = GetElementCount();
    if (n == 0 || !GetEndStation(&end))
        return false;
    // Inside the alignment a failed lookup is a failure, not a tangent's direction.
    if (GetStartStation() <= station && station <= end)
        return false;
    CAngle direction;
    if (station < end) {
        const CHorzAlntElemBase* first = GetElement(0);
        if (!first)
            return false;
        first->GetStartDirection(direction);
    } else {
        const CHorzAlntElemBase* last = GetElement(n - 1);
        if (!last || !last->GetEndDirection(direction))
            return false;
    }
    *degrees = direction.Degrees();
    return true;
}

bool CHorzAlntBase::GetCurvatureAtStation(double station, double* curvature) const
{
    double d = 0.0;
    // There is no extension here: a station that no element holds makes the call fail.
    const CHorzAlntElemBase* element = FindElementAtStation(station, &d, nullptr);
    return element && element->GetCurvatureAtDistance(d, *curvature);
}
