/*
 * Holds what the spiral shapes share: the undefined state, the distance check, the chord test and
 * the choice of a shape by kind. GetLocalPoint checks validity, clamps the distance and answers
 * degenerate spirals itself, so PointOnCurve is called from here only with a checked distance and
 * a non-zero length and radius.
 */
#include "spirals/CurveSpiralTStoSCBase.h"

#include "jovsys/jov_logging.h"

#include <cmath>

using namespace jov_math;

namespace {

// Chords turning by more than this are always refined.
constexpr double kMaxChordTurn = 0.19634954084936207; // pi / 16

} // namespace

void CCurveSpiralTStoSCBase::Reset()
{
    m_length = kUndefined;
    m_radius = kUndefined;
    m_totalAngle = CAngle::Undefined();
    m_endX = kUndefined;
    m_endY = kUndefined;
}

bool CCurveSpiralTStoSCBase::IsChordWithin(double step, double start, double tolerance) const
{
    if (!IsValid() || m_length == 0.0 || m_radius == 0.0)
        return true;
    // Half the turn of a clothoid's tangent over the step, from ((start + step)^2 - start^2) / (2
    // L R). For L = 100, R = 200, start 0 and step 50 it is 0.03125, and the deviation tested
    // below is about 1.56.
    const double a = (2.0 * start + step) * step / (4.0 * m_length * m_radius);
    if (std::fabs(a) >= kMaxChordTurn)
        return false;
    return tolerance > std::fabs(std::tan(a) * step);
}

void CCurveSpiralTStoSCBase::CopyFrom(const CCurveSpiralTStoSCBase& other)
{
    CCurveSpiralTStoSCBase::operator=(other);
}

bool CCurveSpiralTStoSCBase::GetLocalPoint(double s, double& x, double& y) const
{
    if (!IsValid()) {
        JOV_DBGCHK("");
        return false;
    }
    if (!ClampDistance(s))
        return false;
    if (m_length == 0.0 || m_radius == 0.0) {
        x = 0.0;
        y = 0.0;
        return true;
    }
    PointOnCurve(s, x, y);
    return true;
}

bool CCurveSpiralTStoSCBase::ClampDistance(double& s) const
{
    if (ClampWithTolerance(s, 0.0, m_length))
        return true;
    JOV_DBGCHK("");
    return false;
}

#include "spirals/CubicSpiralTStoSC.h"
#include "spirals/EulerSpiralTStoSC.h"

namespace jov_math {

std::unique_ptr<CCurveSpiralTStoSCBase> CreateSpiralStrategy(int kind)
{
    if (kind == 2)
        return std::make_unique<CCubicSpiralTStoSC>();
    if (kind != 1)
        JOV_DBGCHK("");
    return std::make_unique<CEulerSpiralTStoSC>();
}

} // namespace jov_math
