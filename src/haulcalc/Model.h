#pragma once

// The calculation tasks of one haul calculation, and the solving of each
// pass: the tasks build their constraints, the tasks connected by candidate
// hauls form closures, and each closure is solved as its own linear program,
// in parallel.

#include "haulcalc/Cut.h"
#include "haulcalc/Facility.h"
#include "haulcalc/Fill.h"

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace hl::haulcalc {

class Model {
public:
    Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    Cut& AddCut(const Material& material, int rows, int firstTimeSlot, int timeSlotCount);
    Fill& AddFill(const Material& material, int rows, int firstTimeSlot, int timeSlotCount);
    Facility& AddFacility(const Material& material, int firstTimeSlot, int timeSlotCount);

    // All cuts, then all fills, then all facilities, in creation order; with a
    // closure, only the tasks of that closure.
    std::vector<Task*> GetTasks(const std::optional<int>& closure = std::nullopt) const;

    // Solves the pass and returns the hauls that received an amount, in no
    // fixed order. Throws UserCancelledException once the flag is set. When a
    // closure fails, the error comes out after the other closures have ended
    // and no haul keeps an amount.
    std::vector<Haul*> Solve(const std::atomic<bool>* cancel);
    // Numbers the groups of tasks connected by the current hauls.
    void FindClosures();
    int GetClosureCount() const { return m_closureCount; }
    // The sum of cost times amount over all hauls.
    double GetTotalCost() const;
    // Takes the solved amounts off the maximums and drops the pass's hauls,
    // constraints and closures.
    void Reset();

    // Throws UserCancelledException when Solve was given a flag and it is set.
    void CheckCancel() const;

private:
    void ClearAmounts() const;

    std::vector<std::unique_ptr<Cut>> m_cuts;
    std::vector<std::unique_ptr<Fill>> m_fills;
    std::vector<std::unique_ptr<Facility>> m_facilities;
    int m_closureCount = 0;
    const std::atomic<bool>* m_cancel = nullptr;
};

} // namespace hl::haulcalc
