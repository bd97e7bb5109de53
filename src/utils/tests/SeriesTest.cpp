/*
 * Checks Series, a list of points kept sorted by x with a fill rule that supplies y between them,
 * and Stack, which adds one series onto another. Test series are built point by point through Set,
 * then read back whole with GetData or at single places. Lookups tolerate a tiny difference in x,
 * but on one side only: an x just below a point counts as that point, one just above it does not.
 * Misuse is recognized by the text of the failed condition, which ThrownText returns.
 */
#include "ThrownText.h"
#include "utils/Series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using hl::utils::Fill;
using hl::utils::Series;
using Points = std::vector<Series::Point>;

using hl::utils::test::ThrownText;

namespace {

// The points go through Set one at a time, so they may be given in any order. The default rule and
// value are those of a new Series.
Series MakeSeries(const Points& points, Fill fill = Fill::Constant, std::optional<double> fillValue = 0.0)
{
    Series series;
    series.SetFill(fill);
    series.SetFillValue(fillValue);
    for (const auto& [x, y] : points) {
        series.Set(x, y);
    }
    return series;
}

} // namespace

TEST(Series, NewSeriesIsEmptyWithConstantZeroFill)
{
    const Series series;
    EXPECT_TRUE(series.GetData().empty());
    EXPECT_EQ(series.GetFill(), Fill::Constant);
    // The constant rule needs no points, so even an empty series has a value. Linear and Previous
    // have nothing to work from and give none, as does Constant without a fill value.
    EXPECT_EQ(series.GetInterpolatedAt(3.0), 0.0);
    EXPECT_EQ(MakeSeries({}, Fill::Linear).GetInterpolatedAt(3.0), std::nullopt);
    EXPECT_EQ(MakeSeries({}, Fill::Previous).GetInterpolatedAt(3.0), std::nullopt);
    EXPECT_EQ(MakeSeries({}, Fill::Constant, std::nullopt).GetInterpolatedAt(3.0), std::nullopt);
}

TEST(Series, SetComparesOnlyTheFirstPointAtOrAfterX)
{
    Series series = MakeSeries({{5, 1}, {1, 2}, {3, 3}});
    EXPECT_EQ(series.GetData(), (Points{{1, 2}, {3, 3}, {5, 1}}));

    series.Set(3 - 1e-12, 30); // just below: the point found is 3, the same
    series.Set(1, 20);
    EXPECT_EQ(series.GetData(), (Points{{1, 20}, {3, 30}, {5, 1}}));

    // Just above: the point found is the next one, so a second point goes in
    // right after 5.
    series.Set(5 + 1e-12, 50);
    // No point follows 5, so there is nothing to compare the new x with, and it is kept although
    // it differs from 5 by just 1e-12.
    EXPECT_EQ(series.GetData(), (Points{{1, 20}, {3, 30}, {5, 1}, {5 + 1e-12, 50}}));

    series.Set(3 + 1e-3, 4); // clearly different
    EXPECT_EQ(series.GetData().size(), 5u);
    EXPECT_EQ(series.GetData()[2], (Series::Point{3 + 1e-3, 4}));

    // NaN has no place in a sorted list, so it is refused before anything changes; the size below
    // is still 5.
    EXPECT_EQ(ThrownText([&] { series.Set(std::nan(""), 1); }), "!std::isnan(x)");
    EXPECT_EQ(series.GetData().size(), 5u);
}

TEST(Series, InterpolationByFillRule)
{
    struct Case {
        Fill fill;
        double x;
        std::optional<double> expected;
    };
    const std::optional<double> none;
    // The points are (0, 0) and (10, 10) and the fill value is 7. At 12, past the last point,
    // Linear gives nothing, Previous carries 10 on and Constant gives 7. An x of 10 - 1e-12 counts
    // as the point at 10, whereas 1e-12 is just above the point at 0 and gets the fill value.
    const Case cases[] = {
        {Fill::Linear, 5, 5},       {Fill::Previous, 5, 0},     {Fill::Constant, 5, 7},
        {Fill::Linear, 12, none},   {Fill::Previous, 12, 10},   {Fill::Constant, 12, 7},
        {Fill::Linear, -1, none},   {Fill::Previous, -1, none}, {Fill::Constant, -1, 7},
        {Fill::Linear, 2.5, 2.5},   {Fill::Previous, 9.9, 0},   {Fill::Linear, 10 + 1e-12, none},
        {Fill::Linear, 10 - 1e-12, 10}, {Fill::Constant, -1e-12, 0},  {Fill::Constant, 1e-12, 7},
        {Fill::Constant, 10, 10},
    };
    for (const Case& c : cases) {
        const Series series = MakeSeries({{0, 0}, {10, 10}}, c.fill, 7.0);
        EXPECT_EQ(series.GetInterpolatedAt(c.x), c.expected)
            << "fill " << static_cast<int>(c.fill) << " at " << c.x;
    }
}

TEST(Series, UnknownFillRuleFails)
{
    // The cast makes a value that names no fill rule, so asking for a value between points has to
    // fail instead of picking a rule.
    const Series series = MakeSeries({{0, 0}, {10, 10}}, static_cast<Fill>(3));
    EXPECT_EQ(ThrownText([&] { series.GetInterpolatedAt(5); }), "false");
    EXPECT_EQ(series.GetInterpolatedAt(10), 10.0); // a point itself needs no rule
    EXPECT_EQ(ThrownText([&] { hl::utils::MakeInterpolatedPoint(1, 0, 2, 0, 2, static_cast<Fill>(-1), 0.0); }),
              "false");
}

TEST(Series, NearestPoint)
{
    const Series series = MakeSeries({{0, 1}, {10, 2}});
    EXPECT_EQ(series.GetNearestIndex(5), 0u); // tie: the one before
    EXPECT_EQ(series.GetNearestIndex(6), 1u);
    // Beyond either end the nearest point is the first or last one, so the index stays in range.
    EXPECT_EQ(series.GetNearestIndex(100), 1u);
    EXPECT_EQ(series.GetNearestIndex(-100), 0u);
    EXPECT_EQ(series.GetNearestIndex(10 - 1e-12), 1u);
    EXPECT_EQ(series.GetNearest(7), (Series::Point{10, 2}));

    const Series empty;
    // An empty series has no index to return, so the call fails; GetNearest fails with the same
    // condition.
    EXPECT_EQ(ThrownText([&] { empty.GetNearestIndex(1); }), "!m_data.empty()");
    EXPECT_EQ(ThrownText([&] { empty.GetNearest(1); }), "!m_data.empty()");
}

TEST(Series, StackOntoEmptyOrOnePointSeries)
{
    Series series = MakeSeries({{5, 10}});
    series.Stack(Series());
    EXPECT_EQ(series.GetData(), (Points{{5, 10}}));

    Series empty;
    const Series other = MakeSeries({{1, 2}}, Fill::Previous, std::nullopt);
    // An empty series takes over the fill rule and fill value along with the points, unlike a
    // series that already has points, which keeps its own.
    empty.Stack(other);
    EXPECT_EQ(empty.GetData(), other.GetData());
    EXPECT_EQ(empty.GetFill(), Fill::Previous);
    EXPECT_EQ(empty.GetFillValue(), std::nullopt);

    series.Stack(MakeSeries({{5, 2}, {7, 1}}));
    // At the shared x the values add up to 10 + 2; the point at 7 comes in with its y unchanged.
    EXPECT_EQ(series.GetData(), (Points{{5, 12}, {7, 1}}));

    series = MakeSeries({{5, 10}});
    series.Stack(MakeSeries({{0, 1}, {5, 2}}));
    EXPECT_EQ(series.GetData(), (Points{{0, 1}, {5, 12}}));

    // Only an exact match adds; any other x is set like a new point.
    series = MakeSeries({{5, 10}});
    series.Stack(MakeSeries({{5 + 1e-12, 2}, {6, 1}}));
    EXPECT_EQ(series.GetData(), (Points{{5, 10}, {5 + 1e-12, 2}, {6, 1}}));
}

TEST(Series, StackWithoutOverlapConcatenates)
{
    Series series = MakeSeries({{0, 1}, {1, 2}}, Fill::Previous);
    series.Stack(MakeSeries({{2, 5}, {3, 6}}, Fill::Linear));
    // Series that do not overlap are joined without any filling: carrying 2 on by the Previous
    // rule would have made the point at 2 a 7 instead of a 5.
    EXPECT_EQ(series.GetData(), (Points{{0, 1}, {1, 2}, {2, 5}, {3, 6}}));
    EXPECT_EQ(series.GetFill(), Fill::Previous);

    series = MakeSeries({{10, 1}, {11, 2}});
    series.Stack(MakeSeries({{2, 5}, {3, 6}}));
    EXPECT_EQ(series.GetData(), (Points{{2, 5}, {3, 6}, {10, 1}, {11, 2}}));
}

TEST(Series, StackValuesEachSeriesByTheOthersFillRule)
{
    // The step series below is valued at 5 by the line rule of the series
    // stacked onto it: 5 + 1.
    Series series = MakeSeries({{0, 0}, {10, 10}}, Fill::Previous);
    series.Stack(MakeSeries({{5, 1}}, Fill::Linear));
    EXPECT_EQ(series.GetData(), (Points{{0, 0}, {5, 6}, {10, 10}}));
    EXPECT_EQ(series.GetFill(), Fill::Previous);

    // The same shapes with the rules swapped: the step rule gives 0 at 5.
    series = MakeSeries({{0, 0}, {10, 10}}, Fill::Linear);
    series.Stack(MakeSeries({{5, 1}}, Fill::Previous));
    EXPECT_EQ(series.GetData(), (Points{{0, 0}, {5, 1}, {10, 10}}));

    // The other series is valued between its points by this series' rule:
    // its line would give 15 at 10, this series' step rule gives 10.
    series = MakeSeries({{0, 0}, {10, 1}}, Fill::Previous);
    series.Stack(MakeSeries({{5, 10}, {15, 20}}, Fill::Linear));
    // At 5 this series is valued by the other's line rule at 0.5, which with 10 gives 10.5. At 10
    // the sum is 1 + 10. The point at 15 lies past the end of this series and keeps its 20.
    EXPECT_EQ(series.GetData(), (Points{{0, 0}, {5, 10.5}, {10, 11}, {15, 20}}));
}

TEST(Series, StackMergesOverlappingSeries)
{
    struct Case {
        const char* name;
        Series below;
        Series above;
        Points expected;
    };
    // In "interleaved lines" the lower line is 5 at x = 5, giving 6, and x = 15 is past its end,
    // so 1 stays. In "steps below" the value at 8 stays 3 because the Previous rule is not carried
    // past the upper series' end. In "constant fills" the lower series is valued by the upper
    // one's rule, which has no fill value, so 10 and 20 come in unchanged, while the upper one is
    // valued at 4 by the lower one's 100, giving 102.
    const Case cases[] = {
        {"interleaved lines", MakeSeries({{0, 0}, {10, 10}}, Fill::Linear),
         MakeSeries({{5, 1}, {15, 1}}, Fill::Linear), Points{{0, 0}, {5, 6}, {10, 11}, {15, 1}}},
        {"other starts first", MakeSeries({{4, 4}, {8, 8}}, Fill::Linear),
         MakeSeries({{0, 0}, {6, 3}}, Fill::Linear), Points{{0, 0}, {4, 6}, {6, 9}, {8, 8}}},
        {"steps below", MakeSeries({{0, 1}, {4, 2}, {8, 3}}, Fill::Previous),
         MakeSeries({{2, 10}, {6, 20}}, Fill::Previous), Points{{0, 1}, {2, 11}, {4, 12}, {6, 22}, {8, 3}}},
        {"constant fills", MakeSeries({{0, 1}, {4, 2}}, Fill::Constant, 100.0),
         MakeSeries({{1, 10}, {3, 20}, {5, 30}}, Fill::Constant, std::nullopt),
         Points{{0, 1}, {1, 10}, {3, 20}, {4, 102}, {5, 30}}},
        {"shared x", MakeSeries({{0, 1}, {2, 2}, {4, 3}}, Fill::Linear), MakeSeries({{2, 5}, {4, 6}}, Fill::Linear),
         Points{{0, 1}, {2, 7}, {4, 9}}},
    };
    for (const Case& c : cases) {
        // Stack changes the series it is called on, so a copy is used and the original stays for
        // the comparison of rule and value below.
        Series series = c.below;
        series.Stack(c.above);
        EXPECT_EQ(series.GetData(), c.expected) << c.name;
        EXPECT_EQ(series.GetFill(), c.below.GetFill()) << c.name;
        EXPECT_EQ(series.GetFillValue(), c.below.GetFillValue()) << c.name;
    }
}

TEST(Series, StackOntoItselfDoublesEveryY)
{
    for (const Points& points : {Points{{3, 4}}, Points{{0, 1}, {2, -2}, {5, 3}}}) {
        Series series = MakeSeries(points, Fill::Linear);
        // Source and target are the same object here, so the result must not depend on points
        // already changed: (3, 4) has to become (3, 8), and the number of points must stay the
        // same.
        series.Stack(series);
        ASSERT_EQ(series.GetData().size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(series.GetData()[i], (Series::Point{points[i].first, 2 * points[i].second}));
        }
    }
}
