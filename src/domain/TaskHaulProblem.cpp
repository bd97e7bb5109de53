// Whether a task can take part in hauling at all.

#include "domain/HaulProblem.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "utils/Numeric.h"

namespace hl::domain {

// Checks run in a fixed order and the first that fails names the problem, so a sum task set to
// prevent hauling is reported as a sum task. The timing checks come last and are skipped on
// request.
HaulProblem Task::GetHaulProblem(bool checkTiming) const
{
    if (IsSumTask()) {
        return HaulProblem::TASK_IS_A_SUM_TASK;
    }
    if (haulConstraint() == TaskHaulConstraint::Prevent) {
        return HaulProblem::PRIORITY;
    }
    // The root location lies directly under the project.
    const Object* locationParent = location()->parent();
    // A location without a grandparent is the root location and counts as none.
    if (!locationParent || !locationParent->parent()) {
        return HaulProblem::TASK_HAS_NO_LOCATION;
    }
    if (GetIntervals().empty()) {
        return HaulProblem::TASK_HAS_NO_AMOUNT;
    }
    const MassUsage usage = material()->massUsage();
    if (usage == MassUsage::None) {
        return HaulProblem::INVALID_MASS_USAGE;
    }
    // A missing quantity counts as zero, as does one within 1e-9 of it; a facility material passes
    // even so.
    if (usage != MassUsage::Facility && utils::AreEqual(GetQuantity().value_or(0.0), 0.0, 1e-9, 1e-9)) {
        return HaulProblem::TASK_AMOUNT_IS_ZERO;
    }
    if (!checkTiming) {
        return HaulProblem::OK;
    }
    if (!HasValidTiming()) {
        return HaulProblem::TASK_HAS_NO_TIMING;
    }
    if (!duration().IsValid() || duration().GetTotalSeconds() == 0) {
        return HaulProblem::TASK_HAS_ZERO_DURATION;
    }
    return HaulProblem::OK;
}

} // namespace hl::domain
