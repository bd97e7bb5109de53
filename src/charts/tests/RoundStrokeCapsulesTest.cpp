/*
 * Checks the column spans that RoundStrokeCapsules reports for a single straight segment against
 * spans found by plain numeric search. Each case builds a two-point path, and one Sweep then
 * visits a sorted list of columns from left to right. For the same columns SearchColumn works out
 * the expected span from DistanceToSegment alone, so the two results share the ColumnSpan type but
 * no geometry.
 */
#include "charts/RoundStrokeCapsules.h"

#include <gtest/gtest.h>

#include <QPainterPath>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace hl::charts::testing {
namespace {

double DistanceToSegment(const QPointF& point, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double length2 = d.x() * d.x() + d.y() * d.y();
    double t = 0.0;
    // A segment of no length keeps t at 0, which measures to a and avoids dividing by zero.
    if (length2 > 0.0) {
        // Clamping makes points beyond an end measure to that end, which is what gives the pen its
        // round caps.
        t = std::clamp(((point.x() - a.x()) * d.x() + (point.y() - a.y()) * d.y()) / length2, 0.0, 1.0);
    }
    const QPointF nearest = a + t * d;
    return std::hypot(point.x() - nearest.x(), point.y() - nearest.y());
}

// What a round pen covers of the column at x, found by searching along it:
// the distance to the segment is convex along a column, so the covered part
// is one span around its nearest point.
std::optional<ColumnSpan> SearchColumn(const QPointF& a, const QPointF& b, double radius, double x)
{
    const auto distance = [&](double y) { return DistanceToSegment(QPointF(x, y), a, b); };
    // Covered points lie at most one radius above or below the segment, so both bounds start
    // outside the pen. A level line at y = 40 with radius 1 is searched from 38 to 42 and gives
    // the span 39 to 41.
    double low = std::min(a.y(), b.y()) - 2.0 * radius;
    double high = std::max(a.y(), b.y()) + 2.0 * radius;
    // Each round drops the third that cannot hold the only minimum, so 200 rounds shrink the range
    // to the precision of a double.
    for (int i = 0; i < 200; ++i) {
        const double third = (high - low) / 3.0;
        if (distance(low + third) < distance(high - third)) {
            high -= third;
        } else {
            low += third;
        }
    }
    const double nearest = (low + high) / 2.0;
    if (distance(nearest) > radius) {
        return std::nullopt;
    }
    // Bisects in either direction: inside stays covered and outside stays uncovered, so the result
    // is a covered point at the edge.
    const auto edge = [&](double inside, double outside) {
        for (int i = 0; i < 200; ++i) {
            const double middle = (inside + outside) / 2.0;
            (distance(middle) <= radius ? inside : outside) = middle;
        }
        return inside;
    };
    return ColumnSpan{edge(nearest, std::min(a.y(), b.y()) - 2.0 * radius),
        edge(nearest, std::max(a.y(), b.y()) + 2.0 * radius)};
}

struct CapsuleCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    QPointF a;
    QPointF b;
    double width = 2.0;
};

class CapsuleCrossSectionTest : public ::testing::TestWithParam<CapsuleCase> {};

// Every column across the capsule and just beyond it, at the ends of its
// segment and of its caps too.
TEST_P(CapsuleCrossSectionTest, SpansAreWhatThePenCoversOfEachColumn)
{
    const CapsuleCase& param = GetParam();
    const double radius = param.width / 2.0;
    QPainterPath line;
    line.moveTo(param.a);
    line.lineTo(param.b);
    const std::optional<RoundStrokeCapsules> capsules =
        RoundStrokeCapsules::Make(line, param.width, -1000.0, 1000.0);
    ASSERT_TRUE(capsules);
    const double left = std::min(param.a.x(), param.b.x());
    const double right = std::max(param.a.x(), param.b.x());
    std::vector<double> xs;
    for (double x = left - radius - 1.0; x <= right + radius + 1.0; x += 0.125) {
        xs.push_back(x);
    }
    // The neighbouring doubles test both sides of each place where a cap begins or ends. Upright
    // segments have left equal to right, so their columns occur repeatedly.
    for (const double end : {left, right}) {
        for (const double x : {end - radius, end, end + radius}) {
            xs.push_back(x);
            xs.push_back(std::nextafter(x, -std::numeric_limits<double>::infinity()));
            xs.push_back(std::nextafter(x, std::numeric_limits<double>::infinity()));
        }
    }
    // The columns at the ends were appended after the grid; unsorted, they would send the sweep
    // backwards.
    std::sort(xs.begin(), xs.end());
    RoundStrokeCapsules::Sweep sweep(*capsules, -std::numeric_limits<double>::infinity());
    std::vector<ColumnSpan> spans;
    for (const double x : xs) {
        SCOPED_TRACE(x);
        sweep.GetSpansAt(x, spans);
        const std::optional<ColumnSpan> expected = SearchColumn(param.a, param.b, radius, x);
        // On the very rim a column may meet a cap in one point or miss it.
        const bool onRim = !expected || expected->high - expected->low < 1e-6;
        // Columns clear of the capsule pass here with no spans. The limit is loose because a cap
        // opens steeply: with radius 1, one double inside the rim at x = 9 the span is already
        // about 1.2e-7 high.
        if (onRim && spans.size() <= 1 && (spans.empty() || spans[0].high - spans[0].low < 1e-4)) {
            continue;
        }
        ASSERT_TRUE(expected);
        ASSERT_EQ(spans.size(), 1u);
        EXPECT_NEAR(spans[0].low, expected->low, 1e-6);
        EXPECT_NEAR(spans[0].high, expected->high, 1e-6);
    }
}

// The cases run in both directions, and include a segment 0.75 long under a pen 4 wide, whose caps
// overlap, and upright ones that are all cap to either side.
INSTANTIATE_TEST_SUITE_P(Segments, CapsuleCrossSectionTest,
    ::testing::Values(CapsuleCase {"level", {10.0, 40.0}, {30.5, 40.0}, 2.0},
        CapsuleCase {"level_right_to_left", {30.5, 12.25}, {10.0, 12.25}, 3.0},
        CapsuleCase {"level_narrower_than_its_pen", {10.0, 40.0}, {10.75, 40.0}, 4.0},
        CapsuleCase {"upright_down", {20.0, 5.0}, {20.0, 47.5}, 2.0},
        CapsuleCase {"upright_up", {20.25, 47.5}, {20.25, 5.0}, 5.0},
        CapsuleCase {"slanted_down", {10.0, 10.0}, {40.0, 25.0}, 2.0},
        CapsuleCase {"slanted_up_steep", {10.0, 60.0}, {11.5, 10.0}, 3.0},
        CapsuleCase {"slanted_shallow", {0.0, 30.0}, {50.0, 30.5}, 2.0}),
    [](const ::testing::TestParamInfo<CapsuleCase>& info) { return info.param.name; });

} // namespace
} // namespace hl::charts::testing
