#pragma once

// Tolerant comparison, rounding, interpolation and wrapping of doubles.
// None of these guards against a zero divisor: the floating-point result of
// the division is what the caller gets.

#include <algorithm>
#include <cmath>

namespace hl::utils {

// Equal within a relative or an absolute tolerance. NaN equals nothing; an
// infinity equals only the same infinity.
inline bool AreEqual(double a, double b, double relativeTolerance = 1e-9, double absoluteTolerance = 1e-9)
{
    if (std::isnan(a) || std::isnan(b)) {
        return false;
    }
    if (a == b) {
        return true;
    }
    if (std::isinf(a) || std::isinf(b)) {
        return false;
    }
    const double scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= std::max(scale * relativeTolerance, absoluteTolerance);
}

// Both are false when either argument is NaN.
inline bool IsLessOrEqual(double a, double b)
{
    return a < b || AreEqual(a, b);
}

inline bool IsGreaterOrEqual(double a, double b)
{
    return a > b || AreEqual(a, b);
}

inline int CeilToInt(double x)
{
    return static_cast<int>(std::ceil(x));
}

inline int FloorToInt(double x)
{
    return static_cast<int>(std::floor(x));
}

// Halves away from zero.
inline int RoundToInt(double x)
{
    return static_cast<int>(std::round(x));
}

// The multiples are cut to whole numbers: with a fractional step the result
// is the whole part of the multiple (CeilToMultiple(1.2, 0.5) is 1).
inline double CeilToMultiple(double x, double step)
{
    return static_cast<double>(static_cast<int>(std::ceil(x / step) * step));
}

inline double FloorToMultiple(double x, double step)
{
    return static_cast<double>(static_cast<int>(std::floor(x / step) * step));
}

inline double RoundToMultiple(double x, double step)
{
    return static_cast<double>(static_cast<int>(std::round(x / step) * step));
}

// Where x lies between x0 (0) and x1 (1).
inline double GetFraction(double x0, double x1, double x)
{
    return (x - x0) / (x1 - x0);
}

inline double Interpolate(double a, double b, double t)
{
    return a + (b - a) * t;
}

// The value at x on the line through (x0, y0) and (x1, y1).
inline double Interpolate(double x, double x0, double x1, double y0, double y1)
{
    return (x - x0) / (x1 - x0) * (y1 - y0) + y0;
}

// Brings x into [low, high) by whole periods of high - low.
inline double Wrap(double x, double low, double high)
{
    const double period = high - low;
    return x - std::floor((x - low) / period) * period;
}

} // namespace hl::utils
