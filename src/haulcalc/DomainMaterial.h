#pragma once

// A project's material as the haul calculation sees it: every question goes
// to the domain material. Materials of one calculation are adapted once
// each, so that the model can tell them apart by identity.

#include "haulcalc/Material.h"

#include <memory>
#include <unordered_map>

namespace hl::domain {
class Material;
}

namespace hl::haulcalc {

class DomainMaterial : public Material {
public:
    explicit DomainMaterial(domain::Material& material);

    domain::Material& GetDomainMaterial() const { return *m_material; }

    MassUsage GetMassUsage() const override;
    bool HasSource(const Material& source) const override;
    double GetCoeffFrom(const Material& source) const override;
    bool IsRefinable(const Material& source, const Material& refined) const override;
    double GetRefiningCoeff(const Material& source, const Material& refined) const override;
    bool HasRefined(const Material& refined) const override;

private:
    domain::Material* m_material;
};

// One adapter per domain material, made on first use.
class DomainMaterials {
public:
    const DomainMaterial& Get(domain::Material& material);

private:
    std::unordered_map<const domain::Material*, std::unique_ptr<DomainMaterial>> m_materials;
};

// The domain material behind a material of the calculation; an invariant
// failure for a material that is no adapter.
domain::Material& ToDomain(const Material& material);

} // namespace hl::haulcalc
