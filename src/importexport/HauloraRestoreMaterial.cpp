// Materials, resources and haul resources of Haulora projects: materials
// with their units, unit factors and usages (which become materials of
// their own), resources with production rates and members, trucks with
// capacities per unit and speeds from their distance tables.

#include "importexport/HauloraInputArchive.h"

#include "domain/HaulResource.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/RandomColor.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "presentation/MassCurve.h"
#include "presentation/Settings.h"
#include "serialization/Memento.h"
#include "serialization/SnapshotObject.h"
#include "utils/Logging.h"

#include <map>
#include <optional>
#include <utility>

namespace hl::importexport {

namespace {

using HauloraUnitFactors = std::map<boost::uuids::uuid, double>;

// Usage kinds that refine the material.
constexpr int HauloraRefinedUsage = 3;
// Unlike kind 3, which refines the material into itself, this kind refines it into the materials
// listed in the material's field 400.
constexpr int HauloraOutputUsage = 4;

// The fallback covers only a unit that is missing. A stored factor of 0 is returned as it is, so a
// caller that divides by the result has to check for it.
double FactorOr(const HauloraUnitFactors& factors, const boost::uuids::uuid& unit, double fallback)
{
    const auto found = factors.find(unit);
    return found != factors.end() ? found->second : fallback;
}

} // namespace

// Turns each usage into a material that is a destination of this one, adds the refining its kind
// asks for, and records the unit factors by unit name for RestoreHaulCapacities and
// SetMassCurveFactors.
void HauloraInputArchive::RestoreMaterial(const serialization::Memento& memento)
{
    domain::Material* material = GetOrRestore<domain::Material>(memento.GetSnapshotObject().GetObjectId());
    material->SetProperty("unit", MakeReferencedMemento(memento, "210")->Get<std::string>("100"));
    const auto factors = memento.Get<HauloraUnitFactors>("408");

    for (const boost::uuids::uuid& usageId : memento.Get<std::vector<boost::uuids::uuid>>("405")) {
        const std::unique_ptr<serialization::Memento> usage = MakeMemento(usageId);
        const auto unit = usage->Get<boost::uuids::uuid>("210");
        // The factor is looked up by the usage's unit, not the material's; a unit the material has
        // no factor for counts as 1.
        const double factor = FactorOr(factors, unit, 1);
        domain::Material* usageMaterial = GetOrRestore<domain::Material>(usageId);
        material->AddOrUpdateDestination(*usageMaterial, factor);
        const int kind = usage->Get<int>("404");
        if (kind == HauloraOutputUsage) {
            for (const boost::uuids::uuid& outputId : memento.Get<std::vector<boost::uuids::uuid>>("400")) {
                const double outputFactor
                    = FactorOr(MakeMemento(outputId)->Get<HauloraUnitFactors>("408"), unit, 1);
                domain::Material* output = GetOrRestore<domain::Material>(outputId);
                // The output's factor is the divisor below, so an output with 0 is logged and
                // skipped; the remaining outputs are still refined.
                if (outputFactor == 0) {
                    HL_LOG(warning) << "Haulora import: material \"" << output->GetName()
                                    << "\" has a unit factor of 0; it is not refined from \""
                                    << usageMaterial->GetName() << "\"";
                    continue;
                }
                // Both factors are for the usage's unit, so their quotient converts between the
                // two materials. With a factor of 2 for this material and 4 for the output, the
                // refining gets 0.5.
                usageMaterial->AddOrUpdateRefining(*material, *output, factor / outputFactor);
            }
        } else if (kind == HauloraRefinedUsage) {
            usageMaterial->AddOrUpdateRefining(*material, *material, 1);
        }
    }

    // The archive keys factors by unit id, but the later steps look them up by the unit's name, so
    // the keys are translated here. A material without factors still gets an empty entry.
    std::map<std::string, double>& names = m_unitFactors[material];
    for (const auto& [unit, factor] : factors) {
        names[MakeMemento(unit)->Get<std::string>("100")] = factor;
    }
    RestoreStyle(material, *MakeReferencedMemento(memento, "201"));
}

// Takes the resource's limit from one of the tasks it is assigned to. Tasks that cannot be
// restored and tasks deeper in the tree have no say in it.
void HauloraInputArchive::RestoreResource(const serialization::Memento& memento)
{
    domain::Resource* resource = GetOrRestore<domain::Resource>(memento.GetSnapshotObject().GetObjectId());
    // Of several tasks near the top of the tree, the one of the highest
    // object number gives the limit, so that every reading agrees.
    std::optional<int> maxUnits;
    std::uint64_t maxUnitsNumber = 0;
    for (const auto& [taskId, units] : memento.Get<std::map<boost::uuids::uuid, int>>("200")) {
        const domain::Task* task = GetOrRestore<domain::Task>(taskId);
        if (task == nullptr) {
            continue;
        }
        const domain::Object* parent = task->parent();
        // True for a task with at most two objects above it in the parent chain.
        const bool nearTop = parent == nullptr || parent->parent() == nullptr || parent->parent()->parent() == nullptr;
        const std::uint64_t number = FindObjectNumber(taskId);
        // The first eligible task is taken whatever its number; later ones need an equal or higher
        // number. Eligible tasks numbered 12, 40 and 7 with units 2, 5 and 3 give a limit of 5.
        if (nearTop && (!maxUnits || number >= maxUnitsNumber)) {
            maxUnits = units;
            maxUnitsNumber = number;
        }
    }
    // Without an eligible task the property is not written, so the resource keeps whatever limit
    // it had.
    if (maxUnits) {
        resource->SetProperty("maxUnits", maxUnits);
    }
    RestoreStyle(resource, *MakeReferencedMemento(memento, "203"));
}

// A group is a resource too: it gets its members with their units, its production rates by
// material and at most one haul resource. A member, material or haul resource that resolves to
// null is passed over.
void HauloraInputArchive::RestoreResourceGroup(const serialization::Memento& memento)
{
    domain::Resource* resource = GetOrRestore<domain::Resource>(memento.GetSnapshotObject().GetObjectId());
    // A group has no style of its own: it is drawn in the colour any
    // resource read without one gets.
    domain::EnsureColor(*resource);
    for (const auto& [memberId, units] : memento.Get<std::map<boost::uuids::uuid, int>>("212")) {
        if (const domain::Resource* member = GetOrRestore<domain::Resource>(memberId)) {
            resource->SetResourceUnits(*member, units);
        }
    }
    using Production = std::map<boost::uuids::uuid, std::pair<double, double>>;
    for (const auto& [materialId, production] : memento.Get<Production>("213")) {
        if (const domain::Material* material = GetOrRestore<domain::Material>(materialId)) {
            // Only the first value of the pair is used, and it is divided by 3600: an archived
            // 7200 becomes a rate of 2.
            resource->SetProductionRate(*material, production.first / 3600);
        }
    }
    if (const domain::HaulResource* haulResource
        = GetOrRestore<domain::HaulResource>(memento.Get<boost::uuids::uuid>("214"))) {
        resource->AddHaulResource(*haulResource);
    }
}

// Sets the truck's speed, road exceptions and style. Its capacities per material have to wait for
// RestoreHaulCapacities, since they depend on the unit factors of the materials.
void HauloraInputArchive::RestoreHaulResource(const serialization::Memento& memento)
{
    domain::HaulResource* haulResource
        = GetOrRestore<domain::HaulResource>(memento.GetSnapshotObject().GetObjectId());
    const auto capacity = memento.Get<double>("300");
    const auto unit = MakeReferencedMemento(memento, "304")->Get<std::string>("100");
    const auto distances = memento.Get<std::map<double, double>>("303");
    if (!distances.empty()) {
        // The map is sorted by distance, so its last entry is the longest one, and only that entry
        // is used.
        const auto& [distance, value] = *distances.rbegin();
        if (capacity == 0) {
            HL_LOG(warning) << "Haulora import: haul resource \"" << haulResource->GetName()
                            << "\" has a capacity of 0; its distance table is not used";
        } else {
            // For example, a distance of 1000 with the value 300 and a capacity of 20 gives 300 /
            // 20 * (1000 * 0.002) = 30.
            haulResource->SetProperty("speedInUserUnit", value / capacity * (distance * 0.002));
            haulResource->SetProperty("maxDistance", std::optional<double>(distance));
        }
    }
    // A capacity of 0 is queued as well; RestoreHaulCapacities rejects it with a warning for each
    // material that has a factor for the unit.
    m_haulCapacities.emplace_back(capacity, unit, haulResource);
    haulResource->SetProperty("suitable", true);

    for (const boost::uuids::uuid& id : memento.Get<std::vector<boost::uuids::uuid>>("305")) {
        const int classNumber = FindClassNumberOf(id);
        if (classNumber != 23 && classNumber != 148) {
            continue; // only locations have road classes
        }
        domain::Location* location = GetOrRestore<domain::Location>(id);
        // The location's name serves as its road class and also goes into the truck's exceptions,
        // so the two match by text. The set is copied, extended and written back, which keeps the
        // names added by earlier turns of the loop.
        location->SetProperty("roadClass", location->GetName());
        domain::HaulResource::Exceptions exceptions = haulResource->exceptions();
        exceptions.insert(location->GetName());
        haulResource->SetProperty("exceptions", exceptions);
    }
    RestoreStyle(haulResource, *MakeReferencedMemento(memento, "203"));
}

// Works through the capacities queued by RestoreHaulResource. Call it only after the materials and
// haul resources have been restored: a material whose factors are not yet in m_unitFactors is
// silently left out.
void HauloraInputArchive::RestoreHaulCapacities()
{
    if (m_haulCapacities.empty()) {
        return;
    }
    const std::vector<domain::Material*> materials = m_project->GetMaterials();
    for (const auto& [capacity, unit, haulResource] : m_haulCapacities) {
        domain::HaulResource::Capacities capacities = haulResource->capacities();
        for (const domain::Material* material : materials) {
            // Uses find rather than the index operator, so a material that was never given factors
            // gains no empty entry; it simply gets no capacity.
            const auto factors = m_unitFactors.find(material);
            if (factors == m_unitFactors.end()) {
                continue;
            }
            const auto factor = factors->second.find(unit);
            if (factor == factors->second.end()) {
                continue;
            }
            // The zero test comes first and keeps the division from running on a factor of 0. The
            // second test drops results of 0 or below, such as those from a capacity of 0 or a
            // single negative value.
            if (factor->second == 0 || capacity / factor->second <= 0) {
                HL_LOG(warning) << "Haulora import: haul resource \"" << haulResource->GetName()
                                << "\" gets no capacity for material \"" << material->GetName() << "\" (capacity "
                                << capacity << " " << unit << ", unit factor " << factor->second << ")";
                continue;
            }
            // A capacity of 30 in a unit with the factor 1.5 gives 20 for this material.
            capacities[material] = capacity / factor->second;
        }
        haulResource->SetProperty("capacities", capacities);
    }
}

// Replaces the provisional factors from RestoreMassCurve with those for m_unitName. It relies on
// RestoreMaterial having filled m_unitFactors, so it has to follow the materials and the mass
// curves.
void HauloraInputArchive::SetMassCurveFactors()
{
    for (domain::Object* child : m_settings->children()) {
        auto* massCurve = dynamic_cast<presentation::MassCurve*>(child);
        if (massCurve == nullptr) {
            continue;
        }
        massCurve->SetProperty("unit", m_unitName);
        // The loop runs over a copy because SetMaterialFactor changes the curve's factors while it
        // is under way.
        const presentation::MaterialFactors::Map materials = massCurve->materials();
        for (const auto& entry : materials) {
            const domain::Material* material = entry.first;
            // Only cut materials are converted; the others keep the factor they already have.
            if (material->massUsage() != domain::MassUsage::Cut) {
                continue;
            }
            // A material without a factor for the unit counts nothing.
            massCurve->SetMaterialFactor(*material, m_unitFactors[material][m_unitName]);
        }
    }
}

} // namespace hl::importexport
