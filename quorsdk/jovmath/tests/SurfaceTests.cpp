/*
 * Drives Surface through its public calls: points and breaklines go in, Build triangulates them,
 * and the triangles, point count and generated index range are then read back. Breaklines carry a
 * kind, where 0 is a plain line, 1 an outer boundary and 2 a hole. Points that Build creates where
 * breaklines cross sit behind the user's own points, so several tests check indices as well as
 * positions. Expected results are areas and counts worked out by hand, or the triangles of a
 * second surface built from the same points. The random input uses fixed seeds, so a failing run
 * can be repeated.
 */
#include "surface/Surface.h"
#include "triangul/TriangulProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <random>
#include <set>

namespace {

using jov_math::Surface;
using jov_math::SurfaceTriangle;
using jov_math::TCoords3;

// Half the cross product of the edges a-b and a-c in plan, with z left out. It is positive when
// the corners run counterclockwise: (0,0), (4,0), (0,4) gives 0.5 * (4 * 4 - 0 * 0) = 8.
double SignedArea(const Surface& s, const SurfaceTriangle& t)
{
    const TCoords3& a = s.GetPoint(t.a);
    const TCoords3& b = s.GetPoint(t.b);
    const TCoords3& c = s.GetPoint(t.c);
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// Sums the plan areas and expects each triangle to be counterclockwise and not flat, so that a
// flipped triangle cannot hide by cancelling another. A gap lowers the sum and an overlap raises
// it, which is why comparing it with a known area checks the covering as a whole.
double TotalArea(const Surface& s)
{
    double area = 0;
    for (const SurfaceTriangle& t : s.GetTriangles()) {
        EXPECT_GT(SignedArea(s, t), 0.0);
        area += SignedArea(s, t);
    }
    return area;
}

// Corners run counterclockwise from the lower left one. The first corner is not repeated at the
// end, because AddBreakline closes the ring through its flag and refuses a repeated first point.
std::vector<TCoords3> Square(double lo, double hi, double z = 0)
{
    return {{lo, lo, z}, {hi, lo, z}, {hi, hi, z}, {lo, hi, z}};
}

TEST(SurfaceTests, PointsAreStoredOnceWithoutTolerance)
{
    Surface s;
    EXPECT_EQ(s.AddPoint({1, 2, 3}), 0);
    EXPECT_EQ(s.AddPoint({4, 5, 6}), 1);
    EXPECT_EQ(s.AddPoint({1, 2, 3}), 0);
    EXPECT_EQ(s.AddPoint({0, 0, 0}), 2);
    // Differs from the point before by 1e-300 in z alone, so a new index shows both that z takes
    // part in the comparison and that nothing is rounded together.
    EXPECT_EQ(s.AddPoint({0, 0, 1e-300}), 3);
    EXPECT_EQ(s.GetPointCount(), 4);
}

TEST(SurfaceTests, PointsThatAreNoFiniteNumbersAreRefused)
{
    Surface s;
    s.AddPoint({1, 1, 1});
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Puts an infinity or a NaN in each of the three coordinates in turn, since a check of x and y
    // alone would let a bad height through.
    for (const TCoords3& p : {TCoords3{inf, 0, 0}, TCoords3{0, -inf, 0}, TCoords3{0, 0, inf}, TCoords3{nan, 0, 0},
                              TCoords3{0, nan, 0}, TCoords3{0, 0, nan}})
        EXPECT_EQ(s.AddPoint(p), -1);
    EXPECT_EQ(s.GetPointCount(), 1);
    // The next good point gets index 1, so the six refusals used up no index.
    EXPECT_EQ(s.AddPoint({2, 2, 2}), 1);
}

TEST(SurfaceTests, FailedBreaklineRestoresThePointCount)
{
    Surface s;
    s.AddPoint({0, 0, 0});
    struct Case
    {
        std::vector<TCoords3> points;
        int kind;
        bool closed;
    };
    const Case cases[] = {
        {{{5, 5, 0}, {6, 6, 0}, {6, 6, 0}}, 0, false},          // a point twice in a row
        {{{5, 5, 0}, {7, 7, 0}, {5, 5, 0}}, 1, true},           // first point repeated to close
        {{{5, 5, 0}, {7, 7, 0}, {8, 5, 0}}, 1, false},          // open boundary
        {{{5, 5, 0}, {7, 7, 0}, {8, 5, 0}}, 2, false},          // open hole
        {{{5, 5, 0}}, 0, false},                                // one point
        {{{5, 5, 0}, {7, 7, 0}}, 3, false},                     // unknown kind
        {{{5, 5, 0}, {std::nan(""), 7, 0}}, 0, false},          // no number
    };
    // Each case runs on a surface that has already seen the earlier failures and on one that has
    // not, so a point left behind shows up in either count.
    for (const Case& c : cases) {
        const int before = s.GetPointCount();
        EXPECT_FALSE(s.AddBreakline(c.points, c.kind, c.closed));
        EXPECT_EQ(s.GetPointCount(), before);
        Surface fresh;
        fresh.AddPoint({0, 0, 0});
        EXPECT_FALSE(fresh.AddBreakline(c.points, c.kind, c.closed));
        EXPECT_EQ(fresh.GetPointCount(), 1);
    }
    EXPECT_TRUE(s.GetBreaklines().empty());
    // New points of the failed line are gone again: their indices are free.
    EXPECT_EQ(s.AddPoint({7, 7, 7}), 1);
    EXPECT_TRUE(s.AddBreakline({{0, 0, 0}, {9, 9, 0}}, 0, false));
    EXPECT_EQ(s.GetBreaklines().size(), 1u);
}

// The optional inside point overrules the kind that is passed: a ring that contains it becomes a
// boundary and a ring that does not becomes a hole.
TEST(SurfaceTests, InsidePointDecidesBetweenBoundaryAndHole)
{
    Surface s;
    const TCoords3 inside{0.5, 0.5, 0};
    const TCoords3 outside{5, 0.5, 0};
    // Passed as a hole, but (0.5, 0.5) lies within the square from 0 to 1, so it is stored as a
    // boundary.
    EXPECT_TRUE(s.AddBreakline(Square(0, 1), 2, true, &inside));
    // Passed as a boundary, but (5, 0.5) lies outside the square from 2 to 3, so it is stored as a
    // hole.
    EXPECT_TRUE(s.AddBreakline(Square(2, 3), 1, true, &outside));
    EXPECT_EQ(s.GetBoundaries().size(), 1u);
    EXPECT_EQ(s.GetHoles().size(), 1u);
    // Indices 0 to 3 belong to the first square, which proves that the kinds were swapped and not
    // merely that one of each exists.
    EXPECT_EQ(s.GetBoundaries()[0]->GetVertices(), (std::vector<int>{0, 1, 2, 3}));
}

TEST(SurfaceTests, EmptySurfaceBuildsAndTooFewPositionsDoNot)
{
    Surface empty;
    EXPECT_TRUE(empty.Build(nullptr));
    EXPECT_TRUE(empty.GetTriangles().empty());

    // Three points on one line span no area, so there is no triangle to build.
    Surface line;
    line.AddPoint({0, 0, 0});
    line.AddPoint({1, 1, 0});
    line.AddPoint({2, 2, 0});
    EXPECT_FALSE(line.Build(nullptr));

    // The last two points differ only in height. In plan that leaves two positions, too few for a
    // triangle, yet the failed build must not drop the third point.
    Surface twoPositions;
    twoPositions.AddPoint({0, 0, 0});
    twoPositions.AddPoint({1, 0, 0});
    twoPositions.AddPoint({1, 0, 5});
    EXPECT_FALSE(twoPositions.Build(nullptr));
    EXPECT_EQ(twoPositions.GetPointCount(), 3);
}

TEST(SurfaceTests, WithoutBoundaryTheConvexHullIsCovered)
{
    Surface s;
    std::mt19937 random(21);
    std::uniform_real_distribution<double> coord(0, 1);
    // The four corners fix the convex hull as the 10 by 10 square whatever the random points are,
    // which gives the exact area of 100 below.
    for (const TCoords3& p : Square(0, 10))
        s.AddPoint(p);
    for (int i = 0; i < 300; ++i)
        s.AddPoint({10 * coord(random), 10 * coord(random), coord(random)});
    ASSERT_TRUE(s.Build(nullptr));
    EXPECT_NEAR(TotalArea(s), 100.0, 1e-9);
    // With no crossing there are no generated points, and both ends of the range read -1 instead
    // of giving an empty range at the point count.
    EXPECT_EQ(s.GeneratedBegin, -1);
    EXPECT_EQ(s.GeneratedEnd, -1);
    // Every point is a corner.
    std::set<int> corners;
    for (const SurfaceTriangle& t : s.GetTriangles())
        corners.insert({t.a, t.b, t.c});
    EXPECT_EQ(corners.size(), static_cast<std::size_t>(s.GetPointCount()));
}

TEST(SurfaceTests, PointsWithTheSamePositionStayButOnlyTheFirstIsACorner)
{
    Surface s;
    s.AddPoint({0, 0, 0});
    s.AddPoint({4, 0, 0});
    s.AddPoint({0, 4, 0});
    // Same plan position as point 1 at another height: it stays in the point list as index 3, but
    // no triangle may use it.
    s.AddPoint({4, 0, 9});
    ASSERT_TRUE(s.Build(nullptr));
    EXPECT_EQ(s.GetPointCount(), 4);
    ASSERT_EQ(s.GetTriangles().size(), 1u);
    const SurfaceTriangle& t = s.GetTriangles()[0];
    EXPECT_EQ(std::set<int>({t.a, t.b, t.c}), std::set<int>({0, 1, 2}));
}

TEST(SurfaceTests, CrossingBreaklinesAddOnePointAfterTheUsersPoints)
{
    Surface s;
    for (const TCoords3& p : {TCoords3{0, 0, 0}, TCoords3{10, 0, 10}, TCoords3{10, 10, 20}, TCoords3{0, 10, 30}})
        s.AddPoint(p);
    ASSERT_TRUE(s.AddBreakline({{0, 0, 0}, {10, 10, 20}}, 0, false));
    ASSERT_TRUE(s.AddBreakline({{10, 0, 10}, {0, 10, 30}}, 0, false));
    const int users = s.GetPointCount();
    EXPECT_EQ(users, 4);
    ASSERT_TRUE(s.Build(nullptr));
    ASSERT_EQ(s.GetPointCount(), users + 1);
    // The generated range is half open: with four user points and one crossing it runs from 4 up
    // to, but not including, 5.
    EXPECT_EQ(s.GeneratedBegin, users);
    EXPECT_EQ(s.GeneratedEnd, users + 1);
    const TCoords3& x = s.GetPoint(users);
    EXPECT_DOUBLE_EQ(x.x, 5.0);
    EXPECT_DOUBLE_EQ(x.y, 5.0);
    // Halfway along the first line the height is (0 + 20) / 2 = 10; the second line would give (10
    // + 30) / 2 = 20, so the value tells which one was used.
    EXPECT_DOUBLE_EQ(x.z, 10.0); // along the breakline added first
    EXPECT_NEAR(TotalArea(s), 100.0, 1e-9);
    // A breakline may not use the created point.
    EXPECT_FALSE(s.AddBreakline({{5, 5, 10}, {1, 9, 0}}, 0, false));
    EXPECT_EQ(s.GetPointCount(), users + 1);
}

TEST(SurfaceTests, BoundaryRemovesTheOutsideAndTriangularHoleItsInside)
{
    Surface s;
    s.AddPoint({-5, -5, 0});
    s.AddPoint({20, 3, 0});
    s.AddPoint({5, 5, 1}); // inside the hole
    ASSERT_TRUE(s.AddBreakline(Square(0, 10), 1, true));
    ASSERT_TRUE(s.AddBreakline({{2, 2, 0}, {8, 2, 0}, {5, 8, 0}}, 2, true));
    ASSERT_TRUE(s.Build(nullptr));
    // The hole has a base of 6 and a height of 6, so it takes 18 from the 100 of the boundary
    // square.
    EXPECT_NEAR(TotalArea(s), 100.0 - 18.0, 1e-9);
    std::set<int> corners;
    for (const SurfaceTriangle& t : s.GetTriangles())
        corners.insert({t.a, t.b, t.c});
    EXPECT_FALSE(corners.count(0));
    EXPECT_FALSE(corners.count(1));
    EXPECT_FALSE(corners.count(2));
    // Four boundary corners and three hole corners remain; points 0 and 1 lie outside the boundary
    // and point 2 lies in the hole.
    EXPECT_EQ(corners.size(), 7u);

    // Building again gives the same result and frees everything each time.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(s.Build(nullptr));
        EXPECT_NEAR(TotalArea(s), 82.0, 1e-9);
    }
}

// Follows the indices through three builds. User points must stay contiguous from 0, so a
// successful build removes the old crossing point and adds it again behind any user points that
// came in between.
TEST(SurfaceTests, RebuildDropsTheCreatedPointsFirst)
{
    Surface s;
    ASSERT_TRUE(s.AddBreakline({{0, 0, 0}, {10, 10, 20}}, 0, false));
    ASSERT_TRUE(s.AddBreakline({{10, 0, 10}, {0, 10, 30}}, 0, false));
    ASSERT_TRUE(s.Build(nullptr));
    EXPECT_EQ(s.GetPointCount(), 5);
    s.AddPoint({5, -1, 0});
    ASSERT_TRUE(s.Build(nullptr));
    EXPECT_EQ(s.GetPointCount(), 6);
    EXPECT_EQ(s.GeneratedBegin, 5);
    // Index 4 held the crossing after the first build; now the newly added point has it and the
    // crossing has moved to 5.
    EXPECT_EQ(s.GetPoint(4).y, -1.0);
    EXPECT_DOUBLE_EQ(s.GetPoint(5).z, 10.0);

    // A rebuild that fails keeps the points of the last one.
    struct CancelAll : jov_math::ITriangulProgress
    {
        void OnProgress(std::int32_t) override {}
        // Says yes whenever it is asked, so the build gives up at its first check.
        bool IsCancelled() override { return true; }
    } cancel;
    s.AddPoint({5, 11, 0});
    EXPECT_FALSE(s.Build(&cancel));
    // Five user points, the crossing kept from the last good build at index 5, and the new point
    // behind it at index 6 make seven.
    EXPECT_EQ(s.GetPointCount(), 7);
    EXPECT_EQ(s.GeneratedBegin, 5);
    EXPECT_EQ(s.GetPoint(6).y, 11.0);
    ASSERT_TRUE(s.Build(nullptr));
    EXPECT_EQ(s.GetPointCount(), 7);
    // The successful build closes the gap: the point with y = 11 moves from index 6 to 5 and the
    // crossing goes to 6, so the count stays at seven.
    EXPECT_EQ(s.GetPoint(5).y, 11.0);
    EXPECT_EQ(s.GeneratedBegin, 6);
}

TEST(SurfaceTests, CancelledBuildFailsAndKeepsThePreviousTriangles)
{
    struct CancelAll : jov_math::ITriangulProgress
    {
        void OnProgress(std::int32_t) override {}
        bool IsCancelled() override { return true; }
    } cancel;
    Surface s;
    for (const TCoords3& p : Square(0, 1))
        s.AddPoint(p);
    ASSERT_TRUE(s.Build(nullptr));
    const auto before = s.GetTriangles().size();
    // A finished build would use this centre point and get four triangles where there were two, so
    // an unchanged count shows that the old list was kept.
    s.AddPoint({0.5, 0.5, 1});
    EXPECT_FALSE(s.Build(&cancel));
    EXPECT_EQ(s.GetTriangles().size(), before);
}

TEST(SurfaceTests, HoleWithoutInteriorPointFailsTheBuildAndChangesNothing)
{
    Surface s;
    for (const TCoords3& p : Square(0, 10))
        s.AddPoint(p);
    ASSERT_TRUE(s.Build(nullptr));
    const auto triangles = s.GetTriangles().size();
    // A closed line through three points on one line encloses nothing.
    ASSERT_TRUE(s.AddBreakline({{2, 2, 0}, {4, 4, 0}, {6, 6, 0}}, 2, true));
    // Taken after the breakline went in, so it includes its three points: the line itself is
    // accepted and only Build finds that it has no interior.
    const int points = s.GetPointCount();
    EXPECT_FALSE(s.Build(nullptr));
    EXPECT_EQ(s.GetTriangles().size(), triangles);
    EXPECT_EQ(s.GetPointCount(), points);
}

// A hole or an outer boundary keeps exactly the triangles of the same surface
// built with the polygon as a plain closed breakline that lie on the right
// side of it, whichever way round the polygon is given.
bool SurfaceCentroidInside(const std::vector<TCoords3>& polygon, double x, double y)
{
    // Follows a ray from (x, y) towards larger x and flips the answer at each edge it crosses; an
    // odd number of crossings means inside. The direction in which the polygon runs does not
    // matter.
    bool inside = false;
    // Index j trails i by one and starts at the last vertex, so the closing edge is tested too.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const TCoords3& a = polygon[i];
        const TCoords3& b = polygon[j];
        // An edge counts only if one end is above y and the other is not. A vertex at exactly that
        // height is thus not counted twice when the ray passes through it, and horizontal edges
        // drop out before the division by b.y - a.y.
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

using SurfaceCornerTriple = std::array<int, 3>;

// A triangle's corners starting at the smallest index, orientation kept.
SurfaceCornerTriple SurfaceCanonicalTriangle(const SurfaceTriangle& t)
{
    // Corners (5, 2, 9) become (2, 9, 5). Rotating instead of sorting keeps a flipped triangle
    // different from the correct one.
    SurfaceCornerTriple c{t.a, t.b, t.c};
    std::rotate(c.begin(), std::min_element(c.begin(), c.end()), c.end());
    return c;
}

// Random points in the square (0, 100)^2 and its corners; with an outer
// square as boundary when the polygon is a hole.
void FillSurfaceWithPolygon(Surface& s, const std::vector<TCoords3>& polygon, int kind, int polygonKind)
{
    for (const TCoords3& corner : Square(0, 100))
        s.AddPoint(corner);
    // The same seed on each call gives two surfaces the same points under the same indices,
    // without which their triangles could not be compared by index.
    std::mt19937 random(136);
    std::uniform_real_distribution<double> coord(1, 99);
    for (int i = 0; i < 300; ++i)
        s.AddPoint({coord(random), coord(random), coord(random)});
    if (kind == 2)
        EXPECT_TRUE(s.AddBreakline(Square(0, 100), 1, true));
    EXPECT_TRUE(s.AddBreakline(polygon, polygonKind, true));
}

TEST(SurfaceTests, HolesAndBoundariesKeepTheirSideInEitherVertexOrder)
{
    // The third polygon is concave, with a notch at (50, 40), so a method that works only for
    // convex rings would fail on it.
    const std::vector<std::vector<TCoords3>> polygons = {
        {{30, 30, 0}, {70, 32, 0}, {48, 70, 0}},
        {{50, 15, 0}, {85, 50, 0}, {50, 85, 0}, {15, 50, 0}},
        {{20, 20, 0}, {80, 20, 0}, {80, 80, 0}, {50, 40, 0}, {20, 80, 0}},
    };
    for (const auto& given : polygons) {
        const std::vector<TCoords3> reversed(given.rbegin(), given.rend());
        for (const auto& polygon : {given, reversed}) {
            for (const int kind : {1, 2}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << ", first vertices (" << polygon[0].x << ", "
                                                << polygon[0].y << "), (" << polygon[1].x << ", " << polygon[1].y
                                                << ")");
                Surface plain;
                FillSurfaceWithPolygon(plain, polygon, kind, 0);
                ASSERT_TRUE(plain.Build(nullptr));
                std::set<SurfaceCornerTriple> expected;
                for (const SurfaceTriangle& t : plain.GetTriangles()) {
                    const TCoords3& a = plain.GetPoint(t.a);
                    const TCoords3& b = plain.GetPoint(t.b);
                    const TCoords3& c = plain.GetPoint(t.c);
                    const bool inside = SurfaceCentroidInside(polygon, (a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3);
                    // A boundary (kind 1) keeps the triangles inside the polygon and a hole (kind
                    // 2) those outside. The polygon's edges are breaklines in the plain surface
                    // too, so no triangle straddles them and the centroid decides for the whole
                    // triangle.
                    if (inside == (kind == 1))
                        expected.insert(SurfaceCanonicalTriangle(t));
                }
                // Two empty sets would compare equal and prove nothing.
                ASSERT_FALSE(expected.empty());

                Surface carved;
                FillSurfaceWithPolygon(carved, polygon, kind, kind);
                ASSERT_TRUE(carved.Build(nullptr));
                std::set<SurfaceCornerTriple> kept;
                for (const SurfaceTriangle& t : carved.GetTriangles())
                    kept.insert(SurfaceCanonicalTriangle(t));
                EXPECT_EQ(kept, expected);
                // A set hides a triangle that is listed twice; the plain count does not.
                EXPECT_EQ(carved.GetTriangles().size(), expected.size());
            }
        }
    }
}

// Coordinates whose squares and products the exact predicates cannot hold
// are refused before they reach the triangulator.
TEST(SurfaceTests, CoordinatesBeyondThePredicatesRangeAreRefused)
{
    Surface far;
    far.AddPoint({0, 0, 0});
    far.AddPoint({1, 0, 0});
    far.AddPoint({0, 1, 0});
    for (const TCoords3& p : {TCoords3{-1e200, -1e200, 0}, TCoords3{1e200, 1e200, 0}, TCoords3{1e61, 0, 0},
                              TCoords3{0, -2e60, 0}})
        EXPECT_EQ(far.AddPoint(p), -1) << p.x << ", " << p.y;
    // 1e60 is still accepted while 2e60 above is not. Index 3 shows that the refused points took
    // no place.
    EXPECT_EQ(far.AddPoint({1e60, -1e60, 0}), 3);
    // Only the second vertex is out of range, so the first one has to be taken back as well.
    EXPECT_FALSE(far.AddBreakline({{0.5, 0.5, 0}, {1e100, 0.5, 0}}, 0, false));
    EXPECT_EQ(far.GetPointCount(), 4);
    ASSERT_TRUE(far.Build(nullptr));
    // Point (1, 0) lies just outside the line from (0, 1) to the far point: the cross product is 1
    // against a length of about 1e60. Four hull corners give two triangles; rounding the point to
    // the inner side would give three.
    EXPECT_EQ(far.GetTriangles().size(), 2u);

    // Points that spread over almost nothing cannot be told apart exactly.
    Surface tiny;
    tiny.AddPoint({0, 0, 0});
    tiny.AddPoint({1e-160, 0, 0});
    tiny.AddPoint({0, 1e-160, 0});
    EXPECT_FALSE(tiny.Build(nullptr));
    EXPECT_TRUE(tiny.GetTriangles().empty());

    // Products of these spreads are near 1e-200, still normal doubles, while those of the tiny
    // surface are near 1e-320, where digits are already lost.
    Surface small;
    small.AddPoint({0, 0, 0});
    small.AddPoint({1e-100, 0, 0});
    small.AddPoint({0, 1e-100, 0});
    ASSERT_TRUE(small.Build(nullptr));
    EXPECT_EQ(small.GetTriangles().size(), 1u);
}

TEST(SurfaceTests, ClosedBoundaryWithAHoleAndManyBreaklinesBuilds)
{
    Surface s;
    std::mt19937 random(8);
    std::uniform_real_distribution<double> coord(0.5, 99.5);
    for (int i = 0; i < 2000; ++i)
        s.AddPoint({coord(random), coord(random), coord(random)});
    ASSERT_TRUE(s.AddBreakline(Square(0, 100), 1, true));
    ASSERT_TRUE(s.AddBreakline(Square(40, 60), 2, true));
    // Breaklines left of the hole; one inside it would cut the hole in parts.
    std::uniform_real_distribution<double> left(0.5, 35);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(s.AddBreakline({{left(random), coord(random), 1}, {left(random), coord(random), 2}}, 0, false));
    ASSERT_TRUE(s.Build(nullptr));
    // The hole measures 20 by 20, hence the 400. The breaklines only divide triangles and do not
    // change the area.
    EXPECT_NEAR(TotalArea(s), 10000.0 - 400.0, 1e-6);
    EXPECT_GT(s.GeneratedEnd, s.GeneratedBegin);
}

} // namespace
