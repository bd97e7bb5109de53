/*
 * Checks and stores a resource's values and answers questions about its members and trucks through
 * shared helpers that take the stored maps. Setters with a check test the whole input first, then
 * call NotifyChange, then write, so input that throws leaves the stored value untouched. Rates
 * have two layers: the stored own rates, and the effective ones, which are computed from the
 * members on each read while no own rates are stored. RestoreSubjects makes the signal connections
 * for the materials, members and trucks held at the time it runs.
 */
#include "domain/Resource.h"

#include "domain/Exception.h"
#include "domain/HaulResource.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/RandomColor.h"
#include "serialization/Memento.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <vector>

namespace hl::domain {

const boost::uuids::uuid& Resource::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("c8a8d90f-ec4e-514b-aaca-9a0d62ce732e");
    return id;
}

Resource::Resource(Object* parent, const ResourceUnits& units)
    : Object(parent)
{
    if (!units.empty()) {
        SetResourceUnitsImpl(units);
    }
}

Resource::Resource(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Object(manager, objectId)
{
}

Resource::Resource(const Resource& other)
    : Object(other)
{
    // The maps and the set hold pointers, so the copy refers to the same materials, members and
    // trucks as the other, not to clones of them.
    m_productionRates.SetValueDirect(other.GetProductionRates());
    m_maxUnits.SetValueDirect(other.maxUnits());
    m_canLevel.SetValueDirect(other.IsCanLevel());
    m_resourceUnits.SetValueDirect(other.resourceUnits());
    m_haulResources.SetValueDirect(other.haulResources());
}

bool Resource::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Object::IsKindOf(classId);
}

Object* Resource::Clone() const
{
    return serialization::Create<Resource>(*this);
}

void Resource::ManageState(serialization::Memento& memento)
{
    Object::ManageState(memento);
    switch (memento.GetOperation()) {
    case serialization::Memento::RESTORE: {
        // Older files name three of the fields differently.
        m_maxUnits.Restore(memento, "constraint");
        m_canLevel.Restore(memento, "leveling");
        m_productionRates.Restore(memento, "map");
        break;
    }
    case serialization::Memento::VALIDATE:
        EnsureColor(*this);
        break;
    default:
        break;
    }
}

void Resource::RestoreSubjects()
{
    // Connects to what it reads as it is: nothing runs in between.
    const RollUpBatch::ReadHold hold;
    Object::RestoreSubjects();
    // These are the effective rates, so a group without own rates also connects to the materials
    // its members produce.
    for (const auto& entry : GetProductionRates()) {
        const Material* material = entry.first;
        material->GetDestroyedSignal().Connect(*this, [this, material] { SetProductionRate(*material, 0.0); });
    }
    for (const auto& entry : resourceUnits()) {
        const Resource* member = entry.first;
        member->GetDestroyedSignal().Connect(*this, [this, member] { SetResourceUnits(*member, 0.0); });
        // Passing the signal on without storing anything lets a change climb through nested
        // groups: with C in B and B in A, a new rate on C fires B's signal and then A's.
        member->m_productionRates.GetChangedSignal().Connect(*this, [this] { m_productionRates.GetChangedSignal()(); });
        member->m_resourceUnits.GetChangedSignal().Connect(*this, [this] { m_resourceUnits.GetChangedSignal()(); });
    }
    for (const HaulResource* truck : haulResources()) {
        truck->GetDestroyedSignal().Connect(*this, [this, truck] {
            NotifyChange();
            HaulResources remaining = haulResources();
            remaining.erase(truck);
            m_haulResources.SetValueDirect(remaining);
        });
    }
}

// Own rates replace the members' sum as a whole, not per material: with own rates {A: 5} and
// members that make {A: 3, B: 2} together, the result is {A: 5} and B is absent.
ProductionRates Resource::GetProductionRates() const
{
    if (!productionRates().empty()) {
        return productionRates();
    }
    return SumProductionRates(resourceUnits());
}

double Resource::GetProductionRate(const Material& material) const
{
    const ProductionRates rates = GetProductionRates();
    const auto it = rates.find(&material);
    return it != rates.end() ? it->second : 0.0;
}

void Resource::SetProductionRate(const Material& material, double rate)
{
    // Negating the test is what catches NaN, for which every ordered comparison is false.
    if (!(rate >= 0)) {
        HL_THROW(Exception(ExceptionCode::NEGATIVE));
    }
    // Starting from the effective rates turns a group's sum into own rates: with members that make
    // {A: 3, B: 2}, setting B to 4 stores {A: 3, B: 4}, and later changes of the members' rates no
    // longer show in this group.
    ProductionRates rates = GetProductionRates();
    if (utils::AreEqual(rate, 0.0)) {
        rates.erase(&material);
    } else {
        rates[&material] = rate;
    }
    m_productionRates.SetValueImpl(rates);
}

bool Resource::IsCanLevel() const
{
    // The stored switch starts as true and is kept while there is no limit, so the user's choice
    // counts again as soon as maximum units are set.
    return maxUnits().has_value() && m_canLevel.GetValueRef();
}

bool Resource::HasMaxUnits() const
{
    return maxUnits().has_value();
}

void Resource::SetProductionRates(const ProductionRates& rates)
{
    for (const auto& entry : rates) {
        if (!(entry.second > 0) || utils::IsLessOrEqual(entry.second, 0.0)) {
            HL_THROW(Exception(ExceptionCode::NEGATIVE_OR_ZERO));
        }
    }
    NotifyChange();
    m_productionRates.SetValueDirect(rates);
}

void Resource::SetMaxUnits(const std::optional<int>& units)
{
    if (units && *units < 0) {
        HL_THROW(Exception(ExceptionCode::NEGATIVE));
    }
    NotifyChange();
    // Storing 0 as an empty optional lets HasMaxUnits and IsCanLevel test for a value alone: 3
    // stays 3, while 0 and an empty input both end as no limit.
    m_maxUnits.SetValueDirect(units && *units != 0 ? units : std::nullopt);
    // Asked for after the write, so that the update works with the new limit.
    RequestTimingUpdate();
}

void Resource::SetCanLevel(const bool& canLevel)
{
    NotifyChange();
    m_canLevel.SetValueDirect(canLevel);
    RequestTimingUpdate();
}

// Putting B into A throws when B already holds A at some depth, because the recursive question to
// B finds A. Walks down the members, such as ResourceUsage::AddResourceUnits, keep no list of
// visited resources and end only because groups have no cycles.
void Resource::CheckResourceUnits(const ResourceUnits& units) const
{
    for (const auto& [member, count] : units) {
        if (member == this || member->HasResource(*this, true)) {
            HL_THROW(Exception(ExceptionCode::CIRCULAR_RESOURCE_GROUP));
        }
        if (!(count > 0) || utils::IsLessOrEqual(count, 0.0)) {
            HL_THROW(Exception(ExceptionCode::NEGATIVE_OR_ZERO));
        }
    }
}

void Resource::SetResourceUnitsImpl(const ResourceUnits& units)
{
    CheckResourceUnits(units);
    NotifyChange();
    m_resourceUnits.SetValueDirect(units);
}

void Resource::RequestTimingUpdate() const
{
    // A resource outside a project has no timings to bring up to date; its setters still work.
    if (Project* project = FindProject(this)) {
        project->UpdateTimings(false);
    }
}

std::optional<double> Resource::GetResourceUnits(const Resource& resource) const
{
    return FindResourceUnits(resourceUnits(), resource);
}

ResourceUnits Resource::GetAllResourceUnits(bool expand) const
{
    return ExpandResourceUnits(resourceUnits(), expand);
}

void Resource::SetResourceUnits(const Resource& resource, double units)
{
    NotifyChange();
    m_resourceUnits.SetValueImpl(WithResourceUnits(resourceUnits(), resource, units));
}

bool Resource::HasResource(const Resource& resource, bool recursive) const
{
    return ContainsResource(resourceUnits(), resource, recursive);
}

HaulResources Resource::GetHaulResources(bool recursive) const
{
    return CollectHaulResources(haulResources(), resourceUnits(), recursive);
}

void Resource::AddHaulResource(const HaulResource& haulResource)
{
    // A truck already in the set returns before NotifyChange, so a repeated add announces no
    // change.
    if (haulResources().count(&haulResource) != 0) {
        return;
    }
    NotifyChange();
    HaulResources changed = haulResources();
    changed.insert(&haulResource);
    m_haulResources.SetValueDirect(changed);
    // Connects to the added truck, so that its destruction takes it out of the set again.
    RestoreSubjects();
}

void Resource::RemoveHaulResource(const HaulResource& haulResource)
{
    if (haulResources().count(&haulResource) == 0) {
        return;
    }
    NotifyChange();
    HaulResources changed = haulResources();
    changed.erase(&haulResource);
    m_haulResources.SetValueDirect(changed);
    RestoreSubjects();
}

bool Resource::HasHaulResource(const HaulResource& haulResource, bool recursive) const
{
    return ContainsHaulResource(haulResources(), resourceUnits(), haulResource, recursive);
}

} // namespace hl::domain
