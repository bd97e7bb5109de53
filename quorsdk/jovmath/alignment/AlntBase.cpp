/*
 * Derives stations from two values that a derived class supplies, the start station and the
 * length: with a start of 100 and a length of 250 the end station is 350.
 */
#include "alignment/AlntBase.h"

#include "jovsys/jov_logging.h"

void* CAlntBase::CastTo(const char* name)
{
    return name == s_className ? this : nullptr;
}

bool CAlntBase::GetEndStation(double* out) const
{
    double length = 0.0;
    // On failure the caller's output is left unwritten.
    if (!GetLength(&length))
        return false;
    *out = StationFromDistance(length);
    return true;
}

double CAlntBase::StationFromDistance(double distance) const
{
    return GetStartStation() + distance;
}

double CAlntBase::DistanceFromStation(double station) const
{
    return station - GetStartStation();
}

std::optional<std::uint64_t> CAlntBase::GetOptionalValue() const
{
    JOV_DBGCHK("This default implementation. Please implement this method in derived class");
    return std::nullopt;
}
