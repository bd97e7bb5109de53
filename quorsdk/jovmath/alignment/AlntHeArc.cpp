/*
 * Implements the circular arc element on top of CAlntHeT, adding the radius to the comparison and
 * loading the curve from an arc definition.
 */
#include "alignment/AlntHeArc.h"

#include <cmath>

using namespace jov_math;

void* CAlntHeArc::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return CastToBases(name);
}

std::unique_ptr<CAlntHe> CAlntHeArc::Clone() const
{
    return std::make_unique<CAlntHeArc>(*this);
}

bool CAlntHeArc::AcceptElementVisitor(CAlntHeElementVisitor& visitor)
{
    return visitor.Visit(*this);
}

bool CAlntHeArc::AcceptElementVisitor(CAlntHeElementVisitor& visitor) const
{
    return visitor.Visit(*this);
}

bool CAlntHeArc::IsEqual(const CHorzAlntElemBase* other) const
{
    const CAlntHeT* same = nullptr;
    if (!IsEqualBase(other, s_className, same))
        return false;
    // IsEqualBase has already matched length and start direction, and same is set once it returns
    // true.
    return std::fabs(m_curve.GetRadius() - same->GetCurve().GetRadius()) <= kZeroTolerance;
}

void CAlntHeArc::SetFromArcGeometry(const CArcDefinition& definition)
{
    // SetAzimuth also marks the direction as fixed, so a later UpdateFromAlignment moves the
    // origin but keeps this tangent.
    SetAzimuth(definition.GetStartTangent().Degrees());
    const double radius = definition.GetStart().DistanceTo(definition.GetCentre());
    // A full circle has its own setter, which takes no sweep.
    if (definition.IsFullCircle())
        m_curve.GetData().SetFullCircle(radius, definition.IsCounterClockwise());
    else
        m_curve.GetData().SetSweep(definition.GetSweep(), radius, definition.IsCounterClockwise());
}
