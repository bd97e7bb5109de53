#include "charts/ParallelWork.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace hl::charts {

namespace {

// More threads than this gain little on the painting of one frame. A frame
// heavy enough to be shared out (see SeriesPicture) keeps the cores busy
// only for as long as it takes to paint it, and sharing it out over all of
// them shortens that: a zoom step of a resource graph of hundreds of long
// stacked series takes a quarter less time on 15 cores than on 8.
constexpr std::size_t MAX_PAINTING_THREADS = 16;

} // namespace

void RunInParallel(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work)
{
    threads = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(count, 1));
    std::atomic<std::size_t> next {0};
    std::atomic<bool> failed {false};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto run = [&] {
        while (!failed.load(std::memory_order_relaxed)) {
            const std::size_t index = next.fetch_add(1, std::memory_order_relaxed);
            if (index >= count) {
                return;
            }
            try {
                work(index);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureMutex);
                if (!failure) {
                    failure = std::current_exception();
                }
                failed = true;
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (std::size_t i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(run);
        } catch (const std::system_error&) {
            // Without more threads the ones running do all the work.
            break;
        }
    }
    run();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

std::size_t GetPaintingThreads()
{
    const unsigned hardware = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(hardware, 1, MAX_PAINTING_THREADS);
}

} // namespace hl::charts
