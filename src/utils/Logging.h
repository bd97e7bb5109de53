#pragma once

// Process-wide logging on Boost.Log's trivial (global severity) logger.

#include <boost/log/trivial.hpp>

#include <atomic>
#include <string>

namespace hl::utils {

using LogLevel = boost::log::trivial::severity_level;

// Adds the debugger sink and, for a non-empty path, a file sink that is
// truncated now and flushed after every record.
void InitLogging(const std::string& path);

// Passes exactly the records at the given level and above.
void SetLogLevel(LogLevel level);

// Sets the level by its lower-case name; returns false and changes nothing
// when the name is not one of trace, debug, info, warning, error, fatal.
bool SetLogLevel(const std::string& name);

namespace detail {
// The lowest level SetLogLevel passes (every level until it is called).
inline std::atomic<int> lowestLoggedLevel {LogLevel::trace};
} // namespace detail

// Whether records of the level pass the level set. Asked before a record is
// opened: opening one gathers the attributes of the record and filters them,
// which costs a bulk change that logs every value it sets more than the
// change itself when the level turns the records away.
inline bool IsLogged(LogLevel level) noexcept
{
    return level >= detail::lowestLoggedLevel.load(std::memory_order_relaxed);
}

} // namespace hl::utils

// The record's stream is made only for a level that passes. A loop rather
// than an if, so that an else after the statement stays the caller's.
#define HL_LOG(severity)                                                                                               \
    for (bool hlLogLevelPasses = ::hl::utils::IsLogged(::boost::log::trivial::severity); hlLogLevelPasses;            \
         hlLogLevelPasses = false)                                                                                     \
    BOOST_LOG_TRIVIAL(severity)
