#pragma once

// The resident memory of this process, for the benchmarks' memory counters.

#include <fstream>

namespace jov::ie::bench {

inline double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    statm >> pages >> resident;
    return resident * 4096.0 / (1024.0 * 1024.0);
}

} // namespace jov::ie::bench
