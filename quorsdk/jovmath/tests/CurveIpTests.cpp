/*
 * Exercises an intersection point: the corner of an alignment, rounded by an entry spiral, an arc
 * and an exit spiral behind an incoming tangent. Most tests build it through one helper, which
 * sets the curve, then the start, then the outgoing direction, and then query the finished chain.
 * They compare lengths, joints, projections, chord steps and crossings with values worked out from
 * the geometry. A corner that has no curve, or cannot take one, behaves as a straight line to its
 * point.
 */
#include "base/MathCore.h"
#include "curves/CurveIp.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

using namespace jov_math;

namespace {

void ExpectPoint(const CPoint2D& actual, const CPoint2D& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The corner at (100, 0) between the x axis from (0, 0) and the line toward
// the outgoing direction.
CCurveIp Corner(double entry, double radius, double exit, double outgoing)
{
    // EXPECT is used since the ASSERT macros return without a value and so do not compile in a
    // function that returns one. A refused setter is reported, and the test goes on with whatever
    // state the object then has.
    CCurveIp ip;
    EXPECT_TRUE(ip.SetCurve(100, 0, entry, radius, exit));
    EXPECT_TRUE(ip.SetStart(0, 0, CAngle(0.0)));
    EXPECT_TRUE(ip.SetOutgoingDirection(CAngle(outgoing)));
    return ip;
}

// With entry, radius and exit all zero the curve reduces to the line from (0, 0) to (30, 40), a
// 3-4-5 triangle with length 50.
TEST(CurveIp, WithoutCurveItIsThePoint)
{
    CCurveIp ip;
    EXPECT_TRUE(ip.IsPointOnly());
    EXPECT_STREQ(ip.GetClassName(), "CGenericIp");
    ASSERT_TRUE(ip.SetCurve(30, 40, 0, 0, 0));
    EXPECT_TRUE(ip.HasZeroCurve());
    // The start direction of 1.0 has no effect on the line: the end direction checked below is
    // atan2(40, 30), about 0.927.
    ASSERT_TRUE(ip.SetStart(0, 0, CAngle(1.0)));
    EXPECT_TRUE(ip.IsPointOnly());
    EXPECT_TRUE(ip.IsValid());
    EXPECT_DOUBLE_EQ(ip.GetLength(), 50.0);
    EXPECT_EQ(ip.GetEndX(), 30.0);
    EXPECT_EQ(ip.GetEndY(), 40.0);
    CPoint2D p;
    ASSERT_TRUE(ip.GetPointAt(25.0, p));
    ExpectPoint(p, {15, 20});
    CAngle direction;
    ASSERT_TRUE(ip.GetEndDirection(direction));
    EXPECT_DOUBLE_EQ(direction.Value(), std::atan2(40.0, 30.0));

    // A point-only intersection point steps along its tangent.
    EXPECT_DOUBLE_EQ(ip.GetStepLength(10.0, 0.01), 40.0);
    double distance = 0.0;
    ASSERT_TRUE(ip.GetDistanceTo(0.0, 10.0, distance));
    // The distance from (0, 10) to the line is |30 * 10 - 40 * 0| / 50 = 6.
    EXPECT_NEAR(distance, 6.0, 1e-12);
}

// A right-angle turn with radius 50 cuts 50 * tan(45 degrees) = 50 off each side of the corner.
// The arc therefore runs from (50, 0) to (100, 50) around (50, 50), and a quarter circle adds 25 *
// pi to the 50 of tangent.
TEST(CurveIp, ArcBetweenTwoTangents)
{
    const CCurveIp ip = Corner(0, 50, 0, kPi / 2);
    ASSERT_FALSE(ip.IsPointOnly());
    ASSERT_TRUE(ip.IsValid());
    EXPECT_NEAR(ip.GetTangentSegment().GetLength(), 50.0, 1e-9);
    ExpectPoint({ip.GetArc().GetStartX(), ip.GetArc().GetStartY()}, {50, 0});
    ExpectPoint({ip.GetEndX(), ip.GetEndY()}, {100, 50});
    EXPECT_NEAR(ip.GetLength(), 50 + 25 * kPi, 1e-9);
    CAngle end;
    ASSERT_TRUE(ip.GetEndDirection(end));
    EXPECT_NEAR(end.Value(), kPi / 2, 1e-12);

    CPoint2D p;
    // This distance is the tangent plus half the arc, so the point lies 45 degrees round the
    // circle.
    ASSERT_TRUE(ip.GetPointAt(50 + 25 * kPi / 2, p));
    ExpectPoint(p, {50 + 50 * std::sin(kPi / 4), 50 - 50 * std::cos(kPi / 4)});
    EXPECT_DOUBLE_EQ(ip.GetCurvatureAt(60), 1.0 / 50);
    EXPECT_EQ(ip.GetCurvatureAt(10), 0.0);
}

// Lengths of the entry and exit spirals, the arc's radius, and the outgoing direction in radians.
// The incoming direction is 0, so a positive outgoing value is a left turn and a negative one a
// right turn.
struct CornerCase
{
    double entry;
    double radius;
    double exit;
    double outgoing;

    friend std::ostream& operator<<(std::ostream& out, const CornerCase& c)
    {
        return out << c.entry << "/" << c.radius << "/" << c.exit << " to " << c.outgoing;
    }
};

class CurveIpCornerTest : public ::testing::TestWithParam<CornerCase>
{
};

// The parts join without gaps or kinks, start on the incoming tangent and
// end on the outgoing one.
TEST_P(CurveIpCornerTest, PartsJoinSmoothly)
{
    const CornerCase& c = GetParam();
    const CCurveIp ip = Corner(c.entry, c.radius, c.exit, c.outgoing);
    ASSERT_TRUE(ip.IsValid());
    const CGenericSegment* parts[] = {&ip.GetTangentSegment(), &ip.GetFirstSpiral(), &ip.GetArc(),
                                      &ip.GetSecondSpiral()};
    // Four parts make three joints. The loop compares position and direction at each, and this
    // also covers spirals of length zero, as in the first case.
    for (int i = 0; i < 3; ++i) {
        CPoint2D end;
        CPoint2D start;
        parts[i]->GetEndPoint(end);
        parts[i + 1]->GetStartPoint(start);
        ExpectPoint(end, start, 1e-8);
        CAngle endDirection;
        CAngle startDirection;
        ASSERT_TRUE(parts[i]->GetEndDirection(endDirection));
        parts[i + 1]->GetStartDirection(startDirection);
        EXPECT_NEAR((endDirection - startDirection).Value(), 0.0, 1e-9) << i;
    }
    EXPECT_NEAR(ip.GetFirstSpiral().GetStartY(), 0.0, 1e-9); // on the incoming tangent
    // The exit ends on the line through the point along the outgoing direction.
    const double across = std::cos(c.outgoing) * ip.GetEndY() - std::sin(c.outgoing) * (ip.GetEndX() - 100);
    EXPECT_NEAR(across, 0.0, 1e-8);
    CAngle end;
    ASSERT_TRUE(ip.GetEndDirection(end));
    EXPECT_NEAR((end - CAngle(c.outgoing)).Value(), 0.0, 1e-12);
    // The arc's radius carries the turn side in its sign, so the size is compared here and the
    // side below.
    EXPECT_NEAR(std::fabs(ip.GetArc().GetRadius()), c.radius, 1e-12);
    EXPECT_EQ(ip.GetArc().IsCounterClockwise(), c.outgoing > 0);

    // Points beside the curve project back to their distance and offset.
    const double length = ip.GetLength();
    for (const double fraction : {0.1, 0.35, 0.5, 0.62, 0.9}) {
        for (const double offset : {3.0, -2.0}) {
            const double s = fraction * length;
            CPoint2D p;
            ASSERT_TRUE(ip.GetPointAtOffset(s, offset, p));
            double distance = 0.0;
            double across2 = 0.0;
            ASSERT_TRUE(ip.ProjectPoint(p, distance, across2)) << s;
            EXPECT_NEAR(distance, s, 1e-5) << s << " " << offset;
            EXPECT_NEAR(across2, offset, 1e-5) << s << " " << offset;
            double toCurve = 0.0;
            double along = 0.0;
            ASSERT_TRUE(ip.FindNearestPoint(p.x, p.y, toCurve, along));
            EXPECT_NEAR(along, s, 1e-5) << s << " " << offset;
            // FindNearestPoint reports the distance without a side, whereas ProjectPoint keeps the
            // sign of the offset.
            EXPECT_NEAR(toCurve, std::fabs(offset), 1e-5);
        }
    }

    // The box holds every point of the curve.
    CBoundingBox2D box;
    ip.GetBoundingBox(box);
    for (int i = 0; i <= 200; ++i) {
        CPoint2D p;
        ASSERT_TRUE(ip.GetPointAt(length * i / 200, p));
        EXPECT_GE(p.x, box.GetMinX() - 1e-9);
        EXPECT_LE(p.x, box.GetMaxX() + 1e-9);
        EXPECT_GE(p.y, box.GetMinY() - 1e-9);
        EXPECT_LE(p.y, box.GetMaxY() + 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Corners, CurveIpCornerTest,
                         ::testing::Values(CornerCase{0, 50, 0, kPi / 2}, CornerCase{20, 50, 30, kPi / 2},
                                           CornerCase{20, 50, 30, -kPi / 2}, CornerCase{10, 80, 10, 0.4},
                                           CornerCase{25, 40, 15, -2.2}));

// Without a change of direction there is no corner to round. The call reports failure and the
// object falls back to the 100 long line to its point; an undefined direction is refused too.
TEST(CurveIp, StraightOnCannotTakeACurve)
{
    CCurveIp ip;
    ASSERT_TRUE(ip.SetCurve(100, 0, 10, 50, 10));
    ASSERT_TRUE(ip.SetStart(0, 0, CAngle(0.0)));
    EXPECT_FALSE(ip.SetOutgoingDirection(CAngle(0.0)));
    EXPECT_TRUE(ip.IsPointOnly());
    EXPECT_DOUBLE_EQ(ip.GetLength(), 100.0);
    EXPECT_FALSE(ip.SetOutgoingDirection(CAngle::Undefined()));
}

TEST(CurveIp, DistancesOnThePartsAndAtTheirJoints)
{
    const CCurveIp ip = Corner(20, 50, 30, kPi / 2);
    const double tangentLength = ip.GetTangentSegment().GetLength();

    // Starting at 1.0 shows that the call really writes the 0.0. Before the start a direction is
    // still given, while a point is refused.
    CAngle direction(1.0);
    ASSERT_TRUE(ip.GetDirectionAt(-5.0, direction));
    EXPECT_EQ(direction.Value(), 0.0);
    CPoint2D p;
    EXPECT_FALSE(ip.GetPointAt(-5.0, p));
    EXPECT_FALSE(ip.GetPointAt(ip.GetLength() + 1.0, p));
    EXPECT_EQ(ip.GetCurvatureAt(-5.0), 0.0);

    // Just past the tangent's end the tangent still answers, at its end.
    ASSERT_TRUE(ip.GetPointAt(tangentLength + 0.0005, p));
    ExpectPoint(p, {ip.GetTangentSegment().GetEndX(), ip.GetTangentSegment().GetEndY()});
    // The step from there reaches into the entry spiral.
    const double step = ip.GetStepLength(tangentLength, 0.01);
    EXPECT_GT(step, 0.0);
    EXPECT_LE(step, ip.GetFirstSpiral().GetLength() + 1e-9);

    // A walk by chords covers the whole curve.
    double s = 0.0;
    int steps = 0;
    // The step limit ends the loop if progress becomes too small; a step that does not advance at
    // all stops the test at once.
    while (s < ip.GetLength() - 1e-6 && steps < 10000) {
        const double next = ip.StepPoint(s, 0.01, p);
        ASSERT_GT(next, s);
        s = next;
        ++steps;
    }
    EXPECT_NEAR(s, ip.GetLength(), 1e-6);

    double distance = 0.0;
    EXPECT_FALSE(ip.GetDistanceTo(50.0, 50.0, distance)); // spirals cannot answer
    const CCurveIp plain = Corner(0, 50, 0, kPi / 2);
    ASSERT_TRUE(plain.GetDistanceTo(75.0, 25.0, distance));
    // The point is hypot(25, 25) = 35.36 from the centre (50, 50), giving about -14.64, although
    // the tangent is 25 away.
    EXPECT_NEAR(distance, std::hypot(25.0, 25.0) - 50, 1e-9); // the arc's, negative inside its circle
}

TEST(CurveIp, IntersectionsStopAtTheFirstPartThatCrosses)
{
    // At x = 20 the arc's full circle would be met at y = 10 and y = 90, both outside its quarter
    // sweep, so the tangent's point is the single result.
    const CCurveIp ip = Corner(0, 50, 0, kPi / 2);
    CCurveSegment line;
    line.SetOrigin(20, -10);
    line.SetAzimuth(kPi / 2);
    line.GetData().SetLength(100); // crosses the tangent, and the arc's circle far above
    std::vector<CPoint2D> points;
    EXPECT_TRUE(ip.Intersect(line, points));
    ASSERT_EQ(points.size(), 1u);
    ExpectPoint(points[0], {20, 0});

    CCurveSegment across;
    across.SetOrigin(100, 20);
    across.SetAzimuth(kPi);
    across.GetData().SetLength(100); // misses the tangent, crosses the arc
    // Clearing before each call makes the size check count the points of that call alone.
    points.clear();
    EXPECT_TRUE(line.Intersect(ip, points)); // the same through the other dispatch order
    ASSERT_EQ(points.size(), 1u);
    ExpectPoint(points[0], {20, 0});
    points.clear();
    EXPECT_TRUE(across.Intersect(ip, points));
    ASSERT_EQ(points.size(), 1u);
    // The line y = 20 meets the circle at x = 90, inside the sweep, and at x = 10, outside it. One
    // point at distance 50 from the centre confirms the first.
    EXPECT_NEAR(points[0].DistanceTo({50, 50}), 50.0, 1e-9);
}

} // namespace
