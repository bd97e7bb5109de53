/*
 * Provides plane vector arithmetic by value: each operator returns a new point and leaves its
 * operands unchanged.
 */
#pragma once

#include <cmath>

// A point or vector of the plane: x first, then y.
struct CPoint2D
{
    double x = 0.0;
    double y = 0.0;

    constexpr CPoint2D() = default;
    constexpr CPoint2D(double px, double py) : x(px), y(py) {}

    constexpr CPoint2D operator+(const CPoint2D& o) const { return {x + o.x, y + o.y}; }
    constexpr CPoint2D operator-(const CPoint2D& o) const { return {x - o.x, y - o.y}; }
    constexpr CPoint2D operator*(double k) const { return {x * k, y * k}; }
    constexpr double Dot(const CPoint2D& o) const { return x * o.x + y * o.y; }
    double Length() const { return std::sqrt(x * x + y * y); }
    double DistanceTo(const CPoint2D& o) const { return (*this - o).Length(); }
    // Compares both coordinates exactly, without a tolerance: an x of 0.1 + 0.2 does not equal an
    // x of 0.3.
    constexpr bool operator==(const CPoint2D&) const = default;
};
