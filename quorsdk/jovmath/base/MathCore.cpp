#include "base/MathCore.h"

namespace jov_math {

namespace {

// Beyond this many periods a single remainder replaces the stepwise folding,
// so an absurd angle read from a file costs one operation instead of hanging.
constexpr double kStepwisePeriods = 64.0;
constexpr int kMaxSteps = 2 * static_cast<int>(kStepwisePeriods) + 4;

} // namespace

double NormalizeToRange(double value, double lo, double hi)
{
    if (lo <= value && value <= hi && value != kLargestDouble)
        return value; // already folded: the common case
    if (std::isnan(value) || value == kLargestDouble || !std::isfinite(value))
        return kUndefined;
    if (!(hi > lo))
        return lo;

    const double period = hi - lo;
    if (std::fabs(value) > kStepwisePeriods * period + std::fabs(lo) + std::fabs(hi))
        value = std::fmod(value, period); // exact, and equal to the value modulo the period
    if (value < lo - kStepwisePeriods * period || value > hi + kStepwisePeriods * period)
        value = lo + std::fmod(value - lo, period); // a range far from 0
    // A few steps at most from here; the bound guards ranges whose period is
    // below the spacing of doubles at their ends.
    for (int step = 0; value < lo && step < kMaxSteps; ++step)
        value += period;
    for (int step = 0; value > hi && step < kMaxSteps; ++step)
        value -= period;
    if (value < lo || value > hi)
        return lo;
    return value;
}

void PolarOffsetDegrees(double y, double x, double distance, double angleDegrees, double extraDegrees,
                        double& outY, double& outX)
{
    const double t = (angleDegrees + extraDegrees) * kPi / 180.0;
    outY = y + distance * std::sin(t);
    outX = x + distance * std::cos(t);
}

bool ClampWithTolerance(double& value, double lo, double hi)
{
    if (value < lo && lo - value <= kPositionTolerance)
        value = lo;
    else if (value > hi && value - hi <= kPositionTolerance)
        value = hi;
    return lo <= value && value <= hi;
}

} // namespace jov_math
