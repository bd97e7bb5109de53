#pragma once

// The memory of this process as the system reports it, for the benchmarks'
// memory counters.

#include <cstdio>
#include <fstream>
#include <string>

namespace hl::bench {

// Resident memory in megabytes; 0 where the system does not say.
inline double ResidentMegabytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    unsigned long size = 0;
    unsigned long resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
    std::fclose(statm);
    return read == 2 ? double(resident) * 4096.0 / (1024.0 * 1024.0) : 0;
}

// "VmHWM:" (peak) or "VmRSS:" (current) of /proc/self/status in bytes; 0
// where the system has none.
inline long long StatusMemoryBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field) {
            long long kb = 0;
            status >> kb;
            return kb * 1024;
        }
    }
    return 0;
}

} // namespace hl::bench
