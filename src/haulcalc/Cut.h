#pragma once

// A task that delivers material: hauls leave its rows.

#include "haulcalc/Task.h"

namespace hl::haulcalc {

class Facility;
class Fill;

class Cut : public Task {
public:
    Cut(const Material& material, int rows, int firstTimeSlot, int timeSlotCount);

    // Adds the candidate and returns true, or returns false when the fill
    // takes nothing of this material or a row or the slot has nothing left.
    // A material the fill may not receive is an error.
    bool AddHaul(int row, int slot, Fill& fill, int fillRow, double cost, double distance, const Route& route);
    // The same for a facility that refines this material into the output.
    bool AddHaul(int row, int slot, Facility& facility, const Material& output, double cost, double distance,
        const Route& route);

    void MakeConstraints() override;
    void UpdateMaximums() override;
};

} // namespace hl::haulcalc
