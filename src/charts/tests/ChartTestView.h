#pragma once

// A shown 400 x 300 graphics view whose unit square is a time-series chart,
// and the pixel helpers that the chart tests share.

#include "charts/SeriesPicture.h"
#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>

namespace hl::charts::testing {

// Saves `image` as test-artifacts/<name>.png under the working folder.
inline void SaveChartScreenshot(const QImage& image, const QString& name)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("test-artifacts")));
    const QString path = QStringLiteral("test-artifacts/%1.png").arg(name);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

// A series with the given name, colour and points, its line opaque.
inline std::unique_ptr<TimeSeries> MakeChartTestSeries(const QString& name, const QColor& color,
                                                       std::initializer_list<QPointF> points)
{
    auto series = std::make_unique<TimeSeries>();
    series->SetName(name);
    series->SetColor(color);
    for (const QPointF& point : points) {
        series->SetPoint(point);
    }
    return series;
}

// A stacked step series of resource usage as the resource graph makes it:
// a line five pixels wide over a translucent fill, from 0 at x 0 through
// `steps` steps of 0 to 3 units spread evenly over the unit interval.
inline std::unique_ptr<TimeSeries> MakeUsageTestSeries(const QColor& color, int steps, std::mt19937& random)
{
    std::uniform_int_distribution<int> units(0, 3);
    auto series = std::make_unique<TimeSeries>();
    series->SetColor(color);
    series->SetLineWidth(5.0);
    series->SetFillOpacity(0.8);
    series->SetLineShape(TimeSeries::LineShape::StepAfter);
    series->SetStacked(true);
    series->SetPoint(QPointF(0.0, 0.0));
    for (int step = 1; step < steps; ++step) {
        series->SetPoint(QPointF(static_cast<double>(step) / steps, units(random)));
    }
    return series;
}

// A chart on the scene's unit square over a thin grey line of the scene.
inline TimeSeriesChart* AddChartOverLine(QGraphicsScene& scene, const QLineF& line)
{
    scene.addLine(line, QPen(Qt::darkGray, 0.0));
    auto* chart = new TimeSeriesChart();
    scene.addItem(chart);
    chart->setGeometry(QRectF(0, 0, 1, 1));
    return chart;
}

// Paints the scene's unit square into a transparent image of the given size.
inline QImage RenderChartScene(QGraphicsScene& scene, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, width, height), QRectF(0, 0, 1, 1), Qt::IgnoreAspectRatio);
    return image;
}

// How far two pictures of one size are apart: the largest difference of a
// channel, and how many pixels differ in some channel by more than a
// threshold.
struct PictureDifference {
    int largest = 0;
    int pixelsOverThreshold = 0;
};

// The largest difference of a channel between two pixels.
inline int GetChannelDifference(QRgb p, QRgb q)
{
    return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
        std::abs(qAlpha(p) - qAlpha(q))});
}

inline PictureDifference ComparePictures(const QImage& a, const QImage& b, int threshold)
{
    PictureDifference difference;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const int channel = GetChannelDifference(a.pixel(x, y), b.pixel(x, y));
            difference.largest = std::max(difference.largest, channel);
            difference.pixelsOverThreshold += channel > threshold ? 1 : 0;
        }
    }
    return difference;
}

// How many pixels of two pictures differ; all of them for pictures of
// different sizes.
// Paints afresh with `paint`, the series of the picture's chart one after
// the other, the lines cut as painting them slab by slab cuts them.
template <class Paint>
QImage PaintStraight(SeriesPicture& picture, const Paint& paint)
{
    picture.Clear();
    picture.SetSlabsEnabled(false);
    QImage image = paint();
    picture.SetSlabsEnabled(true);
    picture.Clear();
    return image;
}

inline int CountDifferentPixels(const QImage& a, const QImage& b)
{
    return a.size() != b.size() ? a.width() * a.height() : ComparePictures(a, b, 0).pixelsOverThreshold;
}

class ChartViewFixture : public ::testing::Test {
protected:
    static constexpr int viewWidth = 400;
    static constexpr int viewHeight = 300;

    void SetUp() override
    {
        m_chart = new TimeSeriesChart();
        m_scene.addItem(m_chart);
        m_chart->setGeometry(QRectF(0, 0, 1, 1));
        m_scene.setSceneRect(QRectF(0, 0, 1, 1));
        m_view = std::make_unique<QGraphicsView>(&m_scene);
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_view->setBackgroundBrush(Qt::white);
        m_view->setTransform(QTransform::fromScale(viewWidth, viewHeight));
        m_view->resize(viewWidth, viewHeight);
    }

    void ShowView()
    {
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    }

    TimeSeries* Add(std::unique_ptr<TimeSeries> series)
    {
        TimeSeries* added = series.get();
        m_chart->AddSeries(std::move(series));
        return added;
    }

    // The view pixel of a scene point.
    QPoint ToView(const QPointF& scenePoint) const { return m_view->mapFromScene(scenePoint); }

    // Moves the pointer over the view's window to a viewport pixel.
    void HoverTo(const QPoint& viewportPoint)
    {
        QTest::mouseMove(m_view->windowHandle(), m_view->viewport()->mapTo(m_view.get(), viewportPoint));
        QCoreApplication::processEvents();
    }

    QGraphicsScene m_scene;
    TimeSeriesChart* m_chart = nullptr; // owned by the scene
    std::unique_ptr<QGraphicsView> m_view;
};

} // namespace hl::charts::testing
