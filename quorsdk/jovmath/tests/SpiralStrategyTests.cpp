#include "base/MathCore.h"
#include "spirals/CubicSpiralTStoSC.h"
#include "spirals/EulerSpiralTStoSC.h"
#include "spirals/Fresnel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace jov_math;

namespace {

// Composite Simpson rule: an independent oracle for the Fresnel integrals.
double Simpson(double (*f)(double), double z, int intervals = 20000)
{
    const double h = z / intervals;
    double sum = f(0.0) + f(z);
    for (int i = 1; i < intervals; ++i)
        sum += f(i * h) * (i % 2 ? 4.0 : 2.0);
    return sum * h / 3.0;
}

double CosIntegrand(double t) { return std::cos(kPi * t * t / 2); }
double SinIntegrand(double t) { return std::sin(kPi * t * t / 2); }

TEST(Fresnel, AgreesWithQuadrature)
{
    for (const double z : {0.00005, 0.01, 0.3, 0.9, 1.2, 1.4999, 1.5, 1.7, 2.5, 4.0, 7.5}) {
        double c = 0.0;
        double s = 0.0;
        FresnelIntegrals(z, c, s);
        EXPECT_NEAR(c, Simpson(CosIntegrand, z), 1e-10) << z;
        EXPECT_NEAR(s, Simpson(SinIntegrand, z), 1e-10) << z;
    }
}

TEST(Fresnel, OddAndContinuousAtTheSwitch)
{
    double c = 1.0;
    double s = 1.0;
    FresnelIntegrals(0.0, c, s);
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(s, 0.0);

    double cn = 0.0;
    double sn = 0.0;
    FresnelIntegrals(-2.0, cn, sn);
    FresnelIntegrals(2.0, c, s);
    EXPECT_EQ(cn, -c);
    EXPECT_EQ(sn, -s);

    // The series (below 1.5) and the continued fraction (from 1.5) meet.
    const double below = 1.4999999;
    double cb = 0.0;
    double sb = 0.0;
    FresnelIntegrals(below, cb, sb);
    FresnelIntegrals(1.5, c, s);
    const double dz = 1.5 - below;
    EXPECT_NEAR(c, cb + dz * CosIntegrand(1.5), 1e-9);
    EXPECT_NEAR(s, sb + dz * SinIntegrand(1.5), 1e-9);
}

TEST(Clothoid, FullSpiralValues)
{
    CEulerSpiralTStoSC clothoid;
    EXPECT_FALSE(clothoid.IsValid());
    ASSERT_TRUE(clothoid.SetLengthRadius(100, 200, true));
    EXPECT_TRUE(clothoid.IsValid());
    EXPECT_EQ(clothoid.GetKind(), 1);
    EXPECT_DOUBLE_EQ(clothoid.GetTotalAngle().Value(), 0.25);
    EXPECT_DOUBLE_EQ(clothoid.GetCurvature(100), 1.0 / 200);
    EXPECT_NEAR(clothoid.GetDeflectionDegrees(100), 14.32394487827058, 1e-12);
    EXPECT_DOUBLE_EQ(clothoid.GetDistanceAtAngle(CAngle(0.25)), 100.0);
    EXPECT_EQ(clothoid.GetDistanceAtAngle(CAngle(-0.25)), 0.0); // against the turn

    // The local point agrees with the series of a clothoid in the deflection t:
    // x = s sum (-1)^n t^2n / ((4n + 1)(2n)!), y = s sum (-1)^n t^(2n+1) / ((4n + 3)(2n + 1)!).
    double x = 0.0;
    double y = 0.0;
    ASSERT_TRUE(clothoid.GetLocalPoint(100, x, y));
    const double t = 0.25;
    double seriesX = 0.0;
    double seriesY = 0.0;
    double power = 1.0; // t^k / k!
    for (int k = 0; k < 16; ++k) {
        const double sign = (k / 2) % 2 ? -1.0 : 1.0;
        if (k % 2 == 0)
            seriesX += sign * power / (2 * k + 1);
        else
            seriesY += sign * power / (2 * k + 1);
        power *= t / (k + 1);
    }
    EXPECT_NEAR(x, 100 * seriesX, 1e-11);
    EXPECT_NEAR(y, 100 * seriesY, 1e-11);
    EXPECT_DOUBLE_EQ(clothoid.GetEndX(), x);
    EXPECT_DOUBLE_EQ(clothoid.GetEndY(), y);

    ASSERT_TRUE(clothoid.GetLocalPoint(100.0009, x, y)); // clamped onto the end
    EXPECT_DOUBLE_EQ(x, clothoid.GetEndX());
    EXPECT_FALSE(clothoid.GetLocalPoint(100.002, x, y));
    EXPECT_FALSE(clothoid.GetLocalPoint(-0.002, x, y));
}

TEST(Clothoid, ClockwiseMirrorsEveryLocalY)
{
    CEulerSpiralTStoSC left;
    CEulerSpiralTStoSC right;
    left.SetLengthRadius(100, 200, true);
    right.SetLengthRadius(100, 200, false);
    EXPECT_EQ(right.GetRadius(), -200.0);
    EXPECT_DOUBLE_EQ(right.GetTotalAngle().Value(), -0.25);
    for (const double s : {0.0, 10.0, 55.5, 100.0}) {
        double xl = 0.0, yl = 0.0, xr = 0.0, yr = 0.0;
        ASSERT_TRUE(left.GetLocalPoint(s, xl, yl));
        ASSERT_TRUE(right.GetLocalPoint(s, xr, yr));
        EXPECT_EQ(xr, xl);
        EXPECT_EQ(yr, -yl);
    }
    EXPECT_DOUBLE_EQ(right.GetDistanceAtAngle(CAngle(-0.25)), 100.0);
}

TEST(Clothoid, OtherSetups)
{
    CEulerSpiralTStoSC clothoid;
    ASSERT_TRUE(clothoid.SetLengthParameter(100, 20000));
    EXPECT_DOUBLE_EQ(clothoid.GetRadius(), 200.0);
    EXPECT_DOUBLE_EQ(clothoid.GetTotalAngle().Value(), 0.25);

    // The end part of length 50 from radius 400 to 200 belongs to the full
    // clothoid of length 100.
    ASSERT_TRUE(clothoid.SetLengthRadii(50, 400, 200, true));
    EXPECT_DOUBLE_EQ(clothoid.GetLength(), 100.0);
    EXPECT_DOUBLE_EQ(clothoid.GetRadius(), 200.0);

    // A straight spiral (radius 0) has no turn and stays at the origin.
    ASSERT_TRUE(clothoid.SetLengthRadius(50, 0, true));
    EXPECT_EQ(clothoid.GetTotalAngle().Value(), 0.0);
    double x = 1.0;
    double y = 1.0;
    ASSERT_TRUE(clothoid.GetLocalPoint(20, x, y));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(clothoid.GetCurvature(20), 0.0);

    clothoid.Reset();
    EXPECT_FALSE(clothoid.IsValid());
    EXPECT_FALSE(clothoid.GetLocalPoint(0, x, y));
    EXPECT_EQ(clothoid.GetDeflectionDegrees(10), 0.0);
}

// Equal radii describe an arc: the closed form would divide by zero and
// report a clothoid of infinite length as a success.
TEST(Clothoid, EqualRadiiAreRefused)
{
    CEulerSpiralTStoSC clothoid;
    EXPECT_FALSE(clothoid.SetLengthRadii(50, 300, 300, true));
    EXPECT_FALSE(clothoid.IsValid());
}

TEST(Clothoid, ChordCheck)
{
    CEulerSpiralTStoSC clothoid;
    clothoid.SetLengthRadius(100, 200, true);
    // a = (2 start + step) step / (4 L R)
    EXPECT_TRUE(clothoid.IsChordWithin(10, 0, 0.02));    // a = 0.00125: tan(a) step = 0.0125
    EXPECT_FALSE(clothoid.IsChordWithin(10, 0, 0.01));
    EXPECT_FALSE(clothoid.IsChordWithin(10, 90, 0.2));   // a = 0.02375: tan(a) step = 0.2375
    EXPECT_FALSE(clothoid.IsChordWithin(90, 50, 100.0)); // a = 0.213 >= pi / 16
    clothoid.SetLengthRadius(100, 0, true);
    EXPECT_TRUE(clothoid.IsChordWithin(100, 0, 1e-9));
}

TEST(CubicParabola, RadiusBelowItsReachFails)
{
    CCubicSpiralTStoSC cubic;
    EXPECT_FALSE(cubic.SetLengthRadius(100, 100, true));
    EXPECT_FALSE(cubic.IsValid());
    EXPECT_FALSE(cubic.SetLengthRadius(-1, 1000, true));
    EXPECT_FALSE(cubic.SetLengthRadii(100, 1000, 140, true)); // smaller radius below 1.4416 L
    EXPECT_FALSE(cubic.SetLengthRadii(100, 500, 500, true));
    EXPECT_FALSE(cubic.SetLengthRadii(0, 500, 400, true));
}

class CubicRadiusTest : public ::testing::TestWithParam<double>
{
};

TEST_P(CubicRadiusTest, EndsAtTheRequestedRadius)
{
    const double radius = GetParam();
    CCubicSpiralTStoSC cubic;
    ASSERT_TRUE(cubic.SetLengthRadius(100, radius, false));
    EXPECT_EQ(cubic.GetKind(), 2);
    EXPECT_EQ(cubic.GetRadius(), -radius);
    EXPECT_LT(cubic.GetCoefficient(), 0.0);
    EXPECT_NEAR(std::fabs(CubicRadiusAt(cubic.GetCoefficient(), 100)), radius, radius * 1e-5);
    EXPECT_NEAR(std::fabs(1.0 / cubic.GetCurvature(100)), radius, radius * 1e-5);

    // The end point lies on y = k x^3 and the tangent there turns by the total angle.
    double x = 0.0;
    double y = 0.0;
    ASSERT_TRUE(cubic.GetLocalPoint(100, x, y));
    EXPECT_EQ(x, cubic.GetEndX());
    EXPECT_EQ(y, cubic.GetEndY());
    EXPECT_NEAR(y, cubic.GetCoefficient() * x * x * x, 1e-12);
    EXPECT_NEAR(cubic.GetDeflectionDegrees(100), cubic.GetTotalAngle().Value() * kDegreesPerRadian, 1e-9);
    // The arc length of y = k x^3 up to the end is the spiral length.
    double length = 0.0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const double xm = x * (i + 0.5) / n;
        length += std::sqrt(1 + 9 * cubic.GetCoefficient() * cubic.GetCoefficient() * xm * xm * xm * xm) * x / n;
    }
    // (The abscissa series is exact to about 2e-5 relative near the smallest radius.)
    EXPECT_NEAR(length, 100.0, 0.002);
    // The distance at the end angle inverts the deflection.
    EXPECT_NEAR(cubic.GetDistanceAtAngle(cubic.GetTotalAngle()), 100.0, 0.002);
}

INSTANTIATE_TEST_SUITE_P(Radii, CubicRadiusTest, ::testing::Values(150.0, 300.0, 1000.0, 5000.0));

TEST(CubicParabola, PartialBetweenTwoRadii)
{
    CCubicSpiralTStoSC cubic;
    ASSERT_TRUE(cubic.SetLengthRadii(50, 400, 200, true));
    EXPECT_EQ(cubic.GetRadius(), 200.0);
    const double k = cubic.GetCoefficient();
    const double full = cubic.GetLength();
    EXPECT_GT(full, 50.0);
    EXPECT_NEAR(CubicRadiusAt(k, full), 200.0, 200 * 1e-5);
    EXPECT_NEAR(CubicRadiusAt(k, full - 50), 400.0, 400 * 1e-5);
}

TEST(CubicParabola, ZeroLengthAndParameterSetups)
{
    CCubicSpiralTStoSC cubic;
    ASSERT_TRUE(cubic.SetLengthRadius(0, 300, false));
    EXPECT_EQ(cubic.GetRadius(), -300.0);
    EXPECT_EQ(cubic.GetEndX(), 0.0);
    EXPECT_EQ(cubic.GetTotalAngle().Value(), 0.0);

    ASSERT_TRUE(cubic.SetLengthParameter(100, -30000));
    EXPECT_EQ(cubic.GetRadius(), -300.0);

    CCubicSpiralTStoSC copy;
    copy.CopyFrom(cubic);
    EXPECT_EQ(copy.GetCoefficient(), cubic.GetCoefficient());
    EXPECT_EQ(copy.GetLength(), cubic.GetLength());
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    ASSERT_TRUE(cubic.GetLocalPoint(60, x1, y1));
    ASSERT_TRUE(copy.GetLocalPoint(60, x2, y2));
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(y1, y2);

    cubic.Reset();
    EXPECT_FALSE(cubic.IsValid());
    EXPECT_EQ(cubic.GetCoefficient(), 0.0);
}

// Far out both integrals are 1/2 to double precision; pi z^2 overflowing
// there must not turn them into NaN.
TEST(Fresnel, HugeAndInfiniteArgumentsGiveOneHalf)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (const double z : {1e17, 1.3e154, 1.4e154, 1e200, 1.7e308, inf}) {
        for (const double sign : {1.0, -1.0}) {
            double c = 0.0;
            double s = 0.0;
            FresnelIntegrals(sign * z, c, s);
            EXPECT_EQ(c, sign * 0.5) << sign * z;
            EXPECT_EQ(s, sign * 0.5) << sign * z;
        }
    }
    // Just before the shortcut the continued fraction agrees with it.
    double c = 0.0;
    double s = 0.0;
    FresnelIntegrals(9e15, c, s);
    EXPECT_NEAR(c, 0.5, 1e-16);
    EXPECT_NEAR(s, 0.5, 1e-16);
    FresnelIntegrals(std::numeric_limits<double>::quiet_NaN(), c, s);
    EXPECT_TRUE(std::isnan(c) && std::isnan(s));
}

// A straight end has radius 0; an infinite or unknown radius or length has
// no shape and leaves either spiral invalid.
TEST(SpiralSetups, NonFiniteRadiiAndLengthsAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    CEulerSpiralTStoSC clothoid;
    CCubicSpiralTStoSC cubic;
    for (CCurveSpiralTStoSCBase* spiral : {static_cast<CCurveSpiralTStoSCBase*>(&clothoid),
                                           static_cast<CCurveSpiralTStoSCBase*>(&cubic)}) {
        SCOPED_TRACE(spiral == &clothoid ? "clothoid" : "cubic");
        for (const double radius : {nan, inf, -inf}) {
            EXPECT_FALSE(spiral->SetLengthRadius(100, radius, true)) << radius;
            EXPECT_FALSE(spiral->IsValid()) << radius;
            EXPECT_FALSE(spiral->SetLengthRadii(100, radius, 500, true)) << radius;
            EXPECT_FALSE(spiral->IsValid()) << radius;
        }
        for (const double length : {nan, inf}) {
            EXPECT_FALSE(spiral->SetLengthRadius(length, 500, true)) << length;
            EXPECT_FALSE(spiral->IsValid()) << length;
        }
        EXPECT_FALSE(spiral->SetLengthParameter(100, inf));
        EXPECT_FALSE(spiral->SetLengthParameter(100, nan));
        EXPECT_FALSE(spiral->IsValid());
        EXPECT_TRUE(spiral->SetLengthRadius(100, 500, true));
        EXPECT_TRUE(spiral->IsValid());
    }
}

} // namespace
