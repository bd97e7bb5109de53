#pragma once

// A material that keeps its own suitability and refining relations, for
// callers that plan hauls without a project: tools, tests and benchmarks.
// The mass usage follows the relations as the project's materials derive it.

#include "haulcalc/Material.h"

#include <map>

namespace hl::haulcalc {

class SimpleMaterial : public Material {
public:
    SimpleMaterial() = default;
    SimpleMaterial(const SimpleMaterial&) = delete;
    SimpleMaterial& operator=(const SimpleMaterial&) = delete;

    // One unit of the source hauled here makes coeff units of this material.
    void AddSource(SimpleMaterial& source, double coeff);
    // This facility turns each unit of the source it receives into coeff units
    // of the refined material; the source becomes a source (coefficient 1) first
    // when it is none yet.
    void AddRefining(SimpleMaterial& source, const Material& refined, double coeff);

    MassUsage GetMassUsage() const override;
    bool HasSource(const Material& source) const override;
    double GetCoeffFrom(const Material& source) const override;
    bool IsRefinable(const Material& source, const Material& refined) const override;
    double GetRefiningCoeff(const Material& source, const Material& refined) const override;
    bool HasRefined(const Material& refined) const override;

private:
    struct Source {
        double coeff = 0;
        std::map<const Material*, double> refined;
    };

    std::map<const Material*, Source> m_sources;
    int m_destinationCount = 0;
};

} // namespace hl::haulcalc
