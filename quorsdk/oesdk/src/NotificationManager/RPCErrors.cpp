#include "RPCErrors.h"

#include <chrono>

namespace jov::cloud {

CRPCErrors::CRPCErrors() : m_clock(&CRPCErrors::SystemMillis) {}

std::uint64_t CRPCErrors::SystemMillis()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void CRPCErrors::SetErrorClock(Clock clock)
{
    std::lock_guard lock(m_mutex);
    m_clock = clock ? std::move(clock) : Clock(&CRPCErrors::SystemMillis);
}

void CRPCErrors::AddError(const RPCErrorInfo& error)
{
    std::lock_guard lock(m_mutex);
    m_errors.push_front(error);
    m_errors.front().time = m_clock();
}

RPCErrorList CRPCErrors::GetErrors()
{
    std::lock_guard lock(m_mutex);
    RPCErrorList result = m_errors;
    const std::uint64_t now = m_clock();
    for (auto it = m_errors.begin(); it != m_errors.end(); ++it) {
        if (it->time + MaxAgeMs <= now) {
            m_errors.erase(it, m_errors.end());
            break;
        }
    }
    return result;
}

void CRPCErrors::CopyErrors(RPCErrorList& out)
{
    out.splice(out.end(), GetErrors());
}

RPCErrorInfo CRPCErrors::GetError(std::uint32_t commandNumber)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_errors.begin(); it != m_errors.end(); ++it) {
        if (it->commandNumber != commandNumber)
            continue;
        RPCErrorInfo found = *it;
        if (it->time + MaxAgeMs < m_clock())
            m_errors.erase(it);
        return found;
    }
    return {};
}

void CRPCErrors::SetLastErrorCommand(std::uint32_t commandNumber)
{
    std::lock_guard lock(m_mutex);
    if (!m_errors.empty())
        m_errors.front().commandNumber = commandNumber;
}

void CRPCErrors::ClearErrors()
{
    std::lock_guard lock(m_mutex);
    m_errors.clear();
}

} // namespace jov::cloud
