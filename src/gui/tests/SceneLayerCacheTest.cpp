// A scene picture kept over an opaque background: every frame, made,
// blitted or painted straight, must be the frame painted straight, pixel
// for pixel, whatever the device held before, and a changed background
// must show on the very next frame.

#include "gui/SceneLayerCache.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QSize>
#include <QTransform>

#include <gtest/gtest.h>

#include <functional>

namespace {

using hl::gui::SceneLayerCache;

const QSize FrameSize(120, 90);

// What a device holds before the frame, as a grabbed widget holds the
// window colour.
const QColor Underneath(0xef, 0xef, 0xef);

// One drawing to send through the cache; the text names it in failure messages.
struct Scene {
    const char* what;
    std::function<void(QPainter&)> paint;
};

// Each scene mixes with what lies below it, through translucency, exclusive-or or opacity, so a
// picture made without the right background would differ from the straight frame.
const Scene Scenes[] = {
    {"an antialiased translucent ellipse",
        [](QPainter& painter) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(QPen(QColor(0, 0, 160), 1.7));
            painter.setBrush(QColor(200, 30, 30, 110));
            painter.drawEllipse(QRectF(10.3, 7.9, 81.4, 53.3));
        }},
    {"exclusive-or handles, which clear the opaque pixels they cross",
        [](QPainter& painter) {
            // Opaque black combined this way with an opaque background leaves fully transparent
            // pixels. A kept picture must bring those over as they are: blended onto the device,
            // they would let the colour underneath show through.
            painter.setCompositionMode(QPainter::CompositionMode_Xor);
            painter.setPen(QPen(Qt::black, 0));
            painter.drawRect(QRect(20, 20, 10, 10));
            painter.drawRect(QRect(60, 40, 10, 10));
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }},
    {"a dimmed outline over a fill",
        [](QPainter& painter) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setOpacity(0.5);
            QPainterPath path;
            path.moveTo(5.5, 80.2);
            path.lineTo(110.7, 12.1);
            path.lineTo(70.3, 85.9);
            path.closeSubpath();
            painter.fillPath(path, QColor(30, 140, 60));
            painter.strokePath(path, QPen(QColor(10, 10, 10), 3.3));
        }},
};

class SceneLayerCacheTest : public ::testing::Test {
protected:
    void SetBackground(const QColor& color) { m_background = color; }

    void PaintBackground(QPainter& painter) const
    {
        painter.fillRect(QRect(QPoint(0, 0), FrameSize), m_background);
    }

    static QImage Blank()
    {
        QImage frame(FrameSize, QImage::Format_ARGB32_Premultiplied);
        // The background covers the whole frame, so this colour must not show in any result; if it
        // does, a frame was blended with the device instead of replacing it.
        frame.fill(Underneath);
        return frame;
    }

    // The reference frame: background, then scene, with no cache involved. It uses the current
    // background, so it has to be made again after SetBackground.
    QImage Straight(const Scene& scene) const
    {
        QImage frame = Blank();
        QPainter painter(&frame);
        PaintBackground(painter);
        scene.paint(painter);
        return frame;
    }

    // A frame through the cache; counts the paints of the scene.
    QImage Kept(const Scene& scene)
    {
        QImage frame = Blank();
        QPainter painter(&frame);
        // The cache decides whether to call the scene function at all, so m_scenePaints tells a
        // blitted frame from a painted one.
        m_cache.PaintOver(
            painter, FrameSize, m_transform, [this](QPainter& backgroundPainter) { PaintBackground(backgroundPainter); },
            [&](QPainter& scenePainter) {
                ++m_scenePaints;
                scene.paint(scenePainter);
            });
        return frame;
    }

    SceneLayerCache m_cache;
    // Only handed to the cache; neither the scenes nor Straight apply it, so changing it leaves
    // the reference pixels as they were.
    QTransform m_transform = QTransform::fromScale(3.0, 2.0);
    QColor m_background = Qt::white;
    int m_scenePaints = 0;
};

TEST_F(SceneLayerCacheTest, EveryFrameIsTheStraightOne)
{
    for (const Scene& scene : Scenes) {
        // Each scene starts with an empty cache and a zero count, since the checks below depend on
        // which frame it is: the first is painted straight, the second makes the picture, the
        // third blits it.
        m_cache.Clear();
        m_scenePaints = 0;
        const QImage straight = Straight(scene);
        EXPECT_EQ(Kept(scene), straight) << scene.what << ": the first frame after a change";
        EXPECT_FALSE(m_cache.HasPicture()) << scene.what;
        EXPECT_EQ(Kept(scene), straight) << scene.what << ": the frame that makes the picture";
        EXPECT_TRUE(m_cache.HasPicture()) << scene.what;
        EXPECT_EQ(Kept(scene), straight) << scene.what << ": a blitted frame";
        // One paint for the straight frame and one for making the picture; the third frame adds
        // none.
        EXPECT_EQ(m_scenePaints, 2) << scene.what << ": the blitted frame paints no item";
    }
}

TEST_F(SceneLayerCacheTest, AChangedBackgroundShowsAtOnce)
{
    const Scene& scene = Scenes[0];
    // Two frames are needed before a picture exists: the first only paints straight.
    Kept(scene);
    Kept(scene);
    ASSERT_TRUE(m_cache.HasPicture());
    // Clear is not called, so the cache has to find out about the new background during the next
    // frame.
    SetBackground(QColor(250, 250, 200));
    const QImage straight = Straight(scene);
    EXPECT_EQ(Kept(scene), straight) << "painted straight over the new background";
    EXPECT_FALSE(m_cache.HasPicture());
    EXPECT_EQ(Kept(scene), straight);
    EXPECT_TRUE(m_cache.HasPicture()) << "made again over the new background";
    // Reset after the picture was made again, so that a count of 0 proves the last frame was a
    // pure blit.
    m_scenePaints = 0;
    EXPECT_EQ(Kept(scene), straight);
    EXPECT_EQ(m_scenePaints, 0);
}

TEST_F(SceneLayerCacheTest, ATransformOrPainterThePictureCannotMatchPaintsStraight)
{
    const Scene& scene = Scenes[0];
    Kept(scene);
    Kept(scene);
    ASSERT_TRUE(m_cache.HasPicture());

    // A shifted painter: straight, and the picture stays.
    QImage shifted = Blank();
    {
        QPainter painter(&shifted);
        // Half a pixel sideways, where a copy of whole pixels cannot give the same antialiased
        // edges. The scene must be painted once, and the picture is kept for painters that match
        // again.
        painter.translate(0.5, 0.0);
        m_scenePaints = 0;
        m_cache.PaintOver(
            painter, FrameSize, m_transform, [this](QPainter& backgroundPainter) { PaintBackground(backgroundPainter); },
            [&](QPainter& scenePainter) {
                ++m_scenePaints;
                scene.paint(scenePainter);
            });
    }
    EXPECT_EQ(m_scenePaints, 1);
    EXPECT_TRUE(m_cache.HasPicture());

    // Another scene transform: straight, then a new picture.
    m_transform.scale(1.5, 1.5);
    // The scale is now 4.5 by 3 instead of 3 by 2. The frame still has to match, but the picture
    // made for the old scale must be dropped.
    const QImage straight = Straight(scene);
    EXPECT_EQ(Kept(scene), straight);
    EXPECT_FALSE(m_cache.HasPicture());
}

} // namespace
