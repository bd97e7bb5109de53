/*
 * Grows a region by uniting it with one more ring; a ring that MakeRegionArea refuses leaves the
 * region as it was.
 */
#include "geometry/RegionParts.h"

#include <boost/geometry/algorithms/union.hpp>

namespace hl::geometry {

void Region::AddRing(const std::vector<Point>& ring)
{
    const std::optional<RegionArea> area = MakeRegionArea(ring);
    if (!area) {
        return;
    }
    // union_ reads the current polygons while it writes, so the result needs a Parts of its own.
    // Replacing m_parts last leaves the region unchanged if the union throws.
    auto united = std::make_unique<Parts>();
    boost::geometry::union_(GetParts().polygons, *area, united->polygons);
    m_parts = std::move(united);
}

} // namespace hl::geometry
