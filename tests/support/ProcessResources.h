// What this process holds, measured from inside it: handles, C runtime descriptors
// and private memory, for tests that show that a run gives back what it took.
#pragma once

#include <cstdint>

namespace test {

// Handles the process holds. GetProcessHandleCount answers 0 under Wine, and Wine 8's
// server crashes when its system-wide handle table is read while processes come and
// go; so there each handle value is asked about in turn, from the lowest up, until a
// long run of values holds none (handles are handed out lowest free first). A handle
// above a run of hundreds of freed values is missed: free many handles at once, and
// this count no longer sees past them.
int64_t ProcessHandleCount();

// The descriptor the runtime hands out next: it always hands out the lowest free
// one, so a descriptor left open shows as a higher number here.
int LowestFreeDescriptor();

// True when none of the count descriptors from first on is open.
bool DescriptorsClosed(int first, int count);

// Private bytes of the process: PrivateUsage, or where that is 0 (Wine) PagefileUsage,
// which Wine fills with the process's resident anonymous and swapped memory.
uint64_t PrivateBytes();

}  // namespace test
