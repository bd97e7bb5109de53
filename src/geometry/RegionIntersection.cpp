/*
 * Collects the shared area in new parts, which exist even when nothing overlaps; IsEmpty then
 * still returns true.
 */
#include "geometry/RegionParts.h"

#include <boost/geometry/algorithms/intersection.hpp>

namespace hl::geometry {

Region Region::Intersection(const Region& other) const
{
    auto inside = std::make_unique<Parts>();
    boost::geometry::intersection(GetParts().polygons, other.GetParts().polygons, inside->polygons);
    return Region(std::move(inside));
}

} // namespace hl::geometry
