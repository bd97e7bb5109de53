/*
 * Tests spirals whose curvature changes evenly with distance, as full pieces, as pieces run
 * backward and as parts between two radii. Helpers place a spiral first and then give its data a
 * shape; the tests read points, directions, curvatures and boxes back. Many expected values come
 * from one reference shape, length 100 and end radius 200, which turns 100 / (2 * 200) = 0.25 rad.
 * Later tests compare the spiral with sampled points, with chords and arcs, and with the start
 * azimuth recomputed from its end points.
 */
#include "base/MathCore.h"
#include "curves/CurveArc.h"
#include "curves/CurveSegment.h"
#include "curves/CurveSpiral.h"
#include "curves/StartAzimuth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace jov_math;

namespace {

// Sets origin and azimuth only; the caller must still give the data a length and radii before
// using the shape.
CCurveSpiral MakeSpiral(double x, double y, double azimuth)
{
    CCurveSpiral spiral;
    spiral.SetOrigin(x, y);
    spiral.SetAzimuth(azimuth);
    return spiral;
}

// The last argument of Set is true for curvature that grows from straight to 1 / radius, and false
// for the reverse.
CCurveSpiral FullClothoid(double length = 100, double radius = 200, bool ccw = true, double azimuth = 0.0)
{
    CCurveSpiral spiral = MakeSpiral(0, 0, azimuth);
    spiral.GetData().Set(length, radius, ccw, true);
    return spiral;
}

CPoint2D PointAt(const CGenericSegment& segment, double s)
{
    CPoint2D p;
    // EXPECT, because this function returns a value and ASSERT would not compile. On failure p is
    // still returned, and the message names the distance.
    EXPECT_TRUE(segment.GetPointAt(s, p)) << s;
    return p;
}

TEST(CurveSpiral, FullIncreasingClothoid)
{
    const CCurveSpiral spiral = FullClothoid();
    EXPECT_TRUE(spiral.IsValid());
    EXPECT_EQ(spiral.Extent, 1);
    EXPECT_STREQ(spiral.GetClassName(), "CCurveSpiral");
    // A straight end has no finite radius, which is reported as undefined rather than as zero.
    EXPECT_TRUE(IsUndefined(spiral.GetStartRadius()));
    EXPECT_EQ(spiral.GetEndRadius(), 200.0);
    EXPECT_TRUE(spiral.IsCounterClockwise());
    EXPECT_DOUBLE_EQ(spiral.GetLength(), 100.0);
    // The parameter is sqrt(length * radius) = sqrt(100 * 200), about 141.42. The curvature at s
    // is s divided by its square, so 50 / 20000 = 0.0025 halfway.
    EXPECT_DOUBLE_EQ(spiral.GetParameter(), std::sqrt(20000.0));
    CAngle end;
    ASSERT_TRUE(spiral.GetEndDirection(end));
    EXPECT_DOUBLE_EQ(end.Value(), 0.25);
    // With the origin at (0, 0) and azimuth 0, placing the curve changes nothing, so world and
    // local end coordinates must agree.
    EXPECT_DOUBLE_EQ(spiral.GetEndX(), spiral.GetData().GetStrategy().GetEndX());
    EXPECT_DOUBLE_EQ(spiral.GetEndY(), spiral.GetData().GetStrategy().GetEndY());
    EXPECT_DOUBLE_EQ(spiral.GetCurvatureAt(50), 50.0 / 20000);
    EXPECT_DOUBLE_EQ(spiral.GetDistanceAtDirection(CAngle(0.25)), 100.0);

    double distance = 0.0;
    // A spiral offers no direct distance, so callers need ProjectPoint instead.
    EXPECT_FALSE(spiral.GetDistanceTo(1.0, 1.0, distance));
}

TEST(CurveSpiral, BackwardPieceStartsOnTheCurve)
{
    CCurveSpiral spiral = MakeSpiral(0, 0, 0.0);
    ASSERT_TRUE(spiral.GetData().Set(100, 200, true, false));
    // The stored shape is a forward spiral with the opposite turn side. Running along it from its
    // curved end reverses the turn, hence -200 inside for a piece that turns left with radius 200.
    EXPECT_EQ(spiral.GetData().GetStrategy().GetRadius(), -200.0);
    EXPECT_EQ(spiral.GetStartRadius(), 200.0);
    EXPECT_TRUE(IsUndefined(spiral.GetEndRadius()));
    EXPECT_TRUE(spiral.IsCounterClockwise());
    CAngle end;
    ASSERT_TRUE(spiral.GetEndDirection(end));
    EXPECT_DOUBLE_EQ(end.Value(), 0.25);
    EXPECT_EQ(PointAt(spiral, 0), CPoint2D(0, 0));
    CAngle start;
    ASSERT_TRUE(spiral.GetDirectionAt(0, start));
    EXPECT_NEAR(start.Value(), 0.0, 1e-15);

    // It turns left at once, with the curvature of its start radius.
    EXPECT_DOUBLE_EQ(spiral.GetCurvatureAt(0), 1.0 / 200);
    EXPECT_NEAR(spiral.GetCurvatureAt(100), 0.0, 1e-15);
    const CPoint2D near = PointAt(spiral, 1.0);
    // The curvature is (1 - s / 100) / 200. Integrating twice gives y = s^2 / 400 - s^3 / (6 * 200
    // * 100) for small angles, evaluated here at s = 1.
    EXPECT_NEAR(near.y, 1.0 / 400 - 1.0 / (6 * 200 * 100), 1e-8);
    EXPECT_DOUBLE_EQ(spiral.GetDistanceAtDirection(CAngle(0.25)), 100.0);
    // The turn still to come grows with the square of the distance left: 0.25 * (50 / 100)^2 =
    // 0.0625. That direction is therefore reached 50 before the end.
    EXPECT_NEAR(spiral.GetDistanceAtDirection(CAngle(0.25 - 0.0625)), 100.0 - 50.0, 1e-9);

    // Its shape is the full spiral run the other way: the chord and the
    // turn between the ends agree.
    const CCurveSpiral forward = FullClothoid();
    EXPECT_NEAR(std::hypot(spiral.GetEndX(), spiral.GetEndY()), std::hypot(forward.GetEndX(), forward.GetEndY()),
                1e-9);
}

TEST(CurveSpiral, PartialPieceBetweenTwoRadii)
{
    CCurveSpiral spiral = MakeSpiral(5, 5, 1.0);
    // Curvature rises from 1 / 400 to 1 / 200 over 50, so it would start from zero 50 earlier. The
    // piece is the second half of a full spiral of length 100 and radius 200.
    ASSERT_TRUE(spiral.GetData().SetPartial(50, 400, 200, true));
    const CCurveDataSpiral& data = spiral.GetData();
    EXPECT_DOUBLE_EQ(data.GetStrategy().GetLength(), 100.0);
    EXPECT_DOUBLE_EQ(data.GetStrategy().GetRadius(), 200.0);
    EXPECT_DOUBLE_EQ(data.GetPieceStart(), 50.0);
    EXPECT_EQ(data.GetOtherRadius(), 400.0);
    EXPECT_TRUE(data.IsIncreasing());
    EXPECT_DOUBLE_EQ(spiral.GetLength(), 50.0);
    EXPECT_EQ(spiral.GetStartRadius(), 400.0);
    EXPECT_EQ(spiral.GetEndRadius(), 200.0);

    // The piece starts at the origin along the azimuth.
    double lx = 1.0;
    double ly = 1.0;
    ASSERT_TRUE(data.GetLocalPoint(0.0, lx, ly));
    EXPECT_NEAR(lx, 0.0, 1e-12);
    EXPECT_NEAR(ly, 0.0, 1e-12);
    EXPECT_NEAR(data.GetDirectionAt(0.0), 0.0, 1e-15);
    CAngle end;
    ASSERT_TRUE(spiral.GetEndDirection(end));
    // The full spiral has turned 0.25 at its end and 0.0625 at the piece's start; the difference,
    // 0.1875, is added to the azimuth of 1.0.
    EXPECT_NEAR(end.Value(), 1.0 + 0.25 - 0.0625, 1e-12);
    EXPECT_DOUBLE_EQ(spiral.GetCurvatureAt(0), 1.0 / 400);
    // The direction passed here is relative to the start of the piece: 0.1875 is given without the
    // azimuth of 1.0.
    EXPECT_NEAR(spiral.GetDistanceAtDirection(CAngle(0.25 - 0.0625)), 50.0, 1e-9);

    // From the smaller radius to the larger one the piece runs backward.
    CCurveSpiral opening = MakeSpiral(0, 0, 0);
    ASSERT_TRUE(opening.GetData().SetPartial(50, 200, 400, false));
    EXPECT_FALSE(opening.GetData().IsIncreasing());
    // The radii were passed as positive numbers; the clockwise flag makes them negative on the way
    // out.
    EXPECT_EQ(opening.GetStartRadius(), -200.0);
    EXPECT_EQ(opening.GetEndRadius(), -400.0);
    EXPECT_FALSE(opening.IsCounterClockwise());
    ASSERT_TRUE(opening.GetEndDirection(end));
    EXPECT_NEAR(end.Value(), -(0.25 - 0.0625), 1e-12);

    // Only the sizes are compared, so 300 and -300 count as equal and the call is refused.
    EXPECT_FALSE(spiral.GetData().SetPartial(50, 300, -300, true)); // equal radii: an arc
}

// A zero radius is straight (infinite), so a piece between 0 and R is the
// full spiral, not a spiral towards a radius of 0 that draws a straight line.
TEST(CurveSpiral, ZeroRadiusInPartialPiecesIsStraight)
{
    const CCurveSpiral full = FullClothoid();
    CCurveSpiral fromStraight = MakeSpiral(0, 0, 0);
    ASSERT_TRUE(fromStraight.GetData().SetPartial(100, 0, 200, true));
    EXPECT_TRUE(fromStraight.GetData().IsIncreasing());
    EXPECT_DOUBLE_EQ(fromStraight.GetLength(), 100.0);
    EXPECT_EQ(fromStraight.GetEndRadius(), 200.0);
    EXPECT_NEAR(fromStraight.GetEndX(), full.GetEndX(), 1e-12);
    EXPECT_NEAR(fromStraight.GetEndY(), full.GetEndY(), 1e-12);
    // For small angles the end height is about length^2 / (6 * radius) = 10000 / 1200 = 8.3, while
    // a straight line would leave it at 0.
    EXPECT_GT(fromStraight.GetEndY(), 8.0); // it does turn

    CCurveSpiral toStraight = MakeSpiral(0, 0, 0);
    ASSERT_TRUE(toStraight.GetData().SetPartial(100, 200, 0, true));
    EXPECT_FALSE(toStraight.GetData().IsIncreasing());
    EXPECT_EQ(toStraight.GetStartRadius(), 200.0);
    CAngle end;
    ASSERT_TRUE(toStraight.GetEndDirection(end));
    EXPECT_DOUBLE_EQ(end.Value(), 0.25);

    CCurveSpiral byDeflection = MakeSpiral(0, 0, 0);
    // Length follows from the turn: twice the radius times the angle, 2 * 200 * 0.25 = 100. The
    // two directions are in degrees, and their difference is what counts, so the common 10 drops
    // out.
    ASSERT_TRUE(byDeflection.GetData().SetFromDeflection(0, 200, 10, 10 + 0.25 * kDegreesPerRadian, true));
    EXPECT_NEAR(byDeflection.GetLength(), 100.0, 1e-9);
    EXPECT_NEAR(byDeflection.GetEndY(), full.GetEndY(), 1e-9);
    // The mean curvature of 1 / 400 and 1 / 200 is 0.00375, and 0.1875 / 0.00375 gives the length
    // of 50.
    ASSERT_TRUE(byDeflection.GetData().SetFromDeflection(400, 200, 0, 0.1875 * kDegreesPerRadian, true));
    EXPECT_NEAR(byDeflection.GetLength(), 50.0, 1e-9);
    // Two straight ends cannot turn by 10 degrees, and two curved ends cannot turn by nothing;
    // both inputs are refused.
    EXPECT_FALSE(byDeflection.GetData().SetFromDeflection(0, 0, 0, 10, true));
    EXPECT_FALSE(byDeflection.GetData().SetFromDeflection(100, 200, 5, 5, true));
}

// Changing the turn side flips the sign of the radius and keeps the length, and a backward spiral
// stays backward.
TEST(CurveSpiral, SetDirectionMakesAFullSpiral)
{
    CCurveSpiral spiral = FullClothoid();
    spiral.GetData().SetDirection(false);
    EXPECT_TRUE(spiral.GetData().IsIncreasing());
    EXPECT_EQ(spiral.GetEndRadius(), -200.0);

    CCurveSpiral backward = MakeSpiral(0, 0, 0);
    backward.GetData().Set(80, 300, true, false);
    backward.GetData().SetDirection(false);
    EXPECT_FALSE(backward.GetData().IsIncreasing());
    EXPECT_EQ(backward.GetStartRadius(), -300.0);
    EXPECT_DOUBLE_EQ(backward.GetLength(), 80.0);
}

// A zero radius marks a straight end: zero in radiusA selects a full forward spiral, zero in
// radiusB a backward one, and two nonzero radii a partial piece.
struct ProjectionCase
{
    const char* name;
    double length;
    double radiusA;
    double radiusB;
    bool ccw;
    double azimuth;
};

class SpiralProjectionTest : public ::testing::TestWithParam<ProjectionCase>
{
};

// A point on the normal at s, 5 to the left, projects back to (s, 5).
TEST_P(SpiralProjectionTest, PointsOnTheNormalProjectBack)
{
    const ProjectionCase& c = GetParam();
    CCurveSpiral spiral = MakeSpiral(100, -50, c.azimuth);
    if (c.radiusA == 0)
        ASSERT_TRUE(spiral.GetData().Set(c.length, c.radiusB, c.ccw, true));
    else if (c.radiusB == 0)
        ASSERT_TRUE(spiral.GetData().Set(c.length, c.radiusA, c.ccw, false));
    else
        ASSERT_TRUE(spiral.GetData().SetPartial(c.length, c.radiusA, c.radiusB, c.ccw));

    // Both ends are included, so projection has to accept points on the first and last normals.
    // The offsets of 5 are far below the smallest radius of 100, so normals do not meet near the
    // test points.
    for (const double s : {0.0, 0.3 * c.length, 0.77 * c.length, c.length}) {
        for (const double offset : {5.0, -5.0, 0.0}) {
            CPoint2D p;
            ASSERT_TRUE(spiral.GetPointAtOffset(s, offset, p));
            double distance = 0.0;
            double across = 0.0;
            ASSERT_TRUE(spiral.ProjectPoint(p, distance, across)) << c.name << " " << s << " " << offset;
            EXPECT_NEAR(distance, s, 1e-5) << c.name << " " << s << " " << offset;
            EXPECT_NEAR(across, offset, 1e-5) << c.name << " " << s << " " << offset;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pieces, SpiralProjectionTest,
                         ::testing::Values(ProjectionCase{"full", 100, 0, 200, true, 0.0},
                                           ProjectionCase{"full clockwise", 100, 0, 200, false, 2.0},
                                           ProjectionCase{"backward", 100, 200, 0, true, -1.0},
                                           ProjectionCase{"partial", 50, 400, 200, true, 0.4},
                                           ProjectionCase{"partial backward", 50, 200, 400, false, 3.0},
                                           ProjectionCase{"sharp", 300, 0, 100, true, 0.5}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts letters, digits and underscores in generated
                             // test names, so the spaces have to go.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(CurveSpiral, ProjectionOfPointsOffTheNormalsFails)
{
    const CCurveSpiral spiral = FullClothoid();
    double distance = 0.0;
    double offset = 0.0;
    EXPECT_FALSE(spiral.ProjectPoint(-20.0, 1.0, distance, offset)); // behind the start
    CCurveSpiral unplaced;
    unplaced.Reset();
    EXPECT_FALSE(unplaced.ProjectPoint(1.0, 1.0, distance, offset));
}

TEST(CurveSpiral, ChordStepsStayWithinTheTolerance)
{
    for (const bool increasing : {true, false}) {
        CCurveSpiral spiral = MakeSpiral(0, 0, 0.3);
        spiral.GetData().Set(150, 60, false, increasing);
        const double tolerance = 0.01;
        double s = 0.0;
        CPoint2D previous = PointAt(spiral, 0.0);
        int steps = 0;
        while (s < spiral.GetLength() - 1e-9 && steps < 10000) {
            CPoint2D next;
            // StepPoint returns the distance of the chord's far end and writes the point there.
            // Both are carried into the next round as its start.
            const double t = spiral.StepPoint(s, tolerance, next);
            ASSERT_GT(t, s);
            // The curve between the chord's ends stays near the chord.
            const CPoint2D middle = PointAt(spiral, (s + t) / 2);
            const CPoint2D chord = next - previous;
            // The cross product of the chord with the vector to the middle point, divided by the
            // chord's length, is the middle's perpendicular distance from the chord.
            const double deviation =
                std::fabs(chord.x * (middle.y - previous.y) - chord.y * (middle.x - previous.x)) / chord.Length();
            EXPECT_LT(deviation, tolerance) << increasing << " " << s;
            previous = next;
            s = t;
            ++steps;
        }
        EXPECT_NEAR(s, spiral.GetLength(), 1e-9);
        EXPECT_GT(steps, 5);
    }
}

TEST(CurveSpiral, CopiesAreIndependent)
{
    CCurveSpiral spiral(2);
    spiral.SetOrigin(1, 2);
    spiral.SetAzimuth(0.5);
    ASSERT_TRUE(spiral.GetData().Set(100, 1000, true, true));
    EXPECT_EQ(spiral.GetData().GetKind(), 2);
    const auto clone = spiral.Clone();
    EXPECT_EQ(clone->GetData().GetKind(), 2);
    EXPECT_DOUBLE_EQ(clone->GetEndX(), spiral.GetEndX());
    EXPECT_DOUBLE_EQ(clone->GetEndY(), spiral.GetEndY());
    // The original is changed after cloning; a clone sharing its data would now report 50 instead
    // of 100.
    spiral.GetData().Set(50, 500, false, true);
    EXPECT_DOUBLE_EQ(clone->GetLength(), 100.0);

    CCurveSpiral assigned;
    // The target was made without a kind argument, so assignment has to bring over kind 2 along
    // with the shape.
    assigned = *clone;
    EXPECT_EQ(assigned.GetData().GetKind(), 2);
    EXPECT_DOUBLE_EQ(assigned.GetEndY(), clone->GetEndY());
}

TEST(GenericSpiral, BoundingBoxHoldsTheExtremePoints)
{
    // Turning 1.5 rad from 0.5 rad passes pi / 2; clockwise from -0.2 passes 0 ... -pi / 2.
    for (const auto& [azimuth, ccw] : {std::pair{0.5, true}, std::pair{-0.2, false}, std::pair{3.0, true}}) {
        const CCurveSpiral spiral = FullClothoid(300, 100, ccw, azimuth);
        CBoundingBox2D box;
        spiral.GetBoundingBox(box);
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        // Samples lie 0.015 apart and the radius is at least 100, so the sampled extreme misses
        // the true one by at most 0.0075^2 / 200, about 3e-7, well inside the tolerance.
        for (int i = 0; i <= 20000; ++i) {
            const CPoint2D p = PointAt(spiral, 300.0 * i / 20000);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        EXPECT_NEAR(box.GetMinX(), minX, 1e-5) << azimuth;
        EXPECT_NEAR(box.GetMinY(), minY, 1e-5) << azimuth;
        EXPECT_NEAR(box.GetMaxX(), maxX, 1e-5) << azimuth;
        EXPECT_NEAR(box.GetMaxY(), maxY, 1e-5) << azimuth;
    }
}

// Each of the 20 arcs covers 5 units of the spiral. It has to start, end and pass its middle on
// the curve, and to keep the clockwise turn.
TEST(GenericSpiral, ApproximatedByTwentyArcs)
{
    const CCurveSpiral spiral = FullClothoid(100, 50, false, 0.2);
    std::vector<CCurveArc> arcs;
    ASSERT_TRUE(spiral.ApproximateByArcs(arcs));
    ASSERT_EQ(arcs.size(), 20u);
    double total = 0.0;
    for (size_t i = 0; i < arcs.size(); ++i) {
        const CCurveArc& arc = arcs[i];
        ASSERT_TRUE(arc.IsValid());
        const CPoint2D start = PointAt(spiral, 5.0 * i);
        const CPoint2D middle = PointAt(spiral, 5.0 * i + 2.5);
        const CPoint2D end = PointAt(spiral, 5.0 * i + 5.0);
        EXPECT_NEAR(arc.GetStartX(), start.x, 1e-9);
        EXPECT_NEAR(arc.GetStartY(), start.y, 1e-9);
        EXPECT_NEAR(arc.GetEndX(), end.x, 1e-7);
        EXPECT_NEAR(arc.GetEndY(), end.y, 1e-7);
        double distance = 0.0;
        double offset = 1.0;
        ASSERT_TRUE(arc.ProjectPoint(middle, distance, offset));
        EXPECT_NEAR(offset, 0.0, 1e-7);
        EXPECT_FALSE(arc.IsCounterClockwise());
        total += arc.GetLength();
    }
    EXPECT_NEAR(total, 100.0, 1e-4);

    // A spiral that was given neither origin nor shape cannot be approximated, and the call
    // reports that.
    CCurveSpiral unplaced;
    arcs.clear();
    EXPECT_FALSE(unplaced.ApproximateByArcs(arcs));
}

TEST(StartAzimuth, SpiralShapes)
{
    const CPoint2D start(10, 20);
    // Places the spiral at azimuth 0.7 and recovers that angle from the end points, radii, length
    // and kind. A failed ASSERT leaves just this lambda, so the shapes after it are still checked.
    const auto check = [&](CCurveSpiral& spiral, double startRadius, double endRadius, int kind) {
        spiral.SetOrigin(start.x, start.y);
        spiral.SetAzimuth(0.7);
        CAngle azimuth;
        ASSERT_TRUE(ComputeStartAzimuth(azimuth, start, {spiral.GetEndX(), spiral.GetEndY()}, startRadius, endRadius,
                                        spiral.GetLength(), kind));
        EXPECT_NEAR(azimuth.Value(), 0.7, 1e-9) << startRadius << " " << endRadius;
    };
    CCurveSpiral full;
    full.GetData().Set(100, 200, true, true);
    check(full, 0, 200, 1);
    CCurveSpiral backward;
    backward.GetData().Set(100, 200, false, false);
    // The negative start radius gives the clockwise side, and the zero end radius says the piece
    // ends straight.
    check(backward, -200, 0, 1);
    CCurveSpiral partial;
    partial.GetData().SetPartial(50, 400, 200, true);
    check(partial, 400, 200, 1);
    CCurveSpiral cubic(2);
    cubic.GetData().Set(100, 1000, true, true);
    check(cubic, 0, 1000, 2);
}

} // namespace
