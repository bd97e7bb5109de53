// A scene picture kept over an opaque background: every frame, made,
// blitted or painted straight, must be the frame painted straight, pixel
// for pixel, whatever the device held before, and a changed background
// must show on the very next frame.

#include "gui/graphics/PackedImageRows.h"
#include "gui/graphics/SceneLayerCache.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QTransform>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

namespace {

using hl::gui::SceneLayerCache;

const QSize FrameSize(120, 90);

// What a device holds before the frame, as a grabbed widget holds the
// window colour.
const QColor Underneath(0xef, 0xef, 0xef);

struct Scene {
    const char* what;
    std::function<void(QPainter&)> paint;
};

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
        frame.fill(Underneath);
        return frame;
    }

    using Background = std::function<void(QPainter&)>;

    QImage Straight(const Scene& scene) const
    {
        return Straight(scene, [this](QPainter& painter) { PaintBackground(painter); });
    }
    QImage Straight(const Scene& scene, const Background& background) const
    {
        QImage frame = Blank();
        QPainter painter(&frame);
        background(painter);
        scene.paint(painter);
        return frame;
    }

    // A frame through the cache; counts the paints of the scene.
    QImage Kept(const Scene& scene)
    {
        return Kept(scene, [this](QPainter& painter) { PaintBackground(painter); });
    }
    QImage Kept(const Scene& scene, const Background& background)
    {
        QImage frame = Blank();
        QPainter painter(&frame);
        m_cache.PaintOver(painter, FrameSize, m_transform, background, [&](QPainter& scenePainter, const QRect* area) {
            ++m_scenePaints;
            if (area) {
                m_repairedAreas.push_back(*area);
            }
            scene.paint(scenePainter);
        });
        return frame;
    }

    // A frame that may show the preview while the picture is painted in
    // slices: the first slice of each start paints nothing, the second
    // the whole scene.
    QImage KeptProgressive(const Scene& scene)
    {
        QImage frame = Blank();
        QPainter painter(&frame);
        m_cache.PaintOver(
            painter, FrameSize, m_transform, [this](QPainter& backgroundPainter) { PaintBackground(backgroundPainter); },
            [&](QPainter& scenePainter, const QRect*) {
                ++m_scenePaints;
                scene.paint(scenePainter);
            },
            &m_slice, true);
        return frame;
    }
    void SetSlicedScene(const Scene& scene)
    {
        m_slice = [this, &scene](QPainter& painter, bool restart, double) {
            m_slicesDone = restart ? 0 : m_slicesDone;
            if (++m_slicesDone < 2) {
                return false;
            }
            scene.paint(painter);
            return true;
        };
    }

    // The picture and its background packed, as a frame over the
    // background the test paints leaves them.
    std::size_t OnePicture() const
    {
        QImage background(FrameSize, QImage::Format_ARGB32_Premultiplied);
        background.fill(Qt::transparent);
        QPainter painter(&background);
        PaintBackground(painter);
        painter.end();
        return static_cast<std::size_t>(background.sizeInBytes()) + hl::gui::PackedImageRows(background).GetBytes();
    }

    SceneLayerCache m_cache;
    SceneLayerCache::RenderSlice m_slice;
    int m_slicesDone = 0;
    QTransform m_transform = QTransform::fromScale(3.0, 2.0);
    QColor m_background = Qt::white;
    int m_scenePaints = 0;
    std::vector<QRect> m_repairedAreas;
};

TEST_F(SceneLayerCacheTest, EveryFrameIsTheStraightOne)
{
    for (const Scene& scene : Scenes) {
        m_cache.Clear();
        m_scenePaints = 0;
        const QImage straight = Straight(scene);
        EXPECT_EQ(Kept(scene), straight) << scene.what << ": the first frame after a change";
        EXPECT_FALSE(m_cache.HasPicture()) << scene.what;
        EXPECT_EQ(Kept(scene), straight) << scene.what << ": the frame that makes the picture";
        EXPECT_TRUE(m_cache.HasPicture()) << scene.what;
        EXPECT_EQ(Kept(scene), straight) << scene.what << ": a blitted frame";
        EXPECT_EQ(m_scenePaints, 2) << scene.what << ": the blitted frame paints no item";
    }
}

TEST_F(SceneLayerCacheTest, AChangedBackgroundShowsAtOnce)
{
    const Scene& scene = Scenes[0];
    Kept(scene);
    Kept(scene);
    ASSERT_TRUE(m_cache.HasPicture());
    SetBackground(QColor(250, 250, 200));
    const QImage straight = Straight(scene);
    EXPECT_EQ(Kept(scene), straight) << "painted straight over the new background";
    EXPECT_FALSE(m_cache.HasPicture());
    EXPECT_EQ(Kept(scene), straight);
    EXPECT_TRUE(m_cache.HasPicture()) << "made again over the new background";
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
        painter.translate(0.5, 0.0);
        m_scenePaints = 0;
        m_cache.PaintOver(
            painter, FrameSize, m_transform, [this](QPainter& backgroundPainter) { PaintBackground(backgroundPainter); },
            [&](QPainter& scenePainter, const QRect* area) {
                ++m_scenePaints;
                if (area) {
                    m_repairedAreas.push_back(*area);
                }
                scene.paint(scenePainter);
            });
    }
    EXPECT_EQ(m_scenePaints, 1);
    EXPECT_TRUE(m_cache.HasPicture());

    // Another scene transform: straight, then a new picture.
    m_transform.scale(1.5, 1.5);
    const QImage straight = Straight(scene);
    EXPECT_EQ(Kept(scene), straight);
    EXPECT_FALSE(m_cache.HasPicture());
}

// A change over a few areas keeps the picture: those are painted again,
// background and items, and the frame is the straight one of the changed
// scene, whatever the picture held there before and whatever the items
// paint outside the areas.
TEST_F(SceneLayerCacheTest, AChangeOverFewAreasIsPaintedAgainThereAlone)
{
    const auto disc = [](double left) {
        return [left](QPainter& painter) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(QPen(QColor(0, 0, 160), 1.7));
            painter.setBrush(QColor(200, 30, 30, 110));
            painter.drawEllipse(QRectF(left, 7.9, 21.4, 23.3));
            painter.setCompositionMode(QPainter::CompositionMode_Xor);
            painter.setPen(QPen(Qt::black, 0));
            painter.drawRect(QRect(60, 40, 10, 10));
        };
    };
    const struct {
        const char* what;
        Scene before;
        Scene after;
        std::vector<QRect> areas;
    } cases[] = {
        {"a disc moved, both places told", {"", disc(10.3)}, {"", disc(40.6)},
            {QRect(8, 5, 26, 29), QRect(38, 5, 26, 29)}},
        {"a disc moved, one rectangle over both places", {"", disc(10.3)}, {"", disc(40.6)}, {QRect(8, 5, 56, 29)}},
        {"crossing areas over an exclusive-or handle", {"", disc(10.3)}, {"", disc(10.3)},
            {QRect(50, 44, 30, 4), QRect(63, 30, 4, 30)}},
    };
    for (const auto& entry : cases) {
        m_cache.Clear();
        Kept(entry.before);
        Kept(entry.before);
        ASSERT_TRUE(m_cache.HasPicture()) << entry.what;
        for (const QRect& area : entry.areas) {
            // In widget pixels: the transform is the scene's, not the
            // painter's.
            m_cache.Invalidate(area);
        }
        m_scenePaints = 0;
        m_repairedAreas.clear();
        EXPECT_EQ(Kept(entry.after), Straight(entry.after)) << entry.what;
        EXPECT_TRUE(m_cache.HasPicture()) << entry.what << ": the picture was kept";
        EXPECT_EQ(m_repairedAreas, entry.areas) << entry.what;
        m_scenePaints = 0;
        EXPECT_EQ(Kept(entry.after), Straight(entry.after)) << entry.what << ": blitted after the repair";
        EXPECT_EQ(m_scenePaints, 0) << entry.what;
    }
}

// An item's old and new place after a small move nearly coincide: they
// are painted again in one pass over the scene, the frame as straight.
TEST_F(SceneLayerCacheTest, OverlappingAreasArePaintedAgainAsOne)
{
    const Scene& scene = Scenes[1];
    Kept(scene);
    Kept(scene);
    ASSERT_TRUE(m_cache.HasPicture());
    m_cache.Invalidate(QRect(55, 35, 12, 12));
    m_cache.Invalidate(QRect(58, 38, 14, 14));
    m_cache.Invalidate(QRect(5, 5, 8, 8));
    m_cache.Invalidate(QRect(6, 5, 8, 8));
    m_repairedAreas.clear();
    EXPECT_EQ(Kept(scene), Straight(scene));
    EXPECT_EQ(m_repairedAreas, (std::vector<QRect> {QRect(55, 35, 17, 17), QRect(5, 5, 9, 8)}));
}

// An area crossing much of one told before, as a column under a band, but
// not so that one rectangle around both would pay, is painted again around
// it: the items over the overlap are painted once, the frame as straight.
TEST_F(SceneLayerCacheTest, AnAreaOverMuchOfOneToldBeforeIsPaintedAgainAroundIt)
{
    for (const Scene& scene : {Scenes[0], Scenes[1]}) {
        m_cache.Clear();
        Kept(scene);
        Kept(scene);
        ASSERT_TRUE(m_cache.HasPicture()) << scene.what;
        m_cache.Invalidate(QRect(0, 30, 100, 26));
        m_cache.Invalidate(QRect(40, 0, 30, 90));
        m_repairedAreas.clear();
        EXPECT_EQ(Kept(scene), Straight(scene)) << scene.what;
        EXPECT_TRUE(m_cache.HasPicture()) << scene.what;
        const std::vector<QRect> areas {QRect(0, 30, 100, 26), QRect(40, 0, 30, 30), QRect(40, 56, 30, 34)};
        EXPECT_EQ(m_repairedAreas, areas) << scene.what;
    }
}

// For a render that paints the areas of a repair together: areas told
// over each other's edges are painted apart, the largest whole and first,
// each pixel once, and the render is told once after all.
TEST_F(SceneLayerCacheTest, AreasPaintedTogetherArePaintedApartAndFinishedOnce)
{
    const std::vector<QRect> told {QRect(0, 30, 100, 26), QRect(90, 10, 20, 40), QRect(20, 50, 12, 30)};
    QRegion union_;
    for (const QRect& area : told) {
        union_ += area;
    }
    for (const bool together : {false, true}) {
        for (const Scene& scene : {Scenes[0], Scenes[2]}) {
            m_cache.Clear();
            Kept(scene);
            Kept(scene);
            ASSERT_TRUE(m_cache.HasPicture()) << scene.what;
            int finished = 0;
            std::size_t areasWhenFinished = 0;
            m_cache.SetAreasRendered(together ? std::function<void(QPainter&)>([&](QPainter&) {
                ++finished;
                areasWhenFinished = m_repairedAreas.size();
            })
                                              : nullptr);
            for (const QRect& area : told) {
                m_cache.Invalidate(area);
            }
            m_repairedAreas.clear();
            EXPECT_EQ(Kept(scene), Straight(scene)) << scene.what;
            m_cache.SetAreasRendered(nullptr);
            ASSERT_FALSE(m_repairedAreas.empty()) << scene.what;
            QRegion repaired;
            bool overlap = false;
            for (const QRect& area : m_repairedAreas) {
                overlap = overlap || repaired.intersects(area);
                repaired += area;
            }
            EXPECT_EQ(repaired, union_) << scene.what;
            if (!together) {
                // As the areas were told: the test's areas overlap.
                EXPECT_TRUE(overlap) << scene.what;
                EXPECT_EQ(finished, 0);
                continue;
            }
            EXPECT_FALSE(overlap) << scene.what;
            EXPECT_EQ(m_repairedAreas.front(), told.front()) << scene.what;
            EXPECT_EQ(finished, 1) << scene.what;
            EXPECT_EQ(areasWhenFinished, m_repairedAreas.size()) << scene.what;
        }
    }
}

// Areas over most of the picture make it anew, and many small ones are
// painted again as the rectangle around them.
TEST_F(SceneLayerCacheTest, ManyOrLargeAreasAreNotRepairedOneByOne)
{
    const Scene& scene = Scenes[0];
    Kept(scene);
    Kept(scene);
    m_cache.Invalidate(QRect(QPoint(0, 0), QSize(FrameSize.width(), FrameSize.height() * 3 / 4)));
    EXPECT_FALSE(m_cache.HasPicture());
    EXPECT_EQ(Kept(scene), Straight(scene));

    Kept(scene);
    ASSERT_TRUE(m_cache.HasPicture());
    for (int index = 0; index < 33; ++index) {
        m_cache.Invalidate(QRect(index, index, 2, 2));
    }
    m_repairedAreas.clear();
    EXPECT_EQ(Kept(scene), Straight(scene));
    EXPECT_EQ(m_repairedAreas, std::vector<QRect> {QRect(0, 0, 34, 34)});
}

// Many small changes spread along all four edges, as the items there that
// a scroll paints again, would clear the picture as one bounding
// rectangle: the nearest are joined instead, and the picture is mended
// over all of them and no more than a few rectangles' worth.
TEST_F(SceneLayerCacheTest, ManyAreasAlongEveryEdgeAreJoinedNearestFirst)
{
    const Scene& scene = Scenes[0];
    Kept(scene);
    Kept(scene);
    ASSERT_TRUE(m_cache.HasPicture());
    std::vector<QRect> told;
    for (int x = 0; x + 4 <= FrameSize.width(); x += 12) {
        told.emplace_back(x, 0, 4, 3);
        told.emplace_back(x + 5, FrameSize.height() - 3, 4, 3);
    }
    for (int y = 8; y + 4 <= FrameSize.height() - 8; y += 11) {
        told.emplace_back(0, y, 3, 4);
        told.emplace_back(FrameSize.width() - 3, y + 3, 3, 4);
    }
    ASSERT_GT(told.size(), 33U);
    for (const QRect& area : told) {
        m_cache.Invalidate(area);
    }
    ASSERT_TRUE(m_cache.HasPicture());
    m_repairedAreas.clear();
    EXPECT_EQ(Kept(scene), Straight(scene));
    EXPECT_LE(m_repairedAreas.size(), 32U);
    double pixels = 0.0;
    for (const QRect& area : m_repairedAreas) {
        pixels += static_cast<double>(area.width()) * area.height();
    }
    EXPECT_LT(pixels, 0.5 * FrameSize.width() * FrameSize.height());
    for (const QRect& area : told) {
        QRegion left(area);
        for (const QRect& repaired : m_repairedAreas) {
            left -= repaired;
        }
        EXPECT_TRUE(left.isEmpty()) << area.x() << ", " << area.y() << " mended";
    }
}

// A scroll by whole pixels moves the picture along, over a background
// whose bands move with the scene and whose caption keeps to the widget:
// the frame after it is the straight one, band, caption and items.
TEST_F(SceneLayerCacheTest, AScrolledFrameIsTheStraightOne)
{
    m_transform = QTransform::fromTranslate(0.0, 0.0);
    const auto background = [this](QPainter& painter) {
        painter.fillRect(QRect(QPoint(0, 0), FrameSize), Qt::white);
        for (int band = -4; band < 8; ++band) {
            painter.fillRect(QRectF(0.0, band * 20.0 + m_transform.dy(), FrameSize.width(), 8.0), QColor(220, 230, 250));
        }
        painter.fillRect(QRect(3, 3, 30, 7), QColor(40, 40, 40));
    };
    const Scene scene {"an ellipse that moves with the scene", [this](QPainter& painter) {
                           painter.setRenderHint(QPainter::Antialiasing, true);
                           painter.setPen(QPen(QColor(0, 0, 160), 1.7));
                           painter.setBrush(QColor(200, 30, 30, 110));
                           painter.drawEllipse(QRectF(10.3, 17.9 + m_transform.dy(), 81.4, 43.3));
                       }};
    Kept(scene, background);
    Kept(scene, background);
    ASSERT_TRUE(m_cache.HasPicture());
    for (const double step : {7.0, -3.0, 12.0}) {
        m_transform.translate(0.0, step);
        ASSERT_TRUE(m_cache.Scroll(m_transform)) << step;
        m_repairedAreas.clear();
        EXPECT_EQ(Kept(scene, background), Straight(scene, background)) << "scrolled by " << step;
        EXPECT_TRUE(m_cache.HasPicture()) << step;
        EXPECT_FALSE(m_repairedAreas.empty()) << step << ": the strip moved in and the caption";
        m_scenePaints = 0;
        EXPECT_EQ(Kept(scene, background), Straight(scene, background)) << step << ": blitted";
        EXPECT_EQ(m_scenePaints, 0) << step;
    }
}

// Captions that keep their place in the widget while the scene scrolls
// under them are painted again where they are, not across the rows they
// take: the items over a whole row are many.
TEST_F(SceneLayerCacheTest, CaptionsThatKeepTheirPlaceArePaintedAgainAloneWhenScrolled)
{
    m_transform = QTransform::fromTranslate(0.0, 0.0);
    const QRect captions[] = {QRect(3, 30, 20, 7), QRect(80, 33, 30, 7)};
    const auto background = [&](QPainter& painter) {
        painter.fillRect(QRect(QPoint(0, 0), FrameSize), Qt::white);
        for (int band = -4; band < 8; ++band) {
            painter.fillRect(QRectF(0.0, band * 20.0 + m_transform.dy(), FrameSize.width(), 8.0), QColor(220, 230, 250));
        }
        for (const QRect& caption : captions) {
            painter.fillRect(caption, QColor(40, 40, 40));
        }
    };
    const Scene scene {"an ellipse across the captions", [this](QPainter& painter) {
                           painter.setRenderHint(QPainter::Antialiasing, true);
                           painter.setPen(QPen(QColor(0, 0, 160), 1.7));
                           painter.setBrush(QColor(200, 30, 30, 110));
                           painter.drawEllipse(QRectF(10.3, 22.9 + m_transform.dy(), 91.4, 33.3));
                       }};
    Kept(scene, background);
    Kept(scene, background);
    ASSERT_TRUE(m_cache.HasPicture());
    for (const double step : {5.0, -9.0, 2.0}) {
        m_transform.translate(0.0, step);
        ASSERT_TRUE(m_cache.Scroll(m_transform)) << step;
        m_repairedAreas.clear();
        EXPECT_EQ(Kept(scene, background), Straight(scene, background)) << "scrolled by " << step;
        EXPECT_TRUE(m_cache.HasPicture()) << step;
        // The strip moved in runs across; beside it, only the columns of
        // the captions' old and new places.
        const QRect strip = step > 0 ? QRect(0, 0, FrameSize.width(), static_cast<int>(step))
                                     : QRect(0, FrameSize.height() + static_cast<int>(step), FrameSize.width(),
                                           static_cast<int>(-step));
        int beside = 0;
        for (const QRect& area : m_repairedAreas) {
            if (strip.contains(area)) {
                continue;
            }
            ++beside;
            const auto under = [&area](const QRect& caption) {
                return area.left() >= caption.left() && area.right() <= caption.right();
            };
            EXPECT_TRUE(under(captions[0]) || under(captions[1]))
                << step << ": " << area.x() << ", " << area.y() << ", " << area.width() << " x " << area.height();
        }
        EXPECT_GE(beside, 2) << step;
    }
}

// However the cache came to rest (a picture made, blitted, repaired,
// scrolled, made again after a zoom painted in slices, dropped after a
// change of the items or of the background), it holds one picture and its
// background packed at most, and each frame is the straight one. While a
// picture is painted in slices it holds the preview and that picture, with
// the background packed from the first slice on.
TEST_F(SceneLayerCacheTest, AtRestItHoldsOnePictureAndItsPackedBackgroundAtMost)
{
    // Moving with the scene as it scrolls.
    const Scene scene {"an ellipse that moves with the scene", [this](QPainter& painter) {
                           painter.save();
                           painter.translate(0.0, m_transform.dy());
                           Scenes[0].paint(painter);
                           painter.restore();
                       }};
    const std::size_t onePicture = OnePicture();
    // A picture's pixels alone.
    const std::size_t picturePixels = static_cast<std::size_t>(FrameSize.width()) * FrameSize.height() * 4;
    SetSlicedScene(scene);
    m_cache.SetSlicing(0.0, 0.0);
    const struct {
        const char* what;
        std::function<void()> step;
        bool picture;
    } steps[] = {
        {"painted straight after a change", [] {}, false},
        {"the picture made", [] {}, true},
        {"the picture blitted", [] {}, true},
        {"an area repaired", [this] { m_cache.Invalidate(QRect(20, 20, 30, 20)); }, true},
        {"scrolled",
            [this] {
                m_transform.translate(0.0, 4.0 / m_transform.m22());
                ASSERT_TRUE(m_cache.Scroll(m_transform));
            },
            true},
        {"zoomed, the preview shown and the slices painted",
            [&] {
                m_cache.ClearKeepingPreview();
                m_transform.scale(1.25, 1.25);
                m_scenePaints = 0;
                KeptProgressive(scene);
                ASSERT_TRUE(m_cache.IsRendering());
                EXPECT_EQ(m_scenePaints, 0) << "a preview paints no item";
                // The background as the frame painted it waits for the
                // first slice.
                EXPECT_LE(m_cache.GetHeldBytes(), onePicture + 2 * picturePixels) << "the preview shown";
                EXPECT_FALSE(m_cache.ContinueRender(std::numeric_limits<double>::infinity(), m_slice));
                EXPECT_LE(m_cache.GetHeldBytes(), onePicture + picturePixels) << "between the slices";
                EXPECT_TRUE(m_cache.ContinueRender(std::numeric_limits<double>::infinity(), m_slice));
                EXPECT_FALSE(m_cache.IsRendering());
            },
            true},
        {"blitted after the slices", [] {}, true},
        {"the items changed", [this] { m_cache.Clear(); }, false},
        {"made again", [] {}, true},
        {"the background changed", [this] { SetBackground(QColor(250, 250, 200)); }, false},
        {"made over the new background", [] {}, true},
    };
    for (const auto& entry : steps) {
        entry.step();
        const QImage straight = Straight(scene);
        EXPECT_EQ(Kept(scene), straight) << entry.what;
        EXPECT_EQ(m_cache.HasPicture(), entry.picture) << entry.what;
        EXPECT_LE(m_cache.GetHeldBytes(), entry.picture ? OnePicture() : 0) << entry.what;
    }
    m_cache.Release();
    EXPECT_EQ(m_cache.GetHeldBytes(), 0U) << "released";
}

// Released, as for a hidden widget, the cache holds no picture: the next
// frame is painted straight and the one after makes the picture again.
TEST_F(SceneLayerCacheTest, AReleasedCachePaintsStraightThenKeepsAgain)
{
    const Scene& scene = Scenes[2];
    Kept(scene);
    Kept(scene);
    ASSERT_TRUE(m_cache.HasPicture());
    m_cache.Release();
    EXPECT_FALSE(m_cache.HasPicture());
    m_scenePaints = 0;
    EXPECT_EQ(Kept(scene), Straight(scene));
    EXPECT_EQ(m_scenePaints, 1);
    EXPECT_EQ(Kept(scene), Straight(scene));
    EXPECT_TRUE(m_cache.HasPicture());
    m_scenePaints = 0;
    EXPECT_EQ(Kept(scene), Straight(scene));
    EXPECT_EQ(m_scenePaints, 0);
}

} // namespace

// The picture held compressed at rest, in bands of rows, one of them of
// noise that packs so badly it is held as it is: whatever state the cache
// came to (made, packed, blitted whole or under a clip across bands,
// repaired, scrolled, zoomed with the preview and slices, over a changed
// background, released), every frame is the one of a cache that never
// packs, and that of painting straight where the frame is not a preview,
// at device pixel ratios one and two.
class PackedSceneLayerCacheTest : public SceneLayerCacheTest {
protected:
    struct Frame {
        QImage packed;
        QImage raw;
        QImage straight;
    };

    QImage BlankAt(double ratio) const
    {
        QImage frame(FrameSize * ratio, QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(ratio);
        frame.fill(Underneath);
        return frame;
    }

    void PaintScene(QPainter& painter) const
    {
        painter.save();
        painter.translate(0.0, m_transform.dy());
        Scenes[0].paint(painter);
        // Noise over whole bands of the device's rows.
        painter.drawImage(QRectF(0.0, 32.0 / m_ratio, FrameSize.width(), 16.0 / m_ratio), m_noise);
        painter.restore();
    }

    QImage PaintOn(SceneLayerCache& cache, bool progressive, const QRect& clip)
    {
        QImage frame = BlankAt(m_ratio);
        QPainter painter(&frame);
        if (!clip.isNull()) {
            painter.setClipRect(clip);
        }
        cache.PaintOver(
            painter, FrameSize, m_transform, [this](QPainter& backgroundPainter) { PaintBackground(backgroundPainter); },
            [this](QPainter& scenePainter, const QRect*) { PaintScene(scenePainter); }, &m_slice, progressive);
        return frame;
    }

    Frame Paint(bool progressive = false, const QRect& clip = QRect())
    {
        Frame frame;
        frame.packed = PaintOn(m_cache, progressive, clip);
        frame.raw = PaintOn(m_raw, progressive, clip);
        frame.straight = BlankAt(m_ratio);
        QPainter painter(&frame.straight);
        if (!clip.isNull()) {
            painter.setClipRect(clip);
        }
        PaintBackground(painter);
        PaintScene(painter);
        return frame;
    }

    void Start(double ratio)
    {
        m_ratio = ratio;
        m_transform = QTransform::fromScale(3.0, 2.0);
        SetBackground(Qt::white);
        m_noise = QImage(FrameSize.width() * 2, 32, QImage::Format_ARGB32_Premultiplied);
        std::uint32_t state = 88172645U;
        for (int y = 0; y < m_noise.height(); ++y) {
            auto* pixels = reinterpret_cast<QRgb*>(m_noise.scanLine(y));
            for (int x = 0; x < m_noise.width(); ++x) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                pixels[x] = 0xff000000U | (state & 0xffffffU);
            }
        }
        for (SceneLayerCache* cache : {&m_cache, &m_raw}) {
            cache->Release();
            cache->SetSlicing(0.0, 0.0);
        }
        m_cache.SetPacking(0, 16, 0.0);
        m_raw.SetPacking(std::numeric_limits<std::size_t>::max(), 16, 0.0);
        m_slice = [this](QPainter& painter, bool restart, double) {
            m_slicesDone = restart ? 0 : m_slicesDone;
            if (++m_slicesDone < 2) {
                return false;
            }
            PaintScene(painter);
            return true;
        };
    }

    void Invalidate(const QRect& area)
    {
        m_cache.Invalidate(area);
        m_raw.Invalidate(area);
    }

    SceneLayerCache m_raw;
    double m_ratio = 1.0;
    QImage m_noise;
};

TEST_F(PackedSceneLayerCacheTest, EveryStateBlitsTheFrameOfTheRawPicture)
{
    enum class Held { Nothing, Packed, Raw };
    const struct {
        const char* what;
        std::function<void()> step;
        // How the frame is painted after the step.
        bool progressive;
        QRect clip;
        Held held;
    } steps[] = {
        {"painted straight after a change", [] {}, false, QRect(), Held::Nothing},
        {"the picture made and packed at once", [] {}, false, QRect(), Held::Packed},
        {"blitted from the packed bands", [] {}, false, QRect(), Held::Packed},
        {"blitted under a clip across bands", [] {}, false, QRect(7, 13, 50, 23), Held::Packed},
        {"blitted under a clip of a few rows", [] {}, false, QRect(0, 17, 120, 3), Held::Packed},
        {"an area repaired after packing", [this] { Invalidate(QRect(20, 20, 30, 20)); }, false, QRect(), Held::Raw},
        {"blitted while the repaired picture waits", [] {}, false, QRect(30, 25, 40, 40), Held::Raw},
        {"packed after a rest", [this] { m_cache.Pack(); }, false, QRect(), Held::Packed},
        {"packed tighter band by band at a longer rest",
            [this] {
                EXPECT_TRUE(m_cache.IsDensePackDue());
                const std::size_t before = m_cache.GetHeldBytes();
                while (m_cache.PackDenselyStep()) {
                }
                EXPECT_FALSE(m_cache.IsDensePackDue());
                EXPECT_LE(m_cache.GetHeldBytes(), before);
            },
            false, QRect(), Held::Packed},
        {"scrolled after packing",
            [this] {
                m_transform.translate(0.0, 4.0 / m_transform.m22());
                ASSERT_TRUE(m_cache.Scroll(m_transform));
                ASSERT_TRUE(m_raw.Scroll(m_transform));
            },
            false, QRect(), Held::Raw},
        {"scrolled again before the rest",
            [this] {
                m_transform.translate(0.0, -6.0 / m_transform.m22());
                ASSERT_TRUE(m_cache.Scroll(m_transform));
                ASSERT_TRUE(m_raw.Scroll(m_transform));
            },
            false, QRect(0, 0, 60, 45), Held::Raw},
        {"packed after the scrolls", [this] { m_cache.Pack(); }, false, QRect(), Held::Packed},
        {"zoomed from the packed picture: the preview while slices run",
            [this] {
                m_cache.ClearKeepingPreview();
                m_raw.ClearKeepingPreview();
                m_transform.scale(1.25, 1.25);
            },
            true, QRect(), Held::Nothing},
        {"the slices painted",
            [this] {
                m_cache.FinishRender(m_slice);
                m_raw.FinishRender(m_slice);
            },
            false, QRect(), Held::Packed},
        {"the background changed", [this] { SetBackground(QColor(250, 250, 200)); }, false, QRect(), Held::Nothing},
        {"made over the new background", [] {}, false, QRect(), Held::Packed},
        {"released, as hidden", [this] {
             m_cache.Release();
             m_raw.Release();
             EXPECT_EQ(m_cache.GetHeldBytes(), 0U);
         },
            false, QRect(), Held::Nothing},
        {"made again after the release", [] {}, false, QRect(), Held::Packed},
    };
    for (const double ratio : {1.0, 2.0}) {
        Start(ratio);
        for (const auto& entry : steps) {
            entry.step();
            const Frame frame = Paint(entry.progressive, entry.clip);
            EXPECT_EQ(frame.packed, frame.raw) << entry.what << " at ratio " << ratio;
            if (!entry.progressive) {
                EXPECT_EQ(frame.packed, frame.straight) << entry.what << " at ratio " << ratio;
            }
            EXPECT_EQ(m_cache.IsPicturePacked(), entry.held == Held::Packed) << entry.what << " at ratio " << ratio;
            EXPECT_EQ(m_cache.HasPicture(), entry.held != Held::Nothing) << entry.what << " at ratio " << ratio;
            EXPECT_EQ(m_cache.IsPackDue(), entry.held == Held::Raw) << entry.what << " at ratio " << ratio;
            EXPECT_FALSE(m_raw.IsPicturePacked()) << entry.what;
            if (entry.held == Held::Packed) {
                // The noise band held as it is, the rest packed small.
                const std::size_t band = static_cast<std::size_t>(FrameSize.width() * ratio) * 16 * 4;
                EXPECT_GE(m_cache.GetHeldBytes(), band) << entry.what << " at ratio " << ratio;
                EXPECT_LT(m_cache.GetHeldBytes(), m_raw.GetHeldBytes()) << entry.what << " at ratio " << ratio;
            }
        }
    }
}

// A picture of fewer bytes than packing pays for stays as it is.
TEST_F(PackedSceneLayerCacheTest, ASmallPictureStaysRaw)
{
    Start(1.0);
    const std::size_t bytes = static_cast<std::size_t>(FrameSize.width()) * FrameSize.height() * 4;
    m_cache.SetPacking(bytes + 1, 16, 0.0);
    Paint();
    const Frame frame = Paint();
    ASSERT_TRUE(m_cache.HasPicture());
    EXPECT_FALSE(m_cache.IsPicturePacked());
    m_cache.Pack();
    EXPECT_FALSE(m_cache.IsPicturePacked());
    EXPECT_EQ(frame.packed, frame.straight);
    m_cache.SetPacking(bytes, 16, 0.0);
    m_cache.Pack();
    EXPECT_TRUE(m_cache.IsPicturePacked());
    EXPECT_EQ(Paint().packed, frame.straight);
}

// A whole picture made soon after the last, as by scroll steps past what
// moving the picture mends, waits for the rest to be packed, and is
// blitted raw meanwhile; the first is packed at once.
TEST_F(PackedSceneLayerCacheTest, APictureMadeSoonAfterAnotherWaitsForTheRest)
{
    Start(1.0);
    m_cache.SetPacking(0, 16, 1e9);
    Paint();
    EXPECT_EQ(Paint().packed, Paint().straight);
    EXPECT_TRUE(m_cache.IsPicturePacked()) << "the first picture";
    m_cache.Clear();
    m_raw.Clear();
    SetBackground(QColor(230, 240, 250));
    Paint();
    const Frame made = Paint();
    EXPECT_EQ(made.packed, made.straight);
    EXPECT_TRUE(m_cache.HasPicture());
    EXPECT_FALSE(m_cache.IsPicturePacked()) << "made soon after the first";
    EXPECT_TRUE(m_cache.IsPackDue());
    m_cache.Pack();
    EXPECT_TRUE(m_cache.IsPicturePacked());
    EXPECT_FALSE(m_cache.IsPackDue());
    EXPECT_EQ(Paint().packed, made.straight);
}
