#pragma once

#include "ntree/NTree.h"
#include "surface/TCoords3.h"

namespace jov_math {

// Three-dimensional point tree: points are equal when x, y and z are.
template <class Owner, class Point = TCoords3>
class Octree : public NTree<Owner, PointNTreeGeometry<Point, 3>>
{
public:
    explicit Octree(const Owner* owner, int capacity = 10)
        : NTree<Owner, PointNTreeGeometry<Point, 3>>(owner, capacity)
    {
    }
    ~Octree() override = default;
};

} // namespace jov_math
