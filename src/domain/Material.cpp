/*
 * Reads and changes the relations between materials while keeping the two sides of each link in
 * step. The receiving material holds the main entry: its sources map carries the coefficient and
 * the refined outputs, while destinations and refiningSources are mirrors on the other materials.
 * The adding and removing methods announce a change with NotifyChange, then write the entry and
 * its mirror; methods named from the opposite side only swap the roles and forward. Precedence
 * works the same way and also has the project update its timings. Copying and destruction go
 * through these methods too, so mirrors on neighbours follow.
 */
#include "domain/Material.h"

#include "domain/Exception.h"
#include "domain/HaulValues.h"
#include "domain/Project.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <iterator>
#include <vector>

namespace hl::domain {

using utils::AreEqual;

namespace {

// The relation maps are read-only properties that only the material's own
// operations change, in place.
template <class P>
auto& Mutable(P& property)
{
    using Value = std::remove_cvref_t<decltype(property.GetValueRef())>;
    // The cast strips const from the stored value itself, so a write through it bypasses the
    // property's setter. Callers therefore call NotifyChange first and update the mirror map
    // themselves.
    return const_cast<Value&>(property.GetValueRef());
}

} // namespace

const boost::uuids::uuid& Material::ClassId()
{
    // Parsed on the first call and kept for the life of the program, so callers may hold on to the
    // reference.
    static const boost::uuids::uuid id = serialization::ParseUuid("aadf33c5-d197-5aa7-bc11-7c913f8beb84");
    return id;
}

Material::Material(Object* parent)
    : Object(parent)
{
}

Material::Material(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Object(manager, objectId)
{
}

// A material can take part in refining in three roles, and each needs its own pass: as the
// facility (sources loop), as the source being refined (destinations loop) and as the refined
// output (refiningSources loop). Writing through the public methods also registers the copy on
// every neighbour. The last task id is not taken over and starts at 0.
Material::Material(const Material& other)
    : Object(other)
{
    // SetValueDirect stores the value without going through the setters, which themselves end in
    // this call. The values come from another material, where the setters' rules were already
    // applied.
    m_unit.SetValueDirect(other.unit());
    m_maximumHaulDistance.SetValueDirect(other.maximumHaulDistance());
    m_unitConversions.SetValueDirect(other.unitConversions());
    for (const auto& [source, entry] : other.sources()) {
        AddOrUpdateSource(*source, entry.first);
        for (const auto& [refined, coeff] : entry.second) {
            AddOrUpdateRefining(*source, *refined, coeff);
        }
    }
    for (const auto& [destination, coeff] : other.destinations()) {
        destination->AddOrUpdateSource(*this, coeff);
        // A copy of the outputs: the calls below add to the facility's maps.
        const RefiningOutputs outputs = destination->GetRefiningOutputs(other);
        for (const auto& [refined, refiningCoeff] : outputs) {
            destination->AddOrUpdateRefining(*this, *refined, refiningCoeff);
        }
    }
    for (const auto& [pair, coeff] : other.refiningSources()) {
        pair.second->AddOrUpdateRefining(*pair.first, *this, coeff);
    }
    for (const auto& [predecessor, delay] : other.predecessors()) {
        SetPredecessor(*predecessor, delay);
    }
    // The delay is stored on the successor, so it is read there under the other material and
    // written back under this one.
    for (Material* successor : other.successors()) {
        successor->SetPredecessor(*this, successor->GetPredecessorDelay(other));
    }
}

// The maps hold plain pointers, so neighbours must drop theirs before this object goes. Each call
// erases the entry it was given, which shortens the map and ends the loop; a range-based loop
// would be left with an invalid iterator.
Material::~Material()
{
    ClearSourcesAndDestinations();
    while (!predecessors().empty()) {
        RemovePredecessor(*predecessors().begin()->first);
    }
    while (!successors().empty()) {
        (*successors().begin())->RemovePredecessor(*this);
    }
}

bool Material::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Object::IsKindOf(classId);
}

Object* Material::Clone() const
{
    return serialization::Create<Material>(*this);
}

bool Material::IsInvisible() const
{
    // A material outside any project counts as invisible as well.
    const Project* project = FindProject(this);
    return project == nullptr || project->nullMaterial() == nullptr || project->nullMaterial() == this;
}

// Computed from the maps on each call, so adding or removing one relation can change the result at
// once. Refining sources are not consulted: a refined output that has destinations but no sources
// of its own is a Cut.
MassUsage Material::GetMassUsage() const
{
    const bool hasSources = !sources().empty();
    const bool hasDestinations = !destinations().empty();
    // Equal flags mean either no relation at all or both directions at once. A material that
    // receives from one material and supplies another directly has no single role and gets None.
    if (hasSources == hasDestinations) {
        return MassUsage::None;
    }
    if (hasDestinations) {
        return MassUsage::Cut;
    }
    // One source with a refined output is enough. With sources A (no outputs) and B (one output)
    // the result is Facility; with A alone it is Fill.
    for (const auto& entry : sources()) {
        if (!entry.second.second.empty()) {
            return MassUsage::Facility;
        }
    }
    return MassUsage::Fill;
}

bool Material::IsSource() const
{
    // A facility answers true here and in IsDestination: it receives its sources, and its refined
    // outputs are what leaves it.
    const MassUsage usage = GetMassUsage();
    return usage == MassUsage::Cut || usage == MassUsage::Facility;
}

bool Material::IsDestination() const
{
    const MassUsage usage = GetMassUsage();
    return usage == MassUsage::Fill || usage == MassUsage::Facility;
}

bool Material::HasSource(const Material& material) const
{
    // The map keys are non-const pointers, so the cast is needed just to form the key; the lookup
    // does not modify the material.
    return sources().count(const_cast<Material*>(&material)) != 0;
}

bool Material::HasDestination(const Material& material) const
{
    return material.HasSource(*this);
}

// Returns 0 when there is no relation, but 0 is also an accepted coefficient. Use HasSource to
// tell the two apart.
double Material::GetCoeffFrom(const Material& source) const
{
    const auto it = sources().find(const_cast<Material*>(&source));
    return it != sources().end() ? it->second.first : 0.0;
}

double Material::GetCoeffTo(const Material& destination) const
{
    return destination.GetCoeffFrom(*this);
}

bool Material::IsRefinable(const Material& source, const Material& refined) const
{
    const auto it = sources().find(const_cast<Material*>(&source));
    return it != sources().end() && it->second.second.count(const_cast<Material*>(&refined)) != 0;
}

double Material::GetRefiningCoeff(const Material& source, const Material& refined) const
{
    const auto it = sources().find(const_cast<Material*>(&source));
    if (it == sources().end()) {
        return 0.0;
    }
    const auto output = it->second.second.find(const_cast<Material*>(&refined));
    return output != it->second.second.end() ? output->second : 0.0;
}

const Material::RefiningOutputs& Material::GetRefiningOutputs(const Material& source) const
{
    // A shared empty map lets the method return a reference for an unknown source too. Otherwise
    // the reference points into this material's own entry and dies with it in RemoveSource.
    static const RefiningOutputs none;
    const auto it = sources().find(const_cast<Material*>(&source));
    return it != sources().end() ? it->second.second : none;
}

bool Material::HasRefined(const Material& refined) const
{
    for (const auto& entry : sources()) {
        if (entry.second.second.count(const_cast<Material*>(&refined)) != 0) {
            return true;
        }
    }
    return false;
}

date::TimeDuration Material::GetPredecessorDelay(const Material& predecessor) const
{
    const auto it = predecessors().find(const_cast<Material*>(&predecessor));
    return it != predecessors().end() ? it->second : date::TimeDuration();
}

date::TimeDuration Material::GetSuccessorDelay(const Material& successor) const
{
    return successor.GetPredecessorDelay(*this);
}

// Direct predecessors are checked first. The recursive search then walks the chain upwards with
// its own stack: if A precedes B and B precedes C, C finds A only when recursive is true.
bool Material::HasPredecessor(const Material& material, bool recursive) const
{
    if (predecessors().count(const_cast<Material*>(&material)) != 0) {
        return true;
    }
    if (!recursive) {
        return false;
    }
    // Visited materials are remembered, so a damaged file with a cycle ends too.
    std::unordered_set<const Material*> visited {this};
    std::vector<const Material*> pending {this};
    while (!pending.empty()) {
        const Material* current = pending.back();
        pending.pop_back();
        for (const auto& entry : current->predecessors()) {
            if (entry.first == &material) {
                return true;
            }
            // Insert reports whether the material is new, so one reached over two branches is
            // expanded once.
            if (visited.insert(entry.first).second) {
                pending.push_back(entry.first);
            }
        }
    }
    return false;
}

bool Material::HasSuccessor(const Material& material, bool recursive) const
{
    return material.HasPredecessor(*this, recursive);
}

bool Material::HasPredecessorsOrSuccessors() const
{
    return !predecessors().empty() || !successors().empty();
}

bool Material::HasSourcesOrDestinations() const
{
    return !sources().empty() || !destinations().empty() || !refiningSources().empty();
}

bool Material::CanBeHauledTo(const Material& destination, bool viaFacility) const
{
    if (destination.HasSource(*this)) {
        return true;
    }
    // The usage test must come first, because GetFacilityOutputs asserts that it is given a
    // facility. Passing false below limits the search to one refining step: an output that is
    // itself a facility is not followed further.
    if (viaFacility && GetMassUsage() == MassUsage::Facility) {
        for (const Material* output : GetFacilityOutputs(*this)) {
            if (output->CanBeHauledTo(destination, false)) {
                return true;
            }
        }
    }
    return false;
}

void Material::AddOrUpdateSource(Material& source, double coeff)
{
    // Written as a negated comparison because NaN fails every comparison; a plain coeff < 0 would
    // let it through.
    if (!(coeff >= 0)) {
        HL_THROW(Exception(ExceptionCode::NEGATIVE));
    }
    NotifyChange();
    auto& entries = Mutable(m_sources);
    const auto it = entries.find(&source);
    if (it != entries.end()) {
        // Returning here leaves the mirror as it is, which already holds the same coefficient. On
        // a real update only the coefficient is replaced, so the refined outputs of this source
        // survive.
        if (AreEqual(coeff, it->second.first)) {
            return;
        }
        it->second.first = coeff;
    } else {
        entries.emplace(&source, std::make_pair(coeff, RefiningOutputs()));
    }
    source.NotifyChange();
    NotifyChange();
    // The mirror on the source must carry the same coefficient; CheckObject compares the two.
    Mutable(source.m_destinations)[this] = coeff;
    RestoreSubjects();
}

void Material::AddOrUpdateDestination(Material& destination, double coeff)
{
    destination.AddOrUpdateSource(*this, coeff);
}

void Material::AddOrUpdateRefining(Material& source, Material& refined, double coeff)
{
    if (!(coeff >= 0)) {
        HL_THROW(Exception(ExceptionCode::NEGATIVE));
    }
    NotifyChange();
    if (!HasSource(source)) {
        // A source added on the way gets coefficient 1, whatever the refining coefficient is. An
        // existing source keeps its own.
        AddOrUpdateSource(source, 1.0);
    }
    NotifyChange();
    auto& entries = Mutable(m_sources);
    const auto itSource = entries.find(&source);
    HL_ASSERT(itSource != sources().end());
    RefiningOutputs& outputs = itSource->second.second;
    const auto output = outputs.find(&refined);
    if (output != outputs.end() && AreEqual(output->second, coeff)) {
        return;
    }
    NotifyChange();
    outputs[&refined] = coeff;
    refined.NotifyChange();
    NotifyChange();
    // The key names both source and facility, because the same refined material may come from
    // several sources in one facility or from several facilities.
    Mutable(refined.m_refiningSources)[{&source, this}] = coeff;
    RestoreSubjects();
}

void Material::RemoveSource(Material& source)
{
    NotifyChange();
    auto& entries = Mutable(m_sources);
    const auto it = entries.find(&source);
    if (it == entries.end()) {
        return;
    }
    // The outputs are listed only in the entry about to be erased, so their mirrors have to go
    // first. Erasing the entry earlier would leave refined materials pointing to a refining that
    // no longer exists.
    for (const auto& output : it->second.second) {
        output.first->NotifyChange();
        NotifyChange();
        Mutable(output.first->m_refiningSources).erase({&source, this});
    }
    NotifyChange();
    entries.erase(it);
    source.NotifyChange();
    NotifyChange();
    Mutable(source.m_destinations).erase(this);
    RestoreSubjects();
}

void Material::RemoveDestination(Material& destination)
{
    destination.RemoveSource(*this);
}

// Removes one output and keeps the source with its coefficient. When the last output of all
// sources goes, a Facility turns into a Fill. An unknown source or output changes no relation.
void Material::RemoveRefining(Material& source, Material& refined)
{
    NotifyChange();
    auto& entries = Mutable(m_sources);
    const auto it = entries.find(&source);
    if (it == entries.end()) {
        return;
    }
    const auto output = it->second.second.find(&refined);
    if (output == it->second.second.end()) {
        return;
    }
    NotifyChange();
    it->second.second.erase(output);
    refined.NotifyChange();
    NotifyChange();
    Mutable(refined.m_refiningSources).erase({&source, this});
    RestoreSubjects();
}

void Material::SetPredecessor(Material& predecessor, const date::TimeDuration& delay)
{
    if (!delay.IsValid()) {
        HL_THROW_MESSAGE("Delay must be valid");
    }
    // The new link closes a loop if this material already comes before the predecessor. With A
    // before B before C, making C a predecessor of A is refused, since C reaches A through B. Both
    // checks run before the first write, so a refusal leaves the maps untouched.
    if (&predecessor == this || predecessor.HasPredecessor(*this, true)) {
        HL_THROW(Exception(ExceptionCode::CIRCULAR_DEPENDENCY));
    }
    NotifyChange();
    // Setting an existing predecessor again replaces its delay.
    Mutable(m_predecessors)[&predecessor] = delay;
    predecessor.NotifyChange();
    NotifyChange();
    Mutable(predecessor.m_successors).insert(this);
    UpdateTimings();
}

void Material::SetSuccessor(Material& successor, const date::TimeDuration& delay)
{
    successor.SetPredecessor(*this, delay);
}

// Erasing an absent key does nothing, so a material that is no predecessor is accepted; the change
// notices and the timing update still run.
void Material::RemovePredecessor(Material& predecessor)
{
    NotifyChange();
    Mutable(m_predecessors).erase(&predecessor);
    predecessor.NotifyChange();
    NotifyChange();
    Mutable(predecessor.m_successors).erase(this);
    UpdateTimings();
}

void Material::RemoveSuccessor(Material& successor)
{
    successor.RemovePredecessor(*this);
}

// Empties the three maps in turn, always taking the first entry anew because each removal
// invalidates it. Precedence is left alone; the destructor removes it separately.
void Material::ClearSourcesAndDestinations()
{
    while (!sources().empty()) {
        RemoveSource(*sources().begin()->first);
    }
    while (!destinations().empty()) {
        destinations().begin()->first->RemoveSource(*this);
    }
    while (!refiningSources().empty()) {
        // The pair is copied out, since RemoveRefining erases the map entry that holds it.
        const auto [source, facility] = refiningSources().begin()->first;
        facility->RemoveRefining(*source, *this);
    }
}

void Material::UpdateTimings() const
{
    // A material without a project has no timings to update.
    if (Project* project = FindProject(this)) {
        project->UpdateTimings(false);
    }
}

void Material::SetUnit(const std::string& newUnit)
{
    NotifyChange();
    // The material's own unit needs no conversion, so an entry for the new unit is dropped.
    // Changing from m3 to t removes the t entry; none is added for m3.
    Mutable(m_unitConversions).erase(newUnit);
    m_unit.SetValueDirect(newUnit);
}

void Material::SetUnitConversions(const UnitConversions& conversions)
{
    NotifyChange();
    UnitConversions stored = conversions;
    stored.erase(std::string());
    // Keeps the same rule as SetUnit: no conversion is stored for the material's own unit.
    stored.erase(unit());
    m_unitConversions.SetValueDirect(stored);
}

void Material::SetMaximumHaulDistance(const std::optional<double>& distance)
{
    CheckHaulLength(distance);
    NotifyChange();
    // Zero becomes an empty value, so readers need to test only for presence: 0 is stored as no
    // limit, 250 as 250.
    m_maximumHaulDistance.SetValueDirect(distance && *distance <= 0 ? std::nullopt : distance);
}

Quantity Material::get_maximumHaulDistance_u() const
{
    if (!maximumHaulDistance()) {
        return {};
    }
    return Quantity(*maximumHaulDistance(), GetLengthUnit(this));
}

void Material::set_maximumHaulDistance_u(const Quantity& quantity)
{
    // The quantity is converted to the unit the getter reports, and the number goes into the plain
    // distance property, so both properties show one stored value.
    m_maximumHaulDistance.SetValueImpl(ConvertCompanionValue(quantity, GetLengthUnit(this), nullptr));
}

bool Material::is_editable_maximumHaulDistance_u() const
{
    return m_maximumHaulDistance.IsEditable();
}

void Material::CheckObject() const
{
    Object::CheckObject();
    // The mirror maps are keyed by non-const pointers, so this const method needs such a pointer
    // to itself for lookups.
    Material* const self = const_cast<Material*>(this);
    for (const auto& [sourcePointer, entry] : sources()) {
        const Material& source = *sourcePointer;
        const double coeff = entry.first;
        HL_ASSERT(HasSource(source));
        HL_ASSERT(source.HasDestination(*this));
        HL_ASSERT(AreEqual(GetCoeffFrom(source), coeff));
        HL_ASSERT(AreEqual(source.GetCoeffTo(*this), coeff));
        // The checks above read this material's own entry; the mirror lives
        // in the source's destinations.
        const auto mirror = source.destinations().find(self);
        HL_ASSERT(mirror != source.destinations().end());
        HL_ASSERT(AreEqual(mirror->second, coeff));
        for (const auto& [refinedPointer, refiningCoeff] : entry.second) {
            const Material& refined = *refinedPointer;
            HL_ASSERT(IsRefinable(source, refined));
            HL_ASSERT(AreEqual(GetRefiningCoeff(source, refined), refiningCoeff));
            // The refined material is looked up under source and facility, the order in which
            // AddOrUpdateRefining writes the key.
            const auto back = refined.refiningSources().find({sourcePointer, self});
            HL_ASSERT(back != refined.refiningSources().end());
            HL_ASSERT(AreEqual(back->second, refiningCoeff));
        }
    }
    for (const auto& v : destinations()) {
        const Material* destination = v.first;
        HL_ASSERT(destination);
        HL_ASSERT(HasDestination(*destination));
        HL_ASSERT(destination->HasSource(*this));
        // GetCoeffTo reads the destination's sources map, so this compares the mirror here with
        // the main entry there.
        HL_ASSERT(AreEqual(v.second, GetCoeffTo(*destination)));
    }
    for (const auto& v : refiningSources()) {
        const Material* source = v.first.first;
        const Material* dest = v.first.second;
        HL_ASSERT(source);
        HL_ASSERT(dest);
        HL_ASSERT(dest->IsRefinable(*source, *this));
        HL_ASSERT(AreEqual(v.second, dest->GetRefiningCoeff(*source, *this)));
    }
    for (const auto& v : predecessors()) {
        HL_ASSERT(v.second.IsValid());
        HL_ASSERT(v.first->GetSuccessorDelay(*this) == v.second);
        const Successors& ssrs = v.first->successors();
        HL_ASSERT(ssrs.find(const_cast<Material*>(this)) != ssrs.end());
    }
    for (const Material* successor : successors()) {
        // A missing entry yields a default delay, which is not valid, so a one-sided link already
        // fails here.
        HL_ASSERT(successor->GetPredecessorDelay(*this).IsValid());
        const Predecessors& prdc = successor->predecessors();
        HL_ASSERT(prdc.find(const_cast<Material*>(this)) != prdc.end());
    }
}

std::vector<const Material*> GetFacilityOutputs(const Material& material)
{
    HL_ASSERT(material.massUsage() == MassUsage::Facility);
    std::vector<const Material*> outputs;
    // The order follows unordered maps and must not be relied on.
    for (const auto& entry : material.sources()) {
        for (const auto& output : entry.second.second) {
            outputs.push_back(output.first);
        }
    }
    return outputs;
}

} // namespace hl::domain
