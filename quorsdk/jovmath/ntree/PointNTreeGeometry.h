#pragma once

#include <concepts>

namespace jov_math {

// Coordinate access for the point trees. Point types with members x, y (and
// z), or X, Y (and Z), work as they are; other types provide an overload of
// NTreeCoord in their own namespace.
template <class Point>
    requires requires(const Point& p) { { p.x } -> std::convertible_to<double>; }
double NTreeCoord(const Point& p, int axis)
{
    if (axis == 0)
        return p.x;
    if (axis == 1)
        return p.y;
    if constexpr (requires { p.z; })
        return p.z;
    else
        return 0.0;
}

template <class Point>
    requires requires(const Point& p) { { p.X } -> std::convertible_to<double>; }
double NTreeCoord(const Point& p, int axis)
{
    if (axis == 0)
        return p.X;
    if (axis == 1)
        return p.Y;
    if constexpr (requires { p.Z; })
        return p.Z;
    else
        return 0.0;
}

// Geometry policy of a point tree: which point type it indexes and how many
// of its coordinates (D = 2 or 3) take part.
template <class Point, int D>
class PointNTreeGeometry
{
    static_assert(D == 2 || D == 3, "point trees are two- or three-dimensional");

public:
    using PointType = Point;
    static constexpr int Dimension = D;
    static constexpr int ChildCount = 1 << D;

    virtual ~PointNTreeGeometry() = default;

    static double Coord(const Point& p, int axis) { return NTreeCoord(p, axis); }
};

// How a tree reads its owner's points: GetPointCount() and GetPoint(index).
// Owners with other names specialise this.
template <class Owner>
struct NTreeOwnerAccess
{
    static int Count(const Owner& owner) { return static_cast<int>(owner.GetPointCount()); }
    static decltype(auto) Point(const Owner& owner, int index) { return owner.GetPoint(index); }
};

} // namespace jov_math
