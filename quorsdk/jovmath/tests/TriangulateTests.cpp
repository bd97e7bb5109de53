/*
 * Runs the triangulator on small inputs and checks its return codes, messages, progress reports
 * and output lists, along with the parsing of the switch string. Most tests fill a Records, run it
 * with one of the two surface switch strings and compare counts or single entries. Return code 0
 * stands for success, 2 for refused input and 13 for a cancelled run. Messages gather in a store
 * that TakeTriangulMessages empties, so tests that look for a text take it right after the run
 * that produced it.
 */
#include "TriangulTestSupport.h"

#include "triangul/TriangulMessages.h"
#include "triangul/TriangulSwitches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>

namespace {

using namespace jov_math;
using jov_math::test::ProgressRecorder;
using jov_math::test::Records;

// The two strings differ only in c, which sets convex. Their other letters are checked one by one
// in the TriangulSwitchesTests.
constexpr const char16_t* kSurfaceSwitches = u"jpnzQSY";
constexpr const char16_t* kSurfaceSwitchesConvex = u"jpnzQSYc";

// The message is kept for the caller; nothing goes to standard output.
TEST(TriangulateTests, FewerThanThreePointsGiveCode2AndTheMessageEvenWhenQuiet)
{
    Records r;
    r.AddPoint(0, 0);
    r.AddPoint(1, 0);
    // Drops whatever an earlier test left in the store, so that the exact comparison below sees
    // this run's message alone.
    jov_math::TakeTriangulMessages();
    testing::internal::CaptureStdout();
    EXPECT_EQ(r.Run(kSurfaceSwitches), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(jov_math::TakeTriangulMessages(), "Error:  Input must have at least three input vertices.\n");
    EXPECT_EQ(jov_math::TakeTriangulMessages(), "");
    EXPECT_EQ(r.out.pointCount, 0);
    EXPECT_EQ(r.out.points, nullptr);
    EXPECT_EQ(r.out.triangles, nullptr);
}

// Unlike too few points, points on one line count as success: code 0, all five points written, no
// triangle. The segment along the line is not written either, and its marker 7 reaches no point.
TEST(TriangulateTests, CollinearPointsGiveNoTriangleAndKeepEveryPoint)
{
    Records r;
    for (int i = 0; i < 5; ++i)
        r.AddPoint(i, 2 * i, i);
    r.AddSegment(0, 4, 7);
    ASSERT_EQ(r.Run(kSurfaceSwitches), 0);
    EXPECT_EQ(r.out.triangleCount, 0);
    EXPECT_EQ(r.out.pointCount, 5);
    EXPECT_EQ(r.out.segmentCount, 0);
    EXPECT_EQ(r.out.holeCount, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r.out.pointMarkers[i], 0);
}

TEST(TriangulateTests, SquareReportsConstructionProgress)
{
    Records r;
    r.AddSquare(1);
    ProgressRecorder progress;
    ASSERT_EQ(r.Run(kSurfaceSwitchesConvex, &progress), 0);
    // Compares the whole list, so both the number of reports and their values are pinned for four
    // points without segments.
    EXPECT_EQ(progress.reports, (std::vector<int>{24, 47, 94}));
    EXPECT_EQ(r.out.triangleCount, 2);
}

TEST(TriangulateTests, CancellingAtTheFirstQuestionGivesCode13AndWritesNothing)
{
    Records r;
    r.AddSquare(1);
    ProgressRecorder progress(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(r.Run(kSurfaceSwitchesConvex, &progress), 13);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The first question comes before the first report, so a cancel there leaves the list empty.
    EXPECT_TRUE(progress.reports.empty());
    EXPECT_EQ(r.out.pointCount, 0);
    EXPECT_EQ(r.out.triangles, nullptr);
    EXPECT_EQ(r.out.points, nullptr);
}

TEST(TriangulateTests, CancellingLaterStopsInTheMiddle)
{
    Records r;
    // The distribution may give other coordinates with another standard library; the test relies
    // only on the number of points.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coord(0, 100);
    for (int i = 0; i < 500; ++i)
        r.AddPoint(coord(random), coord(random));
    ProgressRecorder progress(40);
    EXPECT_EQ(r.Run(kSurfaceSwitchesConvex, &progress), 13);
    // One question precedes each report: 39 are answered with no and followed by a report, the
    // 40th stops the run.
    EXPECT_EQ(progress.reports.size(), 39u);
}

TEST(TriangulateTests, ProgressNeverPassesNinetyNine)
{
    Records r;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            r.AddPoint(i, j);
    // Point (i, j) has the number 20 * i + j, so segment i runs from (i, 0) to (i + 1, 19); the
    // first joins 0 and 39. The step (1, 19) meets no grid point in between.
    for (int i = 0; i + 1 < 20; ++i)
        r.AddSegment(i * 20, (i + 1) * 20 + 19);
    for (int i = 0; i < 30; ++i) {
        // The hole points fall inside grid cells, off the vertices: i = 19 gives (0.5, 5.25).
        r.holes.push_back(0.5 + (i % 19));
        r.holes.push_back(0.25 + (i % 7));
    }
    for (int i = 0; i < 10; ++i) {
        r.regions.insert(r.regions.end(), {0.3 + i, 0.6, 0.0, 0.0});
    }
    ProgressRecorder progress;
    ASSERT_EQ(r.Run(kSurfaceSwitchesConvex, &progress), 0);
    ASSERT_FALSE(progress.reports.empty());
    EXPECT_LE(*std::max_element(progress.reports.begin(), progress.reports.end()), 99);
    // Equal neighbours are allowed here; the reports just may not fall.
    EXPECT_TRUE(std::is_sorted(progress.reports.begin(), progress.reports.end()));

    // Without segments the construction alone fills the scale; the sum stops
    // at 98.6, reported as 99.
    Records plain;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            plain.AddPoint(i, j);
    ProgressRecorder full;
    ASSERT_EQ(plain.Run(u"zQ", &full), 0);
    EXPECT_EQ(*std::max_element(full.reports.begin(), full.reports.end()), 99);
    EXPECT_EQ(full.reports.back(), 99);
}

TEST(TriangulateTests, WithoutSegmentsNothingIsReportedAfterTheConstruction)
{
    Records withSegments, without;
    // Both get the same five points, so the single segment added below is the only difference
    // between the runs.
    for (Records* r : {&withSegments, &without}) {
        r->AddSquare(4);
        r->AddPoint(1, 2);
    }
    withSegments.AddSegment(0, 2);
    ProgressRecorder a, b;
    ASSERT_EQ(without.Run(kSurfaceSwitchesConvex, &a), 0);
    ASSERT_EQ(withSegments.Run(kSurfaceSwitchesConvex, &b), 0);
    // The one segment adds one report, and the reports before it must equal those of the run
    // without segments.
    EXPECT_EQ(b.reports.size(), a.reports.size() + 1);
    EXPECT_EQ(std::vector<int>(b.reports.begin(), b.reports.begin() + a.reports.size()), a.reports);
}

TEST(TriangulateTests, WithoutCallbackTheResultIsTheSame)
{
    Records a, b;
    std::mt19937 random(9);
    std::uniform_real_distribution<double> coord(-10, 10);
    for (int i = 0; i < 300; ++i) {
        const double x = coord(random), y = coord(random);
        a.AddPoint(x, y);
        b.AddPoint(x, y);
    }
    ProgressRecorder progress;
    ASSERT_EQ(a.Run(kSurfaceSwitchesConvex, &progress), 0);
    ASSERT_EQ(b.Run(kSurfaceSwitchesConvex), 0);
    // Has to stop the test on a difference, since the comparison below reads as many entries from
    // b as a has. It also demands the same order of triangles, not just the same set.
    ASSERT_EQ(a.out.triangleCount, b.out.triangleCount);
    EXPECT_TRUE(std::equal(a.out.triangles, a.out.triangles + 3 * a.out.triangleCount, b.out.triangles));
}

TEST(TriangulateTests, DuplicatePointIsLeftOutWithSwitchJ)
{
    Records r;
    r.AddPoint(0, 0, 1);
    r.AddPoint(2, 0, 2);
    r.AddPoint(1, 2, 3);
    // Repeats the second point with another z: points count as duplicates by x and y alone.
    r.AddPoint(2, 0, 4);
    ASSERT_EQ(r.Run(kSurfaceSwitchesConvex), 0);
    EXPECT_EQ(r.out.pointCount, 3);
    EXPECT_EQ(r.out.triangleCount, 1);

    // The same positions without j: the repeated point stays in the output list, which keeps all
    // four.
    Records kept;
    kept.AddPoint(0, 0);
    kept.AddPoint(2, 0);
    kept.AddPoint(1, 2);
    kept.AddPoint(2, 0);
    ASSERT_EQ(kept.Run(u"pcnzQ"), 0);
    EXPECT_EQ(kept.out.pointCount, 4);
}

TEST(TriangulateTests, NumbersStartAtOneWithoutSwitchZ)
{
    Records r;
    r.AddPoint(0, 0);
    r.AddPoint(1, 0);
    r.AddPoint(0, 1);
    // Also shows that the segment ends in the input use the same base as the output numbers.
    r.AddSegment(1, 2, 5); // 1-based: points 0 and 1
    ASSERT_EQ(r.Run(u"pcnQ"), 0);
    ASSERT_EQ(r.out.triangleCount, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(r.out.triangles[i], 1);
        EXPECT_LE(r.out.triangles[i], 3);
        // -1 marks a missing neighbour in this numbering too.
        EXPECT_EQ(r.out.neighbours[i], -1);
    }
    // The input segment and the two hull edges that enclose the hull.
    ASSERT_EQ(r.out.segmentCount, 3);
    // min and max leave the direction of the written segment open. The input segment comes first
    // and keeps its marker 5, while the hull edge after it has marker 1.
    EXPECT_EQ(std::min(r.out.segments[0], r.out.segments[1]), 1);
    EXPECT_EQ(std::max(r.out.segments[0], r.out.segments[1]), 2);
    EXPECT_EQ(r.out.segmentMarkers[0], 5);
    EXPECT_EQ(r.out.segmentMarkers[1], 1);
}

TEST(TriangulateTests, HolesAndRegionsOfTheOutputAreTheInputsOwnLists)
{
    Records r;
    r.AddSquare(10);
    r.holes = {50, 50};
    r.regions = {5, 5, 1, 0};
    ASSERT_EQ(r.Run(kSurfaceSwitchesConvex), 0);
    // The pointers themselves are compared, not the contents. The destructor of Records depends on
    // this sharing when it decides what not to free.
    EXPECT_EQ(r.out.holes, r.in.holes);
    EXPECT_EQ(r.out.regions, r.in.regions);
    EXPECT_EQ(r.out.holeCount, 1);
    EXPECT_EQ(r.out.regionCount, 1);
    EXPECT_EQ(r.out.triangleCount, 2); // the hole point lies outside: nothing removed
    // Three sides per triangle count inner edges twice and hull edges once, so adding the 4 hull
    // edges and halving gives 5: four sides and a diagonal.
    EXPECT_EQ(r.out.edgeCount, (3 * 2 + 4) / 2);
}

TEST(TriangulateTests, OutputListsGivenByTheCallerAreWrittenInPlace)
{
    Records r;
    r.AddPoint(0, 0);
    r.AddPoint(1, 0);
    r.AddPoint(0, 1);
    // Room for three points of two doubles. The value -1 occurs nowhere in the input, so an entry
    // left unwritten would show.
    std::vector<double> points(6, -1.0);
    r.out.points = points.data();
    ASSERT_EQ(r.Run(kSurfaceSwitchesConvex), 0);
    EXPECT_EQ(r.out.points, points.data());
    // Entry 2 is the x of the second point.
    EXPECT_EQ(points[2], 1.0);
    // The vector owns this memory; without the reset the destructor of Records would pass it to
    // FreeTriangulIO.
    r.out.points = nullptr;
}

TEST(TriangulateTests, EdgeOutputListsEveryEdgeOnceWithHullMarkers)
{
    Records r;
    r.AddSquare(2);
    // Lies inside the square and off both diagonals, so it is joined to all four corners: 4
    // triangles, and 4 sides + 4 spokes = 8 edges.
    r.AddPoint(1, 1.2);
    ASSERT_EQ(r.Run(u"ezQ"), 0);
    ASSERT_EQ(r.out.triangleCount, 4);
    ASSERT_EQ(r.out.edgeCount, 8);
    std::set<std::pair<int, int>> edges;
    int hull = 0;
    for (int e = 0; e < r.out.edgeCount; ++e) {
        edges.insert(jov_math::test::EdgeKey(r.out.edges[2 * e], r.out.edges[2 * e + 1]));
        // Hull edges carry marker 1 and inner ones 0, so the sum counts the hull edges. The set's
        // size shows that no edge is listed twice.
        hull += r.out.edgeMarkers[e];
    }
    EXPECT_EQ(edges.size(), 8u);
    EXPECT_EQ(hull, 4);
}

TEST(TriangulSwitchesTests, LettersSetTheirSettingsAndOthersAreIgnored)
{
    // S without digits gives 0 and a single Y gives 1. With z, numbering starts at 0, hence the
    // false firstNumber.
    const TTriangulSwitches s = ParseTriangulSwitches(u"jpnzQSY");
    EXPECT_TRUE(s.jettison && s.poly && s.neighbours && s.quiet);
    EXPECT_FALSE(s.firstNumber);
    EXPECT_EQ(s.steiner, 0);
    EXPECT_EQ(s.noBisect, 1);
    EXPECT_TRUE(s.useSegments);
    EXPECT_FALSE(s.qualityRefine);
    EXPECT_FALSE(s.convex);
    EXPECT_TRUE(ParseTriangulSwitches(u"jpnzQSYc").convex);

    // Numbers are read up to the next letter, repeated Y and V count up, # is skipped and l turns
    // dwyer off. Parsing accepts q and a here; it is the run that refuses them.
    const TTriangulSwitches t = ParseTriangulSwitches(u"q30a2.5S12YYVV#l");
    EXPECT_DOUBLE_EQ(t.minAngle, 30.0);
    EXPECT_DOUBLE_EQ(t.maxArea, 2.5);
    EXPECT_EQ(t.steiner, 12);
    EXPECT_EQ(t.noBisect, 2);
    EXPECT_EQ(t.verbose, 2);
    EXPECT_FALSE(t.dwyer);
    EXPECT_TRUE(t.qualityRefine && t.useSegments);
    // q without a number falls back to 20 degrees, and c alone is enough to turn segments on.
    EXPECT_DOUBLE_EQ(ParseTriangulSwitches(u"q").minAngle, 20.0);
    EXPECT_TRUE(ParseTriangulSwitches(u"c").useSegments);
    EXPECT_FALSE(ParseTriangulSwitches(u"").useSegments);
}

TEST(TriangulSwitchesTests, NonPositiveAreaIsBadInput)
{
    Records r;
    r.AddPoint(0, 0);
    r.AddPoint(1, 0);
    r.AddPoint(0, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(r.Run(u"pa0Q"), 2);
    // The text is taken only to end the capture; the test judges the code alone.
    testing::internal::GetCapturedStdout();
}

// A point the exact predicates cannot hold (overflowing or underflowing
// products, no number at all) is refused with code 2 and a message instead of
// corrupting the mesh or giving a wrong triangulation.
TEST(TriangulateTests, CoordinatesBeyondThePredicatesRangeAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        double x, y;
    };
    // 1e200 squared would overflow a double, whose largest value is near 1.8e308. 1.1e60 sits just
    // past the 1e60 that is still accepted below. NaN needs its own case because every ordered
    // comparison with it is false.
    const Case cases[] = {
        {"far negative", -1e200, -1e200}, {"far positive", 1e200, 1e200}, {"just beyond", 0, 1.1e60},
        {"not a number", nan, 0},         {"infinite", 0, -inf},
    };
    for (const Case& c : cases) {
        for (const char16_t* switches : {kSurfaceSwitches, kSurfaceSwitchesConvex}) {
            Records r;
            r.AddPoint(0, 0);
            r.AddPoint(1, 0);
            r.AddPoint(0, 1);
            r.AddPoint(c.x, c.y);
            r.AddSegment(0, 3);
            EXPECT_EQ(r.Run(switches), 2) << c.name;
            // Taking the messages inside the loop also empties the store for the next case.
            EXPECT_NE(jov_math::TakeTriangulMessages().find("out of range"), std::string::npos) << c.name;
            EXPECT_EQ(r.out.triangles, nullptr) << c.name;
        }
    }

    // Hole points are held to the same rule as vertices: one NaN coordinate refuses the whole
    // input.
    Records hole;
    hole.AddSquare(1);
    hole.holes = {nan, 0.5};
    testing::internal::CaptureStdout();
    EXPECT_EQ(hole.Run(kSurfaceSwitches), 2);
    testing::internal::GetCapturedStdout();

    Records tiny;
    tiny.AddPoint(0, 0);
    // Each coordinate is small enough to be in range, but products of the differences are near
    // 1e-320, below the smallest normal double. The message therefore speaks of the spread.
    tiny.AddPoint(1e-160, 0);
    tiny.AddPoint(0, 1e-160);
    EXPECT_EQ(tiny.Run(kSurfaceSwitchesConvex), 2);
    EXPECT_NE(jov_math::TakeTriangulMessages().find("spread"), std::string::npos);

    // At the bounds themselves the triangulation is exact.
    Records edge;
    edge.AddPoint(-1e60, -1e60);
    edge.AddPoint(1e60, -1e60);
    edge.AddPoint(0, 1e60);
    // Lies inside the large triangle and splits it into three.
    edge.AddPoint(0, 0);
    ASSERT_EQ(edge.Run(kSurfaceSwitchesConvex), 0);
    EXPECT_EQ(edge.out.triangleCount, 3);
    Records close;
    close.AddPoint(0, 0);
    // Products near 1e-280 are still normal doubles, so this input is accepted.
    close.AddPoint(1e-140, 0);
    close.AddPoint(0, 1e-140);
    ASSERT_EQ(close.Run(kSurfaceSwitchesConvex), 0);
    EXPECT_EQ(close.out.triangleCount, 1);
}

// Switches whose features are not implemented are refused by name instead of
// being ignored.
TEST(TriangulSwitchesTests, UnimplementedFeaturesAreRefusedByName)
{
    // The second entry is the name expected in the message. A number after q or a is not part of
    // it, while o2 is named whole, since a plain o is accepted below. Of the two refused letters
    // in Cq, C is the one reported.
    const std::pair<const char16_t*, std::string> cases[] = {
        {u"pzQr", "r"},   {u"pzQi", "i"}, {u"pzQF", "F"},  {u"pzQq", "q"},   {u"pzQq30", "q"}, {u"pzQa", "a"},
        {u"pzQa2.5", "a"}, {u"pzQu", "u"}, {u"pzQD", "D"}, {u"pzQL", "L"},   {u"pzQv", "v"},   {u"pzQo2", "o2"},
        {u"pzQC", "C"},   {u"Cq", "C"},
    };
    for (const auto& [switches, letter] : cases) {
        Records r;
        r.AddSquare(1);
        EXPECT_EQ(r.Run(switches), 2) << letter;
        EXPECT_NE(jov_math::TakeTriangulMessages().find("switch " + letter + " is not supported"),
                  std::string::npos)
            << letter;
        EXPECT_EQ(r.out.triangles, nullptr) << letter;
    }
    // The counterpart: strings made of supported letters run with code 0 and leave unsupported
    // null.
    for (const char16_t* switches : {kSurfaceSwitches, kSurfaceSwitchesConvex, u"pcezQlBo"}) {
        Records r;
        r.AddSquare(1);
        EXPECT_EQ(r.Run(switches), 0);
        EXPECT_EQ(ParseTriangulSwitches(switches).unsupported, nullptr);
    }
}

} // namespace
