#include "base/MathCore.h"

namespace jov_math {

namespace {

// Beyond this many periods a single remainder replaces the stepwise folding,
// so an absurd angle read from a file costs one operation instead of hanging.
constexpr double kStepwisePeriods = 64.0;

} // namespace

double NormalizeToRange(double value, double lo, double hi)
{
    if (std::isnan(value) || value == kLargestDouble || !std::isfinite(value))
        return kUndefined;
    if (!(hi > lo))
        return lo;

    const double period = hi - lo;
    if (value < lo) {
        if (lo - value > kStepwisePeriods * period)
            value = lo + std::fmod(value - lo, period); // in (lo - period, lo]
        while (value < lo)
            value += period;
    }
    if (value > hi) {
        if (value - hi > kStepwisePeriods * period)
            value = hi + std::fmod(value - hi, period); // in [hi, hi + period)
        while (value > hi)
            value -= period;
    }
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
