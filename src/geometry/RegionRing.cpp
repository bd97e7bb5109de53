/*
 * Turns a ring of points into a checked area, and that area into a region of one polygon; a ring
 * that bounds no valid area gives nullopt at both levels.
 */
#include "geometry/RegionParts.h"

#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/is_valid.hpp>

namespace hl::geometry {

std::optional<RegionArea> MakeRegionArea(const std::vector<Point>& ring)
{
    RegionArea area;
    area.outer().assign(ring.begin(), ring.end());
    // Must come before the check: it closes an open ring and reverses a wrongly turned one, either
    // of which is_valid would reject.
    boost::geometry::correct(area);
    if (!boost::geometry::is_valid(area)) {
        return std::nullopt;
    }
    return area;
}

std::optional<Region> Region::FromRing(const std::vector<Point>& ring)
{
    std::optional<RegionArea> area = MakeRegionArea(ring);
    if (!area) {
        return std::nullopt;
    }
    auto parts = std::make_unique<Parts>();
    parts->polygons.push_back(std::move(*area));
    return Region(std::move(parts));
}

} // namespace hl::geometry
