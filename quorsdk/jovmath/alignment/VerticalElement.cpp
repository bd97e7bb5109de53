/*
 * Evaluates a grade line or a parabola from its start values, length and two percent grades.
 * Distances run from the start station, and GradesDiffer decides which formula applies. Values
 * close to an end are snapped onto it before the range tests, so rounding does not push an end
 * point outside. The elevation step matters only for a zero-length grade line and is set by
 * SetGradeLine.
 */
#include "alignment/VerticalElement.h"

#include "base/MathCore.h"

#include <algorithm>
#include <cmath>

using namespace jov_math;

CVerticalElement::CVerticalElement(double startElevation, double startStation, double length, double grade)
    : m_startElevation(startElevation), m_start(startStation), m_length(length), m_startGrade(grade), m_endGrade(grade)
{
}

CVerticalElement::CVerticalElement(double startElevation, double startStation, double length, double startGrade,
                                   double endGrade)
    : m_startElevation(startElevation)
    , m_start(startStation)
    , m_length(length)
    , m_startGrade(startGrade)
    , m_endGrade(endGrade)
{
}

void* CVerticalElement::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return CastToBases(name);
}

bool CVerticalElement::GradesDiffer() const
{
    // Grades closer than this count as equal, which keeps the element a grade line in every method
    // that branches here.
    return std::fabs(m_startGrade - m_endGrade) > kMachineEpsilon;
}

bool CVerticalElement::GetLength(double& length) const
{
    if (IsUndefined(m_length))
        return false;
    length = m_length;
    return true;
}

bool CVerticalElement::GetStartStation(double& station) const
{
    station = m_start;
    return true;
}

bool CVerticalElement::IsValid() const
{
    // Zero length is valid, as a vertical jump needs it; a NaN fails the comparison and is
    // invalid.
    return m_length >= 0.0;
}

int CVerticalElement::GetKind() const
{
    return GradesDiffer() ? 1 : 0;
}

double CVerticalElement::EndElevation() const
{
    // A jump starts and ends at the same station, so its end elevation is the start plus the step.
    if (IsZero(m_length) && !GradesDiffer())
        return m_startElevation + m_step;
    double elevation = 0.0;
    return ElevationAtDistance(m_length, elevation) == 0 ? elevation : 0.0;
}

int CVerticalElement::ElevationAtDistance(double x, double& elevation) const
{
    const double L = m_length;
    if (IsUndefined(x))
        x = 0.0;
    // The half in which x lies decides which end it is snapped to and tested against. With a
    // length of 100, 120 returns 2 and -5 returns 1, both leaving elevation unwritten.
    if (2.0 * x >= L) {
        if (std::fabs(x - L) <= kPositionTolerance)
            x = L;
        if (x > L)
            return 2;
    } else {
        if (std::fabs(x) <= kPositionTolerance)
            x = 0.0;
        if (x < 0.0)
            return 1;
    }
    // The grade term is the mean grade from the start to x. From elevation 100 with grades 2 and
    // -2 over 200, x = 100 gives 100 + (0.02 - 0.01) * 100 = 101, and x = 200 gives 100 again. A
    // near-zero length must skip the division by L.
    if (GradesDiffer())
        elevation = std::fabs(L) <= kZeroTolerance
                        ? m_startElevation
                        : m_startElevation + (m_startGrade / 100.0 + (m_endGrade - m_startGrade) * x / (200.0 * L)) * x;
    else
        elevation = std::fabs(L) > kZeroTolerance ? m_startElevation + m_startGrade * x / 100.0 : m_startElevation + m_step;
    return 0;
}

bool CVerticalElement::GetGradeAtDistance(double x, double& grade) const
{
    const double L = m_length;
    if (IsZero(x))
        x = 0.0;
    if (std::fabs(x - L) <= kPositionTolerance)
        x = L;
    // The negated comparison also rejects a NaN distance.
    if (!(x >= 0.0) || x > L)
        return false;
    // Linear between the two grades: 2 to -2 over 200 gives 1 at x = 50.
    grade = GradesDiffer() && std::fabs(L) > kZeroTolerance ? m_startGrade + (m_endGrade - m_startGrade) * x / L
                                                            : m_startGrade;
    return true;
}

double CVerticalElement::GetApproximationStep(double station, double tolerance) const
{
    const double L = m_length;
    const double end = m_start + L;
    if (std::fabs(station - m_start) <= kZeroTolerance)
        station = m_start;
    if (std::fabs(station - end) <= kPositionTolerance)
        station = end;
    if (!(L >= 0.0) || station < m_start || station > end)
        return 0.0;
    const double rest = end - station;
    // With a = (end grade - start grade) * 0.005 / L as the quadratic coefficient, a chord of
    // length s has sagitta |a| * s * s / 4. Grades 2 and -2 over 200 give |a| = 0.0001, so a
    // tolerance of 0.01 allows s = 20.
    if (GradesDiffer() && std::fabs(L) > kPositionTolerance) {
        // The chord whose sagitta on the parabola equals the tolerance.
        const double step = 2.0 * std::sqrt(std::fabs(tolerance / ((m_endGrade - m_startGrade) * 0.005 / L)));
        // A step that would end almost at the element's end gives way to the whole rest, which
        // avoids a sliver as the last chord.
        if (IsDefined(step) && step <= rest && std::fabs(step - rest) > kPositionTolerance)
            return step;
    }
    return rest;
}

bool CVerticalElement::GetPvi(CVerticalPvi& pvi) const
{
    double s0 = 0.0;
    if (!IsValid() || !GetStartStation(s0))
        return false;
    const double L = m_length;
    // The end tangents of a parabola meet at half its length. Start station 1000, elevation 100,
    // grade 2 and length 200 put the intersection at 1100 with elevation 102. A grade line reports
    // its end point with no curve.
    if (GradesDiffer()) {
        pvi.station = s0 + L / 2.0;
        pvi.elevation = m_startElevation + m_startGrade * (L / 2.0) / 100.0;
        pvi.curveLength = L;
        pvi.curveStart = pvi.station - L / 2.0;
    } else {
        pvi.station = s0 + L;
        pvi.elevation = m_startElevation + m_startGrade * L / 100.0;
        pvi.curveLength = 0.0;
        pvi.curveStart = s0 + L;
    }
    pvi.radius = 0.0;
    return true;
}

bool CVerticalElement::SetStart(double elevation, double station)
{
    m_startElevation = elevation;
    m_start = station;
    return true;
}

bool CVerticalElement::IsEqual(const CVertAlntElemBase* other) const
{
    const auto* o = RttiCast<CVerticalElement>(other);
    if (!o)
        return false;
    // The start station takes no part, so equal shapes at different stations compare equal.
    return std::fabs(m_startElevation - o->m_startElevation) <= kZeroTolerance &&
           std::fabs(m_length - o->m_length) <= kZeroTolerance &&
           std::fabs(m_startGrade - o->m_startGrade) <= kZeroTolerance &&
           std::fabs(m_endGrade - o->m_endGrade) <= kZeroTolerance && std::fabs(m_step - o->m_step) <= kZeroTolerance;
}

void CVerticalElement::SetGradeLine(double sA, double zA, double sB, double zB)
{
    // From (100, 10) to (300, 14) the length is 200 and the grade 2. From (100, 10) to (100, 13)
    // the length and grade are 0 and the step is 3. An end station before the start gives zero
    // length and no rise.
    double L = std::max(sA, sB) - sA;
    const double rise = sB >= sA ? zB - zA : 0.0;
    double grade = 0.0;
    if (std::fabs(L) <= kZeroTolerance) {
        L = 0.0;
        m_step = std::fabs(rise) <= kZeroTolerance ? 0.0 : rise;
    } else {
        grade = rise * 100.0 / L;
        m_step = 0.0;
    }
    SetStart(zA, sA);
    m_length = L;
    m_startGrade = m_endGrade = grade;
}

void CVerticalElement::SetGrades(double startGrade, double endGrade)
{
    // Length and step stay as they are; only Clear and SetGradeLine change the step.
    m_startGrade = startGrade;
    m_endGrade = endGrade;
}

void CVerticalElement::Clear()
{
    m_startElevation = m_start = m_length = m_startGrade = m_endGrade = m_step = 0.0;
}
