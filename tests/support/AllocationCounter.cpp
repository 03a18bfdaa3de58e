#include "support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Each block carries a header saying whether it was counted, so that a block the
// host made and the test frees later leaves the count alone. Sixteen bytes keep the
// block as aligned as operator new promises.
struct alignas(16) BlockHeader {
    bool counted;
};
static_assert(sizeof(BlockHeader) == 16, "the header must keep the alignment of malloc");

std::atomic<int64_t> gLive{0};
std::atomic<int64_t> gMade{0};
std::atomic<int> gHostDepth{0};
std::atomic<int64_t> gFailCountdown{0};
std::atomic<bool> gFailed{false};

}  // namespace

void* operator new(std::size_t size) {
    if (gHostDepth.load() == 0 && gFailCountdown.load() > 0 && --gFailCountdown == 0) {
        gFailed = true;
        throw std::bad_alloc();
    }
    void* raw = std::malloc(sizeof(BlockHeader) + size);
    if (raw == nullptr) throw std::bad_alloc();
    auto* header = static_cast<BlockHeader*>(raw);
    header->counted = gHostDepth.load() == 0;
    if (header->counted) {
        ++gLive;
        ++gMade;
    }
    return header + 1;
}

void operator delete(void* block) noexcept {
    if (block == nullptr) return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    if (header->counted) --gLive;
    std::free(header);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace test {

AllocationCount CountedAllocations() { return AllocationCount{gLive.load(), gMade.load()}; }

void FailCountedAllocation(int64_t nth) {
    gFailed = false;
    gFailCountdown = nth;
}

bool CountedAllocationFailed() { return gFailed.load(); }

HostAllocations::HostAllocations() { ++gHostDepth; }
HostAllocations::~HostAllocations() { --gHostDepth; }

}  // namespace test
