/*
 * Declares the spiral form of CAlntHeT: the template supplies position, chaining and queries, and
 * this class adds identity, cloning, visiting and comparison.
 */
#pragma once

#include "alignment/AlntHeT.h"
#include "curves/CurveSpiral.h"

// A transition spiral element.
class CAlntHeSpiral : public CAlntHeT<CCurveSpiral>
{
public:
    static constexpr char s_className[] = "CAlntHeSpiral";

    CAlntHeSpiral() = default;
    CAlntHeSpiral(const CAlntHeSpiral& other) = default;

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    // Distinct from the 0, 1 and 3 returned by segment, arc and IP elements.
    int GetKind() const override { return 2; }
    std::unique_ptr<CAlntHe> Clone() const override;
    bool AcceptElementVisitor(CAlntHeElementVisitor& visitor) override;
    bool AcceptElementVisitor(CAlntHeElementVisitor& visitor) const override;
    bool IsEqual(const CHorzAlntElemBase* other) const override;
};
