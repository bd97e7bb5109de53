/*
 * Inserts a text box between two points: a box without an object follows the pointer as a rubber
 * band, and the end points then make the real object.
 */
#include "gui/graphics/TextBoxInputHandler.h"

#include "gui/graphics/DrawingSettings.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/TextBoxGraphicsItem.h"

#include "presentation/TextBox.h"
#include "serialization/ObjectFactory.h"

#include <cstdlib>

namespace hl::gui {

TextBoxInputHandler::TextBoxInputHandler(GraphicalView& view)
    : DualPointInputHandler(view, QStringLiteral("InsertTextBox"))
{
}

std::unique_ptr<GraphicsObjectItem> TextBoxInputHandler::MakeItem(SceneWidget& sceneWidget, const QPointF& firstPoint)
{
    // Zero by zero rather than -1, which would ask for a fit to the text.
    return std::make_unique<TextBoxGraphicsItem>(QString(), firstPoint, 0, 0, sceneWidget);
}

void TextBoxInputHandler::MoveItem(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& currentPoint)
{
    // The cast holds because MakeItem creates no other type.
    static_cast<TextBoxGraphicsItem&>(item).SetRect(QRectF(firstPoint, currentPoint));
}

domain::Object* TextBoxInputHandler::MakeObject(
    GraphicsObjectItem& /*item*/, const QPointF& firstPoint, const QPointF& secondPoint)
{
    const SceneWidget& sceneWidget = GetSceneWidget();
    const QPoint first = sceneWidget.MapFromScene(firstPoint);
    const QPoint second = sceneWidget.MapFromScene(secondPoint);
    // Both end pixels count: a click gives a box of one pixel.
    const int width = std::abs(second.x() - first.x()) + 1;
    // The size is stored in pixels, the centre in scene units: rows 40 and 49 give a height of 10,
    // in whichever order they were clicked.
    const int height = std::abs(second.y() - first.y()) + 1;
    const QPointF center = QRectF(firstPoint, secondPoint).center();
    return serialization::Create<presentation::TextBox>(
        "<empty>", center.x(), center.y(), width, height, GetDrawingSettings(GetView()));
}

} // namespace hl::gui
