#pragma once

#include "AsyncCallers.h"
#include "CoreEventHandling.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>

namespace jov::cloud {

class IRPCAsyncQueue : public virtual IRPCBase
{
public:
    virtual bool CancelCommand(std::uint32_t number) = 0;
    virtual int GetCommandState(std::uint32_t number) = 0;
};

// Runs the long operations of a connection one after another on a single
// worker thread. Commands are numbered from 1; 0 means none.
class CRPCAsyncQueue : public IRPCAsyncQueue
{
public:
    enum CommandState : int { Running = 0, Queued = 1, Done = 2, Ahead = 3 };

    explicit CRPCAsyncQueue(CCoreEventHandling& owner);
    ~CRPCAsyncQueue() override;
    CRPCAsyncQueue(const CRPCAsyncQueue&) = delete;
    CRPCAsyncQueue& operator=(const CRPCAsyncQueue&) = delete;

    bool CancelCommand(std::uint32_t number) override;
    int GetCommandState(std::uint32_t number) override;

    // Takes ownership of command; urgent commands go to the front.
    std::uint32_t Enqueue(IAsyncCommandBase* command, std::uint64_t context, bool urgent);
    void Start();
    void Stop();
    void CancelAll();
    std::uint32_t GetRunningCommand() const { return m_running.load(); }

    // Runs the front command; false when there was none.
    bool invokeAsync();
    static int asyncCommandsWorker(CRPCAsyncQueue* queue);

    // The last number given out; lets callers continue a numbering.
    void SetCounterForTesting(std::uint32_t last) { m_counter.store(last); }

private:
    struct Entry
    {
        std::uint64_t context;
        std::uint32_t number;
        std::shared_ptr<IAsyncCommandBase> command;
    };

    bool WorkerRunning();
    void PostResult(std::uint32_t number, bool cancelled, std::uint64_t context, bool succeeded);

    CCoreEventHandling& m_owner;
    std::unique_ptr<boost::thread> m_worker;
    std::list<Entry> m_queue;
    std::atomic<std::uint32_t> m_counter{0};
    std::atomic<std::uint32_t> m_running{0};
    boost::mutex m_mutex;
    boost::condition_variable m_wake;
};

} // namespace jov::cloud
