/*
 * Builds and evaluates a vertical element made of a grade line followed by a circular arc. SetPvi
 * stores the PVI and the wanted radius and leaves both parts collapsed at that point.
 * UpdateFromNeighbours then fits them between the previous element's end and the next element's
 * PVI, or falls back to BuildSimple when no curve can be fitted. Queries try the grade line first
 * and pass what it does not cover to the arc, with the distance reduced by the line's length.
 */
#include "alignment/AlntVeLsWithArc.h"

#include "base/MathCore.h"
#include "jovsys/jov_logging.h"

#include <cmath>

using namespace jov_math;

void* CAlntVeLsWithArc::CastTo(const char* name)
{
    // Compares addresses, not text: a name matches only if it is the s_className pointer itself,
    // so an equal string stored elsewhere goes on to the bases.
    if (name == s_className)
        return this;
    return CastToBases(name);
}

bool CAlntVeLsWithArc::IsValid() const
{
    return m_tangent.IsValid() && m_arc.IsValid() && IsDefined(m_pviStation) && IsDefined(m_pviElevation);
}

int CAlntVeLsWithArc::ElevationAtDistance(double x, double& elevation) const
{
    if (!IsValid())
        return 2;
    const int code = m_tangent.ElevationAtDistance(x, elevation);
    // Code 2 from the line means the arc has to answer; any other code is final. With a line of
    // 80, x = 95 reaches the arc as 15.
    if (code != 2)
        return code;
    return m_arc.ElevationAtDistance(x - m_tangent.Length(), elevation);
}

bool CAlntVeLsWithArc::GetGradeAtDistance(double x, double& grade) const
{
    if (!IsValid())
        return false;
    if (m_tangent.GetGradeAtDistance(x, grade))
        return true;
    return m_arc.GetGradeAtDistance(x - m_tangent.Length(), grade);
}

double CAlntVeLsWithArc::GetApproximationStep(double station, double tolerance) const
{
    double S = 0.0;
    if (!IsValid() || !GetStartStation(S))
        return 0.0;
    const double length = Length();
    const double end = S + length;
    const double given = station;
    // Stations a rounding error away from the start, the end or the arc's beginning are snapped
    // onto it, so that the range test and the choice of part do not turn on noise.
    if (std::fabs(station - S) <= kZeroTolerance)
        station = S;
    if (std::fabs(station - end) <= kPositionTolerance)
        station = end;
    if (length < 0.0 || station < S || station > end)
        return 0.0;
    // Without a curve the element is one straight line, so a single step reaches its end.
    if (std::fabs(m_arc.GetRadius()) <= kZeroTolerance)
        return end - given;
    const double arcStart = S + m_tangent.Length();
    if (std::fabs(station - arcStart) <= kPositionTolerance)
        station = arcStart;
    // The part measures its step from the snapped station; adding the snap's own movement makes
    // the result count from the station the caller passed.
    const double shift = station - given;
    if (station < arcStart)
        return m_tangent.GetApproximationStep(station, tolerance) + shift;
    return m_arc.GetApproximationStep(station, tolerance) + shift;
}

bool CAlntVeLsWithArc::GetPvi(CVerticalPvi& pvi) const
{
    if (!IsValid())
        return false;
    if (std::fabs(m_arc.GetRadius()) > kZeroTolerance)
        return m_arc.GetPvi(pvi);
    // A zero-radius arc has no tangents to intersect, so the stored PVI is returned.
    pvi = {m_pviStation, m_pviElevation, 0.0, m_pviStation, 0.0};
    return true;
}

void CAlntVeLsWithArc::Reset()
{
    m_pviStation = m_pviElevation = kUndefined;
    m_tangent.Clear();
    m_arc.Reset();
    m_radius = 0.0;
}

void CAlntVeLsWithArc::SetPvi(double station, double elevation, double radius)
{
    // Reset comes first because it also clears the radius and the PVI. The arc gets radius 0 here;
    // m_radius keeps the wanted value until UpdateFromNeighbours knows both grades.
    Reset();
    m_radius = radius;
    m_pviStation = station;
    m_pviElevation = elevation;
    m_tangent.SetGradeLine(station, elevation, station, elevation);
    m_arc.SetFromGradesAt({station, elevation}, 0.0, 0.0, 0.0);
}

void CAlntVeLsWithArc::BuildSimple(double startStation)
{
    // The start elevation is taken from the line as it stands, so it must be set before this call.
    // The arc comes second because it reads the grades of the new line.
    m_tangent.SetGradeLine(startStation, m_tangent.StartElevation(), m_pviStation, m_pviElevation);
    m_arc.SetFromGradesAt({m_pviStation, m_pviElevation}, m_tangent.StartGrade(), m_tangent.EndGrade(), 0.0);
}

bool CAlntVeLsWithArc::UpdateFromNeighbours(const CAlntVe* previous, const CAlntVe* next)
{
    double S = 0.0;
    if (previous) {
        // The previous element's end is read here, so it must be up to date before this one.
        // SetStart takes elevation then station, the reverse of SetGradeLine.
        if (!m_tangent.SetStart(previous->EndElevation(), previous->EndStation()) || !GetStartStation(S))
            return false;
    } else {
        GetStartStation(S);
        // With the PVI on the start there is no run to form a grade from, so the start takes the
        // PVI's elevation and both parts collapse there.
        if (IsZero(m_pviStation - S)) {
            m_tangent.SetStart(m_pviElevation, m_pviStation);
            BuildSimple(m_pviStation);
            return true;
        }
    }

    CVerticalPvi N;
    const double dIn = m_pviStation - S;
    // A curve needs a radius, a next element of kind 2 or 4 that yields a PVI, and the start, this
    // PVI and the next one in ascending order. N is filled inside this condition and is used only
    // when it holds.
    const bool curve = std::fabs(m_radius) > kZeroTolerance && next && (next->GetKind() == 2 || next->GetKind() == 4) &&
                       next->GetPvi(N) && dIn >= 0.0 && N.station - m_pviStation >= 0.0;
    if (!curve) {
        BuildSimple(S);
        return true;
    }
    const double dOut = N.station - m_pviStation;
    // Grades are in percent: a PVI 50 beyond the start and 1 higher gives 1 * 100 / 50 = 2. A run
    // of almost nothing gives grade 0 instead of a division by it.
    const double gradeIn = dIn > kZeroTolerance ? (m_pviElevation - StartElevation()) * 100.0 / dIn : 0.0;
    const double gradeOut = dOut > kZeroTolerance ? (N.elevation - m_pviElevation) * 100.0 / dOut : 0.0;

    // The arc's own PVI relative to its centre tells where to put the
    // centre so that the tangents meet at this element's PVI.
    m_arc.SetFromGradesAt({0.0, 0.0}, gradeIn, gradeOut, m_radius);
    // If the arc centred on the origin has its PVI at station -3, the centre moves to m_pviStation
    // + 3, which brings the PVI back to m_pviStation.
    CVerticalPvi relative;
    const bool pviFound = m_arc.GetPvi(relative);
    m_arc.SetFromGradesAt({m_pviStation - relative.station, m_pviElevation - relative.elevation}, gradeIn, gradeOut,
                          m_radius);
    double arcStart = 0.0;
    if (!pviFound || !m_arc.GetStartStation(arcStart) || IsUndefined(arcStart))
        JOV_DBGCHK("");

    // The start elevation is held by the line itself, so it is read before Clear and put back
    // afterwards.
    const double startElevation = StartElevation();
    m_tangent.Clear();
    m_tangent.SetStart(startElevation, S);
    // The line fills the gap before the arc: S = 0 and arcStart = 80 give a length of 80 at
    // gradeIn. An arc beginning at or before S leaves a line of zero length.
    if (arcStart - S > kPositionTolerance) {
        m_tangent.SetLength(arcStart - S);
        m_tangent.SetGrades(gradeIn, gradeIn);
    } else {
        m_tangent.SetLength(0.0);
        m_tangent.SetGrades(0.0, 0.0);
    }
    return true;
}

bool CAlntVeLsWithArc::IsEqual(const CVertAlntElemBase* other) const
{
    const auto* o = RttiCast<CAlntVeLsWithArc>(other);
    // Compares the built geometry; the stored PVI and radius do not take part.
    return o && m_tangent.IsEqual(&o->m_tangent) && m_arc.IsEqual(&o->m_arc);
}
