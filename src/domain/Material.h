#pragma once

// A kind of mass that tasks cut, fill, stockpile or process. Materials carry
// three networks of relations to each other, each stored on both materials
// it links: suitability (sources and destinations with a coefficient),
// refining (a facility turns each source into refined materials) and
// precedence (predecessors with a delay, and successors).

#include "date/TimeDuration.h"
#include "domain/Object.h"
#include "domain/Quantity.h"
#include "utils/EnumNames.h"

#include <boost/container_hash/hash.hpp>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hl::domain {

// A material's role in hauling, derived from its relations.
enum class MassUsage : int {
    None = 0,
    Cut = 1,
    Fill = 2,
    Facility = 3,
};

constexpr auto EnumNames(MassUsage)
{
    using enum MassUsage;
    return std::to_array<utils::EnumName<MassUsage>>({{None, "None"}, {Cut, "Cut"}, {Fill, "Fill"}, {Facility, "Facility"}});
}

class Material : public Object {
public:
    // Refined material to refining coefficient.
    using RefiningOutputs = std::unordered_map<Material*, double>;
    // Source material to (coefficient, refined outputs of that source).
    using Sources = std::unordered_map<Material*, std::pair<double, RefiningOutputs>>;
    using Destinations = std::unordered_map<Material*, double>;
    // (source, facility) to refining coefficient.
    using RefiningSources = std::unordered_map<std::pair<Material*, Material*>, double,
        boost::hash<std::pair<Material*, Material*>>>;
    using UnitConversions = std::map<std::string, double>;
    using Predecessors = std::unordered_map<Material*, date::TimeDuration>;
    using Successors = std::unordered_set<Material*>;

    static const boost::uuids::uuid& ClassId();

    explicit Material(Object* parent);
    Material(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // Stands beside the other in every relation, with the same coefficients and delays.
    Material(const Material& other);
    // Leaves every relation first.
    ~Material() override;

    const char* GetClassName() const override { return "hl::domain::Material"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    // Checks every relation against its mirror on the other material.
    void CheckObject() const override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    Object* Clone() const override;
    // The project's null material, or any material of a project without one.
    bool IsInvisible() const override;

    const std::string& unit() const { return m_unit.GetValueRef(); }
    MassUsage massUsage() const { return GetMassUsage(); }
    const Sources& sources() const { return m_sources.GetValueRef(); }
    const Destinations& destinations() const { return m_destinations.GetValueRef(); }
    const RefiningSources& refiningSources() const { return m_refiningSources.GetValueRef(); }
    int lastTaskId() const { return m_lastTaskId.GetValueRef(); }
    const std::optional<double>& maximumHaulDistance() const { return m_maximumHaulDistance.GetValueRef(); }
    const UnitConversions& unitConversions() const { return m_unitConversions.GetValueRef(); }
    const Predecessors& predecessors() const { return m_predecessors.GetValueRef(); }
    const Successors& successors() const { return m_successors.GetValueRef(); }

    MassUsage GetMassUsage() const;
    bool IsSource() const;
    bool IsDestination() const;
    bool HasSource(const Material& material) const;
    // Whether the material lists this one as a source.
    bool HasDestination(const Material& material) const;
    double GetCoeffFrom(const Material& source) const;
    double GetCoeffTo(const Material& destination) const;
    bool IsRefinable(const Material& source, const Material& refined) const;
    double GetRefiningCoeff(const Material& source, const Material& refined) const;
    const RefiningOutputs& GetRefiningOutputs(const Material& source) const;
    bool HasRefined(const Material& refined) const;
    // Not-a-date-time when the material is no predecessor.
    date::TimeDuration GetPredecessorDelay(const Material& predecessor) const;
    date::TimeDuration GetSuccessorDelay(const Material& successor) const;
    bool HasPredecessor(const Material& material, bool recursive) const;
    bool HasSuccessor(const Material& material, bool recursive) const;
    bool HasPredecessorsOrSuccessors() const;
    bool HasSourcesOrDestinations() const;
    // Directly, or through a refined output of this facility.
    bool CanBeHauledTo(const Material& destination, bool viaFacility) const;

    // A coefficient below 0 or NaN throws NEGATIVE before any change.
    void AddOrUpdateSource(Material& source, double coeff);
    void AddOrUpdateDestination(Material& destination, double coeff);
    // Called on the facility; makes the source a source first when needed.
    void AddOrUpdateRefining(Material& source, Material& refined, double coeff);
    void RemoveSource(Material& source);
    void RemoveDestination(Material& destination);
    void RemoveRefining(Material& source, Material& refined);
    // A cycle throws CIRCULAR_DEPENDENCY; an invalid delay "Delay must be valid".
    void SetPredecessor(Material& predecessor, const date::TimeDuration& delay);
    void SetSuccessor(Material& successor, const date::TimeDuration& delay);
    void RemovePredecessor(Material& predecessor);
    void RemoveSuccessor(Material& successor);
    void ClearSourcesAndDestinations();

    // The setters behind the properties of the same names.
    void SetUnit(const std::string& unit);
    void SetUnitConversions(const UnitConversions& conversions);
    // A limit of 0 or less is no limit.
    void SetMaximumHaulDistance(const std::optional<double>& distance);
    Quantity get_maximumHaulDistance_u() const;
    // No value clears the limit; a unit that does not convert to the
    // project's length unit is refused with INCOMPATIBLE_UNITS.
    void set_maximumHaulDistance_u(const Quantity& quantity);
    bool is_editable_maximumHaulDistance_u() const;

private:
    void UpdateTimings() const;

    serialization::StaticValueProperty<std::string, "unit", serialization::DefaultGet,
        serialization::CustomSet<&Material::SetUnit>>
        m_unit {this};
    serialization::StaticReadProxyProperty<MassUsage, "massUsage", serialization::CustomGet<&Material::GetMassUsage>>
        m_massUsage {this};
    serialization::StaticReadValueProperty<Sources, "sources"> m_sources {this};
    serialization::StaticReadValueProperty<Destinations, "destinations"> m_destinations {this};
    serialization::StaticReadValueProperty<RefiningSources, "refiningSources"> m_refiningSources {this};
    serialization::StaticValueProperty<int, "lastTaskId"> m_lastTaskId {this, 0};
    serialization::StaticValueProperty<std::optional<double>, "maximumHaulDistance", serialization::DefaultGet,
        serialization::CustomSet<&Material::SetMaximumHaulDistance>>
        m_maximumHaulDistance {this};
    serialization::StaticValueProperty<UnitConversions, "unitConversions", serialization::DefaultGet,
        serialization::CustomSet<&Material::SetUnitConversions>>
        m_unitConversions {this};
    serialization::StaticReadValueProperty<Predecessors, "predecessors"> m_predecessors {this};
    serialization::StaticReadValueProperty<Successors, "successors"> m_successors {this};
    serialization::StaticProxyProperty<Quantity, "maximumHaulDistance_u",
        serialization::CustomGet<&Material::get_maximumHaulDistance_u>,
        serialization::CustomSet<&Material::set_maximumHaulDistance_u>,
        serialization::CustomEditable<&Material::is_editable_maximumHaulDistance_u>>
        m_maximumHaulDistance_u {this};
};

// Every refined material of every source of a facility; one that several
// sources refine into comes once for each of them.
std::vector<const Material*> GetFacilityOutputs(const Material& material);

} // namespace hl::domain
