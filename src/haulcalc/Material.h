#pragma once

// What the haul calculation needs to know about a material: its role and the
// coefficients of its suitability and refining relations. The calculator
// hands the tasks one object per material; materials are told apart by
// identity (address).

namespace hl::haulcalc {

// A material's role in hauling, in the numbering of the domain's mass usage.
enum class MassUsage : int {
    None = 0,
    Cut = 1,
    Fill = 2,
    Facility = 3,
};

class Material {
public:
    virtual ~Material() = default;

    virtual MassUsage GetMassUsage() const = 0;
    virtual bool HasSource(const Material& source) const = 0;
    // 0 when the material is no source of this one.
    virtual double GetCoeffFrom(const Material& source) const = 0;
    // Whether this facility refines the source into the refined material.
    virtual bool IsRefinable(const Material& source, const Material& refined) const = 0;
    // 0 when this facility does not refine the source into the refined material.
    virtual double GetRefiningCoeff(const Material& source, const Material& refined) const = 0;
    // Whether some source of this facility is refined into the material.
    virtual bool HasRefined(const Material& refined) const = 0;

    // How much of the destination one unit of this material makes.
    double GetCoeffTo(const Material& destination) const { return destination.GetCoeffFrom(*this); }
    // Directly, without passing a facility.
    bool CanBeHauledTo(const Material& destination) const { return destination.HasSource(*this); }

protected:
    Material() = default;
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;
};

} // namespace hl::haulcalc
