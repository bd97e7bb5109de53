#pragma once

#include <QPointF>

namespace hl::gui {

// The cubic that QPainterPath makes of the straight line from a to b for
// its queries along its length, with its formulas to the last bit: points
// found along a path's points without the path are the path's own.
struct StraightCubic {
    QPointF p1;
    QPointF p2;
    QPointF p3;
    QPointF p4;

    StraightCubic(const QPointF& a, const QPointF& b)
        : p1(a)
        , p2(a + (b - a) / 3)
        , p3(a + 2 * (b - a) / 3)
        , p4(b)
    {
    }

    QPointF PointAt(double t) const
    {
        const double m = 1.0 - t;
        const auto at = [m, t](double x1, double x2, double x3, double x4) {
            double a = x1 * m + x2 * t;
            double b = x2 * m + x3 * t;
            const double c = x3 * m + x4 * t;
            a = a * m + b * t;
            b = b * m + c * t;
            return a * m + b * t;
        };
        return {at(p1.x(), p2.x(), p3.x(), p4.x()), at(p1.y(), p2.y(), p3.y(), p4.y())};
    }

    // Where the text turns upright on a vertical line depends on its
    // rounding.
    QPointF SlopeAt(double t) const
    {
        const auto at = [t](double a, double b, double c, double d) {
            return 3 * t * t * (d - 3 * c + 3 * b - a) + 6 * t * (c - 2 * b + a) + 3 * (b - a);
        };
        return {at(p1.x(), p2.x(), p3.x(), p4.x()), at(p1.y(), p2.y(), p3.y(), p4.y())};
    }
};

} // namespace hl::gui
