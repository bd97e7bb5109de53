#pragma once

// Threads kept between the calls that share work out over them: starting
// and joining a dozen threads costs about a millisecond each time, and a
// frame of a large chart, or a step that stores every object of a large
// document, shares its work out several times.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hl::utils {

class WorkerPool {
public:
    // The pool of the process, its threads started as calls first need them.
    static WorkerPool& Get();

    WorkerPool() = default;
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Calls `work` for each index below `count` on the calling thread and
    // up to `helpers` of the pool's, and returns when all calls have
    // returned; as RunInParallel. While the pool works for another call
    // (one from another thread, or one from within `work`), the calling
    // thread does all the work alone.
    void Run(std::size_t count, std::size_t helpers, const std::function<void(std::size_t)>& work);

private:
    struct Job;

    void Serve();
    // Starts threads until there are `helpers`, or as many as start.
    void Grow(std::size_t helpers);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::vector<std::thread> m_threads;
    Job* m_job = nullptr;
    bool m_stopping = false;
};

// Calls `work` once for each index below `count`, on at most `threads`
// threads (the calling one among them), and returns when all calls have
// returned. The calls must not depend on each other's order. An exception
// from a call is thrown here once all threads stopped; the indices not yet
// taken are then left out.
void RunInParallel(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work);

// The processor's threads, at least one and at most maximum: work shared
// out over more than the processor runs at once only waits its turn.
std::size_t GetUsefulThreads(std::size_t maximum);

} // namespace hl::utils
