/*
 * Turns station queries on a vertical element into distance queries, which the concrete classes
 * answer. CAlntVe adds the start-station mix-in, guards lengths and end stations by validity, and
 * chains elements by taking a start from the end of the previous one. The free functions at the
 * end are typed wrappers around RttiCast.
 */
#include "alignment/VertAlntElemBase.h"

#include "alignment/AlntVeLsWithArc.h"
#include "alignment/VerticalLSElement.h"
#include "base/MathCore.h"

void* CVertAlntElemBase::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return CAlntElBase::CastTo(name);
}

double CVertAlntElemBase::EndStation() const
{
    double length = 0.0;
    double station = 0.0;
    // A failure yields 0.0, which looks the same as a real end at station 0; GetEndStation reports
    // the two apart.
    if (!GetLength(length) || !StationFromDistance(length, station))
        return 0.0;
    return station;
}

bool CVertAlntElemBase::GetElevationAtStation(double station, double& elevation) const
{
    double distance = 0.0;
    if (!DistanceFromStation(station, distance))
        return false;
    return ElevationAtDistance(distance, elevation) == 0;
}

bool CVertAlntElemBase::GetElevationAtDistance(double distance, double& elevation) const
{
    return ElevationAtDistance(distance, elevation) == 0;
}

bool CVertAlntElemBase::GetGradeAtStation(double station, double& grade) const
{
    double distance = 0.0;
    if (!DistanceFromStation(station, distance))
        return false;
    return GetGradeAtDistance(distance, grade);
}

void* CAlntVe::CastTo(const char* name)
{
    return CastToBases(name);
}

void* CAlntVe::CastToBases(const char* name)
{
    // Names are compared by address, so callers must pass the s_className array of the class
    // itself. With two base classes the addresses of the parts can differ, hence the cast to the
    // exact type before the pointer becomes void*.
    if (name == CAlntVe::s_className)
        return static_cast<CAlntVe*>(this);
    if (name == CVertAlntElemBase::s_className)
        return static_cast<CVertAlntElemBase*>(this);
    if (name == CAlntElBase::s_className)
        return static_cast<CAlntElBase*>(this);
    if (name == CAlntElemImpl::s_className)
        return static_cast<CAlntElemImpl*>(this);
    return nullptr;
}

bool CAlntVe::GetLength(double& length) const
{
    if (!IsValid())
        return false;
    const double value = Length();
    // The output is written only after both checks, so a failed call leaves the caller's value
    // alone.
    if (jov_math::IsUndefined(value))
        return false;
    length = value;
    return true;
}

bool CAlntVe::GetStartStation(double& station) const
{
    return CAlntElemImpl::GetStartStation(station);
}

bool CAlntVe::GetEndStation(double& station) const
{
    double start = 0.0;
    double length = 0.0;
    if (!IsValid() || !GetStartStation(start) || !GetLength(length))
        return false;
    station = start + length;
    return true;
}

double CAlntVe::EndStation() const
{
    return IsValid() ? CVertAlntElemBase::EndStation() : 0.0;
}

bool CAlntVe::IsValid() const
{
    return CAlntElemImpl::IsValid();
}

bool CAlntVe::UpdateFromNeighbours(const CAlntVe* previous, const CAlntVe* /*next*/)
{
    // The first element of a chain keeps its own start, and that counts as success.
    if (!previous)
        return true;
    // SetStart takes the elevation first and the station second.
    return SetStart(previous->EndElevation(), previous->EndStation());
}

namespace jov_math {

CAlntVe* ToAlntVe(CRttiBase* object)
{
    return RttiCast<CAlntVe>(object);
}

CAlntVeLsWithArc* ToAlntVeLsWithArc(CRttiBase* object)
{
    return RttiCast<CAlntVeLsWithArc>(object);
}

CVerticalLSElement* ToVerticalLSElement(CRttiBase* object)
{
    return RttiCast<CVerticalLSElement>(object);
}

} // namespace jov_math
