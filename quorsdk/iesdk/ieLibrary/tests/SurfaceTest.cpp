/*
 * Exercises terrain surfaces from storing points, triangles and breaklines up to triangulation.
 * The first half checks the containers: how points are numbered, how breaklines are split when
 * added, and what a copy shares with its source. The second half runs TriangulateSurface, which
 * rewrites the surface's points and triangles on success and leaves them as they were on failure.
 * Small helpers build breaklines from letters and sum triangle areas, so shapes can be stated
 * briefly and results compared with hand-worked figures.
 */
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IESurface.h"
#include "ieUtils/IEGeometryUtils.h"

#include "TestCloner.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

DexStation At(double x, double y, double z = 0)
{
    DexStation station(DexStation::DefaultPointFlags, 4);
    station.Set(x, y, z);
    return station;
}

// Makes a breakline from letters, which stand for places on a grid three wide. A is (0, 0), C is
// (2, 0) and E, with i = 4, is (1, 1). A repeated letter gives the same coordinates again, which
// is how the splitting cases return to an earlier vertex.
boost::shared_ptr<DexBreakline> Breakline(const std::string& corners, int kind = DexBreakline::KindStandard)
{
    auto line = boost::make_shared<DexBreakline>(CJovStringW(u"Ground"), false);
    line->SetKind(kind);
    for (char c : corners) {
        const int i = c - 'A';
        line->AddVertex(At(i % 3, i / 3), false);
    }
    return line;
}

// Three points that make one triangle.
void AddTriangleCorners(DexSurface& surface)
{
    for (const auto& p : {DexPosition3D(0, 0, 0), DexPosition3D(10, 0, 0), DexPosition3D(0, 10, 0)})
        surface.AddPoint(p);
}

// Storing points does not merge equal ones; triangulation does that later. Clear also restarts the
// numbering at 0.
TEST(SurfaceTest, EqualPointsGetTheirOwnIndices)
{
    DexSurface surface;
    EXPECT_EQ(surface.AddPoint(DexPosition3D(1, 2, 3)), 0);
    EXPECT_EQ(surface.AddPoint(DexPosition3D(1, 2, 3)), 1);
    EXPECT_EQ(surface.GetPointCount(), 2);
    surface.Clear();
    EXPECT_EQ(surface.AddPoint(DexPosition3D(4, 5, 6)), 0);
}

TEST(SurfaceTest, UnsetAndInfinitePointsAreKeptButNotIndexed)
{
    DexSurface surface;
    const double inf = std::numeric_limits<double>::infinity();
    // These cover an unset point, the largest double, infinity and not-a-number. They still take
    // indices 0 to 3, so the next point gets 4.
    const DexPosition3D odd[] = {DexPosition3D(), DexPosition3D(DBL_MAX, 1, 1), DexPosition3D(1, inf, 1),
                                 DexPosition3D(1, 1, std::numeric_limits<double>::quiet_NaN())};
    for (const auto& point : odd)
        surface.AddPoint(point);
    // A real point after them still goes in and is counted.
    EXPECT_EQ(surface.AddPoint(DexPosition3D(1e6, 2e6, 300)), 4);
    EXPECT_EQ(surface.GetPointCount(), 5);
}

TEST(SurfaceTest, ResizingKeepsTheIndexInStepWithThePoints)
{
    DexSurface surface;
    for (int i = 0; i < 100; ++i)
        surface.AddPoint(DexPosition3D(i, i % 7, 1));
    // The points added again below have the same coordinates as those cut off, so leftovers in the
    // lookup would be met at once. Ten kept plus a hundred added gives 110.
    surface.ResizePoints(10);
    EXPECT_EQ(surface.GetPointCount(), 10);
    // Adding after the cut must not meet indices of points that are gone.
    for (int i = 0; i < 100; ++i)
        surface.AddPoint(DexPosition3D(i, i % 7, 1));
    EXPECT_EQ(surface.GetPointCount(), 110);
    // Growing fills the new slots with unset points. New triangles likewise have -1 for their
    // vertices but are visible by default.
    surface.ResizePoints(112);
    EXPECT_FALSE(surface.GetPoint(111).IsValid());
    surface.ResizeTriangles(2);
    EXPECT_EQ(surface.GetTriangle(1).Vertices[0], -1);
    EXPECT_TRUE(surface.GetTriangle(1).Visible);
}

TEST(SurfaceTest, NamesAreTrimmed)
{
    // Spaces, tabs and line ends go from both ends, while the space inside "Ground 1" stays. A
    // name of blanks becomes empty.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"  w  ", u"w"}, {u"\tGround 1\n", u"Ground 1"}, {u"   ", u""}, {u"x", u"x"}};
    for (const auto& [given, stored] : cases) {
        DexSurface surface;
        surface.SetName(CJovStringW(given));
        EXPECT_EQ(surface.GetName(), CJovStringW(stored));
    }
}

TEST(SurfaceTest, BreaklinesAreSplitAtReturnsToTheirStart)
{
    // A line is cut where it comes back to its own start. ABCADEA becomes the closed pieces ABC
    // and ADE, each without the repeated A, hence three vertices. ABCB returns to B, which is not
    // the start, so it remains one open line of four vertices.
    const struct {
        std::string line;
        int pieces;
        int vertices;
        bool closed;
    } cases[] = {
        {"ABCADEA", 2, 3, true},
        {"ABCA", 1, 3, true},
        {"ABCB", 1, 4, false},
    };
    for (const auto& c : cases) {
        DexSurface surface;
        // A kind other than the helper's default is used, so that the check below shows the pieces
        // inherit it.
        surface.AddBreakline(Breakline(c.line, DexBreakline::KindNonDestructive));
        ASSERT_EQ(surface.GetBreaklineCount(), c.pieces) << c.line;
        for (int i = 0; i < c.pieces; ++i) {
            const auto piece = surface.GetBreakline(i);
            EXPECT_EQ(piece->GetVertexCount(), c.vertices) << c.line;
            EXPECT_EQ(piece->IsClosed(), c.closed) << c.line;
            EXPECT_EQ(piece->GetSurfaceName(), CJovStringW(u"Ground"));
            EXPECT_EQ(piece->GetKind(), DexBreakline::KindNonDestructive);
            EXPECT_EQ(piece->GetObjectType(), otBreakline);
        }
        EXPECT_FALSE(surface.GetBreakline(c.pieces));
    }
}

TEST(SurfaceTest, PiecesOfAReferenceBreaklineKeepTheirPoints)
{
    DexDesignPoint a, b, c, d;
    auto line = boost::make_shared<DexBreakline>(CJovStringW(u"S"), true);
    // The line returns to a after c, giving a closed a, b, c and then a, d, b, which stays open
    // and keeps its three references. The points receive no coordinates, so the objects are what
    // tell them apart.
    for (DexObject* point : {&a, &b, &c, &a, &d, &b})
        line->AddReference(point, 0, false);
    DexSurface surface;
    surface.AddBreakline(line);
    ASSERT_EQ(surface.GetBreaklineCount(), 2);
    const auto second = surface.GetBreakline(1);
    EXPECT_TRUE(second->IsReferenceMode());
    ASSERT_EQ(second->GetReferenceCount(), 3);
    EXPECT_EQ(second->GetReferencedObject(0), &a);
    EXPECT_EQ(second->GetReferencedObject(2), &b);
}

TEST(SurfaceTest, BorderAndHoleKindsClose)
{
    const struct {
        int kind;
        bool closes;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, false}, {5, false}};
    for (const auto& c : cases) {
        DexBreakline line(0, false);
        line.SetKind(c.kind);
        EXPECT_EQ(line.IsClosed(), c.closes) << c.kind;
    }
    // Closing works one way: switching to a closing kind closes the line, and switching back to
    // kind 0 does not open it again.
    DexBreakline border(0, false);
    border.SetKind(2);
    border.SetKind(0);
    EXPECT_TRUE(border.IsClosed());
}

TEST(SurfaceTest, DropHiddenTrianglesKeepsTheOrder)
{
    DexSurface surface;
    for (int i = 0; i < 6; ++i) {
        DexTriangle triangle;
        triangle.Vertices[0] = i;
        triangle.Visible = i % 2 == 0;
        surface.AddTriangle(triangle);
    }
    // Triangles 0, 2 and 4 are visible and move up to fill the gaps. A second call finds nothing
    // to drop.
    surface.DropHiddenTriangles();
    ASSERT_EQ(surface.GetTriangleCount(), 3);
    EXPECT_EQ(surface.GetTriangle(0).Vertices[0], 0);
    EXPECT_EQ(surface.GetTriangle(2).Vertices[0], 4);
    surface.DropHiddenTriangles();
    EXPECT_EQ(surface.GetTriangleCount(), 3);
}

TEST(SurfaceTest, CopySharesBreaklinesWithoutClonerAndCopiesThemWithOne)
{
    DexSurface source;
    source.SetName(u"S");
    source.SetId(u"s1");
    source.SetTime(CTime(1000));
    source.AddPoint(DexPosition3D(1, 2, 3));
    source.AddTriangle(DexTriangle());
    auto line = Breakline("ABC", DexBreakline::KindHole);
    line->SetAreaDrawProperties(std::make_unique<DexDrawAreaProperties>());
    source.AddBreakline(line);
    source.SetDrawLineProperties(std::make_unique<DexDrawLineProperties>());

    // An invented address that the test merely compares. It shows that the copy leaves the
    // target's own layer in place.
    auto* ownLayer = reinterpret_cast<DexLayer*>(0x10);
    DexSurface shared;
    shared.SetLayer(ownLayer);
    // This point must be gone after the copy, which replaces the contents instead of adding to
    // them.
    shared.AddPoint(DexPosition3D(9, 9, 9));
    shared.CopyFrom(source, nullptr);
    EXPECT_EQ(shared.GetName(), CJovStringW(u"S"));
    EXPECT_EQ(shared.GetId(), CJovStringW(u"s1"));
    EXPECT_EQ(shared.GetTime(), CTime(1000));
    EXPECT_EQ(shared.GetPointCount(), 1);
    EXPECT_EQ(shared.GetPoint(0).Z, 3);
    EXPECT_EQ(shared.GetTriangleCount(), 1);
    // Without a cloner both surfaces hold the same breakline object, so changing it through one
    // shows in the other. The drawing properties of the surface are duplicated even then.
    EXPECT_EQ(shared.GetBreakline(0), line);
    EXPECT_EQ(shared.GetLayer(), ownLayer);
    ASSERT_NE(shared.GetDrawLineProperties(), nullptr);
    EXPECT_NE(shared.GetDrawLineProperties(), source.GetDrawLineProperties());

    jov::ie::test::TestCloner cloner;
    DexSurface copied;
    copied.CopyFrom(source, &cloner.Get());
    const auto copy = copied.GetBreakline(0);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, line);
    EXPECT_EQ(copy->GetKind(), DexBreakline::KindHole);
    EXPECT_EQ(copy->GetSurfaceName(), CJovStringW(u"Ground"));
    // The cloned breakline keeps its kind, surface name and vertices, but not the area drawing
    // properties set on the original.
    EXPECT_EQ(copy->GetAreaDrawProperties(), nullptr);
    EXPECT_EQ(copy->GetVertexCount(), 3);
}

TEST(SurfaceTest, EmptyObjectOfABreaklineBelongsToNoSurface)
{
    DexBreakline model(CJovStringW(u"S"), true);
    // The model has a surface name and works by reference, but the empty object made from it takes
    // over neither.
    auto object = CreateEmptyObject(model);
    ASSERT_TRUE(object);
    auto* breakline = dynamic_cast<DexBreakline*>(object.get());
    ASSERT_NE(breakline, nullptr);
    EXPECT_TRUE(breakline->GetSurfaceName().IsEmpty());
    EXPECT_FALSE(breakline->IsReferenceMode());
}

TEST(TriangulateSurfaceTest, ThreePointsMakeOneTriangle)
{
    DexSurface surface;
    surface.AddPoint(DexPosition3D(0, 0, 1));
    surface.AddPoint(DexPosition3D(10, 0, 2));
    surface.AddPoint(DexPosition3D(0, 10, 3));
    ASSERT_TRUE(TriangulateSurface(surface));
    EXPECT_EQ(surface.GetPointCount(), 3);
    ASSERT_EQ(surface.GetTriangleCount(), 1);
    EXPECT_TRUE(surface.GetTriangle(0).Visible);
}

TEST(TriangulateSurfaceTest, DuplicatesAreMergedAndTrianglesIndexTheNewList)
{
    // Two of the five points are equal, leaving the four corners of a square and therefore two
    // triangles.
    DexSurface surface;
    surface.AddPoint(DexPosition3D(0, 0, 1));
    surface.AddPoint(DexPosition3D(10, 0, 2));
    surface.AddPoint(DexPosition3D(10, 0, 2));
    surface.AddPoint(DexPosition3D(0, 10, 3));
    surface.AddPoint(DexPosition3D(10, 10, 4));
    ASSERT_TRUE(TriangulateSurface(surface));
    EXPECT_EQ(surface.GetPointCount(), 4);
    EXPECT_EQ(surface.GetTriangleCount(), 2);
    // The point list shrinks during merging, so indices must refer to the new list; one still
    // pointing at the old list could reach 4.
    for (int t = 0; t < surface.GetTriangleCount(); ++t)
        for (int v : surface.GetTriangle(t).Vertices) {
            EXPECT_GE(v, 0);
            EXPECT_LT(v, 4);
        }
}

TEST(TriangulateSurfaceTest, PointsWithoutPlaneCoordinatesTakeNoPart)
{
    DexSurface surface;
    surface.AddPoint(DexPosition3D(0, 0, 1));
    // A point with DBL_MAX for X and Y has no place in the plane. Triangulation removes it from
    // the list, leaving three of the four points.
    surface.AddPoint(DexPosition3D(DBL_MAX, DBL_MAX, 5));
    surface.AddPoint(DexPosition3D(10, 0, 2));
    surface.AddPoint(DexPosition3D(0, 10, 3));
    ASSERT_TRUE(TriangulateSurface(surface));
    EXPECT_EQ(surface.GetPointCount(), 3);
    EXPECT_EQ(surface.GetTriangleCount(), 1);
}

TEST(TriangulateSurfaceTest, FailuresLeaveTheSurfaceAsItWas)
{
    // An open border.
    DexSurface open;
    AddTriangleCorners(open);
    auto border = boost::make_shared<DexBreakline>(CJovStringW(u"S"), false);
    border->AddVertex(At(0, 0), false);
    border->AddVertex(At(10, 0), false);
    border->AddVertex(At(0, 10), false);
    // Kind 2 closes the line itself, so the open border is made by hand.
    open.AddBreakline(border);
    // The surface's own piece is fetched, since that is the line triangulation will read.
    boost::shared_ptr<DexBreakline> raw = open.GetBreakline(0);
    EXPECT_FALSE(raw->IsClosed());
    DexBreakline borderKind(2, false);
    // Copying attributes brings in kind 2 without closing the line, unlike SetKind. The two
    // assertions after it confirm this state, because the failure expected below depends on it.
    raw->CopyAttributesFrom(borderKind, nullptr);
    ASSERT_EQ(raw->GetKind(), 2);
    ASSERT_FALSE(raw->IsClosed());
    EXPECT_FALSE(TriangulateSurface(open));
    EXPECT_EQ(open.GetPointCount(), 3);
    EXPECT_EQ(open.GetTriangleCount(), 0);

    // A referenced point that is missing.
    DexSurface missing;
    AddTriangleCorners(missing);
    auto byReference = boost::make_shared<DexBreakline>(CJovStringW(u"S"), true);
    DexDesignPoint point;
    point.GetStation().Set(1, 1, 0);
    byReference->AddReference(&point, 0, false);
    // The first reference is good, so it is the missing second one that makes triangulation fail.
    byReference->AddReference(static_cast<DexObject*>(nullptr), 0, false);
    missing.AddBreakline(byReference);
    EXPECT_FALSE(TriangulateSurface(missing));
    EXPECT_EQ(missing.GetTriangleCount(), 0);

    // Collinear points give no triangle.
    DexSurface line;
    // The points (0, 0), (1, 1) and (2, 2) enclose no area. The result is a failure, and the
    // points remain.
    for (int i = 0; i < 3; ++i)
        line.AddPoint(DexPosition3D(i, i, 0));
    EXPECT_FALSE(TriangulateSurface(line));
    EXPECT_EQ(line.GetPointCount(), 3);
}

TEST(TriangulateSurfaceTest, EmptySurfaceContoursAndShortLines)
{
    DexSurface empty;
    // A surface with nothing in it counts as success, unlike points that yield no triangle.
    EXPECT_TRUE(TriangulateSurface(empty));
    EXPECT_EQ(empty.GetPointCount(), 0);

    DexSurface surface;
    AddTriangleCorners(surface);
    // The contour and the single-vertex line both lie outside the triangle, so if either took part
    // the count would rise above three points. They are passed over without making the call fail.
    auto contour = boost::make_shared<DexBreakline>(CJovStringW(u"S"), false);
    contour->SetKind(DexBreakline::KindContour);
    contour->AddVertex(At(20, 20), false);
    contour->AddVertex(At(30, 20), false);
    surface.AddBreakline(contour);
    auto single = boost::make_shared<DexBreakline>(CJovStringW(u"S"), false);
    single->AddVertex(At(40, 40), false);
    surface.AddBreakline(single);
    ASSERT_TRUE(TriangulateSurface(surface));
    EXPECT_EQ(surface.GetPointCount(), 3);
    EXPECT_EQ(surface.GetTriangleCount(), 1);
}

// Adds up signed areas, half the cross product of two sides. Corners (0, 0), (10, 0), (0, 10) give
// 50, and the opposite order gives -50, so a clockwise triangle would lower the sum. Visible is
// not looked at: triangles cut away by a hole or border must be gone from the list, not just
// hidden. Vertex indices must be valid.
double TriangulatedArea(const DexSurface& surface)
{
    double area = 0;
    for (int t = 0; t < surface.GetTriangleCount(); ++t) {
        const auto& v = surface.GetTriangle(t).Vertices;
        const DexPosition3D& a = surface.GetPoint(v[0]);
        const DexPosition3D& b = surface.GetPoint(v[1]);
        const DexPosition3D& c = surface.GetPoint(v[2]);
        area += 0.5 * ((b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X));
    }
    return area;
}

// A hole removes its inside and a border keeps only its inside, whichever
// way round their vertices are given.
TEST(TriangulateSurfaceTest, HolesAndBordersInEitherVertexOrder)
{
    const std::vector<std::pair<double, double>> polygon = {{30, 30}, {70, 32}, {48, 70}, {20, 60}};
    // Shoelace area of the polygon above.
    double polygonArea = 0;
    // Starting j at the last vertex includes the edge that closes the polygon. The sum is 1252.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        polygonArea += 0.5 * (polygon[j].first * polygon[i].second - polygon[i].first * polygon[j].second);
    // A positive area means the vertices run counterclockwise, so the reversed cases really do
    // test the clockwise order.
    ASSERT_GT(polygonArea, 0);
    for (const int kind : {DexBreakline::KindHole, DexBreakline::KindBorder}) {
        for (const bool reversed : {false, true}) {
            DexSurface surface;
            // The corners of a 100 by 100 square, plus a middle point that lies inside the polygon
            // and so has to disappear with the hole.
            for (const auto& p : {DexPosition3D(0, 0, 0), DexPosition3D(100, 0, 0), DexPosition3D(100, 100, 0),
                                  DexPosition3D(0, 100, 0), DexPosition3D(50, 50, 5)})
                surface.AddPoint(p);
            auto line = boost::make_shared<DexBreakline>(CJovStringW(u"Ground"), false);
            line->SetKind(kind);
            for (std::size_t k = 0; k < polygon.size(); ++k) {
                // When reversed, k = 0 takes the last vertex and k = 3 the first.
                const auto& p = polygon[reversed ? polygon.size() - 1 - k : k];
                line->AddVertex(At(p.first, p.second, 1), false);
            }
            surface.AddBreakline(line);
            ASSERT_TRUE(TriangulateSurface(surface)) << kind << (reversed ? " reversed" : "");
            // A hole leaves 10000 - 1252 = 8748 of the square, and a border leaves the 1252 inside
            // it.
            const double expected = kind == DexBreakline::KindHole ? 10000 - polygonArea : polygonArea;
            EXPECT_NEAR(TriangulatedArea(surface), expected, 1e-9) << kind << (reversed ? " reversed" : "");
        }
    }
}

} // namespace
