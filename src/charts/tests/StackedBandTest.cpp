/*
 * Checks MakeStackedBand, which makes the area between a top line and the outline beneath it,
 * against Qt's general path subtraction. Cases are given as corner points: Line turns them into
 * paths and Figure closes the top down to 0, so that taking the outline away leaves the expected
 * region. Regions are compared point by point, as two paths can fill the same area with different
 * elements. The other tests count a band's figures and cover the shapes for which no band is
 * returned.
 */
#include "charts/StackedBand.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <vector>

namespace hl::charts {
namespace {

// Needs at least one point, which starts the path. The path is left open: filling, contains() and
// the subtraction close it with a straight edge from the last point to the first.
QPainterPath Line(const std::vector<QPointF>& points)
{
    QPainterPath path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        path.lineTo(points[i]);
    }
    return path;
}

// The figure under a top line, closed down to 0, as the series makes it.
QPainterPath Figure(const QPainterPath& top)
{
    QPainterPath area = top;
    const QPointF first = top.elementAt(0);
    const QPointF last = top.elementAt(top.elementCount() - 1);
    // Corners are added from the last end back to the first, and only where an end is not at 0
    // already: a top from (0.5, 2) to (11, 4) gains (11, 0), then (0.5, 0).
    if (last.y() != 0.0) {
        area.lineTo(last.x(), 0.0);
    }
    if (first.y() != 0.0) {
        area.lineTo(first.x(), 0.0);
    }
    return area;
}

// Both regions hold the same points of a grid placed off every vertex.
void ExpectSameRegion(const QPainterPath& expected, const QPainterPath& actual)
{
    // The grid reaches beyond the corners of the cases, which lie within x 0 to 11 and y 0 to 6,
    // so that area filled outside them is noticed too.
    for (double x = -0.37; x < 12.0; x += 0.173) {
        for (double y = -1.13; y < 9.0; y += 0.117) {
            EXPECT_EQ(expected.contains(QPointF(x, y)), actual.contains(QPointF(x, y))) << "at " << x << ", " << y;
        }
    }
}

struct BandCase {
    const char* name;
    std::vector<QPointF> top;
    std::vector<QPointF> outline;
};

TEST(StackedBandTest, ABandIsTheFigureMinusTheOutlineBelowIt)
{
    const BandCase cases[] = {
        {"steps on the same stations",
            {{1, 0}, {1, 3}, {4, 3}, {4, 5}, {7, 5}, {7, 0}, {10, 0}},
            {{0, 0}, {1, 0}, {1, 2}, {4, 2}, {4, 1}, {7, 1}, {7, 0}, {10, 0}}},
        {"top wider than the outline",
            {{0.5, 2}, {3, 2}, {3, 4}, {11, 4}},
            {{0, 0}, {2, 0}, {2, 1}, {6, 1}, {6, 0}}},
        {"outline running past both ends",
            {{2, 3}, {5, 6}, {8, 3}},
            {{0, 0}, {1, 2}, {9, 2}, {10, 0}}},
        {"top on the outline over a stretch",
            {{1, 0}, {1, 2}, {5, 2}, {5, 4}, {8, 4}, {8, 0}},
            {{0, 0}, {1, 0}, {1, 2}, {8, 2}, {8, 0}}},
        {"outline after the top",
            {{1, 1}, {3, 1}},
            {{0, 0}, {5, 0}, {5, 3}, {9, 3}, {9, 0}}},
        {"top on the outline but in two places",
            {{0, 0}, {1, 0}, {1, 2}, {3, 2}, {3, 3}, {4, 3}, {4, 2}, {6, 2}, {6, 5}, {7, 5}, {7, 0}, {8, 0}, {8, 1},
                {9, 1}, {9, 0}, {11, 0}},
            {{0, 0}, {1, 0}, {1, 2}, {6, 2}, {6, 4}, {7, 4}, {7, 0}, {11, 0}}},
        {"both stepping at once, to other heights",
            {{0, 1}, {2, 1}, {2, 4}, {5, 4}, {5, 1}, {8, 1}, {10, 3}},
            {{0, 0}, {0, 1}, {2, 1}, {2, 2}, {5, 2}, {5, 1}, {8, 1}, {9, 0}, {10, 0}}},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QPainterPath top = Line(c.top);
        const QPainterPath outline = Line(c.outline);
        const std::optional<QPainterPath> band = MakeStackedBand(top, outline);
        ASSERT_TRUE(band.has_value());
        // In the second case the band at x 4 runs from 1 up to 4; at x 8, past the outline's end,
        // it goes down to 0.
        ExpectSameRegion(Figure(top).subtracted(outline), *band);
    }
}

// Where the top lies on the outline the band has no area, and no figure
// runs along it: one figure for each stretch where they lie apart.
TEST(StackedBandTest, ABandHasAFigureForEachStretchWhereTheLinesLieApart)
{
    const QPainterPath outline = Line({{0, 0}, {1, 0}, {1, 2}, {6, 2}, {6, 1}, {10, 1}, {10, 0}});
    // The top leaves the outline twice, at 3 over 2 from x 2 to 3 and at 2 over 1 from x 8 to 9.
    const std::optional<QPainterPath> apart = MakeStackedBand(
        Line({{0, 0}, {1, 0}, {1, 2}, {2, 2}, {2, 3}, {3, 3}, {3, 2}, {6, 2}, {6, 1}, {8, 1}, {8, 2}, {9, 2}, {9, 1},
            {10, 1}, {10, 0}}),
        outline);
    ASSERT_TRUE(apart.has_value());
    EXPECT_EQ(apart->toSubpathPolygons().size(), 2);
    // Equal lines give an empty path rather than nullopt: there is a band, but nothing in it to
    // fill.
    const std::optional<QPainterPath> onIt = MakeStackedBand(outline, outline);
    ASSERT_TRUE(onIt.has_value());
    EXPECT_TRUE(onIt->isEmpty());
}

// Shapes whose difference is not one band between two lines are left to
// the path subtraction.
TEST(StackedBandTest, OtherShapesAreLeftToTheSubtraction)
{
    // In the first case the top is at 1 at x 5, where the outline is at 2; in the last, x goes
    // from 5 back to 4.
    const BandCase cases[] = {
        {"top dipping under the outline", {{0, 3}, {5, 1}, {10, 3}}, {{0, 0}, {1, 2}, {9, 2}, {10, 0}}},
        {"outline ending above 0, closed by a slanted edge", {{0, 3}, {10, 3}}, {{0, 0}, {5, 2}, {10, 2}}},
        {"negative values", {{0, -1}, {10, 2}}, {{0, 0}, {10, 0}}},
        {"x running back", {{0, 1}, {5, 1}, {4, 2}}, {{0, 0}, {10, 0}}},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(MakeStackedBand(Line(c.top), Line(c.outline)).has_value());
    }
    QPainterPath curved;
    curved.moveTo(0, 1);
    // The curve stays above the outline throughout, so it is refused for its curved element, not
    // for where it lies.
    curved.quadTo(5, 4, 10, 1);
    EXPECT_FALSE(MakeStackedBand(curved, Line({{0, 0}, {10, 0}})).has_value());
}

} // namespace
} // namespace hl::charts
