#include "charts/ParallelWork.h"

#include <algorithm>
#include <numeric>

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
    return utils::GetUsefulThreads(MAX_PAINTING_THREADS);
}

} // namespace hl::charts
