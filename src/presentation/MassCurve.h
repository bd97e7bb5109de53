#pragma once

// The definition of one mass curve: which materials accumulate along the
// stations and with which factor, where the sum is zero, the unit text, and
// whether only must-haul tasks count. The view computes the curve.

#include "domain/Location.h"
#include "domain/Object.h"
#include "domain/Properties.h"
#include "presentation/MaterialFactors.h"
#include "serialization/StaticProperty.h"

#include <string>

namespace hl::presentation {

class MassCurve : public domain::Object {
public:
    static const boost::uuids::uuid& ClassId();

    explicit MassCurve(domain::Object* parent);
    MassCurve(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // Takes what the other reads: without a ground-zero location its
    // station is 0.
    MassCurve(const MassCurve& other);

    const char* GetClassName() const override { return "hl::presentation::MassCurve"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Reads the field ids older versions wrote.
    void ManageState(serialization::Memento& memento) override;
    // Lets destroyed materials and the destroyed ground-zero location go.
    void RestoreSubjects() override;
    domain::Object* Clone() const override;

    const std::string& unit() const { return m_unit.GetValueRef(); }
    const MaterialFactors::Map& materials() const { return m_materials.materials(); }
    domain::Location* groundZeroLocation() const { return m_groundZeroLocation.GetValueRef(); }
    double groundZeroStation() const { return GetGroundZeroStation(); }
    bool onlyMustHaulTasks() const { return m_onlyMustHaulTasks.GetValueRef(); }

    bool HasMaterial(const domain::Material& material) const { return m_materials.HasMaterial(material); }
    void SetMaterialFactor(const domain::Material& material, double factor);
    void RemoveMaterial(const domain::Material& material);

private:
    // The stored station while a ground-zero location is set, else 0.
    double GetGroundZeroStation() const;
    bool IsGroundZeroStationEditable() const;

    serialization::StaticValueProperty<std::string, "unit"> m_unit {this};
    MaterialFactors m_materials {this};
    serialization::StaticValueProperty<domain::Location*, "groundZeroLocation"> m_groundZeroLocation {this, nullptr};
    domain::GetterValueProperty<double, "groundZeroStation", &MassCurve::GetGroundZeroStation,
        serialization::DefaultSet, serialization::CustomEditable<&MassCurve::IsGroundZeroStationEditable>>
        m_groundZeroStation {this, 0.0};
    serialization::StaticValueProperty<bool, "onlyMustHaulTasks"> m_onlyMustHaulTasks {this, false};
};

} // namespace hl::presentation
