#pragma once

#include <cstdint>
#include <list>
#include <set>
#include <string>

namespace jov::cloud {

// Common virtual base of every interface of a cloud connection, so that one
// object can implement many interfaces that share parts.
class IRPCBase
{
public:
    virtual ~IRPCBase() = default;
};

// Outcome of one queued command (notification kind 0).
struct AsyncCommandResult
{
    std::uint32_t commandNumber = 0;
    bool cancelled = false;
    std::uint64_t context = 0;
    bool succeeded = false;
};

// One log line (notification kind 1).
struct LogMessage
{
    std::int32_t level = 0;
    std::u16string text;
};

// Progress of a file download or upload (notification kind 2).
struct FileTransferProgress
{
    enum State : std::int32_t { Started = 0, Download = 1, Upload = 2, Finished = 3, Failed = 4 };
    std::int32_t state = Started;
    std::u16string fileName;
    std::int64_t transferred = 0;
    std::int64_t total = 0;
    std::uint32_t commandNumber = 0;
};

// One failed request as the REST client records it.
struct RPCErrorInfo
{
    std::int32_t kind = 0;
    std::u16string message;
    std::u16string source;
    std::u16string details;
    std::int32_t code = 0;
    std::uint32_t commandNumber = 0;
    std::uint64_t time = 0; // milliseconds since 1970-01-01 UTC, set when stored
    std::uint64_t sequence = 0; // order of storing over the process, set when stored
};

using RPCErrorList = std::list<RPCErrorInfo>;

class ISubscriable;

// The subscription side of an event source.
class IRPCEventHandling : public virtual IRPCBase
{
public:
    virtual void Subscribe(ISubscriable* subscriber) = 0;
    virtual void Unsubscribe(ISubscriable* subscriber) = 0;
};

// Virtual base of every subscriber interface: the kinds the subscriber
// implements and the source it is attached to.
class ISubscriable
{
public:
    ISubscriable() = default;
    ISubscriable(const ISubscriable&) = delete;
    ISubscriable& operator=(const ISubscriable&) = delete;
    virtual ~ISubscriable()
    {
        if (m_source)
            m_source->Unsubscribe(this);
    }

    const std::set<int>& Kinds() const { return m_kinds; }
    IRPCEventHandling* Source() const { return m_source; }
    void SetSource(IRPCEventHandling* source) { m_source = source; }

protected:
    void AddKind(int kind) { m_kinds.insert(kind); }

private:
    std::set<int> m_kinds;
    IRPCEventHandling* m_source = nullptr;
};

// Base of the subscriber interface of kind N with record T.
template <int N, class T>
class TNotification : public virtual ISubscriable
{
public:
    using RecordType = T;
    static constexpr int Kind = N;

    TNotification() { AddKind(N); }
};

class IAsyncCommandResultNotification : public TNotification<0, AsyncCommandResult>
{
public:
    virtual void OnAsyncCommandResult(const AsyncCommandResult& result) = 0;
    void Deliver(const AsyncCommandResult& result) { OnAsyncCommandResult(result); }
};

class ILogMessageNotification : public TNotification<1, LogMessage>
{
public:
    virtual void OnLogMessage(const LogMessage& message) = 0;
    void Deliver(const LogMessage& message) { OnLogMessage(message); }
};

class IFileTransferProgress : public TNotification<2, FileTransferProgress>
{
public:
    virtual void OnFileTransferProgress(const FileTransferProgress& progress) = 0;
    void Deliver(const FileTransferProgress& progress) { OnFileTransferProgress(progress); }
};

// Read access to the failed requests of a connection.
class IRPCErrors : public virtual IRPCBase
{
public:
    virtual void CopyErrors(RPCErrorList& out) = 0;
    virtual RPCErrorList GetErrors() = 0;
    virtual RPCErrorInfo GetError(std::uint32_t commandNumber) = 0;
};

} // namespace jov::cloud
