/*
 * Subtracts into newly allocated parts, so both operands stay unchanged; a null operand takes part
 * as no polygons.
 */
#include "geometry/RegionParts.h"

#include <boost/geometry/algorithms/difference.hpp>

namespace hl::geometry {

Region Region::Difference(const Region& other) const
{
    auto outside = std::make_unique<Parts>();
    boost::geometry::difference(GetParts().polygons, other.GetParts().polygons, outside->polygons);
    return Region(std::move(outside));
}

} // namespace hl::geometry
