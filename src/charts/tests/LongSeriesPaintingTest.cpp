#include "ChartTestView.h"

#include "charts/PathDecimation.h"
#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>

#include <random>
#include <vector>

namespace hl::charts::testing {
namespace {

constexpr int LONG_PICTURE_WIDTH = 320;
constexpr int LONG_PICTURE_HEIGHT = 200;

// Paints the series as one filled band and one stroke of its whole
// decimated paths, over the rest of the scene.
QImage PaintWholePaths(QGraphicsScene& scene, const std::vector<TimeSeries*>& series)
{
    for (TimeSeries* one : series) {
        one->setVisible(false);
    }
    QImage image = RenderChartScene(scene, LONG_PICTURE_WIDTH, LONG_PICTURE_HEIGHT);
    for (TimeSeries* one : series) {
        one->setVisible(true);
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QTransform device = QTransform::fromScale(LONG_PICTURE_WIDTH, LONG_PICTURE_HEIGHT);
    for (TimeSeries* one : series) {
        const QTransform transform = one->sceneTransform() * device;
        painter.fillPath(MakeColumnDecimatedPath(one->GetAreaPath(), transform), one->GetFillBrush());
        painter.strokePath(MakeColumnDecimatedPath(one->GetLinePath(), transform), one->GetLinePen());
    }
    return image;
}

// Stacked step series of resource usage with hundreds of steps, painted in
// pieces and from the outline of what their pens cover, look as their whole
// paths do to within the antialiasing of edges.
TEST(LongSeriesPaintingTest, PiecesPaintWhatTheWholePathsPaint)
{
    QGraphicsScene scene;
    auto* chart = new TimeSeriesChart();
    scene.addItem(chart);
    chart->setGeometry(QRectF(0, 0, 1, 1));
    std::mt19937 random(11);
    const QColor colors[] = {QColor(200, 40, 40), QColor(40, 160, 60), QColor(30, 60, 200)};
    std::vector<TimeSeries*> series;
    for (const QColor& color : colors) {
        auto owned = MakeUsageTestSeries(color, 1500, random);
        series.push_back(owned.get());
        chart->AddSeries(std::move(owned));
    }

    const QImage pieces = RenderChartScene(scene, LONG_PICTURE_WIDTH, LONG_PICTURE_HEIGHT);
    for (const TimeSeries* one : series) {
        ASSERT_GE(one->GetLinePath().elementCount(), 2000);
    }
    const QImage whole = PaintWholePaths(scene, series);
    SaveChartScreenshot(pieces, QStringLiteral("charts-long-stacked-steps"));
    int painted = 0;
    for (int y = 0; y < pieces.height(); ++y) {
        for (int x = 0; x < pieces.width(); ++x) {
            painted += qAlpha(whole.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    ASSERT_GT(painted, LONG_PICTURE_WIDTH * LONG_PICTURE_HEIGHT / 4);
    // The stroke counts twice where the outlines of two segments overlap in
    // a pixel it covers in part; the pen's outline counts their union once.
    const PictureDifference difference = ComparePictures(whole, pieces, 48);
    EXPECT_LE(difference.pixelsOverThreshold, painted / 50);
    EXPECT_LE(difference.largest, 192);
}

} // namespace
} // namespace hl::charts::testing
