#pragma once

// A point of the plane in whatever system the caller works in (the project's
// coordinate system, or longitude/latitude on the WGS 84 side). Plain value.

#include <iosfwd>
#include <utility>

namespace hl::geometry {

struct Point {
    double x = 0.0;
    double y = 0.0;

    Point() = default;
    Point(double xValue, double yValue)
        : x(xValue)
        , y(yValue)
    {
    }
    // first is x, second is y
    explicit Point(const std::pair<double, double>& pair)
        : x(pair.first)
        , y(pair.second)
    {
    }

    std::pair<double, double> ToPair() const { return {x, y}; }

    // (length * cos(angle), length * sin(angle)), angle in radians.
    static Point FromPolar(double length, double angle);

    // Direction in radians from this point to the other: atan2(dy, dx).
    double GetAngleTo(const Point& other) const;

    Point& operator+=(const Point& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }
    Point& operator-=(const Point& other)
    {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    Point& operator*=(double factor)
    {
        x *= factor;
        y *= factor;
        return *this;
    }
    // Multiplies by the reciprocal; a zero divisor gives infinities as doubles do.
    Point& operator/=(double divisor) { return *this *= 1.0 / divisor; }
};

// Euclidean distance.
double Distance(const Point& a, const Point& b);

// Both coordinates equal with relative and absolute tolerance 1e-9.
bool operator==(const Point& a, const Point& b);
inline bool operator!=(const Point& a, const Point& b) { return !(a == b); }

// Writes "(x, y)" in the stream's current number format.
std::ostream& operator<<(std::ostream& stream, const Point& point);

} // namespace hl::geometry
