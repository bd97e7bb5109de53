/*
 * Gives an alignment element its station arithmetic and optional name, and a separate mix-in that
 * holds the start station. The arithmetic goes through the virtual getters, so it follows whatever
 * start and length the concrete element reports.
 */
#include "alignment/AlntElBase.h"

#include "base/MathCore.h"

void* CAlntElBase::CastTo(const char* name)
{
    return name == s_className ? this : nullptr;
}

bool CAlntElBase::GetEndStation(double& station) const
{
    double start = 0.0;
    double length = 0.0;
    // Both values go into locals first, so a failure leaves the caller's station as it was.
    if (!GetStartStation(start) || !GetLength(length))
        return false;
    station = start + length;
    return true;
}

std::optional<jov_text::CJovStringW> CAlntElBase::GetName() const
{
    return m_name;
}

bool CAlntElBase::SetName(const std::optional<jov_text::CJovStringW>& name)
{
    if (&name != &m_name)
        m_name = name;
    return true;
}

bool CAlntElBase::StationFromDistance(double distance, double& station) const
{
    double start = 0.0;
    if (!GetStartStation(start))
        return false;
    station = start + distance;
    return true;
}

bool CAlntElBase::DistanceFromStation(double station, double& distance) const
{
    double start = 0.0;
    if (!GetStartStation(start))
        return false;
    distance = station - start;
    return true;
}

void* CAlntElemImpl::CastTo(const char* name)
{
    return name == s_className ? this : nullptr;
}

bool CAlntElemImpl::IsValid() const
{
    return jov_math::IsDefined(m_startStation);
}

bool CAlntElemImpl::GetStartStation(double& station) const
{
    // Succeeds even when the station is undefined; IsValid tells the difference.
    station = m_startStation;
    return true;
}
