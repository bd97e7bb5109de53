#pragma once

// Decides for single objects of one kind whether they pass: a tree of
// criteria examines the object's properties, and explicit picks include or
// exclude named objects whatever the criteria say.

#include "domain/Object.h"
#include "presentation/Criterion.h"
#include "presentation/OwnerEditedProperty.h"
#include "serialization/StaticProperty.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace hl::presentation {

class ObjectFilter : public domain::Object {
public:
    // An object's pick: true includes it, false excludes it.
    using Cherries = std::unordered_map<const domain::Object*, bool>;

    static const boost::uuids::uuid& ClassId();

    explicit ObjectFilter(domain::Object* parent);
    ObjectFilter(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // The same picks; Clone adds a copy of the criterion tree.
    ObjectFilter(const ObjectFilter& other);

    const char* GetClassName() const override { return "hl::presentation::ObjectFilter"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    void CheckObject() const override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Drops picks of objects a file did not hold.
    void ManageState(serialization::Memento& memento) override;
    // Watches the picked objects, so that a destroyed one loses its pick.
    void RestoreSubjects() override;
    domain::Object* Clone() const override;
    // The pick when the object has one, else the criterion's answer; false
    // without a criterion.
    bool IsPresent(const domain::Object& object) const override;

    const Cherries& cherries() const { return m_cherries.GetValueRef(); }
    Criterion* criterion() const { return GetCriterion(); }

    // The first child that is a criterion; further ones play no part.
    Criterion* GetCriterion() const;
    void SetCherry(const domain::Object& object, bool include);
    void RemoveCherry(const domain::Object& object);
    // Picks every object the same way (no pick removes theirs) as one
    // change: far cheaper than a change per object on large plans.
    void SetCherries(const std::vector<const domain::Object*>& objects, std::optional<bool> include);
    void ClearCherries();
    bool IsIncluded(const domain::Object& object) const;
    bool IsExcluded(const domain::Object& object) const;

private:
    OwnerEditedProperty<Cherries, "cherries"> m_cherries {this};
    serialization::StaticReadProxyProperty<Criterion*, "criterion", serialization::CustomGet<&ObjectFilter::GetCriterion>>
        m_criterion {this};
};

} // namespace hl::presentation
