#include "gui/graphics/SceneLayerCache.h"

#include "gui/framework/PaintHelpers.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <cstddef>
#include <utility>

namespace hl::gui {

namespace {

// A larger widget paints straight: its picture would take more memory
// than a frame is worth.
constexpr double MaximumPixels = 16.0 * 1024.0 * 1024.0;
// Changes over more than this share of the picture make it anew: painting
// most of it again in pieces would cost more than painting it whole.
constexpr double MaximumRepairShare = 0.5;
// More rectangles are repaired as their bounding rectangle: many small
// changes would otherwise cost more in passes over the scene than in paint.
constexpr std::size_t MaximumRepairRects = 32;

} // namespace

SceneLayerCache::SceneLayerCache() = default;

SceneLayerCache::~SceneLayerCache() = default;

void SceneLayerCache::Clear()
{
    m_valid = false;
    m_hasPicture = false;
    m_stale.clear();
    m_stalePixels = 0.0;
}

void SceneLayerCache::Invalidate(const QRect& area)
{
    if (!m_hasPicture) {
        // The next paint paints all.
        return;
    }
    const QRect picture(QPoint(0, 0), m_size);
    const QRect stale = area.intersected(picture);
    if (stale.isEmpty()) {
        return;
    }
    const double most = MaximumRepairShare * picture.width() * picture.height();
    m_stalePixels += static_cast<double>(stale.width()) * stale.height();
    if (m_stalePixels > most) {
        Clear();
        return;
    }
    m_stale.push_back(stale);
    if (m_stale.size() > MaximumRepairRects) {
        QRect bounds;
        for (const QRect& rect : m_stale) {
            bounds |= rect;
        }
        m_stale.assign(1, bounds);
        m_stalePixels = static_cast<double>(bounds.width()) * bounds.height();
        if (m_stalePixels > most) {
            Clear();
        }
    }
}

SceneLayerCache::Use SceneLayerCache::Prepare(
    const QPainter& painter, const QSize& size, const QTransform& transform, bool overBackground)
{
    if (size.isEmpty() || !painter.worldTransform().isIdentity() || !MapsOntoDevicePixels(painter)) {
        return Use::Straight;
    }
    const double ratio = painter.device()->devicePixelRatioF();
    if (!m_valid || size != m_size || transform != m_transform || ratio != m_pixelRatio
        || overBackground != m_overBackground) {
        // Painted straight once; the next paint of the same makes the
        // picture.
        m_hasPicture = false;
        m_stale.clear();
        m_stalePixels = 0.0;
        m_valid = true;
        m_size = size;
        m_transform = transform;
        m_pixelRatio = ratio;
        m_overBackground = overBackground;
        return Use::Straight;
    }
    if (m_hasPicture) {
        if (m_stale.empty()) {
            return Use::Picture;
        }
        m_repairAreas.swap(m_stale);
        m_stale.clear();
        m_stalePixels = 0.0;
        return Use::Repair;
    }
    const double width = std::ceil(size.width() * ratio);
    const double height = std::ceil(size.height() * ratio);
    return width * height > MaximumPixels ? Use::Straight : Use::Make;
}

QPainter& SceneLayerCache::BeginPicture(const QPainter& painter)
{
    return BeginImage(m_image, painter);
}

QPainter& SceneLayerCache::BeginImage(QImage& image, const QPainter& painter)
{
    const QSize pixels(static_cast<int>(std::ceil(m_size.width() * m_pixelRatio)),
        static_cast<int>(std::ceil(m_size.height() * m_pixelRatio)));
    if (image.size() != pixels) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
    image.setDevicePixelRatio(m_pixelRatio);
    image.fill(Qt::transparent);
    if (!m_imagePainter) {
        m_imagePainter = std::make_unique<QPainter>();
    }
    QPainter& imagePainter = *m_imagePainter;
    imagePainter.begin(&image);
    CopyPainterState(painter, imagePainter);
    return imagePainter;
}

QPainter& SceneLayerCache::BeginRepair(const QPainter& painter)
{
    QPainter& imagePainter = *m_imagePainter;
    imagePainter.begin(&m_image);
    CopyPainterState(painter, imagePainter);
    return imagePainter;
}

void SceneLayerCache::StartArea(const QRect& area)
{
    QPainter& imagePainter = *m_imagePainter;
    imagePainter.save();
    imagePainter.setClipRect(area);
    if (m_overBackground) {
        Copy(imagePainter, m_background);
    } else {
        imagePainter.setCompositionMode(QPainter::CompositionMode_Source);
        imagePainter.fillRect(area, Qt::transparent);
        imagePainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

void SceneLayerCache::EndArea()
{
    m_imagePainter->restore();
}

void SceneLayerCache::EndPicture(bool made)
{
    m_imagePainter->end();
    // Areas told while the picture was painted may have cleared it.
    m_hasPicture = made && m_valid;
}

void SceneLayerCache::PaintOver(QPainter& painter, const QSize& size, const QTransform& transform,
    const std::function<void(QPainter&)>& background, const std::function<void(QPainter&, const QRect*)>& render)
{
    const Use use = Prepare(painter, size, transform, true);
    if (use == Use::Straight) {
        background(painter);
        render(painter, nullptr);
        return;
    }
    PaintBackground(painter, background);
    if (use == Use::Picture || use == Use::Repair) {
        if (m_nextBackground == m_background) {
            if (use == Use::Repair) {
                RepairPicture(BeginRepair(painter), render);
            }
            Blit(painter);
            return;
        }
        // The background changed under the items: straight once, as after
        // any other change, with the background just painted.
        m_hasPicture = false;
        Copy(painter, m_nextBackground);
        render(painter, nullptr);
        return;
    }
    // The items over a copy of the background, as they are painted over
    // it on the screen.
    QPainter& imagePainter = BeginPicture(painter);
    Copy(imagePainter, m_nextBackground);
    MakePicture(imagePainter, render);
    std::swap(m_background, m_nextBackground);
    Blit(painter);
}

void SceneLayerCache::Copy(QPainter& painter, const QImage& image)
{
    // Pixels and all: what the items left translucent over the opaque
    // background (an exclusive-or handle clears them) is so on the device
    // too when painted straight.
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0.0, 0.0), image);
    painter.setCompositionMode(mode);
}

void SceneLayerCache::PaintBackground(const QPainter& painter, const std::function<void(QPainter&)>& background)
{
    // On transparent: whatever the background leaves uncovered compares
    // as such.
    QPainter& backgroundPainter = BeginImage(m_nextBackground, painter);
    try {
        background(backgroundPainter);
    } catch (...) {
        backgroundPainter.end();
        throw;
    }
    backgroundPainter.end();
}

void SceneLayerCache::Blit(QPainter& painter) const
{
    if (m_overBackground) {
        Copy(painter, m_image);
    } else {
        painter.drawImage(QPointF(0.0, 0.0), m_image);
    }
}

} // namespace hl::gui
