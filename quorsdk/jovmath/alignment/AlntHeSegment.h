#pragma once

#include "alignment/AlntHeT.h"
#include "curves/CurveSegment.h"

// A straight element.
class CAlntHeSegment : public CAlntHeT<CCurveSegment>
{
public:
    static constexpr char s_className[] = "CAlntHeSegment";

    CAlntHeSegment() = default;
    CAlntHeSegment(const CAlntHeSegment& other) = default;

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    int GetKind() const override { return 0; }
    std::unique_ptr<CAlntHe> Clone() const override;
    bool AcceptElementVisitor(CAlntHeElementVisitor& visitor) override;
    bool AcceptElementVisitor(CAlntHeElementVisitor& visitor) const override;
    bool IsEqual(const CHorzAlntElemBase* other) const override;

    // Direction (fixed) and length from one point to another; the points
    // themselves are not kept. False, with length and direction 0, for
    // points that coincide.
    bool SetFromTwoPoints(const CPoint2D& start, const CPoint2D& end);
};
