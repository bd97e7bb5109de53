/*
 * Answers elevation and grade queries for a chain of vertical elements. FindElementAtStation turns
 * a station into an element and a distance into it, and the element does the arithmetic. The
 * elevation queries try this inside lookup first and differ only in what they give outside: a
 * continued end grade or a fixed value. Grades have no such continuation and fail outside.
 */
#include "alignment/VertAlntBase.h"

#include "alignment/AlntStationSearch.h"
#include "alignment/VertAlntElemBase.h"

using namespace jov_math;

void* CVertAlntBase::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return CAlntBase::CastTo(name);
}

CVertAlntElemBase* CVertAlntBase::GetFirstElement() const
{
    return GetElementCount() > 0 ? GetElement(0) : nullptr;
}

CVertAlntElemBase* CVertAlntBase::GetLastElement() const
{
    const std::size_t n = GetElementCount();
    return n > 0 ? GetElement(n - 1) : nullptr;
}

bool CVertAlntBase::GetEndElevation(double* out) const
{
    const CVertAlntElemBase* last = GetLastElement();
    if (!last)
        return false;
    *out = last->EndElevation();
    return true;
}

CVertAlntElemBase* CVertAlntBase::FindElementAtStation(double station, double* distance, std::size_t* index) const
{
    // The search reaches elements only through the count and the accessor, so it works for
    // whatever storage a derived class uses.
    const std::size_t found = FindElementWithHint(
        m_searchHint, GetElementCount(), [this](std::size_t i) { return GetElement(i); }, station, distance, index);
    return found == kNoIndex ? nullptr : GetElement(found);
}

bool CVertAlntBase::GetElevationAtStationInside(double station, double* z) const
{
    double d = 0.0;
    const CVertAlntElemBase* element = FindElementAtStation(station, &d);
    // An element that was found can still report 1 or 2 for a distance off its ends; only 0 counts
    // as success.
    return element && element->ElevationAtDistance(d, *z) == 0;
}

int CVertAlntBase::InsideOrEndStation(double station, double* z, bool* extended, double& end) const
{
    if (GetElevationAtStationInside(station, z)) {
        *extended = false;
        return 1;
    }
    // The end station is fetched only after the inside lookup has failed, so callers may use end
    // only when the result is 0.
    return GetElementCount() > 0 && GetEndStation(&end) ? 0 : -1;
}

bool CVertAlntBase::GetElevationAtStation(double station, double* z, bool* extended) const
{
    double end = 0.0;
    const int inside = InsideOrEndStation(station, z, extended, end);
    if (inside != 0)
        return inside > 0;
    // Inside the alignment (or at no station at all) a failed lookup is a
    // failure, never a height on the first grade.
    if (!(station < GetStartStation() || station > end))
        return false;
    // After the check above, a station below the end lies before the start, where its distance is
    // negative. With start elevation 50, first grade 2 and distance -10 the result is 50 + 2 * -10
    // * 0.01 = 49.8.
    if (station < end) {
        const CVertAlntElemBase* first = GetFirstElement();
        if (!first)
            return false;
        *z = GetStartElevation() + first->StartGrade() * DistanceFromStation(station) * 0.01;
    } else {
        // Only the distance past the end counts: an end elevation of 60, a last grade of -3 and 20
        // beyond the end give 59.4.
        const CVertAlntElemBase* last = GetLastElement();
        double endElevation = 0.0;
        if (!last || !GetEndElevation(&endElevation))
            return false;
        *z = endElevation + last->EndGrade() * (DistanceFromStation(station) - DistanceFromStation(end)) * 0.01;
    }
    *extended = true;
    return true;
}

bool CVertAlntBase::GetElevationAtStation(double station, double* z) const
{
    // The flag is dropped, so callers of this overload cannot tell a continued elevation from an
    // inside one.
    bool extended = false;
    return GetElevationAtStation(station, z, &extended);
}

bool CVertAlntBase::GetElevationAtStationHeld(double station, double* z, bool* extended) const
{
    double end = 0.0;
    const int inside = InsideOrEndStation(station, z, extended, end);
    if (inside != 0)
        return inside > 0;
    if (station < end) {
        *z = 0.0;
    } else if (!GetEndElevation(z)) {
        return false;
    }
    *extended = true;
    return true;
}

bool CVertAlntBase::GetGradeAtStation(double station, double* grade) const
{
    double d = 0.0;
    const CVertAlntElemBase* element = FindElementAtStation(station, &d);
    return element && element->GetGradeAtDistance(d, *grade);
}
