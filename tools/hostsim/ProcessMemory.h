// The simulator's own memory, for showing that an export's memory does not grow
// with the image: the process's peaks, less the image the host holds anyway.
#pragma once

#include <cstdint>
#include <string>

namespace hostsim {

struct ProcessMemory {
    uint64_t peakWorkingSet = 0;  // peak resident bytes
    uint64_t peakPagefile = 0;    // peak committed private bytes
};

// The peaks of this process so far; zeros when the system will not tell.
ProcessMemory QueryProcessMemory();

// The peak working set less the image the host holds; 0 when the image is larger
// than the peak (pages never touched).
uint64_t PeakLessImage(const ProcessMemory& memory, uint64_t imageBytes);

// For example "peak working set 700000000 bytes, peak pagefile usage 690000000 bytes;
// image held 600000000 bytes; peak working set less image 100000000 bytes". The
// difference is 0 when the image is larger than the peak.
std::string DescribeMemory(const ProcessMemory& memory, uint64_t imageBytes);

}  // namespace hostsim
