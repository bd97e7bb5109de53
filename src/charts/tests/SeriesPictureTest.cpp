#include "ChartTestView.h"

#include "charts/SeriesPicture.h"
#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace hl::charts::testing {
namespace {

constexpr int PICTURE_WIDTH = 360;
constexpr int PICTURE_HEIGHT = 220;

// How a frame is painted: the part of the scene shown, the size of the
// image, the colour beneath the chart and an optional clip of the painter.
struct Frame {
    QRectF source = QRectF(0.0, -0.1, 1.0, 1.2);
    QSize size = QSize(PICTURE_WIDTH, PICTURE_HEIGHT);
    QColor background = Qt::white;
    QRect clip;
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
};

// Stacked step series of resource usage with many steps, a short one with
// points on top, in a scene with a line under the chart.
class SeriesPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_chart = AddChartOverLine(m_scene, QLineF(0.0, 0.5, 1.0, 0.5));
        std::mt19937 random(5);
        const QColor colors[] = {QColor(200, 40, 40), QColor(40, 160, 60), QColor(30, 60, 200)};
        for (const QColor& color : colors) {
            auto series = MakeUsageTestSeries(color, 1200, random);
            m_series.push_back(series.get());
            m_chart->AddSeries(std::move(series));
        }
        auto points = MakeChartTestSeries(QStringLiteral("Points"), QColor(120, 0, 160),
            {QPointF(0.1, 2.0), QPointF(0.4, 5.0), QPointF(0.7, 3.0), QPointF(0.9, 6.0)});
        points->SetFeatures(TimeSeries::Line | TimeSeries::Points);
        m_series.push_back(points.get());
        m_chart->AddSeries(std::move(points));
        m_chart->UpdateGeometry();
        m_series[1]->SetReferenceValue(0.3);
    }

    QImage Paint(const Frame& frame)
    {
        QImage image(frame.size, frame.format);
        image.fill(frame.background);
        QPainter painter(&image);
        if (!frame.clip.isNull()) {
            painter.setClipRect(frame.clip);
        }
        m_scene.render(&painter, QRectF(QPointF(0.0, 0.0), QSizeF(frame.size)), frame.source, Qt::IgnoreAspectRatio);
        return image;
    }

    // The frame painted afresh, one series after the other, the lines cut
    // as painting them slab by slab cuts them.
    QImage PaintStraight(const Frame& frame)
    {
        return testing::PaintStraight(m_chart->GetPicture(), [&] { return Paint(frame); });
    }

    QGraphicsScene m_scene;
    TimeSeriesChart* m_chart = nullptr;
    std::vector<TimeSeries*> m_series;
};

struct PictureChange {
    std::string name;
    // Changes the chart or the frame after the first frame was kept.
    std::function<void(TimeSeriesChart&, const std::vector<TimeSeries*>&, Frame&)> change;
    // Whether the kept frame is still the one to paint.
    bool replayed;
};

// Each change between two frames paints the second one as painting straight
// does; a frame painted the same way again is copied, and looks the same.
// Moved highlights keep the frame: only their discs' places are painted.
TEST_F(SeriesPictureTest, EachChangePaintsWhatPaintingStraightPaints)
{
    const std::vector<PictureChange> changes = {
        {"nothing", [](TimeSeriesChart&, const std::vector<TimeSeries*>&, Frame&) {}, true},
        {"zoom", [](TimeSeriesChart&, const std::vector<TimeSeries*>&, Frame& frame) {
             frame.source = QRectF(0.2, 0.1, 0.5, 0.6);
         }, false},
        {"scroll", [](TimeSeriesChart&, const std::vector<TimeSeries*>&, Frame& frame) {
             frame.source.translate(0.013, 0.0);
         }, false},
        {"size", [](TimeSeriesChart&, const std::vector<TimeSeries*>&, Frame& frame) {
             frame.size = QSize(PICTURE_WIDTH + 40, PICTURE_HEIGHT);
         }, false},
        {"colour beneath", [](TimeSeriesChart&, const std::vector<TimeSeries*>&, Frame& frame) {
             frame.background = QColor(250, 250, 230);
         }, false},
        {"clip", [](TimeSeriesChart&, const std::vector<TimeSeries*>&, Frame& frame) {
             frame.clip = QRect(50, 30, 200, 120);
         }, false},
        {"device format", [](TimeSeriesChart&, const std::vector<TimeSeries*>&, Frame& frame) {
             frame.format = QImage::Format_RGB32;
         }, false},
        {"first series colour", [](TimeSeriesChart&, const std::vector<TimeSeries*>& series, Frame&) {
             series.front()->SetColor(QColor(230, 140, 0));
         }, false},
        {"middle series fill", [](TimeSeriesChart&, const std::vector<TimeSeries*>& series, Frame&) {
             series[1]->SetFillOpacity(0.3);
         }, false},
        {"last series line width", [](TimeSeriesChart&, const std::vector<TimeSeries*>& series, Frame&) {
             series.back()->SetLineWidth(3.0);
         }, false},
        {"middle series data", [](TimeSeriesChart& chart, const std::vector<TimeSeries*>& series, Frame&) {
             series[1]->SetPoint(QPointF(0.5, 9.0));
             // A series added lays the chart out again.
             chart.AddSeries(MakeChartTestSeries(QStringLiteral("Flat"), QColor(0, 120, 120),
                 {QPointF(0.0, 0.0), QPointF(1.0, 0.0)}));
             chart.UpdateGeometry();
         }, false},
        {"highlight added", [](TimeSeriesChart&, const std::vector<TimeSeries*>& series, Frame&) {
             series[2]->SetReferenceValue(0.42);
         }, true},
        {"highlight moved", [](TimeSeriesChart&, const std::vector<TimeSeries*>& series, Frame&) {
             series[1]->SetReferenceValue(0.6123);
         }, true},
        {"highlight moved by less than a pixel", [](TimeSeriesChart&, const std::vector<TimeSeries*>& series, Frame&) {
             series[1]->SetReferenceValue(0.3004);
         }, true},
        {"highlight removed", [](TimeSeriesChart&, const std::vector<TimeSeries*>& series, Frame&) {
             series[1]->SetReferenceValue(std::nullopt);
         }, true},
        {"highlight moved to the last series", [](TimeSeriesChart&, const std::vector<TimeSeries*>& series, Frame&) {
             series[1]->SetReferenceValue(std::nullopt);
             series.back()->SetReferenceValue(0.4);
         }, true},
        {"highlight moved and the last series hidden", [](TimeSeriesChart&, const std::vector<TimeSeries*>& series,
                                                           Frame&) {
             series[1]->SetReferenceValue(0.7);
             series.back()->setVisible(false);
         }, false},
        {"first series hidden", [](TimeSeriesChart&, const std::vector<TimeSeries*>& series, Frame&) {
             series.front()->setVisible(false);
         }, false},
        {"last series hidden", [](TimeSeriesChart&, const std::vector<TimeSeries*>& series, Frame&) {
             series.back()->setVisible(false);
         }, false},
        {"middle series translucent", [](TimeSeriesChart&, const std::vector<TimeSeries*>& series, Frame&) {
             series[1]->setOpacity(0.5);
         }, false},
        {"series added", [](TimeSeriesChart& chart, const std::vector<TimeSeries*>&, Frame&) {
             chart.AddSeries(MakeChartTestSeries(QStringLiteral("Added"), QColor(0, 120, 120),
                 {QPointF(0.0, 1.0), QPointF(0.5, 4.0), QPointF(1.0, 2.0)}));
             chart.UpdateGeometry();
         }, false},
    };
    for (const PictureChange& change : changes) {
        SCOPED_TRACE(change.name);
        TearDown();
        m_scene.clear();
        m_series.clear();
        SetUp();
        Frame frame;
        Paint(frame);
        change.change(*m_chart, m_series, frame);
        const QImage changed = Paint(frame);
        EXPECT_EQ(m_chart->GetPicture().WasReplayed(), change.replayed);
        const QImage again = Paint(frame);
        EXPECT_TRUE(m_chart->GetPicture().WasReplayed());
        const QImage straight = PaintStraight(frame);
        EXPECT_EQ(CountDifferentPixels(changed, straight), 0);
        EXPECT_EQ(CountDifferentPixels(again, straight), 0);
    }
}

// A frame is only copied where the pixels beneath are those it was painted
// over: the scene's own line under the chart moved, the chart repaints.
TEST_F(SeriesPictureTest, ItemBeneathTheChartMovedRepaints)
{
    Frame frame;
    Paint(frame);
    QGraphicsItem* line = nullptr;
    for (QGraphicsItem* item : m_scene.items()) {
        if (item->type() == QGraphicsLineItem::Type) {
            line = item;
        }
    }
    ASSERT_NE(line, nullptr);
    line->setPos(0.0, 0.1);
    const QImage moved = Paint(frame);
    EXPECT_FALSE(m_chart->GetPicture().WasReplayed());
    EXPECT_EQ(CountDifferentPixels(moved, PaintStraight(frame)), 0);
}

// Painting into a picture that is not a raster image is never kept.
TEST_F(SeriesPictureTest, OtherDevicesPaintStraight)
{
    QImage image(PICTURE_WIDTH, PICTURE_HEIGHT, QImage::Format_ARGB32);
    image.fill(Qt::white);
    for (int pass = 0; pass < 2; ++pass) {
        QPainter painter(&image);
        m_scene.render(&painter, QRectF(image.rect()), QRectF(0.0, -0.1, 1.0, 1.2), Qt::IgnoreAspectRatio);
        painter.end();
        EXPECT_FALSE(m_chart->GetPicture().WasReplayed());
    }
}

} // namespace
} // namespace hl::charts::testing
