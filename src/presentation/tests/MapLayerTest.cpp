/*
 * Checks how map layers are placed, saved and cloned, and how tile addresses are computed. The
 * layer tests create objects in the fixture's view through Edit, then read them back from the live
 * document or from a second document opened from the saved text. The tile address tests at the end
 * call free functions and need no document. Expected values differ from the defaults where a
 * stored value has to be told apart from a default.
 */
#include "DrawingFixture.h"

#include "domain/Project.h"
#include "presentation/Image.h"
#include "presentation/Line.h"
#include "presentation/TileAddress.h"
#include "presentation/TileMap.h"
#include "presentation/WmsMap.h"

#include <gtest/gtest.h>

namespace hl::presentation::test {
namespace {

using Objects = ViewSettings::GraphicsObjects;

class MapLayerTest : public DrawingFixture {
};

// The starting order is map, image, line. Both later layers land directly before the image, so the
// second comes after the first and the existing map stays lowest. The view's list also holds a
// null first entry, which the expected list has to include.
TEST_F(MapLayerTest, NewLayersAreLockedAndSlideUnderTheFirstImage)
{
    WmsMap* below = nullptr;
    Image* image = nullptr;
    Line* line = nullptr;
    const std::uint8_t bytes[] = {1};
    Edit([&] {
        below = serialization::Create<WmsMap>(*view);
        image = serialization::Create<Image>(bytes, 1, *view);
        line = serialization::Create<Line>(0.0, 0.0, 1.0, 1.0, *view);
    });
    TileMap* first = nullptr;
    WmsMap* second = nullptr;
    Edit([&] { first = serialization::Create<TileMap>(*view); });
    Edit([&] { second = serialization::Create<WmsMap>(*view); });
    EXPECT_EQ(view->graphicsObjects(), (Objects {nullptr, below, first, second, image, line}));
    EXPECT_TRUE(first->locked());
    EXPECT_TRUE(second->locked());
    // The two layer classes start with different bounds: the west bound is 0 for a WmsMap and -180
    // for a TileMap.
    EXPECT_TRUE(second->tiled());
    EXPECT_EQ(second->westBoundLongitude(), 0.0);
    EXPECT_EQ(first->westBoundLongitude(), -180.0);
    EXPECT_EQ(first->northBoundLatitude(), 90.0);
    EXPECT_EQ(first->tileWidth(), 256);
    document->CheckObjects();
}

TEST_F(MapLayerTest, NewTileLayerGivesAProjectWithoutCoordinateSystemWebMercator)
{
    // The empty start value is a precondition, because the later steps show that a coordinate
    // system already set is left alone.
    ASSERT_EQ(project.coordinateSystem(), "");
    Edit([&] { serialization::Create<WmsMap>(*view); });
    EXPECT_EQ(project.coordinateSystem(), "");
    Edit([&] { serialization::Create<TileMap>(*view); });
    EXPECT_EQ(project.coordinateSystem(), "EPSG:3857");
    // With another system in place, a further tile layer must not overwrite it.
    Edit([&] { project.SetProperty("coordinateSystem", std::string("EPSG:25832")); });
    Edit([&] { serialization::Create<TileMap>(*view); });
    EXPECT_EQ(project.coordinateSystem(), "EPSG:25832");
}

TEST_F(MapLayerTest, TileBoundsAreEditableOnlyWithACustomArea)
{
    TileMap* map = nullptr;
    Edit([&] { map = serialization::Create<TileMap>(*view); });
    EXPECT_FALSE(map->GetProperty("westBoundLongitude")->IsEditable());
    // Setting the value succeeds although the property is not editable, so IsEditable does not
    // guard SetProperty.
    Edit([&] { EXPECT_TRUE(map->SetProperty("westBoundLongitude", 5.0)); });
    EXPECT_EQ(map->westBoundLongitude(), 5.0);
    Edit([&] { map->SetProperty("customAreaOfUse", true); });
    EXPECT_TRUE(map->GetProperty("northBoundLatitude")->IsEditable());
    EXPECT_TRUE(map->IsCustomAreaOfUse());
}

TEST_F(MapLayerTest, StoredLayersKeepTheirValuesAndMissingFieldsTakeTheDefaults)
{
    TileMap* tiles = nullptr;
    WmsMap* wms = nullptr;
    Edit([&] {
        tiles = serialization::Create<TileMap>(*view);
        tiles->SetProperty("url", std::string("{s}/{z}/{x}/{y}"));
        tiles->SetProperty("subdomains", std::vector<std::string> {"a", "b", "c"});
        tiles->SetProperty("tileWidth", std::int32_t(512));
        tiles->SetProperty("maxZoom", std::int32_t(18));
        tiles->SetLocked(false);
        wms = serialization::Create<WmsMap>(*view);
        wms->SetProperty("tiled", false);
    });
    const std::string xml = document->Save();
    // A list is written as one element per entry, and the last of the three is enough to show that
    // here.
    EXPECT_NE(xml.find("<subdomains type=\"string\">c</subdomains>"), std::string::npos);
    auto reopened = OpenDocument(xml);
    auto* t = Find(*reopened, *tiles);
    EXPECT_EQ(t->subdomains(), (std::vector<std::string> {"a", "b", "c"}));
    EXPECT_EQ(t->tileWidth(), 512);
    EXPECT_FALSE(t->locked());
    EXPECT_FALSE(Find(*reopened, *wms)->tiled());

    // Emptying the fields in the saved text imitates a file without them. The stored 512, 18 and
    // false differ from the defaults 256, 0 and true, so a value left over from the file would
    // show.
    std::string stripped = domain::test::EditObject(xml, tiles->GetObjectId(), [](const std::string& element) {
        return domain::test::ReplaceField(domain::test::ReplaceField(element, "tileWidth", ""), "maxZoom", "");
    });
    stripped = domain::test::EditObject(stripped, wms->GetObjectId(),
        [](const std::string& element) { return domain::test::ReplaceField(element, "tiled", ""); });
    auto partial = OpenDocument(stripped);
    EXPECT_EQ(Find(*partial, *tiles)->tileWidth(), 256);
    EXPECT_EQ(Find(*partial, *tiles)->maxZoom(), 0);
    EXPECT_TRUE(Find(*partial, *wms)->tiled());
}

TEST_F(MapLayerTest, ClonesKeepTheirClass)
{
    WmsMap* wms = nullptr;
    domain::Object* copy = nullptr;
    Edit([&] {
        wms = serialization::Create<WmsMap>(*view);
        wms->SetProperty("url", std::string("https://maps.example/wms?layers=a"));
        copy = wms->Clone();
    });
    // The class is asserted first because the static_cast below is valid only for a WmsMap.
    ASSERT_EQ(copy->GetClassId(), WmsMap::ClassId());
    EXPECT_EQ(static_cast<WmsMap*>(copy)->url(), wms->url());
    EXPECT_TRUE(copy->IsKindOf(Map::ClassId()));
    EXPECT_TRUE(copy->IsKindOf(GraphicsObject::ClassId()));
    EXPECT_FALSE(copy->IsKindOf(TileMap::ClassId()));
}

TEST(TileAddressTest, TemplateQuadkeyAndZoomRange)
{
    const std::vector<std::string> abc {"a", "b", "c"};
    // The arguments are x = 3, y = 5, zoom 3. The subdomain c is what (3 + 5) mod 3 = 2 picks from
    // a, b, c.
    EXPECT_EQ(MakeTileUrl("{s}/{z}/{x}/{y}", abc, 3, 5, 3), "c/3/3/5");
    // A digit is the x bit plus twice the y bit, highest bit first: x = 011 and y = 101 give 2, 1,
    // 3. Zoom 0 has no bits and gives an empty key.
    EXPECT_EQ(MakeQuadkey(3, 5, 3), "213");
    EXPECT_EQ(MakeQuadkey(0, 0, 0), "");
    // Without subdomains the {s} placeholder stays in the text as it is.
    EXPECT_EQ(MakeTileUrl("t/{q}.png?s={s}", {}, 3, 5, 3), "t/213.png?s={s}");
    EXPECT_EQ(MakeTileUrl("{s}{s}", {"x"}, 0, 0, 1), "xx");
    // The limits may come in either order: 18 and 2 still mean the range 2 to 18.
    EXPECT_EQ(GetZoomRange(18, 2), std::make_pair(2, 18));
    EXPECT_EQ(ClampZoom(20, 18, 2), 18);
    EXPECT_EQ(ClampZoom(0, 18, 2), 2);
}

} // namespace
} // namespace hl::presentation::test
