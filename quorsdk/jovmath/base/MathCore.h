#pragma once

// Conventions shared by the whole maths library: the undefined number, the
// tolerances and the small numeric helpers every curve class relies on.

#include <bit>
#include <cmath>
#include <cstdint>

namespace jov_math {

// A value that is not set or not yet computed: the NaN with all 64 bits set.
// Any NaN counts as undefined when read.
inline constexpr double kUndefined = std::bit_cast<double>(~std::uint64_t{0});

inline constexpr double kZeroTolerance = 1e-12;
inline constexpr double kPositionTolerance = 0.001;
inline constexpr double kMachineEpsilon = 2.220446049250313e-16;
inline constexpr double kHalfChordTolerance = 1e-9;

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kDegreesPerRadian = 57.29577951308232;
inline constexpr double kLargestDouble = 1.7976931348623157e308;

inline bool IsUndefined(double v) { return std::isnan(v); }
inline bool IsDefined(double v) { return !std::isnan(v); }
// An undefined value read as 0.
inline double ZeroIfUndefined(double v) { return std::isnan(v) ? 0.0 : v; }

// -1e-12 <= v <= 1e-12, both bounds included; false for NaN.
inline bool IsZero(double v) { return -kZeroTolerance <= v && v <= kZeroTolerance; }

// Undefined arguments read as 0.
inline bool AreEqual(double a, double b) { return IsZero(ZeroIfUndefined(a) - ZeroIfUndefined(b)); }

// Folds the value periodically into the closed range [lo, hi]; values already
// on either end stay there. NaN, infinite values and the largest double give
// the undefined value; an empty range gives lo.
double NormalizeToRange(double value, double lo, double hi);

// sqrt(|a| * |b|): the spiral parameter A from length and radius.
inline double HypotOfProducts(double a, double b) { return std::sqrt(std::fabs(a) * std::fabs(b)); }

// The point at a distance in direction (angle + extra) degrees; y comes first
// in both the arguments and the results.
void PolarOffsetDegrees(double y, double x, double distance, double angleDegrees, double extraDegrees,
                        double& outY, double& outX);

// Moves a value that lies outside [lo, hi] by at most the position tolerance
// onto the nearer end; answers whether the value then lies in the range.
bool ClampWithTolerance(double& value, double lo, double hi);

} // namespace jov_math
