/*
 * Decides whether a layer is painted straight or kept as a picture and reused. For unchanged size,
 * transform and pixel ratio, Prepare answers Straight at the first paint, Make at the second and
 * Picture from then on. On Make the caller paints between BeginPicture and EndPicture; Blit then
 * draws the result.
 */
#include "gui/SceneLayerCache.h"

#include "gui/PaintHelpers.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace hl::gui {

namespace {

// A larger widget paints straight: its picture would take more memory
// than a frame is worth.
constexpr double MaximumPixels = 16.0 * 1024.0 * 1024.0;

} // namespace

SceneLayerCache::SceneLayerCache() = default;

SceneLayerCache::~SceneLayerCache() = default;

// The image memory is kept for reuse; the next Prepare that gets past its first check answers
// Straight and starts over.
void SceneLayerCache::Clear()
{
    m_valid = false;
    m_hasPicture = false;
}

SceneLayerCache::Use SceneLayerCache::Prepare(const QPainter& painter, const QSize& size, const QTransform& transform)
{
    if (size.isEmpty() || !painter.worldTransform().isIdentity() || !MapsOntoDevicePixels(painter)) {
        return Use::Straight;
    }
    const double ratio = painter.device()->devicePixelRatioF();
    if (!m_valid || size != m_size || transform != m_transform || ratio != m_pixelRatio) {
        // Painted straight once; the next paint of the same makes the
        // picture.
        m_hasPicture = false;
        m_valid = true;
        m_size = size;
        m_transform = transform;
        m_pixelRatio = ratio;
        return Use::Straight;
    }
    if (m_hasPicture) {
        return Use::Picture;
    }
    // In double, so a large product cannot overflow an int. 1920 by 1080 at ratio 1.5 gives 2880 *
    // 1620 = 4665600 pixels, which is under the limit, so Make.
    const double width = std::ceil(size.width() * ratio);
    const double height = std::ceil(size.height() * ratio);
    return width * height > MaximumPixels ? Use::Straight : Use::Make;
}

QPainter& SceneLayerCache::BeginPicture(const QPainter& painter)
{
    // Rounded up so that a partly covered last pixel has room: 101 at ratio 1.25 is 126.25, so
    // 127. Uses the size and ratio that Prepare stored.
    const QSize pixels(static_cast<int>(std::ceil(m_size.width() * m_pixelRatio)),
        static_cast<int>(std::ceil(m_size.height() * m_pixelRatio)));
    if (m_image.size() != pixels) {
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
    m_image.setDevicePixelRatio(m_pixelRatio);
    m_image.fill(Qt::transparent);
    if (!m_imagePainter) {
        m_imagePainter = std::make_unique<QPainter>();
    }
    QPainter& imagePainter = *m_imagePainter;
    imagePainter.begin(&m_image);
    CopyPainterState(painter, imagePainter);
    return imagePainter;
}

void SceneLayerCache::EndPicture(bool made)
{
    // Ends painting on the image, which must happen before the painter can begin again. With made
    // false, the next matching Prepare answers Make once more.
    m_imagePainter->end();
    m_hasPicture = made;
}

void SceneLayerCache::Blit(QPainter& painter) const
{
    painter.drawImage(QPointF(0.0, 0.0), m_image);
}

} // namespace hl::gui
