#include "ChartTestView.h"

#include "charts/SeriesPicture.h"
#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <atomic>
#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace hl::charts::testing {
namespace {

// 512 pixels over a scene unit: a scroll by a number of 1/512 is one of
// whole pixels, exactly.
constexpr int WIDTH = 512;
constexpr int HEIGHT = 240;

// A frame: the part of the scene shown and the painter's clip.
struct View {
    QRectF source = QRectF(0.0, -0.1, 1.0, 1.2);
    QRect clip;
};

// Long stacked usage series as the resource graph draws them, enough of
// them to be painted on several threads, one with a highlight, over a line
// of the scene beneath the chart; progressive whatever a frame costs.
class ProgressivePictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_chart = AddChartOverLine(m_scene, QLineF(0.0, 0.2, 1.0, 0.8));
        std::mt19937 random(23);
        const QColor colors[] = {QColor(200, 40, 40), QColor(40, 160, 60), QColor(30, 60, 200),
            QColor(220, 0, 220), QColor(0, 150, 150), QColor(120, 90, 20)};
        for (const QColor& color : colors) {
            auto series = MakeUsageTestSeries(color, 900, random);
            m_series.push_back(series.get());
            m_chart->AddSeries(std::move(series));
        }
        m_chart->UpdateGeometry();
        m_series[3]->SetReferenceValue(0.45);
        Picture().SetProgressive(true, 0.0);
        Picture().SetFrameRequest([this] { ++m_frameRequests; });
    }

    SeriesPicture& Picture() const { return m_chart->GetPicture(); }

    QImage Paint(const View& view)
    {
        QImage image(WIDTH, HEIGHT, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(250, 250, 235));
        QPainter painter(&image);
        if (!view.clip.isNull()) {
            painter.setClipRect(view.clip);
        }
        m_scene.render(&painter, QRectF(0.0, 0.0, WIDTH, HEIGHT), view.source, Qt::IgnoreAspectRatio);
        return image;
    }

    // The frame painted one series after the other, as without threads.
    QImage PaintStraight(const View& view)
    {
        return testing::PaintStraight(Picture(), [&] { return Paint(view); });
    }

    // The frame painted at once, slab by slab, without a kept picture.
    QImage PaintAtOnce(const View& view)
    {
        Picture().SetProgressive(false);
        Picture().Clear();
        QImage image = Paint(view);
        Picture().Clear();
        Picture().SetProgressive(true, 0.0);
        return image;
    }

    // The frame painted once the series painting on are shown.
    QImage PaintSettled(const View& view)
    {
        Picture().WaitForPending();
        QImage image = Paint(view);
        EXPECT_FALSE(Picture().IsPending());
        EXPECT_FALSE(Picture().WasPreviewed());
        return image;
    }

    QGraphicsScene m_scene;
    TimeSeriesChart* m_chart = nullptr;
    std::vector<TimeSeries*> m_series;
    std::atomic<int> m_frameRequests {0};
};

// A step from the first frame's view to another.
struct Step {
    std::string name;
    View to;
};

void PrintTo(const Step& step, std::ostream* stream)
{
    *stream << step.name;
}

class ProgressiveStepTest : public ProgressivePictureTest, public ::testing::WithParamInterface<Step> {
};

// The frame after the step shows the last picture while the series are
// painted on; the frame that settles is what painting it at once gives, and
// what painting the series one after the other gives, bit for bit.
TEST_P(ProgressiveStepTest, SettlesOnWhatPaintingAtOnceGives)
{
    const Step& step = GetParam();
    const View first {View().source, step.to.clip};
    Paint(first);
    EXPECT_FALSE(Picture().WasPreviewed()) << "nothing kept to show";
    Paint(step.to);
    ASSERT_TRUE(Picture().WasPreviewed());
    const QImage settled = PaintSettled(step.to);
    EXPECT_TRUE(Picture().WasReplayed()) << "the series painted on are copied";
    EXPECT_GE(m_frameRequests.load(), 1) << "a frame is asked for when they are done";
    EXPECT_EQ(CountDifferentPixels(settled, PaintAtOnce(step.to)), 0);
    EXPECT_EQ(CountDifferentPixels(settled, PaintStraight(step.to)), 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, ProgressiveStepTest,
    ::testing::Values(Step {"zoomed in", View {QRectF(0.2, 0.0, 0.5, 1.0)}},
        Step {"zoomed out", View {QRectF(-0.3, -0.4, 1.6, 1.8)}},
        Step {"zoomed in far", View {QRectF(0.4403, 0.1, 0.01, 0.9)}},
        Step {"scrolled by a fraction of a pixel", View {QRectF(0.0007, -0.1, 1.0, 1.2)}},
        Step {"scrolled by whole pixels", View {QRectF(24.0 / WIDTH, -0.1, 1.0, 1.2)}},
        Step {"zoomed in, clipped", View {QRectF(0.2, 0.0, 0.5, 1.0), QRect(40, 30, 300, 150)}}),
    [](const ::testing::TestParamInfo<Step>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// Scrolled by whole pixels, the frame meanwhile is the last picture moved
// by them, where it still covers the view.
TEST_F(ProgressivePictureTest, FrameMeanwhileShowsTheLastPictureMapped)
{
    const QImage first = Paint(View());
    constexpr int SHIFT = 16;
    const QImage meanwhile = Paint(View {QRectF(static_cast<double>(SHIFT) / WIDTH, -0.1, 1.0, 1.2)});
    ASSERT_TRUE(Picture().WasPreviewed());
    EXPECT_EQ(meanwhile.copy(0, 0, WIDTH - SHIFT, HEIGHT), first.copy(SHIFT, 0, WIDTH - SHIFT, HEIGHT));
    Picture().WaitForPending();
}

// Frames of a part of the view meanwhile, as a moving cross hair asks
// for, show the mapped picture there too and leave the painting going on.
TEST_F(ProgressivePictureTest, PartsMeanwhileShowTheMappedPictureToo)
{
    Paint(View());
    const View zoomed {QRectF(0.2, 0.0, 0.5, 1.0)};
    const QImage meanwhile = Paint(zoomed);
    ASSERT_TRUE(Picture().WasPreviewed());
    const QRect part(100, 20, 60, 180);
    const QImage partly = Paint(View {zoomed.source, part});
    EXPECT_TRUE(Picture().WasPreviewed());
    EXPECT_TRUE(Picture().IsPending());
    EXPECT_EQ(partly.copy(part), meanwhile.copy(part));
    EXPECT_EQ(CountDifferentPixels(PaintSettled(zoomed), PaintAtOnce(zoomed)), 0);
}

// Steps that follow each other before the series are done: each frame
// shows the last picture shown whole, and the last step's series settle.
TEST_F(ProgressivePictureTest, NewerStepsCancelOlderOnes)
{
    Paint(View());
    const View views[] = {View {QRectF(0.1, -0.1, 0.9, 1.2)}, View {QRectF(0.15, -0.05, 0.8, 1.1)},
        View {QRectF(0.2, 0.0, 0.7, 1.0)}};
    for (const View& view : views) {
        Paint(view);
        EXPECT_TRUE(Picture().WasPreviewed());
    }
    const QImage settled = PaintSettled(views[2]);
    EXPECT_EQ(CountDifferentPixels(settled, PaintAtOnce(views[2])), 0);
}

// Back on the last picture's view before the series are done, that picture
// is shown as it was, and stays.
TEST_F(ProgressivePictureTest, StepBackShowsTheLastPictureAndStays)
{
    const QImage first = Paint(View());
    Paint(View {QRectF(0.2, 0.0, 0.5, 1.0)});
    ASSERT_TRUE(Picture().WasPreviewed());
    EXPECT_EQ(Paint(View()), first);
    EXPECT_TRUE(Picture().WasReplayed());
    EXPECT_FALSE(Picture().IsPending());
    Picture().WaitForPending();
    EXPECT_EQ(Paint(View()), first);
    EXPECT_TRUE(Picture().WasReplayed());
    m_series[3]->SetReferenceValue(0.5);
    EXPECT_EQ(CountDifferentPixels(Paint(View()), PaintAtOnce(View())), 0) << "its highlight moved";
}

// The same view painted again before the series are done shows the mapped
// picture again and does not start over.
TEST_F(ProgressivePictureTest, RepaintMeanwhileShowsTheMappedPictureAgain)
{
    Paint(View());
    const View zoomed {QRectF(0.3, 0.0, 0.4, 1.0)};
    const QImage meanwhile = Paint(zoomed);
    const QImage again = Paint(zoomed);
    if (Picture().WasPreviewed()) {
        EXPECT_EQ(again, meanwhile);
    }
    EXPECT_EQ(CountDifferentPixels(PaintSettled(zoomed), PaintAtOnce(zoomed)), 0);
}

// A change to a series meanwhile stops its painting on the other thread
// before the series change; the next frame paints the changed series.
struct Change {
    std::string name;
    std::function<void(std::vector<TimeSeries*>&)> make;
};

void PrintTo(const Change& change, std::ostream* stream)
{
    *stream << change.name;
}

class ProgressiveChangeTest : public ProgressivePictureTest, public ::testing::WithParamInterface<Change> {
};

TEST_P(ProgressiveChangeTest, StopsThePaintingAndPaintsTheChange)
{
    Paint(View());
    const View zoomed {QRectF(0.25, 0.0, 0.6, 1.0)};
    Paint(zoomed);
    ASSERT_TRUE(Picture().WasPreviewed());
    GetParam().make(m_series);
    EXPECT_FALSE(Picture().IsPending());
    EXPECT_GE(m_frameRequests.load(), 1) << "for the painted series or for the change";
    QImage changed = Paint(zoomed);
    if (Picture().WasPreviewed()) {
        changed = PaintSettled(zoomed);
    }
    EXPECT_EQ(CountDifferentPixels(changed, PaintAtOnce(zoomed)), 0);
    EXPECT_EQ(CountDifferentPixels(changed, PaintStraight(zoomed)), 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, ProgressiveChangeTest,
    ::testing::Values(Change {"colour", [](auto& series) { series[2]->SetColor(QColor(10, 10, 10)); }},
        Change {"line width", [](auto& series) { series[4]->SetLineWidth(2.0); }},
        Change {"not decimated", [](auto& series) { series[1]->SetDecimated(false); }}),
    [](const ::testing::TestParamInfo<Change>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// Highlights that the pointer moves meanwhile are left to the frame that
// shows the series: the painting goes on, and that frame paints the discs
// as they are then.
class ProgressiveHighlightTest : public ProgressivePictureTest,
                                 public ::testing::WithParamInterface<Change> {
};

TEST_P(ProgressiveHighlightTest, GoesOnAndSettlesWithTheHighlights)
{
    Paint(View());
    const View zoomed {QRectF(0.25, 0.0, 0.6, 1.0)};
    Paint(zoomed);
    ASSERT_TRUE(Picture().WasPreviewed());
    GetParam().make(m_series);
    EXPECT_TRUE(Picture().IsPending());
    Paint(zoomed);
    EXPECT_TRUE(Picture().WasPreviewed() || !Picture().IsPending());
    const QImage settled = PaintSettled(zoomed);
    EXPECT_EQ(CountDifferentPixels(settled, PaintAtOnce(zoomed)), 0);
    EXPECT_EQ(CountDifferentPixels(settled, PaintStraight(zoomed)), 0);
}

INSTANTIATE_TEST_SUITE_P(Highlights, ProgressiveHighlightTest,
    ::testing::Values(Change {"moved", [](auto& series) { series[3]->SetReferenceValue(0.55); }},
        Change {"added", [](auto& series) { series[0]->SetReferenceValue(0.5); }},
        Change {"removed", [](auto& series) { series[3]->SetReferenceValue(std::nullopt); }},
        Change {"moved onto a slab's edge", [](auto& series) { series[3]->SetReferenceValue(0.25 + 0.6 * 64.0 / WIDTH); }}),
    [](const ::testing::TestParamInfo<Change>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// Frames that are painted at once: with nothing kept, of the kept
// transforms, after a change to a series, switched off, of a frame that
// painted quicker than the least cost of a progressive one, on a device of
// another size.
TEST_F(ProgressivePictureTest, OtherFramesArePaintedAtOnce)
{
    const View zoomed {QRectF(0.2, 0.0, 0.5, 1.0)};
    Paint(View());
    EXPECT_FALSE(Picture().WasPreviewed()) << "first";
    Paint(View());
    EXPECT_TRUE(Picture().WasReplayed());
    EXPECT_FALSE(Picture().WasPreviewed()) << "unchanged";

    m_series[1]->SetColor(QColor(0, 0, 0));
    Paint(zoomed);
    EXPECT_FALSE(Picture().WasPreviewed()) << "changed";

    Picture().SetProgressive(false);
    Paint(View());
    EXPECT_FALSE(Picture().WasPreviewed()) << "switched off";

    Picture().SetProgressive(true, 1000.0);
    Paint(zoomed);
    EXPECT_FALSE(Picture().WasPreviewed()) << "quick";

    Picture().SetProgressive(true, 0.0);
    QImage other(WIDTH + 10, HEIGHT, QImage::Format_ARGB32_Premultiplied);
    other.fill(Qt::white);
    {
        QPainter painter(&other);
        m_scene.render(&painter, QRectF(0.0, 0.0, WIDTH, HEIGHT), View().source, Qt::IgnoreAspectRatio);
    }
    EXPECT_FALSE(Picture().WasPreviewed()) << "other device";
    EXPECT_FALSE(Picture().IsPending());
}

// A chart that goes while its series are painted on waits for them first.
TEST_F(ProgressivePictureTest, ChartGoingMeanwhileStopsThePainting)
{
    Paint(View());
    Paint(View {QRectF(0.2, 0.0, 0.5, 1.0)});
    ASSERT_TRUE(Picture().WasPreviewed());
    m_scene.removeItem(m_chart);
    delete m_chart;
    m_chart = nullptr;
    m_series.clear();
    EXPECT_EQ(m_scene.items().size(), 1) << "the line beneath";
}

// In a shown view, a frame that comes by itself once the series are
// painted shows them.
TEST(ProgressiveViewTest, ShownViewPaintsTheSeriesOnceDone)
{
    QGraphicsScene scene;
    TimeSeriesChart* chart = AddChartOverLine(scene, QLineF(0.0, 0.2, 1.0, 0.8));
    std::mt19937 random(29);
    for (const QColor& color : {QColor(200, 40, 40), QColor(40, 160, 60), QColor(30, 60, 200), QColor(0, 0, 0)}) {
        chart->AddSeries(MakeUsageTestSeries(color, 1500, random));
    }
    chart->UpdateGeometry();
    SeriesPicture& picture = chart->GetPicture();
    picture.SetProgressive(true, 0.0);
    QGraphicsView view(&scene);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(520, 260);
    view.setTransform(QTransform::fromScale(500.0, 220.0));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::qWait(50);
    ASSERT_FALSE(picture.IsPending());

    view.scale(1.25, 1.0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(picture.WasPreviewed());
    picture.WaitForPending();
    QTRY_VERIFY_WITH_TIMEOUT(!picture.IsPending(), 10000);
    EXPECT_TRUE(picture.WasReplayed()) << "the frame asked for copied the series painted";
    EXPECT_FALSE(picture.WasPreviewed());
}

} // namespace
} // namespace hl::charts::testing
