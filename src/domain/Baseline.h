#pragma once

// A saved copy of task timings, which the project names as its current one.
//
// Skeleton: the class identity and its place under the project; the timing
// map comes with the full baseline class.

#include "domain/Object.h"

namespace hl::domain {

class Baseline : public Object {
public:
    static const boost::uuids::uuid& ClassId();

    explicit Baseline(Object* parent);
    Baseline(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    Baseline(const Baseline& other) = default;

    const char* GetClassName() const override { return "hl::domain::Baseline"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    Object* Clone() const override;
};

} // namespace hl::domain
