#pragma once

// A machine, a crew or any other capacity that does the work of tasks: its
// production rate per material, the most units levelling lets work at once,
// whether levelling may act on it, and the trucks that serve it. A resource
// with members (resource units of other resources) is a group; without rates
// of its own it produces what its members produce together.

// Pointer properties need the classes they point to complete.
#include "domain/HasResourceUnits.h"
#include "domain/HaulResource.h"
#include "domain/Material.h"
#include "domain/Object.h"
#include "domain/OptionalIntProperty.h"
#include "domain/Properties.h"

#include <optional>

namespace hl::domain {

class Resource : public Object, public HasResourceUnits {
public:
    static const boost::uuids::uuid& ClassId();

    // Under the parent, with these members; the members are checked as by
    // SetResourceUnitsImpl.
    explicit Resource(Object* parent, const ResourceUnits& units = {});
    Resource(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // Takes the values as the other's properties read them: a group's summed
    // rates become own rates, and the levelling switch is off without
    // maximum units.
    Resource(const Resource& other);

    const char* GetClassName() const override { return "hl::domain::Resource"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Reads the older field names and gives a resource without a colour one.
    void ManageState(serialization::Memento& memento) override;
    // Drops destroyed materials, members and trucks, and passes the changes
    // of its members' rates and units on as its own.
    void RestoreSubjects() override;
    Object* Clone() const override;

    // The own rates as stored (see GetProductionRates for the effective ones).
    const ProductionRates& productionRates() const { return m_productionRates.GetValueRef(); }
    const std::optional<int>& maxUnits() const { return m_maxUnits.GetValueRef(); }
    const ResourceUnits& resourceUnits() const { return m_resourceUnits.GetValueRef(); }
    const HaulResources& haulResources() const { return m_haulResources.GetValueRef(); }

    // The own rates, or without them the rates of the members summed.
    ProductionRates GetProductionRates() const;
    // 0 when the resource produces none of the material.
    double GetProductionRate(const Material& material) const;
    // Writes the effective rates with this one set (0 removes it) as the
    // resource's own; a rate below 0 or NaN throws NEGATIVE.
    void SetProductionRate(const Material& material, double rate);
    bool IsCanLevel() const;
    // The levelling switch as set, whether or not a limit makes it count.
    bool canLevel() const { return m_canLevel.GetValueRef(); }
    bool HasMaxUnits() const;

    // The setters behind the properties of the same names.
    // A rate of 0 or less throws NEGATIVE_OR_ZERO.
    void SetProductionRates(const ProductionRates& rates);
    // Below 0 throws NEGATIVE; 0 is no limit.
    void SetMaxUnits(const std::optional<int>& units);
    void SetCanLevel(const bool& canLevel);
    // A member that is the resource or holds it throws CIRCULAR_RESOURCE_GROUP,
    // units of 0 or less NEGATIVE_OR_ZERO; nothing changes then.
    void SetResourceUnitsImpl(const ResourceUnits& units);

    std::optional<double> GetResourceUnits(const Resource& resource) const override;
    ResourceUnits GetAllResourceUnits(bool expand) const override;
    void SetResourceUnits(const Resource& resource, double units) override;
    bool HasResource(const Resource& resource, bool recursive) const override;
    HaulResources GetHaulResources(bool recursive) const override;
    void AddHaulResource(const HaulResource& haulResource) override;
    void RemoveHaulResource(const HaulResource& haulResource) override;
    bool HasHaulResource(const HaulResource& haulResource, bool recursive) const override;

private:
    void CheckResourceUnits(const ResourceUnits& units) const;
    void RequestTimingUpdate() const;

    GetterValueProperty<ProductionRates, "productionRates", &Resource::GetProductionRates,
        serialization::CustomSet<&Resource::SetProductionRates>>
        m_productionRates {this};
    OptionalIntProperty<"maxUnits", serialization::CustomSet<&Resource::SetMaxUnits>> m_maxUnits {this};
    GetterValueProperty<bool, "canLevel", &Resource::IsCanLevel, serialization::CustomSet<&Resource::SetCanLevel>,
        serialization::CustomEditable<&Resource::HasMaxUnits>>
        m_canLevel {this, true};
    serialization::StaticValueProperty<ResourceUnits, "resourceUnits", serialization::DefaultGet,
        serialization::CustomSet<&Resource::SetResourceUnitsImpl>>
        m_resourceUnits {this};
    serialization::StaticValueProperty<HaulResources, "haulResources"> m_haulResources {this};
};

} // namespace hl::domain
