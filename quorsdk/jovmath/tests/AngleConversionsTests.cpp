/*
 * Checks the angle, temperature and pressure conversions against fixed numbers. Packed angles hold
 * degrees before the decimal point, then two digits of minutes, two of seconds and any fraction of
 * a second. Two table-driven suites cover unpacking and packing, and plain tests cover the rest.
 * Folding means dropping whole turns while the sign is kept.
 */
#include "base/AngleConversions.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cfloat>
#include <cmath>

using namespace jov_math;

namespace {

struct DmsCase
{
    double packed;
    double degrees;

    // GoogleTest prints parameters through this operator, so a failing case is shown by its packed
    // value.
    friend std::ostream& operator<<(std::ostream& out, const DmsCase& c) { return out << c.packed; }
};

class DmsToDegreesTest : public ::testing::TestWithParam<DmsCase>
{
};

TEST_P(DmsToDegreesTest, Unpacks)
{
    EXPECT_NEAR(DmsToDegrees(GetParam().packed), GetParam().degrees, 1e-12) << GetParam().packed;
}

INSTANTIATE_TEST_SUITE_P(Cases, DmsToDegreesTest,
                         ::testing::Values(DmsCase{10.3, 10.5},                  // .30 reads as 29'99.99..."
                                           DmsCase{10.3075, 10.520833333333332}, // 30' 75" carries a minute
                                           DmsCase{359.5960, 360.0},             // minutes carry into degrees
                                           DmsCase{370.3, 10.5},                 // folded into one turn
                                           DmsCase{-12.3456, -12.58222222222222},
                                           DmsCase{10.30155, 10.504305555555556},
                                           DmsCase{0.0, 0.0}));

// One packing case. With noFold false, 725.25 loses two turns and 5.25 packs to 5.15; with noFold
// true the turns stay and the result is 725.15.
struct ToDmsCase
{
    double degrees;
    int decimals;
    bool noFold;
    double packed;

    friend std::ostream& operator<<(std::ostream& out, const ToDmsCase& c)
    {
        return out << c.degrees << " with " << c.decimals << (c.noFold ? " unfolded" : " folded");
    }
};

class DegreesToDmsTest : public ::testing::TestWithParam<ToDmsCase>
{
};

TEST_P(DegreesToDmsTest, Packs)
{
    const ToDmsCase& c = GetParam();
    EXPECT_NEAR(DegreesToDms(c.degrees, c.decimals, c.noFold), c.packed, 1e-12)
        << c.degrees << " " << c.decimals << " " << c.noFold;
}

INSTANTIATE_TEST_SUITE_P(Cases, DegreesToDmsTest,
                         ::testing::Values(ToDmsCase{10.5, 4, false, 10.3},
                                           ToDmsCase{10.520833333333334, 4, false, 10.3115},
                                           ToDmsCase{-0.5, 4, false, -0.3},
                                           ToDmsCase{359.99999, 4, false, 0.0}, // rounds up to a full turn
                                           ToDmsCase{359.99999, 4, true, 360.0},
                                           ToDmsCase{725.25, 4, false, 5.15},
                                           ToDmsCase{725.25, 4, true, 725.15},
                                           ToDmsCase{10.999999, 4, false, 11.0}, // carries into the degrees
                                           ToDmsCase{10.504305555555556, 5, false, 10.30155},
                                           ToDmsCase{10.5, 2, false, 10.3})); // too few decimals: 4

// DBL_MAX stands for an unset value and must come through unchanged. NaN compares unequal even to
// itself, so that result needs isnan.
TEST(DegreesToDms, UnsetAndUndefinedValues)
{
    EXPECT_EQ(DegreesToDms(DBL_MAX, 4, false), DBL_MAX);
    EXPECT_TRUE(std::isnan(DegreesToDms(NAN, 4, false)));
}

TEST(AngleConversions, GonMilRadiansAndFolding)
{
    // 450 degrees folds to 90, which is 100 gon; unfolded it is 450 / 0.9 = 500.
    EXPECT_DOUBLE_EQ(DegreesToGon(450, false), 100.0);
    EXPECT_DOUBLE_EQ(DegreesToGon(450, true), 500.0);
    EXPECT_DOUBLE_EQ(DegreesToMil(90, false), 1600.0);
    EXPECT_DOUBLE_EQ(DegreesToMil(-450, false), -1600.0); // the remainder keeps the sign
    EXPECT_DOUBLE_EQ(DegreesToRadians(180, false), 3.141592653589793);
    EXPECT_DOUBLE_EQ(DegreesToRadians(540, true), 3 * 3.141592653589793);

    EXPECT_DOUBLE_EQ(NormalizeDegrees(-30, false), -30.0);
    // The flag asks for a result from 0 up to a full turn, so -30 becomes 330, while 720 gives 0
    // either way.
    EXPECT_DOUBLE_EQ(NormalizeDegrees(-30, true), 330.0);
    EXPECT_DOUBLE_EQ(NormalizeDegrees(720, false), 0.0);
    EXPECT_DOUBLE_EQ(NormalizeDegrees(720, true), 0.0);

    // Exactly half a turn does not count as over.
    EXPECT_FALSE(IsOverHalfTurn(180.0));
    EXPECT_TRUE(IsOverHalfTurn(180.000001));
}

TEST(AngleConversions, TemperatureAndPressure)
{
    EXPECT_DOUBLE_EQ(CelsiusToFahrenheit(100), 212.0);
    // -40 is where both scales meet, so it checks factor and offset together.
    EXPECT_DOUBLE_EQ(CelsiusToFahrenheit(-40), -40.0);
    EXPECT_DOUBLE_EQ(MbarToInHg(1000), 29.53);
    EXPECT_DOUBLE_EQ(MbarToMmHg(1013.25), 1013.25 * 0.7500615758456564);
}

} // namespace
