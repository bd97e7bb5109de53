#include "MassHaulTestSupport.h"
#include "PictureDifference.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/Document.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/KeptPartPixels.h"
#include "gui/views/MassHaulArrowKeeping.h"
#include "gui/views/MassHaulHaul.h"
#include "gui/views/MassHaulRect.h"
#include "gui/views/MassHaulTask.h"

#include "domain/Haul.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/ObjectFactory.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::domain::Haul;
using hl::domain::Material;
using hl::domain::Task;
using hl::gui::MassHaulHaul;

class MassHaulArrowTest : public test::MassHaulViewFixture {
protected:
    // Two cuts hauling crosswise into two fills: four arrows whose bends,
    // heads and labels overlap.
    void AddCrossingHauls()
    {
        Edit(QStringLiteral("Arrows"), [&] {
            Task* cut = AddTask(Rock(), 0.0, 200.0);
            Task* otherCut = AddTask(Rock(), 250.0, 400.0);
            Task* fill = AddTask(FillMaterial(), 600.0, 800.0);
            Task* otherFill = AddTask(FillMaterial(), 700.0, 900.0);
            AddHaul(*cut, *fill, 500.0, 600.0);
            AddHaul(*cut, *otherFill, 200.0, 1600.0);
            AddHaul(*otherCut, *otherFill, 900.0, 3600.0);
            AddHaul(*otherCut, *fill, 50.0, 400.0);
        });
    }
    std::vector<MassHaulHaul*> ArrowsFrom(const Task& task) const
    {
        std::vector<MassHaulHaul*> arrows;
        for (MassHaulHaul* arrow : Arrows()) {
            if (arrow->GetSource().GetObject() == &task) {
                arrows.push_back(arrow);
            }
        }
        return arrows;
    }

    // A picture of every colour, where a part that blends a pixel twice
    // would round it otherwise when kept.
    QImage MakeNoise(std::uint32_t seed)
    {
        QImage noise(m_view.GetSceneWidget()->size(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < noise.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x) {
                seed = seed * 1664525U + 1013904223U;
                line[x] = 0xff000000U | (seed >> 8);
            }
        }
        return noise;
    }

    // Paints every arrow over the noise straight, then keeping its parts,
    // then from them. The view must not have painted at this zoom yet, or
    // the first paint would be a kept one too.
    void ExpectKeptArrowsPaintAsStraightOnesOver(const QImage& noise)
    {
        for (MassHaulHaul* arrow : Arrows()) {
            const QTransform transform = arrow->sceneTransform() * arrow->GetViewTransform();
            const auto paint = [&] {
                QImage image = noise.copy();
                QPainter painter(&image);
                painter.setTransform(transform);
                arrow->paint(&painter, nullptr, nullptr);
                return image;
            };
            const QImage straight = paint();
            EXPECT_FALSE(arrow->KeepsParts()) << "painted straight first";
            paint();
            ASSERT_TRUE(arrow->KeepsParts());
            const QImage kept = paint();
            EXPECT_GT(test::LargestChannelDifference(straight, noise), 50) << "the arrow was painted";
            EXPECT_EQ(test::LargestChannelDifference(straight, kept), 0);
        }
    }

    Material* AddSourceOfFill(const std::string& name, const std::string& unit)
    {
        auto* material = hl::serialization::Create<Material>(&Project());
        material->SetName(name);
        material->GetProperty("unit")->SetValue(std::any(unit));
        FillMaterial().AddOrUpdateSource(*material, 1.0);
        return material;
    }
};

TEST_F(MassHaulArrowTest, HaulsCombineWithinDistanceClasses)
{
    const struct {
        double first;
        double second;
        std::size_t arrows;
    } cases[] = {{700.0, 900.0, 1U}, {400.0, 700.0, 2U}, {2100.0, 2900.0, 1U}, {2900.0, 3100.0, 2U}};
    for (const auto& entry : cases) {
        Task* cut = nullptr;
        Edit(QStringLiteral("Hauls"), [&] {
            cut = AddTask(Rock(), 0.0, 500.0);
            Task* fill = AddTask(FillMaterial(), 600.0, 1000.0);
            AddHaul(*cut, *fill, 100.0, entry.first);
            AddHaul(*cut, *fill, 100.0, entry.second);
        });
        EXPECT_EQ(ArrowsFrom(*cut).size(), entry.arrows) << entry.first << " and " << entry.second;
    }
}

TEST_F(MassHaulArrowTest, StationClassesSplitGroupsUnlessTheirIntervalIsZero)
{
    Task* cut = nullptr;
    Edit(QStringLiteral("Hauls"), [&] {
        cut = AddTask(Rock(), 0.0, 500.0);
        Task* fill = AddTask(FillMaterial(), 600.0, 1000.0);
        AddHaul(*cut, 0.0, 100.0, *fill, 100.0, 700.0);
        AddHaul(*cut, 350.0, 500.0, *fill, 100.0, 700.0);
    });
    EXPECT_EQ(ArrowsFrom(*cut).size(), 2U) << "centres 50 and 425 in different classes of 300";
    Edit(QStringLiteral("One class"), [&] { Project().SetProperty("haulStationCombinationInterval", 0.0); });
    EXPECT_EQ(ArrowsFrom(*cut).size(), 1U);
}

TEST_F(MassHaulArrowTest, OverlappingUpperArrowsTakeLevelsByKind)
{
    Task* cut = nullptr;
    Task* looseCut = nullptr;
    Edit(QStringLiteral("Three arrows"), [&] {
        cut = AddTask(Rock(), 0.0, 200.0);
        looseCut = AddTask(Rock(), 100.0, 300.0);
        looseCut->SetProperty("mustHaul", false);
        Task* fill = AddTask(FillMaterial(), 600.0, 800.0);
        Task* looseFill = AddTask(FillMaterial(), 700.0, 900.0);
        looseFill->SetProperty("mustHaul", false);
        AddHaul(*cut, *fill, 500.0, 600.0);
        AddHaul(*cut, *looseFill, 500.0, 1600.0);
        AddHaul(*looseCut, *looseFill, 500.0, 3600.0);
    });
    const auto arrows = Arrows();
    ASSERT_EQ(arrows.size(), 3U);
    std::map<int, double> levels;
    for (const MassHaulHaul* arrow : arrows) {
        levels[hl::gui::GetHaulKind(*arrow)] = arrow->GetLevel();
    }
    ASSERT_EQ(levels.size(), 3U);
    EXPECT_NEAR(levels.at(0), -0.6, 1e-12) << "amount to amount nearest the amounts";
    EXPECT_NEAR(levels.at(1), -0.7, 1e-12) << "amount to rectangle";
    EXPECT_NEAR(levels.at(3), -0.8, 1e-12) << "rectangle to rectangle";
    test::SaveScreenshot(m_view, QStringLiteral("mass-haul-arrows-at-three-levels"));
}

// Arrows alike in kind and length share a cluster in the order of the
// tasks they join. Each rebuild makes new items, which the heap may hand out
// in any order: the levels must not follow it.
TEST_F(MassHaulArrowTest, ArrowsAlikeKeepTheirLevelsInTaskOrderThroughRebuilds)
{
    std::vector<Task*> cuts;
    Edit(QStringLiteral("Arrows alike"), [&] {
        Task* fill = AddTask(FillMaterial(), 600.0, 800.0);
        for (int i = 0; i < 4; ++i) {
            cuts.push_back(AddTask(Rock(), 0.0, 200.0));
            AddHaul(*cuts.back(), *fill, 100.0, 600.0);
        }
    });
    for (int rebuild = 0; rebuild < 4; ++rebuild) {
        SCOPED_TRACE(rebuild);
        std::vector<double> levels;
        for (const Task* cut : cuts) {
            const auto arrows = ArrowsFrom(*cut);
            ASSERT_EQ(arrows.size(), 1U);
            levels.push_back(std::abs(arrows.front()->GetLevel()));
        }
        EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end())) << levels[0] << " " << levels[1] << " "
                                                                  << levels[2] << " " << levels[3];
        Edit(QStringLiteral("Rename"), [&] { cuts.front()->SetName("Cut " + std::to_string(rebuild)); });
    }
}

// Opaque arrows are painted in pieces for speed; at any opacity below one
// they are stroked whole as before. The view must look the same both ways,
// arrows, heads, dots and labels.
TEST_F(MassHaulArrowTest, ArrowsPaintedInPiecesLookAsStrokedWhole)
{
    AddCrossingHauls();
    ASSERT_EQ(Arrows().size(), 4U);
    hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
    const auto render = [&sceneWidget] { return test::RenderOnWhite(sceneWidget); };
    const QImage drawn = render();
    for (MassHaulHaul* arrow : Arrows()) {
        arrow->setOpacity(1.0 - 1e-6);
    }
    const QImage expected = render();
    const test::PictureDifference difference = test::ComparePictures(drawn, expected);
    EXPECT_GT(difference.worst, 0) << "the arrows were painted both ways";
    EXPECT_LE(difference.worst, 96) << "an edge pixel blended twice at most";
    EXPECT_LT(difference.visible, 100) << "no gap, seam or shifted edge";
}

// From its second paint at a zoom an arrow paints what it kept of its
// parts: over the items and arrows below it that is what painting them
// straight gives, to the bit, at this zoom and at the next.
TEST_F(MassHaulArrowTest, KeptArrowsPaintAsStraightOnes)
{
    AddCrossingHauls();
    ASSERT_EQ(Arrows().size(), 4U);
    hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
    // Without the scene's picture every frame paints every item.
    const auto frame = [&sceneWidget] { return test::RenderWithoutSceneLayer(sceneWidget, test::RenderOnWhite); };
    for (const bool zoomed : {false, true}) {
        if (zoomed) {
            sceneWidget.ZoomAtCenter(true, 1.5);
            QCoreApplication::processEvents();
            for (const MassHaulHaul* arrow : Arrows()) {
                EXPECT_FALSE(arrow->KeepsParts()) << "kept for the zoom before";
            }
        }
        const QImage straight = frame();
        frame();
        for (const MassHaulHaul* arrow : Arrows()) {
            EXPECT_TRUE(arrow->KeepsParts()) << "zoomed " << zoomed;
        }
        const QImage kept = frame();
        EXPECT_EQ(test::LargestChannelDifference(straight, kept), 0) << "zoomed " << zoomed;
        QImage white(straight.size(), QImage::Format_ARGB32);
        white.fill(Qt::white);
        EXPECT_GT(test::ComparePictures(straight, white).painted, 1000) << "the arrows were painted";
    }

    // Over a picture of every colour, at a zoom the view has not painted.
    sceneWidget.ZoomAtCenter(false, 1.3);
    ExpectKeptArrowsPaintAsStraightOnesOver(MakeNoise(12345));
}

// The kept parts of an arrow: the line, its bends and round ends, the head
// and the dot in the arrow's colour at every coverage, and the label's box,
// white for calculated hauls and grey for the others. Kept, each arrow paints as straight, to the bit, whatever its
// colour, its width and its box, dark or light against the box's own.
TEST_F(MassHaulArrowTest, KeptArrowsOfEveryColourWidthAndBoxPaintAsStraightOnes)
{
    const struct {
        QColor color;
        bool calculated;
        double zoom;
    } cases[] = {
        {QColor(20, 20, 20), false, 1.2},
        {QColor(250, 250, 250), true, 1.5},
        {QColor(128, 128, 128), false, 0.7},
        {QColor(200, 30, 90), true, 1.9},
        {QColor(10, 200, 250), false, 0.6},
    };
    hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
    std::uint32_t seed = 777;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.color.name().toStdString());
        Edit(QStringLiteral("Arrows"), [&] {
            Rock().SetProperty("color", hl::gui::ToColor(entry.color));
            Task* cut = AddTask(Rock(), 0.0, 300.0);
            Task* fill = AddTask(FillMaterial(), 500.0, 900.0);
            // Three widths of pen, from the largest quantity's down.
            for (const double quantity : {900.0, 300.0, 40.0}) {
                Haul* haul = AddHaul(*cut, *fill, quantity, 1000.0 * quantity);
                haul->SetProperty("calculated", entry.calculated);
            }
        });
        ASSERT_GE(Arrows().size(), 3U);
        sceneWidget.ZoomAtCenter(entry.zoom > 1.0, entry.zoom > 1.0 ? entry.zoom : 1.0 / entry.zoom);
        ExpectKeptArrowsPaintAsStraightOnesOver(MakeNoise(seed++));
    }
}

// Arrows share the pixels of the parts they paint alike. Each arrow in
// turn lets go of its parts, painted a pixel to the right, and every arrow,
// kept or not, whichever pixels the others still hold, paints as it painted
// straight. Once all let go, none are left held.
TEST_F(MassHaulArrowTest, ArrowsSharingKeptPixelsPaintAsStraightOnesWhileOthersLetGo)
{
    const std::size_t heldBefore = hl::gui::KeptPartPixels::CountHeld();
    AddCrossingHauls();
    // Of the same amounts: labels alike.
    Edit(QStringLiteral("Arrows"), [&] {
        Task* cut = AddTask(Rock(), 950.0, 1100.0);
        Task* fill = AddTask(FillMaterial(), 1300.0, 1500.0);
        AddHaul(*cut, *fill, 500.0, 600.0);
    });
    const std::vector<MassHaulHaul*> arrows = Arrows();
    ASSERT_GE(arrows.size(), 5U);
    m_view.GetSceneWidget()->ZoomAtCenter(true, 1.3);
    const QImage noise = MakeNoise(4242);
    const auto paint = [&noise](MassHaulHaul& arrow, const QTransform& transform) {
        QImage image = noise.copy();
        QPainter painter(&image);
        painter.setTransform(transform);
        arrow.paint(&painter, nullptr, nullptr);
        return image;
    };
    std::vector<QTransform> transforms;
    std::vector<QImage> straight;
    for (MassHaulHaul* arrow : arrows) {
        transforms.push_back(arrow->sceneTransform() * arrow->GetViewTransform());
        straight.push_back(paint(*arrow, transforms.back()));
        paint(*arrow, transforms.back());
        ASSERT_TRUE(arrow->KeepsParts());
    }
    EXPECT_GT(hl::gui::KeptPartPixels::CountHeld(), heldBefore);
    for (std::size_t index = 0; index < arrows.size(); ++index) {
        transforms[index] *= QTransform::fromTranslate(1.0, 0.0);
        straight[index] = paint(*arrows[index], transforms[index]);
        ASSERT_FALSE(arrows[index]->KeepsParts()) << "let go at the move";
        for (std::size_t other = 0; other < arrows.size(); ++other) {
            EXPECT_EQ(arrows[other]->KeepsParts(), other > index);
            const QImage painted = paint(*arrows[other], transforms[other]);
            EXPECT_EQ(test::LargestChannelDifference(straight[other], painted), 0)
                << "arrow " << other << " after arrow " << index << " let go";
        }
    }
    EXPECT_EQ(hl::gui::KeptPartPixels::CountHeld(), heldBefore);
}

// An arrow painted straight at a zoom keeps its parts once the view is
// idle, rather than in the next frame that paints it, most often the answer
// to an edit: that frame then paints what it paints in a view that kept
// them in its second frame. A view out of sight keeps nothing until shown.
TEST_F(MassHaulArrowTest, ArrowsKeepTheirPartsWhileTheViewIsIdle)
{
    AddCrossingHauls();
    ASSERT_EQ(Arrows().size(), 4U);
    hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
    const auto frame = [](hl::gui::SceneWidget& widget) {
        return test::RenderWithoutSceneLayer(widget, test::RenderOnWhite);
    };
    const auto keeping = [](const QGraphicsScene& scene) {
        std::size_t count = 0;
        for (const QGraphicsItem* item : scene.items()) {
            const auto* arrow = dynamic_cast<const MassHaulHaul*>(item);
            count += arrow && arrow->KeepsParts() ? 1U : 0U;
        }
        return count;
    };
    // Longer than the pause the view waits for, and the slices after it.
    constexpr int Idle = 800;

    test::FreshMassHaulView twin(m_view.size());
    hl::gui::SceneWidget& twinWidget = *twin.view.GetSceneWidget();
    for (const double zoom : {1.2, 1.7}) {
        SCOPED_TRACE(zoom);
        sceneWidget.ZoomAtCenter(true, zoom);
        twinWidget.ZoomAtCenter(true, zoom);
        const QImage straight = frame(sceneWidget);
        EXPECT_EQ(keeping(m_view.GetScene()), 0U);
        m_view.GetArrowKeeping().KeepAll();
        EXPECT_EQ(keeping(m_view.GetScene()), 4U);
        frame(twinWidget);
        const QImage keptInFrame = frame(twinWidget);
        ASSERT_EQ(keeping(twin.view.GetScene()), 4U);
        EXPECT_EQ(test::LargestChannelDifference(frame(sceneWidget), keptInFrame), 0);
        EXPECT_LE(test::LargestChannelDifference(straight, keptInFrame), 1);
    }

    // Through the view's own pause after its frame on the screen.
    sceneWidget.ZoomAtCenter(false, 1.3);
    QCoreApplication::processEvents();
    EXPECT_EQ(keeping(m_view.GetScene()), 0U);
    QTest::qWait(Idle);
    EXPECT_EQ(keeping(m_view.GetScene()), 4U);

    // Out of sight until shown again.
    sceneWidget.ZoomAtCenter(true, 1.4);
    QCoreApplication::processEvents();
    m_view.hide();
    QTest::qWait(Idle);
    EXPECT_EQ(keeping(m_view.GetScene()), 0U) << "kept out of sight";
    m_view.show();
    QTest::qWait(Idle);
    EXPECT_EQ(keeping(m_view.GetScene()), 4U);
}

// A straight paint frames an arrow's label in the box the build measured
// instead of measuring it again: that box must be the one the painter's
// font gives on an image, whatever the label's length.
TEST_F(MassHaulArrowTest, LabelBoxesAreTheOnesPaintingMeasures)
{
    Edit(QStringLiteral("Arrows"), [&] {
        Task* cut = AddTask(Rock(), 0.0, 200.0);
        Task* fill = AddTask(FillMaterial(), 600.0, 800.0);
        AddHaul(*cut, *fill, 1.0, 650.0);
        AddHaul(*cut, *fill, 123456789.0, 3650.0);
    });
    AddCrossingHauls();
    ASSERT_GE(Arrows().size(), 6U);
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setFont(QFont());
    for (const MassHaulHaul* arrow : Arrows()) {
        ASSERT_FALSE(arrow->GetLabel().contains(QLatin1Char('\n'))) << arrow->GetLabel().toStdString();
        const QSizeF measured = hl::gui::GetTextBoundingRect(arrow->GetLabel(), painter.font(), Qt::AlignCenter).size();
        EXPECT_EQ(arrow->GetLabelRect().size(), measured + QSizeF(4.0, 4.0)) << arrow->GetLabel().toStdString();
    }
}

// The rounded corners leave some runs of a line slanted by a rounding, which
// the kept paint blits with the rest of its parts: over a picture of every
// colour the arrows paint what painting them straight gives, to the bit, at
// several zooms. The arrow hauled from beyond the road has such a run at
// two of them.
TEST_F(MassHaulArrowTest, KeptArrowsWithSlantedRunsPaintAsStraightOnes)
{
    Edit(QStringLiteral("Arrows"), [&] {
        Task* cut = AddTask(Rock(), 700.0, 1000.0);
        Task* fill = AddTask(FillMaterial(), 400.0, 600.0);
        AddHaul(*cut, 1200.0, 1400.0, *fill, 1000.0, 600.0);
    });
    AddCrossingHauls();
    ASSERT_EQ(Arrows().size(), 5U);
    hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
    const QImage noise = MakeNoise(271828);
    for (int zoom = 0; zoom < 4; ++zoom) {
        SCOPED_TRACE(zoom);
        // Not painted by the view at the new zoom: the first paint here is
        // the straight one.
        sceneWidget.ZoomAtCenter(zoom % 2 == 0, 1.3);
        ExpectKeptArrowsPaintAsStraightOnesOver(noise);
    }
}

// A band of a frame, or a small area painted again, meets a few rows or
// columns of an arrow's kept parts and label: painted from them through
// clips that cut the picture into pieces, each pixel by the piece holding
// it, the arrows paint what painting them straight and whole gives, to the
// bit, over a picture of every colour.
TEST_F(MassHaulArrowTest, KeptArrowsPaintedInPiecesPaintAsStraightOnes)
{
    AddCrossingHauls();
    ASSERT_EQ(Arrows().size(), 4U);
    hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
    const QImage noise = MakeNoise(314159);
    struct Pieces {
        const char* what;
        int width;
        int height;
    };
    const Pieces table[] = {
        {"rows one by one", 0, 1},
        {"bands of three rows", 0, 3},
        {"bands of seventeen rows", 0, 17},
        {"columns of two", 2, 0},
        {"columns of eleven", 11, 0},
        {"tiles of five by seven", 5, 7},
    };
    for (int zoom = 0; zoom < 2; ++zoom) {
        // Not painted by the view at the new zoom: the first paint here is
        // the straight one.
        sceneWidget.ZoomAtCenter(zoom == 0, 1.4);
        for (MassHaulHaul* arrow : Arrows()) {
            const QTransform transform = arrow->sceneTransform() * arrow->GetViewTransform();
            const auto paint = [&](const QRect* clip, QImage& image) {
                QPainter painter(&image);
                if (clip) {
                    painter.setClipRect(*clip);
                }
                painter.setTransform(transform);
                arrow->paint(&painter, nullptr, nullptr);
            };
            QImage straight = noise.copy();
            paint(nullptr, straight);
            ASSERT_FALSE(arrow->KeepsParts()) << "painted straight first";
            QImage keeping = noise.copy();
            paint(nullptr, keeping);
            ASSERT_TRUE(arrow->KeepsParts());
            EXPECT_GT(test::LargestChannelDifference(straight, noise), 50) << "the arrow was painted";
            for (const Pieces& pieces : table) {
                SCOPED_TRACE(pieces.what);
                const int width = pieces.width > 0 ? pieces.width : noise.width();
                const int height = pieces.height > 0 ? pieces.height : noise.height();
                QImage pieced = noise.copy();
                for (int y = 0; y < noise.height(); y += height) {
                    for (int x = 0; x < noise.width(); x += width) {
                        const QRect piece(x, y, width, height);
                        paint(&piece, pieced);
                    }
                }
                EXPECT_EQ(test::LargestChannelDifference(straight, pieced), 0) << "zoom " << zoom;
            }
        }
    }
}

// A part of a frame painted again leaves out the arrows and amounts whose
// bounds alone reach it: an arrow's bounds span all its route, an amount's
// reach from the centre line over the amounts below it.
TEST_F(MassHaulArrowTest, RepaintsLeaveOutArrowsAndAmountsThatMissTheArea)
{
    Task* lowCut = nullptr;
    Task* highCut = nullptr;
    Edit(QStringLiteral("Stacked cuts"), [&] {
        lowCut = AddTask(Rock(), 0.0, 300.0);
        highCut = AddTask(Rock(), 0.0, 300.0);
        Task* fill = AddTask(FillMaterial(), 700.0, 1000.0);
        AddHaul(*highCut, *fill, 500.0, 600.0);
    });
    const std::vector<MassHaulHaul*> arrows = ArrowsFrom(*highCut);
    ASSERT_EQ(arrows.size(), 1U);
    const MassHaulHaul& arrow = *arrows.front();
    const QTransform transform = arrow.GetViewTransform();
    const QPointF a = transform.map(arrow.GetSourcePoint());
    const QPointF b = transform.map(arrow.GetDestinationPoint());
    const double level = transform.map(QPointF(0.0, arrow.GetLevel())).y();
    const auto around = [&](const QPointF& pixel) {
        return transform.inverted().mapRect(QRectF(pixel - QPointF(2.0, 2.0), QSizeF(4.0, 4.0)));
    };
    const struct {
        const char* where;
        QPointF pixel;
    } over[] = {
        {"the rise", QPointF(a.x(), (a.y() + level) / 2.0)},
        {"the crossing", QPointF(a.x() + 0.25 * (b.x() - a.x()), level)},
        {"the descent", QPointF(b.x(), (level + b.y()) / 2.0)},
        {"the head", b},
        {"the dot", a + QPointF(3.0, 0.0)},
        {"the label", arrow.GetLabelRect().center()},
    };
    for (const auto& entry : over) {
        EXPECT_TRUE(arrow.MayPaintOver(around(entry.pixel))) << entry.where;
    }
    // Between the rise and the descent, below the crossing, away from the
    // rounded corners and the label.
    const QPointF off(a.x() + 0.75 * (b.x() - a.x()), (a.y() + level) / 2.0);
    ASSERT_GT(std::abs(off.x() - b.x()), 50.0);
    ASSERT_GT(std::abs(off.y() - level), 10.0);
    ASSERT_FALSE(arrow.GetLabelRect().adjusted(-10.0, -10.0, 10.0, 10.0).contains(off));
    ASSERT_TRUE(arrow.sceneBoundingRect().intersects(around(off)));
    EXPECT_FALSE(arrow.MayPaintOver(around(off))) << "within the bounds, away from the route";

    // The higher cut's bounds reach down over the lower one.
    const hl::gui::MassHaulTask& low = *TaskItemOf(*lowCut);
    const hl::gui::MassHaulTask& high = *TaskItemOf(*highCut);
    const QRectF lowBounds = low.GetPath().boundingRect();
    const QRectF middle = around(transform.map(lowBounds.center()));
    ASSERT_TRUE(high.sceneBoundingRect().intersects(middle));
    EXPECT_TRUE(low.MayPaintOver(middle));
    EXPECT_FALSE(high.MayPaintOver(middle)) << "over the amounts below";
    EXPECT_TRUE(high.MayPaintOver(around(transform.map(QPointF(lowBounds.center().x(), lowBounds.top())))))
        << "over the outline the two share";
}

// Stations kept on a haul may lie past the ends of its location, as after
// the location was shortened: the arrow then attaches at the location's end.
TEST_F(MassHaulArrowTest, HaulStationsBeyondTheLocationAttachAtItsEnd)
{
    // The cut, the haul's source stations and where along the road the
    // arrow must leave the cut.
    const struct {
        double cutFrom;
        double cutTo;
        double sourceStart;
        double sourceEnd;
        double leavesFrom;
        double leavesTo;
    } cases[] = {
        {700.0, 1000.0, 1200.0, 1400.0, 990.0, 1000.0},
        {700.0, 1000.0, 1000.0, 1100.0, 990.0, 1000.0},
        {0.0, 300.0, -400.0, -200.0, 0.0, 10.0},
    };
    const double roadEnd = *m_view.GetLocationAxis().MapStationToScene(Road(), 1000.0, true);
    for (const auto& entry : cases) {
        Task* cut = nullptr;
        Task* fill = nullptr;
        Haul* haul = nullptr;
        EXPECT_NO_THROW(Edit(QStringLiteral("Haul"), [&] {
            cut = AddTask(Rock(), entry.cutFrom, entry.cutTo);
            fill = AddTask(FillMaterial(), 400.0, 600.0);
            haul = AddHaul(*cut, entry.sourceStart, entry.sourceEnd, *fill, 1000.0, 600.0);
        })) << entry.sourceStart;
        const std::vector<MassHaulHaul*> arrows = ArrowsFrom(*cut);
        ASSERT_EQ(arrows.size(), 1U) << entry.sourceStart;
        EXPECT_TRUE(arrows.front()->IsPlaced());
        const double x = arrows.front()->GetSourcePoint().x();
        EXPECT_GE(x, X(Road(), entry.leavesFrom)) << entry.sourceStart;
        EXPECT_LE(x, entry.leavesTo < 1000.0 ? X(Road(), entry.leavesTo) : roadEnd) << entry.sourceStart;

        const MassHaulHaul made(m_view, *TaskItemOf(*cut), *TaskItemOf(*fill), {haul}, false, 1000.0);
        EXPECT_TRUE(made.IsPlaced()) << entry.sourceStart;
        if (entry.sourceStart > 1000.0) {
            test::SaveScreenshot(m_view, QStringLiteral("mass-haul-arrow-from-beyond-the-road"));
        }
        m_document.GetDocument().Undo();
        Rebuild();
    }
}

TEST_F(MassHaulArrowTest, WidthsFollowTheLargestGroupOfTheUnit)
{
    Task* big = nullptr;
    Task* half = nullptr;
    Edit(QStringLiteral("Groups"), [&] {
        big = AddTask(Rock(), 0.0, 200.0);
        half = AddTask(Rock(), 250.0, 450.0);
        Task* fill = AddTask(FillMaterial(), 600.0, 1000.0);
        AddHaul(*big, *fill, 1000.0, 700.0);
        AddHaul(*half, *fill, 500.0, 700.0);
    });
    ASSERT_EQ(ArrowsFrom(*big).size(), 1U);
    ASSERT_EQ(ArrowsFrom(*half).size(), 1U);
    EXPECT_DOUBLE_EQ(ArrowsFrom(*big).front()->GetPen().widthF(), 3.0);
    EXPECT_DOUBLE_EQ(ArrowsFrom(*half).front()->GetPen().widthF(), 2.0);
    EXPECT_DOUBLE_EQ(hl::gui::GetHaulArrowWidth(0.0, 1000.0), 1.0) << "a group without quantity";
    EXPECT_DOUBLE_EQ(hl::gui::GetHaulArrowWidth(0.0, 0.0), 1.0) << "no quantity anywhere";

    // A light task gives a darker arrow, a dark one a lighter arrow.
    const QColor task = hl::gui::GetObjectColor(*big, 1.0, false);
    const QColor arrow = ArrowsFrom(*big).front()->GetPen().color();
    const double luminance = 0.299 * task.redF() + 0.587 * task.greenF() + 0.114 * task.blueF();
    EXPECT_EQ(arrow, luminance > 0.5 ? task.darker(200) : task.lighter(150));
}

TEST_F(MassHaulArrowTest, SourceMaterialsOfAnotherUnitTextStillGetWidths)
{
    Task* cut = nullptr;
    Edit(QStringLiteral("Odd unit"), [&] {
        Material* clay = AddSourceOfFill("Clay", "m\u00b3");
        cut = AddTask(*clay, 0.0, 200.0);
        Task* fill = AddTask(FillMaterial(), 600.0, 1000.0);
        AddHaul(*cut, *fill, 300.0, 700.0);
    });
    ASSERT_EQ(ArrowsFrom(*cut).size(), 1U);
    EXPECT_DOUBLE_EQ(ArrowsFrom(*cut).front()->GetPen().widthF(), 3.0);
}

TEST_F(MassHaulArrowTest, LabelLinesSumAmountsAndMeanDistancesPerUnit)
{
    Haul* rock = nullptr;
    Haul* sand = nullptr;
    Haul* tonnes = nullptr;
    Task* cut = nullptr;
    Task* fill = nullptr;
    Edit(QStringLiteral("Materials"), [&] {
        cut = AddTask(Rock(), 0.0, 200.0);
        fill = AddTask(FillMaterial(), 600.0, 1000.0);
        Material* sandMaterial = AddSourceOfFill("Sand", "m3");
        Material* tonneMaterial = AddSourceOfFill("Ore", "t");
        rock = AddHaul(*cut, *fill, 100.0, 200.0);
        sand = AddHaul(*AddTask(*sandMaterial, 250.0, 300.0), *fill, 300.0, 400.0);
        tonnes = AddHaul(*AddTask(*tonneMaterial, 300.0, 350.0), *fill, 50.0, 900.0);
    });
    const hl::gui::MassHaulItem* source = TaskItemOf(*cut);
    const hl::gui::MassHaulItem* destination = TaskItemOf(*fill);
    ASSERT_TRUE(source && destination);
    const MassHaulHaul sameUnit(m_view, *source, *destination, {rock, sand}, false, 400.0);
    EXPECT_EQ(sameUnit.GetLabel(), QStringLiteral("400 m3, 350 m"));
    const MassHaulHaul twoUnits(m_view, *source, *destination, {tonnes, rock}, false, 400.0);
    EXPECT_EQ(twoUnits.GetLabel(), QStringLiteral("100 m3, 200 m\n50 t, 900 m"));
}

TEST_F(MassHaulArrowTest, DraggedLabelIsKeptOnTheHaulAndUndone)
{
    Haul* haul = nullptr;
    Edit(QStringLiteral("Haul"), [&] {
        Task* cut = AddTask(Rock(), 0.0, 300.0);
        Task* fill = AddTask(FillMaterial(), 500.0, 800.0);
        haul = AddHaul(*cut, *fill, 1000.0, 600.0);
    });
    ASSERT_EQ(Arrows().size(), 1U);
    const QString before = LastStep();
    MassHaulHaul* arrow = Arrows().front();
    const QPoint label = arrow->GetLabelRect().center().toPoint();
    QTest::mouseClick(Window(), Qt::LeftButton, {}, WindowFromWidget(label));
    QCoreApplication::processEvents();
    EXPECT_EQ(LastStep(), before) << "a click without a drag changes nothing";

    const QPoint beyond = WidgetAt(QPointF(0.95, -0.75));
    QTest::mousePress(Window(), Qt::LeftButton, {}, WindowFromWidget(label));
    QTest::mouseMove(Window(), WindowFromWidget((label + beyond) / 2));
    QTest::mouseMove(Window(), WindowFromWidget(beyond));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, WindowFromWidget(beyond));
    QCoreApplication::processEvents();
    EXPECT_EQ(LastStep(), QStringLiteral("Move haul"));
    const std::any x = haul->GetPropertyValue("MassHaulView/x");
    const std::any y = haul->GetPropertyValue("MassHaulView/y");
    ASSERT_EQ(x.type(), typeid(double));
    ASSERT_EQ(y.type(), typeid(double));
    EXPECT_DOUBLE_EQ(std::any_cast<double>(x), 1.0) << "held at the destination end";
    const double level = std::any_cast<double>(y);

    Rebuild();
    ASSERT_EQ(Arrows().size(), 1U);
    EXPECT_TRUE(Arrows().front()->HasStoredPosition());
    EXPECT_DOUBLE_EQ(Arrows().front()->GetLevel(), level) << "the layout leaves a kept place";
    EXPECT_DOUBLE_EQ(Arrows().front()->GetLabelFraction(), 1.0);

    m_document.GetDocument().Undo();
    Rebuild();
    ASSERT_EQ(Arrows().size(), 1U);
    EXPECT_FALSE(Arrows().front()->HasStoredPosition());
    EXPECT_DOUBLE_EQ(Arrows().front()->GetLabelFraction(), 0.5);
}

TEST_F(MassHaulArrowTest, ToolTipNamesTheHaulAndListsItsAmounts)
{
    Haul* haul = nullptr;
    Edit(QStringLiteral("Haul"), [&] {
        Task* cut = AddTask(Rock(), 0.0, 300.0);
        Task* fill = AddTask(FillMaterial(), 500.0, 800.0);
        haul = AddHaul(*cut, *fill, 1000.0, 600.0);
        haul->SetName("Across the creek");
    });
    ASSERT_EQ(Arrows().size(), 1U);
    MassHaulHaul* arrow = Arrows().front();
    const QString toolTip = arrow->GetToolTip();
    EXPECT_TRUE(toolTip.contains(QStringLiteral("<b>Across the creek</b>"))) << toolTip.toStdString();
    EXPECT_TRUE(toolTip.contains(QStringLiteral("<u>Amounts</u>"))) << toolTip.toStdString();
    EXPECT_TRUE(toolTip.contains(QString::fromStdString(Rock().GetName()) + QStringLiteral(": "))) << toolTip.toStdString();

    // Shown by the scene once the mouse is over the arrow.
    QTest::mouseMove(Window(), WindowFromWidget(arrow->GetLabelRect().center().toPoint()));
    QCoreApplication::processEvents();
    EXPECT_EQ(arrow->toolTip(), toolTip);
}

// The tool tip is made anew whenever asked, not kept by the arrow beside
// the item's: what a hover shows is what the hauls say then, for whole and
// split sources, crossing arrows and a destination drawn as a rectangle,
// before and after a rename, which keeps the arrows, and a change of
// distance too small for the label, which may keep them.
TEST_F(MassHaulArrowTest, ToolTipsShownFollowTheHaulsAfterARename)
{
    std::vector<Haul*> hauls;
    Edit(QStringLiteral("Hauls"), [&] {
        Task* cut = AddTask(Rock(), 0.0, 300.0);
        Task* otherCut = AddTask(Rock(), 320.0, 450.0);
        Task* fill = AddTask(FillMaterial(), 500.0, 800.0);
        Task* otherFill = AddTask(FillMaterial(), 820.0, 1000.0);
        Task* loose = AddTask(FillMaterial(), 1200.0, 1300.0);
        loose->SetProperty("mustHaul", false);
        hauls.push_back(AddHaul(*cut, 0.0, 120.0, *fill, 400.0, 500.0));
        hauls.push_back(AddHaul(*cut, 120.0, 300.0, *otherFill, 600.0, 900.0));
        hauls.push_back(AddHaul(*otherCut, *fill, 300.0, 400.0));
        hauls.push_back(AddHaul(*otherCut, *loose, 100.0, 1100.0));
    });
    const auto arrowOf = [this](const Haul* haul) -> MassHaulHaul* {
        for (MassHaulHaul* arrow : Arrows()) {
            if (arrow->GetHauls().front() == haul) {
                return arrow;
            }
        }
        return nullptr;
    };
    const auto hover = [this](MassHaulHaul& arrow) {
        QTest::mouseMove(Window(), WindowFromWidget(QPoint(2, 2)));
        QCoreApplication::processEvents();
        QTest::mouseMove(Window(), WindowFromWidget(arrow.GetLabelRect().center().toPoint()));
        QCoreApplication::processEvents();
    };
    enum class Step { Built, Renamed, Moved };
    std::vector<const MassHaulHaul*> built;
    for (const Step step : {Step::Built, Step::Renamed, Step::Moved}) {
        const bool renamed = step != Step::Built;
        if (step == Step::Renamed) {
            Edit(QStringLiteral("Rename"), [&] {
                for (Haul* haul : hauls) {
                    haul->SetName(haul->GetName() + " renamed");
                }
            });
        } else if (step == Step::Moved) {
            Edit(QStringLiteral("Distance"), [&] {
                for (Haul* haul : hauls) {
                    haul->SetProperty("distance", haul->distance() + 0.25);
                }
            });
        }
        for (std::size_t index = 0; index < hauls.size(); ++index) {
            const Haul* haul = hauls[index];
            SCOPED_TRACE(haul->GetName());
            MassHaulHaul* arrow = arrowOf(haul);
            ASSERT_NE(arrow, nullptr);
            if (step == Step::Built) {
                built.push_back(arrow);
            } else if (step == Step::Renamed) {
                EXPECT_EQ(arrow, built[index]) << "kept";
            }
            const QString toolTip = arrow->GetToolTip();
            EXPECT_EQ(arrow->GetToolTip().toStdString(), toolTip.toStdString()) << "the same when made again";
            const QString name = QString::fromStdString(haul->GetName()).toHtmlEscaped();
            EXPECT_TRUE(toolTip.contains(QStringLiteral("<b>") + name + QStringLiteral("</b>")))
                << toolTip.toStdString();
            EXPECT_EQ(toolTip.contains(QStringLiteral("renamed")), renamed) << toolTip.toStdString();
            EXPECT_TRUE(toolTip.contains(hl::gui::ToString(haul->distance(), QLocale()))) << toolTip.toStdString();
            hover(*arrow);
            EXPECT_EQ(arrow->toolTip().toStdString(), toolTip.toStdString()) << "shown as made";
        }
    }
}

} // namespace

// A new level alone paints an arrow again about the band of levels only:
// its dot, its head and the corners by its ends stay, and are not painted
// again. The picture then is the one made anew, for an arrow up, across
// and down as for one between ends at the same stations, which steps aside
// before it rises.
TEST_F(MassHaulArrowTest, ANewLevelAlonePaintsAsMadeAnew)
{
    Task* cut = nullptr;
    Task* fill = nullptr;
    Task* fillBelow = nullptr;
    Edit(QStringLiteral("Hauls"), [&] {
        cut = AddTask(Rock(), 0.0, 300.0);
        fill = AddTask(FillMaterial(), 700.0, 1000.0);
        fillBelow = AddTask(FillMaterial(), 0.0, 300.0);
        AddHaul(*cut, *fill, 500.0, 600.0);
        AddHaul(*cut, *fillBelow, 300.0, 10.0);
    });
    hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
    const auto frame = [&sceneWidget] { return test::RenderOnWhite(sceneWidget); };
    const auto kept = [&] {
        frame();
        const QImage picture = frame();
        EXPECT_TRUE(sceneWidget.HasSceneLayerPicture());
        return picture;
    };
    const auto made = [&] {
        sceneWidget.SetKeepsSceneLayer(false);
        sceneWidget.SetKeepsSceneLayer(true);
        return kept();
    };
    for (const Task* destination : {fill, fillBelow}) {
        MassHaulHaul* arrow = nullptr;
        for (MassHaulHaul* candidate : ArrowsFrom(*cut)) {
            if (candidate->GetDestination().GetObject() == destination) {
                arrow = candidate;
            }
        }
        ASSERT_NE(arrow, nullptr);
        const QTransform transform = arrow->GetViewTransform();
        const double apart =
            std::abs(transform.map(arrow->GetSourcePoint()).x() - transform.map(arrow->GetDestinationPoint()).x());
        EXPECT_EQ(apart <= 4.0, destination == fillBelow) << "the arrow steps aside";
        // Less than a pixel, as the arrows of a cluster move when one goes,
        // and more. The level is drawn on whole pixels: a step within them
        // paints nothing new, one past them moves the arrow.
        const double pixel = 1.0 / std::abs(transform.m22());
        std::size_t moves = 0;
        for (const double step : {0.3 * pixel, -0.7 * pixel, 1.5 * pixel, 0.02}) {
            const QImage before = kept();
            const QPainterPath line = arrow->GetLine();
            arrow->SetLevel(arrow->GetLevel() - step);
            const bool moved = arrow->GetLine() != line;
            moves += moved ? 1 : 0;
            const QImage after = frame();
            EXPECT_TRUE(sceneWidget.HasSceneLayerPicture()) << "the picture was kept";
            EXPECT_EQ(test::LargestChannelDifference(before, after) > 0, moved) << "the arrow moved, " << step;
            EXPECT_EQ(test::LargestChannelDifference(after, made()), 0) << apart << " apart, " << step;
        }
        EXPECT_GE(moves, 2U) << "the longer steps move the arrow";
    }
}
