/*
 * Tests Point and Rectangle: tolerant equality, arithmetic, angles, stream output, and how
 * rectangles treat corner order, intersection and overlap. Most later checks compare points with
 * the tolerant operator== that the first test pins down, so loosening it would weaken them as
 * well.
 */
#include "geometry/Point.h"
#include "geometry/Rectangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

using hl::geometry::Point;
using hl::geometry::Rectangle;

TEST(Point, EqualityUsesRelativeAndAbsoluteTolerance)
{
    EXPECT_EQ(Point(1, 2), Point(1 + 1e-12, 2));
    // 100 in 1e12 is a relative difference of 1e-10.
    EXPECT_EQ(Point(1e12, 0), Point(1e12 + 100, 0)); // relative tolerance
    EXPECT_NE(Point(0, 0), Point(1e-8, 0));          // absolute tolerance is 1e-9
    EXPECT_NE(Point(0, 0), Point(0, 1e-8));
    // NaN equals nothing, itself included, so a point holding one differs even from its own copy.
    EXPECT_NE(Point(std::nan(""), 0), Point(std::nan(""), 0));
    // EXPECT_EQ would call operator==; this form tests operator!= itself.
    EXPECT_FALSE(Point(0, 0) != Point(1e-10, -1e-10));
}

TEST(Point, ConstructionAndPairs)
{
    const Point fromPair(std::make_pair(3.5, -4.0));
    EXPECT_DOUBLE_EQ(fromPair.x, 3.5);
    EXPECT_DOUBLE_EQ(fromPair.y, -4.0);
    EXPECT_EQ(fromPair.ToPair(), std::make_pair(3.5, -4.0));
    EXPECT_DOUBLE_EQ(Point().x, 0.0);
    EXPECT_DOUBLE_EQ(Point().y, 0.0);
}

TEST(Point, ArithmeticAndAngles)
{
    Point p(1, 2);
    p += Point(2, 3);
    EXPECT_EQ(p, Point(3, 5));
    p -= Point(1, 1);
    EXPECT_EQ(p, Point(2, 4));
    p *= 1.5;
    EXPECT_EQ(p, Point(3, 6));
    p /= 3;
    EXPECT_EQ(p, Point(1, 2));

    // Angles are in radians from the positive x axis: (1, 5) lies straight above (1, 1), hence pi
    // / 2.
    EXPECT_DOUBLE_EQ(Point(1, 1).GetAngleTo(Point(1, 5)), std::numbers::pi / 2);
    // Straight left gives +pi, not -pi.
    EXPECT_DOUBLE_EQ(Point(0, 0).GetAngleTo(Point(-1, 0)), std::numbers::pi);
    EXPECT_EQ(Point::FromPolar(2, std::numbers::pi / 2), Point(0, 2));
    EXPECT_DOUBLE_EQ(Distance(Point(1, 1), Point(4, 5)), 5.0);
}

TEST(Point, StreamsInTheStreamsNumberFormat)
{
    std::ostringstream text;
    text << Point(1.5, -2);
    EXPECT_EQ(text.str(), "(1.5, -2)");

    std::ostringstream fixed;
    fixed.precision(2);
    // Precision and format are set once on the stream and must hold for both coordinates.
    fixed << std::fixed << Point(1, 2.345);
    EXPECT_EQ(fixed.str(), "(1.00, 2.35)");
}

TEST(Rectangle, NormalizesOnlyWhenAsked)
{
    const Rectangle raw(Point(3, 4), Point(1, 2), false);
    EXPECT_EQ(raw.GetMin(), Point(3, 4));
    EXPECT_EQ(raw.GetMax(), Point(1, 2));

    const Rectangle normalized = raw.Normalized();
    EXPECT_EQ(normalized.GetMin(), Point(1, 2));
    EXPECT_EQ(normalized.GetMax(), Point(3, 4));

    // Each axis is sorted on its own: y 4 and 2 change places while x 1 and 3 stay.
    const Rectangle crossed(1, 4, 3, 2, true); // only y out of order
    EXPECT_EQ(crossed.GetMin(), Point(1, 2));
    EXPECT_EQ(crossed.GetMax(), Point(3, 4));

    EXPECT_EQ(Rectangle().GetMin(), Point(0, 0));
    EXPECT_EQ(Rectangle().GetMax(), Point(0, 0));
}

TEST(Rectangle, IntersectOfDisjointRectanglesSpansTheGap)
{
    // The larger minimum is (2, 2) and the smaller maximum (1, 1), yet the result comes back
    // sorted. It therefore does not show that the inputs were apart; Overlaps answers that.
    const Rectangle gap = Rectangle(0, 0, 1, 1, true).Intersect(Rectangle(2, 2, 3, 3, true));
    EXPECT_EQ(gap.GetMin(), Point(1, 1));
    EXPECT_EQ(gap.GetMax(), Point(2, 2));

    // Here the larger minimum is (2, 0) and the smaller maximum (4, 3), already in order.
    const Rectangle overlap = Rectangle(0, 0, 4, 4, true).Intersect(Rectangle(2, -1, 6, 3, true));
    EXPECT_EQ(overlap.GetMin(), Point(2, 0));
    EXPECT_EQ(overlap.GetMax(), Point(4, 3));
}

TEST(Rectangle, OverlapsWhenSharingAPointTouchingIncluded)
{
    const Rectangle box(0, 0, 2, 2, true);
    const struct {
        const char* name;
        Rectangle other;
        bool expected;
    } cases[] = {
        {"overlapping", Rectangle(1, 1, 3, 3, true), true},
        {"inside", Rectangle(0.5, 0.5, 1, 1, true), true},
        {"touching an edge", Rectangle(2, 0, 3, 2, true), true},
        {"touching a corner", Rectangle(-1, -1, 0, 0, true), true},
        {"apart in x", Rectangle(2.5, 0, 3, 2, true), false},
        {"apart in y only", Rectangle(0, -3, 2, -0.5, true), false},
        {"corners taken as held", Rectangle(Point(1.5, 1.5), Point(2.5, -0.5), false), false},
    };
    // The last case, if sorted, would span y from -0.5 to 1.5 and overlap the box. Taken as held,
    // its maximum y of -0.5 lies below the box, so the answer is no.
    for (const auto& c : cases) {
        EXPECT_EQ(box.Overlaps(c.other), c.expected) << c.name;
        // Overlap must not depend on which rectangle is asked.
        EXPECT_EQ(c.other.Overlaps(box), c.expected) << c.name;
    }
}
