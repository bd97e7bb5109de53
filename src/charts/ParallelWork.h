#pragma once

// Work on independent items shared out over a few threads.

#include "utils/WorkerPool.h"

#include <cstddef>
#include <vector>

namespace hl::charts {

using utils::RunInParallel;

// The indices of `costs` from the costliest to the cheapest, equal ones in
// their order. Work shared out so leaves no long call to start last, when
// the other threads are nearly done.
std::vector<std::size_t> OrderCostliestFirst(const std::vector<double>& costs);

// What each of a run of numbered calls cost when last run, from the call
// numbered `first` on: the next run of them, over much the same numbers, is
// shared out from the costliest as these found them.
struct CallCosts {
    long long first = 0;
    std::vector<double> costs;

    // The costs of the `count` calls numbered from `from` on; 0 for those
    // not run last.
    std::vector<double> Find(long long from, std::size_t count) const;
};

// The threads worth using for painting on this machine.
std::size_t GetPaintingThreads();

} // namespace hl::charts
