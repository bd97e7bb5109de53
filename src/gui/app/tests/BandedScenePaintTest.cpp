// The mass-haul diagram painted in bands on worker threads is the one
// painted on the gui thread alone, to the pixel: over stacks of many
// tasks, hatched where partly hauled, with labels, arrows across the
// bands' edges and intersections, at several zooms, dimmed, reversed, and
// where the bands must leave the paint to the scene (an item that paints on
// the gui thread only, a clipped painter, a device other than an image).

#include "MassHaulTestSupport.h"
#include "PictureDifference.h"

#include "gui/graphics/BandedSceneRender.h"
#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/MassHaulHaul.h"
#include "gui/views/MassHaulTask.h"

#include "domain/Task.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::domain::Task;
using hl::gui::BandedSceneRender;
using hl::gui::SceneWidget;

// Pixels that differ, and the first of them.
std::string DescribeDifference(const QImage& banded, const QImage& single)
{
    if (banded.size() != single.size()) {
        return "sizes differ";
    }
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < single.height(); ++y) {
        for (int x = 0; x < single.width(); ++x) {
            if (banded.pixel(x, y) != single.pixel(x, y)) {
                if (differing++ == 0) {
                    first = QPoint(x, y);
                }
            }
        }
    }
    return std::to_string(differing) + " pixels differ, the first at " + std::to_string(first.x()) + ","
        + std::to_string(first.y());
}

class BandedScenePaintTest : public test::MassHaulViewFixture {
protected:
    void SetUp() override
    {
        Edit(QStringLiteral("Plan"), [&] {
            hl::domain::test::AddSampleNetwork(m_document.GetSample());
            // Stacks of cuts and fills over the road, each hauled to a few
            // of the others, some partly: hatched amounts, arrows at many
            // levels.
            std::vector<Task*>& cuts = m_cuts;
            std::vector<Task*>& fills = m_fills;
            for (int index = 0; index < 24; ++index) {
                const double from = 20.0 * index;
                Task* cut = AddTask(Rock(), from, from + 120.0 + 7.0 * (index % 5));
                cut->SetName("Cut " + std::to_string(index));
                cuts.push_back(cut);
                Task* fill = AddTask(FillMaterial(), 520.0 + 18.0 * index, 600.0 + 18.0 * index + 5.0 * (index % 3));
                fill->SetName("Fill " + std::to_string(index));
                fills.push_back(fill);
            }
            for (std::size_t index = 0; index < cuts.size(); ++index) {
                AddHaul(*cuts[index], *fills[(index * 7) % fills.size()], 40.0 + 10.0 * (index % 4), 500.0);
                if (index % 3 == 0) {
                    AddHaul(*cuts[index], *fills[(index * 5 + 3) % fills.size()], 25.0, 900.0);
                }
            }
        });
        ASSERT_GT(Arrows().size(), 20U);
        if (BandedSceneRender::GetThreads() < 2) {
            // Kept to one processor, frames are painted on one thread alone.
            GTEST_SKIP() << "bands need more than one processor";
        }
    }

    void TearDown() override
    {
        BandedSceneRender::SetMaximumThreads(8);
        test::MassHaulViewFixture::TearDown();
    }

    SceneWidget& Widget() const { return *m_view.GetSceneWidget(); }

    std::vector<Task*> m_cuts;
    std::vector<Task*> m_fills;

    // The frame `render` gives on one thread and in bands, each painted
    // afresh, with the count of banded frames between. Threads that race
    // over what they share seldom paint alike every time: the bands paint
    // a few times, and the first that differs is kept.
    struct Pictures {
        QImage single;
        QImage banded;
        std::uint64_t bandedFrames = 0;
    };
    Pictures RenderBoth(const std::function<QImage()>& render)
    {
        Pictures pictures;
        BandedSceneRender::SetMaximumThreads(1);
        pictures.single = render();
        BandedSceneRender::SetMaximumThreads(8);
        const std::uint64_t before = BandedSceneRender::CountBandedFrames();
        for (int attempt = 0; attempt < BandedAttempts; ++attempt) {
            pictures.banded = render();
            if (pictures.banded != pictures.single) {
                break;
            }
        }
        pictures.bandedFrames = BandedSceneRender::CountBandedFrames() - before;
        return pictures;
    }
    static constexpr int BandedAttempts = 4;

    // The frame with the kept picture made anew (at once, where banded),
    // on the pixels of the picture, as a window's are.
    QImage RenderFresh()
    {
        Widget().SetKeepsSceneLayer(false);
        Widget().SetKeepsSceneLayer(true);
        QImage image(Widget().size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        Widget().RenderTo(&image);
        return image;
    }
    QImage RenderStraight() { return test::RenderWithoutSceneLayer(Widget(), &test::RenderOnWhite); }

    void ExpectSame(const Pictures& pictures, bool banded, const std::string& what)
    {
        EXPECT_TRUE(pictures.banded == pictures.single)
            << what << ": " << DescribeDifference(pictures.banded, pictures.single);
        if (banded) {
            EXPECT_GT(pictures.bandedFrames, 0U) << what << ": painted in bands";
        } else {
            EXPECT_EQ(pictures.bandedFrames, 0U) << what << ": left to the scene";
        }
        QImage white(pictures.single.size(), pictures.single.format());
        white.fill(Qt::white);
        EXPECT_GT(test::ComparePictures(pictures.single, white).painted, 1000) << what << ": a diagram painted";
    }
};

TEST_F(BandedScenePaintTest, BandsPaintTheDiagramAsOneThreadAtEveryZoomDimmedAndReversed)
{
    struct Case {
        const char* name;
        int zoomSteps;
        bool dimmed;
        bool reversed;
    };
    const Case cases[] = {
        {"whole diagram", 0, false, false},
        {"zoomed in twice", 2, false, false},
        {"zoomed in four times", 4, false, false},
        {"dimmed tasks and arrows", 1, true, false},
        {"reversed both ways", 2, false, true},
        {"dimmed and reversed", 3, true, true},
    };
    const QRectF whole = Widget().GetViewRect();
    for (const Case& entry : cases) {
        Widget().SetViewRect(whole);
        Widget().SetHorizontallyReversed(entry.reversed);
        Widget().SetVerticallyReversed(entry.reversed);
        for (int step = 0; step < entry.zoomSteps; ++step) {
            Widget().ZoomAtCenter(true, 1.6);
        }
        QApplication::processEvents();
        int dimmed = 0;
        for (QGraphicsItem* item : Widget().GetScene().items()) {
            auto* own = dynamic_cast<hl::gui::GraphicsItem*>(item);
            if (own && (dynamic_cast<hl::gui::MassHaulTask*>(own) || dynamic_cast<hl::gui::MassHaulHaul*>(own))) {
                own->SetOpacity(entry.dimmed && dimmed++ % 2 == 0 ? 0.35 : 1.0);
            }
        }
        ExpectSame(RenderBoth([this] { return RenderStraight(); }), true, std::string(entry.name) + ", straight");
        ExpectSame(RenderBoth([this] { return RenderFresh(); }), true, std::string(entry.name) + ", kept picture");
    }
}

TEST_F(BandedScenePaintTest, TheFirstFrameAfterAnEditIsBandedAsOnOneThread)
{
    // Items made anew paint their paths for the first time in bands, where
    // what a paint leaves in what it paints is made by several threads.
    const struct {
        const char* what;
        std::function<void()> edit;
    } cases[] = {
        {"a task's quantity", [&] { m_cuts.front()->SetQuantityValue(m_cuts.front()->GetQuantity().value_or(0.0) * 1.7); }},
        {"a new task and haul", [&] { AddHaul(*AddTask(Rock(), 130.0, 260.0, 25.0), *m_fills.back(), 60.0, 700.0); }},
        {"a task's stations", [&] { m_cuts[3]->SetProperty("intervals", m_cuts[4]->intervals()); }},
        {"the hauls of a task deleted", [&] { m_fills[5]->SetQuantityValue(1.0); }},
    };
    // At each height the bands' edges cross other items (the centre line,
    // the stacks' tops, the arrows' levels).
    const int heights[] = {700, 641, 583, 527};
    for (const auto& entry : cases) {
        for (const int height : heights) {
            m_view.resize(m_view.width(), height);
            QApplication::processEvents();
            Edit(QString::fromLatin1(entry.what), entry.edit);
            BandedSceneRender::SetMaximumThreads(8);
            const std::uint64_t before = BandedSceneRender::CountBandedFrames();
            const QImage banded = RenderFresh();
            EXPECT_GT(BandedSceneRender::CountBandedFrames(), before) << entry.what << ": painted in bands";
            BandedSceneRender::SetMaximumThreads(1);
            const QImage single = RenderFresh();
            EXPECT_TRUE(banded == single) << entry.what << " at " << height << ": "
                                          << DescribeDifference(banded, single);
        }
    }
}

TEST_F(BandedScenePaintTest, TheKeptPictureRepairedAfterAnEditIsBandedAsOnOneThread)
{
    // The areas an edit changed are painted again on the kept picture, each
    // in bands of its own rows, clipped as the picture's repair clips them.
    const struct {
        const char* what;
        std::function<void()> edit;
    } cases[] = {
        {"a task's quantity", [&] { m_cuts[2]->SetQuantityValue(m_cuts[2]->GetQuantity().value_or(0.0) * 1.7); }},
        {"a task's stations", [&] { m_cuts[3]->SetProperty("intervals", m_cuts[4]->intervals()); }},
        {"the hauls of a task deleted", [&] { m_fills[5]->SetQuantityValue(1.0); }},
        {"a new task and haul", [&] { AddHaul(*AddTask(Rock(), 130.0, 260.0, 25.0), *m_fills[7], 60.0, 700.0); }},
    };
    const int heights[] = {700, 613, 529};
    for (const auto& entry : cases) {
        for (const int height : heights) {
            m_view.resize(m_view.width(), height);
            QApplication::processEvents();
            // The edit's repair at a number of threads, from a picture kept
            // before it; undone after.
            const auto repair = [&](std::size_t threads, std::uint64_t& bandedFrames) {
                BandedSceneRender::SetMaximumThreads(threads);
                QImage frame = RenderFresh();
                Widget().RenderTo(&frame);
                EXPECT_TRUE(Widget().HasSceneLayerPicture()) << entry.what << ": a picture kept";
                // The shown widget repairs its picture as it paints itself
                // after the edit; the frame then shows that picture.
                const std::uint64_t before = BandedSceneRender::CountBandedFrames();
                Edit(QString::fromLatin1(entry.what), entry.edit);
                Widget().RenderTo(&frame);
                bandedFrames = BandedSceneRender::CountBandedFrames() - before;
                m_document.GetDocument().Undo();
                Rebuild();
                return frame;
            };
            std::uint64_t singleFrames = 0;
            const QImage single = repair(1, singleFrames);
            EXPECT_EQ(singleFrames, 0U) << entry.what << ": one thread";
            for (int attempt = 0; attempt < BandedAttempts; ++attempt) {
                std::uint64_t bandedFrames = 0;
                const QImage banded = repair(8, bandedFrames);
                EXPECT_GT(bandedFrames, 0U) << entry.what << " at " << height << ": repaired in bands";
                EXPECT_TRUE(banded == single) << entry.what << " at " << height << ": "
                                              << DescribeDifference(banded, single);
            }
        }
    }
}

TEST_F(BandedScenePaintTest, TheAreasOfOneRepairPaintedTogetherPaintAsOnOneThread)
{
    // An edit's areas and others told with them: short ones apart, a wide
    // one crossed by columns, some over each other's corners, one with an
    // item only the scene paints. All areas of the repair are painted
    // together in bands, each pixel once: the frame must be the one
    // repaired on one thread, and the one painted afresh.
    const QRectF view = Widget().GetViewRect();
    const auto part = [&view](double left, double top, double width, double height) {
        return QRectF(view.left() + view.width() * left, view.top() + view.height() * top, view.width() * width,
            view.height() * height);
    };
    const struct {
        const char* what;
        std::vector<QRectF> areas;
        bool plain;
    } cases[] = {
        {"short areas apart", {part(0.05, 0.1, 0.2, 0.04), part(0.5, 0.3, 0.1, 0.05), part(0.7, 0.8, 0.25, 0.03)}, false},
        {"a wide area crossed by columns",
            {part(0.0, 0.55, 1.0, 0.2), part(0.2, 0.3, 0.03, 0.6), part(0.6, 0.1, 0.02, 0.85), part(0.57, 0.05, 0.1, 0.1)},
            false},
        {"areas over each other's corners", {part(0.1, 0.1, 0.3, 0.3), part(0.3, 0.3, 0.3, 0.3), part(0.45, 0.05, 0.2, 0.3)},
            false},
        {"an item the scene paints across them",
            {part(0.0, 0.55, 1.0, 0.2), part(0.2, 0.3, 0.03, 0.6), part(0.05, 0.1, 0.2, 0.04)}, true},
    };
    const auto edit = [&] { m_cuts[2]->SetQuantityValue(m_cuts[2]->GetQuantity().value_or(0.0) * 1.7); };
    for (const auto& entry : cases) {
        for (const int height : {700, 571}) {
            m_view.resize(m_view.width(), height);
            QApplication::processEvents();
            const auto repair = [&](std::size_t threads, std::uint64_t& bandedFrames, QImage& fresh) {
                BandedSceneRender::SetMaximumThreads(threads);
                QImage frame = RenderFresh();
                Widget().RenderTo(&frame);
                const std::uint64_t before = BandedSceneRender::CountBandedFrames();
                Edit(QStringLiteral("Quantity"), edit);
                // After the view's rebuild, which takes away items of others.
                QGraphicsRectItem* plain = nullptr;
                if (entry.plain) {
                    plain = new QGraphicsRectItem(part(0.0, 0.6, 1.0, 0.06));
                    plain->setBrush(QColor(40, 90, 200, 110));
                    plain->setPen(QPen(Qt::darkBlue, 0.0, Qt::DashLine));
                    Widget().GetScene().addItem(plain);
                }
                for (const QRectF& area : entry.areas) {
                    Widget().GetScene().update(area);
                }
                QApplication::processEvents();
                Widget().RenderTo(&frame);
                EXPECT_TRUE(Widget().HasSceneLayerPicture()) << entry.what << ": the picture repaired";
                bandedFrames = BandedSceneRender::CountBandedFrames() - before;
                BandedSceneRender::SetMaximumThreads(1);
                fresh = RenderFresh();
                if (plain) {
                    delete plain;
                }
                m_document.GetDocument().Undo();
                Rebuild();
                return frame;
            };
            std::uint64_t singleFrames = 0;
            QImage fresh;
            const QImage single = repair(1, singleFrames, fresh);
            EXPECT_EQ(singleFrames, 0U) << entry.what << ": one thread";
            EXPECT_TRUE(single == fresh) << entry.what << " at " << height << ", one thread: "
                                         << DescribeDifference(single, fresh);
            for (int attempt = 0; attempt < BandedAttempts; ++attempt) {
                std::uint64_t bandedFrames = 0;
                const QImage banded = repair(8, bandedFrames, fresh);
                EXPECT_GT(bandedFrames, 0U) << entry.what << " at " << height << ": repaired in bands";
                EXPECT_TRUE(banded == single) << entry.what << " at " << height << ": "
                                              << DescribeDifference(banded, single);
            }
        }
    }
}

TEST_F(BandedScenePaintTest, AnItemThatPaintsOnTheGuiThreadOnlyKeepsItsBandsThere)
{
    // A plain item across the middle rows: its bands are the scene's, the
    // others the workers'.
    if (BandedSceneRender::GetThreads() < 4) {
        GTEST_SKIP() << "the scene's bands and two of the workers' need four threads";
    }
    const QRectF view = Widget().GetViewRect();
    auto* plain = new QGraphicsRectItem(QRectF(view.left() + view.width() * 0.1, view.center().y() - view.height() * 0.05,
        view.width() * 0.8, view.height() * 0.1));
    plain->setBrush(QColor(200, 40, 40, 120));
    plain->setPen(QPen(Qt::darkRed, 0.0, Qt::DashLine));
    Widget().GetScene().addItem(plain);
    QApplication::processEvents();
    ExpectSame(RenderBoth([this] { return RenderStraight(); }), true, "straight");
    ExpectSame(RenderBoth([this] { return RenderFresh(); }), true, "kept picture");
    delete plain;
}

TEST_F(BandedScenePaintTest, PaintersBandsCannotMatchAreLeftToTheScene)
{
    struct Case {
        const char* name;
        std::function<QImage(SceneWidget&)> render;
    };
    const Case cases[] = {
        {"clipped painter",
            [](SceneWidget& widget) {
                QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.setClipRect(QRect(17, 23, widget.width() / 2, widget.height() / 2));
                widget.Render(painter);
                return image;
            }},
        {"moved painter",
            [](SceneWidget& widget) {
                QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.translate(13.0, -7.0);
                widget.Render(painter);
                return image;
            }},
        {"picture played back",
            [](SceneWidget& widget) {
                QPicture picture;
                {
                    QPainter painter(&picture);
                    widget.Render(painter);
                }
                QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.drawPicture(0, 0, picture);
                return image;
            }},
    };
    // Without the kept picture, which paints on an image of its own.
    Widget().SetKeepsSceneLayer(false);
    for (const Case& entry : cases) {
        ExpectSame(RenderBoth([&] { return entry.render(Widget()); }), false, entry.name);
    }
    Widget().SetKeepsSceneLayer(true);
}

} // namespace

TEST_F(BandedScenePaintTest, TasksPaintedThroughClipsOfRowsAndColumnsPaintAsWhole)
{
    // A band, or an area of the picture's repair, meets few of a tall
    // stack's polygons; what it paints of the others is what the whole
    // frame paints there, edges, hairlines and hatching included. The
    // painter is clipped to strips and tiles of several sizes against the
    // frame painted whole, on one thread, before and after edits that
    // change the stacks, at heights whose rows cut the polygons elsewhere.
    struct Pieces {
        const char* name;
        int width;
        int height;
    };
    const Pieces pieces[] = {
        {"rows one by one", 0, 1},
        {"bands of 3 rows", 0, 3},
        {"bands of 17 rows", 0, 17},
        {"bands of 40 rows", 0, 40},
        {"columns of 7", 7, 0},
        {"columns of 23", 23, 0},
        {"tiles of 61x47", 61, 47},
    };
    const struct {
        const char* what;
        std::function<void()> edit;
    } edits[] = {
        {"the plan as made", [] {}},
        {"the hauls of a task deleted", [&] { m_fills[5]->SetQuantityValue(1.0); }},
        {"a task's stations", [&] { m_cuts[3]->SetProperty("intervals", m_cuts[4]->intervals()); }},
        {"a task's quantity", [&] { m_cuts[2]->SetQuantityValue(m_cuts[2]->GetQuantity().value_or(0.0) * 1.7); }},
    };
    const int heights[] = {700, 527};
    const int zoomSteps[] = {0, 2, 4};
    BandedSceneRender::SetMaximumThreads(1);
    Widget().SetKeepsSceneLayer(false);
    for (const auto& edit : edits) {
        Edit(QString::fromLatin1(edit.what), edit.edit);
        for (const int height : heights) {
            m_view.resize(m_view.width(), height);
            QApplication::processEvents();
            const QRectF whole = Widget().GetViewRect();
            for (const int zoom : zoomSteps) {
                for (int step = 0; step < zoom; ++step) {
                    Widget().ZoomAtCenter(true, 1.6);
                }
                QApplication::processEvents();
                QImage single(Widget().size(), QImage::Format_ARGB32_Premultiplied);
                single.fill(Qt::white);
                {
                    QPainter painter(&single);
                    Widget().Render(painter);
                }
                QImage white(single.size(), single.format());
                white.fill(Qt::white);
                ASSERT_GT(test::ComparePictures(single, white).painted, 1000) << edit.what << ": a diagram painted";
                for (const Pieces& entry : pieces) {
                    const int width = entry.width > 0 ? entry.width : single.width();
                    const int rows = entry.height > 0 ? entry.height : single.height();
                    QImage pieced(single.size(), single.format());
                    pieced.fill(Qt::white);
                    for (int top = 0; top < single.height(); top += rows) {
                        for (int left = 0; left < single.width(); left += width) {
                            QPainter painter(&pieced);
                            painter.setClipRect(QRect(left, top, width, rows));
                            Widget().Render(painter);
                        }
                    }
                    EXPECT_TRUE(pieced == single)
                        << edit.what << ", " << entry.name << " at height " << height << ", zoom step " << zoom
                        << ": " << DescribeDifference(pieced, single);
                }
                Widget().SetViewRect(whole);
            }
        }
    }
    Widget().SetKeepsSceneLayer(true);
}
