/*
 * Measures points against segments and intersects two segments. The distance is the root of the
 * squared distance, which finds the nearest part of the segment by comparing dot products.
 * Projection goes through a clamped parameter instead, and intersection is left to Boost's
 * cartesian strategy.
 */
#include "geometry/Segment.h"

#include "geometry/BoostGeometry.h"
#include "utils/Numeric.h"

#include <boost/geometry/algorithms/detail/overlay/segment_as_subrange.hpp>
#include <boost/geometry/policies/relate/intersection_points.hpp>
#include <boost/geometry/strategies/cartesian/intersection.hpp>
#include <boost/geometry/strategies/intersection_result.hpp>

#include <cmath>

namespace hl::geometry {

namespace {

double Dot(const Point& a, const Point& b)
{
    return a.x * b.x + a.y * b.y;
}

Point Minus(Point a, const Point& b)
{
    return a -= b;
}

} // namespace

double DistanceToSegment(const Point& p, const Point& a, const Point& b)
{
    return std::sqrt(SquaredDistanceToSegment(p, a, b));
}

double SquaredDistanceToSegment(const Point& p, const Point& a, const Point& b)
{
    const Point ab = Minus(b, a);
    const Point ap = Minus(p, a);
    const double s = Dot(ap, ab);
    // p projects at or before a. A zero-length segment ends here too, as its s is 0, so the
    // division below never meets a zero length.
    if (s <= 0.0) {
        return Dot(ap, ap);
    }
    const double lengthSquared = Dot(ab, ab);
    if (s < lengthSquared) {
        // For p (5, 5) and the segment (0, 0)-(10, 0), s is 50 and lengthSquared 100: the foot is
        // (5, 0) and the result 25.
        Point foot = ab;
        foot *= s / lengthSquared;
        foot += a;
        const Point fp = Minus(p, foot);
        return Dot(fp, fp);
    }
    const Point bp = Minus(p, b);
    return Dot(bp, bp);
}

double GetProjectionParameter(const Point& p, const Point& a, const Point& b)
{
    const Point ab = Minus(b, a);
    const double lengthSquared = Dot(ab, ab);
    // The comparison has a tolerance, so a very short segment also counts as having no length and
    // gives its start.
    if (hl::utils::AreEqual(lengthSquared, 0.0)) {
        return 0.0;
    }
    const double t = Dot(Minus(p, a), ab) / lengthSquared;
    if (t > 1.0) {
        return 1.0;
    }
    // NaN compares false with everything and so passes the test above; it has to be caught by
    // name.
    if (t < 0.0 || std::isnan(t)) {
        return 0.0;
    }
    return t;
}

Point ProjectToSegment(const Point& p, const Point& a, const Point& b)
{
    Point result = Minus(b, a);
    result *= GetProjectionParameter(p, a, b);
    return result += a;
}

std::optional<Point> IntersectSegments(const Point& a, const Point& b, const Point& c, const Point& d)
{
    namespace bg = boost::geometry;
    using Result = bg::segment_intersection_points<Point>;
    using Policy = bg::policies::relate::segments_intersection_points<Result>;

    const ConstSegment first(a, b);
    const ConstSegment second(c, d);
    // The strategy reads its segments through a subrange interface, hence these wrappers.
    const bg::detail::segment_as_subrange<ConstSegment> firstRange(first);
    const bg::detail::segment_as_subrange<ConstSegment> secondRange(second);
    const Result result = bg::strategy::intersection::cartesian_segments<>::apply(firstRange, secondRange, Policy());
    if (result.count == 0) {
        return std::nullopt;
    }
    return result.intersections[0];
}

} // namespace hl::geometry
