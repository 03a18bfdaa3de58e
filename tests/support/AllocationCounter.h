// Counts the blocks handed out by the global operator new, so that a test can show
// that a call gives back everything it took. Blocks made while a HostAllocations
// scope is open (the fake host's callbacks) belong to the host and are not counted.
#pragma once

#include <cstdint>

namespace test {

struct AllocationCount {
    int64_t live;  // counted blocks not deleted yet
    int64_t made;  // counted blocks made so far
};

AllocationCount CountedAllocations();

// Marks the code that runs while it exists as the host's.
class HostAllocations {
public:
    HostAllocations();
    ~HostAllocations();
    HostAllocations(const HostAllocations&) = delete;
    HostAllocations& operator=(const HostAllocations&) = delete;
};

}  // namespace test
