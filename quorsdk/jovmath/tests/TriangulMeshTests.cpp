/*
 * Runs the triangulator on records of points, segments, holes and regions and checks the output
 * arrays for geometry instead of comparing them with stored results. Most tests fill a Records,
 * call Run with a switch string, expect 0 and then read its out member. Shared checks cover the
 * convex hull, the local Delaunay property and whether segments are triangle edges; a chain check
 * here follows one marker through its split pieces. Later tests cover repeated and invalid
 * segments, and the carving of holes and outside areas.
 */
#include "TriangulTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>

namespace {

using namespace jov_math;
using jov_math::test::EdgeKey;
using jov_math::test::ExpectLocallyDelaunay;
using jov_math::test::ExpectTilesConvexHull;
using jov_math::test::Records;

// The two strings differ only in the last letter. The tests further down show the effect: with it
// the area outside closed chains stays, without it that area is carved away.
constexpr const char16_t* kWithHull = u"jpnzQSYc";
constexpr const char16_t* kWithoutHull = u"jpnzQSY";

// The distinct count is the number of different positions, which is less than the number of points
// when some are repeated.
struct PointSet
{
    std::string name;
    std::vector<std::pair<double, double>> points;
    int distinct;
};

std::vector<PointSet> PointSets()
{
    std::vector<PointSet> sets;
    std::mt19937 random(1234);
    {
        PointSet s{"uniform", {}, 3000};
        std::uniform_real_distribution<double> coord(-500, 500);
        for (int i = 0; i < s.distinct; ++i)
            s.points.emplace_back(coord(random), coord(random));
        sets.push_back(s);
    }
    {
        // Ten clusters about 0.01 wide are spread over 1000 units, so tiny triangles lie next to
        // very long ones.
        PointSet s{"clustered", {}, 2000};
        std::normal_distribution<double> spread(0, 0.01);
        std::uniform_real_distribution<double> centre(0, 1000);
        for (int c = 0; c < 10; ++c) {
            const double cx = centre(random), cy = centre(random);
            for (int i = 0; i < 200; ++i)
                s.points.emplace_back(cx + spread(random), cy + spread(random));
        }
        sets.push_back(s);
    }
    {
        // The step of 0.5 is exact in binary, so the four corners of each cell lie on exactly one
        // circle and either diagonal is valid.
        PointSet s{"grid", {}, 40 * 40};
        for (int i = 0; i < 40; ++i)
            for (int j = 0; j < 40; ++j)
                s.points.emplace_back(1000.0 + 0.5 * i, -20.0 + 0.5 * j);
        sets.push_back(s);
    }
    {
        PointSet s{"duplicated", {}, 500};
        std::uniform_real_distribution<double> coord(0, 10);
        for (int i = 0; i < 500; ++i)
            s.points.emplace_back(std::round(coord(random) * 8) / 8 + 0.003 * i, coord(random));
        // Indices 0, 3, up to 498 add 167 copies, so 667 points go in and 500 positions remain.
        for (int i = 0; i < 500; i += 3)
            s.points.push_back(s.points[i]);
        sets.push_back(s);
    }
    {
        // Points on a large circle: every in-circle test is close to zero.
        PointSet s{"cocircular", {}, 400};
        // The large centre coordinates cost low digits, so the rounded points lie slightly off the
        // true circle, to either side.
        for (int i = 0; i < 400; ++i) {
            const double a = 2 * 3.141592653589793 * i / 400;
            s.points.emplace_back(5e5 + 1e3 * std::cos(a), 4e6 + 1e3 * std::sin(a));
        }
        sets.push_back(s);
    }
    {
        // Two horizontal lines and a slanted one. The offset of 0.01 keeps the slanted points off
        // the others: y is never 0, and y = 3 would need i = 59.8.
        PointSet s{"few lines", {}, 600};
        for (int i = 0; i < 200; ++i) {
            s.points.emplace_back(i * 0.1, 0.0);
            s.points.emplace_back(i * 0.1, 3.0);
            s.points.emplace_back(i * 0.1, i * 0.05 + 0.01);
        }
        sets.push_back(s);
    }
    return sets;
}

TEST(TriangulMeshTests, PointSetsGiveDelaunayTriangulationsOfTheirHull)
{
    for (const PointSet& set : PointSets()) {
        SCOPED_TRACE(set.name);
        for (const char16_t* switches : {kWithHull, u"nzQ", u"nzQl"}) {
            Records r;
            for (auto [x, y] : set.points)
                r.AddPoint(x, y, x + y);
            ASSERT_EQ(r.Run(switches), 0);
            // Compares the pointer, not the text, which works because the list holds this very
            // constant. The count of distinct positions is checked for this run only.
            if (switches == kWithHull)
                EXPECT_EQ(r.out.pointCount, set.distinct);
            ExpectTilesConvexHull(r);
            ExpectLocallyDelaunay(r);
        }
    }
}

TEST(TriangulMeshTests, ExactPredicatesDecideNearlyDegenerateCases)
{
    // Four points on one circle but for the last bit of one coordinate.
    Records r;
    r.AddPoint(0, 0);
    r.AddPoint(1, 0);
    r.AddPoint(1, 1);
    // The next double above 1, so this corner misses the circle through the other three by about
    // 2e-16.
    r.AddPoint(0, std::nextafter(1.0, 2.0));
    // Lies 1e-300 below the bottom edge of the square, which makes it a hull corner and not a
    // point on that edge.
    r.AddPoint(0.5, -1e-300);
    ASSERT_EQ(r.Run(u"nzQ"), 0);
    ExpectTilesConvexHull(r);
    ExpectLocallyDelaunay(r);
}

// The output segments of one marker form a path from a to b whose vertices
// lie on the line through a and b, and every piece is a triangle edge.
void ExpectChainOfEdges(const Records& r, int marker, const double* a, const double* b)
{
    const auto triangleEdges = jov_math::test::TriangleEdges(r);
    // Neighbours of each vertex along segments of this marker: one at either end of a path, two in
    // between.
    std::map<int, std::vector<int>> links;
    for (int s = 0; s < r.out.segmentCount; ++s) {
        if (r.out.segmentMarkers[s] != marker)
            continue;
        const int u = r.out.segments[2 * s], v = r.out.segments[2 * s + 1];
        EXPECT_TRUE(triangleEdges.count(EdgeKey(u, v))) << "segment " << u << "-" << v << " is no triangle edge";
        links[u].push_back(v);
        links[v].push_back(u);
    }
    // Exact comparison is enough, because the ends are input points and their coordinates come
    // back unchanged. Returns -1 if no output vertex matches.
    auto find = [&](const double* p) {
        for (int v = 0; v < r.out.pointCount; ++v)
            if (r.OutPoint(v)[0] == p[0] && r.OutPoint(v)[1] == p[1])
                return v;
        return -1;
    };
    const int start = find(a), end = find(b);
    // A fatal check leaves only this helper, so the calling test goes on with its next statement.
    ASSERT_GE(start, 0);
    ASSERT_GE(end, 0);
    ASSERT_EQ(links[start].size(), 1u) << "marker " << marker;
    ASSERT_EQ(links[end].size(), 1u) << "marker " << marker;
    const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
    int previous = -1, current = start, steps = 0;
    // The step limit ends the walk if the links form a loop that never reaches the end; the check
    // after the loop then fails.
    while (current != end && steps++ <= r.out.segmentCount) {
        const auto& next = links[current];
        ASSERT_LE(next.size(), 2u);
        const int step = next[0] != previous ? next[0] : next[1];
        previous = current;
        current = step;
        const double* p = r.OutPoint(current);
        // The cross product divided by the length is the distance from the line. The tolerance
        // grows with the length, because a computed crossing is rounded to the nearest doubles.
        const double offLine = ((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) / length;
        EXPECT_LT(std::fabs(offLine), 1e-9 * (1 + length));
    }
    EXPECT_EQ(current, end);
}

TEST(TriangulMeshTests, CrossingBreaklinesMeetInOneNewVertex)
{
    Records r;
    r.AddPoint(0, 0, 0, 0x10000);
    r.AddPoint(10, 0, 10, 0x10001);
    r.AddPoint(10, 10, 20, 0x10002);
    r.AddPoint(0, 10, 30, 0x10003);
    r.AddSegment(0, 2, 100);
    r.AddSegment(1, 3, 101);
    ASSERT_EQ(r.Run(kWithHull), 0);
    ASSERT_EQ(r.out.pointCount, 5);
    // Vertex 4 is the first one after the four input points, and with two numbers per vertex its x
    // and y are at 8 and 9.
    EXPECT_DOUBLE_EQ(r.out.points[8], 5.0);
    EXPECT_DOUBLE_EQ(r.out.points[9], 5.0);
    // Height interpolated along the breakline inserted first, its marker too.
    EXPECT_DOUBLE_EQ(r.out.pointAttributes[4], 10.0);
    EXPECT_EQ(r.out.pointMarkers[4], 100);
    EXPECT_EQ(r.out.triangleCount, 4);
    // An offset of 4 in the coordinates is point 2, the far end of the first diagonal.
    ExpectChainOfEdges(r, 100, r.points.data(), r.points.data() + 4);
    ExpectChainOfEdges(r, 101, r.points.data() + 2, r.points.data() + 6);
    ExpectTilesConvexHull(r);
}

TEST(TriangulMeshTests, SegmentThroughAnExistingVertexIsSplitThere)
{
    Records r;
    r.AddSquare(4);
    r.AddPoint(2, 2);
    r.AddPoint(3, 1);
    r.AddSegment(0, 2, 7);
    ASSERT_EQ(r.Run(kWithHull), 0);
    // Four corners and two added points: the diagonal passes through (2, 2), so it is split there
    // without a new vertex, and (3, 1) lies off it.
    EXPECT_EQ(r.out.pointCount, 6);
    ExpectChainOfEdges(r, 7, r.points.data(), r.points.data() + 4);
    // The vertex on the diagonal ends up with the segment's marker.
    EXPECT_EQ(r.out.pointMarkers[4], 7);
}

TEST(TriangulMeshTests, CrossingCloseToAnEndIsKeptOffThatEnd)
{
    Records r;
    r.AddPoint(0, 0);
    r.AddPoint(1, 0);
    r.AddPoint(1e-10, -1);
    r.AddPoint(1e-10, 1);
    r.AddPoint(0.5, 2);
    r.AddPoint(0.5, -2);
    r.AddSegment(0, 1, 1);
    r.AddSegment(2, 3, 2);
    ASSERT_EQ(r.Run(kWithHull), 0);
    ASSERT_EQ(r.out.pointCount, 7);
    const double* x = r.OutPoint(6);
    // The segments cross at x = 1e-10, but the new vertex is expected at 1e-8, a hundred times
    // farther from the end of this segment of length 1. This keeps the first piece from becoming
    // too short.
    EXPECT_NEAR(x[0], 1e-8, 1e-15);
    // The shift goes along the first segment, so that one stays exactly straight and the other
    // takes the small bend.
    EXPECT_EQ(x[1], 0.0);
    ExpectTilesConvexHull(r);
}

TEST(TriangulMeshTests, RandomBreaklinesBecomeChainsOfTriangleEdges)
{
    std::mt19937 random(77);
    std::uniform_real_distribution<double> coord(0, 100);
    Records r;
    for (int i = 0; i < 400; ++i)
        r.AddPoint(coord(random), coord(random), coord(random));
    std::uniform_int_distribution<int> pick(0, 399);
    for (int s = 0; s < 25; ++s) {
        int a = pick(random), b = pick(random);
        // A segment needs two different ends, so an equal pick moves on to the next point, with
        // 399 wrapping to 0.
        if (a == b)
            b = (a + 1) % 400;
        // Each breakline has its own marker, so its chain can be picked out again after the
        // crossings have split it.
        r.AddSegment(a, b, 1000 + s);
    }
    ASSERT_EQ(r.Run(kWithHull), 0);
    EXPECT_GT(r.out.pointCount, 400); // the breaklines cross
    for (int s = 0; s < 25; ++s)
        ExpectChainOfEdges(r, 1000 + s, r.points.data() + 2 * r.segments[2 * s],
                           r.points.data() + 2 * r.segments[2 * s + 1]);
    ExpectTilesConvexHull(r);
    ExpectLocallyDelaunay(r);
    // Every created vertex has its height interpolated between two others.
    for (int v = 400; v < r.out.pointCount; ++v) {
        // The input heights lie between 0 and 100, and interpolating between two of them cannot
        // leave that range.
        EXPECT_GE(r.out.pointAttributes[v], 0.0);
        EXPECT_LE(r.out.pointAttributes[v], 100.0);
    }
}

TEST(TriangulMeshTests, SegmentsOnAGridThroughVerticesAlongAndAcrossEachOther)
{
    // Grid points joined at random: segments overlap, run through vertices
    // and cross at grid points or between them.
    // Seed 102 makes several segments meet in one point that no double
    // holds, where crossing vertices pile up on subsegments of 1e-8: there
    // the mesh must stay valid, though the empty-circle test may fail inside
    // that cluster.
    struct Run
    {
        unsigned seed;
        int segments;
        bool delaunay;
    };
    // The runs with seed 102 leave out only the Delaunay check; hull and segment edges are tested
    // for them as well.
    const Run runs[] = {{1, 60, true}, {2, 60, true}, {3, 60, true}, {4, 60, true},
                        {5, 60, true}, {6, 60, true}, {102, 89, false}, {102, 150, false}};
    for (auto [seed, count, delaunay] : runs) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> pick(0, 15 * 15 - 1);
        Records r;
        for (int i = 0; i < 15; ++i)
            for (int j = 0; j < 15; ++j)
                r.AddPoint(i, j, i * j);
        for (int s = 0; s < count; ++s) {
            // Two equal picks are skipped, so a run may use slightly fewer segments than its count
            // says.
            const int a = pick(random), b = pick(random);
            if (a != b)
                r.AddSegment(a, b, 1 + s % 3);
        }
        ASSERT_EQ(r.Run(kWithHull), 0);
        ExpectTilesConvexHull(r);
        if (delaunay)
            ExpectLocallyDelaunay(r);
        const auto triangleEdges = jov_math::test::TriangleEdges(r);
        for (int s = 0; s < r.out.segmentCount; ++s)
            EXPECT_TRUE(triangleEdges.count(EdgeKey(r.out.segments[2 * s], r.out.segments[2 * s + 1])));
    }
}

TEST(TriangulMeshTests, SegmentsGivenTwiceFollowTheirFirstCopyThroughCrossings)
{
    // Few points and many segments: most are given more than once, in
    // either direction, after others have crossed them.
    for (unsigned seed : {21u, 22u, 23u}) {
        SCOPED_TRACE(seed);
        Records r;
        // The sine and cosine terms shift the 64 points off a regular grid.
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                r.AddPoint(i + 0.37 * std::sin(7.1 * i + 3.3 * j), j + 0.41 * std::cos(5.3 * i - 2.9 * j));
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> pick(0, 63);
        for (int s = 0; s < 300; ++s) {
            const int a = pick(random), b = pick(random);
            if (a != b)
                r.AddSegment(a, b, 1);
        }
        ASSERT_EQ(r.Run(kWithHull), 0);
        ExpectTilesConvexHull(r);
        ExpectLocallyDelaunay(r);
    }
}

TEST(TriangulMeshTests, RepeatedSegmentKeepsItsFirstNonZeroMarker)
{
    Records r;
    r.AddSquare(4);
    // The same diagonal comes twice, the second time reversed: marker 5 must hold against 7. On
    // the other diagonal the first marker is 0, which counts as none, so 9 takes its place.
    r.AddSegment(0, 2, 5);
    r.AddSegment(2, 0, 7);
    r.AddSegment(1, 3, 0);
    r.AddSegment(3, 1, 9);
    ASSERT_EQ(r.Run(kWithHull), 0);
    std::map<std::pair<int, int>, int> markers;
    for (int s = 0; s < r.out.segmentCount; ++s) {
        const int u = r.out.segments[2 * s], v = r.out.segments[2 * s + 1];
        markers[EdgeKey(u, v)] = r.out.segmentMarkers[s];
    }
    // The diagonals cross in new vertex 4, so each is looked up as two pieces. A missing edge
    // would read as 0 from the map and fail here.
    EXPECT_EQ(markers[EdgeKey(0, 4)], 5);
    EXPECT_EQ(markers[EdgeKey(4, 2)], 5);
    EXPECT_EQ(markers[EdgeKey(1, 4)], 9);
    EXPECT_EQ(markers[EdgeKey(4, 3)], 9);
}

TEST(TriangulMeshTests, InvalidSegmentsAreSkippedAndStillCounted)
{
    Records r;
    r.AddSquare(4);
    r.AddPoint(4, 0); // same position as point 1
    // Three ways to be invalid: an index past the end, a negative index, and two points at one
    // position, which give a segment without length.
    r.AddSegment(0, 9, 3);
    r.AddSegment(-1, 2, 3);
    r.AddSegment(1, 4, 3);
    jov_math::test::ProgressRecorder progress;
    ASSERT_EQ(r.Run(kWithHull, &progress), 0);
    // Five points go in and four come out, because the repeated position is dropped.
    EXPECT_EQ(r.out.pointCount, 4);
    EXPECT_EQ(r.out.segmentCount, 4); // the hull only
    jov_math::test::ProgressRecorder plain;
    Records bare;
    for (int i = 0; i < 5; ++i)
        bare.AddPoint(r.points[2 * i], r.points[2 * i + 1]);
    ASSERT_EQ(bare.Run(kWithHull, &plain), 0);
    // The second run has the same points and no segments, so the three extra reports come from the
    // three skipped segments.
    EXPECT_EQ(progress.reports.size(), plain.reports.size() + 3);
}

// Signed sum over the output triangles, with counterclockwise ones counting as positive.
double Area(const Records& r)
{
    double area = 0;
    for (int t = 0; t < r.out.triangleCount; ++t) {
        const auto c = r.Triangle(t);
        const double* a = r.OutPoint(c[0]);
        const double* b = r.OutPoint(c[1]);
        const double* d = r.OutPoint(c[2]);
        area += 0.5 * ((b[0] - a[0]) * (d[1] - a[1]) - (b[1] - a[1]) * (d[0] - a[0]));
    }
    return area;
}

// A 10 x 10 square with a 4 x 4 square inside, both as closed chains, and
// two points outside the outer square.
void SquareWithInnerSquare(Records& r)
{
    const double outer[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const double inner[4][2] = {{3, 3}, {7, 3}, {7, 7}, {3, 7}};
    for (auto& p : outer)
        r.AddPoint(p[0], p[1]);
    for (auto& p : inner)
        r.AddPoint(p[0], p[1]);
    r.AddPoint(5, 5);
    r.AddPoint(-5, 5);
    r.AddPoint(5, 20);
    // The remainder closes each ring: corner 3 joins corner 0, and corner 7 joins corner 4.
    for (int i = 0; i < 4; ++i) {
        r.AddSegment(i, (i + 1) % 4, 101);
        r.AddSegment(4 + i, 4 + (i + 1) % 4, 102);
    }
}

TEST(TriangulMeshTests, HolePointRemovesTheInsideOfItsChain)
{
    Records r;
    SquareWithInnerSquare(r);
    // One point anywhere inside the inner ring is enough, since removal spreads from there until
    // segments stop it.
    r.holes = {4, 4};
    ASSERT_EQ(r.Run(kWithoutHull), 0);
    EXPECT_DOUBLE_EQ(Area(r), 100.0 - 16.0);
    // The centre point and both outside points lost all their triangles.
    EXPECT_EQ(r.out.pointCount, 8);
    // What remains are the corners of the two rings, and each has taken a nonzero marker from its
    // chain.
    for (int v = 0; v < r.out.pointCount; ++v)
        EXPECT_NE(r.out.pointMarkers[v], 0) << v;
    EXPECT_EQ(r.out.segmentCount, 8);
}

TEST(TriangulMeshTests, EnclosedHullKeepsTheOutsideAndHolesOutsideRemoveNothing)
{
    Records r;
    SquareWithInnerSquare(r);
    // Both points lie outside the convex hull, so no triangle contains them and nothing can start
    // to be removed.
    r.holes = {100, 100, -5, -5};
    ASSERT_EQ(r.Run(kWithHull), 0);
    EXPECT_EQ(r.out.pointCount, 11);
    Records plain;
    SquareWithInnerSquare(plain);
    ASSERT_EQ(plain.Run(kWithHull), 0);
    EXPECT_DOUBLE_EQ(Area(r), Area(plain));
    // The outer ring encloses 100, so a larger area shows that triangles reaching to the two
    // outside points were kept.
    EXPECT_GT(Area(r), 100.0);
}

// Carving moves in from the outside until segments stop it. With none given it takes the single
// triangle, and the three points then go as well, since no triangle uses them.
TEST(TriangulMeshTests, WithoutSegmentsOrHullEverythingIsCarved)
{
    Records r;
    r.AddPoint(0, 0);
    r.AddPoint(1, 0);
    r.AddPoint(0, 1);
    ASSERT_EQ(r.Run(kWithoutHull), 0);
    EXPECT_EQ(r.out.triangleCount, 0);
    EXPECT_EQ(r.out.pointCount, 0);
}

TEST(TriangulMeshTests, RegionsWithoutAttributesChangeNothing)
{
    Records a, b;
    SquareWithInnerSquare(a);
    SquareWithInnerSquare(b);
    // Eight numbers make two regions of four each, one starting between the rings and one in the
    // inner square.
    b.regions = {1, 1, 5.0, 0.5, 5, 5, 2.0, 0.0};
    ASSERT_EQ(a.Run(kWithoutHull), 0);
    ASSERT_EQ(b.Run(kWithoutHull), 0);
    // Must hold before the comparison below, which reads as many corners from the second array as
    // the first one has.
    ASSERT_EQ(a.out.triangleCount, b.out.triangleCount);
    EXPECT_TRUE(std::equal(a.out.triangles, a.out.triangles + 3 * a.out.triangleCount, b.out.triangles));
    // The regions are still counted in the output, although the triangles get no attribute from
    // them.
    EXPECT_EQ(b.out.regionCount, 2);
    EXPECT_EQ(b.out.triangleAttributeCount, 0);
}

} // namespace
