/*
 * Checks tolerant comparison, rounding, interpolation and wrapping of doubles at the inputs where
 * they are easiest to get wrong: halves, negative values, range ends, NaN and infinity. The tests
 * call free functions with literal values and share nothing but two constants.
 */
#include "utils/Numeric.h"

#include <gtest/gtest.h>

#include <limits>

using namespace hl::utils;

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST(Numeric, AreEqualUsesRelativeAndAbsoluteTolerance)
{
    struct Case {
        double a;
        double b;
        bool equal;
    };
    // Near zero the absolute tolerance decides, so 1e-10 passes and 2e-9 does not. At 1e12 the
    // relative one does: a gap of 100 is 1e-10 of the value and passes, 2000 is 2e-9 of it and
    // fails.
    const Case cases[] = {
        {1.0, 1.0 + 1e-10, true},
        {0.0, 1e-10, true},
        {0.0, 2e-9, false},
        {1e12, 1e12 + 100, true},
        {1e12, 1e12 + 2000, false},
        {-1e12, -1e12 - 100, true},
        {1.0, 1.001, false},
        {0.0, -0.0, true},
        {Inf, Inf, true},
        {-Inf, -Inf, true},
        {Inf, -Inf, false},
        {Inf, 1e308, false},
        {NaN, NaN, false},
        {NaN, 1.0, false},
        {1.0, NaN, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AreEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        // The swapped call shows that the order of the arguments does not matter.
        EXPECT_EQ(AreEqual(c.b, c.a), c.equal) << c.b << " vs " << c.a;
    }
    // The third argument is the relative tolerance: a gap of 1 is within 1% of 101, while a gap of
    // 2 exceeds 1% of 102.
    EXPECT_TRUE(AreEqual(100.0, 101.0, 0.01, 0.0));
    EXPECT_FALSE(AreEqual(100.0, 102.0, 0.01, 0.0));
}

TEST(Numeric, OrderedComparisonsTolerateTinyDifferences)
{
    EXPECT_TRUE(IsLessOrEqual(1.0, 1.0 - 1e-12));
    EXPECT_TRUE(IsLessOrEqual(1.0, 2.0));
    EXPECT_FALSE(IsLessOrEqual(2.0, 1.0));
    EXPECT_TRUE(IsGreaterOrEqual(1.0, 1.0 + 1e-12));
    EXPECT_FALSE(IsGreaterOrEqual(1.0 - 1e-3, 1.0));
    // A NaN is neither smaller nor greater than anything.
    EXPECT_FALSE(IsLessOrEqual(NaN, 1.0));
    EXPECT_FALSE(IsLessOrEqual(1.0, NaN));
    EXPECT_FALSE(IsGreaterOrEqual(NaN, 1.0));
}

TEST(Numeric, RoundingToWholeNumbers)
{
    // Halves round away from zero, not to the even neighbour.
    EXPECT_EQ(RoundToInt(-0.5), -1);
    EXPECT_EQ(RoundToInt(2.5), 3);
    EXPECT_EQ(RoundToInt(-2.5), -3);
    EXPECT_EQ(RoundToInt(2.4999), 2);
    EXPECT_EQ(FloorToInt(-0.5), -1);
    EXPECT_EQ(CeilToInt(-0.5), 0);
    EXPECT_EQ(CeilToInt(1.0001), 2);
    EXPECT_EQ(FloorToInt(3.0), 3);
}

TEST(Numeric, RoundingToMultiplesCutsToWholeNumbers)
{
    EXPECT_EQ(RoundToMultiple(7.4, 5), 5.0);
    // 7.5 / 5 is 1.5 steps, which rounds to 2 and gives 10.
    EXPECT_EQ(RoundToMultiple(7.5, 5), 10.0);
    EXPECT_EQ(RoundToMultiple(-7.5, 5), -10.0);
    EXPECT_EQ(FloorToMultiple(-1, 10), -10.0);
    EXPECT_EQ(FloorToMultiple(19.9, 10), 10.0);
    EXPECT_EQ(CeilToMultiple(11, 10), 20.0);
    EXPECT_EQ(CeilToMultiple(-11, 10), -10.0);
    // A fractional step keeps only the whole part of the multiple.
    EXPECT_EQ(CeilToMultiple(1.2, 0.5), 1.0);
    // -2.4 steps round down to -3, a multiple of -1.5, and the cut toward zero leaves -1.
    EXPECT_EQ(FloorToMultiple(-1.2, 0.5), -1.0);
}

TEST(Numeric, InterpolationAndWrapping)
{
    EXPECT_DOUBLE_EQ(GetFraction(10, 20, 15), 0.5);
    // Fractions are not clamped: 30 lies two range widths after 10.
    EXPECT_DOUBLE_EQ(GetFraction(10, 20, 30), 2.0);
    EXPECT_DOUBLE_EQ(Interpolate(2.0, 4.0, 0.25), 2.5);
    EXPECT_DOUBLE_EQ(Interpolate(15.0, 10.0, 20.0, 100.0, 200.0), 150.0);
    // The value lies half a range before the start, so the result is extrapolated to 100 - 50.
    EXPECT_DOUBLE_EQ(Interpolate(5.0, 10.0, 20.0, 100.0, 200.0), 50.0);
    EXPECT_DOUBLE_EQ(Wrap(370, 0, 360), 10.0);
    EXPECT_DOUBLE_EQ(Wrap(-10, 0, 360), 350.0);
    // The upper end is not part of the range and wraps to the lower one.
    EXPECT_DOUBLE_EQ(Wrap(360, 0, 360), 0.0);
    EXPECT_DOUBLE_EQ(Wrap(0, 0, 360), 0.0);
    EXPECT_DOUBLE_EQ(Wrap(190, -180, 180), -170.0);
    // An empty range divides 1 by 0, and the expected result is infinity rather than an error.
    EXPECT_TRUE(std::isinf(GetFraction(1, 1, 2)));
}
