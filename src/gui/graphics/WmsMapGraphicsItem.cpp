/*
 * Places a WMS layer in the scene by the geographic bounds of its map and paints it through the
 * renderer that the document's WMS render manager returns for the object id.
 */
#include "gui/graphics/WmsMapGraphicsItem.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/rendering/AsyncRenderer.h"
#include "gui/rendering/RenderManagers.h"
#include "geometry/Rectangle.h"
#include "presentation/WmsMap.h"

namespace hl::gui {

WmsMapGraphicsItem::WmsMapGraphicsItem(const presentation::WmsMap& map, SceneWidget& sceneWidget, QGraphicsItem* parent)
    : MapGraphicsItem(map, sceneWidget, parent)
{
    const geometry::Rectangle box(
        map.westBoundLongitude(), map.southBoundLatitude(), map.eastBoundLongitude(), map.northBoundLatitude(), true);
    SetRect(ProjectBounds(box, geometry::Rectangle(-180.0, -90.0, 180.0, 90.0, true)));
    // Without a document there is no manager to connect to, and the item just keeps its rect.
    if (Document* document = GetDocument()) {
        ConnectRepaint(GetWmsRenderManager(*document));
    }
}

void WmsMapGraphicsItem::PaintLayer(const ObjectIdType& objectId, QPainter& painter, bool grayscale, double scale, bool wait)
{
    Document* document = GetDocument();
    // Looked up at paint time; without a document or a renderer nothing is drawn.
    AsyncRenderer* renderer = document ? GetWmsRenderManager(*document).GetRenderer(objectId) : nullptr;
    if (renderer) {
        renderer->Paint(painter, grayscale, scale, wait);
    }
}

} // namespace hl::gui
