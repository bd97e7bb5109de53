#include "geometry/Polygon.h"

#include "geometry/BoostGeometry.h"
#include "geometry/Segment.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <boost/geometry/strategies/cartesian/centroid_bashein_detmer.hpp>
#include <boost/geometry/strategies/cartesian/point_in_poly_winding.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace hl::geometry {

namespace {

bool IsClosed(const std::vector<Point>& polygon)
{
    return polygon.front() == polygon.back();
}

std::vector<Point> Closed(const std::vector<Point>& polygon)
{
    std::vector<Point> closed;
    closed.reserve(polygon.size() + 1);
    closed = polygon;
    closed.push_back(polygon.front());
    return closed;
}

// Winding check on a closed ring: a point on the boundary is not inside.
bool IsStrictlyInside(const Point& point, const std::vector<Point>& ring)
{
    using Strategy = boost::geometry::strategy::within::cartesian_winding<Point, Point>;
    Strategy::state_type state;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        if (!Strategy::apply(point, ring[i], ring[i + 1], state)) {
            break; // on the boundary
        }
    }
    return Strategy::result(state) == 1;
}

// The three below take a closed ring.

Point RingCentroid(const std::vector<Point>& polygon)
{
    // Closing a copy closes every ring except one whose first point has a
    // NaN: such a point equals no point, and its centroid would be no point.
    HL_ASSERT(polygon.front() == polygon.back());
    // Each point relative to the first for precision, the first added back.
    using Strategy = boost::geometry::strategy::centroid::bashein_detmer<Point, Point>;
    const Point& origin = polygon.front();
    Strategy::state_type state;
    for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
        Point from = polygon[i];
        Point to = polygon[i + 1];
        Strategy::apply(from -= origin, to -= origin, state);
    }
    Point centroid;
    if (!Strategy::result(state, centroid)) {
        return origin;
    }
    return centroid += origin;
}

double DistanceToRing(const Point& point, const std::vector<Point>& ring, std::size_t* edgeIndex)
{
    std::size_t nearest = 0;
    double nearestSquared = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const double squared = SquaredDistanceToSegment(point, ring[i], ring[i + 1]);
        if (squared < nearestSquared) {
            nearestSquared = squared;
            nearest = i;
        }
    }
    if (ring.size() == 1) {
        // A closed polygon of one point has no edge; it is the point itself.
        nearestSquared = SquaredDistanceToSegment(point, ring[0], ring[0]);
    }
    if (edgeIndex) {
        *edgeIndex = nearest;
    }
    if (ring.size() >= 4 && IsStrictlyInside(point, ring)) {
        return 0.0;
    }
    return std::sqrt(nearestSquared);
}

Point RingVisualCenter(const std::vector<Point>& ring)
{
    const Point centroid = RingCentroid(ring);
    if (ring.size() >= 4 && IsStrictlyInside(centroid, ring)) {
        return centroid;
    }

    // Cast a ray from the centroid through the nearest wall; just beyond that
    // wall, midway to the next crossing, lies a point inside.
    std::size_t edge = 0;
    DistanceToRing(centroid, ring, &edge);
    const Point nearest = ProjectToSegment(centroid, ring[edge], ring[edge + 1]);
    Point far = nearest;
    far -= centroid;
    far *= 2147483647.0;
    far += centroid;

    const auto crossings = IntersectSegmentWithPolygon(centroid, far, ring, true);
    if (crossings.size() >= 2) {
        Point middle = crossings[0].second;
        middle += crossings[1].second;
        return middle *= 0.5;
    }
    if (crossings.size() == 1) {
        return crossings[0].second;
    }
    return ring.front();
}

} // namespace

// An open polygon is closed on a copy, once: a point with a NaN equals no
// point, so even the copy does not count as closed (and closing it again and
// again would never end).

Point Centroid(const std::vector<Point>& polygon)
{
    HL_ASSERT(!polygon.empty());
    return IsClosed(polygon) ? RingCentroid(polygon) : RingCentroid(Closed(polygon));
}

double DistanceToPolygon(const Point& point, const std::vector<Point>& polygon, std::size_t* edgeIndex)
{
    if (polygon.empty()) {
        return std::numeric_limits<double>::infinity();
    }
    return IsClosed(polygon) ? DistanceToRing(point, polygon, edgeIndex)
                             : DistanceToRing(point, Closed(polygon), edgeIndex);
}

std::vector<std::pair<std::size_t, Point>> IntersectSegmentWithPolygon(const Point& a, const Point& b,
                                                                       const std::vector<Point>& polygon,
                                                                       bool sortAndUnique)
{
    std::vector<std::pair<std::size_t, Point>> crossings;
    if (polygon.size() < 2) {
        return crossings;
    }
    for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
        if (const auto point = IntersectSegments(a, b, polygon[i], polygon[i + 1])) {
            crossings.emplace_back(i, *point);
        }
    }
    if (sortAndUnique) {
        std::sort(crossings.begin(), crossings.end(), [&a](const auto& left, const auto& right) {
            return Distance(a, left.second) < Distance(a, right.second);
        });
        const auto last = std::unique(crossings.begin(), crossings.end(), [&a](const auto& kept, const auto& next) {
            return hl::utils::AreEqual(Distance(a, kept.second), Distance(a, next.second));
        });
        crossings.erase(last, crossings.end());
    }
    return crossings;
}

Point VisualCenter(const std::vector<Point>& polygon)
{
    if (polygon.empty()) {
        HL_THROW_MESSAGE("no visual center for empty polygon");
    }
    if (polygon.size() <= 2) {
        return polygon.front();
    }
    return IsClosed(polygon) ? RingVisualCenter(polygon) : RingVisualCenter(Closed(polygon));
}

std::vector<Point> MakeCorridorPolygon(const std::vector<CorridorNode>& nodes)
{
    constexpr double quarterTurn = 1.5707963267948966;
    const std::size_t n = nodes.size();
    std::vector<Point> corridor(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& [point, left, right] = nodes[i];
        double direction = 0.0; // a single node has no direction; east is as good as any
        if (n >= 2) {
            if (i == 0) {
                direction = point.GetAngleTo(std::get<0>(nodes[1]));
            } else if (i == n - 1) {
                direction = std::get<0>(nodes[n - 2]).GetAngleTo(point);
            } else {
                const Point incoming = Point::FromPolar(1.0, std::get<0>(nodes[i - 1]).GetAngleTo(point));
                Point bisector = Point::FromPolar(1.0, point.GetAngleTo(std::get<0>(nodes[i + 1])));
                bisector += incoming;
                direction = std::atan2(bisector.y, bisector.x);
            }
        }
        Point leftPoint = point;
        leftPoint += Point::FromPolar(left, direction + quarterTurn);
        Point rightPoint = point;
        rightPoint += Point::FromPolar(right, direction - quarterTurn);
        corridor[i] = leftPoint;
        corridor[2 * n - 1 - i] = rightPoint;
    }
    return corridor;
}

} // namespace hl::geometry
