/*
 * Turns candidate deliveries from a cut into Haul objects shared with their destination, and
 * limits them on the source side. AddHaul registers a candidate at both ends, MakeConstraints then
 * enters it in the cut's row and slot constraints, and UpdateMaximums takes the resulting amounts
 * off what the cut has left. The destination adds its own constraints for the same hauls.
 */
#include "haulcalc/Cut.h"

#include "haulcalc/Facility.h"
#include "haulcalc/Fill.h"
#include "haulcalc/Material.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

namespace hl::haulcalc {

Cut::Cut(const Material& material, int rows, int firstTimeSlot, int timeSlotCount)
    : Task(material, rows, firstTimeSlot, timeSlotCount)
{
    if (material.GetMassUsage() != MassUsage::Cut) {
        HL_THROW_MESSAGE("Invalid mass usage for cut");
    }
}

bool Cut::AddHaul(int row, int slot, Fill& fill, int fillRow, double cost, double distance, const Route& route)
{
    const Material& material = GetMaterial();
    if (!material.CanBeHauledTo(fill.GetMaterial())) {
        HL_THROW_MESSAGE("Cut::AddHaul: not suitable!");
    }
    // An unsuitable pairing throws, while a pairing that merely has no capacity left is skipped,
    // so callers can offer candidates freely.
    if (utils::AreEqual(material.GetCoeffTo(fill.GetMaterial()), 0) || !HasRowCapacity(row)
        || !HasTimeSlotCapacity(slot) || !fill.HasRowCapacity(fillRow) || !fill.HasTimeSlotCapacity(slot)) {
        return false;
    }
    // The cut receives the owning pointer and the fill a plain pointer to the same haul, so the
    // fill's pointer is valid only as long as the cut's haul exists.
    Haul& haul = AddOutgoingHaul(
        std::make_unique<Haul>(*this, row, slot, fill, fillRow, material, nullptr, cost, distance, route));
    fill.AddIncomingHaul(&haul);
    return true;
}

bool Cut::AddHaul(
    int row, int slot, Facility& facility, const Material& output, double cost, double distance, const Route& route)
{
    const Material& material = GetMaterial();
    if (!facility.GetMaterial().IsRefinable(material, output)) {
        HL_THROW_MESSAGE("Cut::AddHaul: not suitable!");
    }
    // A zero refining coefficient has to be filtered out here, because the facility later passes
    // it to Constraint::AddHaul, which throws on zero.
    if (utils::AreEqual(facility.GetMaterial().GetRefiningCoeff(material, output), 0) || !HasRowCapacity(row)
        || !HasTimeSlotCapacity(slot) || !facility.HasRowCapacity(0) || !facility.HasTimeSlotCapacity(slot)) {
        return false;
    }
    Haul& haul = AddOutgoingHaul(
        std::make_unique<Haul>(*this, row, slot, facility, 0, material, &output, cost, distance, route));
    facility.AddIncomingHaul(&haul);
    return true;
}

void Cut::MakeConstraints()
{
    for (const auto& haul : GetOutgoingHauls()) {
        // Amounts are measured at the source, hence the weight of 1; conversion to the receiver's
        // measure is left to the destination's constraints.
        AddToRowConstraint(haul->GetSourceRow(), *haul, 1.0);
        AddToTimeSlotConstraint(*haul, 1.0);
    }
}

void Cut::UpdateMaximums()
{
    for (const auto& haul : GetOutgoingHauls()) {
        SubtractAmount(haul->GetAmount(), haul->GetSourceRow(), haul->GetTimeSlot());
    }
}

} // namespace hl::haulcalc
