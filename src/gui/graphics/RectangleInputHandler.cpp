/*
 * Stretches a temporary rectangle item between two points and creates the rectangle object from
 * the same two points.
 */
#include "gui/graphics/RectangleInputHandler.h"

#include "gui/graphics/DrawingSettings.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/RectangleGraphicsItem.h"

#include "presentation/Rectangle.h"
#include "serialization/ObjectFactory.h"

namespace hl::gui {

RectangleInputHandler::RectangleInputHandler(GraphicalView& view)
    : DualPointInputHandler(view, QStringLiteral("InsertRectangle"))
{
}

std::unique_ptr<GraphicsObjectItem> RectangleInputHandler::MakeItem(SceneWidget& sceneWidget, const QPointF& firstPoint)
{
    // Starts with no size, both corners on the first point, until MoveItem stretches it.
    return std::make_unique<RectangleGraphicsItem>(QRectF(firstPoint, firstPoint), sceneWidget);
}

void RectangleInputHandler::MoveItem(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& currentPoint)
{
    // The cast relies on the item being one that MakeItem made. The corners are not sorted: from
    // (5, 5) to (2, 3) the width is -3 and the height -2.
    static_cast<RectangleGraphicsItem&>(item).SetRect(QRectF(firstPoint, currentPoint));
}

domain::Object* RectangleInputHandler::MakeObject(
    GraphicsObjectItem& /*item*/, const QPointF& firstPoint, const QPointF& secondPoint)
{
    return serialization::Create<presentation::Rectangle>(
        firstPoint.x(), firstPoint.y(), secondPoint.x(), secondPoint.y(), GetDrawingSettings(GetView()));
}

} // namespace hl::gui
