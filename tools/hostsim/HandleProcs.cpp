/*
 * Serves the handle procedures from the heap: each handle is the address of a Block holding the
 * bytes and a lock count. A process-wide set of live handles is checked before any handle is used,
 * so an unknown or disposed handle gets 0, -1, null or no effect. Both dispose entries of the
 * record, and the session's destructor, go through DisposeLiveHandle.
 */
#include "HandleProcs.h"

#include <memory>
#include <new>
#include <set>
#include <vector>

namespace hostsim {

namespace {

struct Block {
    std::vector<uint8_t> bytes;
    int locks = 0;
};

// Made on first use and shared by every session in the process.
std::set<host::Handle>& LiveHandles() {
    static std::set<host::Handle> live;
    return live;
}

// The set is checked first, so a pointer that these procedures did not make is never cast and
// read.
Block* AsBlock(host::Handle handle) { return IsLiveHandle(handle) ? static_cast<Block*>(handle) : nullptr; }

// Called by the module: no exception may cross back into it.
host::Handle NewHandle(int32_t size) {
    // A negative size is refused; zero gives a valid, empty block.
    if (size < 0) return nullptr;
    try {
        auto block = std::make_unique<Block>();
        block->bytes.assign(static_cast<size_t>(size), 0);
        // The block is inserted before release, so if insert throws bad_alloc the unique_ptr still
        // frees it.
        LiveHandles().insert(block.get());
        return block.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int32_t GetSize(host::Handle handle) {
    const Block* block = AsBlock(handle);
    return block != nullptr ? static_cast<int32_t>(block->bytes.size()) : 0;
}

// A locked block cannot move, so it cannot change its size.
int16_t SetSize(host::Handle handle, int32_t size) {
    Block* block = AsBlock(handle);
    // Fails on an unknown handle, on any lock still held, or on a negative size; bytes added by
    // growing are zero.
    if (block == nullptr || block->locks > 0 || size < 0) return -1;
    block->bytes.resize(static_cast<size_t>(size), 0);
    return 0;
}

// Locks nest: two Lock calls need two Unlock calls before SetSize works again. The pointer stays
// valid until a resize or a dispose.
void* Lock(host::Handle handle, uint8_t /*moveHigh*/) {
    Block* block = AsBlock(handle);
    if (block == nullptr) return nullptr;
    ++block->locks;
    return block->bytes.data();
}

void Unlock(host::Handle handle) {
    Block* block = AsBlock(handle);
    if (block != nullptr && block->locks > 0) --block->locks;
}

// Does nothing: these blocks hold no space that could be given back.
void RecoverSpace(int32_t /*size*/) {}

}  // namespace

host::HandleProcs MakeHandleProcs() {
    return host::HandleProcs{host::kHandleProcsVersion, host::kHandleProcsCount, NewHandle, DisposeLiveHandle,
                             GetSize, SetSize, Lock, Unlock, RecoverSpace, DisposeLiveHandle};
}

bool IsLiveHandle(host::Handle handle) { return LiveHandles().count(handle) != 0; }

void DisposeLiveHandle(host::Handle handle) {
    Block* block = AsBlock(handle);
    if (block == nullptr) return;
    LiveHandles().erase(handle);
    delete block;
}

}  // namespace hostsim
