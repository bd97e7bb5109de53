#include "formats/jov_fmt_math.h"

#include "jov_check_log.h"

#include <gtest/gtest.h>

#include <cmath>

using jov::formats::RoundTo;

namespace {

struct RoundCase {
    double value;
    int decimals;
    double expected;
};

TEST(RoundTo, RoundsHalfToEvenAndOtherwiseToNearest)
{
    const RoundCase cases[] = {
        {2.5, 0, 2.0},      {3.5, 0, 4.0},      {-2.5, 0, -2.0},  {-3.5, 0, -4.0},  {0.5, 0, 0.0},
        {1.5, 0, 2.0},      {0.125, 2, 0.12},   {0.135, 2, 0.14}, {2.4, 0, 2.0},    {2.6, 0, 3.0},
        {-2.6, 0, -3.0},    {1.2345, 3, 1.234}, {1.23451, 3, 1.235}, {123.456, 1, 123.5},
        {1e15 + 0.5, 0, 1e15}, {7.0, 20, 7.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundTo(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
}

TEST(RoundTo, FractionsWithinTwoToTheMinus51OfAHalfAreTies)
{
    EXPECT_EQ(RoundTo(0.5 + 0x1p-53, 0), 0.0); // tie, 0 is even
    EXPECT_EQ(RoundTo(1.5 - 0x1p-52, 0), 2.0); // tie, 1 is odd
    EXPECT_EQ(RoundTo(0.5 + 0x1p-50, 0), 1.0); // beyond the tolerance
    EXPECT_EQ(RoundTo(0.285, 2), 0.28);         // 28.499999999999996: not a tie
}

TEST(RoundTo, ZeroResultIsAlwaysPositive)
{
    const double r = RoundTo(-0.0004, 3);
    EXPECT_EQ(r, 0.0);
    EXPECT_FALSE(std::signbit(r));
    EXPECT_FALSE(std::signbit(RoundTo(-0.5, 0)));
    EXPECT_TRUE(std::signbit(RoundTo(-0.6, 0)));
}

TEST(RoundTo, ManyDecimalsBeyondTheExactTable)
{
    EXPECT_DOUBLE_EQ(RoundTo(1.5e-22, 22), 2e-22);
    EXPECT_DOUBLE_EQ(RoundTo(0.25, 25), 0.25);
}

TEST(RoundTo, NegativeDecimalsAreAFailedCheckAndGiveZero)
{
    const int before = CountLogLines(" ; DBGCHK negative number of decimals ");
    EXPECT_EQ(RoundTo(123.0, -1), 0.0);
    if (before >= 0)
        EXPECT_EQ(CountLogLines(" ; DBGCHK negative number of decimals "), before + 1);
}

TEST(RoundTo, ValuesTooLargeToScaleStayAsTheyAre)
{
    EXPECT_EQ(RoundTo(1e300, 20), 1e300);
    EXPECT_EQ(RoundTo(-1e300, 10), -1e300);
    EXPECT_EQ(RoundTo(0.0, 400), 0.0);
    EXPECT_EQ(RoundTo(2.5, 400), 2.5);
}

TEST(RoundTo, NonFiniteValuesPassThrough)
{
    EXPECT_TRUE(std::isnan(RoundTo(NAN, 2)));
    EXPECT_EQ(RoundTo(INFINITY, 2), INFINITY);
}

} // namespace
