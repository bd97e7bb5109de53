/*
 * Shows a tile map over its area of use: the constructor sets the rectangle and asks for repaints
 * from the document's render manager, and PaintLayer leaves the drawing to the layer's renderer.
 */
#include "gui/graphics/TileMapGraphicsItem.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/rendering/AsyncRenderer.h"
#include "gui/rendering/RenderManagers.h"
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
    // The map's own bounds come first; otherwise those of the project's coordinate system apply.
    if (map.customAreaOfUse()) {
        area = geometry::Rectangle(
            map.westBoundLongitude(), map.southBoundLatitude(), map.eastBoundLongitude(), map.northBoundLatitude(), true);
    } else {
        const domain::Project* project = GetProject();
        area = geometry::CoordinateSystemManager::GetInstance().GetBounds(project ? project->coordinateSystem() : std::string());
    }
    SetRect(ProjectBounds(area, geometry::Rectangle(-180.0, -kTileLatitudeLimit, 180.0, kTileLatitudeLimit, true)));
    if (Document* document = GetDocument()) {
        ConnectRepaint(GetTileMapRenderManager(*document));
    }
}

void TileMapGraphicsItem::PaintLayer(const ObjectIdType& objectId, QPainter& painter, bool grayscale, double scale, bool wait)
{
    // An area without width or height has nothing to show, so no renderer is asked for.
    if (boundingRect().width() == 0.0 || boundingRect().height() == 0.0) {
        return;
    }
    Document* document = GetDocument();
    // Without a document or a renderer for the layer, nothing is painted.
    AsyncRenderer* renderer = document ? GetTileMapRenderManager(*document).GetRenderer(objectId) : nullptr;
    if (renderer) {
        renderer->Paint(painter, grayscale, scale, wait);
    }
}

} // namespace hl::gui
