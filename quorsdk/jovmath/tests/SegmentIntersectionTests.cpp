#include "base/MathCore.h"
#include "curves/CurveArc.h"
#include "curves/CurveSegment.h"
#include "curves/CurveSpiral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace jov_math;

namespace {

CCurveSegment Line(CPoint2D from, CPoint2D to, int extent = 1)
{
    CCurveSegment line;
    line.SetOrigin(from.x, from.y);
    CAngle direction;
    direction.FromDirection(to.y - from.y, to.x - from.x);
    line.SetAzimuth(direction);
    line.GetData().SetLength(from.DistanceTo(to));
    line.Extent = extent;
    return line;
}

// The arc about a centre from a start angle over a sweep (degrees).
CCurveArc Arc(CPoint2D centre, double radius, double fromDegrees, double sweepDegrees, int extent = 1)
{
    const auto at = [&](double degrees) {
        const double t = degrees / kDegreesPerRadian;
        return CPoint2D(centre.x + radius * std::cos(t), centre.y + radius * std::sin(t));
    };
    CCurveArc arc(at(fromDegrees), centre, at(fromDegrees + sweepDegrees), sweepDegrees > 0);
    arc.Extent = extent;
    return arc;
}

CCurveArc Circle(CPoint2D centre, double radius)
{
    CCurveArc circle;
    circle.SetFullCircle({centre.x + radius, centre.y}, centre, true);
    circle.Extent = 2;
    return circle;
}

void ExpectPoint(const CPoint2D& actual, const CPoint2D& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(SegmentIntersection, LineLine)
{
    std::vector<CPoint2D> points;
    EXPECT_TRUE(Line({0, 0}, {10, 10}).Intersect(Line({0, 10}, {10, 0}), points));
    ASSERT_EQ(points.size(), 1u);
    ExpectPoint(points[0], {5, 5});

    // Horizontal and vertical lines take the axis-parallel paths.
    EXPECT_TRUE(Line({0, 3}, {10, 3}).Intersect(Line({4, -5}, {4, 5}), points));
    EXPECT_TRUE(Line({4, -5}, {4, 5}).Intersect(Line({0, 3}, {10, 3}), points));
    EXPECT_TRUE(Line({0, 0}, {10, 10}).Intersect(Line({0, 3}, {10, 3}), points));
    ASSERT_EQ(points.size(), 4u);
    ExpectPoint(points[1], {4, 3});
    ExpectPoint(points[2], {4, 3});
    ExpectPoint(points[3], {3, 3});

    // Parallel and disjoint lines append nothing; nothing is cleared.
    EXPECT_FALSE(Line({0, 0}, {10, 10}).Intersect(Line({0, 1}, {10, 11}), points));
    EXPECT_FALSE(Line({0, 0}, {10, 10}).Intersect(Line({20, 0}, {30, -10}), points));
    EXPECT_FALSE(Line({0, 3}, {10, 3}).Intersect(Line({0, 4}, {10, 4}), points));
    EXPECT_EQ(points.size(), 4u);

    // The extents bound the crossing: just past an end is tolerated by
    // extent 1 only, and the infinite line reaches everywhere.
    EXPECT_TRUE(Line({0, 0}, {10, 0}).Intersect(Line({10.0005, -5}, {10.0005, 5}), points));
    EXPECT_FALSE(Line({0, 0}, {10, 0}, 0).Intersect(Line({10.0005, -5}, {10.0005, 5}), points));
    EXPECT_TRUE(Line({0, 0}, {10, 0}, 2).Intersect(Line({50, -5}, {50, 5}), points));
}

TEST(SegmentIntersection, InvalidSegmentsAnswerFalse)
{
    std::vector<CPoint2D> points;
    EXPECT_FALSE(CCurveSegment().Intersect(Line({0, 0}, {10, 10}), points));
    EXPECT_FALSE(Line({0, 0}, {10, 10}).Intersect(CCurveArc(), points));
    EXPECT_TRUE(points.empty());
}

TEST(SegmentIntersection, ArcLine)
{
    std::vector<CPoint2D> points;
    // A horizontal line through a full circle: the +x point first.
    EXPECT_TRUE(Line({-20, 2}, {20, 2}).Intersect(Circle({1, 2}, 5), points));
    ASSERT_EQ(points.size(), 2u);
    ExpectPoint(points[0], {6, 2});
    ExpectPoint(points[1], {-4, 2});

    // The upper half still holds both, a first-quadrant quarter only one.
    points.clear();
    EXPECT_TRUE(Line({-20, 2}, {20, 2}).Intersect(Arc({1, 2}, 5, 0, 180), points));
    EXPECT_EQ(points.size(), 2u);
    points.clear();
    EXPECT_TRUE(Line({-20, 2}, {20, 2}).Intersect(Arc({1, 2}, 5, 0, 90), points));
    ASSERT_EQ(points.size(), 1u);
    ExpectPoint(points[0], {6, 2});

    // Vertical and oblique lines; the oblique candidates come nearer the line's start first.
    points.clear();
    EXPECT_TRUE(Circle({0, 0}, 5).Intersect(Line({3, -10}, {3, 10}), points));
    ASSERT_EQ(points.size(), 2u);
    ExpectPoint(points[0], {3, 4});
    ExpectPoint(points[1], {3, -4});
    points.clear();
    EXPECT_TRUE(Line({-10, -10}, {10, 10}).Intersect(Circle({0, 0}, std::sqrt(8.0)), points));
    ASSERT_EQ(points.size(), 2u);
    ExpectPoint(points[0], {-2, -2});
    ExpectPoint(points[1], {2, 2});

    // A tangent line touches once; a line too short or too far misses.
    points.clear();
    EXPECT_TRUE(Line({-5, 15}, {15, -5}).Intersect(Circle({0, 0}, std::sqrt(50.0)), points));
    ASSERT_EQ(points.size(), 1u);
    ExpectPoint(points[0], {5, 5}, 1e-9);
    points.clear();
    EXPECT_TRUE(Line({-10, 5}, {10, 5}).Intersect(Circle({0, 0}, 5), points));
    ASSERT_EQ(points.size(), 1u);
    ExpectPoint(points[0], {0, 5});
    points.clear();
    EXPECT_FALSE(Line({-20, 2}, {-10, 2}).Intersect(Circle({1, 2}, 5), points));
    EXPECT_FALSE(Line({-20, 9}, {20, 9}).Intersect(Circle({1, 2}, 5), points));
}

TEST(SegmentIntersection, ArcArc)
{
    std::vector<CPoint2D> points;
    // Two crossing circles. The double dispatch computes from the argument's
    // side: the point left of the line from its centre to ours comes first.
    EXPECT_TRUE(Circle({0, 0}, 5).Intersect(Circle({8, 0}, 5), points));
    ASSERT_EQ(points.size(), 2u);
    ExpectPoint(points[0], {4, -3});
    ExpectPoint(points[1], {4, 3});
    points.clear();
    EXPECT_TRUE(Circle({0, 0}, 5).IntersectArc(Circle({8, 0}, 5), points));
    ASSERT_EQ(points.size(), 2u);
    ExpectPoint(points[0], {4, 3});

    points.clear();
    EXPECT_TRUE(Circle({0, 0}, 5).Intersect(Circle({10, 0}, 5), points)); // touching from outside
    ASSERT_EQ(points.size(), 1u);
    ExpectPoint(points[0], {5, 0});
    points.clear();
    EXPECT_FALSE(Circle({0, 0}, 5).Intersect(Circle({1, 0}, 2), points)); // one inside the other
    EXPECT_FALSE(Circle({0, 0}, 5).Intersect(Circle({20, 0}, 5), points));

    // Sweeps filter the candidates.
    EXPECT_TRUE(Arc({0, 0}, 5, 0, 90).Intersect(Circle({8, 0}, 5), points));
    ASSERT_EQ(points.size(), 1u);
    ExpectPoint(points[0], {4, 3});

    // Concentric arcs of one radius: only their shared end.
    points.clear();
    EXPECT_TRUE(Arc({0, 0}, 5, 0, 90).Intersect(Arc({0, 0}, 5, 90, 90), points));
    ASSERT_EQ(points.size(), 1u);
    ExpectPoint(points[0], {0, 5});
    points.clear();
    EXPECT_FALSE(Arc({0, 0}, 5, 0, 90).Intersect(Arc({0, 0}, 5, 20, 40), points)); // overlapping
}

TEST(SegmentIntersection, SpiralAgainstLineArcAndSpiral)
{
    CCurveSpiral spiral;
    spiral.SetOrigin(0, 0);
    spiral.SetAzimuth(0.0);
    ASSERT_TRUE(spiral.GetData().Set(100, 50, true, true));

    // A vertical line at x = 37 crosses once; the oracle is the spiral's
    // own point where x = 37, found by bisection.
    double lo = 0.0;
    double hi = 100.0;
    CPoint2D p;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        spiral.GetPointAt(mid, p);
        (p.x < 37.0 ? lo : hi) = mid;
    }
    std::vector<CPoint2D> points;
    EXPECT_TRUE(spiral.Intersect(Line({37, -10}, {37, 60}), points));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].x, 37.0, 1e-12);
    EXPECT_NEAR(points[0].y, p.y, 1e-3); // twenty arcs stand in for the spiral

    // The same crossing through the other dispatch order.
    points.clear();
    EXPECT_TRUE(Line({37, -10}, {37, 60}).Intersect(spiral, points));
    ASSERT_EQ(points.size(), 1u);

    // Against a circle about the spiral's start.
    points.clear();
    EXPECT_TRUE(Circle({0, 0}, 60).Intersect(spiral, points));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].Length(), 60.0, 1e-9);

    // Against another spiral: every point lies on both (up to the arcs).
    CCurveSpiral other;
    other.SetOrigin(60, -10);
    other.SetAzimuth(kPi / 2);
    ASSERT_TRUE(other.GetData().Set(100, 40, true, true));
    points.clear();
    EXPECT_FALSE(spiral.Intersect(Line({37, 60}, {37, 70}), points));
    EXPECT_TRUE(spiral.Intersect(other, points));
    ASSERT_FALSE(points.empty());
    for (const CPoint2D& q : points) {
        double distance = 0.0;
        double offset = 1.0;
        ASSERT_TRUE(spiral.ProjectPoint(q, distance, offset));
        EXPECT_NEAR(offset, 0.0, 1e-3);
        ASSERT_TRUE(other.ProjectPoint(q, distance, offset));
        EXPECT_NEAR(offset, 0.0, 1e-3);
    }
}

} // namespace

namespace {

// Crossings of two dense polylines standing in for the curves, with the
// distance along the first polyline of each.
struct Crossing
{
    CPoint2D point;
    double angle;
    double along1;
    double along2;
};

std::vector<CPoint2D> Sample(const CGenericSegment& segment, int count)
{
    std::vector<CPoint2D> points;
    for (int i = 0; i <= count; ++i) {
        CPoint2D p;
        EXPECT_TRUE(segment.GetPointAt(segment.GetLength() * i / count, p));
        points.push_back(p);
    }
    return points;
}

std::vector<Crossing> PolylineCrossings(const std::vector<CPoint2D>& a, const std::vector<CPoint2D>& b, double lengthA,
                                        double lengthB)
{
    std::vector<Crossing> crossings;
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        const CPoint2D da = a[i + 1] - a[i];
        for (size_t j = 0; j + 1 < b.size(); ++j) {
            const CPoint2D db = b[j + 1] - b[j];
            const double det = da.x * db.y - da.y * db.x;
            if (det == 0.0)
                continue;
            const CPoint2D w = b[j] - a[i];
            const double t = (w.x * db.y - w.y * db.x) / det;
            const double u = (w.x * da.y - w.y * da.x) / det;
            if (t < 0 || t >= 1 || u < 0 || u >= 1)
                continue;
            const double angle = std::asin(std::min(1.0, std::fabs(det) / (da.Length() * db.Length())));
            crossings.push_back({a[i] + da * t, angle, lengthA * (i + t) / (a.size() - 1),
                                 lengthB * (j + u) / (b.size() - 1)});
        }
    }
    return crossings;
}

CCurveSpiral RandomSpiral(std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    CCurveSpiral spiral;
    spiral.SetOrigin(-50 + 100 * unit(random), -50 + 100 * unit(random));
    spiral.SetAzimuth(unit(random) * kTwoPi);
    spiral.GetData().Set(40 + 80 * unit(random), 30 + 100 * unit(random), unit(random) < 0.5, unit(random) < 0.5);
    return spiral;
}

CCurveArc RandomArc(std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double radius = 20 + 60 * unit(random);
    return Arc({-40 + 80 * unit(random), -40 + 80 * unit(random)}, radius, unit(random) * 360,
               (unit(random) < 0.5 ? -1 : 1) * (30 + 300 * unit(random)));
}

CCurveSegment RandomLine(std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    return Line({-100 + 200 * unit(random), -100 + 200 * unit(random)},
                {-100 + 200 * unit(random), -100 + 200 * unit(random)});
}

// Compares the crossings of two segments with those of dense polylines,
// skipping grazing crossings and crossings at the ends, which the polylines
// cannot settle.
void CompareWithOracle(const CGenericSegment& a, const CGenericSegment& b, double tolerance, int& compared)
{
    const auto crossings = PolylineCrossings(Sample(a, 800), Sample(b, 800), a.GetLength(), b.GetLength());
    for (const Crossing& c : crossings) {
        if (c.angle < 0.2 || c.along1 < 0.1 || c.along1 > a.GetLength() - 0.1 || c.along2 < 0.1 ||
            c.along2 > b.GetLength() - 0.1)
            return;
    }
    std::vector<CPoint2D> points;
    a.Intersect(b, points);
    // Spiral pieces may report a crossing at their joint twice.
    std::vector<CPoint2D> distinct;
    for (const CPoint2D& p : points) {
        if (std::none_of(distinct.begin(), distinct.end(), [&](const CPoint2D& q) { return q.DistanceTo(p) < tolerance; }))
            distinct.push_back(p);
    }
    ASSERT_EQ(distinct.size(), crossings.size());
    for (const Crossing& c : crossings) {
        const bool matched = std::any_of(distinct.begin(), distinct.end(),
                                         [&](const CPoint2D& p) { return p.DistanceTo(c.point) < tolerance; });
        EXPECT_TRUE(matched) << c.point.x << " " << c.point.y;
    }
    ++compared;
}

TEST(SegmentIntersection, RandomPairsMatchADensePolyline)
{
    std::mt19937 random(31);
    int compared = 0;
    for (int i = 0; i < 60; ++i) {
        const CCurveSegment line = RandomLine(random);
        const CCurveArc arc = RandomArc(random);
        const CCurveArc other = RandomArc(random);
        const CCurveSpiral spiral = RandomSpiral(random);
        const CCurveSpiral otherSpiral = RandomSpiral(random);
        CompareWithOracle(line, arc, 1e-3, compared);
        CompareWithOracle(arc, other, 1e-3, compared);
        CompareWithOracle(spiral, line, 2e-3, compared);
        CompareWithOracle(arc, spiral, 2e-3, compared);
        CompareWithOracle(spiral, otherSpiral, 2e-3, compared);
    }
    EXPECT_GT(compared, 200);
}

} // namespace

namespace {

// The spiral-line crossing rules out pieces before building their arcs; the
// answer must be exactly that of every piece's arc against the line.
TEST(SegmentIntersection, SpiralLineEqualsItsPieceArcs)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int crossings = 0;
    for (int i = 0; i < 400; ++i) {
        const CCurveSpiral spiral = RandomSpiral(random);
        std::vector<CCurveArc> pieces;
        ASSERT_TRUE(spiral.ApproximateByArcs(pieces));

        // Lines of every orientation, some through piece joints or touching pieces.
        CCurveSegment line = RandomLine(random);
        const int kind = i % 5;
        if (kind == 1) {
            line = Line({-100, -100 + 200 * unit(random)}, {100, 0}); // any
        } else if (kind == 2) {
            const double x = pieces[static_cast<size_t>(unit(random) * 20)].GetStartX();
            line = Line({x, -200}, {x, 200}); // vertical through a joint
        } else if (kind == 3) {
            const double y = pieces[static_cast<size_t>(unit(random) * 20)].GetEndY();
            line = Line({-200, y}, {200, y}); // horizontal through a joint
        } else if (kind == 4) {
            // Along the tangent at a piece's middle: touching it.
            const CCurveArc& piece = pieces[static_cast<size_t>(unit(random) * 20)];
            CPoint2D middle;
            ASSERT_TRUE(piece.GetPointAt(piece.GetLength() / 2, middle));
            CAngle direction;
            ASSERT_TRUE(piece.GetDirectionAt(piece.GetLength() / 2, direction));
            const CPoint2D along(std::cos(direction.Value()), std::sin(direction.Value()));
            line = Line(middle - along * 50, middle + along * 50);
        }
        line.Extent = i % 3;

        std::vector<CPoint2D> expected;
        for (const CCurveArc& piece : pieces)
            piece.IntersectWithLine(line, expected);
        std::vector<CPoint2D> actual;
        EXPECT_EQ(spiral.IntersectLine(line, actual), !expected.empty());
        ASSERT_EQ(actual.size(), expected.size()) << i;
        for (size_t k = 0; k < actual.size(); ++k)
            EXPECT_EQ(actual[k], expected[k]) << i;
        crossings += static_cast<int>(actual.size());
    }
    EXPECT_GT(crossings, 100);
}

} // namespace
