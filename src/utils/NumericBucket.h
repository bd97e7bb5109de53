#pragma once

// The interval of a list of break points that holds a number: grouping of
// report cells and haul distances.

#include <optional>
#include <utility>
#include <vector>

namespace hl::utils {

// [start, end] of the bucket that holds x:
// - no break points: none;
// - one break point w: the multiples of w, [k * w, (k + 1) * w]; none when w
//   is zero;
// - several, strictly increasing: [b[i], b[i + 1]] for b[i] <= x < b[i + 1];
//   none below b[0] or when they do not increase strictly; at or above the
//   last one [b[n - 1], the largest double], or with continueLastStep the
//   last step repeated without end.
// The step count is taken in 64 bits; a number too far from the break
// points for that, and NaN, give none.
std::optional<std::pair<double, double>> FindNumericBucket(
    const std::vector<double>& breakPoints, double x, bool continueLastStep);

} // namespace hl::utils
