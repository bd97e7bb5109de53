/*
 * Keeps a straight segment as a length with an angle or as an end vector, and converts between the
 * two when a getter needs the other form. Each setter clears the values its input makes stale, so
 * that a cached result cannot outlive the data it came from. The nearest-point search works on the
 * end vector and falls back to the ends when the perpendicular foot is not between them.
 */
#include "curves/CurveDataSegment.h"

#include "base/PlaneGeometry.h"
#include "curves/NearestEnds.h"

#include "jovsys/jov_logging.h"

#include <cmath>

using namespace jov_math;

double CCurveDataSegment::GetLength() const
{
    if (IsDefined(m_length))
        return m_length;
    if (IsDefined(m_localEndX) && IsDefined(m_localEndY)) {
        m_length = std::sqrt(m_localEndX * m_localEndX + m_localEndY * m_localEndY);
        return m_length;
    }
    // This 0 is not cached, so the length stays undefined and can still be set or derived later.
    return 0.0;
}

double CCurveDataSegment::GetLocalEndX() const
{
    if (IsUndefined(m_localEndX) && IsDefined(m_length) && m_angle.IsDefined())
        m_localEndX = m_length * m_angle.Cos();
    return m_localEndX;
}

double CCurveDataSegment::GetLocalEndY() const
{
    if (IsUndefined(m_localEndY) && IsDefined(m_length) && m_angle.IsDefined())
        m_localEndY = m_length * m_angle.Sin();
    return m_localEndY;
}

bool CCurveDataSegment::GetAngle(CAngle& out) const
{
    if (!m_angle.IsDefined() && !m_angle.FromDirection(m_localEndY, m_localEndX))
        return false;
    out = m_angle;
    return true;
}

void CCurveDataSegment::SetLength(double length)
{
    m_localEndX = kUndefined;
    m_localEndY = kUndefined;
    m_length = length;
}

void CCurveDataSegment::SetAngle(const CAngle& angle)
{
    m_localEndX = kUndefined;
    m_localEndY = kUndefined;
    m_angle = angle;
}

void CCurveDataSegment::SetLocalEnd(double x, double y)
{
    m_localEndX = x;
    m_localEndY = y;
    // Both must be cleared, or GetLength and GetAngle would go on returning the old values. For
    // the end (3, 4) they then derive 5 and about 53.13 degrees.
    m_length = kUndefined;
    m_angle = CAngle::Undefined();
}

void CCurveDataSegment::Reset()
{
    m_localEndX = kUndefined;
    m_localEndY = kUndefined;
    m_length = kUndefined;
    // The angle becomes 0 and not undefined, so a following SetLength alone completes the record.
    m_angle = CAngle();
}

bool CCurveDataSegment::IsComplete() const
{
    return (IsDefined(m_localEndX) && IsDefined(m_localEndY)) || (m_angle.IsDefined() && IsDefined(m_length));
}

bool CCurveDataSegment::CheckComplete() const
{
    if (IsComplete())
        return true;
    JOV_DBGCHK("");
    return false;
}

double CCurveDataSegment::GetDirectionAt(double /*distance*/) const
{
    CAngle angle;
    return GetAngle(angle) ? angle.ValueOrZero() : 0.0;
}

double CCurveDataSegment::GetStepLength(double distance, double /*chordTolerance*/) const
{
    return GetLength() - distance;
}

bool CCurveDataSegment::GetLocalPoint(double distance, double& lx, double& ly) const
{
    // The distance is not limited to the segment, so values past either end give points on its
    // extension.
    if (!m_angle.IsDefined())
        m_angle.FromDirection(m_localEndY, m_localEndX);
    // The record's own angle keeps its sine and cosine cached between calls.
    lx = distance * m_angle.Cos();
    ly = distance * m_angle.Sin();
    return true;
}

bool CCurveDataSegment::FindNearestPoint(double lx, double ly, double& distance, double& along) const
{
    const double length = GetLength();
    if (NearestOnEmptyCurve(lx, ly, length, distance, along))
        return true;

    // The foot F of the perpendicular: on the line through the origin and
    // the end E, with (point - F) perpendicular to E.
    const double ex = GetLocalEndX();
    const double ey = GetLocalEndY();
    double fx = 0.0;
    double fy = 0.0;
    // The determinant is minus the squared length of E, so a segment too short to have a usable
    // direction fails here.
    if (!Solve2x2(ex, ey, lx * ex + ly * ey, ey, -ex, 0.0, &fx, &fy)) {
        JOV_DBGCHK("");
        return false;
    }

    // This dot product is negative exactly when F lies strictly between the origin and E. With E =
    // (10, 0) and the point (4, 3), F is (4, 0) and the product -24, so the distance is 3 and the
    // position 4.
    if ((fx - ex) * fx + (fy - ey) * fy < 0.0) {
        distance = Distance2D(lx, ly, fx, fy);
        along = std::sqrt(fx * fx + fy * fy);
        return true;
    }
    NearerEnd({lx, ly}, {ex, ey}, length, distance, along);
    return true;
}
