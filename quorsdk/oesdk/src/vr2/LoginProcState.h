#pragma once

#include "NotificationManager/RPCAsyncQueue.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace jov::cloud::vr2 {

// Follows the queued sign-on command: while it is outstanding the
// connection is busy. Once attached it stays subscribed to the command
// results until the connection ends: a detaching step queued behind the
// result could run after the next sign-on was queued and miss its result,
// leaving the connection busy for ever.
template <class Events>
class LoginProcState : public IAsyncCommandResultNotification
{
public:
    LoginProcState(Events* events, CRPCAsyncQueue* queue) : m_events(events), m_queue(queue) {}

    std::uint32_t PendingCommand() const { return m_pendingCommand.load(); }
    bool IsBusy() const { return m_pendingCommand.load() != 0; }

    // Queues the command and makes it the pending one. A result that
    // arrives before the number is stored waits for it, so a fast command
    // cannot leave the connection busy for ever.
    std::uint32_t EnqueuePending(IAsyncCommandBase* command, std::uint64_t context)
    {
        std::lock_guard lock(m_pendingMutex);
        const std::uint32_t number = m_queue->Enqueue(command, context, true);
        m_pendingCommand.exchange(number);
        return number;
    }

    void Attach() { m_events->Subscribe(this); }
    void Detach() { m_events->Unsubscribe(this); }

    void OnAsyncCommandResult(const AsyncCommandResult& result) override
    {
        std::lock_guard lock(m_pendingMutex);
        if (result.commandNumber != 0 && result.commandNumber == m_pendingCommand.load())
            m_pendingCommand.exchange(0);
    }

private:
    std::atomic<std::uint32_t> m_pendingCommand{0};
    std::mutex m_pendingMutex;
    Events* m_events;
    CRPCAsyncQueue* m_queue;
};

} // namespace jov::cloud::vr2
