#pragma once

// The definition of one time chart of amounts: the areas within which
// amounts count, the materials with their factors, the unit text, which of
// the four series are drawn and how. The view computes the series.

#include "domain/Object.h"
#include "domain/Properties.h"
#include "presentation/MaterialFactors.h"
#include "serialization/StaticProperty.h"

#include <string>
#include <unordered_set>

namespace hl::presentation {

class Chart : public domain::Object {
public:
    // Locations and polygon drawings; stored in the order of their ids.
    using Locations = std::unordered_set<const domain::Object*>;

    static const boost::uuids::uuid& ClassId();

    explicit Chart(domain::Object* parent);
    Chart(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // Takes what the other reads, the two dependent switches included.
    Chart(const Chart& other);

    const char* GetClassName() const override { return "hl::presentation::Chart"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Reads the field ids older versions wrote.
    void ManageState(serialization::Memento& memento) override;
    // Lets destroyed materials and areas go.
    void RestoreSubjects() override;
    domain::Object* Clone() const override;

    const std::string& unit() const { return m_unit.GetValueRef(); }
    const MaterialFactors::Map& materials() const { return m_materials.materials(); }
    const Locations& locations() const { return m_locations.GetValueRef(); }
    bool plannedQuantities() const { return m_plannedQuantities.GetValueRef(); }
    bool actualQuantities() const { return m_actualQuantities.GetValueRef(); }
    bool plannedHauls() const { return m_plannedHauls.GetValueRef(); }
    bool actualHauls() const { return m_actualHauls.GetValueRef(); }
    bool cumulative() const { return m_cumulative.GetValueRef(); }

    bool HasMaterial(const domain::Material& material) const { return m_materials.HasMaterial(material); }
    void SetMaterialFactor(const domain::Material& material, double factor);
    void RemoveMaterial(const domain::Material& material);

    bool HasLocation(const domain::Object& location) const { return locations().contains(&location); }
    // Each records a change, also when nothing changes; no log line and no
    // changed signal.
    void AddLocation(const domain::Object& location);
    void RemoveLocation(const domain::Object& location);
    void ClearLocations();

    // Facility hauls count only while planned hauls are drawn.
    bool IsIncludeFacilityHauls() const;
    bool IsIncludeFacilityHaulsEditable() const;
    // Stacking applies only while exactly one series is drawn.
    bool IsStackTypes() const;
    bool IsStackTypesEditable() const;

private:
    template <class Edit>
    void ChangeLocations(Edit&& edit);

    serialization::StaticValueProperty<std::string, "unit"> m_unit {this};
    MaterialFactors m_materials {this};
    serialization::StaticValueProperty<Locations, "locations"> m_locations {this};
    serialization::StaticValueProperty<bool, "plannedQuantities"> m_plannedQuantities {this, true};
    serialization::StaticValueProperty<bool, "actualQuantities"> m_actualQuantities {this, true};
    serialization::StaticValueProperty<bool, "plannedHauls"> m_plannedHauls {this, true};
    serialization::StaticValueProperty<bool, "actualHauls"> m_actualHauls {this, true};
    domain::GetterValueProperty<bool, "includeFacilityHauls", &Chart::IsIncludeFacilityHauls,
        serialization::DefaultSet, serialization::CustomEditable<&Chart::IsIncludeFacilityHaulsEditable>>
        m_includeFacilityHauls {this, false};
    domain::GetterValueProperty<bool, "stackTypes", &Chart::IsStackTypes, serialization::DefaultSet,
        serialization::CustomEditable<&Chart::IsStackTypesEditable>>
        m_stackTypes {this, false};
    serialization::StaticValueProperty<bool, "cumulative"> m_cumulative {this, true};
};

} // namespace hl::presentation
