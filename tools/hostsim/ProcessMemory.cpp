/*
 * Reads this process's peak working set and peak pagefile usage from the system, and reports them
 * with the held image's size taken off the working-set peak.
 */
#include "ProcessMemory.h"

#include <windows.h>
#include <psapi.h>

namespace hostsim {

ProcessMemory QueryProcessMemory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ProcessMemory memory;
    // When the call fails, the fields keep the zeros the struct starts with.
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        memory.peakWorkingSet = counters.PeakWorkingSetSize;
        memory.peakPagefile = counters.PeakPagefileUsage;
    }
    return memory;
}

uint64_t PeakLessImage(const ProcessMemory& memory, uint64_t imageBytes) {
    // Clamped so that the unsigned subtraction cannot wrap: a peak of 700000000 with an image of
    // 600000000 gives 100000000, and an image of 800000000 gives 0.
    return memory.peakWorkingSet > imageBytes ? memory.peakWorkingSet - imageBytes : 0;
}

std::string DescribeMemory(const ProcessMemory& memory, uint64_t imageBytes) {
    return "peak working set " + std::to_string(memory.peakWorkingSet) + " bytes, peak pagefile usage " +
           std::to_string(memory.peakPagefile) + " bytes; image held " + std::to_string(imageBytes) +
           " bytes; peak working set less image " + std::to_string(PeakLessImage(memory, imageBytes)) +
           " bytes";
}

}  // namespace hostsim
