/*
 * Tests Region: building it from rings, uniting, intersecting and subtracting areas, copying, and
 * checking paths against it. Square supplies open rings and SquareRegion turns them into regions,
 * so the expected areas can be worked out by hand. Rings that bound no valid area must give
 * nothing or change nothing, and set operations must leave their operands alone.
 */
#include "geometry/Region.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using hl::geometry::Point;
using hl::geometry::Rectangle;
using hl::geometry::Region;

namespace {

// Counter-clockwise and open, as drawings and locations hold them.
std::vector<Point> Square(double x0, double y0, double size)
{
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

Region SquareRegion(double x0, double y0, double size)
{
    const std::optional<Region> region = Region::FromRing(Square(x0, y0, size));
    // ASSERT macros work only in functions returning void, so a failed build is recorded here and
    // the caller gets an empty region.
    EXPECT_TRUE(region.has_value());
    return region.value_or(Region());
}

} // namespace

TEST(Region, RingsAreCorrectedIntoAreas)
{
    const std::optional<Region> square = Region::FromRing(Square(0, 0, 10));
    ASSERT_TRUE(square.has_value());
    EXPECT_FALSE(square->IsEmpty());
    // Closed and turned clockwise: the area counts positive.
    EXPECT_DOUBLE_EQ(square->GetArea(), 100.0);
    ASSERT_EQ(square->GetPolygonCount(), 1u);
    const std::vector<Point>& outer = square->GetOuterRing(0);
    // Four corners plus the first one repeated to close the ring.
    ASSERT_EQ(outer.size(), 5u);
    EXPECT_EQ(outer.front(), outer.back());
    EXPECT_DOUBLE_EQ(square->GetPolygonArea(0), 100.0);

    const Rectangle bounds = square->GetBounds();
    EXPECT_EQ(bounds.GetMin(), Point(0, 0));
    EXPECT_EQ(bounds.GetMax(), Point(10, 10));
}

TEST(Region, RingsThatBoundNoValidAreaGiveNone)
{
    const struct {
        const char* name;
        std::vector<Point> ring;
    } cases[] = {
        {"crossing itself", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}},
        {"all on one line", {{0, 0}, {5, 0}, {10, 0}}},
        {"two points", {{0, 0}, {5, 5}}},
        {"no point", {}},
    };
    // In the first ring the edges (0, 0)-(10, 10) and (10, 0)-(0, 10) cross at (5, 5); the others
    // enclose no area at all.
    for (const auto& c : cases) {
        EXPECT_FALSE(Region::FromRing(c.ring).has_value()) << c.name;
    }
}

TEST(Region, EmptyRegionHasNothing)
{
    const Region empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetArea(), 0.0);
    EXPECT_EQ(empty.GetPolygonCount(), 0u);
    // With no polygons even index 0 is out of range, and it must throw rather than read past the
    // end.
    EXPECT_THROW(empty.GetOuterRing(0), std::out_of_range);
    EXPECT_THROW(empty.GetPolygonArea(0), std::out_of_range);
    EXPECT_FALSE(empty.Meets({{0, 0}, {1, 1}}));
    EXPECT_TRUE(empty.Intersection(SquareRegion(0, 0, 1)).IsEmpty());
    EXPECT_TRUE(SquareRegion(0, 0, 1).Intersection(empty).IsEmpty());
    // Subtracting nothing leaves the whole square, whereas intersecting with nothing, in either
    // order, leaves none of it.
    EXPECT_DOUBLE_EQ(SquareRegion(0, 0, 1).Difference(empty).GetArea(), 1.0);
}

TEST(Region, AddedRingsUniteAndInvalidOnesAddNothing)
{
    Region region;
    // Adding to an empty region works like building from the ring.
    region.AddRing(Square(0, 0, 10));
    EXPECT_DOUBLE_EQ(region.GetArea(), 100.0);
    region.AddRing(Square(5, 0, 10)); // half over the first
    // 100 + 100 less the shared 5 x 10 strip makes 150, in a single merged polygon.
    EXPECT_DOUBLE_EQ(region.GetArea(), 150.0);
    EXPECT_EQ(region.GetPolygonCount(), 1u);
    // This ring crosses itself, so it is dropped without an error and the area stays at 150.
    region.AddRing({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    EXPECT_DOUBLE_EQ(region.GetArea(), 150.0);
    region.AddRing(Square(100, 100, 1)); // apart: a polygon of its own
    ASSERT_EQ(region.GetPolygonCount(), 2u);
    EXPECT_DOUBLE_EQ(region.GetArea(), 151.0);
    // Only the sum is checked, so the test does not depend on the order of the two polygons.
    EXPECT_DOUBLE_EQ(region.GetPolygonArea(0) + region.GetPolygonArea(1), 151.0);
}

TEST(Region, IntersectionAndDifferenceSplitTheArea)
{
    const Region a = SquareRegion(0, 0, 10);
    const Region b = SquareRegion(5, 5, 10);
    const Region inside = a.Intersection(b);
    const Region outside = a.Difference(b);
    // The squares share 5..10 on both axes, which is 25; each keeps 100 - 25 = 75 outside the
    // other.
    EXPECT_DOUBLE_EQ(inside.GetArea(), 25.0);
    EXPECT_DOUBLE_EQ(outside.GetArea(), 75.0);
    EXPECT_DOUBLE_EQ(b.Difference(a).GetArea(), 75.0);
    EXPECT_EQ(inside.GetBounds().GetMin(), Point(5, 5));
    EXPECT_EQ(inside.GetBounds().GetMax(), Point(10, 10));
    // The operands stay as they were.
    EXPECT_DOUBLE_EQ(a.GetArea(), 100.0);
    EXPECT_DOUBLE_EQ(b.GetArea(), 100.0);

    EXPECT_TRUE(a.Intersection(SquareRegion(20, 20, 1)).IsEmpty());
    // The square from -1 to 11 covers a completely, so nothing is left.
    EXPECT_TRUE(a.Difference(SquareRegion(-1, -1, 12)).IsEmpty());

    // A hole cut out of the middle leaves one polygon around it.
    const Region ring = SquareRegion(0, 0, 10).Difference(SquareRegion(4, 4, 2));
    ASSERT_EQ(ring.GetPolygonCount(), 1u);
    // The full 100 less the 2 x 2 hole; a polygon's area leaves out its holes.
    EXPECT_DOUBLE_EQ(ring.GetPolygonArea(0), 96.0);
    // The outer ring has the square's five points only, as the hole's points are not part of it.
    EXPECT_EQ(ring.GetOuterRing(0).size(), 5u);
}

TEST(Region, CopiesAreIndependent)
{
    Region original = SquareRegion(0, 0, 10);
    Region copy = original;
    Region assigned;
    assigned = original;
    // The added square touches the first along x = 10 without overlapping, so the original grows
    // to 200. Both copies must keep 100, which they would not if they shared its polygons.
    original.AddRing(Square(10, 0, 10));
    EXPECT_DOUBLE_EQ(original.GetArea(), 200.0);
    EXPECT_DOUBLE_EQ(copy.GetArea(), 100.0);
    EXPECT_DOUBLE_EQ(assigned.GetArea(), 100.0);
    assigned = Region();
    EXPECT_TRUE(assigned.IsEmpty());
    // copy is not read again after the move; only the new owner is checked.
    Region moved = std::move(copy);
    EXPECT_DOUBLE_EQ(moved.GetArea(), 100.0);
}

TEST(Region, PathsMeetARegionInsideOrOnItsBoundary)
{
    const Region square = SquareRegion(0, 0, 10);
    const struct {
        const char* name;
        std::vector<Point> path;
        bool expected;
    } cases[] = {
        {"crossing", {{-5, 5}, {15, 5}}, true},
        {"wholly inside", {{2, 2}, {3, 3}}, true},
        {"touching the boundary", {{10, 20}, {10, 10}}, true},
        {"beside", {{11, 0}, {11, 10}}, false},
        {"passing a corner", {{-1, 11}, {11, 23}}, false},
    };
    // A path wholly inside crosses no boundary but still meets the region, and ending on the
    // corner (10, 10) is enough. The last path follows y = x + 12, so at x = 0 it is at 12, above
    // the corner (0, 10).
    for (const auto& c : cases) {
        EXPECT_EQ(square.Meets(c.path), c.expected) << c.name;
    }
}

TEST(Region, PathBoundsAndNoPathOverlapsNothing)
{
    // Each axis is taken separately: x runs from -2 to 3 and y from -1 to 4, so neither corner has
    // to be a point of the path.
    const Rectangle bounds = Region::GetPathBounds({{3, -1}, {-2, 4}, {1, 1}});
    EXPECT_EQ(bounds.GetMin(), Point(-2, -1));
    EXPECT_EQ(bounds.GetMax(), Point(3, 4));

    const Rectangle none = Region::GetPathBounds({});
    EXPECT_FALSE(none.Overlaps(SquareRegion(0, 0, 10).GetBounds()));
    // The bounds of no path have their minimum above their maximum, so even a box of 1e300 each
    // way does not overlap them. Sorted corners would make this check fail.
    EXPECT_FALSE(none.Overlaps(Rectangle(-1e300, -1e300, 1e300, 1e300, true)));
}
