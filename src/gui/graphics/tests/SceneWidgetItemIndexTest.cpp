#include "ShellTestApplication.h"

#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/SceneWidgetItemIndex.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

using hl::gui::GraphicsItem;
using hl::gui::SceneWidget;
using hl::gui::SceneWidgetItemIndex;

// A filled box of the scene widget, with a pixel margin as the view items
// have, so that its bounds change with the scale. One that waits reaches
// half its told reach (3 pixels of 6) past its box: its geometry waits at a
// new scale until read.
class BoxItem : public GraphicsItem {
public:
    BoxItem(SceneWidget& widget, const QRectF& box, QColor color, QGraphicsItem* parent = nullptr, bool waits = false,
        double reachPixels = 6.0)
        : GraphicsItem(widget, parent)
        , m_box(box)
        , m_rect(box)
        , m_color(color)
        , m_waits(waits)
        , m_reach(reachPixels)
    {
        SetPixelMargin(2);
    }

    void SetBox(const QRectF& box)
    {
        m_box = box;
        Update();
    }
    void UpdateGeometry(const QTransform& viewTransform) override
    {
        const double half = m_reach / 2.0;
        m_rect = m_waits
            ? viewTransform.inverted().mapRect(viewTransform.mapRect(m_box).adjusted(-half, -half, half, half))
            : m_box;
    }
    QRectF GetRect() const override
    {
        EnsureGeometry();
        return m_rect;
    }
    bool GetScaleFreeBounds(QRectF& rect, double& reachPixels) const override
    {
        rect = m_box;
        reachPixels = m_reach;
        return m_waits;
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/) override
    {
        painter->setPen(QPen(Qt::black, 0.0));
        painter->setBrush(m_color);
        painter->drawRect(m_box);
    }

private:
    QRectF m_box;
    QRectF m_rect;
    QColor m_color;
    bool m_waits;
    double m_reach;
};

// The top-level items in the order their first item comes: what the scene
// draws for a list of items.
std::vector<QGraphicsItem*> TopLevels(const std::vector<QGraphicsItem*>& items)
{
    std::vector<QGraphicsItem*> tops;
    for (QGraphicsItem* item : items) {
        QGraphicsItem* top = item->topLevelItem();
        if (std::find(tops.begin(), tops.end(), top) == tops.end()) {
            tops.push_back(top);
        }
    }
    return tops;
}

class SceneWidgetItemIndexTest : public ::testing::Test {
protected:
    SceneWidgetItemIndexTest()
        : m_widget(m_scene, nullptr)
    {
        m_scene.setItemIndexMethod(QGraphicsScene::NoIndex);
        m_widget.resize(320, 200);
        m_widget.SetDefaultViewRect(QRectF(0.0, 0.0, 160.0, 100.0));
        m_widget.SetBackgroundBrush(Qt::white);
    }

    ~SceneWidgetItemIndexTest() override
    {
        // Before the widget they report to.
        m_scene.clear();
    }

    std::vector<QGraphicsItem*> FromIndex(const QRectF& rect)
    {
        std::vector<SceneWidgetItemIndex::Found> found;
        m_widget.GetItemIndex().FindItems(rect, found);
        std::vector<QGraphicsItem*> items;
        for (const SceneWidgetItemIndex::Found& one : found) {
            EXPECT_EQ(one.bounds, SceneWidgetItemIndex::GetLookupBounds(*one.item));
            items.push_back(one.item);
        }
        return TopLevels(items);
    }

    std::vector<QGraphicsItem*> FromScene(const QRectF& rect)
    {
        const QList<QGraphicsItem*> items = m_scene.items(rect, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder);
        return TopLevels(std::vector<QGraphicsItem*>(items.begin(), items.end()));
    }

    QImage Frame()
    {
        QImage image(m_widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        m_widget.RenderTo(&image);
        return image;
    }

    // The view rectangle as the scene renders it itself, over the widget's
    // background.
    QImage RenderedByScene()
    {
        QImage image(m_widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        m_scene.render(&painter, QRectF(image.rect()), m_widget.GetViewRect(), Qt::IgnoreAspectRatio);
        painter.end();
        return image;
    }

    // The index finds in each rectangle what the scene's own pass finds, and
    // the kept picture, the straight frame and the scene's rendering agree.
    void ExpectAsTheScene(std::initializer_list<QRectF> rects)
    {
        for (const QRectF& rect : rects) {
            EXPECT_EQ(FromIndex(rect), FromScene(rect)) << "in " << rect.x() << ", " << rect.y() << ", " << rect.width()
                                                        << " x " << rect.height();
        }
        const QImage repaired = Frame();
        m_widget.SetKeepsSceneLayer(false);
        const QImage straight = Frame();
        EXPECT_EQ(repaired, straight);
        EXPECT_EQ(straight, RenderedByScene());
        m_widget.SetKeepsSceneLayer(true);
    }

    BoxItem* AddBox(const QRectF& box, QColor color)
    {
        auto* item = new BoxItem(m_widget, box, color, nullptr, m_boxesWait);
        m_scene.addItem(item);
        m_boxes.push_back(item);
        return item;
    }

    void ChangeEverything();

    const bool m_applicationReady = (hl::gui::test::EnsureShellTestApplication(), true);
    bool m_boxesWait = false;
    QGraphicsScene m_scene;
    SceneWidget m_widget;
    std::vector<BoxItem*> m_boxes;
};

// Through moves, new sizes, new scales and scrolls, items that come and
// go, change their order, hide, or gain children, and items of other kinds
// that move unseen: the index finds what the scene's own pass finds, in the
// same order, a picture repaired in parts is the straight frame, and that
// is the frame the scene renders itself.
TEST_F(SceneWidgetItemIndexTest, FindsWhatTheScenesPassFindsThroughEveryChange)
{
    ChangeEverything();
}

// The same with items whose geometry waits at a new scale until read.
TEST_F(SceneWidgetItemIndexTest, FindsWhatTheScenesPassFindsOfItemsWhoseGeometryWaits)
{
    m_boxesWait = true;
    ChangeEverything();
}

void SceneWidgetItemIndexTest::ChangeEverything()
{
    m_widget.SetKeepsSceneLayer(true);
    std::mt19937 random(7);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    const auto someBox = [&] {
        const double width = uniform(0.5, random() % 8 == 0 ? 150.0 : 12.0);
        const double height = uniform(0.0, random() % 8 == 0 ? 90.0 : 8.0);
        return QRectF(uniform(-20.0, 170.0), uniform(-20.0, 110.0), width, height);
    };
    const auto someColor = [&] { return QColor::fromHsv(static_cast<int>(random() % 360), 200, 220, 160); };
    for (int index = 0; index < 300; ++index) {
        AddBox(someBox(), someColor());
    }
    std::vector<QGraphicsRectItem*> others;
    for (int index = 0; index < 10; ++index) {
        others.push_back(m_scene.addRect(someBox(), QPen(Qt::darkBlue, 0.0), someColor()));
    }
    // A box with a child of another kind, and one with a box as its child.
    new QGraphicsRectItem(QRectF(140.0, 5.0, 10.0, 10.0), m_boxes[0]);
    new BoxItem(m_widget, QRectF(5.0, 80.0, 6.0, 6.0), Qt::magenta, m_boxes[1]);

    const char* const changes[] = {"move", "resize", "zoom", "scroll", "z", "hide", "show", "add", "remove",
        "other moves", "other hides", "child", "stack", "nothing"};
    for (int step = 0; step < 240; ++step) {
        const char* change = changes[step % std::size(changes)];
        SCOPED_TRACE(testing::Message() << "step " << step << ": " << change);
        Frame();
        Frame();
        BoxItem& box = *m_boxes[random() % m_boxes.size()];
        const std::string what = change;
        if (what == "move") {
            box.setPos(uniform(-30.0, 30.0), uniform(-30.0, 30.0));
        } else if (what == "resize") {
            box.SetBox(someBox());
        } else if (what == "zoom") {
            m_widget.Zoom(QPointF(uniform(0.0, 160.0), uniform(0.0, 100.0)), random() % 2 == 0, 1.3, true, true);
            // Nothing read it since: a box without children waits.
            if (!m_boxesWait || box.childItems().isEmpty()) {
                EXPECT_EQ(box.IsGeometryDeferred(), m_boxesWait);
            }
            // Every other zoom, the frames pause before the next look-up
            // and the items the zoom moved are placed meanwhile.
            if (step % 2 == 0) {
                m_widget.GetItemIndex().PlaceDue();
            }
        } else if (what == "scroll") {
            m_widget.Scroll(QPointF(std::round(uniform(-40.0, 40.0)) / m_widget.GetTransform().m11(), 0.0));
        } else if (what == "z") {
            box.setZValue(uniform(-2.0, 2.0));
        } else if (what == "hide") {
            box.setVisible(false);
        } else if (what == "show") {
            for (BoxItem* hidden : m_boxes) {
                hidden->setVisible(true);
            }
        } else if (what == "add") {
            AddBox(someBox(), someColor());
        } else if (what == "remove" && m_boxes.size() > 10) {
            const auto at = m_boxes.begin() + static_cast<std::ptrdiff_t>(random() % m_boxes.size());
            if ((*at)->childItems().isEmpty()) {
                delete *at;
                m_boxes.erase(at);
            }
        } else if (what == "other moves") {
            others[random() % others.size()]->setRect(someBox());
        } else if (what == "other hides") {
            QGraphicsRectItem& other = *others[random() % others.size()];
            other.setVisible(!other.isVisible());
        } else if (what == "child") {
            new QGraphicsRectItem(QRectF(uniform(0.0, 150.0), uniform(0.0, 90.0), 4.0, 4.0), &box);
        } else if (what == "stack") {
            // Restacks the items between the two, unseen by the items and
            // the scene's changes: told, as a build that ordered kept items
            // while none came or left would tell it.
            m_boxes[random() % m_boxes.size()]->stackBefore(&box);
            m_widget.GetItemIndex().NoteOrderChange();
            m_scene.update();
        }
        const QRectF view = m_widget.GetViewRect();
        ExpectAsTheScene({view, QRectF(view.center(), view.size() / 4.0), someBox(), QRectF(500.0, 500.0, 1.0, 1.0)});
    }
}

// While their geometry waits, items stand in bounds their reach widens in
// pixels: a look-up that only just meets such bounds at any side finds the
// item as the scene's pass does, whatever reach the item tells, also one
// that no float holds exactly.
TEST_F(SceneWidgetItemIndexTest, FindsItemsWhoseGeometryWaitsAtTheEdgeOfTheirBounds)
{
    // Also reaches the index keeps rounded up to a coarser number: just
    // above a power of two, just below one, and far out.
    const double reaches[] = {6.0, 0.1, 1.0 / 3.0, 2.675, 1e-9, 0.0, 1234.567, 256.01, 255.99, 513.3, 65537.7, 1e7 + 0.5};
    for (const double reach : reaches) {
        SCOPED_TRACE(testing::Message() << "reach " << reach);
        m_scene.clear();
        m_boxes.clear();
        // Among enough boxes all round it for a grid of many cells, which
        // the look-ups below meet few of.
        for (int index = 0; index < 1600; ++index) {
            AddBox(QRectF(4.0 * (index % 40), 2.5 * (index / 40), 1.0, 1.0), Qt::gray);
        }
        auto* box = new BoxItem(m_widget, QRectF(50.3, 40.7, 7.1, 3.3), Qt::red, nullptr, true, reach);
        m_scene.addItem(box);
        Frame();
        m_widget.Zoom(QPointF(53.0, 42.0), true, 1.3, true, true);
        ASSERT_TRUE(box->IsGeometryDeferred());
        const QRectF bounds = SceneWidgetItemIndex::GetLookupBounds(*box);
        // Far below what a float of the reach would give or take.
        const double inside = 1e-12 * std::max(bounds.width(), bounds.height());
        const QRectF edges[] = {
            QRectF(bounds.right() - inside, bounds.top(), 1.0, bounds.height()),
            QRectF(bounds.left() - 1.0 + inside, bounds.top(), 1.0, bounds.height()),
            QRectF(bounds.left(), bounds.bottom() - inside, bounds.width(), 1.0),
            QRectF(bounds.left(), bounds.top() - 1.0 + inside, bounds.width(), 1.0),
            QRectF(bounds.right() + inside, bounds.top(), 1.0, bounds.height()),
        };
        for (const QRectF& rect : edges) {
            EXPECT_EQ(FromIndex(rect), FromScene(rect)) << "in " << rect.x() << ", " << rect.y() << ", " << rect.width()
                                                        << " x " << rect.height();
        }
        // Still waiting: the look-ups read the bounds alone.
        EXPECT_TRUE(box->IsGeometryDeferred());
        const auto finds = [&](const QRectF& rect) {
            const std::vector<QGraphicsItem*> found = FromIndex(rect);
            return std::find(found.begin(), found.end(), box) != found.end();
        };
        EXPECT_TRUE(finds(edges[0]));
        EXPECT_TRUE(finds(edges[3]));
        EXPECT_FALSE(finds(edges[4]));
    }
}

// A reach too large for any number the index keeps: the item is filed by
// its bounds as they are, and found as the scene's pass finds it.
TEST_F(SceneWidgetItemIndexTest, FindsItemsWhoseGeometryWaitsWithAReachBeyondAnyKept)
{
    for (const double reach : {3.3e38, 1e300}) {
        SCOPED_TRACE(testing::Message() << "reach " << reach);
        m_scene.clear();
        m_boxes.clear();
        for (int index = 0; index < 400; ++index) {
            AddBox(QRectF(4.0 * (index % 20), 5.0 * (index / 20), 1.0, 1.0), Qt::gray);
        }
        auto* box = new BoxItem(m_widget, QRectF(50.3, 40.7, 7.1, 3.3), Qt::red, nullptr, true, reach);
        m_scene.addItem(box);
        Frame();
        m_widget.Zoom(QPointF(53.0, 42.0), true, 1.3, true, true);
        for (const QRectF& rect : {QRectF(50.0, 40.0, 2.0, 2.0), QRectF(0.0, 0.0, 3.0, 3.0), QRectF(-1e6, -1e6, 1.0, 1.0),
                 m_widget.GetViewRect()}) {
            EXPECT_EQ(FromIndex(rect), FromScene(rect)) << "in " << rect.x() << ", " << rect.y() << ", " << rect.width()
                                                        << " x " << rect.height();
        }
    }
}

// Hundreds of look-ups in a row, far more than the index tells apart the
// entries it has met in one by their marks, over items that each stand in
// many cells of the grid and items whose geometry waits: each finds the
// items once, in order, as the scene's pass finds them.
TEST_F(SceneWidgetItemIndexTest, FindsEachItemOnceThroughManyLookUpsInARow)
{
    std::mt19937 random(23);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    for (int index = 0; index < 800; ++index) {
        const bool wide = index % 5 == 0;
        m_boxesWait = index % 3 == 0;
        AddBox(QRectF(uniform(-10.0, 160.0), uniform(-10.0, 100.0), wide ? uniform(20.0, 80.0) : uniform(0.0, 3.0),
                   wide ? uniform(0.0, 2.0) : uniform(0.0, 3.0)),
            Qt::gray);
    }
    Frame();
    m_widget.Zoom(QPointF(80.0, 50.0), true, 1.3, true, true);
    Frame();
    for (int lookUp = 0; lookUp < 700; ++lookUp) {
        const QRectF rect(uniform(-20.0, 160.0), uniform(-20.0, 100.0), uniform(0.0, 60.0), uniform(0.0, 40.0));
        ASSERT_EQ(FromIndex(rect), FromScene(rect)) << "look-up " << lookUp;
        std::vector<SceneWidgetItemIndex::Found> found;
        m_widget.GetItemIndex().FindItems(rect, found);
        std::vector<QGraphicsItem*> sorted;
        for (const SceneWidgetItemIndex::Found& one : found) {
            sorted.push_back(one.item);
        }
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "look-up " << lookUp;
    }
}

// A visit of the items as they are found makes their geometry that waits
// since a new scale, as a frame does to tell whether each paints over its
// area: the visits see the items the scene's pass found before any of
// them, once each and in that order, after zooms and moves, whether the
// look-up meets few cells of the grid or most. A visit may not look items
// up again.
TEST_F(SceneWidgetItemIndexTest, VisitsWhatTheScenesPassFindsWhileTheVisitsChangeTheItems)
{
    std::mt19937 random(31);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    m_boxesWait = true;
    for (int index = 0; index < 600; ++index) {
        AddBox(QRectF(uniform(-10.0, 160.0), uniform(-10.0, 100.0), uniform(0.5, 12.0), uniform(0.0, 8.0)), Qt::gray);
    }
    // A box with a child, looked at on each look-up.
    new QGraphicsRectItem(QRectF(40.0, 40.0, 10.0, 10.0), m_boxes[0]);
    Frame();
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        m_widget.Zoom(QPointF(uniform(0.0, 160.0), uniform(0.0, 100.0)), step % 2 == 0, 1.3, true, true);
        if (step % 3 == 1) {
            m_boxes[random() % m_boxes.size()]->setPos(uniform(-20.0, 20.0), uniform(-20.0, 20.0));
        }
        const QRectF view = m_widget.GetViewRect();
        const QRectF rect = step % 2 == 0 ? view : QRectF(view.center(), view.size() / 5.0);
        const std::vector<QGraphicsItem*> expected = FromScene(rect);
        std::vector<QGraphicsItem*> visited;
        m_widget.GetItemIndex().VisitItems(rect, [&](SceneWidgetItemIndex::Found& found) {
            if (auto* own = const_cast<GraphicsItem*>(found.graphicsItem)) {
                own->EnsureGeometry();
            }
            visited.push_back(found.item);
        });
        EXPECT_EQ(TopLevels(visited), expected);
        // The items made their geometry: the scene's pass finds them by it.
        EXPECT_EQ(FromIndex(rect), FromScene(rect));
        Frame();
    }
    EXPECT_ANY_THROW(m_widget.GetItemIndex().VisitItems(
        QRectF(0.0, 0.0, 160.0, 100.0), [&](SceneWidgetItemIndex::Found& /*found*/) { FromIndex(QRectF(0.0, 0.0, 1.0, 1.0)); }));
    // The index answers again after the refused look-up.
    EXPECT_EQ(FromIndex(QRectF(20.0, 20.0, 30.0, 30.0)), FromScene(QRectF(20.0, 20.0, 30.0, 30.0)));
}

// Several items come, go, leave and come back, hide, show, gain children
// and are restacked between two look-ups, as a build that keeps most items
// does: the index follows them and still finds what the scene's own pass
// finds, in the same order, and the frame is the one the scene renders.
TEST_F(SceneWidgetItemIndexTest, FollowsItemsThatComeAndGoBetweenLookUps)
{
    m_widget.SetKeepsSceneLayer(true);
    std::mt19937 random(11);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    const auto someBox = [&] {
        return QRectF(uniform(-20.0, 170.0), uniform(-20.0, 110.0), uniform(0.5, 20.0), uniform(0.0, 10.0));
    };
    const auto someColor = [&] { return QColor::fromHsv(static_cast<int>(random() % 360), 200, 220, 160); };
    for (int index = 0; index < 200; ++index) {
        AddBox(someBox(), someColor());
    }
    // Some lower, some higher than the rest: new items go above those of
    // their z value only.
    for (int index = 0; index < 20; ++index) {
        m_boxes[index]->setZValue(index % 2 == 0 ? -1.0 : 1.0);
    }
    Frame();
    const auto someBoxItem = [&]() -> BoxItem& { return *m_boxes[random() % m_boxes.size()]; };
    // Items of other kinds come last: they tell nothing of their own.
    const char* const changes[] = {"add", "add at z", "add hidden", "add child", "remove", "leave and return", "leave",
        "hide", "show", "move", "told stack", "told stack across z"};
    std::vector<QGraphicsRectItem*> others;
    std::vector<BoxItem*> left;
    for (int step = 0; step < 160; ++step) {
        const int count = 1 + static_cast<int>(random() % 6);
        std::string done;
        for (int change = 0; change < count; ++change) {
            const std::string what = step < 150 ? changes[random() % std::size(changes)]
                                                : (change % 2 == 0 ? "add other" : "remove other");
            done += what + "; ";
            BoxItem& box = someBoxItem();
            if (what == "add") {
                AddBox(someBox(), someColor());
            } else if (what == "add at z") {
                // Set before it enters the scene, as a view makes its items.
                auto* item = new BoxItem(m_widget, someBox(), someColor());
                item->setZValue(static_cast<double>(static_cast<int>(random() % 3)) - 1.0);
                m_scene.addItem(item);
                m_boxes.push_back(item);
            } else if (what == "add hidden") {
                AddBox(someBox(), someColor())->setVisible(false);
            } else if (what == "add other") {
                others.push_back(m_scene.addRect(someBox(), QPen(Qt::darkRed, 0.0), someColor()));
            } else if (what == "add child") {
                new BoxItem(m_widget, someBox(), someColor(), &box);
            } else if (what == "remove" && m_boxes.size() > 20) {
                const auto at = m_boxes.begin() + static_cast<std::ptrdiff_t>(random() % m_boxes.size());
                delete *at;
                m_boxes.erase(at);
            } else if (what == "remove other" && !others.empty()) {
                delete others.back();
                others.pop_back();
            } else if (what == "leave and return") {
                m_scene.removeItem(&box);
                m_scene.addItem(&box);
            } else if (what == "leave" && m_boxes.size() > 20) {
                const auto at = std::find(m_boxes.begin(), m_boxes.end(), &box);
                m_scene.removeItem(&box);
                left.push_back(&box);
                m_boxes.erase(at);
            } else if (what == "hide") {
                box.setVisible(false);
            } else if (what == "show") {
                someBoxItem().setVisible(true);
            } else if (what == "move") {
                box.setPos(uniform(-30.0, 30.0), uniform(-30.0, 30.0));
            } else if (what == "told stack" || what == "told stack across z") {
                BoxItem& other = someBoxItem();
                if (what == "told stack") {
                    other.setZValue(box.zValue());
                }
                other.stackBefore(&box);
                m_widget.GetItemIndex().NoteStackedBefore(other, box);
                m_scene.update();
            }
        }
        SCOPED_TRACE(testing::Message() << "step " << step << ": " << done);
        const QRectF view = m_widget.GetViewRect();
        ExpectAsTheScene({view, QRectF(view.center(), view.size() / 4.0), someBox()});
    }
    for (BoxItem* box : left) {
        delete box;
    }
}

// Items far longer one way than the other, as bars across a plan's dates
// or lines down its locations, shape the grid after them: the index still
// finds what the scene's own pass finds, in rows, columns, corners and
// outside, through moves across the grid and new scales.
TEST_F(SceneWidgetItemIndexTest, FindsWhatTheScenesPassFindsOfLongThinItems)
{
    struct Shape {
        const char* name;
        // The box of item number i of count.
        std::function<QRectF(int, int)> box;
    };
    const std::vector<Shape> shapes = {
        {"rows across", [](int i, int count) { return QRectF(0.0, 100.0 * i / count, 160.0, 0.1); }},
        {"columns down", [](int i, int count) { return QRectF(160.0 * i / count, 0.0, 0.1, 100.0); }},
        {"rows and dots",
            [](int i, int count) {
                return i % 2 == 0 ? QRectF(0.0, 100.0 * i / count, 150.0, 0.2)
                                  : QRectF(160.0 * i / count, 100.0 * (i * 7 % count) / count, 0.5, 0.5);
            }},
        {"points", [](int i, int count) { return QRectF(160.0 * i / count, 100.0 * (i * 13 % count) / count, 0.0, 0.0); }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        for (BoxItem* box : m_boxes) {
            delete box;
        }
        m_boxes.clear();
        m_widget.SetDefaultViewRect(QRectF(0.0, 0.0, 160.0, 100.0));
        m_widget.SetViewRect(QRectF(0.0, 0.0, 160.0, 100.0));
        constexpr int count = 600;
        for (int i = 0; i < count; ++i) {
            AddBox(shape.box(i, count), QColor::fromHsv(i % 360, 200, 220, 160));
        }
        const std::initializer_list<QRectF> rects = {QRectF(0.0, 0.0, 160.0, 100.0), QRectF(70.0, 40.0, 1.0, 1.0),
            QRectF(0.0, 50.0, 160.0, 2.0), QRectF(80.0, 0.0, 2.0, 100.0), QRectF(158.0, 98.0, 5.0, 5.0),
            QRectF(-10.0, -10.0, 5.0, 5.0), QRectF(30.0, 20.0, 20.0, 10.0)};
        ExpectAsTheScene(rects);
        for (int step = 0; step < 6; ++step) {
            m_boxes[static_cast<std::size_t>(step * 97 % count)]->setPos(step * 11.0 - 30.0, step * 7.0 - 20.0);
            m_widget.Zoom(QPointF(80.0, 50.0), step % 2 == 0, 1.3, true, true);
            Frame();
            ExpectAsTheScene(rects);
        }
    }
}

// Many items moved between two look-ups, or all placed again at a new
// scale, leave the cells with the room their places take: filled to their
// room, cells that took places one by one grew to twice theirs.
TEST_F(SceneWidgetItemIndexTest, CellsKeepTheRoomTheirPlacesTakeAfterManyMoves)
{
    constexpr int count = 600;
    for (int i = 0; i < count; ++i) {
        AddBox(QRectF(160.0 * (i % 30) / 30.0, 100.0 * (i / 30) / 20.0, 9.0, 7.0), QColor::fromHsv(i % 360, 200, 220));
    }
    const std::initializer_list<QRectF> rects = {QRectF(0.0, 0.0, 160.0, 100.0), QRectF(30.0, 20.0, 20.0, 10.0),
        QRectF(100.0, 60.0, 3.0, 50.0)};
    ExpectAsTheScene(rects);
    const auto expectFitted = [this](const char* what, double share) {
        const SceneWidgetItemIndex::CellUse use = m_widget.GetItemIndex().GetCellUse();
        ASSERT_GT(use.places, 0U) << what;
        EXPECT_LE(static_cast<double>(use.room), static_cast<double>(use.places) * share) << what;
    };
    expectFitted("made", 1.0);
    // A fifth of the items, spread over every cell, each a few cells on.
    for (int i = 0; i < count; i += 5) {
        m_boxes[static_cast<std::size_t>(i)]->moveBy(23.0, 13.0);
    }
    ExpectAsTheScene(rects);
    expectFitted("a fifth moved", 1.1);
    // Larger at a new scale: most cover other cells, and all are placed
    // again.
    for (BoxItem* box : m_boxes) {
        box->SetBox(QRectF(0.0, 0.0, 20.0, 15.0).translated(box->GetRect().topLeft()));
    }
    m_widget.Zoom(QPointF(80.0, 50.0), true, 1.3, true, true);
    Frame();
    ExpectAsTheScene(rects);
    expectFitted("all placed again", 1.25);
}

// More items than the cells number in one block (65,536): those of every
// block are found as the scene's pass finds them, in its order, after the
// build, moves, items added and removed, a new scale and a scroll.
TEST_F(SceneWidgetItemIndexTest, FindsItemsOfEveryBlockOfAManyItemScene)
{
    constexpr int columns = 300;
    constexpr int rows = 240;
    const auto boxAt = [](int i) {
        return QRectF(160.0 * (i % columns) / columns, 100.0 * (i / columns) / rows, 0.8, 0.6);
    };
    for (int i = 0; i < columns * rows; ++i) {
        AddBox(boxAt(i), QColor::fromHsv(i % 360, 200, 220));
    }
    const std::vector<QRectF> rects = {QRectF(0.0, 0.0, 160.0, 100.0), QRectF(10.0, 90.0, 4.0, 3.0),
        QRectF(150.0, 95.0, 20.0, 20.0), QRectF(79.0, 0.0, 1.0, 100.0), QRectF(0.0, 99.0, 160.0, 0.5)};
    const auto expectAsTheScene = [&](const char* what) {
        for (const QRectF& rect : rects) {
            EXPECT_EQ(FromIndex(rect), FromScene(rect)) << what << " in " << rect.x() << ", " << rect.y();
        }
    };
    Frame();
    expectAsTheScene("built");
    // Items of the last block to the first rows, and back.
    for (int i = columns * rows - 1; i > columns * rows - 40; --i) {
        m_boxes[static_cast<std::size_t>(i)]->setPos(0.0, -95.0);
    }
    expectAsTheScene("moved up");
    for (int i = columns * rows - 1; i > columns * rows - 40; i -= 2) {
        m_boxes[static_cast<std::size_t>(i)]->setPos(0.0, 0.0);
    }
    expectAsTheScene("half moved back");
    for (int i = 0; i < 30; ++i) {
        const auto at = m_boxes.begin() + 65530 + i;
        delete *at;
        m_boxes.erase(at);
    }
    for (int i = 0; i < 30; ++i) {
        AddBox(boxAt(i * 7), QColor::fromHsv(i * 11, 200, 220));
    }
    expectAsTheScene("some removed, some added");
    m_widget.Zoom(QPointF(20.0, 90.0), true, 1.3, true, true);
    Frame();
    expectAsTheScene("zoomed");
    m_widget.SetViewRect(m_widget.GetViewRect().translated(30.0, -20.0));
    Frame();
    expectAsTheScene("scrolled");
}

// Look-ups that end just before, at and just past an item's edges, far
// from the origin where the bounds the index keeps are coarser than the
// item's: the index finds what the scene's own pass finds.
TEST_F(SceneWidgetItemIndexTest, FindsItemsAtTheEdgesOfTheirBoundsFarFromTheOrigin)
{
    const std::vector<QPointF> origins = {{1e6 + 0.1234567, -3e5 - 0.7654321}, {-7.25e7 + 1.0 / 3.0, 4.5e6 + 0.1},
        {0.3, 0.7}};
    for (const QPointF& origin : origins) {
        AddBox(QRectF(origin, QSizeF(0.037, 0.011)), Qt::red);
        AddBox(QRectF(origin + QPointF(0.05, 0.0), QSizeF(12.5, 0.0)), Qt::blue);
    }
    Frame();
    const auto before = [](double value) { return std::nextafter(value, -std::numeric_limits<double>::infinity()); };
    const auto after = [](double value) { return std::nextafter(value, std::numeric_limits<double>::infinity()); };
    constexpr double probe = 1e-3;
    for (const BoxItem* box : m_boxes) {
        const QRectF bounds = SceneWidgetItemIndex::GetLookupBounds(*box);
        for (const double x : {before(bounds.right()), bounds.right(), after(bounds.right())}) {
            const QRectF rect(x, bounds.top(), probe, bounds.height());
            EXPECT_EQ(FromIndex(rect), FromScene(rect)) << "from x " << x;
        }
        for (const double x : {before(bounds.left()), bounds.left(), after(bounds.left())}) {
            const QRectF rect(x - probe, bounds.top(), probe, bounds.height());
            EXPECT_EQ(FromIndex(rect), FromScene(rect)) << "to x " << x;
        }
        for (const double y : {before(bounds.bottom()), bounds.bottom(), after(bounds.bottom())}) {
            const QRectF rect(bounds.left(), y, bounds.width(), probe);
            EXPECT_EQ(FromIndex(rect), FromScene(rect)) << "from y " << y;
        }
        for (const double y : {before(bounds.top()), bounds.top(), after(bounds.top())}) {
            const QRectF rect(bounds.left(), y - probe, bounds.width(), probe);
            EXPECT_EQ(FromIndex(rect), FromScene(rect)) << "to y " << y;
        }
    }
}

// Rounds of items that come between look-ups above, below and between
// the others, more than the room between their places in the order holds,
// some of z values no float holds, restacked or given new z values: the
// index finds what the scene's own pass finds, in its order.
TEST_F(SceneWidgetItemIndexTest, FollowsItemsThatComeInManyRoundsBetweenOthersInTheOrder)
{
    m_widget.SetKeepsSceneLayer(true);
    std::mt19937 random(5);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    const auto someBox = [&] { return QRectF(uniform(0.0, 150.0), uniform(0.0, 90.0), uniform(1.0, 20.0), uniform(1.0, 10.0)); };
    const auto addAt = [&](double z) {
        auto* item = new BoxItem(m_widget, someBox(), QColor::fromHsv(static_cast<int>(random() % 360), 200, 220, 160));
        item->setZValue(z);
        m_scene.addItem(item);
        m_boxes.push_back(item);
        return item;
    };
    for (int index = 0; index < 200; ++index) {
        addAt(index % 2 == 0 ? 0.0 : 2.0);
    }
    const QRectF view = m_widget.GetViewRect();
    ExpectAsTheScene({view});
    // Rounds between the two kinds, each above the last; then above all,
    // each higher; then below all, each lower: as many as a look-up follows
    // at a time.
    constexpr int betweenRounds = 3;
    constexpr int aboveRounds = 9;
    constexpr int belowRounds = 14;
    double top = 3.0;
    double bottom = -1.0;
    for (int round = 0; round < betweenRounds + aboveRounds + belowRounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        std::vector<BoxItem*> added;
        if (round < betweenRounds) {
            const double between = round % 2 == 0 ? 1.0 : 1.0 + 1e-9 * round;
            for (int index = 0; index < 28; ++index) {
                added.push_back(addAt(between));
            }
            for (int index = 0; index < 4; ++index) {
                addAt(3.0);
            }
        } else {
            const bool above = round < betweenRounds + aboveRounds;
            for (int index = 0; index < 60; ++index) {
                // Some z values no float holds.
                if (above) {
                    top += index % 3 == 0 ? 1e-9 : 0.25;
                    addAt(top);
                } else {
                    bottom -= index % 3 == 0 ? 1e-12 : 0.5;
                    addAt(bottom);
                }
            }
        }
        ExpectAsTheScene({view, QRectF(20.0, 10.0, 40.0, 30.0)});
        // Restacked among those of the same z value, told.
        for (int index = 0; index + 1 < static_cast<int>(added.size()); index += 5) {
            added[index + 1]->stackBefore(added[index]);
            m_widget.GetItemIndex().NoteStackedBefore(*added[index + 1], *added[index]);
        }
        m_scene.update();
        ExpectAsTheScene({view, QRectF(70.0, 40.0, 30.0, 20.0)});
    }
    // New z values, one of them no float holds: the order is taken anew.
    m_boxes[3]->setZValue(0.5 + 1e-10);
    m_boxes.back()->setZValue(2.0);
    m_boxes[m_boxes.size() / 2]->setZValue(top + 1.0);
    ExpectAsTheScene({view, QRectF(70.0, 40.0, 30.0, 20.0)});
}

// A scene with an index of its own answers its look-ups itself.
TEST_F(SceneWidgetItemIndexTest, OnlyAnswersForAScenesWithoutAnIndex)
{
    EXPECT_TRUE(m_widget.GetItemIndex().IsUsable());
    m_scene.setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    EXPECT_FALSE(m_widget.GetItemIndex().IsUsable());
}

} // namespace

namespace {

// Changes of an item's opacity or flags between look-ups: those that only
// decide whether the scene's pass finds the item are followed by the index,
// the others make it take the order anew; either way it finds what the
// scene's own pass finds, in the same order.
TEST_F(SceneWidgetItemIndexTest, FollowsChangesOfOpacityAndFlags)
{
    struct Change {
        const char* name;
        std::function<void(BoxItem&)> apply;
    };
    const std::vector<Change> changes = {
        {"dimmed", [](BoxItem& box) { box.setOpacity(0.3); }},
        {"transparent", [](BoxItem& box) { box.setOpacity(0.0); }},
        {"opaque", [](BoxItem& box) { box.setOpacity(1.0); }},
        {"all but transparent", [](BoxItem& box) { box.setOpacity(0.0005); }},
        {"at the edge of transparent", [](BoxItem& box) { box.setOpacity(0.002); }},
        {"without contents", [](BoxItem& box) { box.setFlag(QGraphicsItem::ItemHasNoContents, true); }},
        {"with contents", [](BoxItem& box) { box.setFlag(QGraphicsItem::ItemHasNoContents, false); }},
        {"hidden without contents, as an arrow",
            [](BoxItem& box) {
                box.setFlag(QGraphicsItem::ItemHasNoContents, true);
                box.setVisible(false);
            }},
        {"shown with contents",
            [](BoxItem& box) {
                box.setFlag(QGraphicsItem::ItemHasNoContents, false);
                box.setVisible(true);
            }},
        {"transparent while hidden",
            [](BoxItem& box) {
                box.setVisible(false);
                box.setOpacity(0.0);
                box.setVisible(true);
            }},
        {"selectable",
            [](BoxItem& box) {
                box.setFlag(QGraphicsItem::ItemIsSelectable, !(box.flags() & QGraphicsItem::ItemIsSelectable));
            }},
        {"stacked behind", [](BoxItem& box) { box.setFlag(QGraphicsItem::ItemStacksBehindParent, true); }},
        {"not stacked behind", [](BoxItem& box) { box.setFlag(QGraphicsItem::ItemStacksBehindParent, false); }},
        {"of fixed size", [](BoxItem& box) { box.setFlag(QGraphicsItem::ItemIgnoresTransformations, true); }},
        {"raised", [](BoxItem& box) { box.setZValue(box.zValue() + 1.0); }},
        {"dimmed and raised",
            [](BoxItem& box) {
                box.setOpacity(0.5);
                box.setZValue(box.zValue() - 1.0);
            }},
    };
    m_widget.SetKeepsSceneLayer(true);
    std::mt19937 random(5);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    for (int index = 0; index < 200; ++index) {
        AddBox(QRectF(uniform(-20.0, 170.0), uniform(-20.0, 110.0), uniform(0.5, 30.0), uniform(0.0, 20.0)),
            QColor::fromHsv(static_cast<int>(random() % 360), 200, 220, 160));
    }
    for (int index = 0; index < 30; ++index) {
        m_boxes[index]->setZValue(index % 3 - 1.0);
    }
    for (int round = 0; round < 6; ++round) {
        for (const Change& change : changes) {
            SCOPED_TRACE(testing::Message() << "round " << round << ": " << change.name);
            Frame();
            // Several items at once, as a rebuild that keeps most items.
            for (int count = 0; count < 1 + round; ++count) {
                change.apply(*m_boxes[random() % m_boxes.size()]);
            }
            const QRectF view = m_widget.GetViewRect();
            ExpectAsTheScene({view, QRectF(view.center(), view.size() / 4.0),
                QRectF(uniform(0.0, 150.0), uniform(0.0, 90.0), 10.0, 10.0)});
        }
    }
}

} // namespace

namespace {

// The index takes the order of a scene of the widget's plain top-level
// items from the order they came in and their z values, without the
// scene's pass; where items were restacked, have children or are all but
// transparent, from the pass. Through every way an item comes, goes or is
// restacked, each followed by a change that makes the index take the order
// anew, it finds what the scene's own pass finds, in the same order.
TEST_F(SceneWidgetItemIndexTest, TakesTheOrderAsTheScenesPassGivesIt)
{
    m_widget.SetKeepsSceneLayer(true);
    std::mt19937 random(23);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    const auto someBox = [&] {
        return QRectF(uniform(-20.0, 170.0), uniform(-20.0, 110.0), uniform(0.5, 40.0), uniform(0.0, 20.0));
    };
    const auto someColor = [&] { return QColor::fromHsv(static_cast<int>(random() % 360), 200, 220, 160); };
    const auto someZ = [&] { return static_cast<double>(static_cast<int>(random() % 3)) - 1.0; };
    const auto someBoxItem = [&]() -> BoxItem& { return *m_boxes[random() % m_boxes.size()]; };
    std::vector<std::unique_ptr<BoxItem>> outside;
    struct Step {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Step> steps = {
        {"many come, some at a z value",
            [&] {
                for (int index = 0; index < 100; ++index) {
                    auto* item = new BoxItem(m_widget, someBox(), someColor());
                    if (index % 3 == 0) {
                        item->setZValue(someZ());
                    }
                    m_scene.addItem(item);
                    m_boxes.push_back(item);
                }
            }},
        {"a few come", [&] { AddBox(someBox(), someColor())->setZValue(someZ()); }},
        {"top-level items made children and back",
            [&] {
                for (int index = 0; index < 3; ++index) {
                    BoxItem& box = someBoxItem();
                    BoxItem& parent = someBoxItem();
                    if (&box != &parent && !parent.parentItem()) {
                        box.setParentItem(&parent);
                        AddBox(someBox(), someColor());
                        box.setParentItem(nullptr);
                    }
                }
            }},
        {"new z values", [&] {
             for (int index = 0; index < 5; ++index) {
                 someBoxItem().setZValue(someZ());
             }
         }},
        {"leave and come back on top",
            [&] {
                for (int index = 0; index < 80; ++index) {
                    BoxItem& box = someBoxItem();
                    m_scene.removeItem(&box);
                    m_scene.addItem(&box);
                }
            }},
        {"leave and come back later",
            [&] {
                BoxItem& box = someBoxItem();
                m_scene.removeItem(&box);
                AddBox(someBox(), someColor());
                m_scene.addItem(&box);
            }},
        {"a child made a top-level item",
            [&] {
                auto* child = new BoxItem(m_widget, someBox(), someColor(), &someBoxItem());
                AddBox(someBox(), someColor());
                child->setParentItem(nullptr);
                m_boxes.push_back(child);
            }},
        {"a child kept",
            [&] {
                auto* child = new BoxItem(m_widget, someBox(), someColor(), &someBoxItem());
                outside.emplace_back(child);
            }},
        {"children gone",
            [&] {
                outside.clear();
            }},
        {"made outside the scene, then added",
            [&] {
                auto* item = new BoxItem(m_widget, someBox(), someColor());
                item->setZValue(someZ());
                AddBox(someBox(), someColor());
                m_scene.addItem(item);
                m_boxes.push_back(item);
            }},
        {"restacked, told",
            [&] {
                for (int index = 0; index < 6; ++index) {
                    BoxItem& box = someBoxItem();
                    BoxItem& sibling = someBoxItem();
                    if (index % 2 == 0) {
                        box.setZValue(sibling.zValue());
                    }
                    box.stackBefore(&sibling);
                    m_widget.GetItemIndex().NoteStackedBefore(box, sibling);
                }
            }},
        {"restacked items go",
            [&] {
                // Back on top as new items.
                for (BoxItem* box : m_boxes) {
                    m_scene.removeItem(box);
                }
                for (BoxItem* box : m_boxes) {
                    m_scene.addItem(box);
                }
            }},
        {"hidden and shown",
            [&] {
                someBoxItem().setVisible(false);
                someBoxItem().setVisible(true);
            }},
        {"transparent, all but transparent, without contents",
            [&] {
                someBoxItem().setOpacity(0.0);
                someBoxItem().setOpacity(0.0005);
                someBoxItem().setOpacity(0.5);
                someBoxItem().setFlag(QGraphicsItem::ItemHasNoContents, true);
            }},
        {"opaque", [&] {
             for (BoxItem* box : m_boxes) {
                 box->setOpacity(1.0);
             }
         }},
        {"deleted",
            [&] {
                for (int index = 0; index < 70 && m_boxes.size() > 40; ++index) {
                    const auto at = m_boxes.begin() + static_cast<std::ptrdiff_t>(random() % m_boxes.size());
                    if ((*at)->childItems().isEmpty()) {
                        delete *at;
                        m_boxes.erase(at);
                    }
                }
            }},
    };
    for (int index = 0; index < 150; ++index) {
        AddBox(someBox(), someColor());
    }
    for (int round = 0; round < 4; ++round) {
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << "round " << round << ": " << step.name);
            Frame();
            step.apply();
            const QRectF view = m_widget.GetViewRect();
            ExpectAsTheScene({view, QRectF(view.center(), view.size() / 4.0), someBox()});
            // The whole order anew.
            BoxItem& raised = someBoxItem();
            raised.setZValue(raised.zValue() + 0.5);
            ExpectAsTheScene({view, someBox()});
        }
    }
}

} // namespace
