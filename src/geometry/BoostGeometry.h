#pragma once

// Makes Point a Boost.Geometry Cartesian point. Included only by the
// geometry sources that call Boost.Geometry, to keep Point.h light.

#include "geometry/Point.h"

#include <boost/geometry/core/cs.hpp>
#include <boost/geometry/geometries/register/point.hpp>
#include <boost/geometry/geometries/segment.hpp>

BOOST_GEOMETRY_REGISTER_POINT_2D(hl::geometry::Point, double, boost::geometry::cs::cartesian, x, y)

namespace hl::geometry {

using ConstSegment = boost::geometry::model::referring_segment<const Point>;

} // namespace hl::geometry
