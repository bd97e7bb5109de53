/*
 * Supplies the station-based queries of a single horizontal element on top of its distance-based
 * ones. A station is turned into a distance, the element's own geometry answers, and an offset is
 * applied last, square to the direction found. The plain queries fail when the station cannot be
 * converted, while the extended ones continue straight along the start or end direction.
 */
#include "alignment/HorzAlntElemBase.h"

#include "base/MathCore.h"

#include <cmath>

using namespace jov_math;

namespace {

constexpr double kNegligibleOffset = 1e-5;

} // namespace

void* CHorzAlntElemBase::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return CAlntElBase::CastTo(name);
}

void CHorzAlntElemBase::OffsetPoint(double& x, double& y, double degrees, double offset)
{
    // Shifts below 1e-5 leave the point exactly as it was.
    if (std::fabs(offset) < kNegligibleOffset)
        return;
    PolarOffsetDegrees(y, x, std::fabs(offset), degrees, offset >= 0.0 ? 90.0 : -90.0, y, x);
}

bool CHorzAlntElemBase::GetPointAtStation(double station, double& x, double& y) const
{
    double distance = 0.0;
    return DistanceFromStation(station, distance) && GetPointAtDistance(distance, x, y);
}

bool CHorzAlntElemBase::GetPointAtStationExtended(double station, double& x, double& y) const
{
    return GetPointAtStationOffset(station, 0.0, x, y);
}

bool CHorzAlntElemBase::GetAzimuthAtStation(double station, double& degrees) const
{
    double distance = 0.0;
    if (!DistanceFromStation(station, distance))
        return false;
    GetAzimuthAtDistance(distance, degrees);
    return true;
}

// The result tells whether the station could be converted, not whether degrees was filled: an
// unconvertible station still gets the start direction, along with false. An unreadable length
// returns before degrees is touched.
bool CHorzAlntElemBase::GetAzimuthAtStationExtended(double station, double& degrees) const
{
    double distance = 0.0;
    double length = 0.0;
    const bool known = DistanceFromStation(station, distance);
    if (!GetLength(length))
        return false;
    CAngle direction;
    if (!known || IsUndefined(distance) || distance < 0.0) {
        GetStartDirection(direction);
        degrees = direction.Degrees();
    } else if (distance > length) {
        // A missing end direction is passed on as an undefined angle instead of failing the call.
        if (!GetEndDirection(direction))
            direction = CAngle::Undefined();
        degrees = direction.Degrees();
    } else {
        GetAzimuthAtDistance(distance, degrees);
    }
    return known;
}

double CHorzAlntElemBase::GetNextApproximationStation(double station, double tolerance, double& x, double& y) const
{
    double distance = 0.0;
    double next = 0.0;
    // Each failure returns the station unchanged and leaves x and y alone, so a caller stepping
    // along the element must treat an unchanged station as no progress.
    if (!DistanceFromStation(station, distance))
        return station;
    const double step = GetApproximationStep(station, tolerance);
    if (!StationFromDistance(distance + step, next))
        return station;
    double px = 0.0;
    double py = 0.0;
    if (!GetPointAtStation(next, px, py))
        return station;
    x = px;
    y = py;
    return next;
}

bool CHorzAlntElemBase::GetStationOffset(double x, double y, double& station, double& offset) const
{
    double distance = 0.0;
    double across = 0.0;
    if (!GetDistanceOffset(x, y, distance, across))
        return false;
    if (!StationFromDistance(distance, station))
        return false;
    // Written last, so offset keeps its old value on failure.
    offset = across;
    return true;
}

bool CHorzAlntElemBase::GetPointAtDistanceOffset(double distance, double offset, double& x, double& y) const
{
    // Works on local copies, so x and y change only on success.
    double px = 0.0;
    double py = 0.0;
    if (!GetPointAtDistance(distance, px, py))
        return false;
    double degrees = 0.0;
    GetAzimuthAtDistance(distance, degrees);
    OffsetPoint(px, py, degrees, offset);
    x = px;
    y = py;
    return true;
}

bool CHorzAlntElemBase::GetPointAtStationOffset(double station, double offset, double& x, double& y) const
{
    // Starts as undefined so that a failed conversion can be told from a distance of 0; it then
    // leads to the start point.
    double distance = kUndefined;
    DistanceFromStation(station, distance);
    double length = 0.0;
    GetLength(length);

    double px = 0.0;
    double py = 0.0;
    CAngle direction;
    double degrees = 0.0;
    if (IsUndefined(distance) || distance < 0.0) {
        if (!GetStartPoint(px, py))
            return false;
        GetStartDirection(direction);
        // An undefined distance becomes 0 and gives the start point itself, while -5 gives a point
        // 5 behind it.
        const double d = ZeroIfUndefined(distance);
        px += d * direction.Cos();
        py += d * direction.Sin();
        degrees = direction.Degrees();
    } else if (distance > length) {
        if (!GetEndDirection(direction) || !GetEndPoint(px, py))
            return false;
        // Only the excess is travelled straight: distance 105 on a length of 100 goes 5 past the
        // end point.
        px += (distance - length) * direction.Cos();
        py += (distance - length) * direction.Sin();
        degrees = direction.Degrees();
    } else {
        if (!GetPointAtDistance(distance, px, py))
            return false;
        GetAzimuthAtDistance(distance, degrees);
    }
    OffsetPoint(px, py, degrees, offset);
    x = px;
    y = py;
    return true;
}

bool CHorzAlntElemBase::GetCurvatureAtStation(double station, double& curvature) const
{
    double distance = 0.0;
    return DistanceFromStation(station, distance) && GetCurvatureAtDistance(distance, curvature);
}
