/*
 * Checks plane geometry helpers and a growing 2D bounding box against values worked out by hand.
 * Most of the helpers write their results through pointers, so the tests look at the outputs as
 * well as the returned flag or root count, including what is left in them when there is no
 * solution. Circles are passed as the coefficients d, e, f of x^2 + y^2 + d*x + e*y + f = 0 and
 * lines as a*x + b*y = c.
 */
#include "base/BoundingBox2D.h"
#include "base/MathCore.h"
#include "base/PlaneGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace jov_math;

namespace {

TEST(PlaneGeometry, DirectionDegreesCoversAFullTurn)
{
    EXPECT_DOUBLE_EQ(DirectionDegrees(0.0, -1.0), 180.0);
    // The first argument acts as the sine part: atan2(-1, 0) is -90 degrees, reported as 270.
    EXPECT_DOUBLE_EQ(DirectionDegrees(-1.0, 0.0), 270.0);
    EXPECT_DOUBLE_EQ(DirectionDegrees(1.0, 1.0), 45.0);
    // Vectors this short count as having no direction and give 0 instead of 45 degrees.
    EXPECT_EQ(DirectionDegrees(1e-13, 1e-13), 0.0);
    EXPECT_EQ(SafeAtan2(-1e-13, -1e-13), 0.0);
}

TEST(PlaneGeometry, Solve2x2)
{
    double x = 9.0;
    double y = 9.0;
    // The determinant 1*2 - 1*2 is 0, so there is no unique solution and x and y keep their 9.
    EXPECT_FALSE(Solve2x2(1, 1, 3, 2, 2, 5, &x, &y));
    EXPECT_EQ(x, 9.0);
    EXPECT_EQ(y, 9.0);
    ASSERT_TRUE(Solve2x2(1, 1, 3, 1, -1, 1, &x, &y));
    EXPECT_DOUBLE_EQ(x, 2.0);
    EXPECT_DOUBLE_EQ(y, 1.0);
}

TEST(PlaneGeometry, InterpolateAndRotate)
{
    double out = 0.0;
    Interpolate(10, 0, 20, 10, 5, &out);
    EXPECT_DOUBLE_EQ(out, 15.0);
    // Both positions are 3, which would divide by zero; the answer is the first value, 10.
    Interpolate(10, 3, 20, 3, 5, &out);
    EXPECT_DOUBLE_EQ(out, 10.0);

    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    ASSERT_TRUE(RotateVector(1, 0, 7, 90, &a, &b, &c));
    // The cosine of 90 degrees taken through radians is about 6e-17, not 0, hence the tolerance.
    EXPECT_NEAR(a, 0.0, 1e-15);
    EXPECT_NEAR(b, 1.0, 1e-15);
    EXPECT_EQ(c, 7.0);
    // A vector this short is refused but the outputs are still written: b drops from 1 to 0, and
    // the third component passes through.
    EXPECT_FALSE(RotateVector(1e-9, 0, 3, 90, &a, &b, &c));
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(c, 3.0);
}

TEST(PlaneGeometry, LinesCirclesAndVectors)
{
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    EXPECT_DOUBLE_EQ(LineThroughPoints(0, 1, 2, 3, &a, &b, &c), -2.0);
    EXPECT_DOUBLE_EQ(a * 2 + b * 3, c); // the second point lies on the line

    double d = 0.0;
    double e = 0.0;
    double f = 0.0;
    CircleCoefficients(1, 2, 3, &d, &e, &f);
    EXPECT_DOUBLE_EQ(d, -2.0);
    EXPECT_DOUBLE_EQ(e, -4.0);
    // With centre (1, 2) and radius 3, f is 1 + 4 - 9 = -4.
    EXPECT_DOUBLE_EQ(f, -4.0);

    EXPECT_DOUBLE_EQ(Distance2D(1, 1, 4, 5), 5.0);
    CPoint2D v(2, 4);
    DivideVector(v, 2.0);
    EXPECT_EQ(v, CPoint2D(1, 2));
    // A divisor this close to zero leaves the vector as it is.
    DivideVector(v, 1e-13);
    EXPECT_EQ(v, CPoint2D(1, 2));
}

TEST(PlaneGeometry, SolveQuadratic)
{
    double t1 = 0.0;
    double t2 = 0.0;
    EXPECT_EQ(SolveQuadratic(1, 0, -1, &t1, &t2), 2);
    EXPECT_DOUBLE_EQ(t1, 1.0);
    EXPECT_DOUBLE_EQ(t2, -1.0);
    EXPECT_EQ(SolveQuadratic(1, -2, 1, &t1, &t2), 1);
    EXPECT_DOUBLE_EQ(t1, 1.0);
    // A double root counts once but fills both outputs.
    EXPECT_DOUBLE_EQ(t2, 1.0);
    EXPECT_EQ(SolveQuadratic(1, 0, 1, &t1, &t2), 0);
    EXPECT_EQ(SolveQuadratic(0, 2, -4, &t1, &t2), 1); // linear
    EXPECT_DOUBLE_EQ(t1, 2.0);
    // With both leading coefficients taken as zero no root is reported, although -4 / 1e-6 would
    // give t = 4000000.
    EXPECT_EQ(SolveQuadratic(0, 1e-6, -4, &t1, &t2), 0);
}

TEST(PlaneGeometry, IntersectLineCircle)
{
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    // The line x = 1 touches the unit circle once.
    EXPECT_EQ(IntersectLineCircle(0, 0, -1, 1, 0, 1, &x1, &y1, &x2, &y2), 1);
    EXPECT_DOUBLE_EQ(x1, 1.0);
    EXPECT_DOUBLE_EQ(y1, 0.0);
    // The line y = 0 meets it twice, x = 1 first.
    EXPECT_EQ(IntersectLineCircle(0, 0, -1, 0, 1, 0, &x1, &y1, &x2, &y2), 2);
    EXPECT_DOUBLE_EQ(x1, 1.0);
    EXPECT_DOUBLE_EQ(x2, -1.0);
    EXPECT_DOUBLE_EQ(y1, 0.0);
    EXPECT_DOUBLE_EQ(y2, 0.0);
    // x + y = 0 through the centre of a circle of radius 5 about (0, 0).
    EXPECT_EQ(IntersectLineCircle(0, 0, -25, 1, 1, 0, &x1, &y1, &x2, &y2), 2);
    EXPECT_NEAR(std::hypot(x1, y1), 5.0, 1e-12);
    EXPECT_NEAR(x1 + y1, 0.0, 1e-12);
    EXPECT_NEAR(x2 + y2, 0.0, 1e-12);
    // Missing lines.
    EXPECT_EQ(IntersectLineCircle(0, 0, -1, 1, 0, 2, &x1, &y1, &x2, &y2), 0);
    EXPECT_EQ(IntersectLineCircle(0, 0, -1, 0, 1, 2, &x1, &y1, &x2, &y2), 0);
    // With a and b both 0 there is no line at all, which also counts as no intersection.
    EXPECT_EQ(IntersectLineCircle(0, 0, -1, 0, 0, 2, &x1, &y1, &x2, &y2), 0);
}

TEST(BoundingBox2D, GrowsFromEmpty)
{
    CBoundingBox2D box;
    EXPECT_FALSE(box.HasContent());
    box.AddPoint(3, -2);
    EXPECT_TRUE(box.HasContent());
    // The first point sets both corners. A box that started from the origin would have its minimum
    // at (0, -2).
    EXPECT_EQ(box.GetMin(), CPoint2D(3, -2));
    EXPECT_EQ(box.GetMax(), CPoint2D(3, -2));
    box.AddPoint(-1, 5);
    EXPECT_EQ(box.GetMin(), CPoint2D(-1, -2));
    EXPECT_EQ(box.GetMax(), CPoint2D(3, 5));

    const CBoundingBox2D two({4, 1}, {2, 3});
    EXPECT_TRUE(two.HasContent());
    // The corners may come in any order; minimum and maximum are sorted for each axis separately.
    EXPECT_EQ(two.GetMin(), CPoint2D(2, 1));
    EXPECT_EQ(two.GetMax(), CPoint2D(4, 3));
}

} // namespace
