#include "ChartTestView.h"

#include "charts/SeriesPicture.h"
#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QImage>
#include <QPen>
#include <QPainter>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

#include <cctype>
#include <memory>
#include <ostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace hl::charts::testing {
namespace {

// How a frame is painted: the part of the scene shown, the size and format
// of the image, the painter's clip and a highlight on one series.
struct SlabFrame {
    std::string name;
    QRectF source;
    QSize size;
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    QRectF clip;
    std::optional<double> highlight;
    // Whether the frame's long series are to be painted slab by slab.
    bool inSlabs = true;
    // The scene turned over, right to left or bottom to top, as views
    // whose axes run that way show it.
    bool mirrored = false;
    bool upsideDown = false;
};

void PrintTo(const SlabFrame& frame, std::ostream* stream)
{
    *stream << frame.name;
}

// A usage series of `steps` steps, all 0 but three: stacked on others its
// line is long, its band small.
std::unique_ptr<TimeSeries> MakeSparseUsageSeries(const QColor& color, int steps)
{
    std::mt19937 random(1);
    auto series = MakeUsageTestSeries(color, 2, random);
    for (int step = 0; step < steps; ++step) {
        const bool used = step == steps / 5 || step == steps / 2 || step == steps - 3;
        series->SetPoint(QPointF(static_cast<double>(step) / steps, used ? 2.0 : 0.0));
    }
    return series;
}

// Stacked usage series as the resource graph draws them, the first and one
// in the middle short, so that runs of series painted slab by slab meet
// series painted straight, and one used only now and then; a line beneath
// the chart.
class SlabPaintingScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_chart = AddChartOverLine(m_scene, QLineF(0.0, 0.3, 1.0, 0.7));
        std::mt19937 random(17);
        const QColor colors[] = {QColor(200, 40, 40), QColor(40, 160, 60), QColor(30, 60, 200),
            QColor(220, 0, 220), QColor(0, 150, 150), QColor(120, 90, 20), QColor(90, 90, 90)};
        int index = 0;
        for (const QColor& color : colors) {
            const bool isShort = index == 0 || index == 4;
            auto series = index == 5 ? MakeSparseUsageSeries(color, 700)
                                     : MakeUsageTestSeries(color, isShort ? 6 : 700, random);
            m_series.push_back(series.get());
            m_chart->AddSeries(std::move(series));
            ++index;
        }
        m_chart->UpdateGeometry();
    }

    QImage Paint(const SlabFrame& frame)
    {
        QImage image(frame.size, frame.format);
        image.fill(QColor(250, 250, 235));
        QPainter painter(&image);
        if (!frame.clip.isNull()) {
            painter.setClipRect(frame.clip);
        }
        painter.translate(frame.mirrored ? frame.size.width() : 0, frame.upsideDown ? frame.size.height() : 0);
        painter.scale(frame.mirrored ? -1.0 : 1.0, frame.upsideDown ? -1.0 : 1.0);
        m_scene.render(&painter, QRectF(QPointF(0.0, 0.0), QSizeF(frame.size)), frame.source, Qt::IgnoreAspectRatio);
        return image;
    }

    template <class Paint>
    QImage PaintStraight(const Paint& paint)
    {
        return testing::PaintStraight(m_chart->GetPicture(), paint);
    }

    QGraphicsScene m_scene;
    TimeSeriesChart* m_chart = nullptr;
    std::vector<TimeSeries*> m_series;
};

class SlabPaintingTest : public SlabPaintingScene, public ::testing::WithParamInterface<SlabFrame> {
};

// A widget that paints the scene's unit square over its rectangle.
class SceneTestWidget : public QWidget {
public:
    explicit SceneTestWidget(QGraphicsScene& scene)
        : m_scene(scene)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_scene.render(&painter, QRectF(rect()), QRectF(0.05, -0.1, 0.9, 1.2), Qt::IgnoreAspectRatio);
    }

private:
    QGraphicsScene& m_scene;
};

// Series painted slab by slab on several threads paint the pixels painting
// them one after the other, their lines cut alike, paints, bit for bit: for each zoom and scroll,
// size, format, clip and way round, and with a highlight across slabs.
// Clips off the pixel grid paint straight.
TEST_P(SlabPaintingTest, PaintsWhatPaintingStraightPaints)
{
    const SlabFrame& frame = GetParam();
    m_series[2]->SetReferenceValue(frame.highlight);
    const QImage straight = PaintStraight([&] { return Paint(frame); });
    const QImage inSlabs = Paint(frame);
    EXPECT_EQ(m_chart->GetPicture().WasPaintedInSlabs(), frame.inSlabs);
    ASSERT_EQ(inSlabs.size(), straight.size());
    EXPECT_EQ(CountDifferentPixels(inSlabs, straight), 0);
    // The frame is kept as painted.
    const QImage again = Paint(frame);
    EXPECT_TRUE(m_chart->GetPicture().WasReplayed());
    EXPECT_EQ(again, inSlabs);
}

INSTANTIATE_TEST_SUITE_P(Frames, SlabPaintingTest,
    ::testing::Values(SlabFrame {"whole", QRectF(0.0, -0.1, 1.0, 1.2), QSize(400, 240)},
        SlabFrame {"zoomed", QRectF(0.31, 0.2, 0.27, 0.7), QSize(400, 240)},
        SlabFrame {"zoomed far", QRectF(0.5003, 0.1, 0.01, 0.95), QSize(333, 211)},
        SlabFrame {"wide", QRectF(-0.2, -0.3, 1.5, 1.6), QSize(1203, 317)},
        SlabFrame {"scrolled by a fraction of a pixel", QRectF(0.0013, -0.1, 1.0, 1.2), QSize(400, 240)},
        SlabFrame {"too narrow to cut", QRectF(0.2, 0.0, 0.3, 1.0), QSize(21, 300)},
        SlabFrame {"opaque device", QRectF(0.1, 0.0, 0.6, 1.1), QSize(401, 240), QImage::Format_RGB32},
        SlabFrame {"clipped", QRectF(0.0, -0.1, 1.0, 1.2), QSize(400, 240), QImage::Format_ARGB32_Premultiplied,
            QRectF(45, 30, 211, 120)},
        SlabFrame {"clipped off the pixel grid", QRectF(0.0, -0.1, 1.0, 1.2), QSize(400, 240),
            QImage::Format_ARGB32_Premultiplied, QRectF(45.5, 30.25, 211, 120), std::nullopt, false},
        SlabFrame {"highlighted", QRectF(0.0, -0.1, 1.0, 1.2), QSize(400, 240), QImage::Format_ARGB32_Premultiplied,
            QRectF(), 0.4},
        SlabFrame {"highlighted on a slab's edge", QRectF(0.0, 0.0, 1.0, 1.0), QSize(320, 200),
            QImage::Format_ARGB32_Premultiplied, QRectF(), 0.1},
        SlabFrame {"upside down", QRectF(0.0, -0.1, 1.0, 1.2), QSize(400, 240), QImage::Format_ARGB32_Premultiplied,
            QRectF(), std::nullopt, true, false, true},
        SlabFrame {"mirrored and zoomed", QRectF(0.31, 0.2, 0.27, 0.7), QSize(400, 240),
            QImage::Format_ARGB32_Premultiplied, QRectF(), 0.4, true, true, false},
        SlabFrame {"turned over, clipped", QRectF(0.0013, -0.1, 1.0, 1.2), QSize(401, 240),
            QImage::Format_ARGB32_Premultiplied, QRectF(45, 30, 211, 120), std::nullopt, true, true, true}),
    [](const ::testing::TestParamInfo<SlabFrame>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// A pen of the short series, and whether its line is painted slab by slab.
struct ShortLinePen {
    std::string name;
    QPen pen;
    bool inSlabs = true;
};

void PrintTo(const ShortLinePen& pen, std::ostream* stream)
{
    *stream << pen.name;
}

QPen MakeShortLinePen(const QColor& color, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    return QPen(color, width, Qt::SolidLine, cap, join);
}

class ShortLineSlabTest : public SlabPaintingScene, public ::testing::WithParamInterface<ShortLinePen> {
};

// The short series' lines, stroked whole, are painted on every slab's
// columns from the one stroke made beforehand: with each kind of pen the
// frame is the one stroking them straight paints, bit for bit, zoomed,
// scrolled by a fraction of a pixel and with a highlight on one of them.
TEST_P(ShortLineSlabTest, StrokeMadeOnceFillsWhatStrokingPaints)
{
    const ShortLinePen& pen = GetParam();
    for (TimeSeries* series : {m_series[0], m_series[4]}) {
        series->SetPen(pen.pen);
    }
    m_series[4]->SetReferenceValue(0.45);
    m_chart->UpdateGeometry();
    const SlabFrame frames[] = {{"whole", QRectF(0.0, -0.1, 1.0, 1.2), QSize(400, 240)},
        {"zoomed", QRectF(0.31, 0.2, 0.27, 0.7), QSize(400, 240)},
        {"scrolled", QRectF(0.0013, -0.1, 1.0, 1.2), QSize(401, 240)}};
    for (const SlabFrame& frame : frames) {
        SCOPED_TRACE(frame.name);
        const QImage straight = PaintStraight([&] { return Paint(frame); });
        const QImage inSlabs = Paint(frame);
        EXPECT_TRUE(m_chart->GetPicture().WasPaintedInSlabs());
        EXPECT_EQ(m_series[0]->IsPaintedInSlabs(), pen.inSlabs);
        EXPECT_EQ(CountDifferentPixels(inSlabs, straight), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Pens, ShortLineSlabTest,
    ::testing::Values(ShortLinePen {"round", MakeShortLinePen(QColor(200, 40, 40), 5.0, Qt::RoundCap, Qt::RoundJoin)},
        ShortLinePen {"square and mitred", MakeShortLinePen(QColor(30, 60, 200), 3.0, Qt::SquareCap, Qt::MiterJoin)},
        ShortLinePen {"flat and bevelled", MakeShortLinePen(QColor(0, 150, 150), 2.0, Qt::FlatCap, Qt::BevelJoin)},
        ShortLinePen {"translucent", MakeShortLinePen(QColor(220, 0, 220, 120), 4.5, Qt::RoundCap, Qt::RoundJoin)},
        ShortLinePen {"a pixel wide", MakeShortLinePen(QColor(90, 90, 90), 1.0, Qt::RoundCap, Qt::RoundJoin), false}),
    [](const ::testing::TestParamInfo<ShortLinePen>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// A widget painted into part of a larger image paints through a painter
// moved onto the image and clipped to the region asked for: slab by slab it
// paints there what painting straight paints.
TEST_F(SlabPaintingScene, WidgetPaintedIntoPartOfAnImage)
{
    SceneTestWidget widget(m_scene);
    widget.resize(390, 230);
    const QRegion region = QRegion(0, 0, 390, 230) - QRegion(100, 40, 70, 90);
    const auto render = [&] {
        QImage image(460, 280, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(235, 245, 250));
        widget.render(&image, QPoint(37, 11), region, QWidget::DrawChildren);
        return image;
    };
    const QImage straight = PaintStraight(render);
    const QImage inSlabs = render();
    EXPECT_TRUE(m_chart->GetPicture().WasPaintedInSlabs());
    EXPECT_EQ(CountDifferentPixels(inSlabs, straight), 0);
}

} // namespace
} // namespace hl::charts::testing
