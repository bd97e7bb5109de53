/*
 * Supplies the shared part of a segment: the CPoint2D overloads unpack or fill a point and forward
 * to the coordinate versions that concrete kinds implement, so both forms give one result. It also
 * interpolates an optional value along the length, which works only for a kind that overrides both
 * GetStartValue and GetEndValue.
 */
#include "segments/GenericSegment.h"

#include "base/MathCore.h"

#include "jovsys/jov_logging.h"

void* CGenericSegment::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return CRttiBase::CastTo(name);
}

void CGenericSegment::GetStartPoint(CPoint2D& out) const
{
    out = {GetStartX(), GetStartY()};
}

void CGenericSegment::GetEndPoint(CPoint2D& out) const
{
    out = {GetEndX(), GetEndY()};
}

double CGenericSegment::StepPoint(double distance, double chordTolerance, CPoint2D& out) const
{
    return StepPoint(distance, chordTolerance, out.x, out.y);
}

bool CGenericSegment::GetPointAt(double distance, CPoint2D& out) const
{
    return GetPointAt(distance, out.x, out.y);
}

bool CGenericSegment::GetPointAtOffset(double distance, double offset, CPoint2D& out) const
{
    return GetPointAtOffset(distance, offset, out.x, out.y);
}

bool CGenericSegment::ProjectPoint(const CPoint2D& point, double& distance, double& offset) const
{
    return ProjectPoint(point.x, point.y, distance, offset);
}

bool CGenericSegment::GetDistanceTo(const CPoint2D& point, double& distance) const
{
    return GetDistanceTo(point.x, point.y, distance);
}

bool CGenericSegment::GetStartValue(double& /*value*/) const
{
    return false;
}

bool CGenericSegment::GetEndValue(double& /*value*/) const
{
    return false;
}

bool CGenericSegment::GetValueAt(double distance, double& value) const
{
    double start = 0.0;
    double end = 0.0;
    if (!GetStartValue(start) || !GetEndValue(end))
        return false;
    const double length = GetLength();
    // Avoids dividing by zero; a segment without length has just its start value.
    if (jov_math::IsZero(length))
        value = start;
    else
        value = start * (length - distance) / length + end * distance / length;
    return true;
}

bool CGenericSegment::GetValueAtPoint(const CPoint2D& point, double& value) const
{
    return GetValueAtPoint(point.x, point.y, value);
}

bool CGenericSegment::GetValueAtPoint(double x, double y, double& value) const
{
    double distance = 0.0;
    double offset = 0.0;
    if (!ProjectPoint(x, y, distance, offset))
        return false;
    // A point further than 0.05 to either side reaches the debug check rather than a false return;
    // the value depends on the distance alone.
    if (offset < -0.05 || offset > 0.05)
        JOV_DBGCHK("");
    return GetValueAt(distance, value);
}
