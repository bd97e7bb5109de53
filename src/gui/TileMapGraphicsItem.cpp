/*
 * Shows a tile map as a scene item. The constructor sets the item's rectangle from the map's own
 * bounds or those of the project's coordinate system and connects repainting to the document's
 * tile renderers; PaintLayer then draws through the renderer for the given object id.
 */
#include "gui/TileMapGraphicsItem.h"

#include "gui/Accessors.h"
#include "gui/AsyncRenderer.h"
#include "gui/Document.h"
#include "gui/RenderManagers.h"
#include "domain/Project.h"
#include "geometry/CoordinateSystemManager.h"
#include "geometry/Rectangle.h"
#include "presentation/TileMap.h"

namespace hl::gui {

namespace {

// atan(sinh(pi)) in degrees.
constexpr double kTileLatitudeLimit = 85.0511287798066;

} // namespace

TileMapGraphicsItem::TileMapGraphicsItem(const presentation::TileMap& map, SceneWidget& sceneWidget, QGraphicsItem* parent)
    : MapGraphicsItem(map, sceneWidget, parent)
{
    geometry::Rectangle area;
    if (map.customAreaOfUse()) {
        area = geometry::Rectangle(
            map.westBoundLongitude(), map.southBoundLatitude(), map.eastBoundLongitude(), map.northBoundLatitude(), true);
    } else {
        const domain::Project* project = GetProject();
        area = geometry::CoordinateSystemManager::GetInstance().GetBounds(project ? project->coordinateSystem() : std::string());
    }
    // The latitude limit is where a Web Mercator world map becomes square; the poles lie at
    // infinity in that projection.
    SetRect(ProjectBounds(area, geometry::Rectangle(-180.0, -kTileLatitudeLimit, 180.0, kTileLatitudeLimit, true)));
    if (Document* document = GetDocument()) {
        ConnectRepaint(document->GetTileMapRenderManager());
    }
}

void TileMapGraphicsItem::PaintLayer(const ObjectIdType& objectId, QPainter& painter, bool grayscale, double scale, bool wait)
{
    // An item without an extent returns before a renderer is asked for.
    if (boundingRect().width() == 0.0 || boundingRect().height() == 0.0) {
        return;
    }
    Document* document = GetDocument();
    AsyncRenderer* renderer = document ? document->GetTileMapRenderManager().GetRenderer(objectId) : nullptr;
    // Without a document or a renderer nothing is drawn.
    if (renderer) {
        renderer->Paint(painter, grayscale, scale, wait);
    }
}

} // namespace hl::gui
