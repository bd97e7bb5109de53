#pragma once

#include "RPCBase.h"

#include <cstdint>
#include <functional>
#include <mutex>

namespace jov::cloud {

// The store of failed requests of one connection, newest first. Records
// older than five minutes are handed out once more and then forgotten.
class CRPCErrors : public IRPCErrors
{
public:
    // Milliseconds since 1970-01-01 UTC.
    using Clock = std::function<std::uint64_t()>;
    static constexpr std::uint64_t MaxAgeMs = 300000;

    CRPCErrors();

    void CopyErrors(RPCErrorList& out) override;
    RPCErrorList GetErrors() override;
    RPCErrorInfo GetError(std::uint32_t commandNumber) override;

    // An entry without a command number takes the number of the command
    // that the adding thread runs (ThreadCommand).
    void AddError(const RPCErrorInfo& error);
    // Tags the newest entry with the command, when it has no number yet and
    // was added while the calling thread ran that command: an older,
    // unrelated failure is never taken for the command's.
    void SetLastErrorCommand(std::uint32_t commandNumber);
    void ClearErrors();

    // The system clock unless replaced.
    void SetErrorClock(Clock clock);

    static std::uint64_t SystemMillis();

    // The command the calling thread runs, and the store sequence at its
    // start (the queue's worker sets them around each command); 0 outside
    // commands.
    class ThreadCommand
    {
    public:
        explicit ThreadCommand(std::uint32_t commandNumber);
        ~ThreadCommand();
        ThreadCommand(const ThreadCommand&) = delete;
        ThreadCommand& operator=(const ThreadCommand&) = delete;

        static std::uint32_t Current();
        static std::uint64_t Since();

    private:
        std::uint32_t m_previous;
        std::uint64_t m_previousSince;
    };

private:
    std::mutex m_mutex;
    RPCErrorList m_errors;
    Clock m_clock;
};

} // namespace jov::cloud
