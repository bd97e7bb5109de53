#pragma once

#include "alignment/AlntElBase.h"
#include "base/MathCore.h"
#include "jovsys/jov_logging.h"

#include <cstddef>

namespace jov_math {

// The element holding a station in a chain of n elements whose start
// stations do not decrease: the last element starting at or before the
// station, so at a joint the later one. The first element also takes
// stations up to the position tolerance before its start and the last one
// those up to the tolerance after its end. The hint (an earlier answer) is
// tried first so that walking along the alignment costs nothing; otherwise
// a binary search. Returns the index and the distance into the element, or
// the no-index value; unreadable elements are reported.
template <class GetElement>
std::size_t FindElementIndexAtStation(std::size_t n, GetElement element, double s, std::size_t hint, double& distance)
{
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    auto startOf = [&](std::size_t e, double& start) {
        const CAlntElBase* el = element(e);
        if (!el || !el->GetStartStation(start)) {
            JOV_DBGCHK("");
            return false;
        }
        return true;
    };

    std::size_t candidate = none;
    double candidateStart = 0.0;
    double upper = kUndefined;
    // Walking forward: the hinted element or the one after it.
    for (std::size_t e = hint; e < n && e <= hint + 1 && candidate == none; ++e) {
        double start = 0.0;
        if (!startOf(e, start))
            return none;
        if (s < start)
            break;
        if (e + 1 < n) {
            double next = 0.0;
            if (!startOf(e + 1, next))
                return none;
            if (s < next) {
                candidate = e;
                candidateStart = start;
                upper = next;
            }
        } else {
            candidate = e;
            candidateStart = start;
        }
    }
    if (candidate == none) {
        // The last element whose start is not after the station.
        std::size_t lo = 0;
        std::size_t hi = n;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            double start = 0.0;
            if (!startOf(mid, start))
                return none;
            if (s >= start)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo > 0) {
            candidate = lo - 1;
        } else if (n > 0) {
            double start = 0.0;
            if (!startOf(0, start))
                return none;
            if (!(s >= start - kPositionTolerance))
                return none;
            candidate = 0;
        } else {
            return none;
        }
        if (!startOf(candidate, candidateStart))
            return none;
        if (candidate + 1 < n && !startOf(candidate + 1, upper))
            return none;
    }
    if (IsUndefined(upper)) {
        double length = 0.0;
        if (candidate + 1 == n) {
            if (!element(candidate)->GetLength(length)) {
                JOV_DBGCHK("");
                return none;
            }
            upper = candidateStart + length;
        } else if (!startOf(candidate + 1, upper)) {
            return none;
        }
    }
    if (s >= upper + kPositionTolerance)
        return none;
    distance = s - candidateStart;
    return candidate;
}

// FindElementIndexAtStation with the alignment's hint: a given index is
// taken as the hint first, and a found index is written back to both.
template <class GetElement>
std::size_t FindElementWithHint(std::size_t& memberHint, std::size_t n, GetElement element, double s,
                                double* distance, std::size_t* index)
{
    if (index)
        memberHint = *index;
    double d = 0.0;
    const std::size_t found = FindElementIndexAtStation(n, element, s, memberHint, d);
    if (found == static_cast<std::size_t>(-1))
        return found;
    memberHint = found;
    if (index)
        *index = found;
    if (distance)
        *distance = d;
    return found;
}

} // namespace jov_math
