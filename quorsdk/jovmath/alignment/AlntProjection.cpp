#include "alignment/AlntProjection.h"

#include "alignment/HorzAlntBase.h"
#include "alignment/HorzAlntElemBase.h"
#include "base/Angle.h"
#include "base/MathCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace jov_math {

namespace {

enum class Claim { None, Projection, Joint };

// What an element claims of the point, independent of what was taken before:
// the foot of the perpendicular on it, or else the wedge outside the kink
// with its predecessor. value is the distance the claim is compared by.
Claim ClaimOf(const CHorzAlntElemBase& element, const CHorzAlntElemBase* previous, double x, double y, double& value,
              CAlntProjection& take)
{
    double distance = 0.0;
    double offset = 0.0;
    if (element.GetDistanceOffset(x, y, distance, offset)) {
        double station = 0.0;
        if (!element.StationFromDistance(distance, station))
            return Claim::None;
        value = std::fabs(offset);
        take.station = station;
        take.offset = offset;
        take.atJoint = false;
        return Claim::Projection;
    }
    CAngle before;
    if (!previous || !previous->GetEndDirection(before))
        return Claim::None;
    CAngle after;
    element.GetStartDirection(after);
    const double turn = NormalizeToRange(after.ValueOrZero() - before.ValueOrZero(), -kPi, kPi);
    double px = 0.0;
    double py = 0.0;
    double start = 0.0;
    if (!(std::fabs(turn) > kZeroTolerance) || !element.GetStartPoint(px, py))
        return Claim::None;
    double a1 = 0.0;
    double a2 = 0.0;
    double across = 0.0;
    before.ToLocal(x - px, y - py, a1, across);
    after.ToLocal(x - px, y - py, a2, across);
    if (IsZero(a1))
        a1 = 0.0;
    if (IsZero(a2))
        a2 = 0.0;
    if (!(a1 > 0.0 && a2 < 0.0) || !element.GetStartStation(start))
        return Claim::None;
    value = std::hypot(x - px, y - py);
    take.station = start;
    take.offset = turn >= 0.0 ? -value : value;
    take.atJoint = true;
    return Claim::Joint;
}

// Whether a claim replaces the one taken so far (ties go to the later element).
bool Replaces(Claim claim, double value, double takenOffset)
{
    const double limit = std::fabs(takenOffset) + kPositionTolerance;
    return claim == Claim::Projection ? value <= limit : claim == Claim::Joint && value < limit;
}

constexpr std::size_t kRunLength = 32;

double DistanceTo(double ax, double ay, double x, double y)
{
    return std::sqrt((x - ax) * (x - ax) + (y - ay) * (y - ay));
}

// No point of the element lies nearer: a point at arc length t lies within t
// of the start and within L - t of the end, so its distance is at least
// half of (distance to start + distance to end - L). Unknown positions give
// minus infinity, so that such elements are always examined.
double LowerBound(const CAlntReachIndex::Element& r, double x, double y)
{
    const double bound = (DistanceTo(r.startX, r.startY, x, y) + DistanceTo(r.endX, r.endY, x, y) - r.length) / 2.0;
    return IsDefined(bound) ? bound : -std::numeric_limits<double>::infinity();
}

double LowerBound(const CAlntReachIndex::Run& run, double x, double y)
{
    const double bound = DistanceTo(run.centreX, run.centreY, x, y) - run.radius;
    return IsDefined(bound) ? bound : -std::numeric_limits<double>::infinity();
}

} // namespace

void CAlntReachIndex::Build(const CHorzAlntBase& alignment)
{
    const std::size_t n = alignment.GetElementCount();
    m_elements.assign(n, Element{});
    m_runs.clear();
    std::size_t previous = static_cast<std::size_t>(-1);
    for (std::size_t e = 0; e < n; ++e) {
        const CHorzAlntElemBase* element = alignment.GetElement(e);
        Element& r = m_elements[e];
        r.previous = previous;
        if (!element || !element->GetLength(r.length) || std::fabs(r.length) <= kDegenerateElementLength)
            continue;
        r.usable = true;
        r.length = std::fabs(r.length);
        if (!element->GetStartPoint(r.startX, r.startY))
            r.startX = r.startY = kUndefined;
        if (!element->GetEndPoint(r.endX, r.endY))
            r.endX = r.endY = kUndefined;
        previous = e;
    }
    for (std::size_t first = 0; first < n; first += kRunLength) {
        Run run;
        run.first = first;
        run.end = std::min(n, first + kRunLength);
        std::size_t count = 0;
        for (std::size_t e = run.first; e < run.end; ++e) {
            if (m_elements[e].usable) {
                run.centreX += m_elements[e].startX;
                run.centreY += m_elements[e].startY;
                ++count;
            }
        }
        if (count > 0) {
            run.centreX /= static_cast<double>(count);
            run.centreY /= static_cast<double>(count);
        }
        for (std::size_t e = run.first; e < run.end; ++e) {
            const Element& r = m_elements[e];
            if (r.usable)
                run.radius = std::max(run.radius, std::hypot(r.startX - run.centreX, r.startY - run.centreY) + r.length);
        }
        // An unknown start point makes the whole run unknown (NaN): it is
        // never passed over.
        m_runs.push_back(run);
    }
}

// The element with the smallest claim is taken whatever was taken before
// it, so the walk can start there: it is found first by a best-first
// search over the runs' distance bounds, and the walk after it passes over
// every run and element whose bound already exceeds the taken offset. The
// answer is that of walking all elements in order.
bool ProjectOntoElements(const CHorzAlntBase& alignment, const CAlntReachIndex& reach, double x, double y,
                         CAlntProjection& result)
{
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    const auto& elements = reach.GetElements();
    const auto& runs = reach.GetRuns();
    auto previousOf = [&](std::size_t e) {
        return elements[e].previous == none ? nullptr : alignment.GetElement(elements[e].previous);
    };

    // Best first over runs and, once a run is opened, its elements.
    struct Entry
    {
        double bound;
        bool isRun;
        std::size_t index;
    };
    auto farther = [](const Entry& a, const Entry& b) { return a.bound > b.bound; };
    std::vector<Entry> heap;
    heap.reserve(runs.size() + 2 * kRunLength);
    for (std::size_t i = 0; i < runs.size(); ++i)
        heap.push_back({LowerBound(runs[i], x, y), true, i});
    std::make_heap(heap.begin(), heap.end(), farther);

    // Claims already asked for, so that no element is examined twice.
    struct Asked
    {
        std::size_t index;
        Claim claim;
        double value;
        CAlntProjection take;
    };
    std::vector<Asked> asked;
    auto claimOf = [&](std::size_t e, double& value, CAlntProjection& take) {
        for (const Asked& a : asked)
            if (a.index == e) {
                value = a.value;
                take = a.take;
                return a.claim;
            }
        const Claim claim = ClaimOf(*alignment.GetElement(e), previousOf(e), x, y, value, take);
        take.index = e;
        asked.push_back({e, claim, value, take});
        return claim;
    };

    // The smallest claim; among equal ones the earliest.
    std::size_t best = none;
    double bestValue = std::numeric_limits<double>::infinity();
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), farther);
        const Entry entry = heap.back();
        heap.pop_back();
        if (entry.bound > bestValue)
            break;
        if (entry.isRun) {
            const CAlntReachIndex::Run& run = runs[entry.index];
            for (std::size_t e = run.first; e < run.end; ++e) {
                if (elements[e].usable) {
                    heap.push_back({LowerBound(elements[e], x, y), false, e});
                    std::push_heap(heap.begin(), heap.end(), farther);
                }
            }
            continue;
        }
        double value = 0.0;
        CAlntProjection take;
        const Claim claim = claimOf(entry.index, value, take);
        if (claim == Claim::None || value > bestValue || (value == bestValue && entry.index > best))
            continue;
        best = entry.index;
        bestValue = value;
        result = take;
    }
    if (best == none)
        return false;

    // On from the smallest claim in order; a later claim within the
    // tolerance replaces the taken one.
    for (std::size_t runIndex = best / kRunLength; runIndex < runs.size(); ++runIndex) {
        const CAlntReachIndex::Run& run = runs[runIndex];
        if (LowerBound(run, x, y) > std::fabs(result.offset) + kPositionTolerance)
            continue;
        for (std::size_t e = std::max(run.first, best + 1); e < run.end; ++e) {
            if (!elements[e].usable || LowerBound(elements[e], x, y) > std::fabs(result.offset) + kPositionTolerance)
                continue;
            double value = 0.0;
            CAlntProjection take;
            const Claim claim = claimOf(e, value, take);
            if (claim != Claim::None && Replaces(claim, value, result.offset))
                result = take;
        }
    }
    return true;
}

} // namespace jov_math
