#include "ChartTestView.h"

#include "charts/PathDecimation.h"
#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace hl::charts::testing {
namespace {

std::vector<QPointF> ElementsOfDecimatedPath(const QPainterPath& path)
{
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        points.emplace_back(path.elementAt(i));
    }
    return points;
}

TEST(PathDecimationTest, ColumnKeepsFirstLowestHighestAndLastInPathOrder)
{
    QPainterPath path;
    path.moveTo(0.05, 5.0);
    path.lineTo(0.1, 9.0);  // highest
    path.lineTo(0.15, 1.0); // lowest
    path.lineTo(0.2, 4.0);
    path.lineTo(0.25, 6.0); // last of the first half column
    path.lineTo(1.2, 3.0);  // alone in its half column
    path.moveTo(1.3, 2.0);  // a subpath of its own in the same half column
    path.lineTo(1.4, 8.0);
    path.lineTo(3.2, 0.0);
    path.lineTo(3.2, 0.0); // on the vertex before: left out, as lineTo leaves it
    const QPainterPath decimated = MakeColumnDecimatedPath(path, QTransform());
    const std::vector<QPointF> expected{{0.05, 5.0}, {0.1, 9.0}, {0.15, 1.0}, {0.25, 6.0}, {1.2, 3.0},
                                        {1.3, 2.0},  {1.4, 8.0}, {3.2, 0.0}};
    EXPECT_EQ(ElementsOfDecimatedPath(decimated), expected);
    EXPECT_TRUE(decimated.elementAt(5).isMoveTo());
    EXPECT_FALSE(decimated.elementAt(4).isMoveTo());
}

TEST(PathDecimationTest, ColumnsAreThoseOfTheMappedPath)
{
    QPainterPath path;
    path.moveTo(0.0, 0.0);
    for (int i = 1; i <= 100; ++i) {
        path.lineTo(i / 100.0, (i % 2) * 1.0);
    }
    // 100 segments over 10 pixels: at most 4 vertices per half column.
    const QPainterPath decimated = MakeColumnDecimatedPath(path, QTransform::fromScale(10.0, 10.0));
    EXPECT_LE(decimated.elementCount(), 84);
    EXPECT_EQ(QPointF(decimated.elementAt(0)), QPointF(0.0, 0.0));
    EXPECT_EQ(QPointF(decimated.elementAt(decimated.elementCount() - 1)), QPointF(10.0, 0.0));
    EXPECT_EQ(decimated.boundingRect(), QRectF(0.0, 0.0, 10.0, 10.0));
}

// The first and last painted row of every column, -1 when none is painted.
std::vector<std::pair<int, int>> PaintedRowsPerColumn(const QImage& image)
{
    std::vector<std::pair<int, int>> rows(static_cast<std::size_t>(image.width()), {-1, -1});
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) > 0) {
                auto& [top, bottom] = rows[static_cast<std::size_t>(x)];
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
    }
    return rows;
}

// Whether a pixel at most one pixel away from (x, y) is painted.
bool IsPaintedNear(const QImage& image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint pixel(x + dx, y + dy);
            if (image.rect().contains(pixel) && qAlpha(image.pixel(pixel)) > 0) {
                return true;
            }
        }
    }
    return false;
}

struct MillionPointCase {
    const char* name;
    TimeSeries::LineShape shape;
    bool filled;
    int count; // filling a polygon of every point is slow: fewer points there
};

class MillionPointPaintingTest : public ::testing::TestWithParam<MillionPointCase> {};

TEST_P(MillionPointPaintingTest, DecimatedAndFullCoverTheSameRowsPerColumn)
{
    QGraphicsScene scene;
    auto* chart = new TimeSeriesChart();
    scene.addItem(chart);
    chart->setGeometry(QRectF(0, 0, 1, 1));
    auto owned = std::make_unique<TimeSeries>();
    TimeSeries* series = owned.get();
    series->SetColor(Qt::black);
    series->SetLineShape(GetParam().shape);
    if (GetParam().filled) {
        series->SetFillOpacity(0.5);
    } else {
        series->SetBrush(Qt::NoBrush);
    }
    // Noise of about 15 pixels on a wave: every column holds a thousand
    // points that jump from one extreme to the other. The curve starts at 0,
    // as the owners' curves do, so that the chart's height holds it.
    std::mt19937 random(17);
    std::normal_distribution<double> noise(0.0, 0.2);
    const int count = GetParam().count;
    series->SetPoint(QPointF(0.0, 0.0));
    for (int i = 1; i < count; ++i) {
        const double x = i / static_cast<double>(count - 1);
        series->SetPoint(QPointF(x, 2.0 + std::sin(x * 20.0) + noise(random)));
    }
    chart->AddSeries(std::move(owned));

    const QImage decimated = RenderChartScene(scene, 1000, 300);
    series->SetDecimated(false);
    const QImage full = RenderChartScene(scene, 1000, 300);
    // Each topmost and bottommost painted pixel of one picture has a painted
    // pixel of the other at most one pixel away: an antialiased line reaches
    // into the next column by where exactly it crosses its pixels.
    for (const auto& [picture, other] : {std::pair{&decimated, &full}, std::pair{&full, &decimated}}) {
        const auto rows = PaintedRowsPerColumn(*picture);
        for (int x = 0; x < picture->width(); ++x) {
            const auto [top, bottom] = rows[static_cast<std::size_t>(x)];
            ASSERT_GE(top, 0) << "column " << x;
            EXPECT_TRUE(IsPaintedNear(*other, x, top)) << "top of column " << x;
            EXPECT_TRUE(IsPaintedNear(*other, x, bottom)) << "bottom of column " << x;
        }
    }
    SaveChartScreenshot(decimated, QStringLiteral("charts-million-%1").arg(QString::fromLatin1(GetParam().name)));
}

INSTANTIATE_TEST_SUITE_P(Shapes, MillionPointPaintingTest,
                         ::testing::Values(MillionPointCase{"linear", TimeSeries::LineShape::Linear, false, 1000000},
                                           MillionPointCase{"step", TimeSeries::LineShape::StepAfter, false, 1000000},
                                           MillionPointCase{"filled", TimeSeries::LineShape::Linear, true, 100000}),
                         [](const ::testing::TestParamInfo<MillionPointCase>& info) { return info.param.name; });

} // namespace
} // namespace hl::charts::testing
