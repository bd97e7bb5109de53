/*
 * Fixes the edge cases of the basic mathematics: folding values into a range, tolerances and
 * undefined values, angle arithmetic, casts by class name, and ray and sweep geometry. Folding and
 * undefined values carry over into CAngle, which keeps its value between -pi and pi and has an
 * undefined state. The tests use exact comparison where a result must have no rounding error and a
 * tolerance elsewhere. Functions that can fail return a bool, and several cases check that a
 * failure leaves the earlier result as it was.
 */
#include "base/Angle.h"
#include "base/AngleGeometry.h"
#include "base/MathCore.h"
#include "curves/CurveArc.h"
#include "curves/CurveSegment.h"

#include <gtest/gtest.h>

#include <ostream>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

using namespace jov_math;

namespace {

struct FoldCase
{
    double value;
    double lo;
    double hi;
    double expected;

    // GoogleTest uses this operator to print the parameter, so a failing case shows its values
    // instead of raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const FoldCase& c)
    {
        return out << c.value << " into [" << c.lo << ", " << c.hi << "]";
    }
};

class NormalizeToRangeTest : public ::testing::TestWithParam<FoldCase>
{
};

TEST_P(NormalizeToRangeTest, FoldsIntoTheClosedRange)
{
    const FoldCase& c = GetParam();
    // Whole ranges are added or subtracted until the value fits: 3 pi - 2 pi = pi, and -7 + 4 pi
    // is about 5.566. Both ends belong to the range, so -pi and pi stay as they are. If hi is not
    // above lo, the result is lo, as for 5 to 2.
    EXPECT_DOUBLE_EQ(NormalizeToRange(c.value, c.lo, c.hi), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NormalizeToRangeTest,
                         ::testing::Values(FoldCase{3 * kPi, -kPi, kPi, kPi},   // lands on the upper end
                                           FoldCase{-kPi, -kPi, kPi, -kPi},     // the lower end stays
                                           FoldCase{kPi, -kPi, kPi, kPi},       // the upper end stays
                                           FoldCase{-3 * kPi, -kPi, kPi, -kPi}, // lands on the lower end
                                           FoldCase{0.5, -kPi, kPi, 0.5},
                                           FoldCase{-7.0, 0.0, kTwoPi, -7.0 + 2 * kTwoPi},
                                           FoldCase{12345.0, 1.0, 1.0, 1.0}, // empty range gives lo
                                           FoldCase{-4.0, 5.0, 2.0, 5.0}));

TEST(NormalizeToRange, RejectsUnsetAndNonFiniteValues)
{
    // The largest finite double counts as unset here, just like kUndefined and the infinities. The
    // slightly smaller 1.7e308 in the next test is an ordinary value and is folded.
    EXPECT_TRUE(std::isnan(NormalizeToRange(1.7976931348623157e308, -kPi, kPi)));
    EXPECT_TRUE(std::isnan(NormalizeToRange(INFINITY, -kPi, kPi)));
    EXPECT_TRUE(std::isnan(NormalizeToRange(-INFINITY, -kPi, kPi)));
    EXPECT_TRUE(std::isnan(NormalizeToRange(kUndefined, -kPi, kPi)));
}

// Stepwise folding of such values would never end (or take days); a remainder
// folds them at once.
TEST(NormalizeToRange, HugeValuesFoldAtOnce)
{
    for (const double value : {1e15, -1e15, 1e17, -3e200, 1.7e308}) {
        const double folded = NormalizeToRange(value, -kPi, kPi);
        ASSERT_FALSE(std::isnan(folded)) << value;
        EXPECT_GE(folded, -kPi) << value;
        EXPECT_LE(folded, kPi) << value;
    }
    // The fold agrees with the exact remainder.
    EXPECT_NEAR(NormalizeToRange(1e15, -kPi, kPi), std::remainder(1e15, kTwoPi), 1e-6);
}

TEST(MathCore, UndefinedIsTheAllOnesNaN)
{
    // A NaN does not compare equal even to itself, so the bit pattern is compared.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(kUndefined), ~std::uint64_t{0});
    EXPECT_TRUE(IsUndefined(kUndefined));
    EXPECT_TRUE(IsUndefined(std::nan("")));
}

TEST(MathCore, ZeroAndEqualityTolerances)
{
    // The limit 1e-12 itself still counts as zero.
    EXPECT_TRUE(IsZero(1e-12));
    EXPECT_TRUE(IsZero(-1e-12));
    EXPECT_FALSE(IsZero(1.1e-12));
    EXPECT_FALSE(IsZero(kUndefined));
    // An undefined value is not zero for IsZero, yet AreEqual accepts it as equal to 0.0. AreEqual
    // can therefore not tell whether a value is set.
    EXPECT_TRUE(AreEqual(kUndefined, 0.0));
    EXPECT_TRUE(AreEqual(1.0, 1.0 + 1e-13));
    EXPECT_FALSE(AreEqual(1.0, 1.0 + 1e-11));
    EXPECT_DOUBLE_EQ(HypotOfProducts(-100.0, 200.0), std::sqrt(20000.0));
}

TEST(MathCore, ClampWithToleranceMovesNearValuesOnly)
{
    double v = -0.0009;
    EXPECT_TRUE(ClampWithTolerance(v, 0.0, 10.0));
    EXPECT_EQ(v, 0.0);
    // The tolerance is 0.001: 10.001 is pulled onto the limit, while 10.002 is refused and keeps
    // its value.
    v = 10.001;
    EXPECT_TRUE(ClampWithTolerance(v, 0.0, 10.0));
    EXPECT_EQ(v, 10.0);
    v = 10.002;
    EXPECT_FALSE(ClampWithTolerance(v, 0.0, 10.0));
    EXPECT_EQ(v, 10.002);
}

TEST(MathCore, PolarOffsetTakesYFirst)
{
    double y = 0.0;
    double x = 0.0;
    // The start is y = 1 and x = 2, the distance 3, and the two angles add up to 90 degrees. The
    // whole distance goes into y: 1 + 3 = 4, and x stays 2.
    PolarOffsetDegrees(1.0, 2.0, 3.0, 60.0, 30.0, y, x);
    EXPECT_NEAR(y, 4.0, 1e-12);
    EXPECT_NEAR(x, 2.0, 1e-12);
}

TEST(Angle, RightAnglesGiveExactAxisValues)
{
    const CAngle quarter(kPi / 2);
    // Exact comparison is intended: std::cos of the double nearest to pi / 2 is about 6e-17, not
    // 0. Without exact axis values, the rotated point below would miss x = 0 by a tiny amount.
    EXPECT_EQ(quarter.Cos(), 0.0);
    EXPECT_EQ(quarter.Sin(), 1.0);
    const CAngle half(kPi);
    EXPECT_EQ(half.Sin(), 0.0);
    EXPECT_EQ(half.Cos(), -1.0);
    const CPoint2D rotated = quarter.Rotate(2.0, 0.0);
    EXPECT_EQ(rotated.x, 0.0);
    EXPECT_EQ(rotated.y, 2.0);
}

TEST(Angle, ConstructionNormalisesAndKeepsUndefined)
{
    // A default angle is 0 and therefore defined; the undefined state must be asked for or come
    // from an unusable value.
    EXPECT_EQ(CAngle().Value(), 0.0);
    EXPECT_DOUBLE_EQ(CAngle(3 * kPi / 2).Value(), -kPi / 2);
    EXPECT_FALSE(CAngle(kUndefined).IsDefined());
    EXPECT_FALSE(CAngle(1.7976931348623157e308).IsDefined());
    EXPECT_FALSE(CAngle(INFINITY).IsDefined());
}

TEST(Angle, NegateFlipsValueAndCachedSine)
{
    CAngle a(-kPi);
    a.Negate();
    // The two ends of the range are kept apart: -pi becomes pi and is not folded back.
    EXPECT_EQ(a.Value(), kPi);

    CAngle b(0.5);
    // Sine and cosine are read before negating so that Negate has to deal with values already
    // computed. The sine changes its sign and the cosine keeps it.
    const double sine = b.Sin();
    const double cosine = b.Cos();
    b.Negate();
    EXPECT_EQ(b.Sin(), -sine);
    EXPECT_EQ(b.Cos(), cosine);

    CAngle undefined = CAngle::Undefined();
    undefined.Negate();
    EXPECT_FALSE(undefined.IsDefined());
}

TEST(Angle, FromDirection)
{
    CAngle a(1.0);
    // A direction without length counts as success and gives angle 0.
    EXPECT_TRUE(a.FromDirection(0.0, 0.0));
    EXPECT_EQ(a.Value(), 0.0);
    EXPECT_TRUE(a.FromDirection(1.0, 0.0)); // (dy, dx)
    EXPECT_DOUBLE_EQ(a.Value(), kPi / 2);
    EXPECT_FALSE(a.FromDirection(kUndefined, 1.0));
    // The failed call leaves the previous angle, pi / 2, in place.
    EXPECT_DOUBLE_EQ(a.Value(), kPi / 2);
}

TEST(Angle, ArithmeticWithUndefinedOperands)
{
    CAngle a(3.0);
    a += CAngle(0.5);
    // 3.0 + 0.5 is above pi, so 2 pi is taken off, which gives about -2.783.
    EXPECT_NEAR(a.Value(), 3.5 - kTwoPi, 1e-15);
    a += CAngle::Undefined(); // read as 0
    EXPECT_NEAR(a.Value(), 3.5 - kTwoPi, 1e-15);

    CAngle undefined = CAngle::Undefined();
    undefined += CAngle(1.0);
    // The sides are not treated alike: an undefined right operand adds nothing, but an undefined
    // left operand stays undefined.
    EXPECT_FALSE(undefined.IsDefined());

    // Division by zero: undefined in place, 0 as a new angle.
    CAngle d(1.0);
    EXPECT_EQ(d.Divided(0.0).Value(), 0.0);
    EXPECT_DOUBLE_EQ(d.Divided(4.0).Value(), 0.25);
    d /= 0.0;
    EXPECT_FALSE(d.IsDefined());

    // In the static forms an undefined first value makes the result 0, even if the second is 1.0.
    // An undefined second value leaves the first unchanged.
    EXPECT_EQ(CAngle::Sum(kUndefined, CAngle(1.0)).Value(), 0.0);
    EXPECT_DOUBLE_EQ(CAngle::Sum(1.0, CAngle::Undefined()).Value(), 1.0);
    EXPECT_DOUBLE_EQ(CAngle::Difference(1.0, kUndefined).Value(), 1.0);
    EXPECT_EQ(CAngle::Difference(kUndefined, 1.0).Value(), 0.0);
}

TEST(Angle, ToLocalInvertsRotate)
{
    const CAngle a(0.7);
    const CPoint2D p = a.Rotate(3.0, -2.0);
    double along = 0.0;
    double across = 0.0;
    // Splits a vector into its part along the angle's direction and its part to the left of it,
    // which undoes Rotate.
    a.ToLocal(p.x, p.y, along, across);
    EXPECT_NEAR(along, 3.0, 1e-12);
    EXPECT_NEAR(across, -2.0, 1e-12);
    const CPoint2D q = CAngle(kPi / 2).RotateAbout({1.0, 1.0}, {2.0, 1.0});
    EXPECT_DOUBLE_EQ(q.x, 1.0);
    EXPECT_DOUBLE_EQ(q.y, 2.0);
}

TEST(Rtti, CastToComparesNameAddresses)
{
    CCurveArc arc;
    CRttiBase& base = arc;
    const std::string copy = "CGenericArc";
    // Same characters at another address do not match, because CastTo compares pointers.
    EXPECT_EQ(base.CastTo(copy.c_str()), nullptr);
    EXPECT_EQ(base.CastTo(CGenericArc::s_className), static_cast<void*>(static_cast<CGenericArc*>(&arc)));
    EXPECT_EQ(base.CastTo(CGenericSegment::s_className), static_cast<void*>(static_cast<CGenericSegment*>(&arc)));
    EXPECT_EQ(base.CastTo(CCurveArc::s_className), static_cast<void*>(&arc));
    EXPECT_EQ(base.CastTo(CGenericLine::s_className), nullptr);
    EXPECT_STREQ(base.GetClassName(), "CCurveArc");
    EXPECT_STREQ(base.GetTypeName(), "CCurveArc");
    EXPECT_EQ(RttiCast<CGenericLine>(&base), nullptr);
    EXPECT_EQ(RttiCast<CGenericArc>(&base), &arc);

    CCurveSegment segment;
    EXPECT_STREQ(segment.GetClassName(), "CCurveSegment");
    EXPECT_EQ(RttiCast<CGenericLine>(static_cast<CRttiBase*>(&segment)), &segment);
}

TEST(AngleGeometry, IntersectRays)
{
    CPoint2D p;
    // The last argument asks for a crossing ahead of both starts. The first ray runs along y = 0
    // and the second drops from (5, 5), so they meet at (5, 0).
    EXPECT_TRUE(IntersectRays({0, 0}, CAngle(0.0), {5, 5}, CAngle(-kPi / 2), p, true));
    EXPECT_NEAR(p.x, 5.0, 1e-12);
    EXPECT_NEAR(p.y, 0.0, 1e-12);

    // Parallel directions never meet.
    p = {7, 7};
    EXPECT_FALSE(IntersectRays({0, 0}, CAngle(0.3), {1, 5}, CAngle(0.3), p, false));
    // Opposite directions are parallel too: 0.3 and 0.3 - pi lie along the same line.
    EXPECT_FALSE(IntersectRays({0, 0}, CAngle(0.3), {1, 5}, CAngle(0.3 - kPi), p, false));
    // When no crossing is found, the output point keeps its old value.
    EXPECT_EQ(p, CPoint2D(7, 7));

    // Crossing behind the second start: only the unrestricted form answers.
    EXPECT_FALSE(IntersectRays({0, 0}, CAngle(0.0), {5, 5}, CAngle(kPi / 2), p, true));
    EXPECT_TRUE(IntersectRays({0, 0}, CAngle(0.0), {5, 5}, CAngle(kPi / 2), p, false));
    EXPECT_NEAR(p.x, 5.0, 1e-12);
    // Behind the first start.
    EXPECT_FALSE(IntersectRays({0, 0}, CAngle(kPi), {5, 5}, CAngle(-kPi / 2), p, true));
}

TEST(AngleGeometry, AngleAtVertexAndTurns)
{
    CAngle a;
    // The angle runs from the first arm to the second and is positive counterclockwise, so
    // swapping the arms changes the sign.
    EXPECT_TRUE(AngleAtVertex(a, {1, 0}, {0, 0}, {0, 1}));
    EXPECT_DOUBLE_EQ(a.Value(), kPi / 2);
    EXPECT_TRUE(AngleAtVertex(a, {0, 1}, {0, 0}, {1, 0}));
    EXPECT_DOUBLE_EQ(a.Value(), -kPi / 2);
    EXPECT_FALSE(AngleAtVertex(a, {kUndefined, 0}, {0, 0}, {1, 0}));

    EXPECT_TRUE(IsLeftTurn({0, 0}, {1, 0}, {2, 1}));
    EXPECT_FALSE(IsLeftTurn({0, 0}, {1, 0}, {2, -1}));
    EXPECT_TRUE(IsLeftTurn({0, 0}, {1, 0}, {2, 0})); // straight on
    // An unknown first direction gives false, while an unknown second one gives true, the same
    // answer as for going straight on.
    EXPECT_FALSE(IsLeftTurn({kUndefined, 0}, {1, 0}, {2, 1}));
    EXPECT_TRUE(IsLeftTurn({0, 0}, {1, 0}, {kUndefined, 1})); // second direction unknown
}

struct SweepCase
{
    double from;
    double angle;
    double to;
    double tolerance;
    bool inside;

    friend std::ostream& operator<<(std::ostream& out, const SweepCase& c)
    {
        return out << c.angle << " from " << c.from << " to " << c.to << " within " << c.tolerance;
    }
};

class IsAngleInSweepTest : public ::testing::TestWithParam<SweepCase>
{
};

TEST_P(IsAngleInSweepTest, Answers)
{
    const SweepCase& c = GetParam();
    // The sweep runs counterclockwise from the first angle to the last and includes both ends:
    // from -0.5 to 0.5 it passes 0 but not pi. The tolerance widens it slightly, so 2.0 - 1e-13
    // still counts for a sweep that starts at 2.0 with a tolerance of 1e-12.
    EXPECT_EQ(IsAngleInSweep(c.from, c.angle, c.to, c.tolerance), c.inside)
        << c.from << " " << c.angle << " " << c.to << " " << c.tolerance;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsAngleInSweepTest,
    ::testing::Values(SweepCase{0.0, 1.0, 2.0, 0.0, true}, SweepCase{0.0, 3.0, 2.0, 0.0, false},
                      SweepCase{1.0, 5.0, 1.0, 0.0, true},                  // equal ends: full circle
                      SweepCase{2.0, 2.0, 3.0, 0.0, true},                  // on the start
                      SweepCase{2.0, 2.0 - 1e-13, 3.0, 1e-12, true},        // within the tolerance
                      SweepCase{2.0, 2.0 - 1e-11, 3.0, 1e-12, false},       // beyond it
                      SweepCase{-0.5, 0.0, 0.5, 0.0, true},                 // the sweep passes 0
                      SweepCase{-0.5, kTwoPi - 1e-13, 0.5, 1e-12, true},    // near 2 pi counts too
                      SweepCase{-0.5, kPi, 0.5, 0.0, false},
                      SweepCase{kUndefined, 0.0, 1.0, 0.0, true},           // undefined read as 0
                      SweepCase{-kPi / 2, -kPi / 4, 0.0, 0.0, true}));

} // namespace
