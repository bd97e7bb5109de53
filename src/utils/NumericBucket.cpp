/*
 * Finds the bucket around a number by one of two means: whole steps counted by CountSteps, for a
 * single width or past the last break point, or a linear search between the break points.
 */
#include "utils/NumericBucket.h"

#include "utils/Numeric.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace hl::utils {

namespace {

// floor(x / step) as a whole number of steps; none when it does not fit.
std::optional<std::int64_t> CountSteps(double x, double step)
{
    const double steps = std::floor(x / step);
    // 2^63 is exactly representable; every double below it fits.
    constexpr double limit = 9223372036854775808.0;
    // The lower bound is inclusive because -2^63 itself fits. The largest double below 2^63 is
    // 2^63 - 1024, so adding 1 to a count cannot overflow.
    if (!std::isfinite(steps) || steps >= limit || steps < -limit) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(steps);
}

} // namespace

std::optional<std::pair<double, double>> FindNumericBucket(
    const std::vector<double>& breakPoints, double x, bool continueLastStep)
{
    if (breakPoints.empty() || std::isnan(x)) {
        return std::nullopt;
    }
    if (breakPoints.size() == 1) {
        const double width = breakPoints.front();
        // Widths up to 1e-9 in size count as zero.
        if (AreEqual(width, 0.0, 1e-9, 1e-9)) {
            return std::nullopt;
        }
        const auto k = CountSteps(x, width);
        if (!k) {
            return std::nullopt;
        }
        // With width 10, x = 25 gives k = 2 and [20, 30]; x = -5 gives k = -1 and [-10, 0].
        const double start = static_cast<double>(*k) * width;
        return std::pair(start, static_cast<double>(*k + 1) * width);
    }
    for (std::size_t i = 1; i < breakPoints.size(); ++i) {
        // Negated so that a NaN break point is refused too.
        if (!(breakPoints[i - 1] < breakPoints[i])) {
            return std::nullopt;
        }
    }
    if (x < breakPoints.front()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i + 1 < breakPoints.size(); ++i) {
        if (x < breakPoints[i + 1]) {
            return std::pair(breakPoints[i], breakPoints[i + 1]);
        }
    }
    const double last = breakPoints.back();
    if (!continueLastStep) {
        return std::pair(last, std::numeric_limits<double>::max());
    }
    // For break points 0, 10, 30 and x = 75 the step is 20, d is 2 and the bucket is [70, 90].
    const double step = last - breakPoints[breakPoints.size() - 2];
    const auto d = CountSteps(x - last, step);
    if (!d) {
        return std::nullopt;
    }
    return std::pair(last + static_cast<double>(*d) * step, last + static_cast<double>(*d + 1) * step);
}

} // namespace hl::utils
