/*
 * Shows a picture or PDF page in a scene and lets two handles place it. Both constructors end in
 * Init, which finds the picture's own rectangle and, except for a stored PDF, fills a pixmap; a
 * null pixmap later sends paint to the document's renderer. Placement lives in two image points
 * and two world points, and whatever changes them calls UpdateTransform to turn them into the
 * item's transform. Dragging alters just this item until CommitMove writes the world points to the
 * object.
 */
#include "gui/graphics/ImageGraphicsItem.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/rendering/PdfDocument.h"
#include "gui/rendering/RenderManagers.h"
#include "presentation/Image.h"
#include "utils/Exception.h"

#include <QCoreApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <boost/numeric/conversion/cast.hpp>

#include <cmath>
#include <cstring>
#include <limits>

namespace hl::gui {

// The size is tested first, so memcmp never reads past input shorter than four bytes.
bool IsPdfBytes(const std::uint8_t* bytes, std::size_t size)
{
    return size >= 4 && std::memcmp(bytes, "%PDF", 4) == 0;
}

ImageGraphicsItem::ImageGraphicsItem(
    presentation::Image& image, SceneWidget& sceneWidget, bool imageCoordinates, QGraphicsItem* parent)
    : GraphicsObjectItem(&image, sceneWidget, parent)
    , m_objectId(image.GetObjectId())
    , m_invertX(image.invertX())
    , m_invertY(image.invertY())
    , m_grayscale(image.grayscale())
    , m_image(&image)
    , m_imagePoint1(image.imageX1(), image.imageY1())
    , m_imagePoint2(image.imageX2(), image.imageY2())
    , m_worldPoint1(image.worldX1(), image.worldY1())
    , m_worldPoint2(image.worldX2(), image.worldY2())
    , m_imageCoordinates(imageCoordinates)
    , m_maintainAspectRatio(image.maintainAspectRatio())
{
    const presentation::Image::Bytes& data = image.data();
    Init(data.data(), data.size());
}

// With no object, all four points start at zero: Init sets the image points to the picture's
// corners, and the equal world points leave the item unplaced until PlaceAt or SetWorldRect is
// called.
ImageGraphicsItem::ImageGraphicsItem(const QByteArray& bytes, SceneWidget& sceneWidget, QGraphicsItem* parent)
    : GraphicsObjectItem(nullptr, sceneWidget, parent)
{
    Init(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

void ImageGraphicsItem::Init(const std::uint8_t* bytes, std::size_t size)
{
    if (IsPdfBytes(bytes, size)) {
        if (m_image) {
            Document* document = GetDocument();
            PdfRenderManager* manager = document ? &GetPdfRenderManager(*document) : nullptr;
            auto* doc = manager ? dynamic_cast<PdfDocument*>(manager->GetRenderer(m_objectId)) : nullptr;
            // A stored PDF needs its document's renderer to exist already, since the page size
            // comes from there.
            HL_ASSERT(doc);
            m_imageRect = doc->GetPageRect();
            // The manager reports finished renders by object id, so the others are filtered out.
            // Passing this as the context ends the connection when the item is destroyed.
            connect(manager, &RenderManagerBase::RenderFinished, this, [this](const ObjectIdType& objectId) {
                if (objectId == m_objectId) {
                    update();
                }
            });
        } else {
            const PdfDocument document(bytes, size, 1, QString());
            m_imageRect = document.GetPageRect();
            // Rounded up so that no part of a page unit is lost: a page 595.3 by 841.9 gives a
            // pixmap of 596 by 842, while m_imageRect keeps the fractions.
            const QImage page = document.RenderPage(static_cast<int>(std::ceil(m_imageRect.width())),
                static_cast<int>(std::ceil(m_imageRect.height())));
            m_pixmap = QPixmap::fromImage(page);
        }
    } else {
        if (m_grayscale) {
            // numeric_cast throws when the size does not fit the target type, where a plain cast
            // would wrap to a wrong length.
            const QImage decoded = QImage::fromData(bytes, boost::numeric_cast<int>(size));
            if (!decoded.isNull()) {
                m_pixmap = QPixmap::fromImage(MakeGrayscaleImage(decoded));
            }
        } else {
            m_pixmap.loadFromData(bytes, boost::numeric_cast<unsigned int>(size));
        }
        m_imageRect = m_pixmap.isNull() ? QRectF() : QRectF(0.0, 0.0, m_pixmap.width(), m_pixmap.height());
    }
    // Four zeros stand for image points never set and are replaced by the whole picture. This
    // changes the item only, not the object.
    if (m_imagePoint1.x() == 0.0 && m_imagePoint1.y() == 0.0 && m_imagePoint2.x() == 0.0 && m_imagePoint2.y() == 0.0) {
        m_imagePoint1 = m_imageRect.topLeft();
        m_imagePoint2 = m_imageRect.bottomRight();
    }
    SetShowHandles(!m_imageCoordinates);
    UpdateTransform();
}

void ImageGraphicsItem::UpdateTransform()
{
    QTransform transform;
    if (m_invertX || m_invertY) {
        // Mirrors within the picture's own width and height: at width 200, x 30 goes to 200 - 30 =
        // 170. It is applied before the placement, so the image points refer to the mirrored
        // picture.
        transform = QTransform(m_invertX ? -1.0 : 1.0, 0.0, 0.0, m_invertY ? -1.0 : 1.0,
            m_invertX ? m_imageRect.width() : 0.0, m_invertY ? m_imageRect.height() : 0.0);
    }
    if (!m_imageCoordinates && m_worldPoint1 != m_worldPoint2 && m_imagePoint1 != m_imagePoint2) {
        // Each factor multiplied on the right acts after those before it: image point 1 goes to
        // the origin, the scale or turn works around it, and the last shift carries it to world
        // point 1. Another order would move point 1 off its target.
        transform *= QTransform::fromTranslate(-m_imagePoint1.x(), -m_imagePoint1.y());
        const QPointF image = m_imagePoint2 - m_imagePoint1;
        const QPointF world = m_worldPoint2 - m_worldPoint1;
        if (!m_maintainAspectRatio) {
            // A zero extent would divide by zero, so such a picture is shifted but not scaled. An
            // image span of 200 by 100 onto a world span of 50 by -25 gives the scales 0.25 and
            // -0.25, the negative one mirroring it in y.
            if (image.x() != 0.0 && image.y() != 0.0) {
                transform *= QTransform::fromScale(world.x() / image.x(), world.y() / image.y());
            }
        } else {
            const double imageLength = QLineF(m_imagePoint1, m_imagePoint2).length();
            if (imageLength != 0.0) {
                // Measured from the world line to the image line because QLineF counts angles
                // counter-clockwise on screen and QTransform turns the other way. An image span
                // (100, 0) onto a world span (0, 50) gives angle 90 and scale 0.5, which takes
                // (100, 0) to (0, 50).
                const double angle = QLineF(m_worldPoint1, m_worldPoint2).angleTo(QLineF(m_imagePoint1, m_imagePoint2));
                const double scale = QLineF(m_worldPoint1, m_worldPoint2).length() / imageLength;
                transform *= QTransform().rotate(angle);
                transform *= QTransform::fromScale(scale, scale);
            }
        }
        transform *= QTransform::fromTranslate(m_worldPoint1.x(), m_worldPoint1.y());
    }
    // Has to precede the change of transform, so that the scene can still clear the area the item
    // covered.
    prepareGeometryChange();
    setTransform(transform);
    Update();
}

void ImageGraphicsItem::SetWorldRect(const QRectF& rect)
{
    m_imagePoint1 = m_imageRect.topLeft();
    m_imagePoint2 = m_imageRect.bottomRight();
    m_worldPoint1 = rect.topLeft();
    m_worldPoint2 = rect.bottomRight();
    UpdateTransform();
}

void ImageGraphicsItem::PlaceAt(const QPointF& scenePoint)
{
    m_imagePoint1 = m_imageRect.topLeft();
    m_imagePoint2 = m_imageRect.bottomRight();
    m_worldPoint1 = scenePoint;
    const SceneWidget& sceneWidget = GetSceneWidget();
    // The far corner is found in screen pixels and mapped back: a 640 by 480 picture put at pixel
    // (100, 50) ends at pixel (740, 530). The world points are then fixed, so a later zoom scales
    // the picture with the scene.
    const QPoint pixel = sceneWidget.MapFromScene(scenePoint);
    const QPoint size(static_cast<int>(std::lround(m_imagePoint2.x())), static_cast<int>(std::lround(m_imagePoint2.y())));
    m_worldPoint2 = sceneWidget.MapToScene(pixel + size);
    UpdateTransform();
}

QRectF ImageGraphicsItem::GetSceneRect() const
{
    // For a turned picture this is the upright rectangle around it, larger than the picture
    // itself.
    return transform().mapRect(m_imageRect);
}

QRectF ImageGraphicsItem::GetRect() const
{
    return GraphicsObjectItem::GetRect().united(m_imageRect);
}

QPointF ImageGraphicsItem::GetPoint(int index) const
{
    if (index == 0) {
        return m_worldPoint1;
    }
    if (index == 1) {
        return m_worldPoint2;
    }
    HL_ASSERT(false);
    return {};
}

void ImageGraphicsItem::MovePoint(int index, const QPointF& sceneOffset, const QPoint& /*pixelOffset*/)
{
    HL_ASSERT(index == 0 || index == 1);
    (index == 0 ? m_worldPoint1 : m_worldPoint2) += sceneOffset;
    UpdateTransform();
}

void ImageGraphicsItem::CommitMove()
{
    // A preview has no object to write to, so it must not get here.
    HL_ASSERT(m_image);
    // The four coordinates share one transaction, committed after the last of them, so the move is
    // recorded as a single change.
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    m_image->SetProperty("worldX1", m_worldPoint1.x());
    m_image->SetProperty("worldY1", m_worldPoint1.y());
    m_image->SetProperty("worldX2", m_worldPoint2.x());
    m_image->SetProperty("worldY2", m_worldPoint2.y());
    transaction->Commit(QCoreApplication::translate("hl::gui::ImageGraphicsItem", "Move image"));
}

QPainterPath ImageGraphicsItem::shape() const
{
    QPainterPath path;
    // The full rectangle counts for hit tests, transparent parts of the picture included.
    path.addRect(m_imageRect);
    return path;
}

void ImageGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // Saved and restored around the picture, so the clip and render hints do not reach the base
    // class's painting below.
    painter->save();
    ClipToItemRect(*painter, boundingRect());
    PreparePainter(*painter);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Null for a stored PDF, but also for a picture that did not decode; without a renderer for
    // the id nothing is drawn here.
    if (m_pixmap.isNull()) {
        Document* document = GetDocument();
        AsyncRenderer* renderer = document ? GetPdfRenderManager(*document).GetRenderer(m_objectId) : nullptr;
        if (renderer) {
            const SceneWidget& sceneWidget = GetSceneWidget();
            renderer->Paint(*painter, m_grayscale, sceneWidget.GetPrintScale(), sceneWidget.IsPrinting());
        }
    } else {
        painter->drawPixmap(QPointF(0.0, 0.0), m_pixmap);
    }
    painter->restore();
    GraphicsObjectItem::paint(painter, option, widget);
}

QPixmap MakeImagePixmap(const presentation::Image& image, int width, int height)
{
    const presentation::Image::Bytes& data = image.data();
    QImage picture;
    if (IsPdfBytes(data.data(), data.size())) {
        const PdfDocument document(data.data(), data.size(), 1, QString());
        picture = document.RenderPage(width, height);
    } else {
        picture = QImage::fromData(data.data(), boost::numeric_cast<int>(data.size()));
        if (!picture.isNull()) {
            // Keeps the proportions, so the result can be smaller than asked: 400 by 200 into 100
            // by 100 gives 100 by 50. Bytes that do not decode end as a null pixmap.
            picture = picture.scaled(width, height, Qt::KeepAspectRatio, Qt::FastTransformation);
        }
    }
    if (image.grayscale() && !picture.isNull()) {
        picture = MakeGrayscaleImage(picture);
    }
    return QPixmap::fromImage(picture);
}

} // namespace hl::gui
