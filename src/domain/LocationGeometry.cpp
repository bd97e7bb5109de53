// The plan geometry of a location: stations to coordinates and back, the
// generated polygon, the polygon of a station range, point edits and
// re-stationing.

#include "domain/Exception.h"
#include "domain/Location.h"
#include "geometry/Polygon.h"
#include "geometry/Segment.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <boost/numeric/conversion/cast.hpp>

#include <cmath>
#include <iterator>

namespace hl::domain {

namespace {

// In radians. GetPolygon adds it to and subtracts it from a segment's angle to cast rays to either
// side of the centerline.
constexpr double QuarterTurn = 1.5707963267948966;
// Keeps a cross-section off the flat ends of a generated polygon.
constexpr double StationMargin = 0.01;
// Long enough to cross any polygon of the plan.
constexpr double RayLength = 2147483647.0;

// Throws when the size does not fit an int, so indexes can be compared as signed numbers.
int PointCount(const Location::Polygon& p)
{
    return boost::numeric_cast<int>(p.size());
}

// An index of an existing point; a negative one fails as a conversion would.
std::size_t CheckedIndex(int index, const Location::Polygon& p)
{
    // The conversion has to come first: it rejects a negative index by throwing, so the comparison
    // below only has to test the upper end.
    const auto position = boost::numeric_cast<std::size_t>(index);
    if (!(index < PointCount(p))) {
        HL_THROW_MESSAGE("index < ToInt(p.size())");
    }
    return position;
}

// The first crossing of the ray from the point in the direction with the
// polygon's edges: (edge index, point).
std::optional<std::pair<std::size_t, geometry::Point>> CastRay(
    const geometry::Point& from, double direction, const Location::Polygon& polygon)
{
    // The ray is approximated by a very long segment, since the intersection helper works on
    // segments.
    geometry::Point to = from;
    to += geometry::Point::FromPolar(RayLength, direction);
    const auto crossings = geometry::IntersectSegmentWithPolygon(from, to, polygon, true);
    if (crossings.empty()) {
        return std::nullopt;
    }
    return crossings.front();
}

// The polygon points strictly between two edges, walking from the first.
void AppendPointsBetween(Location::Polygon& result, const Location::Polygon& polygon, std::size_t edge1, std::size_t edge2)
{
    // Edge k starts at point k, so the points passed depend on the walking direction. From edge 1
    // to edge 4 this appends points 2, 3, 4; from edge 4 to edge 1 it appends 4, 3, 2. The same
    // edge twice appends nothing.
    const std::size_t t = edge1 + 1;
    const std::size_t u = edge2 + 1;
    if (t < u) {
        for (std::size_t k = t; k < u; ++k) {
            result.push_back(polygon[k]);
        }
    } else {
        for (std::size_t k = t; k > u; --k) {
            result.push_back(polygon[k - 1]);
        }
    }
}

} // namespace

geometry::Point Location::GetCoordinateAtStation(double station, double* angle) const
{
    const Centerline& line = centerline();
    if (line.empty()) {
        if (polygon().empty()) {
            HL_THROW_MESSAGE("unable to get coordinates for empty location");
        }
        return geometry::VisualCenter(polygon());
    }
    // After clamping, the station is not below the first key, so upper_bound cannot return begin()
    // and std::prev(next) below is valid.
    if (station > line.rbegin()->first) {
        station = line.rbegin()->first;
    } else if (station < line.begin()->first) {
        station = line.begin()->first;
    }
    // upper_bound looks for a strictly greater key, so a station exactly on an inner point belongs
    // to the segment that starts there. The last station has no such segment: its point is
    // returned and angle stays untouched. The first station of a longer line does set angle.
    const auto next = line.upper_bound(station);
    if (next == line.end()) {
        return line.rbegin()->second;
    }
    const auto& [s0, p0] = *std::prev(next);
    const auto& [s1, p1] = *next;
    if (angle != nullptr) {
        *angle = p0.GetAngleTo(p1);
    }
    // Linear between the two points: with s0 = 100 and s1 = 200, station 125 lies a quarter of the
    // way from p0 to p1. Map keys are unique, so the divisor is not zero.
    geometry::Point result = p1;
    result -= p0;
    result *= (station - s0) / (s1 - s0);
    result += p0;
    return result;
}

double Location::GetStationAtCoordinate(const geometry::Point& point) const
{
    const Centerline& line = centerline();
    if (line.empty()) {
        return 0.0;
    }
    if (line.size() == 1) {
        return line.begin()->first;
    }
    auto nearest = line.begin();
    geometry::Point nearestProjection;
    double nearestDistance = 0.0;
    for (auto it = line.begin(); std::next(it) != line.end(); ++it) {
        const geometry::Point projection = geometry::ProjectToSegment(point, it->second, std::next(it)->second);
        const double distance = geometry::Distance(point, projection);
        // The strict comparison keeps the earlier segment on a tie, so a point equally near to two
        // segments gets the lower station.
        if (it == line.begin() || distance < nearestDistance) {
            nearest = it;
            nearestProjection = projection;
            nearestDistance = distance;
        }
    }
    const auto& [s0, p0] = *nearest;
    const auto& [s1, p1] = *std::next(nearest);
    const double length = geometry::Distance(p0, p1);
    // Two points at one place: the nearest point is the first one.
    if (!(length > 0.0)) {
        return s0;
    }
    // Stations need not match plan lengths, so the distance is scaled: on a segment 50 long
    // running from station 100 to 200, a projection 10 from p0 gives 120.
    return utils::Interpolate(geometry::Distance(p0, nearestProjection), 0.0, length, s0, s1);
}

bool Location::HasCoordinates() const
{
    // A single centerline point is not enough by itself; a polygon is, even without a centerline.
    return centerline().size() >= 2 || !polygon().empty();
}

Location::Polygon Location::GetPolygon(double from, double to) const
{
    const Centerline& line = centerline();
    const Polygon& area = polygon();
    if (line.empty()) {
        return area;
    }
    const double first = line.begin()->first;
    const double last = line.rbegin()->first;
    // With a centerline from 0 to 100, a request for 0 to 100 becomes 0.01 to 99.99. A centerline
    // of one point leaves b below a and so yields an empty polygon.
    const double a = from < first + StationMargin ? first + StationMargin : from;
    const double b = to > last - StationMargin ? last - StationMargin : to;
    // Comparisons with not-a-number are false, so such a station passes the clamping unchanged and
    // needs its own test.
    if (b < first || a > last || utils::IsLessOrEqual(b, a) || std::isnan(a) || std::isnan(b)
        || (!customPolygon() && utils::AreEqual(width(), 0.0))) {
        return {};
    }
    double angleA = 0.0;
    double angleB = 0.0;
    // Both stations now lie strictly inside the centerline, so each call finds a segment and sets
    // its angle.
    const geometry::Point pointA = GetCoordinateAtStation(a, &angleA);
    const geometry::Point pointB = GetCoordinateAtStation(b, &angleB);
    const auto hit1 = CastRay(pointA, angleA + QuarterTurn, area);
    const auto hit2 = CastRay(pointB, angleB + QuarterTurn, area);
    const auto hit3 = CastRay(pointB, angleB - QuarterTurn, area);
    const auto hit4 = CastRay(pointA, angleA - QuarterTurn, area);
    // A custom polygon need not surround the centerline, so a ray can miss it.
    if (!hit1 || !hit2 || !hit3 || !hit4) {
        return {};
    }
    Polygon result;
    // The ring runs along one side from a to b, crosses over at b and returns along the other side
    // to a. The last point is not joined to the first, as Polygon is an open ring.
    result.push_back(hit1->second);
    AppendPointsBetween(result, area, hit1->first, hit2->first);
    result.push_back(hit2->second);
    result.push_back(hit3->second);
    AppendPointsBetween(result, area, hit3->first, hit4->first);
    result.push_back(hit4->second);
    return result;
}

Location::Polygon Location::MakePolygon(const Centerline& line) const
{
    const double h = width() / 2.0;
    if (line.empty()) {
        return {};
    }
    if (line.size() == 1) {
        const geometry::Point& p = line.begin()->second;
        // A lone point has no direction, so it gets an axis-parallel square: width 10 around (0,
        // 0) spans -5 to 5 both ways.
        return {{p.x - h, p.y - h}, {p.x + h, p.y - h}, {p.x + h, p.y + h}, {p.x - h, p.y + h}};
    }
    std::vector<geometry::CorridorNode> nodes;
    nodes.reserve(line.size());
    for (const auto& [station, point] : line) {
        nodes.emplace_back(point, h, h);
    }
    return geometry::MakeCorridorPolygon(nodes);
}

void Location::AddPolygonPoint(double x, double y)
{
    m_customPolygon.SetValueImpl(true);
    NotifyChange();
    Polygon& p = const_cast<Polygon&>(polygon());
    // Called only for its check: it throws before the append if the count no longer fits an int.
    PointCount(p);
    p.emplace_back(x, y);
    m_polygon.GetChangedSignal()();
}

void Location::InsertPolygonPoint(int index, double x, double y)
{
    m_customPolygon.SetValueImpl(true);
    NotifyChange();
    Polygon& p = const_cast<Polygon&>(polygon());
    // CheckedIndex does not serve here, because an index equal to the number of points is valid
    // and appends.
    const auto position = boost::numeric_cast<std::size_t>(index);
    if (!(index <= PointCount(p))) {
        HL_THROW_MESSAGE("index <= ToInt(p.size())");
    }
    p.emplace(p.begin() + static_cast<std::ptrdiff_t>(position), x, y);
    m_polygon.GetChangedSignal()();
}

void Location::SetPolygonPoint(int index, double x, double y)
{
    m_customPolygon.SetValueImpl(true);
    NotifyChange();
    Polygon& p = const_cast<Polygon&>(polygon());
    // The point is changed in place, behind the property, so the changed signal has to be raised
    // by hand afterwards.
    p[CheckedIndex(index, p)] = geometry::Point(x, y);
    m_polygon.GetChangedSignal()();
}

void Location::RemovePolygonPoint(int index)
{
    m_customPolygon.SetValueImpl(true);
    NotifyChange();
    Polygon& p = const_cast<Polygon&>(polygon());
    p.erase(p.begin() + static_cast<std::ptrdiff_t>(CheckedIndex(index, p)));
    m_polygon.GetChangedSignal()();
}

void Location::SetCenterlinePoint(double station, double x, double y)
{
    // A station that is not a number would break the map's order.
    if (std::isnan(station)) {
        HL_THROW(Exception(ExceptionCode::INVALID_GEOMETRY));
    }
    NotifyChange();
    Centerline& line = const_cast<Centerline&>(centerline());
    const geometry::Point point(x, y);
    const auto found = line.find(station);
    // Setting the same point again raises no changed signal and leaves the polygon as it is.
    if (found != line.end() && found->second == point) {
        return;
    }
    line[station] = point;
    m_centerline.GetChangedSignal()();
    // Must follow the edit, since a generated polygon is built from the current centerline.
    UpdatePolygon();
}

void Location::RemoveCenterlinePoint(double station)
{
    NotifyChange();
    // The station has to match a key exactly; otherwise nothing is erased, though the signal and
    // the polygon update still follow.
    const_cast<Centerline&>(centerline()).erase(station);
    m_centerline.GetChangedSignal()();
    UpdatePolygon();
}

void Location::RemapCoordinates(double startStation, double endStation)
{
    if (utils::AreEqual(startStation, endStation)) {
        HL_THROW(Exception(ExceptionCode::BEGIN_STATION_EQUAL_TO_END_STATION));
    }
    HL_ASSERT(std::isfinite(startStation) && std::isfinite(endStation));
    const Centerline old = centerline();
    std::vector<double> distances;
    distances.reserve(old.size());
    const geometry::Point* previous = nullptr;
    for (const auto& [station, point] : old) {
        // Running distance from the first point, so the last entry is the length of the whole
        // line.
        distances.push_back(previous == nullptr ? 0.0 : distances.back() + geometry::Distance(*previous, point));
        previous = &point;
    }
    if (old.empty()) {
        HL_THROW_MESSAGE("distances.size() == old.size()");
    }
    // A line without length (one point, or all points at one place) has no
    // stationing by distance to share out.
    const double length = distances.back();
    // The negated comparison also catches a length that is not a number.
    if (!(length > 0.0) || !std::isfinite(length)) {
        HL_THROW(Exception(ExceptionCode::INVALID_GEOMETRY));
    }
    Centerline remapped;
    std::size_t index = 0;
    for (const auto& [station, point] : old) {
        // Points at distances 0, 30 and 100 remapped to 0 through 200 get stations 0, 60 and 200.
        // A start above the end is allowed and reverses the order of the points in the map.
        // Neighbours at one place get the same station and merge into one entry.
        remapped[utils::Interpolate(startStation, endStation, distances[index++] * (1.0 / length))] = point;
    }
    // The points have not moved, so the polygon is not regenerated here.
    m_centerline.SetValueImpl(remapped);
}

} // namespace hl::domain
