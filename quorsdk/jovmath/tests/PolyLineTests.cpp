/*
 * Tests polylines whose vertices are indices into the points of a Surface. Points go into the
 * surface first, and the indices it returns are given to AddVertex. On closed lines the
 * point-in-polygon answer is compared with a separately written crossing count on random points,
 * in both vertex orders. The remaining tests cover the interior point, the answers of AddVertex
 * and the renumbering of vertices.
 */
#include "surface/PolyLine.h"
#include "surface/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using jov_math::PolyLine;
using jov_math::Surface;
using jov_math::TCoords3;

// The lines it makes hold a pointer to its surface, so they must not be used after the fixture is
// gone.
struct Fixture
{
    Surface surface;
    std::shared_ptr<PolyLine> Line(const std::vector<TCoords3>& points, bool closed)
    {
        auto line = std::make_shared<PolyLine>(&surface, closed);
        for (const TCoords3& p : points)
            line->AddVertex(surface.AddPoint(p), -1);
        return line;
    }
};

TEST(PolyLineTests, PointInsideTheUnitSquareInEitherOrder)
{
    Fixture f;
    const std::vector<TCoords3> ccw = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<TCoords3> cw(ccw.rbegin(), ccw.rend());
    for (const auto& points : {ccw, cw}) {
        auto line = f.Line(points, true);
        EXPECT_TRUE(line->IsPointInside({0.5, 0.5, 0}));
        // A corner of the square counts as inside.
        EXPECT_TRUE(line->IsPointInside({1, 1, 0}));
        EXPECT_FALSE(line->IsPointInside({5, 0.5, 0}));
        EXPECT_FALSE(line->IsPointInside({0.5, -0.1, 0}));
    }
    EXPECT_FALSE(f.Line(ccw, false)->IsPointInside({0.5, 0.5, 0}));
    // The point lies on the segment, but two vertices enclose no area, so even a closed line
    // answers false.
    EXPECT_FALSE(f.Line({{0, 0, 0}, {1, 0, 0}}, true)->IsPointInside({0.5, 0, 0}));
}

// An independent even-odd count: the edges that the ray from p toward +x
// crosses, each edge half-open in y.
bool PolyLineEvenOddReference(const std::vector<TCoords3>& polygon, const TCoords3& p)
{
    bool inside = false;
    // j trails i by one and starts at the last vertex, so the first pass handles the closing edge.
    // For an empty polygon the size minus one wraps around, but the loop body is not entered.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const TCoords3& a = polygon[i];
        const TCoords3& b = polygon[j];
        // The first test is true only when the ends differ in y, so the division cannot be by
        // zero. For the triangle (0, 0), (10, 0), (5, 10) and the point (7, 8) the edges cross y =
        // 8 at x = 4 and x = 6; neither is beyond 7, so it is outside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

double PolyLineDistanceToEdges(const std::vector<TCoords3>& polygon, const TCoords3& p)
{
    double best = 1e300;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const TCoords3& a = polygon[j];
        const TCoords3& b = polygon[i];
        const double dx = b.x - a.x, dy = b.y - a.y;
        // Clamping keeps the foot of the perpendicular on the edge. For the edge (0, 0) to (4, 0)
        // and the point (5, 1), t = 20 / 16 becomes 1 and the distance is measured to (4, 0).
        // Neighbouring vertices must differ, or this divides 0 by 0.
        const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
    }
    return best;
}

TEST(PolyLineTests, PointInsideFollowsTheEvenOddRuleInEitherOrder)
{
    const std::vector<std::vector<TCoords3>> polygons = {
        {{0, 0, 0}, {10, 0, 0}, {5, 10, 0}},
        {{30, 30, 0}, {70, 32, 0}, {48, 70, 0}},
        {{50, 15, 0}, {85, 50, 0}, {50, 85, 0}, {15, 50, 0}},
        {{20, 20, 0}, {80, 20, 0}, {80, 80, 0}, {50, 40, 0}, {20, 80, 0}},
        {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 4, 0}, {0, 4, 0}},
    };
    std::mt19937 random(52);
    for (const auto& given : polygons) {
        const std::vector<TCoords3> reversed(given.rbegin(), given.rend());
        double lo = 1e300, hi = -1e300;
        for (const TCoords3& v : given) {
            lo = std::min({lo, v.x, v.y});
            hi = std::max({hi, v.x, v.y});
        }
        // One range serves both axes, and the margin of 2 makes sure that points beyond the
        // polygon's extent are drawn too.
        std::uniform_real_distribution<double> coord(lo - 2, hi + 2);
        for (const auto& polygon : {given, reversed}) {
            Fixture f;
            auto line = f.Line(polygon, true);
            int checked = 0;
            while (checked < 1000) {
                const TCoords3 p{coord(random), coord(random), 0};
                // On the border the two methods may round to different answers, so such points are
                // skipped before they are counted; 1000 points are still compared for each order.
                if (PolyLineDistanceToEdges(polygon, p) < 1e-6)
                    continue;
                ++checked;
                EXPECT_EQ(line->IsPointInside(p), PolyLineEvenOddReference(polygon, p))
                    << "(" << p.x << ", " << p.y << ") against a polygon of " << polygon.size() << " vertices";
            }
        }
    }
    Fixture f;
    EXPECT_FALSE(f.Line({{0, 0, 0}, {10, 0, 0}, {5, 10, 0}}, true)->IsPointInside({7, 8, 0}));
}

TEST(PolyLineTests, InteriorPointLiesStrictlyInsideAndIsCached)
{
    Fixture f;
    // An L shape: the midpoint offsets must still land inside.
    auto line = f.Line({{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 4, 0}, {0, 4, 0}}, true);
    // Starts away from the expected values, so the check that z is 0 shows that the point was
    // written.
    TCoords3 p{9, 9, 9};
    ASSERT_TRUE(line->GetInteriorPoint(&p));
    EXPECT_TRUE(line->IsPointInside(p));
    EXPECT_EQ(p.z, 0.0);
    TCoords3 q;
    ASSERT_TRUE(line->GetInteriorPoint(&q));
    EXPECT_EQ(p.x, q.x);
    EXPECT_EQ(p.y, q.y);

    auto triangle = f.Line({{2, 2, 0}, {8, 2, 0}, {5, 8, 0}}, true);
    ASSERT_TRUE(triangle->GetInteriorPoint(&p));
    EXPECT_TRUE(triangle->IsPointInside(p));

    // An open line has no interior, even with three vertices.
    EXPECT_FALSE(f.Line({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false)->GetInteriorPoint(&p));
    EXPECT_FALSE(f.Line({{0, 0, 0}, {1, 0, 0}}, true)->GetInteriorPoint(&p));
}

TEST(PolyLineTests, AddVertexAnswersByPosition)
{
    Surface surface;
    for (int i = 0; i < 6; ++i)
        surface.AddPoint({double(i), double(i * i), 0});
    PolyLine line(&surface, false);
    // The answers tested here are 0 for an inserted vertex, 1 for a point that is already in the
    // line and 2 for a position that is not accepted. Position -1 appends; 0 inserts in front.
    EXPECT_EQ(line.AddVertex(0, -1), 0);
    EXPECT_EQ(line.AddVertex(1, -1), 0);
    EXPECT_EQ(line.AddVertex(2, 0), 0);
    EXPECT_EQ(line.GetVertices(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(line.AddVertex(0, -1), 1);
    // With three vertices, position 3 is one past the last and is refused; appending needs -1.
    EXPECT_EQ(line.AddVertex(3, 3), 2);
    EXPECT_EQ(line.AddVertex(3, -3), 2);
    EXPECT_EQ(line.GetVertexCount(), 3);
}

TEST(PolyLineTests, NearestSegmentPlacementAndRemapping)
{
    Surface surface;
    surface.AddPoint({0, 0, 0});
    surface.AddPoint({10, 0, 0});
    surface.AddPoint({10, 10, 0});
    surface.AddPoint({5, -1, 0});
    PolyLine line(&surface, false);
    line.AddVertex(0, -1);
    line.AddVertex(1, -1);
    line.AddVertex(2, -1);
    // Position -2 inserts the point into the nearest segment. (5, -1) is 1 away from the segment
    // between points 0 and 1 but about 5.1 from the next one, so it lands between 0 and 1.
    EXPECT_EQ(line.AddVertex(3, -2), 0);
    EXPECT_EQ(line.GetVertices(), (std::vector<int>{0, 3, 1, 2}));

    // The table is indexed by the old number: 3 becomes 13, 1 becomes 11. The surface has just
    // four points, so after this only the numbers are looked at.
    line.RemapVertices({0, 11, 12, 13});
    EXPECT_EQ(line.GetVertices(), (std::vector<int>{0, 13, 11, 12}));
}

} // namespace
