/*
 * Runs work on one thread, started by the first Start and kept until destruction. A single slot
 * holds the waiting work, so newer work replaces older. The mutex guards the state, while the
 * cancel flag is atomic because running work reads it unlocked.
 */
#include "charts/LatestWork.h"

#include <utility>

namespace hl::charts {

LatestWork::~LatestWork()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_waiting = nullptr;
        m_cancelled = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        // Joined without the mutex, which Serve needs to finish.
        m_thread.join();
    }
}

void LatestWork::Start(Work work)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting = std::move(work);
        if (m_running) {
            m_cancelled = true;
        }
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { Serve(); });
        }
    }
    m_wake.notify_all();
}

void LatestWork::Stop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_waiting = nullptr;
    if (m_running) {
        m_cancelled = true;
    }
    // Never returns if called from the work itself, as m_running stays true until that ends.
    m_idle.wait(lock, [this] { return !m_running && !m_waiting; });
}

void LatestWork::Cancel()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_waiting = nullptr;
    if (m_running) {
        m_cancelled = true;
    } else {
        // Work dropped before Serve took it never reaches the notification there, so waiters are
        // woken here.
        m_idle.notify_all();
    }
}

void LatestWork::Wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_running && !m_waiting; });
}

bool LatestWork::IsIdle() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return !m_running && !m_waiting;
}

void LatestWork::Serve()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || m_waiting; });
        if (m_stopping) {
            return;
        }
        Work work = std::move(m_waiting);
        // A moved-from std::function may not be empty, and the waits test for emptiness.
        m_waiting = nullptr;
        m_cancelled = false;
        m_running = true;
        lock.unlock();
        // The work reports its own failures; one that escapes is dropped
        // so that the thread serves the next.
        try {
            work(m_cancelled);
        } catch (...) {
        }
        // Frees what the work captured before idleness is announced, and outside the lock.
        work = nullptr;
        lock.lock();
        m_running = false;
        if (!m_waiting) {
            m_idle.notify_all();
        }
    }
}

} // namespace hl::charts
