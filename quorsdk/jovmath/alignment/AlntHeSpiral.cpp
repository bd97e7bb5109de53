/*
 * Implements the spiral element: cast, clone and visitor dispatch, plus a comparison that adds the
 * curve kind and the radii at both ends to the shared check of length and start direction.
 */
#include "alignment/AlntHeSpiral.h"

#include <cmath>

using namespace jov_math;

namespace {

// Undefined in both, or defined here and equal to the other's.
bool SameRadius(double mine, double theirs)
{
    // Undefined is NaN, which does not even equal itself, so two undefined radii need this test.
    // If only theirs is undefined, the tolerance test below is false.
    if (IsUndefined(mine))
        return IsUndefined(theirs);
    return std::fabs(mine - theirs) <= kZeroTolerance;
}

} // namespace

void* CAlntHeSpiral::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return CastToBases(name);
}

std::unique_ptr<CAlntHe> CAlntHeSpiral::Clone() const
{
    return std::make_unique<CAlntHeSpiral>(*this);
}

bool CAlntHeSpiral::AcceptElementVisitor(CAlntHeElementVisitor& visitor)
{
    return visitor.Visit(*this);
}

bool CAlntHeSpiral::AcceptElementVisitor(CAlntHeElementVisitor& visitor) const
{
    return visitor.Visit(*this);
}

bool CAlntHeSpiral::IsEqual(const CHorzAlntElemBase* other) const
{
    if (!other)
        return false;
    const auto* spiral = RttiCast<CAlntHeSpiral>(static_cast<const CRttiBase*>(other));
    // The kind is compared separately, since curves of different kinds can agree in length,
    // direction and radii.
    if (!spiral || spiral->GetCurve().GetData().GetKind() != m_curve.GetData().GetKind())
        return false;
    const CAlntHeT* same = nullptr;
    if (!IsEqualBase(other, s_className, same))
        return false;
    return SameRadius(m_curve.GetStartRadius(), same->GetCurve().GetStartRadius()) &&
           SameRadius(m_curve.GetEndRadius(), same->GetCurve().GetEndRadius());
}
