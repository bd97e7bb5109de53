/*
 * Verifies how circles and arcs are turned into polylines: step size, vertex counts, closing and
 * end points. A tolerance and the radius give an angular step, the sweep divided by that step
 * gives the number of segments, and the vertices are written into a polyline. DexArc takes its
 * angles in degrees, while DexArc3d works in radians.
 */
#include "ieObjects/IEArcs.h"
#include "ieObjects/IECoordinateSystem.h"
#include "ieObjects/IEPolyLine.h"
#include "ieUtils/IEGeometryUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using namespace jov::ie;

const DexPosition3D kUp(0, 0, 1);

std::unique_ptr<DexArc> MakeArc(double radius, double start, double end)
{
    auto arc = std::make_unique<DexArc>();
    // A centre away from the origin makes a forgotten offset show up in the vertices.
    arc->GetStation().Set(100, 200, 5);
    arc->SetValue(DexArc::Radius, radius);
    arc->SetValue(DexArc::StartAngle, start);
    arc->SetValue(DexArc::EndAngle, end);
    return arc;
}

TEST(ArcApproximationTest, StepFollowsTheTolerance)
{
    DexCircle3d circle;
    circle.SetRadius(10);
    circle.SetNormal(kUp);
    Circle3dApproximation approximation(circle, nullptr, 4);
    double length = -1;
    EXPECT_EQ(approximation.GetDistance(length), IDexLineApproximation::StateFirst);
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(approximation.StepByTolerance(0.001));
    EXPECT_EQ(approximation.GetDistance(length), IDexLineApproximation::StateInner);
    // Length divided by radius is the angle of one step: 2 acos(1 - 0.001 / 10) = 0.0282845.
    EXPECT_NEAR(length / 10, 0.0282845, 1e-7);

    // By length, then to the end and no further.
    approximation.Reset();
    EXPECT_TRUE(approximation.StepByLength(30));
    // 30 + 40 would pass the circumference of 62.83, so the step is cut to the end and still
    // succeeds. A further step returns false.
    EXPECT_TRUE(approximation.StepByLength(40));
    EXPECT_EQ(approximation.GetDistance(length), IDexLineApproximation::StateLast);
    EXPECT_NEAR(length, 20 * std::numbers::pi, 1e-9);
    EXPECT_FALSE(approximation.StepByLength(1));
}

TEST(ArcApproximationTest, CircleClosesOnItsFirstVertex)
{
    DexCircle circle;
    circle.GetStation().Set(100, 200, 5);
    circle.SetValue(0, 10);
    cs_utils::DexCoordinateSystemInfo cs;
    DexPolyLine line(false);
    ApproximateCircle(circle, kUp, cs, line);
    // A full turn needs 2 pi / 0.0282845 = 222.1 steps, rounded up to 223, and one more vertex
    // repeats the first.
    ASSERT_EQ(line.GetVertexCount(), 224);
    EXPECT_TRUE(line.GetVertex(0).IsEqual(line.GetVertex(223), 1e-9));
    EXPECT_NEAR(line.GetVertex(0).X, 110, 1e-9);
    EXPECT_NEAR(line.GetVertex(0).Y, 200, 1e-9);
    EXPECT_EQ(line.GetVertex(100).Z, 5);
    EXPECT_TRUE(line.GetVertex(5).GetName().IsEmpty());
    EXPECT_EQ(line.GetVertex(5).GetPointFlags(), DexStation::DefaultPointFlags);
}

TEST(ArcApproximationTest, QuarterArcRunsFromStartToEnd)
{
    const auto arc = MakeArc(10, 0, 90);
    cs_utils::DexCoordinateSystemInfo cs;
    DexPolyLine line(false);
    ApproximateArc(*arc, kUp, cs, line);
    // A quarter turn needs 55.5 steps, so 56 segments and 57 vertices.
    ASSERT_EQ(line.GetVertexCount(), 57);
    EXPECT_NEAR(line.GetVertex(0).X, 110, 1e-9);
    EXPECT_NEAR(line.GetVertex(0).Y, 200, 1e-9);
    EXPECT_NEAR(line.GetVertex(56).X, 100, 1e-9);
    EXPECT_NEAR(line.GetVertex(56).Y, 210, 1e-9);
}

TEST(ArcApproximationTest, EqualAnglesAreAFullCircleAndTinyRadiiOnlyTheirEnds)
{
    cs_utils::DexCoordinateSystemInfo cs;
    DexPolyLine full(false);
    ApproximateArc(*MakeArc(10, 30, 30), kUp, cs, full);
    EXPECT_EQ(full.GetVertexCount(), 224);
    EXPECT_TRUE(full.GetVertex(0).IsEqual(full.GetVertex(223), 1e-9));
    EXPECT_NEAR(full.GetVertex(0).X, 100 + 10 * std::cos(std::numbers::pi / 6), 1e-9);

    DexPolyLine tiny(false);
    // The radius 0.0005 is below the tolerance of 0.001, so no inner vertex is needed.
    ApproximateArc(*MakeArc(0.0005, 0, 90), kUp, cs, tiny);
    ASSERT_EQ(tiny.GetVertexCount(), 2);
    EXPECT_NEAR(tiny.GetVertex(1).Y, 200.0005, 1e-12);
}

TEST(ArcApproximationTest, GeographicCoordinatesUseAFinerTolerance)
{
    cs_utils::DexCoordinateSystemInfo cs;
    cs.SetTypeCS(1);
    ASSERT_TRUE(cs.IsGeographic());
    DexPolyLine line(false);
    ApproximateArc(*MakeArc(10, 0, 90), kUp, cs, line);
    // step 2 acos(1 - 1e-9), about 8.9e-5 rad
    EXPECT_GT(line.GetVertexCount(), 17000);
}

TEST(ArcApproximationTest, ArcPointsOutsideTheSweepAreRefused)
{
    DexArc3d arc;
    arc.SetRadius(1);
    arc.SetNormal(kUp);
    arc.SetAngles(0, std::numbers::pi / 2);
    DexPosition3D point;
    EXPECT_TRUE(arc.PointAt(0.5, point));
    // The sweep ends at pi / 2, about 1.57, so 2.0 lies outside.
    EXPECT_FALSE(arc.PointAt(2.0, point));
    // An end angle below the start wraps through zero: 2 pi - 3 pi / 2 = pi / 2.
    arc.SetAngles(3 * std::numbers::pi / 2, 0);
    EXPECT_NEAR(arc.GetSweep(), std::numbers::pi / 2, 1e-12);
}

} // namespace
