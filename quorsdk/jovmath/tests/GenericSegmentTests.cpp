/*
 * Tests the behaviour that lines and arcs share through their generic base types: projection,
 * distance, extents, bounding boxes and visiting. Two helpers build placed segments, and the tests
 * query them at points whose answers follow from simple geometry. Projection respects the ends of
 * a segment and returns a left-positive offset, while the distance queries treat a line as
 * infinite and an arc as its whole circle.
 */
#include "base/MathCore.h"
#include "curves/CurveArc.h"
#include "curves/CurveSegment.h"
#include "segments/GenericSegmentVisitor.h"

#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <cmath>
#include <string>

using namespace jov_math;

namespace {

CCurveSegment MakeSegment(double x, double y, double azimuth, double length, int extent = 1)
{
    CCurveSegment segment;
    segment.SetOrigin(x, y);
    segment.SetAzimuth(azimuth);
    segment.GetData().SetLength(length);
    segment.Extent = extent;
    return segment;
}

CCurveArc MakeArc(double x, double y, double azimuth, double length, double radius, int extent = 1)
{
    CCurveArc arc;
    arc.SetOrigin(x, y);
    arc.SetAzimuth(azimuth);
    // The sign of the radius picks the turn side: negative is clockwise, and zero counts as
    // counterclockwise.
    arc.GetData().SetLengthRadius(length, radius, radius >= 0.0);
    arc.Extent = extent;
    return arc;
}

TEST(GenericLine, ProjectionGivesDistanceAndLeftOffset)
{
    const CCurveSegment line = MakeSegment(0, 0, 0, 10);
    double distance = -1.0;
    double offset = -1.0;
    ASSERT_TRUE(line.ProjectPoint(0.0, 0.0, distance, offset));
    EXPECT_EQ(distance, 0.0);
    EXPECT_EQ(offset, 0.0);
    ASSERT_TRUE(line.ProjectPoint(CPoint2D(4.0, 1.0), distance, offset));
    EXPECT_DOUBLE_EQ(distance, 4.0);
    EXPECT_DOUBLE_EQ(offset, 1.0);
    ASSERT_TRUE(line.ProjectPoint(4.0, -2.0, distance, offset));
    EXPECT_DOUBLE_EQ(offset, -2.0);

    // Along a diagonal heading, left is still the side of increasing angle.
    const CCurveSegment diagonal = MakeSegment(1, 1, kPi * 3 / 4, 10);
    ASSERT_TRUE(diagonal.ProjectPoint(0.0, 0.0, distance, offset));
    EXPECT_NEAR(distance, 0.0, 1e-12);
    EXPECT_NEAR(offset, std::sqrt(2.0), 1e-12);
}

struct ExtentCase
{
    int extent;
    double x;
    bool accepted;

    friend std::ostream& operator<<(std::ostream& out, const ExtentCase& c)
    {
        return out << "extent " << c.extent << " at " << c.x;
    }
};

class LineExtentTest : public ::testing::TestWithParam<ExtentCase>
{
};

// Extent 1 accepts points slightly past either end: 10.0009 passes and 10.002 does not. Extent 0
// stops at the ends but includes them, and extent 2 has no ends.
TEST_P(LineExtentTest, ProjectionHonoursTheExtent)
{
    const ExtentCase& c = GetParam();
    const CCurveSegment line = MakeSegment(0, 0, 0, 10, c.extent);
    double distance = 0.0;
    double offset = 0.0;
    EXPECT_EQ(line.ProjectPoint(c.x, 1.0, distance, offset), c.accepted) << c.extent << " " << c.x;
    if (c.accepted)
        EXPECT_DOUBLE_EQ(distance, c.x);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineExtentTest,
                         ::testing::Values(ExtentCase{1, -0.0005, true}, ExtentCase{0, -0.0005, false},
                                           ExtentCase{1, 10.0009, true}, ExtentCase{0, 10.0009, false},
                                           ExtentCase{1, -0.002, false}, ExtentCase{1, 10.002, false},
                                           ExtentCase{0, 10.0, true}, ExtentCase{2, 500.0, true},
                                           ExtentCase{2, -500.0, true}));

TEST(GenericLine, DistanceIsToTheInfiniteLineAndNeverNegative)
{
    const CCurveSegment line = MakeSegment(0, 0, 0, 10, 0);
    double distance = 0.0;
    // The point at x = 50 is far beyond the line's end at 10 and the extent is 0, yet the
    // perpendicular distance of 3 is returned.
    ASSERT_TRUE(line.GetDistanceTo(50.0, -3.0, distance));
    EXPECT_DOUBLE_EQ(distance, 3.0);
    ASSERT_TRUE(line.GetDistanceTo(CPoint2D(5.0, 2.0), distance));
    EXPECT_DOUBLE_EQ(distance, 2.0);
}

TEST(GenericLine, CoordinateRangesAndPointsAtCoordinates)
{
    // A 45 degree line of length sqrt(200) ends at (10, 10), so x and y are equal all along it.
    const CCurveSegment line = MakeSegment(0, 0, kPi / 4, std::sqrt(200.0), 1);
    EXPECT_TRUE(line.IsXWithinExtent(10.0009));
    EXPECT_FALSE(line.IsXWithinExtent(10.002));
    CPoint2D p;
    ASSERT_TRUE(line.PointAtX(4.0, p));
    EXPECT_NEAR(p.y, 4.0, 1e-12);
    ASSERT_TRUE(line.PointAtY(6.0, p));
    EXPECT_NEAR(p.x, 6.0, 1e-12);
    EXPECT_FALSE(line.PointAtX(11.0, p));

    const CCurveSegment vertical = MakeSegment(3, 0, kPi / 2, 10, 0);
    EXPECT_TRUE(vertical.IsVertical());
    // Every point of this line has x = 3, so no single answer exists and the call fails; asking
    // for y works. The horizontal line below mirrors this.
    EXPECT_FALSE(vertical.PointAtX(3.0, p));
    ASSERT_TRUE(vertical.PointAtY(4.0, p));
    EXPECT_EQ(p, CPoint2D(3.0, 4.0));

    const CCurveSegment horizontal = MakeSegment(0, 2, 0, 10, 2);
    EXPECT_TRUE(horizontal.IsHorizontal());
    EXPECT_FALSE(horizontal.PointAtY(2.0, p));
    ASSERT_TRUE(horizontal.PointAtX(-40.0, p)); // unbounded
    EXPECT_EQ(p, CPoint2D(-40.0, 2.0));
}

TEST(GenericArc, CentreProjectionAndDistance)
{
    // A quarter circle from (0, 0) to (10, 10) around (0, 10). Seen from the centre it sweeps from
    // -90 to 0 degrees.
    const CCurveArc arc = MakeArc(0, 0, 0, 10 * kPi / 2, 10);
    CPoint2D centre;
    arc.GetCenter(centre);
    EXPECT_EQ(centre, CPoint2D(0, 10));
    EXPECT_TRUE(arc.IsCounterClockwise());

    double distance = -1.0;
    double offset = 0.0;
    ASSERT_TRUE(arc.ProjectPoint(0.0, 5.0, distance, offset));
    EXPECT_EQ(distance, 0.0);
    EXPECT_DOUBLE_EQ(offset, 5.0);
    ASSERT_TRUE(arc.ProjectPoint(12.0, 10.0, distance, offset)); // at the end, outside the circle
    EXPECT_NEAR(distance, 10 * kPi / 2, 1e-12);
    // The centre is on the left of a counterclockwise arc, so a point 2 outside the circle has
    // offset -2.
    EXPECT_DOUBLE_EQ(offset, -2.0);
    // The centre lies on every radius; the answer is fixed as the start of the arc, with the
    // radius as offset.
    ASSERT_TRUE(arc.ProjectPoint(0.0, 10.0, distance, offset)); // the centre itself
    EXPECT_EQ(distance, 0.0);
    EXPECT_EQ(offset, 10.0);
    EXPECT_FALSE(arc.ProjectPoint(-5.0, 10.0, distance, offset)); // outside the sweep

    ASSERT_TRUE(arc.GetDistanceTo(0.0, 7.0, distance));
    // Distance to the centre minus the radius: 3 - 10 = -7.
    EXPECT_DOUBLE_EQ(distance, -7.0); // inside the circle
    ASSERT_TRUE(arc.GetDistanceTo(-20.0, 10.0, distance));
    EXPECT_DOUBLE_EQ(distance, 10.0); // the sweep is not applied
}

TEST(GenericArc, ClockwiseOffsetsStayPositiveToTheLeft)
{
    const CCurveArc arc = MakeArc(0, 0, 0, 10 * kPi / 2, -10);
    CPoint2D centre;
    arc.GetCenter(centre);
    EXPECT_EQ(centre, CPoint2D(0, -10));
    double distance = 0.0;
    double offset = 0.0;
    // Clockwise, the centre is on the right, so a point outside the circle now has a positive
    // offset. The sign follows the side of travel, not inside or outside.
    ASSERT_TRUE(arc.ProjectPoint(0.0, 1.0, distance, offset));
    EXPECT_EQ(distance, 0.0);
    EXPECT_DOUBLE_EQ(offset, 1.0);
    const double s = 10 * kPi / 4;
    CPoint2D onArc;
    ASSERT_TRUE(arc.GetPointAt(s, onArc));
    ASSERT_TRUE(arc.ProjectPoint(onArc, distance, offset));
    EXPECT_NEAR(distance, s, 1e-9);
    EXPECT_NEAR(offset, 0.0, 1e-9);
}

TEST(GenericArc, FullCircleProjectsEveryDirection)
{
    CCurveArc circle;
    circle.SetFullCircle({5, 0}, {0, 0}, true);
    double distance = 0.0;
    double offset = 0.0;
    ASSERT_TRUE(circle.ProjectPoint(0.0, -6.0, distance, offset));
    // The point lies three quarters of a turn from the start at (5, 0), so the distance is 5 * 3 *
    // pi / 2, about 23.56. It is 1 outside the circle, hence the offset of -1.
    EXPECT_NEAR(distance, 5 * 3 * kPi / 2, 1e-9);
    EXPECT_NEAR(offset, -1.0, 1e-12);
}

TEST(GenericArc, BoundingBoxAddsTheAxisPointsItSweeps)
{
    const CPoint2D centre(3, 4);
    const double r = 10;
    // Gives the point on the circle at an angle in degrees from the x axis.
    const auto radial = [&](double degrees) {
        const double t = degrees / kDegreesPerRadian;
        return CPoint2D(centre.x + r * std::cos(t), centre.y + r * std::sin(t));
    };
    CBoundingBox2D box;

    // A quarter over the +Y direction, both ways round.
    CCurveArc(radial(45), centre, radial(135), true).GetBoundingBox(box);
    EXPECT_NEAR(box.GetMaxY(), centre.y + r, 1e-9);
    EXPECT_NEAR(box.GetMinX(), radial(135).x, 1e-9);
    CCurveArc(radial(135), centre, radial(45), false).GetBoundingBox(box);
    EXPECT_NEAR(box.GetMaxY(), centre.y + r, 1e-9);

    // No axis direction passed: the box of the end points.
    CCurveArc(radial(10), centre, radial(80), true).GetBoundingBox(box);
    EXPECT_NEAR(box.GetMaxY(), radial(80).y, 1e-9);
    EXPECT_NEAR(box.GetMaxX(), radial(10).x, 1e-9);

    // Three quarters from -45 degrees counter-clockwise pass 0, 90 and 180.
    CCurveArc(radial(-45), centre, radial(225), true).GetBoundingBox(box);
    EXPECT_NEAR(box.GetMaxX(), centre.x + r, 1e-9);
    EXPECT_NEAR(box.GetMaxY(), centre.y + r, 1e-9);
    EXPECT_NEAR(box.GetMinX(), centre.x - r, 1e-9);
    // The sweep stops short of 270 degrees, so the lowest points are the two ends, not the bottom
    // of the circle.
    EXPECT_NEAR(box.GetMinY(), radial(225).y, 1e-9);

    CCurveArc circle;
    circle.SetFullCircle(radial(30), centre, false);
    circle.GetBoundingBox(box);
    EXPECT_NEAR(box.GetMinX(), centre.x - r, 1e-9);
    EXPECT_NEAR(box.GetMaxX(), centre.x + r, 1e-9);
    EXPECT_NEAR(box.GetMinY(), centre.y - r, 1e-9);
    EXPECT_NEAR(box.GetMaxY(), centre.y + r, 1e-9);
}

// A tiny radius makes the swept angle astronomical; the box must still be a
// matter of at most four points, and a zero or unknown radius adds none.
TEST(GenericArc, BoundingBoxOfDegenerateRadiiEndsAtOnce)
{
    // A steady clock is not moved by changes to the system time. The tiny arc sweeps 10 / 1e-12 =
    // 1e13 rad, so walking it quarter by quarter would far exceed the one second allowed below.
    const auto started = std::chrono::steady_clock::now();
    CBoundingBox2D box;
    const CCurveArc tiny = MakeArc(0, 0, 0, 10, 1e-12);
    tiny.GetBoundingBox(box);
    EXPECT_TRUE(box.HasContent());
    // The box can be no wider than the circle, 2e-12, and the limit leaves room for rounding.
    EXPECT_LE(box.GetMaxX() - box.GetMinX(), 1e-11);

    const CCurveArc zero = MakeArc(0, 0, 0, 0, 0);
    zero.GetBoundingBox(box);
    EXPECT_EQ(box.GetMin(), CPoint2D(0, 0));
    EXPECT_EQ(box.GetMax(), CPoint2D(0, 0));

    CCurveArc unknown;
    unknown.GetBoundingBox(box); // every value undefined
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

// Notes which overload each segment reaches, as words followed by a space, so that one string
// shows both the kinds and their order.
class KindRecorder : public CGenericSegmentVisitor_const
{
public:
    bool Visit(const CGenericIp&) override { return Record("ip"); }
    bool Visit(const CGenericSpiral&) override { return Record("spiral"); }
    bool Visit(const CGenericArc&) override { return Record("arc"); }
    bool Visit(const CGenericLine&) override { return Record("line"); }
    std::string kinds;

private:
    bool Record(const char* kind)
    {
        kinds += kind;
        kinds += ' ';
        return true;
    }
};

TEST(GenericSegment, AcceptVisitsTheMostDerivedKind)
{
    const CCurveSegment line = MakeSegment(0, 0, 0, 10);
    const CCurveArc arc = MakeArc(0, 0, 0, 10, 20);
    KindRecorder recorder;
    EXPECT_TRUE(line.Accept(recorder));
    EXPECT_TRUE(arc.Accept(recorder));
    EXPECT_EQ(recorder.kinds, "line arc ");
}

TEST(GenericSegment, NoKindCarriesValues)
{
    const CCurveSegment line = MakeSegment(0, 0, 0, 10);
    const CCurveArc arc = MakeArc(0, 0, 0, 10, 20);
    double value = 0.0;
    // The casts give both pointers one type, which the braced list needs to deduce its element
    // type.
    for (const CGenericSegment* segment : {static_cast<const CGenericSegment*>(&line),
                                           static_cast<const CGenericSegment*>(&arc)}) {
        EXPECT_FALSE(segment->GetStartValue(value));
        EXPECT_FALSE(segment->GetEndValue(value));
        EXPECT_FALSE(segment->GetValueAt(1.0, value));
        EXPECT_FALSE(segment->GetValueAtPoint(CPoint2D(1.0, 0.0), value));
    }
}

} // namespace
