/*
 * Keeps the plug-in's state block as a movable handle in the host's data slot. AllocateOrLockState
 * creates and initialises the block once and only locks it on later calls. UnlockState unlocks it
 * without freeing it, so the block outlives each call. Every helper re-runs HandleProcsUsable to
 * choose between host procedures and system global memory, so the host's procedures must pass or
 * fail that test the same way on every call.
 */
#include "host/StateBlock.h"

#include <windows.h>

namespace {

// Mirrors the first two fields of every state block, such as ExportState, which must begin with
// them in this order.
struct StateBlockHead {
    int16_t* resultField;
    host::ExportRecord* hostRecord;
};

void* Lock(host::HandleProcs* procs, intptr_t handle) {
    if (HandleProcsUsable(procs)) return procs->lockProc(reinterpret_cast<host::Handle>(handle), 1);
    return GlobalLock(reinterpret_cast<HGLOBAL>(handle));
}

intptr_t New(host::HandleProcs* procs, size_t size) {
    if (HandleProcsUsable(procs)) return reinterpret_cast<intptr_t>(procs->newProc(static_cast<int32_t>(size)));
    return reinterpret_cast<intptr_t>(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
}

void Dispose(host::HandleProcs* procs, intptr_t handle) {
    if (HandleProcsUsable(procs)) {
        procs->disposeProc(reinterpret_cast<host::Handle>(handle));
    } else {
        GlobalFree(reinterpret_cast<HGLOBAL>(handle));
    }
}

}  // namespace

bool HandleProcsUsable(const host::HandleProcs* procs) {
    // Lock and unlock are checked too: a host that leaves them out cannot hold a block.
    return procs != nullptr && procs->handleProcsVersion == host::kHandleProcsVersion &&
           procs->numHandleProcs >= host::kHandleProcsCount && procs->newProc != nullptr &&
           procs->disposeProc != nullptr && procs->getSizeProc != nullptr && procs->setSizeProc != nullptr &&
           procs->lockProc != nullptr && procs->unlockProc != nullptr;
}

void* AllocateOrLockState(int16_t* result, host::ExportRecord* record, host::HandleProcs* procs,
                          size_t size, intptr_t* data, StateInitializer init) {
    // An existing block keeps its contents; only the head is refreshed, because the result pointer
    // and the record can differ from call to call.
    if (*data != 0) {
        auto* head = static_cast<StateBlockHead*>(Lock(procs, *data));
        if (head == nullptr) return nullptr;
        head->resultField = result;
        head->hostRecord = record;
        *result = 0;
        return head;
    }

    const intptr_t handle = New(procs, size);
    if (handle == 0) return nullptr;
    auto* head = static_cast<StateBlockHead*>(Lock(procs, handle));
    if (head == nullptr) {
        Dispose(procs, handle);
        return nullptr;
    }
    head->resultField = result;
    head->hostRecord = record;
    *result = 0;
    // init runs after the head is set, so it may write through resultField; the handle is stored
    // only afterwards, so any earlier failure leaves *data at 0.
    init(head);
    *data = handle;
    return head;
}

void UnlockState(host::HandleProcs* procs, intptr_t* data) {
    // An empty slot means no block was acquired, so there is nothing to unlock.
    if (*data == 0) return;
    if (HandleProcsUsable(procs)) {
        procs->unlockProc(reinterpret_cast<host::Handle>(*data));
    } else {
        GlobalUnlock(reinterpret_cast<HGLOBAL>(*data));
    }
}
