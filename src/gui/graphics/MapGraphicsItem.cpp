/*
 * Base for map layers in the scene: it handles placement, selection, opacity and repainting, and
 * leaves the picture to PaintLayer in derived classes. These compute their rectangle with
 * ProjectBounds, store it through SetRect and can use ConnectRepaint to be redrawn when rendering
 * finishes.
 */
#include "gui/graphics/MapGraphicsItem.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/graphics/SceneWidget.h"
#include "domain/Project.h"
#include "geometry/CoordinateSystemManager.h"
#include "geometry/Rectangle.h"
#include "presentation/Map.h"

#include <QPainter>

namespace hl::gui {

// Id, opacity and lock state are read once, so later changes to the map do not reach this item.
// The map and the widget are not owned and must outlive it.
MapGraphicsItem::MapGraphicsItem(const presentation::Map& map, SceneWidget& sceneWidget, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_objectId(map.GetObjectId())
    , m_opacity(map.opacity())
    , m_sceneWidget(&sceneWidget)
    , m_map(&map)
{
    const bool locked = map.locked();
    setFlag(QGraphicsItem::ItemIsSelectable, !locked);
    // With no accepted buttons, Qt passes clicks on a locked map to the items beneath it.
    setAcceptedMouseButtons(locked ? Qt::NoButton : Qt::AllButtons);
}

QRectF MapGraphicsItem::ProjectBounds(const geometry::Rectangle& box, const geometry::Rectangle& limits)
{
    // Cutting comes before projecting, so that the transform gets no coordinates beyond the
    // limits. A cut without width or height gives an empty rectangle.
    const geometry::Rectangle cut = box.Normalized().Intersect(limits);
    if (cut.GetMin().x == cut.GetMax().x || cut.GetMin().y == cut.GetMax().y) {
        return {};
    }
    const domain::Project* project = GetProject();
    const std::string system = project ? project->coordinateSystem() : std::string();
    const geometry::Rectangle projected =
        geometry::CoordinateSystemManager::GetInstance().TransformBoundsFromWgs84(system, cut);
    return QRectF(QPointF(projected.GetMin().x, projected.GetMin().y), QPointF(projected.GetMax().x, projected.GetMax().y))
        .normalized();
}

void MapGraphicsItem::ConnectRepaint(RenderManagerBase& manager)
{
    connect(&manager, &RenderManagerBase::RenderFinished, this, [this](const ObjectIdType& objectId) {
        // The signal also reports other objects, hence the comparison. With this as context, Qt
        // drops the connection when the item is destroyed.
        if (objectId == m_objectId) {
            update();
        }
    });
}

void MapGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    painter->save();
    ClipToItemRect(*painter, boundingRect());
    painter->setOpacity(m_opacity);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    PaintLayer(m_objectId, *painter, false, m_sceneWidget->GetPrintScale(), m_sceneWidget->IsPrinting());
    painter->restore();
}

void MapGraphicsItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* /*event*/)
{
    RunObjectDialog(const_cast<presentation::Map&>(*m_map), nullptr);
}

} // namespace hl::gui
