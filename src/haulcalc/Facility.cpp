/*
 * Models a facility as both receiver and supplier, tied together by balance constraints per slot
 * and output material. Candidates are added first; MakeConstraints then turns them into rows,
 * GetConstraints hands these out, and UpdateMaximums books the resulting amounts. Clear drops the
 * rows and links of the pass but keeps the output maximums, so reduced limits carry over.
 * Materials are keyed by address, so one material must always be represented by the same object.
 */
#include "haulcalc/Facility.h"

#include "haulcalc/Fill.h"
#include "haulcalc/Material.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace hl::haulcalc {

Facility::Facility(const Material& material, int firstTimeSlot, int timeSlotCount)
    : Task(material, 1, firstTimeSlot, timeSlotCount)
{
    if (material.GetMassUsage() != MassUsage::Facility) {
        HL_THROW_MESSAGE("Invalid mass usage for facility");
    }
}

void Facility::SetOutputTimeSlotMaximum(int slot, const Material& material, double maximum)
{
    m_outputMaximums[Key(slot, &material)] = maximum;
}

bool Facility::HasOutputCapacity(int slot, const Material& material) const
{
    CheckTimeSlot(slot);
    const auto it = m_outputMaximums.find(Key(slot, &material));
    // A missing entry means unlimited output, unlike a stored 0, which means nothing is left.
    return it == m_outputMaximums.end() || !utils::AreEqual(it->second, 0);
}

bool Facility::AddHaul(
    int slot, Fill& fill, int fillRow, const Material& material, double cost, double distance, const Route& route)
{
    if (!GetMaterial().HasRefined(material)) {
        HL_THROW_MESSAGE("Facility::AddHaul: impossible output material!");
    }
    if (!material.CanBeHauledTo(fill.GetMaterial())) {
        HL_THROW_MESSAGE("Facility::AddHaul: not suitable!");
    }
    if (utils::AreEqual(material.GetCoeffTo(fill.GetMaterial()), 0) || !HasOutputCapacity(slot, material)
        || !fill.HasRowCapacity(fillRow) || !fill.HasTimeSlotCapacity(slot)) {
        return false;
    }
    Haul& haul = AddOutgoingHaul(
        std::make_unique<Haul>(*this, 0, slot, fill, fillRow, material, nullptr, cost, distance, route));
    fill.AddIncomingHaul(&haul);
    return true;
}

bool Facility::AddHaul(int slot, Facility& destination, const Material& material, const Material& output, double cost,
    double distance, const Route& route)
{
    // A haul from a facility to itself would feed its own output back as
    // input; with a refining coefficient above 1 it makes material from nothing.
    if (&destination == this) {
        return false;
    }
    if (!GetMaterial().HasRefined(material)) {
        HL_THROW_MESSAGE("Facility::AddHaul: impossible output material!");
    }
    if (!destination.GetMaterial().IsRefinable(material, output)) {
        HL_THROW_MESSAGE("Facility::AddHaul: not suitable!");
    }
    // Feeds looks at the candidates added so far, whether or not they end up with an amount, so
    // the order of adding decides which direction is kept. After A to B and B to C, a haul from C
    // to A is refused because A already feeds C. This keeps the links between facilities free of
    // loops.
    if (utils::AreEqual(destination.GetMaterial().GetRefiningCoeff(material, output), 0)
        || !HasOutputCapacity(slot, material) || !destination.HasRowCapacity(0)
        || !destination.HasTimeSlotCapacity(slot) || destination.Feeds(*this)) {
        return false;
    }
    Haul& haul = AddOutgoingHaul(
        std::make_unique<Haul>(*this, 0, slot, destination, 0, material, &output, cost, distance, route));
    destination.AddIncomingHaul(&haul);
    // The link is recorded only once the haul exists, so a refused candidate never blocks the
    // opposite direction. The search keeps each destination listed once however many slots or
    // materials it receives.
    if (std::find(m_fedFacilities.begin(), m_fedFacilities.end(), &destination) == m_fedFacilities.end()) {
        m_fedFacilities.push_back(&destination);
    }
    return true;
}

bool Facility::Feeds(const Facility& other) const
{
    // Walks the links depth first with an explicit stack; the visited set keeps a facility reached
    // by several paths from being expanded again.
    std::vector<const Facility*> toVisit {this};
    std::unordered_set<const Facility*> visited {this};
    while (!toVisit.empty()) {
        const Facility* facility = toVisit.back();
        toVisit.pop_back();
        for (const Facility* fed : facility->m_fedFacilities) {
            if (fed == &other) {
                return true;
            }
            if (visited.insert(fed).second) {
                toVisit.push_back(fed);
            }
        }
    }
    return false;
}

void Facility::MakeConstraints()
{
    for (Haul* haul : GetIncomingHauls()) {
        HL_ASSERT(&haul->GetDestination() == this);
        // Two coefficients apply to one incoming haul: this one measures what it uses of the
        // facility's row and slot capacity, the refining coefficient below what it yields of the
        // output.
        const double coeff = GetIncomingCoeff(*haul);
        AddToRowConstraint(haul->GetDestinationRow(), *haul, coeff);
        AddToTimeSlotConstraint(*haul, coeff);
        // Both AddHaul overloads that deliver to a facility set an output material, so the pointer
        // can be dereferenced; hauls to a fill carry none.
        const Material& output = *haul->GetOutputMaterial();
        AddToBalanceConstraints(*haul, output, GetMaterial().GetRefiningCoeff(*haul->GetMaterial(), output));
    }
    for (const auto& haul : GetOutgoingHauls()) {
        AddToOutputConstraint(*haul);
        // Deliveries count negatively against production. An input of 100 with a refining
        // coefficient of 0.8 adds 80, which outgoing hauls totalling 80 bring back to 0.
        AddToBalanceConstraints(*haul, *haul->GetMaterial(), -1.0);
    }
}

void Facility::AddToOutputConstraint(Haul& haul)
{
    const Key key(haul.GetTimeSlot(), haul.GetMaterial());
    auto it = m_outputConstraints.find(key);
    if (it == m_outputConstraints.end()) {
        // Without a maximum there is nothing to limit and no row is made. Otherwise the first haul
        // of the slot and material creates the row and later ones join it.
        const auto maximum = m_outputMaximums.find(key);
        if (maximum == m_outputMaximums.end()) {
            return;
        }
        it = m_outputConstraints.emplace(key, std::make_unique<Constraint>(0, maximum->second, false)).first;
    }
    it->second->AddHaul(haul, 1.0);
}

// What is produced of a material in a slot stays available in every later
// slot, so a haul counts in the balance of its own slot and all later ones.
void Facility::AddToBalanceConstraints(Haul& haul, const Material& material, double coefficient)
{
    const int last = GetLastTimeSlot();
    // In a facility whose last slot is 5, a haul in slot 3 enters the rows of slots 3, 4 and 5. If
    // it yields 80 and 50 leave in slot 4, the running balances are 80 and 30, and the remaining
    // 30 must leave in slot 5.
    for (int slot = haul.GetTimeSlot(); slot <= last; ++slot) {
        auto& constraint = m_balanceConstraints[Key(slot, &material)];
        if (!constraint) {
            // The minimum of 0 stops deliveries from running ahead of production, while stock may
            // pile up freely until the last slot, where the maximum of 0 forces it out. An output
            // that no haul carries away therefore holds its incoming hauls at 0.
            const double maximum = slot == last ? 0.0 : std::numeric_limits<double>::max();
            constraint = std::make_unique<Constraint>(0, maximum, false);
        }
        constraint->AddHaul(haul, coefficient);
    }
}

void Facility::GetConstraints(std::vector<Constraint*>& constraints) const
{
    Task::GetConstraints(constraints);
    for (const auto& [key, constraint] : m_outputConstraints) {
        constraints.push_back(constraint.get());
    }
    for (const auto& [key, constraint] : m_balanceConstraints) {
        constraints.push_back(constraint.get());
    }
}

void Facility::UpdateMaximums()
{
    for (Haul* haul : GetIncomingHauls()) {
        // Capacity is reduced by the same weighted amount that MakeConstraints entered in the row
        // and slot constraints; the two must stay in step.
        SubtractAmount(GetIncomingCoeff(*haul) * haul->GetAmount(), haul->GetDestinationRow(), haul->GetTimeSlot());
    }
    if (m_outputMaximums.empty()) {
        return;
    }
    for (const auto& haul : GetOutgoingHauls()) {
        if (utils::AreEqual(haul->GetAmount(), 0)) {
            continue;
        }
        const auto it = m_outputMaximums.find(Key(haul->GetTimeSlot(), haul->GetMaterial()));
        // Outputs without a maximum are looked up but never inserted, since a new entry would turn
        // unlimited output into a limit of 0.
        if (it != m_outputMaximums.end()) {
            SubtractFromMaximum(it->second, haul->GetAmount(), "Negative time slot maximum output constraint: ");
        }
    }
}

void Facility::Clear()
{
    Task::Clear();
    m_fedFacilities.clear();
    m_outputConstraints.clear();
    m_balanceConstraints.clear();
}

} // namespace hl::haulcalc
