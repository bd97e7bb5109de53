#pragma once

// Axis-aligned rectangle for map bounds and areas of use, held as its
// minimum and maximum corner in that order.

#include "geometry/Point.h"

namespace hl::geometry {

class Rectangle {
public:
    Rectangle() = default;
    // With normalize, the corners become (min x, min y) and (max x, max y).
    Rectangle(const Point& a, const Point& b, bool normalize);
    Rectangle(double x1, double y1, double x2, double y2, bool normalize);

    const Point& GetMin() const { return m_min; }
    const Point& GetMax() const { return m_max; }

    Rectangle Normalized() const;

    // Larger mins and smaller maxes, normalised. Disjoint rectangles give the
    // rectangle spanning the gap between them, not an empty one: callers that
    // care about overlap check it themselves.
    Rectangle Intersect(const Rectangle& other) const;

    // Whether they share a point; rectangles that only touch do. The corners
    // are taken as held, not normalised.
    bool Overlaps(const Rectangle& other) const;

private:
    Point m_min;
    Point m_max;
};

} // namespace hl::geometry
