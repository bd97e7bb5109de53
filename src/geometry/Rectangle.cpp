/*
 * Keeps rectangles as two corners, reordered only on request, and combines them by comparing
 * corners.
 */
#include "geometry/Rectangle.h"

#include <algorithm>

namespace hl::geometry {

Rectangle::Rectangle(const Point& a, const Point& b, bool normalize)
    : m_min(a)
    , m_max(b)
{
    if (normalize && (b.x < a.x || !(a.y <= b.y))) {
        // Each axis is sorted on its own, so (5, 1) and (2, 4) become (2, 1) and (5, 4).
        m_min = Point(std::min(a.x, b.x), std::min(a.y, b.y));
        m_max = Point(std::max(a.x, b.x), std::max(a.y, b.y));
    }
}

Rectangle::Rectangle(double x1, double y1, double x2, double y2, bool normalize)
    : Rectangle(Point(x1, y1), Point(x2, y2), normalize)
{
}

Rectangle Rectangle::Normalized() const
{
    return Rectangle(m_min, m_max, true);
}

Rectangle Rectangle::Intersect(const Rectangle& other) const
{
    // For x ranges 0..2 and 5..6 the raw corners are 5 and 2, which normalising turns into 2..5.
    return Rectangle(Point(std::max(m_min.x, other.m_min.x), std::max(m_min.y, other.m_min.y)),
                     Point(std::min(m_max.x, other.m_max.x), std::min(m_max.y, other.m_max.y)), true);
}

bool Rectangle::Overlaps(const Rectangle& other) const
{
    return !(m_max.x < other.m_min.x || m_min.x > other.m_max.x || m_max.y < other.m_min.y
             || m_min.y > other.m_max.y);
}

} // namespace hl::geometry
