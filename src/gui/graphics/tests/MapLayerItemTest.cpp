/*
 * Checks the graphics items that show WMS and tile map layers: whether they take clicks, how far
 * their bounds reach, when they repaint and what they request while painting. A fixture opens a
 * document in a chosen coordinate system, maps are added to its view through transactions, and the
 * items are then built on those maps with a shared scene widget. Expected bounds are given in
 * degrees and sent through the coordinate system manager. Two tests also use the document's render
 * managers, which hand out tile renderers and announce finished pictures.
 */
#include "MapTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/TileMapGraphicsItem.h"
#include "gui/rendering/RenderManagers.h"
#include "gui/rendering/TileMapProvider.h"
#include "domain/Project.h"
#include "gui/graphics/WmsMapGraphicsItem.h"
#include "geometry/CoordinateSystemManager.h"
#include "geometry/Rectangle.h"
#include "presentation/TileMap.h"
#include "presentation/WmsMap.h"
#include "serialization/ObjectFactory.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using hl::gui::test::MapDocumentFixture;
using hl::presentation::TileMap;
using hl::presentation::WmsMap;

// Latitude in degrees at which tile layers are expected to end, north and south alike: a box from
// -89 to 89 must come out as -85.05 to 85.05.
constexpr double kTileLimit = 85.0511287798066;

// Takes degrees and returns the rectangle in the given system. Normalizing makes width and height
// non-negative, so left, top, right and bottom can be compared edge by edge whichever way the
// corners came out.
QRectF Projected(const std::string& system, double west, double south, double east, double north)
{
    const hl::geometry::Rectangle rectangle = hl::geometry::CoordinateSystemManager::GetInstance().TransformBoundsFromWgs84(
        system, hl::geometry::Rectangle(west, south, east, north, true));
    return QRectF(QPointF(rectangle.GetMin().x, rectangle.GetMin().y), QPointF(rectangle.GetMax().x, rectangle.GetMax().y))
        .normalized();
}

void ExpectRect(const QRectF& actual, const QRectF& expected)
{
    // The tolerance grows with the longer side, as projected coordinates can be large: a 20 by 180
    // rectangle allows 1.8e-4, while anything smaller than 1 still gets 1e-6.
    const double tolerance = 1e-6 * std::max(1.0, std::max(std::abs(expected.width()), std::abs(expected.height())));
    EXPECT_NEAR(actual.left(), expected.left(), tolerance);
    EXPECT_NEAR(actual.top(), expected.top(), tolerance);
    EXPECT_NEAR(actual.right(), expected.right(), tolerance);
    EXPECT_NEAR(actual.bottom(), expected.bottom(), tolerance);
}

class MapLayerItemTest : public ::testing::Test {
protected:
    explicit MapLayerItemTest(const std::string& system = "EPSG:4326")
        : m_ready((hl::gui::test::EnsureShellTestApplication(), true))
        , m_fixture(std::make_unique<MapDocumentFixture>(system))
        , m_sceneWidget(m_scene, nullptr)
    {
        m_sceneWidget.resize(200, 200);
    }

    // Creates the map under the fixture's view and sets it up in the same transaction, so an item
    // built on the returned pointer starts from the finished state.
    template <class T>
    T* Add(const std::function<void(T&)>& setUp)
    {
        T* map = nullptr;
        m_fixture->Edit([&] {
            map = hl::serialization::Create<T>(m_fixture->GetView());
            setUp(*map);
        });
        return map;
    }
    // Writes the four edges as given, without ordering or limiting them, which lets a test pass a
    // reversed or oversized box.
    static void SetBox(hl::presentation::Map& map, double west, double south, double east, double north)
    {
        map.SetProperty("westBoundLongitude", west);
        map.SetProperty("southBoundLatitude", south);
        map.SetProperty("eastBoundLongitude", east);
        map.SetProperty("northBoundLatitude", north);
    }

    // Has to stay the first member: members are initialized in declaration order, and its comma
    // expression starts the application before the document, scene and widget are built.
    // Destruction runs the other way, so the scene deletes its items while the maps they refer to
    // still exist.
    bool m_ready;
    std::unique_ptr<MapDocumentFixture> m_fixture;
    QGraphicsScene m_scene;
    hl::gui::SceneWidget m_sceneWidget;
};

TEST_F(MapLayerItemTest, ALockedLayerTakesNoClicks)
{
    WmsMap* locked = Add<WmsMap>([](WmsMap& map) { map.SetLocked(true); });
    WmsMap* open = Add<WmsMap>([](WmsMap& map) { map.SetLocked(false); });
    const hl::gui::WmsMapGraphicsItem lockedItem(*locked, m_sceneWidget);
    const hl::gui::WmsMapGraphicsItem openItem(*open, m_sceneWidget);
    EXPECT_FALSE(lockedItem.flags() & QGraphicsItem::ItemIsSelectable);
    // An item that accepts no mouse buttons gets no press events, so Qt offers the click to
    // whatever lies beneath it.
    EXPECT_EQ(lockedItem.acceptedMouseButtons(), Qt::NoButton);
    EXPECT_TRUE(openItem.flags() & QGraphicsItem::ItemIsSelectable);
    EXPECT_NE(openItem.acceptedMouseButtons(), Qt::NoButton);
}

TEST_F(MapLayerItemTest, BoundsAreCutToTheWorldOfTheirKind)
{
    // West and east are swapped and the latitudes lie beyond the poles: 30, 100, 10, -100 must
    // become 10 to 30 by -90 to 90.
    WmsMap* wms = Add<WmsMap>([](WmsMap& map) { SetBox(map, 30, 100, 10, -100); });
    ExpectRect(hl::gui::WmsMapGraphicsItem(*wms, m_sceneWidget).boundingRect(), Projected("EPSG:4326", 10, -90, 30, 90));
    TileMap* tiles = Add<TileMap>([](TileMap& map) {
        // Makes the layer use the box set on it; without this property the layer covers the area
        // of the coordinate system, as the projected test below expects.
        map.SetProperty("customAreaOfUse", true);
        SetBox(map, 10, -89, 30, 89);
    });
    ExpectRect(hl::gui::TileMapGraphicsItem(*tiles, m_sceneWidget).boundingRect(),
        Projected("EPSG:4326", 10, -kTileLimit, 30, kTileLimit));
}

// Runs the tile tests in a projected system measured in metres, where bounds left in degrees by
// mistake would stand out.
class ProjectedTileLayerTest : public MapLayerItemTest {
protected:
    ProjectedTileLayerTest()
        : MapLayerItemTest("EPSG:3067")
    {
    }
};

TEST_F(ProjectedTileLayerTest, ATileLayerWithoutItsOwnAreaCoversTheSystemsArea)
{
    TileMap* tiles = Add<TileMap>([](TileMap&) {});
    const hl::geometry::Rectangle area = hl::geometry::CoordinateSystemManager::GetInstance().GetBounds("EPSG:3067");
    const hl::gui::TileMapGraphicsItem item(*tiles, m_sceneWidget);
    // The system's area is in degrees, so its latitudes are cut to the tile limit before they are
    // projected.
    ExpectRect(item.boundingRect(),
        Projected("EPSG:3067", area.GetMin().x, std::max(area.GetMin().y, -kTileLimit), area.GetMax().x,
            std::min(area.GetMax().y, kTileLimit)));
    // A width in degrees could not exceed 360, so this shows that the item's width is in projected
    // units.
    EXPECT_GT(item.GetWidth(), 100000.0);
}

TEST_F(ProjectedTileLayerTest, TileRenderersOfAnotherCoordinateSystemAreReplaced)
{
    TileMap* tiles = Add<TileMap>([](TileMap& map) { map.SetProperty("url", std::string("http://127.0.0.1:9/{z}/{x}/{y}.png")); });
    hl::gui::TileMapRenderManager& manager = GetTileMapRenderManager(m_fixture->GetDocument());
    const auto* before = dynamic_cast<const hl::gui::TileMapProvider*>(manager.GetRenderer(tiles->GetObjectId()));
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->GetCoordinateSystem(), "EPSG:3067");
    // Asking again without a change must give the same renderer, which shows that the manager
    // keeps it between calls.
    EXPECT_EQ(manager.GetRenderer(tiles->GetObjectId()), before);
    m_fixture->Edit([&] { m_fixture->GetDocument().GetProject()->SetProperty("coordinateSystem", std::string("EPSG:3857")); });
    // The new renderer is recognized by its coordinate system and not by comparing pointers, since
    // a new object may get the address of a deleted one.
    const auto* after = dynamic_cast<const hl::gui::TileMapProvider*>(manager.GetRenderer(tiles->GetObjectId()));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetCoordinateSystem(), "EPSG:3857");
}

TEST_F(MapLayerItemTest, OnlyItsOwnRenderFinishedRepaintsTheItem)
{
    // Both layers have the same box, so the object id in the signal is what tells them apart.
    WmsMap* wms = Add<WmsMap>([](WmsMap& map) { SetBox(map, 10, 50, 20, 60); });
    WmsMap* other = Add<WmsMap>([](WmsMap& map) { SetBox(map, 10, 50, 20, 60); });
    m_scene.addItem(new hl::gui::WmsMapGraphicsItem(*wms, m_sceneWidget));
    // Adding the item marks the scene as changed, and the scene reports that from the event loop.
    // Handling it before the spy exists keeps it out of the counts below.
    QCoreApplication::processEvents();
    QSignalSpy changes(&m_scene, &QGraphicsScene::changed);
    hl::gui::WmsRenderManager& manager = GetWmsRenderManager(m_fixture->GetDocument());
    Q_EMIT manager.RenderFinished(other->GetObjectId());
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 0);
    Q_EMIT manager.RenderFinished(wms->GetObjectId());
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 1);
}

// Records what the layer is asked to paint.
class RecordingLayer : public hl::gui::WmsMapGraphicsItem {
public:
    using WmsMapGraphicsItem::WmsMapGraphicsItem;
    // Stores the request instead of drawing it. The opacity is read from the painter at this
    // moment, because it reaches the layer through the painter's state and not as an argument.
    void PaintLayer(const hl::gui::ObjectIdType& objectId, QPainter& painter, bool grayscale, double scale, bool wait) override
    {
        calls.push_back({objectId, grayscale, scale, wait, painter.opacity()});
    }
    struct Call {
        hl::gui::ObjectIdType objectId;
        bool grayscale;
        double scale;
        bool wait;
        double opacity;
    };
    std::vector<Call> calls;
};

TEST_F(MapLayerItemTest, PrintingAsksForTheFinalPictureAtThePrintScale)
{
    WmsMap* wms = Add<WmsMap>([](WmsMap& map) {
        SetBox(map, 10, 50, 20, 60);
        map.SetOpacity(0.5);
    });
    RecordingLayer layer(*wms, m_sceneWidget);
    QImage image(50, 50, QImage::Format_ARGB32);
    QPainter painter(&image);
    layer.paint(&painter, nullptr, nullptr);
    // The same layer is painted once for the screen and once for print. The first request must not
    // wait and has scale 1; the second must wait for the picture and use the scale set here, 3,
    // since a printed page gets no later repaint.
    m_sceneWidget.SetPrinting(true, 3.0);
    layer.paint(&painter, nullptr, nullptr);
    m_sceneWidget.SetPrinting(false, 1.0);
    ASSERT_EQ(layer.calls.size(), 2U);
    EXPECT_EQ(layer.calls[0].objectId, wms->GetObjectId());
    EXPECT_FALSE(layer.calls[0].wait);
    EXPECT_DOUBLE_EQ(layer.calls[0].scale, 1.0);
    EXPECT_DOUBLE_EQ(layer.calls[0].opacity, 0.5);
    EXPECT_FALSE(layer.calls[0].grayscale);
    EXPECT_TRUE(layer.calls[1].wait);
    EXPECT_DOUBLE_EQ(layer.calls[1].scale, 3.0);
}

} // namespace
