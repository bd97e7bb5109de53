/*
 * Checks what a series makes of its settings and points: pens and fill, the highlight disc, number
 * texts, line paths, nearest points and stacking. Most tests use a bare series and call its
 * methods directly; where layout or painting matters, the series goes into a chart in a graphics
 * scene. Stacking passes through UpdateStack, which takes the running stack and outline from one
 * series to the next and builds the series' own paths on the way.
 */
#include "ChartTestView.h"

#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace hl::charts::testing {
namespace {

// The alpha is the opacity times 255, rounded: 0.8 gives 204, and 0.5 gives 127.5, which becomes
// 128.
struct FillOpacityCase {
    double opacity;
    int alpha;
};

class TimeSeriesFillOpacityTest : public ::testing::TestWithParam<FillOpacityCase> {};

TEST_P(TimeSeriesFillOpacityTest, ColourKeepsTheFillAlpha)
{
    TimeSeries series;
    // A new series has a solid brush that is fully transparent, so it shows no band until an
    // opacity is set.
    EXPECT_EQ(series.GetFillBrush().color().alpha(), 0);
    EXPECT_EQ(series.GetFillBrush().style(), Qt::SolidPattern);
    series.SetFillOpacity(GetParam().opacity);
    EXPECT_EQ(series.GetFillBrush().color().alpha(), GetParam().alpha);
    // The new colour is opaque, yet the brush takes only its red, green and blue and keeps the
    // alpha set before. Both pens take the colour as it is.
    series.SetColor(QColor(10, 20, 30));
    EXPECT_EQ(series.GetFillBrush().color(), QColor(10, 20, 30, GetParam().alpha));
    EXPECT_EQ(series.GetLinePen().color(), QColor(10, 20, 30));
    EXPECT_EQ(series.GetMarkerPen().color(), QColor(10, 20, 30));
}

INSTANTIATE_TEST_SUITE_P(Opacities, TimeSeriesFillOpacityTest,
                         ::testing::Values(FillOpacityCase{0.8, 204}, FillOpacityCase{0.5, 128},
                                           FillOpacityCase{0.0, 0}, FillOpacityCase{1.0, 255}));

TEST(TimeSeriesTest, PenSetsTheHighlightDiscToFiveTimesItsWidth)
{
    QGraphicsScene scene;
    // The scene owns the chart once it is added, and the chart owns the series after AddSeries.
    // The plain pointers are only for access while both live.
    auto* chart = new TimeSeriesChart();
    scene.addItem(chart);
    chart->setGeometry(QRectF(0, 0, 1, 1));
    auto owned = MakeChartTestSeries(QStringLiteral("Total"), Qt::black, {{0.0, 1.0}, {0.5, 1.0}, {1.0, 1.0}});
    TimeSeries* series = owned.get();
    series->SetBrush(Qt::NoBrush);
    series->SetPen(QPen(Qt::blue, 2.0));
    chart->AddSeries(std::move(owned));
    EXPECT_DOUBLE_EQ(series->GetLinePen().widthF(), 2.0);
    EXPECT_DOUBLE_EQ(series->GetMarkerPen().widthF(), 10.0);
    // Only SetPen derives the disc from the line, 5 times 2 being 10. A later change of the line
    // width leaves the disc at 10.
    series->SetLineWidth(3.0);
    EXPECT_DOUBLE_EQ(series->GetLinePen().widthF(), 3.0);
    EXPECT_DOUBLE_EQ(series->GetMarkerPen().widthF(), 10.0);

    // The constant 1 is the chart's height: the disc sits on the top edge of
    // a 200 x 200 picture, at x 100, and reaches 10 pixels down.
    series->SetReferenceValue(0.5);
    const QImage image = RenderChartScene(scene, 200, 200);
    // Stays -1 when nothing is painted in column 100, which fails the comparison below.
    int lowest = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (qAlpha(image.pixel(100, y)) > 0) {
            lowest = y;
        }
    }
    EXPECT_NEAR(lowest, 10, 1);
    series->SetReferenceValue(std::nullopt);
    const QImage plain = RenderChartScene(scene, 200, 200);
    // The line is 2 wide on the top edge and ends well above row 6, so paint there could only come
    // from the disc, which is gone with the reference value.
    EXPECT_EQ(qAlpha(plain.pixel(100, 6)), 0);
}

TEST(TimeSeriesTest, NearestPointOfAnEmptySeriesFails)
{
    TimeSeries series;
    try {
        series.GetNearestPoint(QPointF(0.5, 0.5), false);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        // The message has to quote the failed condition, so renaming that member changes this text
        // too.
        EXPECT_THAT(error.what(), ::testing::HasSubstr("!m_data.empty()"));
    }
}

TEST(TimeSeriesTest, NearestPointSnapsToADataPointAndReadsTheChosenData)
{
    QGraphicsScene scene;
    auto* chart = new TimeSeriesChart();
    scene.addItem(chart);
    auto below = MakeChartTestSeries(QStringLiteral("Below"), Qt::red, {{0.2, 1.0}, {0.6, 1.0}});
    auto above = MakeChartTestSeries(QStringLiteral("Above"), Qt::blue, {{0.2, 2.0}, {0.6, 4.0}});
    below->SetStacked(true);
    above->SetStacked(true);
    // Taken before the move, since AddSeries leaves the local pointer empty.
    TimeSeries* top = above.get();
    chart->AddSeries(std::move(below));
    chart->AddSeries(std::move(above));
    chart->UpdateGeometry();
    // The flag chooses between the series' own values and the stacked ones. At x 0.5 the point at
    // 0.6 is nearer than the one at 0.2; its own value is 4, and stacked on the 1 below it is 5.
    EXPECT_EQ(top->GetNearestPoint(QPointF(0.5, 0.0), false), QPointF(0.6, 4.0));
    EXPECT_EQ(top->GetNearestPoint(QPointF(0.5, 0.0), true), QPointF(0.6, 5.0));
    // From 0.35 it is 0.15 to the left point and 0.25 to the right one, so the left one wins with
    // 2 on top of 1.
    EXPECT_EQ(top->GetNearestPoint(QPointF(0.35, 0.0), true), QPointF(0.2, 3.0));
}

struct ChartNumberTextCase {
    double value;
    const char* text;
};

class ChartNumberTextTest : public ::testing::TestWithParam<ChartNumberTextCase> {};

TEST_P(ChartNumberTextTest, WrittenWithSixSignificantDigitsUnlessFormatted)
{
    TimeSeriesChart chart;
    TimeSeries series;
    EXPECT_EQ(chart.FormatX(GetParam().value).toStdString(), GetParam().text);
    EXPECT_EQ(series.FormatValue(GetParam().value).toStdString(), GetParam().text);
    // A formatter replaces the default text altogether, the six-digit rule included.
    chart.SetXFormatter([](double x) { return QStringLiteral("day %1").arg(x); });
    series.SetValueFormatter([](double y) { return QStringLiteral("%1 m3").arg(y); });
    EXPECT_EQ(chart.FormatX(2.0), QStringLiteral("day 2"));
    EXPECT_EQ(series.FormatValue(2.0), QStringLiteral("2 m3"));
}

// Seven digits are one too many, so 1234567 is rounded and gets an exponent, while 123456 just
// fits and stays whole.
INSTANTIATE_TEST_SUITE_P(Numbers, ChartNumberTextTest,
                         ::testing::Values(ChartNumberTextCase{1234567.0, "1.23457e+06"}, ChartNumberTextCase{0.5, "0.5"},
                                           ChartNumberTextCase{-12.0, "-12"}, ChartNumberTextCase{123456.0, "123456"}));

// The path lists the elements expected for the three points (0.2, 1), (0.4, 3) and (0.6, 2).
struct LineShapeCase {
    TimeSeries::LineShape shape;
    std::vector<QPointF> path;
};

class TimeSeriesLineShapeTest : public ::testing::TestWithParam<LineShapeCase> {};

TEST_P(TimeSeriesLineShapeTest, LinePathFollowsTheShape)
{
    TimeSeries series;
    series.SetBrush(Qt::NoBrush);
    series.SetLineShape(GetParam().shape);
    for (const QPointF& point : {QPointF(0.2, 1.0), QPointF(0.4, 3.0), QPointF(0.6, 2.0)}) {
        series.SetPoint(point);
    }
    utils::Series stack;
    QPainterPath outline;
    // This call builds the paths; no chart or layout is needed for it.
    series.UpdateStack(stack, outline);
    const QPainterPath& path = series.GetLinePath();
    // An assertion, because the loop below indexes the expected points by the path's own count.
    ASSERT_EQ(path.elementCount(), static_cast<int>(GetParam().path.size()));
    for (int i = 0; i < path.elementCount(); ++i) {
        EXPECT_EQ(QPointF(path.elementAt(i)), GetParam().path[static_cast<std::size_t>(i)]) << i;
    }
    // Without a brush no area is built, whatever the shape.
    EXPECT_TRUE(series.GetAreaPath().isEmpty());
}

// Each further point adds two elements to a step line, so three points give five. StepBefore
// changes the value at the old x and then moves on; StepAfter moves on at the old value and then
// changes it. NoLine keeps only the starting point.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TimeSeriesLineShapeTest,
    ::testing::Values(
        LineShapeCase{TimeSeries::LineShape::Linear, {{0.2, 1.0}, {0.4, 3.0}, {0.6, 2.0}}},
        LineShapeCase{TimeSeries::LineShape::NoLine, {{0.2, 1.0}}},
        LineShapeCase{TimeSeries::LineShape::StepBefore, {{0.2, 1.0}, {0.2, 3.0}, {0.4, 3.0}, {0.4, 2.0}, {0.6, 2.0}}},
        LineShapeCase{TimeSeries::LineShape::StepAfter, {{0.2, 1.0}, {0.4, 1.0}, {0.4, 3.0}, {0.6, 3.0}, {0.6, 2.0}}}));

TEST(TimeSeriesTest, SeriesWithoutPointsLeavesTheStackAsItWas)
{
    TimeSeries series;
    series.SetStacked(true);
    series.SetPoint(QPointF(0.5, 2.0));
    series.SetPoint(QPointF(0.7, 2.0));
    utils::Series stack;
    QPainterPath outline;
    series.UpdateStack(stack, outline);
    ASSERT_FALSE(series.GetLinePath().isEmpty());
    // Copies, so that the later comparison is with the state before the empty series and not with
    // the live objects.
    const QPainterPath outlineBefore = outline;
    const auto stackBefore = stack.GetData();

    TimeSeries empty;
    empty.SetStacked(true);
    empty.UpdateStack(stack, outline);
    EXPECT_TRUE(empty.GetLinePath().isEmpty());
    EXPECT_TRUE(empty.GetStackedData().GetData().empty());
    // The bounds are the whole unit square even without a point.
    EXPECT_EQ(empty.boundingRect(), QRectF(0, 0, 1, 1));
    EXPECT_EQ(outline, outlineBefore);
    EXPECT_EQ(stack.GetData(), stackBefore);
}

} // namespace
} // namespace hl::charts::testing
