/*
 * Stores failed requests newest first, stamped with a time and a process-wide sequence number, and
 * links them to commands. A ThreadCommand object names the command its thread is working on, and
 * AddError reads that name for errors that arrive without a number. Expired entries are removed
 * only when errors are read.
 */
#include "RPCErrors.h"

#include <atomic>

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

namespace {

thread_local std::uint32_t t_command = 0;
thread_local std::uint64_t t_commandSince = 0;
std::atomic<std::uint64_t> g_errorSequence{0};

} // namespace

CRPCErrors::ThreadCommand::ThreadCommand(std::uint32_t commandNumber)
    : m_previous(t_command), m_previousSince(t_commandSince)
{
    // The sequence at the start is kept with the number, so later code can tell errors of this
    // command from older ones. The destructor restores both, which allows nesting.
    t_command = commandNumber;
    t_commandSince = g_errorSequence.load();
}

CRPCErrors::ThreadCommand::~ThreadCommand()
{
    t_command = m_previous;
    t_commandSince = m_previousSince;
}

std::uint32_t CRPCErrors::ThreadCommand::Current()
{
    return t_command;
}

std::uint64_t CRPCErrors::ThreadCommand::Since()
{
    return t_commandSince;
}

void CRPCErrors::AddError(const RPCErrorInfo& error)
{
    std::lock_guard lock(m_mutex);
    m_errors.push_front(error);
    m_errors.front().time = m_clock();
    m_errors.front().sequence = ++g_errorSequence;
    if (m_errors.front().commandNumber == 0)
        m_errors.front().commandNumber = ThreadCommand::Current();
}

RPCErrorList CRPCErrors::GetErrors()
{
    std::lock_guard lock(m_mutex);
    // The copy is made before the removal, so expired errors are still returned this one last
    // time.
    RPCErrorList result = m_errors;
    const std::uint64_t now = m_clock();
    for (auto it = m_errors.begin(); it != m_errors.end(); ++it) {
        if (it->time + MaxAgeMs <= now) {
            // Entries behind this one were stored earlier, so the whole tail goes at once.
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
        // The first match is the newest error of the command. It is copied because the entry may
        // be erased before the return.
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
    if (m_errors.empty() || commandNumber == 0 || ThreadCommand::Current() != commandNumber)
        return;
    RPCErrorInfo& newest = m_errors.front();
    // If the command began at sequence 7, an unnumbered error with sequence 8 is claimed and one
    // with 7 is left alone.
    if (newest.commandNumber == 0 && newest.sequence > ThreadCommand::Since())
        newest.commandNumber = commandNumber;
}

void CRPCErrors::ClearErrors()
{
    std::lock_guard lock(m_mutex);
    m_errors.clear();
}

} // namespace jov::cloud
