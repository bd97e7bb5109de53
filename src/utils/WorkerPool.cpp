#include "utils/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace hl::utils {

namespace {

// The threads behind RunInParallel.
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
    // Joins the threads once no job is shared out; as StopWorkerThreads.
    void Stop();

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

// Set once the pool is gone at the program's end, when a handler that
// runs after it may still ask to stop its threads.
std::atomic<bool> poolGone {false};

WorkerPool& WorkerPool::Get()
{
    static WorkerPool pool;
    return pool;
}

WorkerPool::~WorkerPool()
{
    Stop();
    poolGone = true;
}

void WorkerPool::Stop()
{
    std::vector<std::thread> threads;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A job's caller waits for its threads under this lock; none joins
        // a job once it is stopping.
        m_finished.wait(lock, [this] { return !m_job; });
        m_stopping = true;
        threads.swap(m_threads);
    }
    m_wake.notify_all();
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = false;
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
        // A stop may wait for the pool to be free.
        m_finished.notify_all();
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

} // namespace

void RunInParallel(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work)
{
    threads = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(count, 1));
    WorkerPool::Get().Run(count, threads - 1, work);
}

void RunInRuns(std::size_t count, std::size_t perRun, std::size_t threads,
    const std::function<void(std::size_t run, std::size_t from, std::size_t to)>& work)
{
    perRun = std::max<std::size_t>(perRun, 1);
    RunInParallel((count + perRun - 1) / perRun, threads, [&](std::size_t run) {
        const std::size_t from = run * perRun;
        work(run, from, std::min(count, from + perRun));
    });
}

void StopWorkerThreads()
{
    if (!poolGone) {
        WorkerPool::Get().Stop();
    }
}

std::size_t GetUsefulThreads(std::size_t maximum)
{
    // Asked of the system once: glibc reads the count from a file each time,
    // and every chart frame and large commit asks for it.
    // A process kept to fewer processors than the machine has (as by
    // taskset) gets no more: a share whose thread waits its turn holds up
    // the whole.
    static const std::size_t processorThreads = [] {
        std::size_t threads = std::thread::hardware_concurrency();
#ifdef __linux__
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
            threads = std::min<std::size_t>(threads == 0 ? CPU_COUNT(&allowed) : threads, CPU_COUNT(&allowed));
        }
#endif
        return threads;
    }();
    return std::clamp<std::size_t>(processorThreads, 1, std::max<std::size_t>(maximum, 1));
}

} // namespace hl::utils
