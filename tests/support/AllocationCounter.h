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

// Makes the nth counted allocation from now on (1: the next one) throw std::bad_alloc,
// as an exhausted heap does; once, then the switch is off again. 0 turns it off.
void FailCountedAllocation(int64_t nth);
// True when the failure asked for last has happened.
bool CountedAllocationFailed();

// Marks the code that runs while it exists as the host's.
class HostAllocations {
public:
    HostAllocations();
    ~HostAllocations();
    HostAllocations(const HostAllocations&) = delete;
    HostAllocations& operator=(const HostAllocations&) = delete;
};

}  // namespace test
