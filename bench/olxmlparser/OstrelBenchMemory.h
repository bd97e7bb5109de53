#pragma once

// The resident memory of this process, for the benchmarks' memory counters.

#include <fstream>
#include <string>

namespace jov::ie::bench {

inline double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    statm >> pages >> resident;
    return resident * 4096.0 / (1024.0 * 1024.0);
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

} // namespace jov::ie::bench
