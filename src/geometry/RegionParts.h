#pragma once

// The Boost.Geometry form of a Region, for the Region sources alone: each
// of them includes just the algorithms it calls.

#include "geometry/BoostGeometry.h"
#include "geometry/Region.h"

#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <optional>
#include <vector>

namespace hl::geometry {

// One polygon with holes; Boost.Geometry's defaults: clockwise, closed.
using RegionArea = boost::geometry::model::polygon<Point>;
using RegionPolygons = boost::geometry::model::multi_polygon<RegionArea>;

struct Region::Parts {
    RegionPolygons polygons;
};

// The ring as a corrected area; none when it is not a valid one.
std::optional<RegionArea> MakeRegionArea(const std::vector<Point>& ring);

} // namespace hl::geometry
