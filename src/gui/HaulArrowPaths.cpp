/*
 * Builds and paints an arrow along a route whose rounding, head and dot keep their pixel size at
 * any zoom. The route comes in view coordinates, and the finished paths are mapped back through
 * the inverse transform for storage. Painting maps them forward again.
 */
#include "gui/HaulArrowPaths.h"

#include "gui/PaintHelpers.h"

#include <QPainter>

namespace hl::gui {

HaulArrowPaths MakeHaulArrowPaths(const std::vector<QPointF>& route, const QTransform& viewTransform)
{
    QPainterPath dot;
    // An empty route has no first point to take, so the dot stays an empty path.
    if (!route.empty()) {
        dot.addEllipse(route.front(), 4.0, 4.0);
    }
    const QTransform inverse = viewTransform.inverted();
    return {inverse.map(MakeRoundedPath(route, 40.0)), inverse.map(MakeArrowPath(route, 5.0)), inverse.map(dot)};
}

void PaintHaulArrow(QPainter& painter, const HaulArrowPaths& paths, const QPen& pen, const QBrush& brush, bool outline)
{
    painter.save();
    const QTransform transform = painter.transform();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(transform.map(paths.line));
    // With an outline, the line's pen also strokes the head and the dot.
    if (!outline) {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(brush);
    painter.drawPath(transform.map(paths.head));
    painter.drawPath(transform.map(paths.dot));
    painter.restore();
}

} // namespace hl::gui
