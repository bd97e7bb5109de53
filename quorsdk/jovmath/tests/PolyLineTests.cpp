#include "surface/PolyLine.h"
#include "surface/Surface.h"

#include <gtest/gtest.h>

namespace {

using jov_math::PolyLine;
using jov_math::Surface;
using jov_math::TCoords3;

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
        EXPECT_TRUE(line->IsPointInside({1, 1, 0}));
        EXPECT_FALSE(line->IsPointInside({5, 0.5, 0}));
        EXPECT_FALSE(line->IsPointInside({0.5, -0.1, 0}));
    }
    EXPECT_FALSE(f.Line(ccw, false)->IsPointInside({0.5, 0.5, 0}));
    EXPECT_FALSE(f.Line({{0, 0, 0}, {1, 0, 0}}, true)->IsPointInside({0.5, 0, 0}));
}

TEST(PolyLineTests, InteriorPointLiesStrictlyInsideAndIsCached)
{
    Fixture f;
    // An L shape: the midpoint offsets must still land inside.
    auto line = f.Line({{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 4, 0}, {0, 4, 0}}, true);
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

    EXPECT_FALSE(f.Line({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false)->GetInteriorPoint(&p));
    EXPECT_FALSE(f.Line({{0, 0, 0}, {1, 0, 0}}, true)->GetInteriorPoint(&p));
}

TEST(PolyLineTests, AddVertexAnswersByPosition)
{
    Surface surface;
    for (int i = 0; i < 6; ++i)
        surface.AddPoint({double(i), double(i * i), 0});
    PolyLine line(&surface, false);
    EXPECT_EQ(line.AddVertex(0, -1), 0);
    EXPECT_EQ(line.AddVertex(1, -1), 0);
    EXPECT_EQ(line.AddVertex(2, 0), 0);
    EXPECT_EQ(line.GetVertices(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(line.AddVertex(0, -1), 1);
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
    EXPECT_EQ(line.AddVertex(3, -2), 0);
    EXPECT_EQ(line.GetVertices(), (std::vector<int>{0, 3, 1, 2}));

    line.RemapVertices({0, 11, 12, 13});
    EXPECT_EQ(line.GetVertices(), (std::vector<int>{0, 13, 11, 12}));
}

} // namespace
