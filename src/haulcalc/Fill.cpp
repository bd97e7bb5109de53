/*
 * Limits what arrives at a fill, with MakeConstraints and UpdateMaximums weighting each incoming
 * haul by the same coefficient, so that planned and booked amounts agree.
 */
#include "haulcalc/Fill.h"

#include "haulcalc/Material.h"
#include "utils/Exception.h"

namespace hl::haulcalc {

Fill::Fill(const Material& material, int rows, int firstTimeSlot, int timeSlotCount)
    : Task(material, rows, firstTimeSlot, timeSlotCount)
{
    if (material.GetMassUsage() != MassUsage::Fill) {
        HL_THROW_MESSAGE("Invalid mass usage for fill");
    }
}

void Fill::MakeConstraints()
{
    for (Haul* haul : GetIncomingHauls()) {
        const double coeff = GetIncomingCoeff(*haul);
        // Cut and Facility refuse candidates with a zero coefficient, so a non-positive one here
        // means that rule was broken.
        HL_ASSERT(coeff > 0);
        AddToRowConstraint(haul->GetDestinationRow(), *haul, coeff);
        AddToTimeSlotConstraint(*haul, coeff);
    }
}

void Fill::UpdateMaximums()
{
    for (Haul* haul : GetIncomingHauls()) {
        // With a coefficient of 0.9, a haul of 100 uses up 90 of the fill's row and slot.
        SubtractAmount(GetIncomingCoeff(*haul) * haul->GetAmount(), haul->GetDestinationRow(), haul->GetTimeSlot());
    }
}

} // namespace hl::haulcalc
