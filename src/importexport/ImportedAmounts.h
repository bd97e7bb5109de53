#pragma once

// The amounts an import states per (location, material) of the target
// project: station interval maps of densities, summed where the imported
// tasks overlap.

#include "domain/Task.h"

#include <map>
#include <utility>

namespace hl::importexport {

using AmountKey = std::pair<domain::Location*, domain::Material*>;

// Keys in a fixed order (class, running id, object id of the location, then
// of the material), so that new tasks come out in the same order every run.
struct AmountKeyLess {
    bool operator()(const AmountKey& a, const AmountKey& b) const;
};

using ImportedAmounts = std::map<AmountKey, domain::Task::Intervals, AmountKeyLess>;

// The density map restricted to the interval, cut at its bounds.
domain::Task::Intervals RestrictIntervals(
    const domain::Task::Intervals& intervals, const domain::Task::Interval& interval);

} // namespace hl::importexport
