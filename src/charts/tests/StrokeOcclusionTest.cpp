#include "charts/RoundStrokeCapsules.h"
#include "charts/StrokeOcclusion.h"

#include <gtest/gtest.h>

#include <QPainterPath>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace hl::charts::testing {
namespace {

constexpr double PEN_WIDTH = 5.0;
constexpr double STEP = 0.125;
constexpr double LEFT = -1.0;
constexpr double RIGHT = 301.0;

// A step line in device pixels as a stacked usage series draws it: at
// `base`, up to `top` for a third of every `period` pixels and down again.
QPainterPath MakeStepLine(double top, double base, double period, double phase = 0.0)
{
    QPainterPath path;
    path.moveTo(-10.0, base);
    for (double x = phase; x < 310.0; x += period) {
        path.lineTo(x, base);
        path.lineTo(x, top);
        path.lineTo(x + period / 3.0, top);
        path.lineTo(x + period / 3.0, base);
    }
    path.lineTo(320.0, base);
    return path;
}

RoundStrokeCapsules MakeCapsules(const QPainterPath& line)
{
    std::optional<RoundStrokeCapsules> capsules = RoundStrokeCapsules::Make(line, PEN_WIDTH, LEFT, RIGHT);
    EXPECT_TRUE(capsules);
    return std::move(*capsules);
}

// Layers in painting order over the given capsules.
std::vector<StrokeLayer> MakeLayers(const std::vector<RoundStrokeCapsules>& capsules, const std::vector<bool>& opaque)
{
    std::vector<StrokeLayer> layers;
    for (std::size_t index = 0; index < capsules.size(); ++index) {
        layers.push_back({&capsules[index], opaque[index]});
    }
    return layers;
}

// The outline left of a line under five opaque step lines up to 40 every
// `period` pixels from 150.
QPainterPath OutlineUnderStepLines(const QPainterPath& line, double period = 9.0)
{
    std::vector<RoundStrokeCapsules> capsules {MakeCapsules(line)};
    for (int index = 0; index < 5; ++index) {
        capsules.push_back(MakeCapsules(MakeStepLine(40.0, 150.0, period)));
    }
    return MakeUnoccludedOutlines(MakeLayers(capsules, std::vector<bool>(capsules.size(), true)), STEP, 4).front();
}

// Lines that no opaque line painted after them meets keep the outline they
// have alone, element for element: beneath translucent lines, beside an
// opaque one and on top.
TEST(StrokeOcclusionTest, UncoveredLinesKeepTheirWholeOutline)
{
    const std::vector<RoundStrokeCapsules> capsules {MakeCapsules(MakeStepLine(40.0, 150.0, 9.0)),
        MakeCapsules(MakeStepLine(40.0, 150.0, 9.0)), MakeCapsules(MakeStepLine(10.0, 30.0, 7.0, 3.3))};
    const std::vector<StrokeLayer> layers = MakeLayers(capsules, {true, false, true});
    const std::vector<QPainterPath> outlines = MakeUnoccludedOutlines(layers, STEP, 4);
    ASSERT_EQ(outlines.size(), capsules.size());
    for (std::size_t index = 0; index < capsules.size(); ++index) {
        SCOPED_TRACE(index);
        const QPainterPath whole = capsules[index].MakeOutline(STEP);
        ASSERT_EQ(outlines[index].elementCount(), whole.elementCount());
        for (int at = 0; at < whole.elementCount(); ++at) {
            EXPECT_EQ(QPointF(outlines[index].elementAt(at)), QPointF(whole.elementAt(at)));
        }
    }
}

// A line under the same line painted opaque over it is left but within a
// pixel of that line's edge, so that the edge is antialiased over it; under
// more of them than the few whose edges it is painted under, it is left
// out whole. A translucent line hides nothing.
TEST(StrokeOcclusionTest, CoveredLinesAreLeftUnderTheEdgesOfTheNextFew)
{
    const QPainterPath line = MakeStepLine(40.5, 150.25, 9.3, 0.7);
    std::vector<RoundStrokeCapsules> capsules;
    for (int index = 0; index < 8; ++index) {
        capsules.push_back(MakeCapsules(line));
    }
    // The lowest under one opaque and three translucent lines.
    const std::vector<StrokeLayer> layers =
        MakeLayers(capsules, {true, true, true, true, true, false, false, false});
    const std::vector<QPainterPath> outlines = MakeUnoccludedOutlines(layers, STEP, 4);
    const QPainterPath whole = capsules.front().MakeOutline(STEP);
    for (std::size_t index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        EXPECT_GT(outlines[index].elementCount(), 0);
    }
    EXPECT_EQ(outlines[4].elementCount(), whole.elementCount());
    EXPECT_EQ(outlines[5].elementCount(), whole.elementCount());
    // Under five opaque lines, nothing.
    const std::vector<StrokeLayer> deep = MakeLayers(capsules, {true, true, true, true, true, true, false, false});
    EXPECT_TRUE(MakeUnoccludedOutlines(deep, STEP, 4).front().isEmpty());
    // What is left lies within a pixel up or down of the whole line's edge.
    const QPainterPath& left = outlines[3];
    int inside = 0;
    for (double y = 30.0; y < 160.0; y += 0.5) {
        for (double x = 0.0; x < 100.0; x += 0.25) {
            const QPointF point(x, y);
            if (!left.contains(point)) {
                continue;
            }
            ++inside;
            const bool nearEdge = !whole.contains(point + QPointF(0.0, 1.05))
                || !whole.contains(point - QPointF(0.0, 1.05)) || !whole.contains(point + QPointF(0.2, 0.0))
                || !whole.contains(point - QPointF(0.2, 0.0));
            EXPECT_TRUE(whole.contains(point)) << x << ", " << y;
            EXPECT_TRUE(nearEdge) << x << ", " << y;
        }
    }
    EXPECT_GT(inside, 0);
}

// A line lying on the opaque lines after it in places, as a stacked series
// does where those above it are 0, is gone where it lies on more of them
// than it is painted under, and is painted where it leaves them.
TEST(StrokeOcclusionTest, ALineIsLeftWhereItLeavesTheLinesOnIt)
{
    // Up to 40 every 9 pixels, from x 150 on up to 10 instead.
    QPainterPath own;
    own.moveTo(-10.0, 150.0);
    for (double x = 0.0; x < 310.0; x += 9.0) {
        const double top = x < 150.0 ? 40.0 : 10.0;
        own.lineTo(x, 150.0);
        own.lineTo(x, top);
        own.lineTo(x + 3.0, top);
        own.lineTo(x + 3.0, 150.0);
    }
    own.lineTo(320.0, 150.0);
    const QPainterPath left = OutlineUnderStepLines(own);
    for (double x = -5.0; x < 140.0; x += 0.5) {
        for (double y = 5.0; y < 155.0; y += 0.5) {
            ASSERT_FALSE(left.contains(QPointF(x, y))) << x << ", " << y;
        }
    }
    // Its own tops and the rises to them above the others' tops.
    for (double x = 153.0; x < 300.0; x += 9.0) {
        for (const QPointF& point : {QPointF(x + 1.5, 10.0), QPointF(x, 25.0), QPointF(x + 3.0, 25.0)}) {
            EXPECT_TRUE(left.contains(point)) << point.x() << ", " << point.y();
        }
    }
}

// A level line under lines that run on its height but rise now and then is
// gone where they run level over it, and left under their rises.
TEST(StrokeOcclusionTest, ALevelLineIsLeftWhereTheLinesOnItRise)
{
    QPainterPath level;
    level.moveTo(-10.0, 150.0);
    level.lineTo(320.0, 150.0);
    const QPainterPath left = OutlineUnderStepLines(level);
    for (double x = 9.0; x < 290.0; x += 9.0) {
        EXPECT_FALSE(left.contains(QPointF(x + 6.0, 150.0))) << x;
        EXPECT_FALSE(left.contains(QPointF(x + 6.0, 152.2))) << x;
        EXPECT_TRUE(left.contains(QPointF(x + 1.5, 152.4))) << x;
    }
}

// A line stacked under others steps with them: where it steps less high,
// its step lies within theirs and is gone, and so are the round ends of its
// tops there; what reaches above their steps is left, a step of its own and
// a round end beside theirs alike.
TEST(StrokeOcclusionTest, AStepWithinTheStepsOverItIsGoneAndWhatReachesAboveThemIsLeft)
{
    const QPainterPath lower = OutlineUnderStepLines(MakeStepLine(60.0, 150.0, 30.0), 30.0);
    const QPainterPath higher = OutlineUnderStepLines(MakeStepLine(20.0, 150.0, 30.0), 30.0);
    // Steps alone, in the columns of the others' rises, and tops that end
    // there.
    QPainterPath steps;
    QPainterPath tops;
    for (double x = 30.0; x < 270.0; x += 30.0) {
        steps.moveTo(x, 150.0);
        steps.lineTo(x, x < 150.0 ? 60.0 : 20.0);
        tops.moveTo(x - 8.0, 20.0);
        tops.lineTo(x, 20.0);
    }
    const QPainterPath leftOfSteps = OutlineUnderStepLines(steps, 30.0);
    const QPainterPath leftOfTops = OutlineUnderStepLines(tops, 30.0);
    for (double x = 30.0; x < 270.0; x += 30.0) {
        SCOPED_TRACE(x);
        for (const QPainterPath* left : {&lower, &higher, &leftOfSteps}) {
            EXPECT_FALSE(left->contains(QPointF(x, 100.0)));
            EXPECT_FALSE(left->contains(QPointF(x + 15.0, 150.0)));
        }
        EXPECT_TRUE(lower.contains(QPointF(x + 5.0, 60.0)));
        EXPECT_FALSE(lower.contains(QPointF(x - 1.5, 60.0)));
        EXPECT_TRUE(higher.contains(QPointF(x + 5.0, 20.0)));
        EXPECT_TRUE(higher.contains(QPointF(x - 1.5, 25.0)));
        EXPECT_TRUE(higher.contains(QPointF(x + 10.0, 30.0)));
        EXPECT_EQ(leftOfSteps.contains(QPointF(x, 25.0)), x >= 150.0);
        EXPECT_FALSE(leftOfSteps.contains(QPointF(x, 65.0)));
        EXPECT_TRUE(leftOfTops.contains(QPointF(x + 1.5, 20.0)));
    }
}

// In slices of 32 pixels, the outlines come in pieces that fill what the
// whole outlines fill, each within its slice.
TEST(StrokeOcclusionTest, PiecesFillWhatTheWholeOutlineFillsEachInItsSlice)
{
    std::vector<RoundStrokeCapsules> capsules {MakeCapsules(MakeStepLine(40.5, 150.25, 9.3, 0.7)),
        MakeCapsules(MakeStepLine(20.0, 150.25, 13.0, 2.0)), MakeCapsules(MakeStepLine(40.5, 150.25, 9.3, 0.7))};
    const std::vector<StrokeLayer> layers = MakeLayers(capsules, {true, false, true});
    const std::vector<QPainterPath> whole = MakeUnoccludedOutlines(layers, STEP, 4);
    const std::vector<OutlinePieces> pieces = MakeUnoccludedOutlinePieces(layers, STEP, 32.0, 4);
    ASSERT_EQ(pieces.size(), whole.size());
    for (std::size_t index = 0; index < whole.size(); ++index) {
        SCOPED_TRACE(index);
        const OutlinePieces& layer = pieces[index];
        ASSERT_EQ(layer.pieces.size(), layer.slices.size());
        EXPECT_TRUE(std::is_sorted(layer.slices.begin(), layer.slices.end()));
        EXPECT_GE(layer.pieces.size(), 9u);
        for (std::size_t at = 0; at < layer.pieces.size(); ++at) {
            const QRectF bounds = layer.pieces[at].boundingRect();
            EXPECT_GE(bounds.left(), 32.0 * static_cast<double>(layer.slices[at]));
            EXPECT_LE(bounds.right(), 32.0 * static_cast<double>(layer.slices[at] + 1));
        }
        // A point off the slices' lines lies in a piece of its slice, the
        // last column before the next slice too.
        std::vector<double> columns;
        for (double x = -2.0; x < 302.0; x += 1.73) {
            columns.push_back(x);
        }
        for (double line = 32.0; line < 300.0; line += 32.0) {
            columns.push_back(line - 0.0625);
        }
        for (const double x : columns) {
            const auto slice = static_cast<long long>(std::floor(x / 32.0));
            const auto [first, last] = std::equal_range(layer.slices.begin(), layer.slices.end(), slice);
            for (double y = 15.0; y < 156.0; y += 0.93) {
                const QPointF point(x, y);
                const bool inPiece = std::any_of(first, last, [&](const long long& at) {
                    return layer.pieces[static_cast<std::size_t>(&at - layer.slices.data())].contains(point);
                });
                ASSERT_EQ(inPiece, whole[index].contains(point)) << x << ", " << y;
            }
        }
    }
}

// Made into the pieces of an earlier call, of other lines or of none, the
// pieces are those a call of their own makes.
TEST(StrokeOcclusionTest, PiecesMadeOverThoseOfAnEarlierCallAreTheSame)
{
    std::vector<RoundStrokeCapsules> capsules {MakeCapsules(MakeStepLine(40.5, 150.25, 9.3, 0.7)),
        MakeCapsules(MakeStepLine(20.0, 150.25, 13.0, 2.0)), MakeCapsules(MakeStepLine(40.5, 150.25, 9.3, 0.7))};
    std::vector<RoundStrokeCapsules> earlier {MakeCapsules(MakeStepLine(30.0, 120.0, 5.0, 1.5)),
        MakeCapsules(MakeStepLine(60.0, 140.0, 21.0, 0.0))};
    const std::vector<StrokeLayer> layers = MakeLayers(capsules, {true, false, true});
    const std::vector<OutlinePieces> fresh = MakeUnoccludedOutlinePieces(layers, STEP, 32.0, 4);

    std::vector<OutlinePieces> outlines =
        MakeUnoccludedOutlinePieces(MakeLayers(earlier, {true, true}), STEP, 32.0, 4);
    // One held without slices, as pieces made otherwise are.
    outlines.push_back(OutlinePieces {{QPainterPath(QPointF(1.0, 1.0))}, {}});
    MakeUnoccludedOutlinePieces(layers, STEP, 32.0, 4, outlines);
    ASSERT_EQ(outlines.size(), fresh.size());
    for (std::size_t index = 0; index < fresh.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(outlines[index].slices, fresh[index].slices);
        ASSERT_EQ(outlines[index].pieces.size(), fresh[index].pieces.size());
        for (std::size_t at = 0; at < fresh[index].pieces.size(); ++at) {
            EXPECT_TRUE(outlines[index].pieces[at] == fresh[index].pieces[at]) << at;
        }
    }
}

} // namespace
} // namespace hl::charts::testing
