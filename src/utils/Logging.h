#pragma once

// Process-wide logging on Boost.Log's trivial (global severity) logger.

#include <boost/log/trivial.hpp>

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

} // namespace hl::utils

#define HL_LOG(severity) BOOST_LOG_TRIVIAL(severity)
