/*
 * Builds a long-section element from intersection points: a tangent from the start towards its own
 * point, then a parabola if that point has a curve length and the next point is known. The start,
 * m_pvi and m_next are the inputs, and Recompute derives both parts and the validity flag from
 * them. UpdateFromNeighbours supplies the start and the next point. Elevation and grade queries
 * split at the tangent's length.
 */
#include "alignment/VerticalLSElement.h"

#include "base/MathCore.h"
#include "jovsys/jov_logging.h"

#include <cmath>

using namespace jov_math;

namespace {

bool Near(double a, double b)
{
    return std::fabs(a - b) <= kPositionTolerance;
}

bool SamePvi(const CVerticalPvi& a, const CVerticalPvi& b)
{
    return std::fabs(a.station - b.station) <= kZeroTolerance && std::fabs(a.elevation - b.elevation) <= kZeroTolerance &&
           std::fabs(a.curveLength - b.curveLength) <= kZeroTolerance &&
           std::fabs(a.curveStart - b.curveStart) <= kZeroTolerance && std::fabs(a.radius - b.radius) <= kZeroTolerance;
}

} // namespace

void* CVerticalLSElement::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return CastToBases(name);
}

bool CVerticalLSElement::GetStartStation(double& station) const
{
    if (IsUndefined(m_start)) {
        station = 0.0;
        return false;
    }
    station = m_start;
    return true;
}

double CVerticalLSElement::Length() const
{
    return m_tangent.Length() + (m_hasCurve ? m_curve.Length() : 0.0);
}

double CVerticalLSElement::EndElevation() const
{
    // Without a curve the element ends at the intersection point itself, so its elevation is taken
    // directly rather than rebuilt from the grade.
    if (IsZero(m_pvi.curveLength))
        return m_hasPvi ? m_pvi.elevation : 0.0;
    return m_hasCurve ? m_curve.EndElevation() : m_tangent.EndElevation();
}

double CVerticalLSElement::EndGrade() const
{
    return m_hasCurve ? m_curve.EndGrade() : m_tangent.EndGrade();
}

int CVerticalLSElement::ElevationAtDistance(double x, double& elevation) const
{
    if (!m_valid)
        return 2;
    const int code = m_tangent.ElevationAtDistance(x, elevation);
    // Code 2 only means past the tangent, so the remainder is tried on the curve: x = 100 after a
    // tangent of 80 is 20 into it. Without a curve m_curve has zero length and answers 2 again.
    if (code != 2)
        return code;
    return m_curve.ElevationAtDistance(x - m_tangent.Length(), elevation);
}

bool CVerticalLSElement::GetGradeAtDistance(double x, double& grade) const
{
    if (!m_valid || IsUndefined(m_start))
        return false;
    const double length = Length();
    const double l1 = m_tangent.Length();
    if (IsZero(x))
        x = 0.0;
    if (Near(x, length))
        x = length;
    if (x < 0.0 || x > length || length < 0.0)
        return false;
    if (!m_hasCurve || std::fabs(length) <= kPositionTolerance) {
        grade = StartGrade();
        return true;
    }
    // At the joint the tangent answers; its grade equals the start grade of the curve.
    if (Near(x, l1))
        x = l1;
    if (x <= l1) {
        grade = StartGrade();
        return true;
    }
    return m_curve.GetGradeAtDistance(x - l1, grade);
}

double CVerticalLSElement::GetApproximationStep(double station, double tolerance) const
{
    if (!m_valid || IsUndefined(m_start))
        return 0.0;
    const double length = Length();
    const double end = m_start + length;
    // The step is computed from the snapped station but must be added to the caller's one, so the
    // snapping shift is added to the result.
    const double given = station;
    if (std::fabs(station - m_start) <= kZeroTolerance)
        station = m_start;
    if (Near(station, end))
        station = end;
    if (length < 0.0 || station < m_start || station > end)
        return 0.0;
    if (!m_hasCurve || std::fabs(length) <= kPositionTolerance)
        return end - given;
    const double curveStart = m_start + m_tangent.Length();
    if (Near(station, curveStart))
        station = curveStart;
    const double shift = station - given;
    // The tangent's step stops at its own end, so the start of the curve becomes a vertex of the
    // approximation.
    if (station < curveStart)
        return m_tangent.GetApproximationStep(station, tolerance) + shift;
    return m_curve.GetApproximationStep(station, tolerance) + shift;
}

bool CVerticalLSElement::GetPvi(CVerticalPvi& pvi) const
{
    // The record is copied even when the result is false.
    pvi = m_pvi;
    return m_hasPvi;
}

bool CVerticalLSElement::SetStart(double elevation, double station)
{
    m_startElevation = elevation;
    m_start = station;
    // The result is dropped: a start that does not fit the intersection point shows in m_valid,
    // not in the return value.
    Recompute(false);
    return true;
}

bool CVerticalLSElement::SetPvi(const CVerticalPvi& pvi, bool force)
{
    m_pvi = pvi;
    m_hasPvi = true;
    // Forcing skips only the first two checks in Recompute; those on tangent length and next point
    // still apply.
    return Recompute(force);
}

void CVerticalLSElement::SetRadius(const std::optional<double>& radius)
{
    // A radius carried by the intersection point blocks the change, and m_radius keeps its value.
    if (std::fabs(m_pvi.radius) > kZeroTolerance) {
        JOV_DBGCHK("");
        return;
    }
    if (&radius != &m_radius)
        m_radius = radius;
}

bool CVerticalLSElement::Recompute(bool force)
{
    const double S = m_start;
    const double Z = m_startElevation;
    // Both early returns come before the clearing below, so the earlier parts and validity
    // survive.
    if (IsUndefined(S) || IsUndefined(Z))
        return false;
    if (!m_hasPvi)
        return m_valid;
    // Clearing ahead of the checks means a rejected geometry leaves zero-length parts instead of
    // stale ones.
    m_tangent.Clear();
    m_curve.Clear();
    m_hasCurve = false;

    const CVerticalPvi& P = m_pvi;
    if (!force) {
        if (P.curveStart < S - kPositionTolerance) {
            m_valid = false;
            return false;
        }
        // A curve needs an incoming tangent, and a point at the start leaves no length to take its
        // grade from.
        if (Near(P.station, S) && !IsZero(P.curveLength)) {
            m_valid = false;
            return false;
        }
    }
    m_valid = true;
    // From station 1000, elevation 50, to a point at 1200, elevation 54, the incoming grade is 2.
    const double gradeIn = !IsZero(P.station - S) && P.station > S ? (P.elevation - Z) * 100.0 / (P.station - S) : 0.0;

    m_tangent.SetStart(Z, S);
    // The tangent stops at the curve start only when the next point is known. With the curve
    // starting at 1150 it is 150 long, otherwise it runs the full 200 to the point.
    double l1 = (m_hasNext ? P.curveStart : P.station) - S;
    if (Near(l1, 0.0))
        l1 = 0.0;
    m_valid = l1 >= 0.0;
    if (m_hasNext) {
        const CVerticalPvi& N = m_next;
        // Neighbouring curves may touch but not overlap: a curve from 1150 with length 100 needs
        // the next one to start at 1250 or later, within the tolerance.
        if (N.curveStart < P.curveStart + P.curveLength - kPositionTolerance)
            m_valid = false;
        if (Near(N.station, P.station) && !IsZero(N.curveLength))
            m_valid = false;
    }
    if (!m_valid)
        return false;

    m_tangent.SetLength(l1);
    m_tangent.SetGrades(gradeIn, gradeIn);
    if (!m_hasNext)
        return true;

    const CVerticalPvi& N = m_next;
    const double gradeOut = !IsZero(N.station - P.station) ? (N.elevation - P.elevation) * 100.0 / (N.station - P.station) : 0.0;
    // The tangent must have its length and grades by now, as its end elevation starts the curve.
    // Continuing the example, that is 53. A next point at 1400, elevation 52, makes the outgoing
    // grade -1, and the curve ends at 53.5, on the outgoing tangent.
    m_curve.SetStart(m_tangent.EndElevation(), S + l1);
    if (!IsZero(P.curveLength)) {
        m_hasCurve = true;
        m_curve.SetLength(P.curveLength);
        m_curve.SetGrades(gradeIn, gradeOut);
    }
    return m_valid;
}

bool CVerticalLSElement::UpdateFromNeighbours(const CAlntVe* previous, const CAlntVe* next)
{
    if (previous) {
        // The previous element must be up to date already, since its end is read here.
        SetStart(previous->EndElevation(), previous->EndStation());
    } else if (m_hasPvi) {
        // The first element starts at its own intersection point, where Recompute without force
        // rejects a curve.
        m_start = m_pvi.station;
        m_startElevation = m_pvi.elevation;
    }
    // Only the long-section kinds supply a next point; before any other element the tangent runs
    // to this element's own point.
    if (!next || (next->GetKind() != 2 && next->GetKind() != 4)) {
        m_hasNext = false;
        Recompute(false);
        return true;
    }
    CVerticalPvi record;
    if (!next->GetPvi(record))
        return true;
    if (m_hasPvi) {
        // These repeat the checks of Recompute ahead of storing, so a next point that does not fit
        // leaves m_next as it was.
        if (record.curveStart < m_pvi.curveStart + m_pvi.curveLength - kPositionTolerance)
            return false;
        if (Near(record.station, m_pvi.station) && !IsZero(record.curveLength))
            return false;
        m_next = record;
        m_hasNext = true;
        return Recompute(false);
    }
    // Without an own point nothing can be computed yet; the record waits for SetPvi.
    m_next = record;
    m_hasNext = true;
    return true;
}

bool CVerticalLSElement::IsEqual(const CVertAlntElemBase* other) const
{
    const auto* o = RttiCast<CVerticalLSElement>(other);
    if (!o || m_hasCurve != o->m_hasCurve || m_hasPvi != o->m_hasPvi || m_hasNext != o->m_hasNext)
        return false;
    // The flags are known to be equal here, so each record is compared only when both elements
    // have one.
    if (m_hasPvi && !SamePvi(m_pvi, o->m_pvi))
        return false;
    if (m_hasNext && !SamePvi(m_next, o->m_next))
        return false;
    if (std::fabs(m_startElevation - o->m_startElevation) > kZeroTolerance)
        return false;
    return m_hasCurve ? m_tangent.IsEqual(&o->m_tangent) : m_curve.IsEqual(&o->m_curve);
}
