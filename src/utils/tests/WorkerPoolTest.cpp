#include "utils/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <thread>
#include <vector>

namespace hl::utils::testing {
namespace {

// Every index is worked on exactly once, however many items and threads.
TEST(WorkerPoolTest, EachIndexOnce)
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

// Runs cover every index once, in ranges of at most the run's size that
// follow each other in the order of their numbers.
TEST(WorkerPoolTest, RunsCoverEachIndexOnceInConsecutiveRanges)
{
    const struct {
        std::size_t count;
        std::size_t perRun;
    } cases[] = {{0, 4}, {1, 4}, {8, 4}, {9, 4}, {1000, 7}};
    for (const auto& one : cases) {
        SCOPED_TRACE(::testing::Message() << one.count << " items in runs of " << one.perRun);
        std::vector<std::atomic<int>> calls(one.count);
        std::vector<std::atomic<int>> runs((one.count + one.perRun - 1) / one.perRun);
        RunInRuns(one.count, one.perRun, 3, [&](std::size_t run, std::size_t from, std::size_t to) {
            ++runs.at(run);
            EXPECT_EQ(from, run * one.perRun);
            EXPECT_LE(to - from, one.perRun);
            for (std::size_t index = from; index < to; ++index) {
                ++calls.at(index);
            }
        });
        for (const std::atomic<int>& count : calls) {
            EXPECT_EQ(count.load(), 1);
        }
        for (const std::atomic<int>& count : runs) {
            EXPECT_EQ(count.load(), 1);
        }
    }
}

// A failing call fails the whole work, once the threads stopped.
TEST(WorkerPoolTest, FailureIsThrownToTheCaller)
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

// The threads are kept between calls. A call from within another call's
// work, and calls from two threads at once, each do all their work while
// the threads serve one of them.
TEST(WorkerPoolTest, CallsWhileTheThreadsServeAnotherDoTheirWorkToo)
{
    std::vector<std::atomic<int>> inner(64 * 16);
    std::vector<std::atomic<int>> outer(64);
    RunInParallel(outer.size(), 8, [&](std::size_t index) {
        ++outer.at(index);
        RunInParallel(16, 8, [&](std::size_t part) { ++inner.at(index * 16 + part); });
    });
    std::vector<std::atomic<int>> first(5000);
    std::vector<std::atomic<int>> second(5000);
    std::thread other([&second] {
        for (int round = 0; round < 20; ++round) {
            RunInParallel(second.size() / 20, 8,
                [&second, round](std::size_t index) { ++second.at(round * (second.size() / 20) + index); });
        }
    });
    for (int round = 0; round < 20; ++round) {
        RunInParallel(first.size() / 20, 8,
            [&first, round](std::size_t index) { ++first.at(round * (first.size() / 20) + index); });
    }
    other.join();
    for (const auto* calls : {&inner, &outer, &first, &second}) {
        for (const std::atomic<int>& count : *calls) {
            ASSERT_EQ(count.load(), 1);
        }
    }
}

// Counts the threads that used it as they end.
std::atomic<int> endedHelpers {0};
struct EndWatch {
    bool used = false;
    ~EndWatch()
    {
        if (used) {
            ++endedHelpers;
        }
    }
};
thread_local EndWatch watch;

TEST(WorkerPoolTest, StoppedThreadsHaveEndedAndTheNextCallsStartThemAgain)
{
    const std::thread::id caller = std::this_thread::get_id();
    for (int round = 0; round < 2; ++round) {
        endedHelpers = 0;
        std::atomic<int> helped {0};
        std::vector<std::atomic<int>> calls(32);
        RunInParallel(calls.size(), 4, [&](std::size_t index) {
            ++calls.at(index);
            if (std::this_thread::get_id() != caller && !watch.used) {
                watch.used = true;
                ++helped;
            }
            // Long enough for the helpers to wake and take a share.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
        for (const std::atomic<int>& count : calls) {
            ASSERT_EQ(count.load(), 1);
        }
        StopWorkerThreads();
        // Each thread that helped has ended, its thread-local data gone.
        EXPECT_GT(helped.load(), 0) << "round " << round;
        EXPECT_EQ(endedHelpers.load(), helped.load()) << "round " << round;
    }
}

} // namespace
} // namespace hl::utils::testing
