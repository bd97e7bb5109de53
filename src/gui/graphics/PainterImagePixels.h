#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <optional>

class QTransform;

namespace hl::gui {

// The memory of the image a painter paints on, for code that writes pixels
// there itself as the painter would: a raster engine on an image at a
// pixel ratio of one, at full opacity, moved by whole pixels and clipped to
// one rectangle at most. Whoever writes checks the format and the
// composition it can write as the painter does.
struct PainterImagePixels {
    uchar* bits = nullptr;
    int width = 0;
    int height = 0;
    qsizetype bytesPerLine = 0;
    QImage::Format format = QImage::Format_Invalid;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    // Of the painter's coordinates on the image.
    QPoint offset;
    // What the painter may paint, in the image's pixels.
    QRect clip;
};

// Moves by whole pixels alone: no scale, rotation or part of a pixel.
bool IsWholePixelOffset(const QTransform& transform);

// Found once for many writes, while the painter's transform, clip, opacity
// and composition stay; none where the painter does not paint so.
std::optional<PainterImagePixels> FindPainterImagePixels(const QPainter& painter);

} // namespace hl::gui
