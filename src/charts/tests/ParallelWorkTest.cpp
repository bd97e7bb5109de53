#include "charts/ParallelWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace hl::charts::testing {
namespace {

// Every index is worked on exactly once, however many items and threads.
TEST(ParallelWorkTest, EachIndexOnce)
{
    const struct {
        std::size_t count;
        std::size_t threads;
    } cases[] = {{0, 4}, {1, 4}, {3, 1}, {5, 0}, {37, 8}, {1000, 3}};
    for (const auto& one : cases) {
        SCOPED_TRACE(::testing::Message() << one.count << " items on " << one.threads << " threads");
        std::vector<std::atomic<int>> calls(one.count);
        RunInParallel(one.count, one.threads, [&calls](std::size_t index) { ++calls.at(index); });
        for (const std::atomic<int>& count : calls) {
            EXPECT_EQ(count.load(), 1);
        }
    }
}

// A failing call fails the whole work, once the threads stopped.
TEST(ParallelWorkTest, FailureIsThrownToTheCaller)
{
    std::atomic<int> running {0};
    EXPECT_THROW(RunInParallel(200, 4,
                     [&running](std::size_t index) {
                         ++running;
                         if (index == 17) {
                             --running;
                             throw std::runtime_error("failed");
                         }
                         --running;
                     }),
        std::runtime_error);
    EXPECT_EQ(running.load(), 0);
}

} // namespace
} // namespace hl::charts::testing
