/*
 * Plugs the ellipse into the two-point insert mode: a preview item during the drag, then a stored
 * ellipse with the same corners.
 */
#include "gui/graphics/EllipseInputHandler.h"

#include "gui/graphics/DrawingSettings.h"
#include "gui/graphics/EllipseGraphicsItem.h"
#include "gui/graphics/GraphicalView.h"

#include "presentation/Ellipse.h"
#include "serialization/ObjectFactory.h"

namespace hl::gui {

EllipseInputHandler::EllipseInputHandler(GraphicalView& view)
    : DualPointInputHandler(view, QStringLiteral("InsertEllipse"))
{
}

std::unique_ptr<GraphicsObjectItem> EllipseInputHandler::MakeItem(SceneWidget& sceneWidget, const QPointF& firstPoint)
{
    return std::make_unique<EllipseGraphicsItem>(QRectF(firstPoint, firstPoint), sceneWidget);
}

void EllipseInputHandler::MoveItem(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& currentPoint)
{
    // The cast holds because the item comes from MakeItem above. Dragging left or up gives a
    // negative width or height, which the item keeps and normalises for drawing.
    static_cast<EllipseGraphicsItem&>(item).SetRect(QRectF(firstPoint, currentPoint));
}

domain::Object* EllipseInputHandler::MakeObject(
    GraphicsObjectItem& /*item*/, const QPointF& firstPoint, const QPointF& secondPoint)
{
    // The points go in unsorted, first as x1, y1.
    return serialization::Create<presentation::Ellipse>(
        firstPoint.x(), firstPoint.y(), secondPoint.x(), secondPoint.y(), GetDrawingSettings(GetView()));
}

} // namespace hl::gui
