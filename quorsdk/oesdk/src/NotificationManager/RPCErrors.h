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

    void AddError(const RPCErrorInfo& error);
    void SetLastErrorCommand(std::uint32_t commandNumber);
    void ClearErrors();

    // The system clock unless replaced.
    void SetErrorClock(Clock clock);

    static std::uint64_t SystemMillis();

private:
    std::mutex m_mutex;
    RPCErrorList m_errors;
    Clock m_clock;
};

} // namespace jov::cloud
