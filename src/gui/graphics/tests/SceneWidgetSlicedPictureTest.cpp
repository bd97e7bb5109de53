// A zoom of a scene widget whose picture is slow to paint shows the last
// picture mapped to the new transform at once and paints the new one in
// slices from the event loop. Whatever arrives between the slices (an edit
// that moves or deletes items, another zoom, a scroll, a resize, a grab),
// the picture it ends with is the one painted whole at once, pixel for
// pixel.

#include "ShellTestApplication.h"

#include "gui/graphics/SceneWidget.h"

#include <QApplication>
#include <QBackingStore>
#include <QDeadlineTimer>
#include <QDir>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPen>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using hl::gui::SceneWidget;

const QSize WidgetSize(420, 300);

class SceneWidgetSlicedPictureTest : public ::testing::TestWithParam<bool> {
protected:
    SceneWidgetSlicedPictureTest()
        : m_widget(m_scene, nullptr)
    {
        // As the views' scenes: the widget looks the items up itself.
        m_scene.setItemIndexMethod(QGraphicsScene::NoIndex);
        m_scene.setSceneRect(0.0, 0.0, 200.0, 100.0);
        // Antialiased lines, fills and texts crossing many slices, in an
        // order of their own.
        for (int index = 0; index < 60; ++index) {
            const double x = std::fmod(index * 37.3, 190.0);
            const double y = std::fmod(index * 23.9, 90.0);
            auto* line = m_scene.addLine(QLineF(x, y, 200.0 - y * 1.7, x * 0.45), QPen(QColor(20, 40, 160), 0.6));
            line->setZValue(index % 3);
            m_scene.addRect(QRectF(x, y, 13.0 + index % 7, 6.0 + index % 5), QPen(Qt::black, 0.3),
                QColor(200, 60 + index * 3, 30, 140));
            if (index % 4 == 0) {
                auto* text = m_scene.addSimpleText(QStringLiteral("Task %1").arg(index));
                text->setPos(x, y);
                text->setScale(0.4);
                text->setRotation(index % 8 == 0 ? -60.0 : 0.0);
            }
        }
        m_moved = m_scene.addEllipse(QRectF(80.0, 40.0, 30.0, 20.0), QPen(Qt::darkGreen, 1.1), QColor(0, 160, 0, 120));
        m_deleted = m_scene.addRect(QRectF(20.0, 60.0, 40.0, 25.0), QPen(Qt::red, 0.9), QColor(250, 200, 0));
        m_widget.resize(WidgetSize);
        m_widget.SetDefaultViewRect(m_scene.sceneRect());
        if (GetParam()) {
            m_widget.SetBackgroundBrush(Qt::white);
        }
        m_widget.SetKeepsSceneLayer(true);
        // Every zoom slices, a few items at a time.
        m_widget.SetSceneLayerSlicing(0.0, 0.0);
        m_widget.show();
        QApplication::processEvents();
        // The picture is made at the second frame.
        m_widget.repaint();
        m_widget.repaint();
    }

    ~SceneWidgetSlicedPictureTest() override { delete m_deleted; }

    void Zoom(bool in, QPoint at = {250, 120})
    {
        QWheelEvent event(QPointF(at), QPointF(m_widget.mapToGlobal(at)), QPoint(), QPoint(0, in ? 120 : -120),
            Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&m_widget, &event);
    }

    // The frame as the window shows it.
    QImage OnScreen()
    {
        m_widget.repaint();
        return Shown();
    }

    // The frame the window shows as the turns of the event loop left it.
    QImage Shown()
    {
        const auto* image = dynamic_cast<const QImage*>(m_widget.backingStore()->paintDevice());
        if (!image) {
            return QImage();
        }
        return image->copy(QRect(QPoint(0, 0), m_widget.size() * image->devicePixelRatio()))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    QImage Grab() { return m_widget.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

    // The whole picture painted straight, by a widget that keeps none.
    QImage Straight()
    {
        m_widget.SetKeepsSceneLayer(false);
        const QImage straight = Grab();
        m_widget.SetKeepsSceneLayer(true);
        return straight;
    }

    // The whole picture as a widget painting it at once shows it: straight
    // over an opaque background, as the kept picture blitted over a
    // transparent one. The widget keeps it for the next zoom.
    QImage Whole()
    {
        m_widget.SetKeepsSceneLayer(false);
        const QImage straight = Grab();
        m_widget.SetKeepsSceneLayer(true);
        m_widget.SetSceneLayerSlicing(0.0, 0.0);
        Grab();
        const QImage kept = Grab();
        EXPECT_TRUE(m_widget.HasSceneLayerPicture());
        if (GetParam()) {
            EXPECT_EQ(kept, straight);
        }
        return kept;
    }

    // Turns of the event loop until the picture is complete.
    void Settle()
    {
        const QDeadlineTimer deadline(10000);
        while (m_widget.IsRenderingSceneLayer() && !deadline.hasExpired()) {
            QApplication::processEvents();
        }
        ASSERT_FALSE(m_widget.IsRenderingSceneLayer());
        QApplication::processEvents();
    }

    // One slice.
    static void Turn() { QApplication::processEvents(); }

    // What a widget at rest keeps at most: its picture, and the background
    // packed, which takes far less.
    std::size_t OnePicture() const
    {
        const double ratio = m_widget.devicePixelRatioF();
        const double pixels = std::ceil(m_widget.width() * ratio) * std::ceil(m_widget.height() * ratio);
        return static_cast<std::size_t>(pixels * 4.0 * 1.25);
    }

    const bool m_applicationReady = (hl::gui::test::EnsureShellTestApplication(), true);
    QGraphicsScene m_scene;
    SceneWidget m_widget;
    QGraphicsEllipseItem* m_moved = nullptr;
    QGraphicsRectItem* m_deleted = nullptr;
};

// The mean difference of the channels of two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            sum += std::abs(qRed(rowA[x]) - qRed(rowB[x])) + std::abs(qGreen(rowA[x]) - qGreen(rowB[x]))
                + std::abs(qBlue(rowA[x]) - qBlue(rowB[x]));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// Averaged over blocks of pixels, as the eye sees thin lines.
QImage Blocks(const QImage& image)
{
    return image.scaled(image.size() / 6, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The pixels outside inside that are not colour.
int PixelsOtherThan(const QImage& image, const QRect& inside, QRgb colour)
{
    int other = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            other += !inside.contains(x, y) && row[x] != colour;
        }
    }
    return other;
}

TEST_P(SceneWidgetSlicedPictureTest, AZoomShowsTheLastPictureMappedThenTheWholeOne)
{
    const char* const suffix = GetParam() ? "opaque" : "transparent";
    for (const bool in : {true, false}) {
        const QTransform before = m_widget.GetTransform();
        const QRgb background = GetParam() ? qRgb(255, 255, 255) : m_widget.palette().color(QPalette::Window).rgb();
        Zoom(in);
        const QImage preview = OnScreen();
        ASSERT_TRUE(m_widget.IsRenderingSceneLayer()) << in;
        Settle();
        const QImage final = OnScreen();
        const QImage straight = Whole();
        EXPECT_EQ(final, straight) << in;
        // The preview is the old picture scaled about the wheel: close to
        // the sharp one, and the background where the old one did not
        // reach, never empty.
        const QRect reached = (before.inverted() * m_widget.GetTransform())
                                  .mapRect(QRectF(m_widget.rect()))
                                  .toAlignedRect()
                                  .adjusted(-1, -1, 1, 1);
        const QRect compared = reached.adjusted(2, 2, -2, -2) & m_widget.rect();
        EXPECT_LT(MeanDifference(Blocks(preview.copy(compared)), Blocks(final.copy(compared))), 6.0) << in;
        EXPECT_NE(preview, final) << in;
        EXPECT_EQ(PixelsOtherThan(preview, reached, background), 0) << in;
        if (!in) {
            EXPECT_TRUE(reached.width() < m_widget.width() && reached.height() < m_widget.height());
        }
        const QString name = QStringLiteral("SceneWidgetSliced_%1_%2").arg(in ? "in" : "out").arg(suffix);
        const QDir folder(hl::gui::test::GetTestArtifactsFolder());
        preview.save(folder.filePath(name + QStringLiteral("_preview.png")));
        final.save(folder.filePath(name + QStringLiteral("_final.png")));
    }
}

TEST_P(SceneWidgetSlicedPictureTest, ChangesBetweenSlicesEndInTheWholePicture)
{
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"an item moved", [this] { m_moved->setRect(10.0, 5.0, 50.0, 30.0); }},
        {"an item deleted",
            [this] {
                delete m_deleted;
                m_deleted = nullptr;
            }},
        {"another zoom", [this] { Zoom(true, {100, 200}); }},
        {"a scroll",
            [this] {
                QWheelEvent event(QPointF(200, 100), QPointF(m_widget.mapToGlobal(QPoint(200, 100))), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(&m_widget, &event);
            }},
        {"a resize", [this] { m_widget.resize(WidgetSize - QSize(40, 30)); }},
        {"the scene's background", [this] { m_scene.setBackgroundBrush(QColor(230, 240, 255)); }},
        {"everything told changed", [this] { m_scene.update(); }},
        {"many items moved",
            [this] {
                const QList<QGraphicsItem*> items = m_scene.items(Qt::AscendingOrder);
                for (int index = 0; index < items.size(); index += 3) {
                    items[index]->moveBy(3.0, 2.0);
                }
            }},
        {"a selected item moved", [this] { m_moved->moveBy(-30.0, 12.0); }},
    };
    for (const auto& change : changes) {
        const bool selected = std::string(change.what) == "a selected item moved";
        m_moved->setFlag(QGraphicsItem::ItemIsSelectable, selected);
        m_moved->setSelected(selected);
        Zoom(true);
        OnScreen();
        ASSERT_TRUE(m_widget.IsRenderingSceneLayer()) << change.what;
        // Some of the items painted, over the places the change paints.
        for (int slice = 0; slice < 4; ++slice) {
            Turn();
        }
        ASSERT_TRUE(m_widget.IsRenderingSceneLayer()) << change.what << ": mid-way";
        change.change();
        // The frames the event loop paints meanwhile show what a frame
        // painted now shows: the selection over the preview where it is.
        Turn();
        Turn();
        const QImage meanwhile = Shown();
        EXPECT_EQ(meanwhile, OnScreen()) << change.what << ": meanwhile";
        Turn();
        Settle();
        // The one frame the complete picture asks for shows it whole.
        const QImage settled = Shown();
        const QImage final = OnScreen();
        EXPECT_EQ(settled, final) << change.what << ": as the event loop left it";
        EXPECT_LE(m_widget.GetSceneLayerBytes(), OnePicture()) << change.what << ": the preview and slices gone";
        EXPECT_EQ(final, Whole()) << change.what;
        // Out again, for the next.
        Zoom(false);
        Settle();
        if (!m_deleted) {
            m_deleted = m_scene.addRect(QRectF(20.0, 60.0, 40.0, 25.0), QPen(Qt::red, 0.9), QColor(250, 200, 0));
        }
        m_widget.resize(WidgetSize);
        m_scene.setBackgroundBrush(Qt::NoBrush);
        m_moved->setSelected(false);
        Settle();
    }
}

TEST_P(SceneWidgetSlicedPictureTest, GrabsAndHidingDoNotWaitForTheSlices)
{
    Zoom(true);
    OnScreen();
    ASSERT_TRUE(m_widget.IsRenderingSceneLayer());
    Turn();
    // A grab or an export is whole at once and completes the picture.
    const QImage grabbed = m_widget.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_FALSE(m_widget.IsRenderingSceneLayer());
    const QImage shown = OnScreen();
    EXPECT_EQ(shown, grabbed);
    EXPECT_EQ(grabbed, Whole());
    // Out of sight, the slices stop with the pictures.
    Zoom(false);
    OnScreen();
    ASSERT_TRUE(m_widget.IsRenderingSceneLayer());
    m_widget.hide();
    EXPECT_FALSE(m_widget.IsRenderingSceneLayer());
    EXPECT_EQ(m_widget.GetSceneLayerBytes(), 0U) << "out of sight";
    m_widget.show();
    QApplication::processEvents();
    const QImage shownAgain = OnScreen();
    EXPECT_EQ(shownAgain, Whole());
    // The widget can be told to finish.
    Zoom(true);
    OnScreen();
    ASSERT_TRUE(m_widget.IsRenderingSceneLayer());
    m_widget.FinishSceneLayer();
    EXPECT_FALSE(m_widget.IsRenderingSceneLayer());
    const QImage finished = OnScreen();
    EXPECT_EQ(finished, Whole());
}

TEST_P(SceneWidgetSlicedPictureTest, APictureQuickToPaintIsPaintedWholeAtOnce)
{
    m_widget.SetSceneLayerSlicing(8.0, 1e9);
    Zoom(true);
    const QImage frame = OnScreen();
    EXPECT_FALSE(m_widget.IsRenderingSceneLayer());
    EXPECT_EQ(frame, Straight());
}

// The frames the event loop paints by itself, with no paint asked for by
// the test: after a zoom, whole at once or in slices, and after changes of
// everything the scene tells, with the picture kept or being painted.
TEST_P(SceneWidgetSlicedPictureTest, TheEventLoopShowsEachChangeOfEverything)
{
    const auto settled = [this] {
        // The frame asked for, which may start the slices.
        QApplication::processEvents();
        Settle();
        QApplication::processEvents();
        return Shown();
    };
    for (const bool sliced : {false, true}) {
        SCOPED_TRACE(sliced ? "in slices" : "whole at once");
        // From a kept picture, the preview of the next zoom.
        const auto keep = [&] {
            m_widget.SetSceneLayerSlicing(sliced ? 0.0 : 8.0, sliced ? 0.0 : 1e9);
            m_widget.repaint();
            m_widget.repaint();
            ASSERT_TRUE(m_widget.HasSceneLayerPicture());
        };
        // The first frame after a change paints straight, but after a
        // zoom in slices, which end in the kept picture.
        const auto expected = [&](bool zoomed) { return zoomed && sliced ? Whole() : Straight(); };
        keep();
        Zoom(true);
        const QImage zoomed = settled();
        EXPECT_EQ(zoomed, expected(true)) << "after the zoom";
        keep();
        m_scene.setBackgroundBrush(QColor(255, 240, 220));
        const QImage changed = settled();
        EXPECT_EQ(changed, expected(false)) << "after a new background";
        keep();
        Zoom(false);
        Turn();
        m_scene.setBackgroundBrush(Qt::NoBrush);
        const QImage both = settled();
        EXPECT_EQ(both, expected(true)) << "after a zoom and a new background";
    }
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, SceneWidgetSlicedPictureTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Opaque" : "Transparent"; });

} // namespace
