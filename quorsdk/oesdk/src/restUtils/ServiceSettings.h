#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jov::cloud {

// Transport settings that every REST client of the process starts from.
// Certificate and host-name checks are always on; these only add trust and
// routing, never take it away.
struct ServiceSettings
{
    // A PEM file of further trusted roots, used beside the system's store.
    std::string extraCaFile;
    // "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT" lines: requests for the
    // first pair connect to the second, keeping the name for TLS checks.
    std::vector<std::string> connectTo;
    // Proxy URL for every request; empty uses the system configuration.
    std::string proxy;
    // Transfers without an overall time-out end with code 28 when they move
    // less than one byte a second for this many seconds.
    long stallSeconds = 60;
    // Largest response body held in memory; a longer one ends with code 63.
    std::uint64_t maxBodyBytes = std::uint64_t(256) * 1024 * 1024;

    // The settings new clients copy; process-wide, thread-safe.
    static ServiceSettings Default();
    static void SetDefault(const ServiceSettings& settings);
};

} // namespace jov::cloud
