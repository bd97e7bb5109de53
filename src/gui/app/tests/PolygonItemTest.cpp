/*
 * Checks how a polygon's item is hit, edited and painted, and what the polygon input mode makes of
 * its points. Most tests create a polygon through an edit, update the view so that the item
 * exists, and then hover or click at window pixels worked out from scene coordinates. Vertex
 * changes are read back from the polygon itself, while markers, drag state and shape are read from
 * the item. Painting is judged by comparing pixels of grabbed images.
 */
#include "DrawingTestSupport.h"

#include "gui/graphics/PolygonGraphicsItem.h"
#include "gui/graphics/PolygonInputHandler.h"
#include "gui/graphics/SceneWidget.h"

#include "presentation/Polygon.h"
#include "presentation/ViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QGraphicsScene>
#include <QPainterPath>
#include <QTest>
#include <QWindow>

#include <cmath>

namespace {

using hl::gui::PolygonGraphicsItem;
using hl::presentation::Polygon;

class PolygonItemTest : public hl::gui::test::DrawingViewTest {
protected:
    // The update after the edit gives the view an item for the new polygon, so callers can look it
    // up with ItemOf straight away.
    Polygon* AddPolygon(const Polygon::Points& points)
    {
        Polygon* polygon = nullptr;
        Edit("Polygon", [&] { polygon = hl::serialization::Create<Polygon>(points, Settings()); });
        m_view.Update();
        return polygon;
    }
    Polygon* AddSquare() { return AddPolygon({{0.2, 0.2}, {0.6, 0.2}, {0.6, 0.6}, {0.2, 0.6}}); }
    // Selects the polygon before looking up its item, since the vertex and edge editing is tested
    // on a selected item. The result can be null.
    PolygonGraphicsItem* SelectedItem(Polygon* polygon)
    {
        m_view.Select({polygon});
        return ItemOf<PolygonGraphicsItem>(polygon);
    }
    // Adds the offset in pixels, not scene units, so a distance such as 4 pixels from an edge
    // holds at whatever scale the view has.
    QPoint Offset(const QPointF& scenePoint, const QPointF& pixels)
    {
        return At(Scene(Pixel(scenePoint) + pixels));
    }
};

TEST_F(PolygonItemTest, HoveringTheClosingEdgeMarksAndAPressInsertsAndDrags)
{
    Polygon* polygon = AddSquare();
    PolygonGraphicsItem* item = SelectedItem(polygon);
    ASSERT_NE(item, nullptr);
    // The closing edge runs from (0.2, 0.6) up to (0.2, 0.2).
    const QPoint near = Offset({0.2, 0.4}, {-4.0, 0.0});
    // A first hover one pixel away makes the second a real move onto the spot.
    Hover(near + QPoint(1, 1));
    Hover(near);
    ASSERT_NEAR(Pixel(Scene(QPointF(m_view.GetSceneWidget()->mapFrom(m_view.window(), near)))).x(),
        Pixel({0.2, 0.4}).x() - 4.0, 0.5);
    // The square has points 0 to 3 and the closing edge joins 3 to 0, so a vertex inserted there
    // is appended at index 4.
    EXPECT_EQ(item->GetInsertIndex(), 4);
    // The pointer is 4 pixels left of the edge, but the insert point lies on the edge itself.
    EXPECT_NEAR(Pixel(item->GetInsertPoint()).x(), Pixel({0.2, 0.4}).x(), 0.5);
    hl::gui::test::SaveScreenshot(m_view, QStringLiteral("polygon-insert-marker"));
    const QImage image = Grab();
    const QPointF marker = Pixel(item->GetInsertPoint());
    // The square is all that changes when the marker goes.
    Hover(At({0.9, 0.9}));
    ASSERT_EQ(item->GetInsertIndex(), -1);
    const QImage without = Grab();
    int changed = 0;
    int changedOutside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != without.pixel(x, y)) {
                // Pixels up to 6 from the marker's centre count as the square; a difference
                // anywhere else means that more than the marker was repainted differently.
                const bool inSquare = std::abs(x - marker.x()) <= 6.0 && std::abs(y - marker.y()) <= 6.0;
                ++(inSquare ? changed : changedOutside);
            }
        }
    }
    EXPECT_GT(changed, 16) << "the grey square";
    EXPECT_EQ(changedOutside, 0);

    // Over a vertex handle: no marker.
    Hover(At({0.6, 0.2}));
    EXPECT_EQ(item->GetInsertIndex(), -1);

    Hover(near);
    ASSERT_EQ(item->GetInsertIndex(), 4);
    const QPoint to = At({0.05, 0.4});
    QTest::mousePress(Window(), Qt::LeftButton, {}, near);
    // The item already has the fifth point at the press, which is what lets the same press go on
    // as a drag of it.
    EXPECT_EQ(item->GetPointCount(), 5);
    EXPECT_EQ(item->GetDragMode(), hl::gui::GraphicsObjectItem::DragMode::DragPoint) << "the new vertex is dragged";
    QTest::mouseMove(Window(), to);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, to);
    ASSERT_EQ(polygon->points().size(), 5U);
    // The vertex inserted on the edge moved as far as the pointer did.
    const QPointF moved = Scene(QPointF(to)) - Scene(QPointF(near));
    // The press was 4 pixels left of the edge, so the vertex keeps that distance from the pointer:
    // it ends at 0.2 plus the pointer's movement, not at the pointer.
    EXPECT_NEAR(polygon->points().back().x, 0.2 + moved.x(), 0.003);
    EXPECT_NEAR(polygon->points().back().y, 0.4, 0.003);
}

TEST_F(PolygonItemTest, ClicksOnEdgesInsertAndOnVerticesDelete)
{
    Polygon* polygon = AddSquare();
    ASSERT_NE(SelectedItem(polygon), nullptr);
    const QPoint onEdge = At({0.4, 0.2});
    Hover(onEdge + QPoint(0, 1));
    Hover(onEdge);
    ClickPixels(onEdge);
    ASSERT_EQ(polygon->points().size(), 5U) << "a click on an edge inserts and commits";
    // The clicked edge joins points 0 and 1, so the new vertex takes index 1 and the old point 1
    // moves up to 2.
    EXPECT_NEAR(polygon->points().at(1).x, 0.4, 0.005);
    EXPECT_EQ(LastChange(), QStringLiteral("Move objects"));

    struct DeleteCase {
        std::size_t before;
        std::size_t after;
    };
    // Each pass clicks vertex 1 of what the previous one left: 5 points become 4, then 3, and a
    // triangle stays at 3.
    for (const DeleteCase deleteCase : {DeleteCase {5, 4}, DeleteCase {4, 3}, DeleteCase {3, 3}}) {
        m_view.Update();
        ASSERT_EQ(polygon->points().size(), deleteCase.before);
        SelectedItem(polygon);
        // Turned into a window position before the click, because the click may remove the vertex
        // this reference names.
        const auto& vertex = polygon->points().at(1);
        const QPoint at = At({vertex.x, vertex.y});
        Hover(at);
        ClickPixels(at);
        EXPECT_EQ(polygon->points().size(), deleteCase.after);
    }
}

TEST_F(PolygonItemTest, TheOutlineBandAndTheFillAreHit)
{
    // A sliver only 0.01 high. The points tested lie on its upper edge or above it, outside the
    // fill, so the ones above can be hit only through the band around the outline.
    Polygon* polygon = AddPolygon({{0.2, 0.2}, {0.6, 0.2}, {0.4, 0.21}});
    auto* item = ItemOf<PolygonGraphicsItem>(polygon);
    ASSERT_NE(item, nullptr);
    struct HitCase {
        const char* name;
        QPointF pixelsFromEdge;
        bool hit;
    };
    const std::vector<HitCase> cases = {
        {"6 pixels above the thin outline", {0.0, -6.0}, false},
        {"4 pixels above", {0.0, -4.0}, true},
        {"on it", {0.0, 0.0}, true},
    };
    for (const HitCase& hitCase : cases) {
        const QPointF scene = Scene(Pixel({0.4, 0.2}) + hitCase.pixelsFromEdge);
        EXPECT_EQ(item->contains(item->mapFromScene(scene)), hitCase.hit) << hitCase.name;
    }
    Polygon* big = AddSquare();
    // At least 0.15 from every edge of the square, so the fill has to give this hit and not the
    // band.
    EXPECT_TRUE(ItemOf<PolygonGraphicsItem>(big)->contains(QPointF(0.45, 0.45))) << "inside the fill";
}

// The outline band is kept while the view only scrolls and made again when
// the scale changes: hits stay a few pixels wide either way.
TEST_F(PolygonItemTest, TheOutlineBandFollowsScrollsAndZooms)
{
    Polygon* polygon = AddPolygon({{0.2, 0.2}, {0.6, 0.2}, {0.4, 0.21}});
    auto* item = ItemOf<PolygonGraphicsItem>(polygon);
    ASSERT_NE(item, nullptr);
    hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
    // The offsets are converted at each call with the current scale. A band left over from half
    // the scale would be twice as wide in pixels, and the point 6 pixels away would then be hit.
    const auto expectBand = [&](const char* when) {
        EXPECT_TRUE(item->contains(item->mapFromScene(Scene(Pixel({0.4, 0.2}) + QPointF(0.0, -4.0))))) << when;
        EXPECT_FALSE(item->contains(item->mapFromScene(Scene(Pixel({0.4, 0.2}) + QPointF(0.0, -6.0))))) << when;
    };
    for (int step = 0; step < 3; ++step) {
        sceneWidget.Scroll(QPointF(0.01, 0.02));
    }
    expectBand("after scrolls");
    sceneWidget.ZoomAtCenter(true, 2.0);
    expectBand("after a zoom");
    sceneWidget.Scroll(QPointF(-0.03, 0.0));
    expectBand("after a zoom and a scroll");
}

// The area is made when first asked for: asked after a move but before the
// update it is that of the last geometry, after the update that of the new
// points.
TEST_F(PolygonItemTest, TheAreaIsThatOfTheLastGeometry)
{
    const QPolygonF points({{0.2, 0.2}, {0.6, 0.2}, {0.4, 0.5}});
    PolygonGraphicsItem unplaced(points, *m_view.GetSceneWidget());
    EXPECT_TRUE(unplaced.shape().isEmpty()) << "no geometry yet";

    // The scene takes ownership in addItem, so the item is not deleted here.
    auto* moved = new PolygonGraphicsItem(points, *m_view.GetSceneWidget());
    m_view.GetScene().addItem(moved);
    moved->MovePoint(2, QPointF(0.1, 0.2), QPoint());
    const QPainterPath before = moved->shape();
    // Three vertices and the line back to the first.
    EXPECT_EQ(before.elementCount(), 4);
    EXPECT_EQ(before.elementAt(2).x, 0.4);
    EXPECT_EQ(before.elementAt(2).y, 0.5);
    EXPECT_EQ(before.fillRule(), Qt::OddEvenFill);
    EXPECT_FALSE(moved->contains(QPointF(0.45, 0.6))) << "hit as last made";

    moved->Update();
    const QPainterPath after = moved->shape();
    EXPECT_EQ(after.elementCount(), 4);
    // Written as sums to get the same floating-point result as moving the point does, since the
    // comparison is exact.
    EXPECT_EQ(after.elementAt(2).x, 0.4 + 0.1);
    EXPECT_EQ(after.elementAt(2).y, 0.5 + 0.2);
    EXPECT_EQ(after.fillRule(), Qt::OddEvenFill);
    // The moved point is (0.5, 0.7). At y 0.6 the new triangle spans x 0.44 to 0.52, so 0.45 is
    // inside, whereas the old one ended at y 0.5.
    EXPECT_TRUE(moved->contains(QPointF(0.45, 0.6))) << "the moved point's side is filled";
}

TEST_F(PolygonItemTest, ASelfCrossingPolygonFillsOddEven)
{
    // A five-pointed star drawn in one stroke: its centre is covered twice.
    Polygon* star = AddPolygon({{0.5, 0.1}, {0.74, 0.83}, {0.12, 0.38}, {0.88, 0.38}, {0.26, 0.83}});
    Edit("Colour", [&] { star->SetColor(hl::serialization::Color(0xFF0000FFu)); });
    m_view.Update();
    const QImage image = Grab();
    // The outline winds twice around the centre, so odd-even leaves it open where a non-zero
    // winding rule would fill it. The tip at (0.5, 0.2) is covered once and filled.
    EXPECT_NE(QColor(image.pixel(Pixel({0.5, 0.5}).toPoint())), QColor(Qt::blue)) << "the centre is left open";
    EXPECT_EQ(QColor(image.pixel(Pixel({0.5, 0.2}).toPoint())), QColor(Qt::blue)) << "a point is filled";
    hl::gui::test::SaveScreenshot(m_view, QStringLiteral("polygon-odd-even"));
}

TEST_F(PolygonItemTest, FinishingThePolygonModeDropsARepeatedLastPoint)
{
    m_view.SetInputHandler(std::make_unique<hl::gui::PolygonInputHandler>(m_view));
    auto* handler = dynamic_cast<hl::gui::PolygonInputHandler*>(m_view.GetInputHandler());
    ASSERT_NE(handler, nullptr);
    // MakeObject is called directly, without clicks, and inside an edit because it creates an
    // object in the document.
    Edit("Polygons", [&] {
        EXPECT_EQ(handler->MakeObject({{0.1, 0.1}, {0.5, 0.1}}), nullptr) << "two points make nothing";
        // Without the repeated last point only two are left, too few for a polygon. The next call
        // drops one of four and keeps a triangle.
        EXPECT_EQ(handler->MakeObject({{0.1, 0.1}, {0.5, 0.1}, {0.1, 0.1}}), nullptr);
        auto* triangle = dynamic_cast<Polygon*>(handler->MakeObject({{0.1, 0.1}, {0.5, 0.1}, {0.3, 0.4}, {0.1, 0.1}}));
        ASSERT_NE(triangle, nullptr);
        EXPECT_EQ(triangle->points().size(), 3U);
    });
}

} // namespace
