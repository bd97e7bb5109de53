/*
 * These tests check which pixels later items hide, first on PixelCover alone and then through a
 * SceneWidget that paints real items. The first test compares its answers with a plain table that
 * holds, for each pixel, the highest place added there; the second pins down chosen rectangles and
 * the wrapper that binds a cover to one place. For the scene, OpaqueRectItem plays both sides: it
 * tells its pixels when asked for them and, while being painted, asks the widget what lies above
 * it. What it finds stays in the item, to be read once the frame is done.
 */
#include "ShellTestApplication.h"

#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/PixelCover.h"
#include "gui/graphics/SceneWidget.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using hl::gui::PixelCover;

// Covers as a plain look at every pixel, for the covers below.
bool CoversEveryPixel(const std::vector<std::vector<int>>& last, const QRect& area, const QRect& pixels, int place)
{
    // An empty rectangle counts as uncovered, and so does one that reaches outside the area. The
    // check also keeps the indices below inside the table, which has no row or column for a pixel
    // outside.
    if (pixels.isEmpty() || !area.contains(pixels)) {
        return false;
    }
    // QRect's bottom() and right() name the last pixel inside, so the loops run to and including
    // them: a top of 4 with a height of 20 ends at row 23.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            // The table keeps the highest place per pixel, so one pixel at or below the asked
            // place settles the answer. A pixel never added holds -1 and fails even for place 0.
            if (last[static_cast<std::size_t>(y - area.top())][static_cast<std::size_t>(x - area.left())] <= place) {
                return false;
            }
        }
    }
    return true;
}

// PixelCover and the table get the same rectangles and are then asked the same questions, so a
// difference in either direction, covered or not, fails with the cover's name and the rectangle.
TEST(PixelCoverTest, CoversAsALookAtEveryPixelOverHolesAndEdges)
{
    // Covers with a hole in the middle of a rectangle, one only at its
    // edge, one in a single row or column and corners left out: the
    // answers, for every rectangle over them, as every pixel tells.
    const QRect area(3, 2, 40, 30);
    // The holes are single pixels. In the middle case column 15 is added as rows 4 to 12 and 14 to
    // 23, which leaves (15, 13) open; in the bottom edge case row 23 is added as columns 5 to 16
    // and 18 to 34, which leaves (17, 23) open.
    const struct {
        const char* name;
        std::vector<std::pair<QRect, int>> added;
    } covers[] = {
        {"one rectangle", {{QRect(5, 4, 30, 20), 2}}},
        {"a hole in the middle", {{QRect(5, 4, 10, 20), 2}, {QRect(15, 4, 1, 9), 2}, {QRect(15, 14, 1, 10), 2},
                                     {QRect(16, 4, 19, 20), 2}}},
        {"a hole at the bottom edge", {{QRect(5, 4, 30, 19), 3}, {QRect(5, 23, 12, 1), 3}, {QRect(18, 23, 17, 1), 3}}},
        {"corners left out", {{QRect(6, 4, 28, 20), 1}, {QRect(5, 5, 30, 18), 1}}},
        {"a later item over an earlier", {{QRect(5, 4, 30, 20), 1}, {QRect(10, 8, 10, 10), 4}}},
        {"past the area", {{QRect(0, 0, 60, 8), 2}, {QRect(30, 0, 20, 40), 2}}},
    };
    for (const auto& c : covers) {
        PixelCover cover;
        cover.Reset(area);
        // One row of the table per row of the area, 30 rows of 40 pixels, all starting at -1,
        // which is below every place asked for.
        std::vector<std::vector<int>> last(static_cast<std::size_t>(area.height()),
            std::vector<int>(static_cast<std::size_t>(area.width()), -1));
        for (const auto& [pixels, place] : c.added) {
            cover.Add(pixels, place);
            // The table takes only the part inside the area, since the last case adds rectangles
            // that begin before it and end past it. The cover gets them uncut and has to do its
            // own cutting.
            const QRect part = pixels & area;
            for (int y = part.top(); y <= part.bottom(); ++y) {
                for (int x = part.left(); x <= part.right(); ++x) {
                    int& at = last[static_cast<std::size_t>(y - area.top())][static_cast<std::size_t>(x - area.left())];
                    // The highest place wins, whatever the order of adding: pixel (10, 8) of the
                    // overlapping case gets 1 first and then 4, so it still covers for place 3
                    // while its neighbour at (9, 8) does not.
                    at = std::max(at, place);
                }
            }
        }
        // Only a higher place covers, so the single rectangle of place 2 answers for 0 and 1 and
        // for nothing from 2 on. The place 4 item still covers for 3.
        for (int place : {0, 1, 2, 3}) {
            // Both loops start at 1, before the area's first row 2 and first column 3, and run far
            // enough for rectangles to stick out at the bottom and right as well.
            for (int top = 1; top < 34; top += 3) {
                for (int left = 1; left < 46; left += 4) {
                    // The sizes go from one pixel over thin strips to 31 x 21, which is one pixel
                    // larger each way than the 30 x 20 cover and so can never fit in it.
                    for (const QSize size : {QSize(1, 1), QSize(3, 2), QSize(7, 11), QSize(12, 1), QSize(1, 16),
                             QSize(25, 19), QSize(31, 21)}) {
                        const QRect pixels(QPoint(left, top), size);
                        EXPECT_EQ(cover.Covers(pixels, place), CoversEveryPixel(last, area, pixels, place))
                            << c.name << ": " << left << ", " << top << " " << size.width() << " x " << size.height()
                            << " for place " << place;
                    }
                }
            }
        }
    }
}

// Fixed rectangles with known answers, so that a failure can be worked out by hand without the
// table of the test above.
TEST(PixelCoverTest, CoversOnlyRectanglesWhollyInsideWhatLaterItemsAdded)
{
    PixelCover cover;
    cover.Reset(QRect(0, 0, 100, 50));
    EXPECT_TRUE(cover.IsEmpty());
    EXPECT_FALSE(cover.Covers(QRect(10, 10, 1, 1), 0)) << "nothing is covered yet";
    // Place 3 fills columns 10 to 29 and place 5 columns 30 to 34, both in rows 10 to 14, so they
    // touch without a gap. The place 2 rectangle lies inside the first and must not lower it. The
    // last one is cut to columns 90 to 99 and rows 40 to 49.
    cover.Add(QRect(10, 10, 20, 5), 3);
    cover.Add(QRect(30, 10, 5, 5), 5);
    cover.Add(QRect(12, 10, 2, 2), 2);
    cover.Add(QRect(90, 40, 30, 30), 4);
    const struct {
        QRect pixels;
        int place;
        bool covered;
    } cases[] = {
        {QRect(10, 10, 20, 5), 0, true},
        {QRect(12, 11, 3, 2), 2, true},
        // Covered by items before or at the place only.
        {QRect(12, 11, 3, 2), 3, false},
        // Across two rectangles that touch, as far as the earlier reaches.
        {QRect(25, 10, 10, 5), 2, true},
        {QRect(25, 10, 10, 5), 4, false},
        {QRect(30, 10, 5, 5), 4, true},
        {QRect(25, 10, 11, 5), 0, false},
        {QRect(9, 10, 2, 1), 0, false},
        {QRect(10, 14, 1, 2), 0, false},
        // Cut at the area: the part outside was never covered.
        {QRect(95, 45, 5, 5), 0, true},
        {QRect(95, 45, 6, 5), 0, false},
        {QRect(-1, 10, 2, 1), 0, false},
        {QRect(), 0, false},
    };
    // The rectangle from column 25, ten wide, needs both touching covers: for place 2 the 3 and
    // the 5 are both later, for place 4 the left half no longer counts. Eleven wide it reaches
    // column 35, where nothing was added.
    for (const auto& c : cases) {
        EXPECT_EQ(cover.Covers(c.pixels, c.place), c.covered) << c.pixels.x() << ", " << c.pixels.y() << " "
                                                              << c.pixels.width() << " x " << c.pixels.height()
                                                              << " for place " << c.place;
    }
    // The bounds from 12.2 to 13.7 and 11.5 to 12.5 touch pixels 12 to 13 and 11 to 12; with one
    // to spare that is 11 to 14 and 10 to 13, all covered by place 3. Bounds from 10.5 need column
    // 9 to spare, which is open.
    const hl::gui::PixelCoverAbove above(cover, 1);
    EXPECT_TRUE(above.CoversAround(QRectF(12.2, 11.5, 1.5, 1.0))) << "a pixel around the bounds is covered";
    EXPECT_FALSE(above.CoversAround(QRectF(10.5, 11.5, 1.0, 1.0))) << "the pixel to spare reaches past the cover";
    cover.Reset(QRect(0, 0, 10, 10));
    EXPECT_FALSE(cover.Covers(QRect(2, 2, 1, 1), 0)) << "a reset uncovers all";
}

using hl::gui::SceneWidget;

// A rectangle painted opaque, telling its pixels where asked to; it notes
// whether a cover lay over it when it was painted.
class OpaqueRectItem : public hl::gui::GraphicsItem {
public:
    OpaqueRectItem(SceneWidget& widget, const QRectF& rect, bool tells)
        : GraphicsItem(widget)
        , m_rect(rect)
        , m_tells(tells)
    {
    }

    // The rectangle is fixed when the item is built, so a new view transform leaves nothing to
    // work out.
    void UpdateGeometry(const QTransform& /*viewTransform*/) override {}
    QRectF GetRect() const override { return m_rect; }
    // The mapping has to be the same as in paint(), or the item would ask about other pixels than
    // it told. toAlignedRect() rounds outwards, so the told pixels are fully painted only while
    // the mapped rectangle lies on whole pixels.
    void AddOpaquePixels(const QPainter& painter, std::vector<QRect>& pixels) const override
    {
        if (m_tells) {
            pixels.push_back(painter.worldTransform().mapRect(m_rect).toAlignedRect());
        }
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/) override
    {
        // The cover is asked for in the middle of painting, as the answer belongs to the frame
        // being painted and to this item's place in it.
        const hl::gui::PixelCoverAbove cover = GetSceneWidget().GetCoverAbove(*this);
        coveredWhenPainted = cover.Covers(painter->worldTransform().mapRect(m_rect).toAlignedRect());
        ++paints;
        painter->fillRect(m_rect, Qt::darkGreen);
    }

    // Each paint overwrites this, so it speaks for the latest frame only. It is also false before
    // the first paint, which is why the test checks the paint count too.
    bool coveredWhenPainted = false;
    int paints = 0;

private:
    QRectF m_rect;
    bool m_tells;
};

class SceneCoverTest : public ::testing::Test {
protected:
    SceneCoverTest()
        : m_widget(m_scene, nullptr)
    {
        // As the views' scenes: the widget looks the items up itself.
        m_scene.setItemIndexMethod(QGraphicsScene::NoIndex);
        // Widget and view rectangle both measure 200 by 100, so neither has to be stretched to fit
        // the other.
        m_widget.resize(200, 100);
        m_widget.SetViewRect(QRectF(0.0, 0.0, 200.0, 100.0));
    }

    // The scene owns the item from addItem() on, so the reference holds as long as the scene does.
    // Items of equal Z value are painted in the order they were added, which makes the order of
    // these calls the stacking order.
    OpaqueRectItem& Add(const QRectF& rect, bool tells)
    {
        auto* item = new OpaqueRectItem(m_widget, rect, tells);
        m_scene.addItem(item);
        return *item;
    }

    // Members are set up in the order they are declared: the application has to exist before the
    // scene and the widget, and the widget is built on the scene and destroyed before it.
    const bool m_applicationReady = (hl::gui::test::EnsureShellTestApplication(), true);
    QGraphicsScene m_scene;
    SceneWidget m_widget;
};

// Only what the frame paints after an item may cover it, and only where the
// painter paints onto the device's pixels as the items told them.
TEST_F(SceneCoverTest, AnItemFindsTheCoverOfTheItemsPaintedAfterItOnly)
{
    // The small item at 20 to 30 lies inside the covering one at 10 to 60, which lies inside the
    // top one at 5 to 65. The item named above has the same rectangle as the one named below, so
    // only the order tells them apart.
    OpaqueRectItem& below = Add(QRectF(20.0, 20.0, 10.0, 10.0), false);
    OpaqueRectItem& covering = Add(QRectF(10.0, 10.0, 50.0, 50.0), true);
    OpaqueRectItem& above = Add(QRectF(20.0, 20.0, 10.0, 10.0), false);
    OpaqueRectItem& top = Add(QRectF(5.0, 5.0, 60.0, 60.0), true);
    OpaqueRectItem& last = Add(QRectF(30.0, 30.0, 5.0, 5.0), false);
    QImage frame(m_widget.size(), QImage::Format_ARGB32_Premultiplied);
    m_widget.RenderTo(&frame);
    for (const OpaqueRectItem* item : {&below, &covering, &above, &top, &last}) {
        // Without this the two expectations of false would also hold for items that were never
        // painted.
        ASSERT_EQ(item->paints, 1);
    }
    EXPECT_TRUE(below.coveredWhenPainted) << "the cover painted after it lies over it";
    EXPECT_TRUE(covering.coveredWhenPainted) << "a covering item is covered by those after it";
    EXPECT_TRUE(above.coveredWhenPainted) << "painted before the top";
    EXPECT_FALSE(top.coveredWhenPainted) << "not covered by itself";
    EXPECT_FALSE(last.coveredWhenPainted) << "painted after every cover, it shows";

    // On a device of twice the pixels, the items paint other pixels than
    // they tell.
    QImage sharp(m_widget.width() * 2, m_widget.height() * 2, QImage::Format_ARGB32_Premultiplied);
    // The world transform leaves out the device pixel ratio, so an item at 10 to 60 tells those
    // pixels while it fills 20 to 120 of the image.
    sharp.setDevicePixelRatio(2.0);
    QPainter painter(&sharp);
    m_widget.Render(painter);
    painter.end();
    // The second paint must have happened, or the flag would still be the one from the first
    // frame, which was true.
    ASSERT_EQ(below.paints, 2);
    EXPECT_FALSE(below.coveredWhenPainted) << "no cover on a scaled device";
}

} // namespace
