/*
 * Turns a picture held in memory into an image object by way of a preview item. SetImage has to
 * supply the bytes first; MakeItem then builds the preview at the first point, MoveItem refits it
 * during a drag, and MakeObject copies the preview's final geometry into a new object. The bytes
 * are used twice, for the preview and for the object.
 */
#include "gui/graphics/ImageInputHandler.h"

#include "gui/graphics/DrawingSettings.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/ImageGraphicsItem.h"
#include "gui/graphics/SceneWidget.h"
#include "presentation/Image.h"
#include "serialization/ObjectFactory.h"

#include <QCoreApplication>

namespace hl::gui {

ImageInputHandler::ImageInputHandler(GraphicalView& view)
    : DualPointInputHandler(view, QStringLiteral("InsertImage"),
          QCoreApplication::translate("hl::gui::ImageInputHandler",
              "Left click to add image. Left click and drag to add and resize image. Right click or Esc to cancel."))
{
}

void ImageInputHandler::SetImage(const QString& fileName, const QByteArray& bytes)
{
    m_fileName = fileName;
    m_bytes = bytes;
}

std::unique_ptr<GraphicsObjectItem> ImageInputHandler::MakeItem(SceneWidget& sceneWidget, const QPointF& firstPoint)
{
    auto item = std::make_unique<ImageGraphicsItem>(m_bytes, sceneWidget);
    item->PlaceAt(firstPoint);
    return item;
}

void ImageInputHandler::MoveItem(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& currentPoint)
{
    // A drag up or left gives a rectangle of negative width or height, which is passed on as it
    // is. The cast relies on MakeItem creating nothing but ImageGraphicsItem.
    static_cast<ImageGraphicsItem&>(item).SetWorldRect(QRectF(firstPoint, currentPoint));
}

domain::Object* ImageInputHandler::MakeObject(
    GraphicsObjectItem& item, const QPointF& /*firstPoint*/, const QPointF& /*secondPoint*/)
{
    const auto& preview = static_cast<const ImageGraphicsItem&>(item);
    auto* image = serialization::Create<presentation::Image>(reinterpret_cast<const std::uint8_t*>(m_bytes.constData()),
        static_cast<std::size_t>(m_bytes.size()), GetDrawingSettings(GetView()));
    image->SetProperty("name", m_fileName.toStdString());
    const SceneWidget* sceneWidget = GetView().GetSceneWidget();
    // Read from the view at the moment of insertion; both flags are false when there is no scene
    // widget.
    image->SetProperty("invertX", sceneWidget && sceneWidget->IsHorizontallyReversed());
    image->SetProperty("invertY", sceneWidget && sceneWidget->IsVerticallyReversed());
    image->SetProperty("imageX1", preview.GetImagePoint1().x());
    image->SetProperty("imageY1", preview.GetImagePoint1().y());
    image->SetProperty("imageX2", preview.GetImagePoint2().x());
    image->SetProperty("imageY2", preview.GetImagePoint2().y());
    // The corners come from the preview and not from the two points passed in: after a plain click
    // the second corner is the one PlaceAt worked out from the picture's size, which the mouse
    // points do not contain.
    image->SetProperty("worldX1", preview.GetPoint(0).x());
    image->SetProperty("worldY1", preview.GetPoint(0).y());
    image->SetProperty("worldX2", preview.GetPoint(1).x());
    image->SetProperty("worldY2", preview.GetPoint(1).y());
    return image;
}

} // namespace hl::gui
