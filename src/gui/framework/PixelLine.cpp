#include "gui/framework/PixelLine.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace hl::gui {

namespace {

bool IsWhole(double value)
{
    return std::floor(value) == value;
}

// Whether the painter draws a one-pixel line of its pen on whole pixels of
// a raster device, without smoothing, as a filled rectangle would.
bool IsFilledAsRectangle(const QPainter& painter)
{
    const QPen& pen = painter.pen();
    if (pen.style() != Qt::SolidLine || pen.capStyle() != Qt::SquareCap
        || (pen.widthF() != 1.0 && pen.widthF() != 0.0) || pen.brush().style() != Qt::SolidPattern) {
        return false;
    }
    if (painter.testRenderHint(QPainter::Antialiasing) || !painter.paintEngine()
        || painter.paintEngine()->type() != QPaintEngine::Raster) {
        return false;
    }
    const QTransform transform = painter.deviceTransform();
    return transform.type() <= QTransform::TxTranslate && IsWhole(transform.dx()) && IsWhole(transform.dy());
}

} // namespace

void DrawPixelLine(QPainter& painter, int x1, int y1, int x2, int y2)
{
    if ((x1 != x2 && y1 != y2) || !IsFilledAsRectangle(painter)) {
        painter.drawLine(x1, y1, x2, y2);
        return;
    }
    const QRect pixels(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
    painter.fillRect(pixels, painter.pen().brush());
}

} // namespace hl::gui
