// Allocate-or-lock of the plug-in's state block in the host's data slot, and its
// unlock. Blocks come from the host's handle procedures when they are usable and
// from movable, zero-filled system global memory otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/HostInterface.h"

using StateInitializer = void (*)(void* block);

// True when the host's handle procedures can carry the state block.
bool HandleProcsUsable(const host::HandleProcs* procs);

// Returns the locked block, or null. The block begins with the result pointer and
// the host record, which are set on every successful call; *result becomes 0 then.
// A new block runs init once and is stored in *data; one that cannot be locked is
// disposed of again and the slot stays empty.
void* AllocateOrLockState(int16_t* result, host::ExportRecord* record, host::HandleProcs* procs,
                          size_t size, intptr_t* data, StateInitializer init);

// Unlocks the block held in *data, if any.
void UnlockState(host::HandleProcs* procs, intptr_t* data);
