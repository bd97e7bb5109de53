// Latency of the command queue and the cost of the event hub's idle paths.
#include "NotificationManager/CoreEventHandling.h"
#include "NotificationManager/RPCAsyncQueue.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Signals the time at which the worker started running it.
class StampQueueCommand : public jov::cloud::IAsyncCommandBase
{
public:
    StampQueueCommand(std::mutex& mutex, std::condition_variable& ran,
                      std::chrono::steady_clock::time_point& at, bool& done)
        : m_mutex(mutex), m_ran(ran), m_at(at), m_done(done) {}
    bool Execute() override
    {
        std::lock_guard lock(m_mutex);
        m_at = std::chrono::steady_clock::now();
        m_done = true;
        m_ran.notify_all();
        return true;
    }

private:
    std::mutex& m_mutex;
    std::condition_variable& m_ran;
    std::chrono::steady_clock::time_point& m_at;
    bool& m_done;
};

// Enqueue to start on a worker that has gone idle; idleMs is how long it
// waited first, so a poll-driven worker would show up as growing latency.
void BM_EnqueueToStartOnIdleWorker(benchmark::State& state)
{
    jov::cloud::CCoreEventHandling hub;
    jov::cloud::CRPCAsyncQueue queue(hub);
    queue.Start();
    std::mutex mutex;
    std::condition_variable ran;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        std::chrono::steady_clock::time_point at;
        bool done = false;
        state.ResumeTiming();
        const auto queued = std::chrono::steady_clock::now();
        queue.Enqueue(new StampQueueCommand(mutex, ran, at, done), 0, false);
        std::unique_lock lock(mutex);
        ran.wait(lock, [&] { return done; });
        state.SetIterationTime(std::chrono::duration<double>(at - queued).count());
    }
    queue.Stop();
}
BENCHMARK(BM_EnqueueToStartOnIdleWorker)->Arg(1)->Arg(20)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_NotifyOnEmptyList(benchmark::State& state)
{
    jov::cloud::CCoreEventHandling hub;
    jov::cloud::AsyncCommandResult result;
    for (auto _ : state)
        hub.CommandResults().Notify(result);
}
BENCHMARK(BM_NotifyOnEmptyList);

// Polled by every running transfer; growth with the number of registered
// transfers would show a lookup where none is needed.
void BM_IsTransferCancelledWithNothingCancelled(benchmark::State& state)
{
    jov::cloud::CCoreEventHandling hub;
    std::vector<int> handles(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < handles.size(); ++i)
        hub.RegisterTransfer(static_cast<std::uint32_t>(i + 1), &handles[i]);
    const void* probe = handles.empty() ? nullptr : &handles.back();
    for (auto _ : state)
        benchmark::DoNotOptimize(hub.IsTransferCancelled(probe));
}
BENCHMARK(BM_IsTransferCancelledWithNothingCancelled)->Arg(1)->Arg(1000);

} // namespace
