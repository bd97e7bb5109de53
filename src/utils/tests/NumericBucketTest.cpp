/*
 * Runs FindNumericBucket over two tables of cases and checks the interval it returns for x, or
 * that it returns none. In the first table a lone break point is the width of equal buckets
 * counted from zero; in the second the break points themselves bound the buckets. Both tables feed
 * the same parameterized test body.
 */
#include "utils/NumericBucket.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

using hl::utils::FindNumericBucket;

namespace {

// Upper end expected for the open last bucket: 60 over {0, 10, 20, 50} lies in 50 to Largest.
constexpr double Largest = std::numeric_limits<double>::max();
using Bucket = std::optional<std::pair<double, double>>;

struct Case {
    std::vector<double> breakPoints;
    double x;
    bool continueLastStep;
    Bucket expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << "x=" << c.x << " points=" << c.breakPoints.size() << " continue=" << c.continueLastStep;
}

class NumericBucketCases : public testing::TestWithParam<Case> {
};

TEST_P(NumericBucketCases, FindsTheBucket)
{
    const Case& c = GetParam();
    const Bucket bucket = FindNumericBucket(c.breakPoints, c.x, c.continueLastStep);
    // The assertion ends the test on a mismatch, so below it both optionals hold a value or
    // neither does.
    ASSERT_EQ(bucket.has_value(), c.expected.has_value());
    if (bucket) {
        EXPECT_DOUBLE_EQ(bucket->first, c.expected->first);
        EXPECT_DOUBLE_EQ(bucket->second, c.expected->second);
    }
}

// Buckets include their lower end: with width 100, 200 falls in 200 to 300, and -50 rounds down to
// -100 to 0.
INSTANTIATE_TEST_SUITE_P(OneWidth, NumericBucketCases,
    testing::Values(Case {{100}, 125, false, std::pair(100.0, 200.0)},
        Case {{100}, -50, false, std::pair(-100.0, 0.0)},
        Case {{100}, 200, false, std::pair(200.0, 300.0)},
        Case {{100}, 0, false, std::pair(0.0, 100.0)},
        Case {{0}, 5, false, std::nullopt},
        Case {{1e-12}, 5, false, std::nullopt},
        // Far more than 2^31 widths from zero: the step count must not wrap.
        Case {{1}, 5e12, false, std::pair(5e12, 5e12 + 1)},
        Case {{1}, -5e12 - 0.5, false, std::pair(-5e12 - 1, -5e12)},
        Case {{1}, 1e300, false, std::nullopt},
        Case {{1}, std::numeric_limits<double>::quiet_NaN(), false, std::nullopt},
        Case {{}, 5, false, std::nullopt}));

// Continuing the last step repeats its width: 45 after {0, 10, 20} lands in 40 to 50. A repeated
// or falling point rejects the whole list, even for an x between two good points.
INSTANTIATE_TEST_SUITE_P(BreakPoints, NumericBucketCases,
    testing::Values(Case {{0, 10, 20, 50}, 25, false, std::pair(20.0, 50.0)},
        Case {{0, 10, 20, 50}, 10, false, std::pair(10.0, 20.0)},
        Case {{0, 10, 20, 50}, 0, false, std::pair(0.0, 10.0)},
        Case {{0, 10, 20, 50}, 60, false, std::pair(50.0, Largest)},
        Case {{0, 10, 20, 50}, 50, false, std::pair(50.0, Largest)},
        Case {{0, 10, 20, 50}, -1, false, std::nullopt},
        Case {{0, 10, 20}, 45, true, std::pair(40.0, 50.0)},
        Case {{0, 10, 20}, 20, true, std::pair(20.0, 30.0)},
        Case {{0, 10, 20}, 15, true, std::pair(10.0, 20.0)},
        Case {{0, 10, 20}, 2e10, true, std::pair(2e10, 2e10 + 10)},
        Case {{0, 10, 10}, 5, false, std::nullopt},
        Case {{0, 10, 10}, 15, true, std::nullopt},
        Case {{20, 10}, 15, false, std::nullopt}));

} // namespace
