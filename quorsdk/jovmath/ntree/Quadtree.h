#pragma once

#include "ntree/NTree.h"
#include "surface/TCoords3.h"

namespace jov_math {

// Two-dimensional point tree: points are equal when x and y are; any third
// coordinate is ignored.
template <class Owner, class Point = TCoords3>
class Quadtree : public NTree<Owner, PointNTreeGeometry<Point, 2>>
{
public:
    explicit Quadtree(const Owner* owner, int capacity = 10)
        : NTree<Owner, PointNTreeGeometry<Point, 2>>(owner, capacity)
    {
    }
    ~Quadtree() override = default;
};

} // namespace jov_math
