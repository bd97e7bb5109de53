#pragma once

#include "alignment/AlntHeT.h"
#include "curves/ArcDefinition.h"
#include "curves/CurveArc.h"

// A circular arc element.
class CAlntHeArc : public CAlntHeT<CCurveArc>
{
public:
    static constexpr char s_className[] = "CAlntHeArc";

    CAlntHeArc() = default;
    CAlntHeArc(const CAlntHeArc& other) = default;

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    int GetKind() const override { return 1; }
    std::unique_ptr<CAlntHe> Clone() const override;
    bool AcceptElementVisitor(CAlntHeElementVisitor& visitor) override;
    bool AcceptElementVisitor(CAlntHeElementVisitor& visitor) const override;
    bool IsEqual(const CHorzAlntElemBase* other) const override;

    // Fixed start direction, radius and sweep (or full circle) from the
    // definition; the position comes from chaining.
    void SetFromArcGeometry(const CArcDefinition& definition);
};
