#pragma once

// A task that receives material: hauls arrive at its rows, each counted with
// the fill material's coefficient for the hauled material.

#include "haulcalc/Task.h"

namespace hl::haulcalc {

class Fill : public Task {
public:
    Fill(const Material& material, int rows, int firstTimeSlot, int timeSlotCount);

    void MakeConstraints() override;
    void UpdateMaximums() override;
};

} // namespace hl::haulcalc
