/*
 * Implements the straight element, whose shape is its length and whose direction comes from
 * chaining or from SetFromTwoPoints.
 */
#include "alignment/AlntHeSegment.h"

#include <cmath>

using namespace jov_math;

void* CAlntHeSegment::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return CastToBases(name);
}

std::unique_ptr<CAlntHe> CAlntHeSegment::Clone() const
{
    return std::make_unique<CAlntHeSegment>(*this);
}

bool CAlntHeSegment::AcceptElementVisitor(CAlntHeElementVisitor& visitor)
{
    return visitor.Visit(*this);
}

bool CAlntHeSegment::AcceptElementVisitor(CAlntHeElementVisitor& visitor) const
{
    return visitor.Visit(*this);
}

bool CAlntHeSegment::IsEqual(const CHorzAlntElemBase* other) const
{
    // Length and start direction are all that is compared for a straight element, so same is
    // needed only for the call.
    const CAlntHeT* same = nullptr;
    return IsEqualBase(other, s_className, same);
}

bool CAlntHeSegment::SetFromTwoPoints(const CPoint2D& start, const CPoint2D& end)
{
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const bool apart = std::fabs(dx) > kZeroTolerance || std::fabs(dy) > kZeroTolerance;
    // From (0, 0) to (3, 4) this gives about 53.13 degrees and length 5. Coinciding points also
    // pass through SetAzimuth, so their direction 0 is fixed as well.
    SetAzimuth(apart ? std::atan2(dy, dx) * kDegreesPerRadian : 0.0);
    m_curve.GetData().SetLength(apart ? std::sqrt(dx * dx + dy * dy) : 0.0);
    return apart;
}
