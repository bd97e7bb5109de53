/*
 * Implements the out-of-line point arithmetic: polar conversion, direction, distance, tolerant
 * equality and printing.
 */
#include "geometry/Point.h"

#include "utils/Numeric.h"

#include <cmath>
#include <ostream>

namespace hl::geometry {

Point Point::FromPolar(double length, double angle)
{
    return {length * std::cos(angle), length * std::sin(angle)};
}

double Point::GetAngleTo(const Point& other) const
{
    // The result lies in [-pi, pi]; from (1, 1) to (1, 3) it is atan2(2, 0), a quarter turn.
    return std::atan2(other.y - y, other.x - x);
}

bool operator==(const Point& a, const Point& b)
{
    return hl::utils::AreEqual(a.x, b.x) && hl::utils::AreEqual(a.y, b.y);
}

std::ostream& operator<<(std::ostream& stream, const Point& point)
{
    return stream << '(' << point.x << ", " << point.y << ')';
}

double Distance(const Point& a, const Point& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace hl::geometry
