/*
 * Replaces a line by a rectangle fill where both paint the same pixels, and otherwise hands it to
 * the painter's own line drawing. Both entry points ask the same test of pen, hints, engine and
 * transform. A batch is filled only when all its lines are level or upright, so one slanted line
 * sends the whole batch to drawLines.
 */
#include "gui/framework/PixelLine.h"

#include <QLine>
#include <QPaintEngine>
#include <QPainter>
#include <QVector>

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
    // Width 0 is Qt's cosmetic pen, which is one pixel wide too. The square cap is required
    // because the filled rectangle includes both end pixels.
    if (pen.style() != Qt::SolidLine || pen.capStyle() != Qt::SquareCap
        || (pen.widthF() != 1.0 && pen.widthF() != 0.0) || pen.brush().style() != Qt::SolidPattern) {
        return false;
    }
    if (painter.testRenderHint(QPainter::Antialiasing) || !painter.paintEngine()
        || painter.paintEngine()->type() != QPaintEngine::Raster) {
        return false;
    }
    const QTransform transform = painter.deviceTransform();
    // A scale or rotation would change which pixels are covered, and an offset such as 0.5 would
    // put the edges between pixels.
    return transform.type() <= QTransform::TxTranslate && IsWhole(transform.dx()) && IsWhole(transform.dy());
}

} // namespace

void DrawPixelLine(QPainter& painter, int x1, int y1, int x2, int y2)
{
    if ((x1 != x2 && y1 != y2) || !IsFilledAsRectangle(painter)) {
        painter.drawLine(x1, y1, x2, y2);
        return;
    }
    // QRect takes both corner points as inside: (6, 5) to (2, 5) becomes 5 pixels wide and 1 high.
    // Without min and max a reversed line would give an invalid rectangle.
    const QRect pixels(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
    painter.fillRect(pixels, painter.pen().brush());
}

void DrawPixelLines(QPainter& painter, const QVector<QLine>& lines)
{
    if (lines.isEmpty()) {
        return;
    }
    const bool straight = std::all_of(
        lines.begin(), lines.end(), [](const QLine& line) { return line.x1() == line.x2() || line.y1() == line.y2(); });
    if (!straight || !IsFilledAsRectangle(painter)) {
        painter.drawLines(lines);
        return;
    }
    QVector<QRect> rects;
    rects.reserve(lines.size());
    for (const QLine& line : lines) {
        rects.append(QRect(QPoint(std::min(line.x1(), line.x2()), std::min(line.y1(), line.y2())),
            QPoint(std::max(line.x1(), line.x2()), std::max(line.y1(), line.y2()))));
    }
    // Pen and brush are copied because the setters below change the painter's own; without NoPen,
    // drawRects would add an outline.
    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    painter.setPen(Qt::NoPen);
    painter.setBrush(pen.brush());
    painter.drawRects(rects);
    painter.setPen(pen);
    painter.setBrush(brush);
}

} // namespace hl::gui
