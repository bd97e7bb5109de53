/*
 * Lays out a chart and checks the height it reports, where its series land in the scene and what
 * is painted. Tests set up their series, hand them over through Add, which returns a plain pointer
 * for later checks, and then call LayOut. The reported height scales the values into a scene whose
 * y runs downwards: value v lies at 1 - v / height, so 0 is on the bottom edge at y 1.
 */
#include "ChartTestView.h"

#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace hl::charts::testing {
namespace {

class TimeSeriesChartLayoutTest : public ChartViewFixture {
protected:
    // Lays out and returns the one reported height.
    double LayOut()
    {
        // The spy has to listen before the geometry is updated. With nothing new to lay out no
        // signal comes, so a second call in a row would fail on the count and return 0.0 instead
        // of reading a missing signal.
        QSignalSpy spy(m_chart, &TimeSeriesChart::MaxVerticalChanged);
        m_chart->UpdateGeometry();
        EXPECT_EQ(spy.count(), 1);
        return spy.isEmpty() ? 0.0 : spy.front().front().toDouble();
    }
};

TEST_F(TimeSeriesChartLayoutTest, SeriesAllAtZeroGetHeightOneOnTheBottomEdge)
{
    TimeSeries* first = Add(MakeChartTestSeries(QStringLiteral("A"), Qt::red, {{0.2, 0.0}, {0.8, 0.0}}));
    Add(MakeChartTestSeries(QStringLiteral("B"), Qt::blue, {{0.1, 0.0}, {0.5, 0.0}}));
    EXPECT_DOUBLE_EQ(LayOut(), 1.0);
    // Values that are all 0 span no height to scale by; with a height of 1 they lie at 1 - 0 / 1 =
    // 1.
    EXPECT_EQ(first->mapToScene(QPointF(0.5, 0.0)), QPointF(0.5, 1.0));
    // Laid out once: nothing to do until another series comes.
    QSignalSpy spy(m_chart, &TimeSeriesChart::MaxVerticalChanged);
    m_chart->UpdateGeometry();
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(TimeSeriesChartLayoutTest, StackedBandsLieOnEachOtherWithoutCovering)
{
    const QColor colors[] = {QColor(200, 0, 0), QColor(0, 160, 0), QColor(0, 0, 220)};
    for (int i = 0; i < 3; ++i) {
        auto series = MakeChartTestSeries(QStringLiteral("Band %1").arg(i), colors[i], {{0.2, i + 1.0}, {0.8, i + 1.0}});
        series->SetStacked(true);
        // Without a pen and at full opacity, the pixels have exactly the colour of their band,
        // with no line or blending at the edges.
        series->SetPen(QPen(Qt::NoPen));
        series->SetFillOpacity(1.0);
        Add(std::move(series));
    }
    // The values 1, 2 and 3 add up to 6.
    EXPECT_DOUBLE_EQ(LayOut(), 6.0);

    // Value v lies at row 300 * (1 - v / 6): the bands end at rows 250, 150 and 0.
    const QImage image = RenderChartScene(m_scene, viewWidth, viewHeight);
    struct BandPixel {
        int row;
        QColor color;
    };
    // The rows are taken 5 pixels to either side of each edge, such as 255 and 245 around 250,
    // clear of any antialiasing.
    for (const BandPixel& pixel : {BandPixel{290, colors[0]}, BandPixel{255, colors[0]}, BandPixel{245, colors[1]},
                                   BandPixel{155, colors[1]}, BandPixel{145, colors[2]}, BandPixel{5, colors[2]}}) {
        EXPECT_EQ(image.pixelColor(200, pixel.row), pixel.color) << pixel.row;
    }
    EXPECT_EQ(qAlpha(image.pixel(50, 290)), 0);
    SaveChartScreenshot(image, QStringLiteral("charts-stacked-bands"));
}

TEST_F(TimeSeriesChartLayoutTest, HeightIsThatOfTheBoundsNotTheirTop)
{
    auto series = MakeChartTestSeries(QStringLiteral("Total"), Qt::black, {{0.2, 5.0}, {0.8, 10.0}});
    series->SetBrush(Qt::NoBrush);
    TimeSeries* total = Add(std::move(series));
    // The values run from 5 to 10, so the height is 10 - 5 = 5. It only scales and does not shift:
    // 5 lies at 1 - 5 / 5 = 0, and 10 at 1 - 10 / 5 = -1, above the chart.
    EXPECT_DOUBLE_EQ(LayOut(), 5.0);
    EXPECT_EQ(total->mapToScene(QPointF(0.2, 5.0)), QPointF(0.2, 0.0));
    EXPECT_EQ(total->mapToScene(QPointF(0.8, 10.0)), QPointF(0.8, -1.0));
}

TEST_F(TimeSeriesChartLayoutTest, OutlineTakesTheChartEdgesAsZero)
{
    // The first band reaches the chart's left edge at 2: the outline handed on
    // starts at (0, 0), so the second band is cut along the slope from there.
    auto lower = MakeChartTestSeries(QStringLiteral("Lower"), Qt::red, {{0.0, 2.0}, {0.5, 2.0}});
    lower->SetStacked(true);
    auto upper = MakeChartTestSeries(QStringLiteral("Upper"), Qt::blue, {{0.0, 2.0}, {0.5, 2.0}});
    upper->SetStacked(true);
    upper->SetFillOpacity(1.0);
    Add(std::move(lower));
    TimeSeries* top = Add(std::move(upper));
    LayOut();
    EXPECT_EQ(top->GetStackedData().GetData().front(), (utils::Series::Point{0.0, 4.0}));
    // The slope runs from (0, 0) to (0.5, 2). At x 0.01 it is at 0.04, so 1.0 lies in the band; an
    // outline starting at 2 would have cut it off. At x 0.25 the slope is at 1, so 0.5 lies
    // beneath the band.
    EXPECT_TRUE(top->GetAreaPath().contains(QPointF(0.01, 1.0)));
    EXPECT_FALSE(top->GetAreaPath().contains(QPointF(0.25, 0.5)));
}

TEST_F(TimeSeriesChartLayoutTest, ScreenshotOfStepSeries)
{
    auto resources = MakeChartTestSeries(QStringLiteral("Excavator"), QColor(230, 120, 40),
                                         {{0.0, 0.0}, {0.1, 2.0}, {0.4, 3.0}, {0.6, 1.0}, {0.9, 0.0}});
    auto trucks = MakeChartTestSeries(QStringLiteral("Trucks"), QColor(40, 120, 230),
                                      {{0.0, 0.0}, {0.2, 1.0}, {0.5, 2.0}, {0.7, 0.5}, {0.9, 0.0}});
    // The plain pointers are taken before the series are moved into the chart, which leaves both
    // owners empty.
    for (auto* series : {resources.get(), trucks.get()}) {
        series->SetStacked(true);
        series->SetLineShape(TimeSeries::LineShape::StepAfter);
        series->SetFill(utils::Fill::Previous);
        series->SetLineWidth(5.0);
        series->SetFillOpacity(0.8);
    }
    Add(std::move(resources));
    Add(std::move(trucks));
    // The peak comes at 0.5, where the second series steps to 2 while the first still holds the 3
    // it took at 0.4.
    EXPECT_DOUBLE_EQ(LayOut(), 5.0);
    ShowView();
    SaveChartScreenshot(m_view->grab().toImage(), QStringLiteral("charts-step-series"));
}

} // namespace
} // namespace hl::charts::testing
