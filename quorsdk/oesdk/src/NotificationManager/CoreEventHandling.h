#pragma once

#include "HandlerTypes.h"
#include "RPCBase.h"
#include "RPCErrors.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

namespace jov::cloud {

using AsyncCommandResultHandlers = notifications::handler_types<IAsyncCommandResultNotification>;
using LogMessageHandlers = notifications::handler_types<ILogMessageNotification>;
using FileTransferProgressHandlers = notifications::handler_types<IFileTransferProgress>;

// The event hub of one cloud connection: subscriber lists for command
// results, log messages and transfer progress, the store of failed requests
// and the registry that tells a running transfer its command was cancelled.
class CCoreEventHandling : public IRPCEventHandling,
                           public AsyncCommandResultHandlers,
                           public LogMessageHandlers,
                           public FileTransferProgressHandlers,
                           public CRPCErrors
{
public:
    // A transfer is known by the address of its per-request handle.
    using TransferHandle = const void*;

    // Longest text a log message carries; longer ones are cut and marked.
    static constexpr std::size_t MaxLogText = 131072;

    CCoreEventHandling() = default;
    ~CCoreEventHandling() override = default;

    void Subscribe(ISubscriable* subscriber) override;
    void Unsubscribe(ISubscriable* subscriber) override;
    virtual void SubscribeNotification(int kind, ISubscriable* subscriber);
    virtual void UnsubscribeNotification(int kind, ISubscriable* subscriber);

    // Posts a printf-style message; level -1 marks texts that are never
    // published, so they are not even formatted.
    void Log(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));

    void RegisterTransfer(std::uint32_t commandNumber, TransferHandle handle);
    // A finished transfer leaves its command, so that a later transfer at
    // the same address is not taken for it.
    void UnregisterTransfer(TransferHandle handle);
    bool IsTransferCancelled(TransferHandle handle);
    bool IsCommandCancelled(std::uint32_t commandNumber);
    void MarkCommandCancelled(std::uint32_t commandNumber);
    void ClearCommandCancel(std::uint32_t commandNumber);
    // Ends every transfer of the connection, queued or not, at its next
    // poll, and every later one at its first, until called with false: how
    // a caller stops a request that no command owns (a sign-on grant).
    void SetAllTransfersCancelled(bool cancelled);

    AsyncCommandResultHandlers& CommandResults() { return *this; }
    LogMessageHandlers& LogMessages() { return *this; }
    FileTransferProgressHandlers& TransferProgress() { return *this; }

private:
    std::recursive_mutex m_cancelMutex;
    std::map<TransferHandle, std::uint32_t> m_transfers;
    std::map<std::uint32_t, bool> m_cancelled;
    // How many commands are marked, read without the lock by transfers.
    std::atomic<std::size_t> m_markCount{0};
    std::atomic<bool> m_allCancelled{false};
};

} // namespace jov::cloud
