/*
 * Stores which materials can be hauled into which, keyed by the address of the source, and answers
 * the lookups from that map. AddSource also raises a counter in the source, so GetMassUsage can
 * tell from both ends whether a material is hauled away, received or neither. A relation that was
 * never added reads as coefficient 0.
 */
#include "haulcalc/SimpleMaterial.h"

#include "utils/Exception.h"

#include <algorithm>

namespace hl::haulcalc {

void SimpleMaterial::AddSource(SimpleMaterial& source, double coeff)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(coeff >= 0)) {
        HL_THROW_MESSAGE("Material coefficient can't be negative");
    }
    const auto [it, inserted] = m_sources.try_emplace(&source);
    it->second.coeff = coeff;
    // Adding the same source again only replaces the coefficient; counting it twice would make the
    // destination count wrong.
    if (inserted) {
        ++source.m_destinationCount;
    }
}

void SimpleMaterial::AddRefining(SimpleMaterial& source, const Material& refined, double coeff)
{
    if (!(coeff >= 0)) {
        HL_THROW_MESSAGE("Material coefficient can't be negative");
    }
    // A source that is already known keeps its own coefficient, for example 0.8, instead of being
    // reset to 1.
    if (!HasSource(source)) {
        AddSource(source, 1.0);
    }
    m_sources[&source].refined[&refined] = coeff;
}

MassUsage SimpleMaterial::GetMassUsage() const
{
    if (m_sources.empty()) {
        return m_destinationCount == 0 ? MassUsage::None : MassUsage::Cut;
    }
    // A material that both receives and is hauled away has no single role and so takes no part.
    if (m_destinationCount > 0) {
        return MassUsage::None;
    }
    const bool refines = std::any_of(
        m_sources.begin(), m_sources.end(), [](const auto& entry) { return !entry.second.refined.empty(); });
    return refines ? MassUsage::Facility : MassUsage::Fill;
}

bool SimpleMaterial::HasSource(const Material& source) const
{
    return m_sources.contains(&source);
}

double SimpleMaterial::GetCoeffFrom(const Material& source) const
{
    const auto it = m_sources.find(&source);
    return it == m_sources.end() ? 0.0 : it->second.coeff;
}

bool SimpleMaterial::IsRefinable(const Material& source, const Material& refined) const
{
    const auto it = m_sources.find(&source);
    return it != m_sources.end() && it->second.refined.contains(&refined);
}

double SimpleMaterial::GetRefiningCoeff(const Material& source, const Material& refined) const
{
    const auto it = m_sources.find(&source);
    if (it == m_sources.end()) {
        return 0.0;
    }
    const auto out = it->second.refined.find(&refined);
    return out == it->second.refined.end() ? 0.0 : out->second;
}

bool SimpleMaterial::HasRefined(const Material& refined) const
{
    return std::any_of(m_sources.begin(), m_sources.end(),
        [&](const auto& entry) { return entry.second.refined.contains(&refined); });
}

} // namespace hl::haulcalc
