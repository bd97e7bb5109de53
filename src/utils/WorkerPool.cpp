#include "utils/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>

namespace hl::utils {

struct WorkerPool::Job {
    const std::function<void(std::size_t)>* work = nullptr;
    std::size_t count = 0;
    std::atomic<std::size_t> next {0};
    std::atomic<bool> failed {false};
    std::mutex failureMutex;
    std::exception_ptr failure;
    // Guarded by the pool's mutex: the pool's threads that may still join,
    // and those working on it.
    std::size_t places = 0;
    std::size_t running = 0;

    // Takes indices until none are left or a call failed.
    void Work()
    {
        while (!failed.load(std::memory_order_relaxed)) {
            const std::size_t index = next.fetch_add(1, std::memory_order_relaxed);
            if (index >= count) {
                return;
            }
            try {
                (*work)(index);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureMutex);
                if (!failure) {
                    failure = std::current_exception();
                }
                failed = true;
            }
        }
    }
};

WorkerPool& WorkerPool::Get()
{
    static WorkerPool pool;
    return pool;
}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

void WorkerPool::Run(std::size_t count, std::size_t helpers, const std::function<void(std::size_t)>& work)
{
    Job job;
    job.work = &work;
    job.count = count;
    bool shared = false;
    if (helpers > 0 && count > 1) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_job && !m_stopping) {
            Grow(helpers);
            job.places = helpers;
            m_job = &job;
            shared = true;
        }
    }
    if (shared) {
        m_wake.notify_all();
    }
    job.Work();
    if (shared) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // No thread joins any more; those that did finish their calls.
        m_job = nullptr;
        m_finished.wait(lock, [&job] { return job.running == 0; });
    }
    if (job.failure) {
        std::rethrow_exception(job.failure);
    }
}

void WorkerPool::Grow(std::size_t helpers)
{
    while (m_threads.size() < helpers) {
        try {
            m_threads.emplace_back([this] { Serve(); });
        } catch (const std::system_error&) {
            // Without more threads the ones running do all the work.
            return;
        }
    }
}

void WorkerPool::Serve()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || (m_job && m_job->places > 0); });
        if (m_stopping) {
            return;
        }
        Job& job = *m_job;
        --job.places;
        ++job.running;
        lock.unlock();
        job.Work();
        lock.lock();
        if (--job.running == 0) {
            m_finished.notify_all();
        }
    }
}

void RunInParallel(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work)
{
    threads = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(count, 1));
    WorkerPool::Get().Run(count, threads - 1, work);
}

std::size_t GetUsefulThreads(std::size_t maximum)
{
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::max<std::size_t>(maximum, 1));
}

} // namespace hl::utils
