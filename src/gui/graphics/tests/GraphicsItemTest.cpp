#include "ShellTestApplication.h"

#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/GraphicsItemPointer.h"
#include "gui/graphics/SceneWidget.h"

#include <QGraphicsOpacityEffect>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using hl::gui::GraphicsItem;
using hl::gui::GraphicsItemPointer;
using hl::gui::SceneWidget;

// A box with a margin of a few pixels around it; one that waits has its
// geometry wait at a new scale until read, as the view items do.
class MarginItem : public GraphicsItem {
public:
    MarginItem(SceneWidget& widget, const QRectF& box, bool waits)
        : GraphicsItem(widget)
        , m_box(box)
        , m_waits(waits)
    {
        SetPixelMargin(3);
    }

    void UpdateGeometry(const QTransform& /*viewTransform*/) override {}
    QRectF GetRect() const override { return m_box; }
    bool GetScaleFreeBounds(QRectF& rect, double& reachPixels) const override
    {
        rect = m_box;
        reachPixels = 3.0;
        return m_waits;
    }
    void paint(QPainter* /*painter*/, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/) override {}

private:
    QRectF m_box;
    bool m_waits;
};

// A box under a disc and an outline over both, each blended on its own at
// a dimming: where they overlap, that differs from the whole item dimmed
// as one layer. It dims by its opacity or, as items by default, by the
// effect.
class OverlappingItem : public GraphicsItem {
public:
    OverlappingItem(SceneWidget& widget, bool dimsByOpacity)
        : GraphicsItem(widget)
        , m_dimsByOpacity(dimsByOpacity)
    {
    }

    bool DimsByItsOpacity() const override { return m_dimsByOpacity; }
    void UpdateGeometry(const QTransform& /*viewTransform*/) override {}
    QRectF GetRect() const override { return QRectF(10.0, 10.0, 60.0, 40.0); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillRect(QRectF(10.0, 10.0, 40.0, 40.0), QColor(200, 30, 40));
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(20, 60, 220, 180));
        painter->drawEllipse(QRectF(30.0, 15.0, 40.0, 30.0));
        painter->setPen(QPen(QColor(10, 120, 20), 3.0));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(12.0, 12.0, 50.0, 35.0));
    }

private:
    bool m_dimsByOpacity;
};

class GraphicsItemTest : public ::testing::Test {
protected:
    GraphicsItemTest()
        : m_widget(m_scene, nullptr)
    {
        m_scene.setItemIndexMethod(QGraphicsScene::NoIndex);
        m_widget.resize(400, 200);
        m_widget.SetDefaultViewRect(QRectF(0.0, 0.0, 200.0, 100.0));
    }

    ~GraphicsItemTest() override
    {
        // Before the widget they report to.
        m_scene.clear();
    }

    MarginItem* Add(const QRectF& box, bool waits)
    {
        auto* item = new MarginItem(m_widget, box, waits);
        m_scene.addItem(item);
        return item;
    }

    const bool m_applicationReady = (hl::gui::test::EnsureShellTestApplication(), true);
    QGraphicsScene m_scene;
    SceneWidget m_widget;
};

TEST_F(GraphicsItemTest, APointerTurnsNullWithItsItemAndCopiesShareThat)
{
    MarginItem* item = Add(QRectF(10.0, 10.0, 20.0, 20.0), false);
    GraphicsItemPointer<MarginItem> first(item);
    auto copy = std::make_unique<GraphicsItemPointer<MarginItem>>(first);
    EXPECT_EQ(first.get(), item);
    EXPECT_EQ(copy->get(), item);
    // The last pointer gone, a new one watches the item again.
    first = nullptr;
    copy.reset();
    GraphicsItemPointer<GraphicsItem> again(item);
    GraphicsItemPointer<GraphicsItem> moved(std::move(again));
    EXPECT_TRUE(again.isNull());
    EXPECT_EQ(moved.get(), item);
    std::vector<GraphicsItemPointer<GraphicsItem>> many(3, moved);
    delete item;
    EXPECT_TRUE(moved.isNull());
    for (const GraphicsItemPointer<GraphicsItem>& pointer : many) {
        EXPECT_EQ(pointer.get(), nullptr);
    }
    GraphicsItemPointer<GraphicsItem> none;
    EXPECT_TRUE(none.isNull());
}

// The scales the margins were made at are kept by the widget and dropped
// when no item stands for them. Items whose geometry waited keep a margin
// made at a scale long gone while the view steps back and forth between two
// others, far more often than the widget keeps scales: their margins are
// still told from those of the scales the view comes back to, and a scroll
// leaves every margin as it is.
TEST_F(GraphicsItemTest, PixelMarginsFollowEveryScaleOfALongRunOfZoomSteps)
{
    std::vector<MarginItem*> items;
    for (int i = 0; i < 6; ++i) {
        items.push_back(Add(QRectF(20.0 * i, 10.0, 15.0, 30.0), i % 2 == 1));
    }
    const QPointF centre(100.0, 50.0);
    m_widget.Zoom(centre, true, 1.5, true, true);
    for (MarginItem* item : items) {
        item->EnsureGeometry();
    }
    m_widget.Zoom(centre, false, 1.5, true, true);
    const auto expectFresh = [this, &items](int step) {
        for (MarginItem* item : items) {
            // Its geometry worked out, a waiting item stands in its own
            // bounds.
            item->EnsureGeometry();
            const std::unique_ptr<MarginItem> fresh(Add(item->GetRect(), false));
            EXPECT_EQ(item->boundingRect(), fresh->boundingRect()) << step;
            EXPECT_GT(fresh->boundingRect().width(), item->GetRect().width());
        }
    };
    for (int step = 0; step < 700; ++step) {
        m_widget.Zoom(centre, step % 2 == 0, 1.25, true, true);
        if (step >= 698) {
            expectFresh(step);
        }
    }
    std::vector<QRectF> before;
    for (MarginItem* item : items) {
        before.push_back(item->boundingRect());
    }
    m_widget.Scroll(QPointF(7.0, 3.0));
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->boundingRect(), before[i]) << i;
    }
}

// Dimmed by its opacity, an item paints the very pixels the straight
// dimming effect paints, which blends each of its parts on its own, not as
// Qt's own effect blends the whole item; it tells the same dimming, keeps
// no effect, and lit again is as before.
TEST_F(GraphicsItemTest, AnItemDimmedByItsOpacityPaintsAndTellsAsTheDimmingEffect)
{
    const auto render = [this](QGraphicsItem& item) {
        m_scene.addItem(&item);
        QImage image(80, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        m_scene.render(&painter, QRectF(image.rect()), QRectF(0.0, 0.0, 80.0, 60.0));
        painter.end();
        m_scene.removeItem(&item);
        return image;
    };
    struct Case {
        const char* name;
        std::vector<double> opacities;
    };
    const Case cases[] = {
        {"dimmed", {0.1}},
        {"dimmed less", {0.35}},
        {"dimmed twice the same", {0.35, 0.35}},
        {"dimmed more", {0.35, 0.1}},
        {"lit again", {0.1, 1.0}},
        {"lit past one", {0.1, 1.5}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        OverlappingItem byOpacity(m_widget, true);
        OverlappingItem byEffect(m_widget, false);
        const QImage plain = render(byOpacity);
        for (const double opacity : entry.opacities) {
            byOpacity.SetOpacity(opacity);
            byEffect.SetOpacity(opacity);
        }
        const double dimming = std::min(entry.opacities.back(), 1.0);
        EXPECT_EQ(byOpacity.graphicsEffect(), nullptr);
        EXPECT_DOUBLE_EQ(byOpacity.GetDimming(), dimming);
        EXPECT_DOUBLE_EQ(byEffect.GetDimming(), dimming);
        EXPECT_DOUBLE_EQ(byOpacity.opacity(), dimming);
        EXPECT_DOUBLE_EQ(byEffect.opacity(), 1.0);
        EXPECT_EQ(byOpacity.GetStraightDimming(), byEffect.GetStraightDimming());
        const QImage dimmed = render(byOpacity);
        EXPECT_TRUE(dimmed == render(byEffect)) << "painted as the dimming effect paints";
        if (dimming < 1.0) {
            EXPECT_TRUE(dimmed != plain);
            auto* stock = new QGraphicsOpacityEffect;
            stock->setOpacity(dimming);
            byEffect.setGraphicsEffect(stock);
            EXPECT_TRUE(dimmed != render(byEffect)) << "the parts overlap: one layer would blend otherwise";
        } else {
            EXPECT_TRUE(dimmed == plain);
        }
    }
}

} // namespace
