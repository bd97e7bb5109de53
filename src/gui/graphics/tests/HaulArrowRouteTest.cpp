// A route gives back the very points it was given, to the last bit, held in
// turns or whole, and after a copy; it compares with points as they compare.

#include "gui/graphics/HaulArrowRoute.h"

#include <QPointF>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using hl::gui::HaulArrowRoute;

// Compares the bytes of both coordinates, because the == of QPointF allows for rounding, takes
// -0.0 and 0.0 as equal, and never finds a NaN equal to itself.
bool IsSameBits(const QPointF& a, const QPointF& b)
{
    // The coordinates are copied to locals because x() and y() return values, and memcmp needs
    // addresses.
    const double x = a.x();
    const double y = a.y();
    const double u = b.x();
    const double v = b.y();
    return std::memcmp(&x, &u, sizeof x) == 0 && std::memcmp(&y, &v, sizeof y) == 0;
}

void ExpectSamePoints(const HaulArrowRoute& route, const std::vector<QPointF>& points)
{
    // A wrong size ends this helper before the loop could index past the end. It does not end the
    // calling test, which goes on with its next check.
    ASSERT_EQ(route.size(), points.size());
    EXPECT_EQ(route.empty(), points.empty());
    const std::vector<QPointF> back = route.ToVector();
    ASSERT_EQ(back.size(), points.size());
    for (std::size_t index = 0; index < points.size(); ++index) {
        EXPECT_TRUE(IsSameBits(route[index], points[index])) << "point " << index;
        EXPECT_TRUE(IsSameBits(back[index], points[index])) << "point " << index;
    }
    // front() and back() are asked only of a route with points, as an empty one has neither.
    if (!points.empty()) {
        EXPECT_TRUE(IsSameBits(route.front(), points.front()));
        EXPECT_TRUE(IsSameBits(route.back(), points.back()));
    }
}

const double NaN = std::numeric_limits<double>::quiet_NaN();

const struct {
    const char* what;
    std::vector<QPointF> points;
    // The expected way of holding. Rows with false have legs that alternate between the axes, each
    // keeping one coordinate to the bit, with at most four legs. Five alternating legs, a slanted
    // leg, two legs in a row along one axis, or a fixed coordinate whose bits differ, as -0.0 and
    // 0.0 do, give true.
    bool whole;
} Routes[] = {
    {"none", {}, false},
    {"one point", {{3.25, -7.5}}, false},
    {"up, across and down", {{143.64705882352945, 280.6}, {143.64705882352945, 40.2}, {731.1, 40.2}, {731.1, 266.6}},
        false},
    {"turn before a short drop",
        {{500.125, 300.0}, {490.125, 300.0}, {490.125, 120.5}, {503.75, 120.5}, {503.75, 310.0}}, false},
    {"level through an end", {{10.0, 5.0}, {10.0, 5.0}, {90.0, 5.0}, {90.0, 70.0}}, false},
    {"across first", {{0.0, 0.0}, {50.0, 0.0}, {50.0, 40.0}}, false},
    {"a zero turning to the other sign", {{-0.0, 10.0}, {-0.0, 0.0}, {0.0, 0.0}, {0.0, 20.0}}, false},
    {"a zero of the other sign off the axis", {{-0.0, 10.0}, {0.0, 0.0}, {5.0, 0.0}}, true},
    {"not a number", {{NaN, 1.0}, {NaN, 2.0}, {4.0, 2.0}}, false},
    {"slanted leg", {{0.0, 0.0}, {0.0, 10.0}, {20.0, 30.0}, {20.0, 40.0}}, true},
    {"two legs along one axis", {{0.0, 0.0}, {0.0, 10.0}, {0.0, 20.0}, {5.0, 20.0}}, true},
    {"more legs than turns", {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}}, true},
    {"a step of the last bit off the axis",
        {{1.0, 1.0}, {std::nextafter(1.0, 2.0), 5.0}, {7.0, 5.0}, {7.0, 8.0}}, true},
};

TEST(HaulArrowRouteTest, GivesBackThePointsItWasGivenHeldInTurnsOrWhole)
{
    for (const auto& entry : Routes) {
        SCOPED_TRACE(entry.what);
        const HaulArrowRoute route(entry.points);
        EXPECT_EQ(route.IsHeldWhole(), entry.whole);
        ExpectSamePoints(route, entry.points);
        const HaulArrowRoute copied(route);
        ExpectSamePoints(copied, entry.points);
        // The target already holds another route, so the assignment has to replace points and not
        // just fill an empty route.
        HaulArrowRoute assigned(std::vector<QPointF> {{9.0, 9.0}, {9.0, 1.0}});
        assigned = route;
        ExpectSamePoints(assigned, entry.points);
        HaulArrowRoute moved(std::move(assigned));
        ExpectSamePoints(moved, entry.points);
    }
}

TEST(HaulArrowRouteTest, ComparesWithPointsAsPointsCompare)
{
    const std::vector<QPointF> points {{143.6, 280.6}, {143.6, 40.2}, {731.1, 40.2}, {731.1, 266.6}};
    const HaulArrowRoute route(points);
    EXPECT_TRUE(route == points);
    std::vector<QPointF> moved = points;
    // Moving x from 731.1 to 731.2 is far beyond the tolerance of the points' comparison.
    moved[2].setX(731.2);
    EXPECT_FALSE(route == moved);
    moved = points;
    moved.pop_back();
    EXPECT_FALSE(route == moved);
    // The operands are swapped here to cover a vector on the left.
    EXPECT_FALSE(moved == route);
    // The points' comparison allows for rounding.
    moved = points;
    // The next double above 40.2 has other bits, so IsSameBits would tell the two apart while ==
    // does not.
    moved[1].setY(std::nextafter(40.2, 41.0));
    EXPECT_TRUE(route == moved);
    EXPECT_TRUE(HaulArrowRoute() == std::vector<QPointF>());
}

} // namespace
