/*
 * Tests straight segments and circular arcs that combine a shape in local coordinates with an
 * origin and an azimuth. The shape starts at the local origin, and the curve turns it by the
 * azimuth and moves it to the origin, so some tests use the bare data classes and others the
 * placed curves. Angles are in radians counter-clockwise from +x, and a negative radius or sweep
 * turns clockwise. Further tests cover the ways to define an arc from points, a tangent or a
 * radius, and the start azimuth derived from the two end points.
 */
#include "base/MathCore.h"
#include "curves/ArcDefinition.h"
#include "curves/CurveArc.h"
#include "curves/CurveSegment.h"
#include "curves/StartAzimuth.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

using namespace jov_math;

namespace {

CCurveSegment MakeSegment(double x, double y, double azimuth, double length)
{
    CCurveSegment segment;
    segment.SetOrigin(x, y);
    segment.SetAzimuth(azimuth);
    segment.GetData().SetLength(length);
    return segment;
}

// The sign of the radius also decides the direction flag, so the two agree; a radius of 0 counts
// as counter-clockwise.
CCurveArc MakeArc(double x, double y, double azimuth, double length, double radius)
{
    CCurveArc arc;
    arc.SetOrigin(x, y);
    arc.SetAzimuth(azimuth);
    arc.GetData().SetLengthRadius(length, radius, radius >= 0.0);
    return arc;
}

void ExpectPointNear(const CPoint2D& actual, const CPoint2D& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(CurveSegment, PointsDirectionsAndOffsets)
{
    const CCurveSegment segment = MakeSegment(1, 1, kPi / 2, 10);
    EXPECT_TRUE(segment.IsValid());
    EXPECT_EQ(segment.Extent, 1);
    EXPECT_DOUBLE_EQ(segment.GetLength(), 10.0);
    // In floating point cos(pi / 2) is about 6e-17; times 10 and added to 1 that would still
    // change the last digits. The exact comparison therefore needs right angles to be handled
    // specially.
    EXPECT_EQ(segment.GetEndX(), 1.0); // right angles are exact
    EXPECT_EQ(segment.GetEndY(), 11.0);

    CPoint2D p;
    ASSERT_TRUE(segment.GetPointAt(4.0, p));
    EXPECT_EQ(p, CPoint2D(1, 5));
    ASSERT_TRUE(segment.GetPointAtOffset(4.0, 2.0, p));
    // A positive offset is to the left of the direction of travel: heading along +y, left is -x,
    // so 1 - 2 = -1.
    ExpectPointNear(p, {-1, 5});
    ASSERT_TRUE(segment.GetPointAtOffset(4.0, -2.0, p));
    ExpectPointNear(p, {3, 5});
    EXPECT_DOUBLE_EQ(segment.GetDirectionDegreesAt(3.0), 90.0);
    CAngle direction;
    ASSERT_TRUE(segment.GetEndDirection(direction));
    EXPECT_DOUBLE_EQ(direction.Value(), kPi / 2);
    EXPECT_EQ(segment.GetCurvatureAt(2.0), 0.0);

    // A straight needs no intermediate vertices.
    EXPECT_DOUBLE_EQ(segment.StepPoint(2.0, 0.01, p), 10.0);
    EXPECT_EQ(p, CPoint2D(1, 11));
}

TEST(CurveSegment, DistancesJustBeyondTheEndsAreClamped)
{
    const CCurveSegment segment = MakeSegment(0, 0, 0, 10);
    CPoint2D p;
    // Slightly too large distances are pulled back to the end instead of being extrapolated, hence
    // exactly (10, 0). The limit lies somewhere between the 0.0009 accepted and the 0.002 refused
    // here.
    ASSERT_TRUE(segment.GetPointAt(10.0009, p));
    EXPECT_EQ(p, CPoint2D(10, 0));
    ASSERT_TRUE(segment.GetPointAt(-0.0009, p));
    EXPECT_EQ(p, CPoint2D(0, 0));
    EXPECT_FALSE(segment.GetPointAt(10.002, p));
    EXPECT_FALSE(segment.GetPointAtOffset(-0.002, 1.0, p));
}

TEST(CurveSegment, IncompleteDataIsInvalid)
{
    CCurveSegment segment;
    EXPECT_FALSE(segment.IsValid());
    CPoint2D p;
    EXPECT_FALSE(segment.GetPointAt(0.0, p));
    CAngle direction;
    EXPECT_FALSE(segment.GetEndDirection(direction));
    EXPECT_FALSE(segment.GetDirectionAt(0.0, direction));

    segment.GetData().SetLength(5.0);
    // Length alone is not enough: with an undefined azimuth the segment stays invalid and gives no
    // points or directions.
    segment.SetAzimuth(CAngle::Undefined());
    EXPECT_FALSE(segment.IsValid());
    EXPECT_FALSE(segment.GetPointAt(1.0, p));
    EXPECT_FALSE(segment.GetEndDirection(direction));
    // Without an azimuth the end is the origin plus the unrotated local end.
    EXPECT_DOUBLE_EQ(segment.GetEndX(), 5.0);
}

TEST(CurveSegment, DescribedByItsEndVector)
{
    CCurveSegment segment;
    // The local end need not lie on the local x axis. The length follows as 5, and the vector's
    // own angle is added to the azimuth, which has not been set here.
    segment.GetData().SetLocalEnd(3.0, 4.0);
    EXPECT_TRUE(segment.IsValid());
    EXPECT_DOUBLE_EQ(segment.GetLength(), 5.0);
    CAngle direction;
    ASSERT_TRUE(segment.GetEndDirection(direction));
    EXPECT_DOUBLE_EQ(direction.Value(), std::atan2(4.0, 3.0));
    CPoint2D p;
    ASSERT_TRUE(segment.GetPointAt(2.5, p));
    ExpectPointNear(p, {1.5, 2.0}, 1e-12);
}

TEST(CurveSegment, CloneIsAnEqualIndependentCopy)
{
    const CCurveSegment segment = MakeSegment(2, 3, 0.5, 7);
    const auto copy = segment.Clone();
    EXPECT_DOUBLE_EQ(copy->GetEndX(), segment.GetEndX());
    EXPECT_DOUBLE_EQ(copy->GetEndY(), segment.GetEndY());
    EXPECT_EQ(copy->Extent, 1);
}

// One query point with the expected distance and the expected position along a segment from (0, 0)
// to (10, 0).
struct NearestCase
{
    double x;
    double y;
    double distance;
    double along;

    // Lets the test framework print the query point when a case fails.
    friend std::ostream& operator<<(std::ostream& out, const NearestCase& c)
    {
        return out << "(" << c.x << ", " << c.y << ")";
    }
};

class SegmentNearestPointTest : public ::testing::TestWithParam<NearestCase>
{
};

TEST_P(SegmentNearestPointTest, Finds)
{
    const NearestCase& c = GetParam();
    CCurveDataSegment data;
    data.SetLength(10.0);
    // Neither output can be negative, so -1 shows up if a value is not written.
    double distance = -1.0;
    double along = -1.0;
    ASSERT_TRUE(data.FindNearestPoint(c.x, c.y, distance, along));
    EXPECT_NEAR(distance, c.distance, 1e-12);
    EXPECT_NEAR(along, c.along, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentNearestPointTest,
                         ::testing::Values(NearestCase{4, 3, 3, 4},      // beside the segment
                                           NearestCase{-3, 4, 5, 0},     // before the start
                                           NearestCase{13, -4, 5, 10},   // beyond the end
                                           NearestCase{5, 0, 0, 5}));

TEST(CurveArc, ShapeFromLengthAndRadius)
{
    const CCurveArc arc = MakeArc(0, 0, 1.0, 10, -5);
    EXPECT_TRUE(arc.IsValid());
    // The angle is length over signed radius, 10 / -5 = -2. The end direction is then 1 - 2 = -1.
    EXPECT_DOUBLE_EQ(arc.GetData().GetCentralAngle().Value(), -2.0);
    EXPECT_FALSE(arc.IsCounterClockwise());
    CAngle end;
    ASSERT_TRUE(arc.GetEndDirection(end));
    EXPECT_DOUBLE_EQ(end.Value(), -1.0);
    EXPECT_DOUBLE_EQ(arc.GetCurvatureAt(3.0), -0.2);
    // Halfway along, the arc has turned by 5 / -5 = -1, which cancels the azimuth of 1.
    EXPECT_DOUBLE_EQ(arc.GetDirectionDegreesAt(5.0), (1.0 - 1.0) * kDegreesPerRadian);

    // The end lies on the circle about the centre.
    CPoint2D centre;
    arc.GetCenter(centre);
    EXPECT_NEAR(CPoint2D(arc.GetEndX(), arc.GetEndY()).DistanceTo(centre), 5.0, 1e-12);
}

TEST(CurveArc, PointsAndOffsetsAlongTheArc)
{
    const CCurveArc arc = MakeArc(0, 0, 0, 10 * kPi, 10); // a half circle about (0, 10)
    CPoint2D p;
    ASSERT_TRUE(arc.GetPointAt(10 * kPi / 2, p));
    // The arc leaves (0, 0) along +x with its centre on the left at (0, 10), so a quarter turn
    // ends at (10, 10).
    ExpectPointNear(p, {10, 10});
    ASSERT_TRUE(arc.GetPointAtOffset(10 * kPi / 2, 2.0, p));
    ExpectPointNear(p, {8, 10}); // left is toward the centre
    ASSERT_TRUE(arc.GetPointAtOffset(0.0, -3.0, p));
    ExpectPointNear(p, {0, -3});

    // Chords step along the arc and stop at its end.
    double s = 0.0;
    int steps = 0;
    // The curve keeps no position of its own, so the distance returned is fed into the next call.
    // The step limit ends the loop if the distance stops growing.
    while (s < arc.GetLength() - 1e-9 && steps < 1000) {
        s = arc.StepPoint(s, 0.01, p);
        EXPECT_NEAR(p.DistanceTo({0, 10}), 10.0, 1e-9);
        ++steps;
    }
    EXPECT_NEAR(s, arc.GetLength(), 1e-9);
    // A chord that stays within 0.01 of the arc spans 2 * 10 * acos(0.999), about 0.894. The half
    // circle of about 31.4 holds 35.1 of these, so 36 steps are needed, the last one shortened.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(10 * kPi / (2 * 10 * std::acos(1 - 0.01 / 10)))));
}

TEST(CurveArc, DistancesJustBeyondTheEnd)
{
    const CCurveArc arc = MakeArc(0, 0, 0, 10, 20);
    CPoint2D end;
    CPoint2D p;
    arc.GetEndPoint(end);
    ASSERT_TRUE(arc.GetPointAt(10.0009, p));
    ExpectPointNear(p, end, 1e-12);
    EXPECT_FALSE(arc.GetPointAt(10.002, p));
    // A default arc has no shape yet, so even distance 0 gives no point.
    EXPECT_FALSE(CCurveArc().GetPointAt(0.0, p));
}

TEST(CurveArc, ThroughThreePoints)
{
    // The order is start, end, then the point in between. Passing over (5, 5) from left to right
    // turns clockwise, which makes the radius negative.
    const CCurveArc arc({0, 0}, {10, 0}, {5, 5});
    ASSERT_TRUE(arc.IsValid());
    CPoint2D centre;
    arc.GetCenter(centre);
    ExpectPointNear(centre, {5, 0}, 1e-12);
    EXPECT_DOUBLE_EQ(arc.GetRadius(), -5.0);
    EXPECT_NEAR(arc.GetLength(), 5 * kPi, 1e-12);
    CAngle start;
    arc.GetStartDirection(start);
    EXPECT_DOUBLE_EQ(start.Value(), kPi / 2);
    CPoint2D middle;
    ASSERT_TRUE(arc.GetPointAt(arc.GetLength() / 2, middle));
    ExpectPointNear(middle, {5, 5});
    ExpectPointNear({arc.GetEndX(), arc.GetEndY()}, {10, 0});

    // Counter-clockwise through a point below the chord, the long way round.
    const CCurveArc longArc({0, 0}, {6, 0}, {3, -9});
    ASSERT_TRUE(longArc.IsValid());
    // The centre is (3, -4) and the radius 5, since (3, -9) is 5 below it. The chord of 6 cuts off
    // about 74 degrees, so the arc covers the remaining 286.
    EXPECT_GT(longArc.GetRadius(), 0.0);
    ASSERT_TRUE(longArc.GetPointAt(0.0, middle));
    ExpectPointNear({longArc.GetEndX(), longArc.GetEndY()}, {6, 0});
    CPoint2D centre2;
    longArc.GetCenter(centre2);
    EXPECT_NEAR(CPoint2D(3, -9).DistanceTo(centre2), longArc.GetRadius(), 1e-9);
    EXPECT_GT(longArc.GetLength(), kPi * longArc.GetRadius()); // more than a half circle

    // Three points on one line have no circle through them, whether the line is level or slanted.
    EXPECT_FALSE(CCurveArc({0, 0}, {10, 0}, {5, 0}).IsValid());
    EXPECT_FALSE(CCurveArc({0, 0}, {10, 10}, {3, 3}).IsValid());
}

TEST(CurveArc, StartCentreEndAndFullCircle)
{
    const CCurveArc arc({10, 0}, {0, 0}, {0, 10}, true);
    EXPECT_NEAR(arc.GetLength(), 10 * kPi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(arc.GetAzimuth().Value(), kPi / 2);

    // Clockwise from the same points is the long way.
    const CCurveArc longWay({10, 0}, {0, 0}, {0, 10}, false);
    // The quarter turn between the points leaves three quarters for the other direction: 10 * 3 *
    // pi / 2.
    EXPECT_NEAR(longWay.GetLength(), 10 * 3 * kPi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(longWay.GetRadius(), -10.0);

    CCurveArc circle;
    // Start and end coincide on a full circle, so it has its own setter; a sweep of 0 gives a
    // length of 0 instead.
    circle.SetFullCircle({10, 0}, {0, 0}, false);
    EXPECT_NEAR(circle.GetLength(), 20 * kPi, 1e-12);
    EXPECT_DOUBLE_EQ(circle.GetRadius(), -10.0);
    ExpectPointNear({circle.GetEndX(), circle.GetEndY()}, {10, 0});
}

TEST(CurveDataArc, SweepAgainstTheDirectionTakesTheLongWay)
{
    CCurveDataArc data;
    // The sweep is negative but the flag asks for counter-clockwise, so a full turn is added: -pi
    // / 2 + 2 * pi = 3 * pi / 2, and times 10 that is 15 * pi.
    data.SetSweep(CAngle(-kPi / 2), 10, true);
    EXPECT_NEAR(data.GetLength(), 15 * kPi, 1e-12);
    EXPECT_DOUBLE_EQ(data.GetRadius(), 10.0);

    data.SetSweep(CAngle(kPi / 2), 10, false);
    EXPECT_NEAR(data.GetLength(), 15 * kPi, 1e-12);
    EXPECT_DOUBLE_EQ(data.GetRadius(), -10.0);

    // A zero sweep fits either direction and is not extended to a full turn.
    data.SetSweep(CAngle(0.0), 10, true);
    EXPECT_EQ(data.GetLength(), 0.0);
}

TEST(CurveDataArc, LazyValuesAndFallbacks)
{
    CCurveDataArc data;
    EXPECT_FALSE(data.IsComplete());
    // The order of these calls matters: the angle is asked for while no radius exists, and asking
    // for the radius then stores the small substitute.
    EXPECT_EQ(data.GetCentralAngle().Value(), 0.0); // reported, then 0
    EXPECT_EQ(data.GetRadius(), 1e-6);              // reported, then stored
    EXPECT_EQ(data.GetCentralAngleValue(), 0.0);

    // The signs given are replaced: the length becomes positive, and the radius takes its sign
    // from the flag, here clockwise.
    data.SetLengthRadius(-4.0, 2.0, false);
    EXPECT_EQ(data.GetLength(), 4.0);
    EXPECT_EQ(data.GetRadius(), -2.0);
    EXPECT_DOUBLE_EQ(data.GetCentralAngle().Value(), -2.0);
    // The centre is at (0, radius) in local coordinates, so a clockwise arc has it below the x
    // axis.
    EXPECT_EQ(data.GetLocalCenter(), CPoint2D(0, -2));
    EXPECT_NEAR(data.GetLocalEndX(), -2.0 * std::sin(-2.0), 1e-15);
    EXPECT_NEAR(data.GetLocalEndY(), -2.0 * (1 - std::cos(-2.0)), 1e-15);
}

TEST(CurveDataArc, ChordStep)
{
    CCurveDataArc data;
    data.SetLengthRadius(1000, 100, true);
    // A chord of angle s / r leaves the arc by r * (1 - cos(s / (2 * r))), and solving for s gives
    // 2 * r * acos(1 - tolerance / r).
    EXPECT_NEAR(data.GetStepLength(0, 0.01), 2 * 100 * std::acos(0.9999), 1e-12);
    EXPECT_NEAR(data.GetStepLength(0, 0.01), 2.83, 0.005);
    // A tolerance larger than the radius would allow huge steps, so a step is limited to an angle
    // of pi / 16, about 19.6 long here.
    EXPECT_DOUBLE_EQ(data.GetStepLength(0, 200), 100 * kPi / 16);
    EXPECT_DOUBLE_EQ(data.GetStepLength(999, 0.01), 1.0); // the rest of the arc
    EXPECT_DOUBLE_EQ(data.GetStepLength(10, 0.0), 990.0); // no tolerance: the rest
}

TEST(CurveDataArc, NearestPoint)
{
    CCurveDataArc data;
    data.SetLengthRadius(10 * kPi / 2, 10, true); // quarter from (0, 0) to (10, 10) about (0, 10)
    double distance = -1.0;
    double along = -1.0;

    // The centre is equally far from the whole arc; of all these positions the end is the one
    // reported.
    ASSERT_TRUE(data.FindNearestPoint(0.0, 10.0, distance, along)); // the centre
    EXPECT_DOUBLE_EQ(distance, 10.0);
    EXPECT_DOUBLE_EQ(along, data.GetLength());

    const double c = std::cos(kPi / 4);
    // The point lies 12 from the centre in the direction of mid-arc, which leaves 12 - 10 = 2 to
    // the arc.
    ASSERT_TRUE(data.FindNearestPoint(12 * c, 10 - 12 * c, distance, along)); // outside, mid-arc
    EXPECT_NEAR(distance, 2.0, 1e-12);
    EXPECT_NEAR(along, 10 * kPi / 4, 1e-12);
    ASSERT_TRUE(data.FindNearestPoint(5 * c, 10 - 5 * c, distance, along)); // inside
    EXPECT_NEAR(distance, 5.0, 1e-12);
    EXPECT_NEAR(along, 10 * kPi / 4, 1e-12);

    // The direction from the centre falls outside the sweep, so the nearer end counts: (0, 0) is
    // sqrt(9 + 1) away.
    ASSERT_TRUE(data.FindNearestPoint(-3.0, -1.0, distance, along)); // behind the start
    EXPECT_NEAR(distance, std::sqrt(10.0), 1e-12);
    EXPECT_EQ(along, 0.0);
    // The end (10, 10) is about 21.2 away and the start about 30.1, so the end is chosen.
    ASSERT_TRUE(data.FindNearestPoint(3.0, 30.0, distance, along)); // past the end
    EXPECT_NEAR(distance, std::hypot(7.0, 20.0), 1e-9);
    EXPECT_NEAR(along, data.GetLength(), 1e-12);

    CCurveDataArc clockwise;
    clockwise.SetLengthRadius(10 * kPi / 2, 10, false); // toward (10, -10) about (0, -10)
    // The mirror image of the mid-arc case: the radius is negative, but the distance along is
    // still counted positive from the start.
    ASSERT_TRUE(clockwise.FindNearestPoint(12 * c, -10 + 12 * c, distance, along));
    EXPECT_NEAR(distance, 2.0, 1e-12);
    EXPECT_NEAR(along, 10 * kPi / 4, 1e-12);
}

TEST(ArcDefinition, StartCentreEnd)
{
    CArcDefinition definition;
    ASSERT_TRUE(definition.SetByStartCentreEnd({10, 0}, {0, 0}, {0, 10}, true));
    EXPECT_DOUBLE_EQ(definition.GetSweep().Value(), kPi / 2);
    EXPECT_TRUE(definition.IsCounterClockwise());
    EXPECT_FALSE(definition.IsFullCircle());
    EXPECT_DOUBLE_EQ(definition.GetStartTangent().Value(), kPi / 2);

    // A sweep against the flag stays: the arc takes the long way.
    ASSERT_TRUE(definition.SetByStartCentreEnd({10, 0}, {0, 0}, {0, 10}, false));
    EXPECT_DOUBLE_EQ(definition.GetSweep().Value(), kPi / 2);
    // The sweep keeps its sign, but the start tangent follows the flag and turns round to -pi / 2.
    // Code that reads the sweep has to take the flag into account too.
    EXPECT_DOUBLE_EQ(definition.GetStartTangent().Value(), -kPi / 2);

    // One undefined coordinate is enough to refuse the definition.
    EXPECT_FALSE(definition.SetByStartCentreEnd({kUndefined, 0}, {0, 0}, {0, 10}, true));
}

TEST(ArcDefinition, HalfTurnFollowsTheDirectionFlag)
{
    CArcDefinition definition;
    // Half a turn reaches the same end either way, so its sign can simply be matched to the flag.
    // Other sweeps keep their sign, like the -1 below.
    definition.SetByStartCentreSweep({10, 0}, {0, 0}, CAngle(-kPi), true);
    EXPECT_DOUBLE_EQ(definition.GetSweep().Value(), kPi);
    definition.SetByStartCentreSweep({10, 0}, {0, 0}, CAngle(kPi), false);
    EXPECT_DOUBLE_EQ(definition.GetSweep().Value(), -kPi);
    definition.SetByStartCentreSweep({10, 0}, {0, 0}, CAngle(-1.0), true);
    EXPECT_DOUBLE_EQ(definition.GetSweep().Value(), -1.0);
}

TEST(ArcDefinition, StartEndTangentAndTwoPointsRadius)
{
    CArcDefinition definition;
    ASSERT_TRUE(definition.SetByStartEndTangent({0, 0}, {10, 10}, CAngle(0.0)));
    // The centre lies on the normal to the tangent at the start, at (0, k). Equal distance to (10,
    // 10) requires 100 + (10 - k)^2 = k^2, so k = 10.
    ExpectPointNear(definition.GetCentre(), {0, 10});
    EXPECT_TRUE(definition.IsCounterClockwise());
    EXPECT_NEAR(definition.GetSweep().Value(), kPi / 2, 1e-12);

    ASSERT_TRUE(definition.SetByStartEndTangent({0, 0}, {10, -10}, CAngle(0.0)));
    ExpectPointNear(definition.GetCentre(), {0, -10});
    EXPECT_FALSE(definition.IsCounterClockwise());
    EXPECT_NEAR(definition.GetSweep().Value(), -kPi / 2, 1e-12);

    // A tangent along the chord has no centre.
    EXPECT_FALSE(definition.SetByStartEndTangent({0, 0}, {10, 0}, CAngle(0.0)));

    // The short arc: its centre lies on the side it turns to.
    ASSERT_TRUE(definition.SetByTwoPointsRadius(10, {0, 0}, {10, 10}, true));
    ExpectPointNear(definition.GetCentre(), {0, 10});
    EXPECT_TRUE(definition.IsCounterClockwise());
    EXPECT_NEAR(definition.GetSweep().Value(), kPi / 2, 1e-12);
    ASSERT_TRUE(definition.SetByTwoPointsRadius(10, {0, 0}, {10, 10}, false));
    // Two circles of radius 10 pass through both points. The flag picks the one on the right here,
    // so the sweep is again a quarter turn, only clockwise.
    ExpectPointNear(definition.GetCentre(), {10, 0});
    EXPECT_FALSE(definition.IsCounterClockwise());
    EXPECT_NEAR(definition.GetSweep().Value(), -kPi / 2, 1e-12);

    // Radius of exactly half the chord: a half circle.
    ASSERT_TRUE(definition.SetByTwoPointsRadius(5, {0, 0}, {10, 0}, true));
    ExpectPointNear(definition.GetCentre(), {5, 0});
    // The sign is left open, since either half circle has this centre.
    EXPECT_NEAR(std::fabs(definition.GetSweep().Value()), kPi, 1e-9);

    // The points are 10 apart, so a radius below 5 cannot reach both. Coincident points leave the
    // centre undetermined.
    EXPECT_FALSE(definition.SetByTwoPointsRadius(4.9, {0, 0}, {10, 0}, true));
    EXPECT_FALSE(definition.SetByTwoPointsRadius(5, {1, 1}, {1, 1}, true));
}

TEST(StartAzimuth, StraightAndArcShapes)
{
    CAngle azimuth;
    // The two numbers after the points are the start and end radius, 0 meaning straight. 1e-13 is
    // taken as 0 too, and the azimuth is that of the chord.
    ASSERT_TRUE(ComputeStartAzimuth(azimuth, {0, 0}, {0, 10}, 0, 1e-13, 10, 0));
    EXPECT_DOUBLE_EQ(azimuth.Value(), kPi / 2);

    // A counter-clockwise quarter of radius 10 from (0, 0) to (10, 10) starts along +x.
    ASSERT_TRUE(ComputeStartAzimuth(azimuth, {0, 0}, {10, 10}, 10, 10, 10 * kPi / 2, 0));
    // The chord points to 45 degrees and the arc turns 5 * pi / 10, a quarter turn. Half of that
    // turn lies before the chord direction, so 45 - 45 = 0.
    EXPECT_NEAR(azimuth.Value(), 0.0, 1e-12);
    ASSERT_TRUE(ComputeStartAzimuth(azimuth, {0, 0}, {10, -10}, -10, -10, 10 * kPi / 2, 0));
    EXPECT_NEAR(azimuth.Value(), 0.0, 1e-12);

    // Preset to a nonzero value, so the check below shows that a failed call resets the azimuth to
    // 0.
    azimuth = 1.0;
    EXPECT_FALSE(ComputeStartAzimuth(azimuth, {0, 0}, {0, 10}, 0, 0, 0, 0));
    EXPECT_EQ(azimuth.Value(), 0.0);
    // Radii of opposite sign would bend the curve both ways, which is refused even though a kind
    // is given.
    EXPECT_FALSE(ComputeStartAzimuth(azimuth, {0, 0}, {0, 10}, 100, -200, 10, 1));
    EXPECT_FALSE(ComputeStartAzimuth(azimuth, {0, 0}, {0, 10}, 0, 200, 10, 0)); // a spiral needs a kind
}

} // namespace
