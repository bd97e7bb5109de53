#include "geometry/Polygon.h"
#include "geometry/Segment.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace hl::geometry;

namespace {

using hl::utils::test::ThrownText;

const std::vector<Point> openSquare{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
const std::vector<Point> closedSquare{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};

// A U open at the top: two arms 0..1 and 3..4 over a base 0..4 x 0..1.
// Its centroid (2, ~2.17) lies in the notch.
const std::vector<Point> uShape{{0, 0}, {4, 0}, {4, 5}, {3, 5}, {3, 1}, {1, 1}, {1, 5}, {0, 5}};

} // namespace

TEST(Segment, DistanceToSegmentUsesTheNearestPart)
{
    struct Case {
        Point p;
        double distance;
    };
    for (const Case& c : {Case{{5, 5}, 5}, Case{{-3, 4}, 5}, Case{{13, 4}, 5}, Case{{7, 0}, 0}}) {
        EXPECT_DOUBLE_EQ(DistanceToSegment(c.p, {0, 0}, {10, 0}), c.distance) << c.p;
    }
    EXPECT_DOUBLE_EQ(DistanceToSegment({3, 4}, {0, 0}, {0, 0}), 5.0);
}

TEST(Segment, ProjectionParameterIsClampedAndZeroForDegenerateSegments)
{
    EXPECT_DOUBLE_EQ(GetProjectionParameter({5, 5}, {0, 0}, {10, 0}), 0.5);
    EXPECT_DOUBLE_EQ(GetProjectionParameter({-1, 0}, {0, 0}, {10, 0}), 0.0);
    EXPECT_DOUBLE_EQ(GetProjectionParameter({25, 3}, {0, 0}, {10, 0}), 1.0);
    EXPECT_DOUBLE_EQ(GetProjectionParameter({7, 7}, {1, 1}, {1, 1}), 0.0);
    EXPECT_DOUBLE_EQ(GetProjectionParameter({7, 7}, {1, 1}, {1 + 1e-6, 1}), 0.0); // |b-a|^2 = 1e-12
    EXPECT_DOUBLE_EQ(GetProjectionParameter({std::nan(""), 0}, {0, 0}, {10, 0}), 0.0);
    EXPECT_EQ(ProjectToSegment({5, 5}, {0, 0}, {10, 10}), Point(5, 5));
    EXPECT_EQ(ProjectToSegment({4, 0}, {0, 0}, {0, 10}), Point(0, 0));
    EXPECT_EQ(ProjectToSegment({7, 7}, {1, 1}, {1, 1}), Point(1, 1));
}

TEST(Segment, IntersectSegments)
{
    EXPECT_EQ(IntersectSegments({0, 0}, {10, 0}, {5, -5}, {5, 5}), Point(5, 0));
    EXPECT_EQ(IntersectSegments({0, 0}, {10, 0}, {10, 0}, {10, 5}), Point(10, 0)); // touching ends
    EXPECT_FALSE(IntersectSegments({0, 0}, {10, 0}, {0, 1}, {10, 1}).has_value());
    EXPECT_FALSE(IntersectSegments({0, 0}, {10, 0}, {11, -1}, {11, 1}).has_value());
    const auto overlap = IntersectSegments({0, 0}, {10, 0}, {2, 0}, {12, 0});
    ASSERT_TRUE(overlap.has_value());
    EXPECT_EQ(*overlap, Point(2, 0));
}

TEST(Polygon, CentroidOfOpenAndClosedRings)
{
    EXPECT_EQ(Centroid(openSquare), Point(1, 1));
    EXPECT_EQ(Centroid(closedSquare), Point(1, 1));
    // Far from the origin the relative computation keeps precision.
    std::vector<Point> farSquare;
    for (const Point& p : openSquare) {
        farSquare.emplace_back(p.x + 3.4e6, p.y + 6.7e6);
    }
    EXPECT_EQ(Centroid(farSquare), Point(3.4e6 + 1, 6.7e6 + 1));
    // Zero area and a single point have no centroid: the first point stands in.
    EXPECT_EQ(Centroid({{1, 1}, {0, 0}, {2, 2}}), Point(1, 1));
    EXPECT_EQ(Centroid({{3, 4}}), Point(3, 4));
    EXPECT_THROW(Centroid({}), std::runtime_error);
}

TEST(Polygon, DistanceToPolygonAndNearestEdge)
{
    std::size_t edge = 99;
    EXPECT_DOUBLE_EQ(DistanceToPolygon({3, 1}, openSquare, &edge), 1.0);
    EXPECT_EQ(edge, 1u); // (2, 0)-(2, 2)
    EXPECT_DOUBLE_EQ(DistanceToPolygon({1, 1}, openSquare), 0.0);
    EXPECT_DOUBLE_EQ(DistanceToPolygon({2, 1}, closedSquare), 0.0); // on the edge
    EXPECT_DOUBLE_EQ(DistanceToPolygon({1, -3}, closedSquare, &edge), 3.0);
    EXPECT_EQ(edge, 0u);
    // The closing edge of an open polygon counts.
    EXPECT_DOUBLE_EQ(DistanceToPolygon({-1, 1}, openSquare, &edge), 1.0);
    EXPECT_EQ(edge, 3u);
    // In the notch of the U the point is outside, at distance 1 from both arms:
    // the first nearest edge wins.
    EXPECT_DOUBLE_EQ(DistanceToPolygon({2, 4}, uShape, &edge), 1.0);
    EXPECT_EQ(edge, 3u);
}

TEST(Polygon, NearestEdgeComparesExactSquaredDistances)
{
    // The nearest ends a and b of edges 0 and 1 lie one rounding step apart in
    // squared distance from the origin; their rooted distances square back to
    // the same value. Edge 1 is strictly nearer and must win.
    const Point a(0.7379646270918914, 1.0442292252959517);
    const Point b(0.8699551665480793, 0.9371149737344726);
    ASSERT_LT(b.x * b.x + b.y * b.y, a.x * a.x + a.y * a.y);
    const std::vector<Point> polygon{a, {3 * a.x, 3 * a.y}, b, {3 * b.x, 3 * b.y}};
    std::size_t edge = 99;
    EXPECT_DOUBLE_EQ(DistanceToPolygon({0, 0}, polygon, &edge), Distance({0, 0}, b));
    EXPECT_EQ(edge, 1u);
}

TEST(Polygon, DistanceToDegeneratePolygonsStaysInBounds)
{
    std::size_t edge = 42;
    EXPECT_TRUE(std::isinf(DistanceToPolygon({1, 1}, {}, &edge)));
    EXPECT_EQ(edge, 42u);
    EXPECT_DOUBLE_EQ(DistanceToPolygon({3, 4}, {{0, 0}}, &edge), 5.0);
    EXPECT_EQ(edge, 0u);
    // A closed two-point "triangle" is never inside-tested.
    EXPECT_DOUBLE_EQ(DistanceToPolygon({1, 1}, {{0, 0}, {2, 0}}), 1.0);
}

TEST(Polygon, NaNFirstPointIsClosedOnceAndHasNoCentroid)
{
    // A NaN point equals no point, so even the closed copy does not count as
    // closed: it must be closed once, not again and again, and the centroid
    // (and the visual centre built on it) refuses the ring instead of
    // handing out a NaN point.
    const double nan = std::nan("");
    const std::vector<Point> broken{{nan, 0}, {2, 0}, {2, 2}, {0, 2}};
    for (const std::vector<Point>& polygon : {broken, std::vector<Point>{{0, nan}, {2, 0}, {2, 2}, {0, nan}}}) {
        EXPECT_EQ(ThrownText([&] { Centroid(polygon); }), "polygon.front() == polygon.back()");
        EXPECT_EQ(ThrownText([&] { VisualCenter(polygon); }), "polygon.front() == polygon.back()");
    }
    std::size_t edge = 99;
    EXPECT_DOUBLE_EQ(DistanceToPolygon({3, 1}, broken, &edge), 1.0);
    EXPECT_EQ(edge, 1u);
}

TEST(Polygon, IntersectSegmentWithPolygonSortsAndMergesCrossings)
{
    // Raw: every edge in order, the polygon taken as given (no closing edge).
    const auto raw = IntersectSegmentWithPolygon({-1, 1}, {3, 1}, openSquare, false);
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0].first, 1u);
    EXPECT_EQ(raw[0].second, Point(2, 1));

    const auto sorted = IntersectSegmentWithPolygon({3, 1}, {-1, 1}, closedSquare, true);
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0], std::make_pair(std::size_t{1}, Point(2, 1)));
    EXPECT_EQ(sorted[1], std::make_pair(std::size_t{3}, Point(0, 1)));

    // Through a corner both edges report it; it is kept once.
    const auto corner = IntersectSegmentWithPolygon({-1, -1}, {3, 3}, closedSquare, true);
    ASSERT_EQ(corner.size(), 2u);
    EXPECT_EQ(corner[0].second, Point(0, 0));
    EXPECT_EQ(corner[1].second, Point(2, 2));

    EXPECT_TRUE(IntersectSegmentWithPolygon({0, 0}, {1, 1}, {{0, 0}}, true).empty());
    EXPECT_TRUE(IntersectSegmentWithPolygon({0, 0}, {1, 1}, {}, true).empty());
}

TEST(Polygon, VisualCenterLiesInside)
{
    EXPECT_EQ(VisualCenter(openSquare), Point(1, 1));
    EXPECT_EQ(VisualCenter({{5, 5}, {6, 6}}), Point(5, 5));
    EXPECT_EQ(VisualCenter({{5, 5}}), Point(5, 5));

    const Point centroid = Centroid(uShape);
    ASSERT_GT(DistanceToPolygon(centroid, uShape), 0.0) << "centroid must lie in the notch";
    const Point center = VisualCenter(uShape);
    EXPECT_DOUBLE_EQ(DistanceToPolygon(center, uShape), 0.0) << center;
    // Midway between the nearest wall (x = 3) and the wall behind it (x = 4).
    EXPECT_EQ(center, Point(3.5, centroid.y));

    try {
        VisualCenter({});
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no visual center for empty polygon");
    }
}

TEST(Polygon, CorridorPolygonRunsForwardLeftAndBackRight)
{
    EXPECT_EQ(MakeCorridorPolygon({{{0, 0}, 1, 1}, {{10, 0}, 1, 1}}),
              (std::vector<Point>{{0, 1}, {10, 1}, {10, -1}, {0, -1}}));

    // A right-angle bend: the middle offsets lie on the bisector, unlengthened.
    const auto bend = MakeCorridorPolygon({{{0, 0}, 1, 2}, {{10, 0}, 1, 2}, {{10, 10}, 1, 2}});
    ASSERT_EQ(bend.size(), 6u);
    const double h = std::sqrt(0.5);
    EXPECT_EQ(bend[0], Point(0, 1));
    EXPECT_EQ(bend[1], Point(10 - h, h));
    EXPECT_EQ(bend[2], Point(9, 10));
    EXPECT_EQ(bend[3], Point(12, 10));
    EXPECT_EQ(bend[4], Point(10 + 2 * h, -2 * h));
    EXPECT_EQ(bend[5], Point(0, -2));

    EXPECT_TRUE(MakeCorridorPolygon({}).empty());
    EXPECT_EQ(MakeCorridorPolygon({{{1, 1}, 1, 2}}), (std::vector<Point>{{1, 2}, {1, -1}}));
}
