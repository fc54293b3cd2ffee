#pragma once
// The process's memory as Linux reports it, for the benchmarks' memory counters.

#include <fstream>
#include <string>

namespace bench {

// Kilobytes of a /proc/self/status field ("VmRSS", "VmHWM"); 0 when unavailable.
inline double statusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    double value = 0;
    while (status >> key) {
        if (key == field + ":") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Starts measuring the peak (VmHWM) afresh from the present resident size.
inline void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

} // namespace bench
