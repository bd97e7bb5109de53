#pragma once

// Test helper: how often the SDK log holds a failed-check line.

#include "TempFolder.h"

#include "jovsys/jov_logger.h"
#include "jovsys/jov_logging.h"

#include <string>

inline int CountLogLines(const std::string& needle)
{
    auto& logger = jov_logging::CJovLogger::Instance();
    if (!logger.IsOpen())
        return -1;
    jov_logging::Flush();
    const std::string log = jov::test::ReadAll(jov::test::Utf8(logger.GetPath()));
    int count = 0;
    for (auto pos = log.find(needle); pos != std::string::npos; pos = log.find(needle, pos + 1))
        ++count;
    return count;
}

// Failed-check lines holding `needle`; by default every failed check.
inline int Checks(const std::string& needle = "DBGCHK")
{
    return CountLogLines(needle);
}
