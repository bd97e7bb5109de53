#pragma once

// The memory of this process as the system reports it, for the benchmarks'
// memory counters.

#include <cstdio>
#include <fstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// Bytes the heap has handed out and not taken back; unlike the resident
// size it falls when memory is freed, so a difference shows what a live
// structure holds even after earlier runs left pages behind. 0 where the
// C library does not say.
inline long long HeapInUseBytes()
{
#if defined(__GLIBC__)
    return static_cast<long long>(mallinfo2().uordblks);
#else
    return 0;
#endif
}

} // namespace hl::bench
