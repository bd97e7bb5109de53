/*
 * Checks the polygons that show amounts stacked on a base, and the interval maps they are made
 * from. Small hand-written maps go through MakePolygons, whose result is held against expected
 * point counts and then serves as the reference for the packed polygons and for the hauled
 * polygons of a MassHaulTask shape. Those comparisons are made on the bytes of the points, so a
 * change in the order of the arithmetic can fail them. Further tests cover the steps around this:
 * cutting a map into pieces, finding the nearest amount, refusing a base that falls short, turning
 * amounts into densities and laying stations out on an axis.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"

#include "gui/framework/DocumentViewManager.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/views/IntervalPolygons.h"
#include "gui/views/MassHaulTask.h"

#include "presentation/LocationLayout.h"
#include "presentation/MassHaulViewSettings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace test = hl::gui::test;
using hl::gui::AmountMap;
using Interval = AmountMap::interval_type;

// Builds a map from {lower, upper, value} triples. Intervals are half open, so {0.0, 0.3} and
// {0.3, 1.0} touch without sharing a point. A value of 0.0 still makes a piece, which the flat
// bases below rely on: a base of height zero is not the same as no base.
AmountMap Map(std::initializer_list<std::tuple<double, double, double>> pieces)
{
    AmountMap map;
    for (const auto& [lower, upper, value] : pieces) {
        // add sums the values where pieces overlap instead of replacing them.
        map.add({Interval::right_open(lower, upper), value});
    }
    return map;
}

// One input for all the ways of making polygons, with the outcome expected of each.
struct PolygonCase {
    const char* name;
    AmountMap amounts;
    AmountMap base;
    // One entry for each expected polygon, from left to right. A run of n joined rectangles has 4n
    // + 1 points, the last repeating the first: 5 for one rectangle, 9 for two.
    std::vector<int> pointCounts;
};

TEST(IntervalPolygonsTest, StackedRectanglesJoinWhereTheyTouchAndOverlap)
{
    // A base rising in twelfths under one amount taller than each step:
    // one run of more rectangles than a run holds in place.
    AmountMap steps;
    // Neighbouring steps differ by 0.1 and the amount put on them is 1.0 high, so adjacent
    // rectangles overlap vertically and the run never breaks. The amount from 0.05 to 0.95 reaches
    // into all twelve steps, giving 4 * 12 + 1 = 49 points.
    for (int step = 0; step < 12; ++step) {
        steps.add({Interval::right_open(step / 12.0, (step + 1) / 12.0), 0.1 * step});
    }
    // Rectangles join when they touch in x and overlap in height. In the last case the stacked
    // heights are 0 to 1, 5 to 6, 5 to 8, 0.5 to 3.5 and 0.5 to 1.5: the run breaks after the
    // first and the third, hence 5, 9 and 9 points. A gap inside the base splits the amount into
    // two polygons and is not an error, unlike a base that misses an end of the amounts.
    const std::vector<PolygonCase> cases = {
        {"one amount over two base pieces", Map({{0.2, 0.4, 3.0}}), Map({{0.0, 0.3, 1.0}, {0.3, 1.0, 2.0}}), {9}},
        {"two amounts apart", Map({{0.1, 0.2, 1.0}, {0.5, 0.6, 1.0}}), Map({{0.0, 1.0, 0.0}}), {5, 5}},
        {"touching without vertical overlap", Map({{0.0, 0.5, 1.0}, {0.5, 1.0, 1.0}}),
            Map({{0.0, 0.5, 0.0}, {0.5, 1.0, 2.0}}), {5, 5}},
        {"no amounts", AmountMap(), Map({{0.0, 1.0, 0.0}}), {}},
        {"sums that round", Map({{0.1, 0.7, 0.3}}), Map({{0.0, 0.35, 0.1}, {0.35, 1.0, 0.2}}), {9}},
        {"a long run", Map({{0.05, 0.95, 1.0}}), steps, {49}},
        {"a gap in the base", Map({{0.2, 0.8, 1.0}}), Map({{0.0, 0.3, 1.0}, {0.5, 1.0, 2.0}}), {5, 5}},
        {"amounts of several heights", Map({{0.0, 0.4, 1.0}, {0.4, 0.7, 2.0}, {0.7, 1.0, 0.5}}),
            Map({{0.0, 0.5, 0.0}, {0.5, 1.0, 0.25}}), {17}},
        {"heights that come back", Map({{0.0, 0.3, 1.0}, {0.3, 0.6, 3.0}, {0.6, 1.0, 1.0}}),
            Map({{0.0, 0.2, 0.0}, {0.2, 0.45, 5.0}, {0.45, 1.0, 0.5}}), {5, 9, 9}},
    };
    // Bit for bit: the diagram paints the packed polygons where the
    // polygons were painted before.
    const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    for (const PolygonCase& polygonCase : cases) {
        const std::vector<QPolygonF> polygons = hl::gui::MakePolygons(polygonCase.amounts, polygonCase.base);
        std::vector<int> counts;
        for (const QPolygonF& polygon : polygons) {
            counts.push_back(static_cast<int>(polygon.size()));
            // front() needs a point to return, so this also relies on no polygon being empty.
            EXPECT_EQ(polygon.front(), polygon.back()) << polygonCase.name << ": closed";
        }
        EXPECT_EQ(counts, polygonCase.pointCounts) << polygonCase.name;
        // In the shared pool of numbers and of their own alike.
        for (const hl::gui::PolygonNumbers numbers : {hl::gui::PolygonNumbers::Pooled, hl::gui::PolygonNumbers::Own}) {
            // The bases all lie within 0.0 to 1.0, so copying that part loses nothing and both
            // functions see the same base.
            const hl::gui::PackedPolygons packed = hl::gui::MakePackedPolygons(
                polygonCase.amounts, hl::gui::CopyPieces(polygonCase.base, 0.0, 1.0), numbers);
            // A result without polygons does not count as pooled even when the pool was asked for,
            // as the case with no amounts shows.
            EXPECT_EQ(packed.IsPooled(), !packed.empty() && numbers == hl::gui::PolygonNumbers::Pooled)
                << polygonCase.name;
            // The sizes are asserted, not merely expected, because the loops below index both
            // results in step.
            ASSERT_EQ(packed.size(), polygons.size()) << polygonCase.name;
            for (std::size_t index = 0; index < polygons.size(); ++index) {
                const QPolygonF points = packed[index].ToPolygon();
                ASSERT_EQ(points.size(), polygons[index].size()) << polygonCase.name;
                for (int point = 0; point < points.size(); ++point) {
                    // Compared as bytes because the == of QPointF is tolerant and would let small
                    // rounding differences through.
                    EXPECT_TRUE(same(points[point], polygons[index][point])) << polygonCase.name << ": point " << point;
                }
                EXPECT_TRUE(same(packed[index].boundingRect(), polygons[index].boundingRect())) << polygonCase.name;
            }
            // Walked in order, as the diagram reads them, and copied.
            const hl::gui::PackedPolygons copy = packed;
            for (const hl::gui::PackedPolygons* walked : {&packed, &copy}) {
                std::size_t index = 0;
                for (const hl::gui::PolygonPoints& polygon : *walked) {
                    // Stops a walk that yields too many polygons before it indexes past the
                    // reference; the count after the loop catches one that ends early.
                    ASSERT_LT(index, polygons.size()) << polygonCase.name;
                    const QPolygonF points = polygon.ToPolygon();
                    ASSERT_EQ(points.size(), polygons[index].size()) << polygonCase.name;
                    EXPECT_EQ(std::memcmp(points.data(), polygons[index].data(), sizeof(QPointF) * points.size()), 0)
                        << polygonCase.name << ": polygon " << index;
                    ++index;
                }
                EXPECT_EQ(index, polygons.size()) << polygonCase.name;
            }
        }
        const hl::gui::AmountPieces base = hl::gui::CopyPieces(polygonCase.base, 0.0, 1.0);
        // IsSameAs compares the polygons and not where their numbers are stored, so the default
        // storage must equal storage of its own.
        EXPECT_TRUE(hl::gui::MakePackedPolygons(polygonCase.amounts, base)
                        .IsSameAs(hl::gui::MakePackedPolygons(polygonCase.amounts, base, hl::gui::PolygonNumbers::Own)))
            << polygonCase.name;
    }
    // The amount of 3.0 is cut at 0.3, where the base steps from 1.0 to 2.0. The rectangles are 1
    // to 4 and 2 to 5 high, so the outline follows the base through 1.0 and 2.0 and returns
    // through 5.0 and 4.0.
    const QPolygonF joined = hl::gui::MakePolygons(Map({{0.2, 0.4, 3.0}}), Map({{0.0, 0.3, 1.0}, {0.3, 1.0, 2.0}})).front();
    const QPolygonF expected(QVector<QPointF> {{0.2, 1.0}, {0.3, 1.0}, {0.3, 2.0}, {0.4, 2.0}, {0.4, 5.0}, {0.3, 5.0}, {0.3, 4.0},
        {0.2, 4.0}, {0.2, 1.0}});
    EXPECT_EQ(joined, expected) << "along the base, back along the far side";
}

// A task's hauled polygons are made again from its hauled pieces over the
// base its polygons keep where that gives them as they were; elsewhere
// they are kept. Either way they are those made from the hauled amounts
// on the base, to the bit.
TEST(IntervalPolygonsTest, HauledPolygonsMadeAgainOverThePolygonsAreThoseOfTheHauledAmounts)
{
    AmountMap steps;
    for (int step = 0; step < 12; ++step) {
        steps.add({Interval::right_open(step / 12.0, (step + 1) / 12.0), 0.1 * step});
    }
    const struct {
        const char* name;
        AmountMap base;
        AmountMap amounts;
        AmountMap hauled;
        // Whether hauledOverPolygons is expected to be filled. In the cases here that holds where
        // the hauled pieces lie strictly inside one unbroken amount, and fails where they reach
        // its ends, go past them or the amounts are apart.
        bool madeAgain;
    } cases[] = {
        {"within one base piece", Map({{0.0, 1.0, 0.0}}), Map({{0.2, 0.8, 2.0}}), Map({{0.3, 0.5, 1.0}}), true},
        {"within over several base pieces", Map({{0.0, 0.3, 1.0}, {0.3, 0.6, 2.0}, {0.6, 1.0, 0.5}}),
            Map({{0.1, 0.9, 3.0}}), Map({{0.2, 0.7, 1.5}}), true},
        {"hauled in two pieces", Map({{0.0, 0.3, 1.0}, {0.3, 0.6, 2.0}, {0.6, 1.0, 0.5}}), Map({{0.1, 0.9, 3.0}}),
            Map({{0.15, 0.25, 1.0}, {0.5, 0.85, 2.0}}), true},
        {"on a base rising in twelfths", steps, Map({{0.05, 0.95, 1.0}}), Map({{0.3, 0.62, 0.25}}), true},
        {"hauled past the amounts", Map({{0.0, 0.3, 1.0}, {0.3, 1.0, 2.0}}), Map({{0.2, 0.6, 1.0}}),
            Map({{0.1, 0.7, 0.5}}), false},
        {"hauled whole", Map({{0.0, 0.3, 1.0}, {0.3, 1.0, 2.0}}), Map({{0.2, 0.6, 1.0}}), Map({{0.2, 0.6, 1.0}}),
            false},
        {"amounts apart", Map({{0.0, 1.0, 0.5}}), Map({{0.1, 0.2, 1.0}, {0.5, 0.6, 1.0}}), Map({{0.1, 0.15, 0.5}}),
            false},
    };
    for (const auto& hauledCase : cases) {
        // The expected polygons do not depend on upper, so both settings are held to the same
        // reference.
        for (const bool upper : {false, true}) {
            const hl::gui::MassHaulTask::Shape shape = hl::gui::MassHaulTask::MakeShape(
                hl::gui::CopyPieces(hauledCase.base, 0.0, 1.0), hauledCase.hauled, hauledCase.amounts, upper);
            EXPECT_EQ(!shape.hauledOverPolygons.empty(), hauledCase.madeAgain) << hauledCase.name;
            const std::vector<QPolygonF> expected = hl::gui::MakePolygons(hauledCase.hauled, hauledCase.base);
            std::size_t index = 0;
            // GetHauledPolygons is read the same way whether the polygons were made again or kept,
            // so one loop checks both.
            for (const hl::gui::PolygonPoints& polygon : shape.GetHauledPolygons()) {
                ASSERT_LT(index, expected.size()) << hauledCase.name;
                const QPolygonF points = polygon.ToPolygon();
                ASSERT_EQ(points.size(), expected[index].size()) << hauledCase.name;
                EXPECT_EQ(std::memcmp(points.data(), expected[index].data(), sizeof(QPointF) * points.size()), 0)
                    << hauledCase.name << ": polygon " << index;
                ++index;
            }
            EXPECT_EQ(index, expected.size()) << hauledCase.name;
        }
    }
}

// A part of a map copied as pieces is the map's own intersection with that
// interval and reads as it does, also just past a piece's end, and finds
// the same nearest amounts.
TEST(IntervalPolygonsTest, PiecesOfAPartOfAMapAreItsIntersection)
{
    // Holds a piece of value zero from 0.3 to 0.5 and a real gap from 0.5 to 0.7, so that the two
    // can be told apart.
    const AmountMap map = Map({{0.0, 0.3, 1.0}, {0.3, 0.5, 0.0}, {0.7, 1.0, 2.0}, {1.0, 1.5, 4.0}});
    // Besides cuts through pieces there is a part lying wholly in the gap, an empty one from 0.3
    // to 0.3, one wider than the map and one inside a single piece.
    const struct {
        double from;
        double to;
    } parts[] = {{0.0, 1.5}, {0.1, 0.4}, {0.35, 0.8}, {0.5, 0.7}, {0.3, 0.3}, {-1.0, 3.0}, {1.2, 1.3}};
    const double xs[] = {-0.1, 0.0, 0.1, 0.3, 0.35, 0.5, 0.5 + 1e-12, 0.6, 0.7, 1.0, 1.3, 1.5, 1.5 + 1e-12, 1.6};
    for (const auto& part : parts) {
        AmountMap intersection;
        boost::icl::add_intersection(intersection, map, Interval::right_open(part.from, part.to));
        const hl::gui::AmountPieces pieces = hl::gui::CopyPieces(map, part.from, part.to);
        // Equal counts keep the piece iterator below from running past the end while the
        // intersection is walked.
        ASSERT_EQ(pieces.size(), intersection.iterative_size()) << part.from << " to " << part.to;
        auto piece = pieces.begin();
        for (const auto& [interval, value] : intersection) {
            EXPECT_EQ(piece->lower, interval.lower());
            EXPECT_EQ(piece->upper, interval.upper());
            EXPECT_EQ(piece->value, value);
            ++piece;
        }
        for (const double x : xs) {
            EXPECT_EQ(hl::gui::ReadAmountAt(pieces, x), hl::gui::ReadAmountAt(intersection, x))
                << part.from << " to " << part.to << " at " << x;
            EXPECT_EQ(hl::gui::NearestAmountX(pieces, x), hl::gui::NearestAmountX(hl::gui::ToPieces(intersection), x))
                << part.from << " to " << part.to << " nearest " << x;
        }
    }
}

// The nearest place with an amount: x inside a positive piece, else the
// nearer end of the positive pieces around it, a tie going right; pieces
// of no amount count as gaps.
TEST(IntervalPolygonsTest, TheNearestAmountIsTheNearerEndOfThePositivePiecesAround)
{
    // The positive pieces run from 0.25 to 1.0 and from 1.5 to 2.0. All the numbers are exact in
    // binary, so x = 1.25 is a true tie, 0.25 from either end.
    const hl::gui::AmountPieces pieces = hl::gui::ToPieces(
        Map({{0.0, 0.25, 0.0}, {0.25, 1.0, 2.0}, {1.0, 1.25, 0.0}, {1.5, 2.0, 1.0}, {2.0, 2.5, 0.0}}));
    const struct {
        double x;
        std::optional<double> nearest;
    } cases[] = {
        {-1.0, 0.25}, // before all: the first positive start
        {0.125, 0.25}, // over a piece of no amount
        {0.25, 0.25}, // a piece's start is inside it
        {0.75, 0.75},
        {1.0, 1.0}, // the gap starts at the end of the positive piece
        {1.125, 1.0}, // over a piece of no amount, nearer the left end
        {1.25, 1.5}, // a tie goes right
        {1.375, 1.5},
        {1.75, 1.75},
        {2.0, 2.0}, // past the last positive piece: its end
        {3.0, 2.0},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(hl::gui::NearestAmountX(pieces, testCase.x), testCase.nearest) << "at " << testCase.x;
    }
    // With nothing positive to go to, the answer is empty, be it a map of zero pieces or no pieces
    // at all.
    EXPECT_EQ(hl::gui::NearestAmountX(hl::gui::ToPieces(Map({{0.0, 1.0, 0.0}})), 0.5), std::nullopt);
    EXPECT_EQ(hl::gui::NearestAmountX(hl::gui::AmountPieces(), 0.5), std::nullopt);
}

// The amounts run from 0.0 to 1.0 while the base is empty, starts late at 0.2 or ends early at
// 0.5.
TEST(IntervalPolygonsTest, ABaseThatDoesNotCoverTheAmountsIsRefused)
{
    EXPECT_THROW(hl::gui::MakePolygons(Map({{0.0, 1.0, 1.0}}), AmountMap()), std::runtime_error);
    EXPECT_THROW(hl::gui::MakePolygons(Map({{0.0, 1.0, 1.0}}), Map({{0.2, 1.0, 0.0}})), std::runtime_error);
    EXPECT_THROW(hl::gui::MakePolygons(Map({{0.0, 1.0, 1.0}}), Map({{0.0, 0.5, 0.0}})), std::runtime_error);
    // The second rectangle starts left of the first; grouping expects them from left to right.
    EXPECT_THROW(hl::gui::GroupRectangles({QRectF(0.5, 0.0, 0.5, 1.0), QRectF(0.0, 0.0, 0.2, 1.0)}),
        std::runtime_error)
        << "rectangles out of order";
}

TEST(IntervalPolygonsTest, AmountsBecomeDensitiesAndMaximaStartAtZero)
{
    // Each entry is a start, an end and an amount, spread evenly over its length: 200 over 100
    // gives 2.0, 100 over 100 gives 1.0, and both hold at 75. The third entry has no length and so
    // no finite density; the maximum of 3.0 shows that it adds nothing.
    const AmountMap map = hl::gui::MakeAmountMap({{0.0, 100.0, 200.0}, {50.0, 150.0, 100.0}, {10.0, 10.0, 5.0}});
    EXPECT_DOUBLE_EQ(map(25.0), 2.0);
    EXPECT_DOUBLE_EQ(map(75.0), 3.0) << "overlaps add up";
    EXPECT_DOUBLE_EQ(map(125.0), 1.0);
    EXPECT_DOUBLE_EQ(hl::gui::GetMaximumValue(map), 3.0);
    EXPECT_EQ(hl::gui::GetMaximumValue(AmountMap()), 0.0);
    // The search for the maximum starts from zero, so a map with only negative values yields 0.0,
    // not -2.0.
    EXPECT_EQ(hl::gui::GetMaximumValue(Map({{0.0, 1.0, -2.0}})), 0.0);
    EXPECT_EQ(Map({{0.0, 1.0, 0.0}}).iterative_size(), 1U) << "zero pieces are kept";
}

TEST(IntervalPolygonsTest, AStationPieceShownTwiceHasOneHeightOverBothSpans)
{
    test::SampleViewDocument document;
    hl::gui::DocumentViewManager manager;
    test::SampleGraphicalView view(
        manager, hl::presentation::MassHaulViewSettings::ClassId(), hl::gui::GraphicalView::SceneFeature);
    auto* axis = new hl::gui::LocationAxis(&view);
    view.SetHorizontalAxis(axis);
    const hl::domain::Location* road = document.GetSample().road;
    // Each span pairs a piece of a location with its width on the axis. The road's first half
    // takes 0.0 to 0.1, the other location 0.1 to 0.7, and the road's second half 0.7 to 1.0.
    hl::presentation::LocationSpans spans(3);
    spans[0] = {{{road, 0.0, 500.0}}, 0.1};
    spans[1] = {{{document.GetSample().sectionA, 0.0, 500.0}}, 0.6};
    spans[2] = {{{road, 500.0, 1000.0}}, 0.3};
    axis->SetSpans(spans);
    // The second piece, 2000 to 3000, lies outside the stations of the road that the spans show.
    const AmountMap stations = Map({{0.0, 1000.0, 2.0}, {2000.0, 3000.0, 1.0}});
    const AmountMap positions = hl::gui::ToAxisMap(*axis, *road, stations, 0.5);
    // The amount 1000 * 2.0, scaled by 0.5, is spread over both road spans together, 0.1 + 0.3 =
    // 0.4 wide, which gives 2500. Taken span by span, the heights would be 5000 and about 1667,
    // and one station piece would show at two heights.
    const double height = 1000.0 * 2.0 * 0.5 / 0.4;
    EXPECT_NEAR(positions(0.05), height, 1e-9);
    EXPECT_NEAR(positions(0.85), height, 1e-9);
    EXPECT_EQ(positions.find(0.4), positions.end()) << "the other location's span holds nothing";
    EXPECT_EQ(positions.iterative_size(), 2U) << "stations the axis does not show add nothing";
    test::RemoveTestContexts();
}

} // namespace
