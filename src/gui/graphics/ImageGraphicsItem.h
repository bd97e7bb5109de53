#pragma once

#include "gui/graphics/GraphicsObjectItem.h"

#include <QPixmap>
#include <QPointF>
#include <QRectF>

#include <boost/uuid/uuid.hpp>

#include <cstddef>
#include <cstdint>

namespace hl::presentation {
class Image;
}

namespace hl::gui {

// A raster picture or a PDF page placed on a view: image point 1 lands on
// world point 1 and image point 2 on world point 2, by separate scales along
// x and y or, with the aspect ratio kept, by one scale and a turn. A stored
// PDF page is painted by the document's PDF renderer of its object, which
// renders only what is visible, in the background. Without an object the
// item is the preview of the image insert mode; in image coordinates it is
// the unplaced picture of the marker panel.
class ImageGraphicsItem : public GraphicsObjectItem {
    Q_OBJECT

public:
    ImageGraphicsItem(presentation::Image& image, SceneWidget& sceneWidget, bool imageCoordinates,
        QGraphicsItem* parent = nullptr);
    ImageGraphicsItem(const QByteArray& bytes, SceneWidget& sceneWidget, QGraphicsItem* parent = nullptr);

    // The image points become the corners of the picture; the world points
    // the rectangle's corners in the order given (not normalised, so a
    // rectangle dragged up or left mirrors the picture).
    void SetWorldRect(const QRectF& rect);
    // The picture at one image unit per screen pixel, upper-left at the point.
    void PlaceAt(const QPointF& scenePoint);

    const QRectF& GetImageRect() const { return m_imageRect; }
    const QPixmap& GetPixmap() const { return m_pixmap; }
    QPointF GetImagePoint1() const { return m_imagePoint1; }
    QPointF GetImagePoint2() const { return m_imagePoint2; }
    bool IsInvertedX() const { return m_invertX; }
    bool IsInvertedY() const { return m_invertY; }

    QRectF GetSceneRect() const override;
    QRectF GetRect() const override;
    int GetPointCount() const override { return 2; }
    QPointF GetPoint(int index) const override;
    void MovePoint(int index, const QPointF& sceneOffset, const QPoint& pixelOffset) override;
    void CommitMove() override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void Init(const std::uint8_t* bytes, std::size_t size);
    void UpdateTransform();

    QPixmap m_pixmap;
    QRectF m_imageRect;
    boost::uuids::uuid m_objectId {};
    bool m_invertX = false;
    bool m_invertY = false;
    bool m_grayscale = false;
    presentation::Image* m_image = nullptr;
    QPointF m_imagePoint1;
    QPointF m_imagePoint2;
    QPointF m_worldPoint1;
    QPointF m_worldPoint2;
    bool m_imageCoordinates = false;
    bool m_maintainAspectRatio = false;
};

// A picture of the image object of that size: a PDF's first page stretched
// to it, a raster picture scaled to fit inside; grey when the object is.
QPixmap MakeImagePixmap(const presentation::Image& image, int width, int height);

// Whether the bytes start like a PDF file.
bool IsPdfBytes(const std::uint8_t* bytes, std::size_t size);

} // namespace hl::gui
