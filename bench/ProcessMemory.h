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

// Starts a new measure of the peak: gives the heap's free memory back to
// the system and resets "VmHWM:" to the current resident size, so that a
// later StatusMemoryBytes("VmHWM:") minus StatusMemoryBytes("VmRSS:") taken
// now is the most the work in between held at once. False where the system
// cannot reset the peak.
inline bool ResetPeakResident()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    return static_cast<bool>(clearRefs);
}

// Bytes the heap has handed out and not taken back, the large blocks it
// maps on their own included; unlike the resident size it falls when
// memory is freed, so a difference shows what a live structure holds even
// after earlier runs left pages behind. 0 where the C library does not say.
inline long long HeapInUseBytes()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

} // namespace hl::bench
