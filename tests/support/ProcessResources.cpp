/*
 * Measures this process's resources from inside: the number of handles, the next free C runtime
 * descriptor, whether a range of descriptors is closed, and private memory.
 */
#include "support/ProcessResources.h"

#include <windows.h>
#include <psapi.h>

#include <fcntl.h>
#include <io.h>

namespace test {
namespace {

// Handle values are multiples of 4; this many values in a row that hold no handle
// end the search.
constexpr uintptr_t kHandleStep = 4;
// 256 misses at a step of 4 means values spanning 1024 in a row hold no handle.
constexpr int kEmptyRunThatEnds = 256;

}  // namespace

int64_t ProcessHandleCount() {
    DWORD reported = 0;
    // An answer of 0 is not trusted and falls through to probing handle values one by one.
    if (GetProcessHandleCount(GetCurrentProcess(), &reported) && reported > 0) return reported;
    int64_t count = 0;
    int emptyRun = 0;
    for (uintptr_t value = kHandleStep; emptyRun < kEmptyRunThatEnds; value += kHandleStep) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
            ++count;
            emptyRun = 0;
        } else {
            ++emptyRun;
        }
    }
    return count;
}

int LowestFreeDescriptor() {
    // Opening the null device takes the lowest free descriptor, which is closed again at once; -1
    // comes back if the open fails.
    const int descriptor = _open("NUL", _O_RDONLY | _O_BINARY);
    if (descriptor != -1) _close(descriptor);
    return descriptor;
}

bool DescriptorsClosed(int first, int count) {
    for (int descriptor = first; descriptor < first + count; ++descriptor) {
        // _get_osfhandle answers -1 for a descriptor that is not open.
        if (_get_osfhandle(descriptor) != -1) return false;
    }
    return true;
}

uint64_t PrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters)) {
        return 0;
    }
    // Returns 0 when the query fails.
    return counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
}

}  // namespace test
