#pragma once

// Work on independent items shared out over a few threads.

#include <cstddef>
#include <functional>
#include <vector>

namespace hl::charts {

// Calls `work` once for each index below `count`, on at most `threads`
// threads (the calling one among them), and returns when all calls have
// returned. The calls must not depend on each other's order. An exception
// from a call is thrown here once all threads stopped; the indices not yet
// taken are then left out.
void RunInParallel(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work);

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
