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

// Elements shorter than this take no points.
constexpr double kDegenerateLength = 1e-4;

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

struct Candidate
{
    std::size_t index;
    std::size_t previous;
    // The squared distance from the start point and the length: a curve of
    // length L stays within L of its start point, so no point of it lies
    // nearer than the distance less L.
    double squared;
    double length;

    bool IsFartherThan(double distance) const
    {
        const double reach = distance + length;
        return squared > reach * reach;
    }
};

} // namespace

void CollectElementReach(const CHorzAlntBase& alignment, std::vector<CElementReach>& reach)
{
    const std::size_t n = alignment.GetElementCount();
    reach.assign(n, CElementReach{});
    for (std::size_t e = 0; e < n; ++e) {
        const CHorzAlntElemBase* element = alignment.GetElement(e);
        CElementReach& r = reach[e];
        if (!element || !element->GetLength(r.length) || std::fabs(r.length) <= kDegenerateLength)
            continue;
        r.usable = true;
        r.length = std::fabs(r.length);
        if (!element->GetStartPoint(r.startX, r.startY))
            r.startX = r.startY = kUndefined;
    }
}

// The element with the smallest claim is taken whatever was taken before
// it, so the walk can start there: it is found first by a best-first
// search over the elements' distance bounds, and the walk after it skips
// every element whose bound already exceeds the taken offset. The answer is
// that of walking all elements in order.
bool ProjectOntoElements(const CHorzAlntBase& alignment, const std::vector<CElementReach>& reach, double x, double y,
                         CAlntProjection& result)
{
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<Candidate> candidates;
    candidates.reserve(reach.size());
    // Squared distances to the start points order the search; the bound
    // itself needs a root and is taken only for the few elements examined.
    std::vector<std::pair<double, std::size_t>> heap;
    heap.reserve(reach.size());
    double longest = 0.0;
    std::size_t previous = none;
    for (std::size_t e = 0; e < reach.size(); ++e) {
        const CElementReach& r = reach[e];
        if (!r.usable)
            continue;
        double d2 = (x - r.startX) * (x - r.startX) + (y - r.startY) * (y - r.startY);
        if (!IsDefined(d2))
            d2 = 0.0;
        heap.emplace_back(d2, candidates.size());
        candidates.push_back({e, previous, d2, r.length});
        longest = std::max(longest, r.length);
        previous = e;
    }
    auto previousOf = [&](const Candidate& c) { return c.previous == none ? nullptr : alignment.GetElement(c.previous); };

    // The smallest claim; among equal ones the earliest.
    auto farther = [](const std::pair<double, std::size_t>& a, const std::pair<double, std::size_t>& b) {
        return a.first > b.first;
    };
    std::make_heap(heap.begin(), heap.end(), farther);
    std::size_t best = none;
    double bestValue = std::numeric_limits<double>::infinity();
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), farther);
        const auto [d2, position] = heap.back();
        heap.pop_back();
        if (std::sqrt(d2) - longest > bestValue)
            break;
        const Candidate& c = candidates[position];
        if (c.IsFartherThan(bestValue))
            continue;
        double value = 0.0;
        CAlntProjection take;
        const Claim claim = ClaimOf(*alignment.GetElement(c.index), previousOf(c), x, y, value, take);
        if (claim == Claim::None || value > bestValue || (value == bestValue && position > best))
            continue;
        best = position;
        bestValue = value;
        result = take;
        result.index = c.index;
    }
    if (best == none)
        return false;

    for (std::size_t i = best + 1; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        const double limit = std::fabs(result.offset) + kPositionTolerance;
        if (c.IsFartherThan(limit))
            continue;
        const CHorzAlntElemBase& element = *alignment.GetElement(c.index);
        double distance = 0.0;
        if (element.GetDistanceToPoint(x, y, distance) && distance > limit)
            continue;
        double value = 0.0;
        CAlntProjection take;
        const Claim claim = ClaimOf(element, previousOf(c), x, y, value, take);
        if (claim != Claim::None && Replaces(claim, value, result.offset)) {
            result = take;
            result.index = c.index;
        }
    }
    return true;
}

} // namespace jov_math
