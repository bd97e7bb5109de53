#include "haulcalc/DomainMaterial.h"

#include "domain/Material.h"
#include "utils/Exception.h"

namespace hl::haulcalc {

DomainMaterial::DomainMaterial(domain::Material& material)
    : m_material(&material)
{
}

domain::Material& ToDomain(const Material& material)
{
    const auto* adapter = dynamic_cast<const DomainMaterial*>(&material);
    HL_ASSERT(adapter);
    return adapter->GetDomainMaterial();
}

MassUsage DomainMaterial::GetMassUsage() const
{
    // The cast goes by number, so both MassUsage enums must keep equal values for the same usage.
    return static_cast<MassUsage>(static_cast<int>(m_material->massUsage()));
}

bool DomainMaterial::HasSource(const Material& source) const
{
    return m_material->HasSource(ToDomain(source));
}

double DomainMaterial::GetCoeffFrom(const Material& source) const
{
    return m_material->GetCoeffFrom(ToDomain(source));
}

bool DomainMaterial::IsRefinable(const Material& source, const Material& refined) const
{
    return m_material->IsRefinable(ToDomain(source), ToDomain(refined));
}

double DomainMaterial::GetRefiningCoeff(const Material& source, const Material& refined) const
{
    return m_material->GetRefiningCoeff(ToDomain(source), ToDomain(refined));
}

bool DomainMaterial::HasRefined(const Material& refined) const
{
    return m_material->HasRefined(ToDomain(refined));
}

const DomainMaterial& DomainMaterials::Get(domain::Material& material)
{
    // Indexing inserts an empty pointer on first use, which is then filled. Adapters live on the
    // heap, so returned references survive a rehash of the map.
    auto& adapter = m_materials[&material];
    if (!adapter) {
        adapter = std::make_unique<DomainMaterial>(material);
    }
    return *adapter;
}

} // namespace hl::haulcalc
