// The task's own findings for the project analysis.

#include "domain/Dependency.h"
#include "domain/Message.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/TaskGraph.h"
#include "utils/Numeric.h"

#include <cmath>

namespace hl::domain {

namespace {

// Checks a task against its location, project, resources, hauls, links and date constraint, and
// appends a warning for each finding. The checks don't depend on each other, so one task can yield
// several messages, and those already in the list stay. Quantities are compared through the
// numeric helpers, while stations and dates are compared exactly. The small predicates decide what
// a missing or invalid value means.
bool IsPositive(double value)
{
    return !utils::IsLessOrEqual(value, 0.0);
}

// A missing value counts as not positive, so a task without a quantity raises none of the warnings
// that need one.
bool IsPositive(const std::optional<double>& value)
{
    return value && IsPositive(*value);
}

// Outside [first, last], or not a number.
bool IsOutside(double station, double first, double last)
{
    // NaN needs its own test, since both comparisons are false for it and it would pass as inside.
    return std::isnan(station) || station < first || station > last;
}

// An invalid start or finish breaks nothing, but the limit is not checked here, so the caller must
// do that first. A start equal to the limit satisfies both the no-earlier and the no-later rule.
bool IsConstraintBroken(const Task& task)
{
    const date::Date& limit = task.constraintDate();
    const date::Date& start = task.startTime();
    const date::Date& finish = task.finishTime();
    switch (task.constraintType()) {
    case Task::ConstraintType::MUST_START_ON: return start.IsValid() && start != limit;
    case Task::ConstraintType::MUST_FINISH_ON: return finish.IsValid() && finish != limit;
    case Task::ConstraintType::START_NO_EARLIER_THAN: return start.IsValid() && start < limit;
    case Task::ConstraintType::START_NO_LATER_THAN: return start.IsValid() && limit < start;
    case Task::ConstraintType::FINISH_NO_EARLIER_THAN: return finish.IsValid() && finish < limit;
    case Task::ConstraintType::FINISH_NO_LATER_THAN: return finish.IsValid() && limit < finish;
    case Task::ConstraintType::NO_CONSTRAINT:
    case Task::ConstraintType::AS_SOON_AS_POSSIBLE:
    case Task::ConstraintType::AS_LATE_AS_POSSIBLE: break;
    }
    return false;
}

} // namespace

void Task::AddMessages(std::vector<Message>& messages) const
{
    const Project& project = GetProject();
    const Intervals amounts = intervals();
    if (const Location* own = location(); own != nullptr && !amounts.empty() && !own->IsRoot()
        && !own->centerline().empty()) {
        // The centerline is ordered by station, so its outer keys are the bounds. Reading them
        // needs the check for an empty centerline above.
        const double first = own->centerline().begin()->first;
        const double last = own->centerline().rbegin()->first;
        // A missing station turns into NaN and so counts as outside: a task with amounts but no
        // start station is reported too.
        if (IsOutside(GetStartStation().value_or(NAN), first, last)) {
            messages.emplace_back(*this, Code::WARNING_TASK_START_STATION_OUTSIDE_LOCATION);
        }
        if (IsOutside(GetEndStation().value_or(NAN), first, last)) {
            messages.emplace_back(*this, Code::WARNING_TASK_END_STATION_OUTSIDE_LOCATION);
        }
    }
    const std::optional<double> total = GetQuantity();
    if (material() == project.nullMaterial() && IsPositive(total)) {
        messages.emplace_back(*this, Code::WARNING_TASK_WITH_QUANTITIES_HAS_NO_MATERIAL);
    }
    if (!resourceUnits().empty()) {
        bool producing = false;
        for (const auto& [resource, units] : resourceUnits()) {
            // One resource with a rate for this material is enough. Without a material none can
            // count, and the warning follows.
            if (material() != nullptr && resource->GetProductionRate(*material()) > 0) {
                producing = true;
                break;
            }
        }
        if (!producing) {
            messages.emplace_back(*this, Code::WARNING_TASK_WITH_RESOURCES_HAS_NO_PRODUCTION_RATE);
        }
    }
    const date::Date projectStart = project.startTime();
    const date::Date projectFinish = project.finishTime();
    // The span includes both its ends: a start exactly at the project's start or finish is not
    // reported.
    if (startTime().IsValid() && (startTime() < projectStart || projectFinish < startTime())) {
        messages.emplace_back(*this, Code::WARNING_TASK_START_TIME_OUTSIDE_PROJECT_TIME_SPAN);
    }
    if (finishTime().IsValid() && (finishTime() < projectStart || projectFinish < finishTime())) {
        messages.emplace_back(*this, Code::WARNING_TASK_FINISH_TIME_OUTSIDE_PROJECT_TIME_SPAN);
    }
    if (mustHaul()) {
        for (const auto& [interval, density] : amounts) {
            // Each empty interval adds its own message, so two of them give the same warning
            // twice.
            if (utils::AreEqual(density, 0.0)) {
                messages.emplace_back(*this, Code::WARNING_TASK_HAS_EMPTY_QUANTITY_INTERVAL);
            }
        }
    }
    if (IsPositive(GetUnhauledQuantity().value_or(0.0))) {
        messages.emplace_back(*this, Code::WARNING_TASK_HAS_UNHAULED_MASS);
    }
    const double quantity = total.value_or(0.0);
    // A missing quantity counts as 0. Hauling 50 from a quantity of 0 is reported unless the
    // material's usage is Facility; hauling 120 with a quantity of 100 is reported for every
    // material.
    if (!utils::IsLessOrEqual(GetHauledQuantity().value_or(0.0), quantity)
        && !(utils::AreEqual(quantity, 0.0) && material() != nullptr
            && material()->massUsage() == MassUsage::Facility)) {
        messages.emplace_back(*this, Code::WARNING_TASK_HAS_TOO_MUCH_HAULED_MASS);
    }
    if (IsPositive(total) && location() == project.rootLocation()) {
        messages.emplace_back(*this, Code::WARNING_TASK_WITH_QUANTITIES_HAS_NO_LOCATION);
    }
    // Walking the successors alone keeps a link from being reported at both of its tasks. The
    // message belongs to the link, not to this task.
    for (const Dependency* dependency : successors()) {
        if (!dependency->hard()
            && !CanAddDependency(project, dependency->GetPredecessor(), dependency->successor())) {
            messages.emplace_back(*dependency, Code::WARNING_CIRCULAR_SOFT_DEPENDENCY);
        }
    }
    if (constraintDate().IsValid() && IsConstraintBroken(*this)) {
        messages.emplace_back(*this, Code::WARNING_TASK_CONSTRAINT_BROKEN);
    }
}

} // namespace hl::domain
