#pragma once

// The amounts an import states per (location, material) of the target
// project: station interval maps of densities, summed where the imported
// tasks overlap.

#include "domain/Task.h"

#include <functional>
#include <map>
#include <utility>

namespace hl::importexport {

using AmountKey = std::pair<domain::Location*, domain::Material*>;

// Marks a workspace task without amounts that stands for a sheet's zero or
// empty cells of its location and material: a quantity update clears that
// pair in the plan; any other import leaves the task out.
inline constexpr const char* ZeroAmountsProperty = "import/statesZeroAmounts";

// Whether the task is such a statement and holds no amount.
bool StatesOnlyZeroAmounts(const domain::Object& object);

// Keys in a fixed order (class, running id, object id of the location, then
// of the material), so that new tasks come out in the same order every run.
struct AmountKeyLess {
    bool operator()(const AmountKey& a, const AmountKey& b) const;
};

using ImportedAmounts = std::map<AmountKey, domain::Task::Intervals, AmountKeyLess>;

// The density map restricted to the interval, cut at its bounds.
domain::Task::Intervals RestrictIntervals(
    const domain::Task::Intervals& intervals, const domain::Task::Interval& interval);

// Calls the visit for every task below the project's root task that has
// quantities and whose (location, material) is a key of the amounts, in
// project order, with its key and its station span; a task whose start
// station is not below its end station fails
// BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION.
void ForEachImportedKeyTask(const domain::Project& project, const ImportedAmounts& amounts,
    const std::function<void(domain::Task&, const AmountKey&, const domain::Task::Interval&)>& visit);

} // namespace hl::importexport
