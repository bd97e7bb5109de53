#pragma once

#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <span>

namespace hl::gui {

// The smallest rectangle holding the points, without the polygon a
// QPolygonF would make of them; empty for none.
inline QRectF BoundsOfPoints(std::span<const QPointF> points)
{
    if (points.empty()) {
        return {};
    }
    double left = points.front().x();
    double right = left;
    double top = points.front().y();
    double bottom = top;
    for (const QPointF& point : points) {
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
    }
    return {left, top, right - left, bottom - top};
}

} // namespace hl::gui
