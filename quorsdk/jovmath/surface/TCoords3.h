#pragma once

namespace jov_math {

// A surface point: plane position and height.
struct TCoords3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

} // namespace jov_math
