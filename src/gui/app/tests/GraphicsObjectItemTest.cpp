/*
 * Tests how drawings in a scene react to the mouse and how they are painted. The mouse tests add
 * squares inside an edit, call Update so that items exist, and send press, moves and release to
 * the native window through Drag; points, undo count and change description then show the result.
 * The painting tests render the scene widget several times and compare pixels. Scene coordinates
 * are fractions, but the pointer moves in whole pixels, so the distance really moved can differ a
 * little from the one asked for.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"
#include "PictureDifference.h"

#include "gui/framework/DocumentViewManager.h"
#include "gui/graphics/SceneWidget.h"

#include "presentation/MapViewSettings.h"
#include "presentation/Polygon.h"
#include "presentation/ViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QGraphicsEffect>
#include <QGraphicsScene>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

namespace test = hl::gui::test;
using hl::gui::GraphicsObjectItem;
using hl::presentation::Polygon;

// A drawing of fixed points, without an object.
class FixedPointsTestItem : public GraphicsObjectItem {
public:
    // The null object is deliberate: the scene rectangle can be tested from the points alone.
    FixedPointsTestItem(std::vector<QPointF> points, hl::gui::SceneWidget& sceneWidget)
        : GraphicsObjectItem(nullptr, sceneWidget)
        , m_points(std::move(points))
    {
    }
    int GetPointCount() const override { return static_cast<int>(m_points.size()); }
    QPointF GetPoint(int index) const override { return m_points.at(static_cast<std::size_t>(index)); }
    // There is no object to write a move to, so both overrides do nothing.
    void MovePoint(int, const QPointF&, const QPoint&) override {}
    void CommitMove() override {}

private:
    std::vector<QPointF> m_points;
};

class GraphicsObjectItemTest : public ::testing::Test {
protected:
    GraphicsObjectItemTest()
        : m_view(m_manager, hl::presentation::MapViewSettings::ClassId(), hl::gui::GraphicalView::SceneFeature)
    {
        m_view.resize(500, 500);
        m_view.show();
        // The mouse events go to the native window, which has to be on screen first. ASSERT macros
        // return from the function and cannot be used in a constructor, hence EXPECT.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }
    // The view is a member here, so it is still alive when the contexts are removed.
    void TearDown() override { test::RemoveTestContexts(); }

    hl::presentation::ViewSettings& Settings()
    {
        return *static_cast<hl::presentation::ViewSettings*>(m_view.GetViewSettings());
    }

    // The tests rely on the order of the corners: index 0 is (left, top), 1 is (left + size, top),
    // 2 the opposite corner. The polygon has an item in the scene only after the next Update.
    Polygon* AddSquare(double left, double top, double size)
    {
        Polygon* polygon = nullptr;
        m_document.Edit("Square", [&] {
            polygon = hl::serialization::Create<Polygon>(
                Polygon::Points {{left, top}, {left + size, top}, {left + size, top + size}, {left, top + size}},
                Settings());
        });
        return polygon;
    }

    // Null when the polygon has no item or the item is of another type. The result is good only
    // until the next Update, which builds new items.
    GraphicsObjectItem* ItemOf(const Polygon* polygon)
    {
        return dynamic_cast<GraphicsObjectItem*>(m_view.FindItem(polygon));
    }

    // The scene point in the coordinates of the view's window.
    QPoint WindowPoint(const QPointF& scenePoint)
    {
        hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
        return sceneWidget.mapTo(m_view.window(), sceneWidget.MapFromScene(scenePoint));
    }

    // Stops halfway, so the item sees more than one move. With equal points every event falls on
    // the same pixel, which makes it a plain click.
    void Drag(const QPointF& from, const QPointF& to)
    {
        QWindow* window = m_view.window()->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, WindowPoint(from));
        QTest::mouseMove(window, WindowPoint((from + to) / 2.0));
        QTest::mouseMove(window, WindowPoint(to));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, WindowPoint(to));
    }

    test::SampleViewDocument m_document;
    test::SampleItemMakers m_makers;
    hl::gui::DocumentViewManager m_manager;
    // Declared last and so destroyed first, while the manager it was built with still exists.
    test::SampleGraphicalView m_view;
};

TEST_F(GraphicsObjectItemTest, ALockedDrawingIsNeitherSelectedNorDragged)
{
    Polygon* polygon = AddSquare(0.1, 0.1, 0.2);
    // Locked before the Update, so the item is built from a locked drawing.
    m_document.Edit("Lock", [&] { polygon->SetLocked(true); });
    m_view.Update();
    GraphicsObjectItem* item = ItemOf(polygon);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->flags() & QGraphicsItem::ItemIsSelectable);
    // An item that accepts no buttons never gets the press, so no drag can begin on it.
    EXPECT_EQ(item->acceptedMouseButtons(), Qt::NoButton);
    const int undoSteps = m_document.GetUndoCount();
    Drag({0.2, 0.2}, {0.4, 0.4});
    EXPECT_EQ(m_document.GetUndoCount(), undoSteps);
    // An exact comparison is right here, as an untouched point still holds the very value it was
    // created with.
    EXPECT_EQ(polygon->points().front().x, 0.1);
    EXPECT_FALSE(item->hasCursor());
}

TEST_F(GraphicsObjectItemTest, AClickOnASelectedBodyOpensNoTransaction)
{
    Polygon* polygon = AddSquare(0.1, 0.1, 0.2);
    m_view.Update();
    // Selected beforehand, so the press lands on a body that could be dragged; without movement it
    // must leave no undo step, and the drag mode must be reset on release.
    ItemOf(polygon)->setSelected(true);
    const int undoSteps = m_document.GetUndoCount();
    Drag({0.2, 0.2}, {0.2, 0.2});
    EXPECT_EQ(m_document.GetUndoCount(), undoSteps);
    EXPECT_EQ(ItemOf(polygon)->GetDragMode(), GraphicsObjectItem::DragMode::NoDrag);
}

TEST_F(GraphicsObjectItemTest, DraggingOneOfSeveralSelectedDrawingsMovesAllInOneStep)
{
    Polygon* first = AddSquare(0.1, 0.1, 0.2);
    Polygon* second = AddSquare(0.6, 0.6, 0.2);
    Polygon* unselected = AddSquare(0.6, 0.1, 0.2);
    m_view.Update();
    ItemOf(first)->setSelected(true);
    ItemOf(second)->setSelected(true);
    const int undoSteps = m_document.GetUndoCount();
    // The press falls in the middle of the first square, which spans 0.1 to 0.3, and touches
    // neither of the others.
    const QPointF from(0.2, 0.2);
    const QPointF to(0.3, 0.25);
    Drag(from, to);
    EXPECT_EQ(m_document.GetUndoCount(), undoSteps + 1);
    EXPECT_EQ(m_document.GetDocument().GetLastChangeDescription(), "Move objects");
    // The pointer moves in whole pixels: the offset is what it really moved.
    const QPointF moved = m_view.GetSceneWidget()->MapToScene(m_view.GetSceneWidget()->MapFromScene(to))
        - m_view.GetSceneWidget()->MapToScene(m_view.GetSceneWidget()->MapFromScene(from));
    // Both squares are checked against the same offset, so their distance of 0.5 in each direction
    // is kept.
    EXPECT_NEAR(first->points().front().x, 0.1 + moved.x(), 1e-9);
    EXPECT_NEAR(first->points().front().y, 0.1 + moved.y(), 1e-9);
    EXPECT_NEAR(second->points().front().x, 0.6 + moved.x(), 1e-9);
    EXPECT_NEAR(second->points().front().y, 0.6 + moved.y(), 1e-9);
    EXPECT_EQ(unselected->points().front().x, 0.6);
}

TEST_F(GraphicsObjectItemTest, AClickOnAPolygonHandleDeletesTheVertex)
{
    Polygon* polygon = AddSquare(0.1, 0.1, 0.2);
    m_view.Update();
    ItemOf(polygon)->setSelected(true);
    // The corner at index 1. Once it is deleted the points are (0.1, 0.1), (0.3, 0.3) and (0.1,
    // 0.3), so the former index 2 is now found at 1.
    const QPointF vertex(0.3, 0.1);
    Drag(vertex, vertex);
    EXPECT_EQ(m_document.GetDocument().GetLastChangeDescription(), "Delete polygon point");
    ASSERT_EQ(polygon->points().size(), 3U);
    EXPECT_DOUBLE_EQ(polygon->points()[1].x, 0.3);
    EXPECT_DOUBLE_EQ(polygon->points()[1].y, 0.3);
}

TEST_F(GraphicsObjectItemTest, TheSceneRectangleOfAStraightLineIsASquare)
{
    hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
    // A box without height or width is widened to a square about the line: from x 0 to 10 at y 0
    // it becomes -5 to 5 in y. Points that span an area keep their plain bounds, and a single
    // point gives an empty rectangle.
    const struct {
        std::vector<QPointF> points;
        QRectF expected;
    } cases[] = {
        {{{0.0, 0.0}, {10.0, 0.0}}, QRectF(QPointF(0.0, -5.0), QPointF(10.0, 5.0))},
        {{{2.0, 0.0}, {2.0, 4.0}}, QRectF(QPointF(0.0, 0.0), QPointF(4.0, 4.0))},
        {{{0.0, 0.0}, {4.0, 1.0}, {-1.0, 3.0}}, QRectF(QPointF(-1.0, 0.0), QPointF(4.0, 3.0))},
        {{{1.0, 1.0}}, QRectF()},
    };
    for (const auto& entry : cases) {
        FixedPointsTestItem item(entry.points, sceneWidget);
        EXPECT_EQ(item.GetSceneRect(), entry.expected);
    }
}

TEST_F(GraphicsObjectItemTest, HandlesStayNinePixelsAtEveryZoomAndAreNotPrinted)
{
    Polygon* polygon = AddSquare(0.1, 0.1, 0.2);
    m_view.Update();
    GraphicsObjectItem* item = ItemOf(polygon);
    item->setSelected(true);
    hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
    // Two steps one way and three back, so the size is measured on both sides of the starting
    // zoom.
    for (bool in : {true, true, false, false, false}) {
        sceneWidget.Zoom(QPointF(0.2, 0.2), in, 1.3, true, true);
        // Handles are kept in scene coordinates and mapped to pixels here. To stay 9 pixels wide
        // they must shrink in the scene as the zoom grows: at 450 pixels to a unit a handle is
        // 0.02 wide. They are read anew after each step for that reason.
        const QRectF handle = sceneWidget.GetTransform().mapRect(item->GetHandles().at(0));
        EXPECT_NEAR(handle.width(), 9.0, 1e-6);
        EXPECT_NEAR(handle.height(), 9.0, 1e-6);
    }
    const QRectF handle = sceneWidget.GetTransform().mapRect(item->GetHandles().at(0));
    // The outer corner of the first handle lies beyond the square, so only the handle can colour
    // this pixel.
    const QPoint corner = handle.topLeft().toPoint();
    const auto render = [&sceneWidget] { return test::RenderOnWhite(sceneWidget); };
    const QImage screen = render();
    sceneWidget.SetPrinting(true, 1.0);
    const QImage printed = render();
    // Printing is switched off again before the screenshot below, which should show the handles.
    sceneWidget.SetPrinting(false, 1.0);
    EXPECT_NE(screen.pixel(corner), printed.pixel(corner));
    EXPECT_EQ(printed.pixelColor(corner), QColor(Qt::white)) << "outside the polygon, only the handle was there";
    test::SaveScreenshot(sceneWidget, QStringLiteral("selected-polygon"));
}

TEST_F(GraphicsObjectItemTest, OpacityBelowOneDimsTheItemAndOneOrMoreRemovesTheEffect)
{
    Polygon* polygon = AddSquare(0.1, 0.1, 0.2);
    m_document.Edit("Opacity", [&] { polygon->SetOpacity(0.5); });
    m_view.Update();
    GraphicsObjectItem* item = ItemOf(polygon);
    EXPECT_DOUBLE_EQ(item->opacity(), 0.5);
    // Separate from the object's own opacity: this one is carried by a graphics effect, while
    // item->opacity() stays at 0.5.
    item->SetOpacity(0.1);
    auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(item->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.1);
    // Values from 1 up mean undimmed, so the effect is removed and the pointer to it must not be
    // used from here on.
    item->SetOpacity(1.5);
    EXPECT_EQ(item->graphicsEffect(), nullptr);
    EXPECT_DOUBLE_EQ(item->opacity(), 0.5) << "the object's own opacity stays";
}

// Dimmed items are painted straight at the lower opacity for speed: they must
// look as they do through Qt's own opacity effect, in place and in colour.
TEST_F(GraphicsObjectItemTest, ADimmedDrawingLooksAsThroughTheStockOpacityEffect)
{
    Polygon* polygon = AddSquare(0.1, 0.1, 0.2);
    // The drawing's own opacity is in all three pictures, so dimming has to combine with it: 0.8 *
    // 0.3 leaves 0.24.
    m_document.Edit("Opacity", [&] { polygon->SetOpacity(0.8); });
    m_view.Update();
    GraphicsObjectItem* item = ItemOf(polygon);
    hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
    sceneWidget.Zoom(QPointF(0.2, 0.2), true, 1.3, true, true);
    const auto render = [&sceneWidget] { return test::RenderOnWhite(sceneWidget); };
    // All three pictures are taken after the zoom, so they differ by the effect alone.
    const QImage plain = render();
    item->SetOpacity(0.3);
    const QImage dimmed = render();
    auto* stock = new QGraphicsOpacityEffect;
    stock->setOpacity(0.3);
    // The item takes ownership of the new effect and deletes the one that SetOpacity had set.
    item->setGraphicsEffect(stock);
    const QImage expected = render();

    // The loops read both pictures at the same positions, so equal sizes are required first.
    ASSERT_EQ(dimmed.size(), expected.size());
    int differing = 0;
    int worst = 0;
    for (int y = 0; y < dimmed.height(); ++y) {
        for (int x = 0; x < dimmed.width(); ++x) {
            const QColor a = dimmed.pixelColor(x, y);
            const QColor b = expected.pixelColor(x, y);
            // The largest gap of the three colour channels: (200, 10, 10) against (198, 15, 10)
            // counts as 5.
            const int difference = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                std::abs(a.blue() - b.blue())});
            worst = std::max(worst, difference);
            differing += difference > 0 ? 1 : 0;
        }
    }
    EXPECT_LE(worst, 8) << "only rounding of the blend may differ";
    EXPECT_NE(plain, dimmed) << "the dimmed drawing is painted paler";
    // Starts at (0, 0) and moves only to strictly darker pixels, so it ends on the first of the
    // darkest ones, where the drawing shows most clearly against the white.
    QPoint darkest;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (plain.pixelColor(x, y).lightness() < plain.pixelColor(darkest).lightness()) {
                darkest = QPoint(x, y);
            }
        }
    }
    EXPECT_GT(dimmed.pixelColor(darkest).lightness(), plain.pixelColor(darkest).lightness());
    // Works with the limit on the worst difference: that one bounds how far a pixel may be off,
    // this one how many may be off at all. For 500 by 500 pixels fewer than 2500 may differ, so an
    // outline drawn slightly out of place is noticed even in pale colours.
    EXPECT_LT(differing, dimmed.width() * dimmed.height() / 100) << "no shifted outline";
}

} // namespace
