#pragma once

// The materials of a mass curve or chart with the factor applied to each
// one's amounts: read-only to the generic property interface, changed by
// the owner's operations, and a destroyed material leaves the map in the
// transaction that destroys it.

#include "domain/Material.h"
#include "serialization/Memento.h"
#include "serialization/StaticProperty.h"

#include <unordered_map>

namespace hl::presentation {

class MaterialFactors {
public:
    // Keyed by pointer; stored in the order of the materials' ids.
    using Map = std::unordered_map<const domain::Material*, double>;

    explicit MaterialFactors(serialization::StateObject* owner)
        : m_owner(*owner)
        , m_materials {owner}
    {
    }

    const Map& materials() const { return m_materials.GetValueRef(); }
    bool HasMaterial(const domain::Material& material) const { return materials().contains(&material); }

    // Each records a change of the owner, also when nothing changes, and
    // reconnects it; no log line and no changed signal.
    void SetMaterialFactor(const domain::Material& material, double factor)
    {
        Change([&](Map& map) { map[&material] = factor; });
    }
    void RemoveMaterial(const domain::Material& material)
    {
        Change([&](Map& map) { map.erase(&material); });
    }

    void CopyFrom(const MaterialFactors& other) { m_materials.SetValueDirect(other.materials()); }

    // On RESTORE: a field under the former id replaces the current one.
    void RestoreFormer(serialization::Memento& memento, const std::string& formerId)
    {
        m_materials.Restore(memento, formerId);
    }

    // From the owner's RestoreSubjects.
    void Follow(serialization::StateObject& observer)
    {
        for (const auto& [material, factor] : materials()) {
            if (material != nullptr) {
                const domain::Material* watched = material;
                material->GetDestroyedSignal().Connect(observer, [this, watched] { RemoveMaterial(*watched); });
            }
        }
    }

private:
    template <class Edit>
    void Change(Edit&& edit)
    {
        m_owner.NotifyChange();
        Map map = materials();
        edit(map);
        m_materials.SetValueDirect(std::move(map));
        m_owner.RestoreSubjects();
    }

    serialization::StateObject& m_owner;
    serialization::StaticReadValueProperty<Map, "materials"> m_materials;
};

} // namespace hl::presentation
