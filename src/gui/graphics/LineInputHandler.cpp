/*
 * Supplies the line's part of a two-point insertion: a preview item without an object, its update
 * as the second point moves, and the final presentation::Line.
 */
#include "gui/graphics/LineInputHandler.h"

#include "gui/graphics/DrawingSettings.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/LineGraphicsItem.h"

#include "presentation/Line.h"
#include "serialization/ObjectFactory.h"

namespace hl::gui {

LineInputHandler::LineInputHandler(GraphicalView& view)
    : DualPointInputHandler(view, QStringLiteral("InsertLine"))
{
}

std::unique_ptr<GraphicsObjectItem> LineInputHandler::MakeItem(SceneWidget& sceneWidget, const QPointF& firstPoint)
{
    // Both ends start at firstPoint; a default QBrush fills nothing, so the preview is only an
    // outline.
    return std::make_unique<LineGraphicsItem>(QLineF(firstPoint, firstPoint), QPen(), QBrush(), sceneWidget);
}

void LineInputHandler::MoveItem(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& currentPoint)
{
    // The cast is unchecked: item must be one that MakeItem made.
    static_cast<LineGraphicsItem&>(item).SetLine(QLineF(firstPoint, currentPoint));
}

domain::Object* LineInputHandler::MakeObject(
    GraphicsObjectItem& /*item*/, const QPointF& firstPoint, const QPointF& secondPoint)
{
    // Takes nothing from the preview item, and coinciding points are not filtered out here.
    return serialization::Create<presentation::Line>(
        firstPoint.x(), firstPoint.y(), secondPoint.x(), secondPoint.y(), GetDrawingSettings(GetView()));
}

} // namespace hl::gui
