#include "gui/graphics/PainterImagePixels.h"

#include <QPaintEngine>
#include <QRegion>
#include <QTransform>

#include <cmath>

namespace hl::gui {

bool IsWholePixelOffset(const QTransform& transform)
{
    return transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx())
        && transform.dy() == std::floor(transform.dy());
}

std::optional<PainterImagePixels> FindPainterImagePixels(const QPainter& painter)
{
    // A widget's painter paints on the image behind it, its place in that
    // image part of the device transform.
    const QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devType() != QInternal::Image
        || painter.opacity() < 1.0) {
        return std::nullopt;
    }
    const QTransform transform = painter.deviceTransform();
    if (!IsWholePixelOffset(transform)) {
        return std::nullopt;
    }
    auto* image = static_cast<QImage*>(device);
    if (image->devicePixelRatioF() != 1.0) {
        return std::nullopt;
    }
    PainterImagePixels pixels;
    // The bits the painter writes: asking for them writable would part an
    // image shared with a copy from the one painted.
    pixels.bits = const_cast<uchar*>(image->constBits());
    pixels.width = image->width();
    pixels.height = image->height();
    pixels.bytesPerLine = image->bytesPerLine();
    pixels.format = image->format();
    pixels.mode = painter.compositionMode();
    pixels.offset = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    pixels.clip = image->rect();
    // The part of the image the widget paints now, in its pixels.
    const QRegion system = engine->systemClip();
    if (!system.isEmpty()) {
        if (system.rectCount() != 1) {
            return std::nullopt;
        }
        pixels.clip &= system.boundingRect();
    }
    if (painter.hasClipping()) {
        // Only a clip of one rectangle on whole pixels, which every way of
        // rounding it keeps as it is.
        const QRegion region = painter.clipRegion();
        if (region.rectCount() != 1 || QRectF(region.boundingRect()) != painter.clipBoundingRect()) {
            return std::nullopt;
        }
        pixels.clip &= region.boundingRect().translated(pixels.offset);
    }
    return pixels;
}

} // namespace hl::gui
