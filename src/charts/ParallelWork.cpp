#include "charts/ParallelWork.h"

#include <algorithm>
#include <numeric>

#if defined(__linux__)
#include <sched.h>
#endif

namespace hl::charts {

namespace {

// More threads than this gain little on the painting of one frame. A frame
// heavy enough to be shared out (see SeriesPicture) keeps the cores busy
// only for as long as it takes to paint it, and sharing it out over all of
// them shortens that: a zoom step of a resource graph of hundreds of long
// stacked series takes a quarter less time on 15 cores than on 8.
constexpr std::size_t MAX_PAINTING_THREADS = 16;

} // namespace

std::vector<std::size_t> OrderCostliestFirst(const std::vector<double>& costs)
{
    std::vector<std::size_t> order(costs.size());
    std::iota(order.begin(), order.end(), std::size_t {0});
    std::stable_sort(
        order.begin(), order.end(), [&costs](std::size_t a, std::size_t b) { return costs[a] > costs[b]; });
    return order;
}

std::vector<double> CallCosts::Find(long long from, std::size_t count) const
{
    std::vector<double> found(count, 0.0);
    for (std::size_t call = 0; call < count; ++call) {
        const long long at = from + static_cast<long long>(call) - first;
        if (at >= 0 && at < static_cast<long long>(costs.size())) {
            found[call] = costs[static_cast<std::size_t>(at)];
        }
    }
    return found;
}

std::size_t GetPaintingThreads()
{
    // A process kept to a few cores gains nothing from more threads than
    // those: they take turns on them, and each turn evicts the others' caches.
    static const std::size_t allowedCores = [] {
#if defined(__linux__)
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof(set), &set) == 0) {
            return std::max<std::size_t>(static_cast<std::size_t>(CPU_COUNT(&set)), 1);
        }
#endif
        return MAX_PAINTING_THREADS;
    }();
    return std::min(utils::GetUsefulThreads(MAX_PAINTING_THREADS), allowedCores);
}

} // namespace hl::charts
