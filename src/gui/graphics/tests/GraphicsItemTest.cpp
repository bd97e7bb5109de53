#include "ShellTestApplication.h"

#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/GraphicsItemPointer.h"
#include "gui/graphics/SceneWidget.h"

#include <QGraphicsScene>
#include <QPainter>

#include <gtest/gtest.h>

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

} // namespace
