// Completing a half-given timing, and folding one task into another.

#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/Task.h"

namespace hl::domain {

// Folds one task into another of the same location and material, and completes a timing through
// the matching Init call. Intervals, hauls, actuals and dependencies pass to the surviving task,
// then its resource units or duration are settled. The other task is read at each of these steps,
// so it is destroyed only at the very end.
void Task::EnsureFinishTime()
{
    InitFinishTime();
}

void Task::EnsureStartTime()
{
    InitStartTime();
}

namespace {

Haul* CopyHaul(const Haul& haul, Task& source, Task& destination)
{
    // Both ends keep their stations; only the tasks passed in differ from those of the haul
    // copied.
    return haul.MakePart(haul.sourceStartStation(), haul.sourceCenterStation(), haul.sourceEndStation(),
        haul.destinationStartStation(), haul.destinationCenterStation(), haul.destinationEndStation(), 1.0, source,
        destination);
}

} // namespace

void Task::Merge(Task& other)
{
    // On this early return nothing has changed and the other task lives on, so callers can't count
    // on its being destroyed.
    if (&other == this || other.location() != location() || other.material() != material()) {
        return;
    }
    Intervals sum = GetStoredIntervals();
    sum += other.GetStoredIntervals();
    GetProperty("intervals")->SetValue(std::any(sum));

    // The lists change while hauls and links move: walk copies. A haul
    // between the two tasks would join this task to itself and goes with
    // the other task.
    for (const Haul* haul : other.GetOutgoingHauls()) {
        if (haul->destination() != nullptr && haul->destination() != this) {
            CopyHaul(*haul, *this, *haul->destination());
        }
    }
    const Hauls incoming = other.incomingHauls();
    for (const Haul* haul : incoming) {
        if (haul->source() != nullptr && haul->source() != this) {
            CopyHaul(*haul, *haul->source(), *this);
        }
    }

    NotifyChange();
    Actuals merged = m_actuals.GetValueRef();
    const Actuals& added = other.m_actuals.GetValueRef();
    merged.insert(merged.end(), added.begin(), added.end());
    m_actuals.SetValueDirect(merged);
    UpdateActualTimingFromActuals();

    const Dependencies successorLinks = other.successors();
    for (Dependency* dependency : successorLinks) {
        dependency->Reconnect(this, nullptr);
    }
    const Dependencies predecessorLinks = other.predecessors();
    for (Dependency* dependency : predecessorLinks) {
        dependency->Reconnect(nullptr, this);
    }

    if (IsAutomaticDuration()) {
        const std::optional<double> ownRate = GetProductionRate();
        const std::optional<double> otherRate = other.GetProductionRate();
        // The slower task's units win: own rate 120 against 80 takes the other's units. Equal
        // rates, or a missing one, keep the own units.
        if (ownRate && otherRate && *ownRate > *otherRate) {
            SetResourceUnitsImpl(other.resourceUnits());
        }
    } else if (duration().IsValid() && other.duration().IsValid()) {
        // Given durations add up: 2 days and 3 days make 5. If just one is valid, that one stands.
        SetDuration(duration() + other.duration());
    } else if (other.duration().IsValid()) {
        SetDuration(other.duration());
    }
    other.Destroy();
}

} // namespace hl::domain
