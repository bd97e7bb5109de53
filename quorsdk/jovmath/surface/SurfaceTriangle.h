#pragma once

#include <cstdint>

namespace jov_math {

// Three indices into a surface's point list, counterclockwise.
struct SurfaceTriangle
{
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
};

} // namespace jov_math
