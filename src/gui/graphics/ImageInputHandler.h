#pragma once

#include "gui/graphics/DualPointInputHandler.h"

#include <QByteArray>
#include <QString>

namespace hl::gui {

// The insert mode of a picture chosen beforehand: a click places it at one
// image unit per screen pixel, a drag fits it into the dragged rectangle.
class ImageInputHandler : public DualPointInputHandler {
    Q_OBJECT

public:
    explicit ImageInputHandler(GraphicalView& view);

    void SetImage(const QString& fileName, const QByteArray& bytes);

protected:
    std::unique_ptr<GraphicsObjectItem> MakeItem(SceneWidget& sceneWidget, const QPointF& firstPoint) override;
    void MoveItem(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& currentPoint) override;
    domain::Object* MakeObject(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& secondPoint) override;

private:
    QString m_fileName;
    QByteArray m_bytes;
};

} // namespace hl::gui
