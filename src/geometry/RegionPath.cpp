/*
 * Tests an open path against a region's polygons and computes a path's bounds, copying the points
 * into a Boost linestring each time.
 */
#include "geometry/RegionParts.h"

#include <boost/geometry/algorithms/disjoint.hpp>
#include <boost/geometry/algorithms/envelope.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>

namespace hl::geometry {

namespace {

using Path = boost::geometry::model::linestring<Point>;

} // namespace

bool Region::Meets(const std::vector<Point>& path) const
{
    return !boost::geometry::disjoint(Path(path.begin(), path.end()), GetParts().polygons);
}

Rectangle Region::GetPathBounds(const std::vector<Point>& path)
{
    boost::geometry::model::box<Point> box;
    boost::geometry::envelope(Path(path.begin(), path.end()), box);
    // Corners stay unsorted: an empty path gives an inverted box that overlaps nothing, and
    // sorting it would make it cover everything.
    return Rectangle(box.min_corner(), box.max_corner(), false);
}

} // namespace hl::geometry
