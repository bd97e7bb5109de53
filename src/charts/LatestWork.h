#pragma once

// A thread of its own that runs the last work handed to it. Work handed in
// while other work runs asks that one to give up and runs after it, so the
// caller never waits for work that a newer one made useless.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace hl::charts {

class LatestWork {
public:
    // Should return soon once `cancelled` is set.
    using Work = std::function<void(const std::atomic<bool>& cancelled)>;

    LatestWork() = default;
    ~LatestWork();
    LatestWork(const LatestWork&) = delete;
    LatestWork& operator=(const LatestWork&) = delete;

    // Cancels the work running, if any, and runs this one after it, in
    // place of any other waiting.
    void Start(Work work);
    // Cancels the work running and the work waiting, and returns once none
    // runs.
    void Stop();
    // The same, but returns at once.
    void Cancel();
    // Returns once no work runs or waits.
    void Wait();
    bool IsIdle() const;

private:
    void Serve();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::thread m_thread;
    Work m_waiting;
    bool m_running = false;
    bool m_stopping = false;
    std::atomic<bool> m_cancelled {false};
};

} // namespace hl::charts
