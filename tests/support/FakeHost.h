// An in-process host for the tests: it owns an export record, a data slot and an
// image, offers handle procedures with failure switches, and serves and records
// every callback the plug-in makes, as the host would. What its callbacks allocate
// is the host's and stays out of the plug-in's allocation count (AllocationCounter.h).
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/ChunkRequest.h"
#include "host/HostInterface.h"
#include "support/HostRecord.h"

namespace test {

enum class HandleMode {
    Usable,         // the procedures work
    Missing,        // no procedures: the plug-in falls back to global memory
    WrongVersion,   // version 2: unusable, global memory
    TooFewEntries,  // count 7: unusable, global memory
    LockMissing,    // no lock procedure: unusable, global memory
    UnlockMissing,  // no unlock procedure: unusable, global memory
    LockFails,      // lock answers null
    NewFails,       // new answers null
};

class FakeHost {
public:
    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // Calls PluginMain with this host's record, data slot and result; returns the result.
    // After every call the record must differ from what the host handed over only in
    // the fields a module may write (and the host's own answers to its requests):
    // anything else fails the test.
    int16_t Call(int16_t selector);
    // The same with a record and a result of the caller's, as a host that moves them
    // between calls hands them; the callbacks still serve this host's record.
    int16_t CallWith(int16_t selector, host::ExportRecord& otherRecord, int16_t& otherResult);
    // Prepare, Start, Finish; returns the first non-zero result, or 0.
    int16_t Export();

    // An image of the given mode; samples are bytesPerSample wide (from depth),
    // planes interleaved per pixel, rows top to bottom. Starts zero-filled.
    void SetImage(const test::ImageShape& shape);
    void SetImage(int16_t mode, int16_t depth, int16_t planes, int32_t rows, int32_t columns) {
        SetImage(test::ImageShape{mode, depth, planes, rows, columns});
    }
    void SetSample(int32_t row, int32_t column, int plane, double value);
    void SetDocumentName(const std::string& name);
    void SetHandleMode(HandleMode mode);

    // Answers the advance-state callback as a host does; refusals answer -1.
    int16_t ServeRequest();

    // The state block in the data slot, read while it is not locked by the plug-in.
    template <typename T>
    T StateBlock() const;

    host::PluginMainProc entry;  // this process's PluginMain unless a test loads a built module
    host::ExportRecord record;  // filled as a host fills it, poison where it does not
    host::PlatformData platform{};
    host::HandleProcs procs{};
    intptr_t data = 0;
    int16_t result = 0;

    // The image the host holds.
    std::vector<uint8_t> image;
    int bytesPerSample = 1;

    // Switches.
    HandleMode handleMode = HandleMode::Usable;
    int32_t cancelAtRow = -1;                             // abort answers 1 once a request reaches this row
    std::function<int16_t(const ChunkRequest&)> advance;  // replaces ServeRequest when set
    std::function<void()> onUnlock;                       // runs once at the next unlock, then is cleared

    // What the plug-in did.
    std::vector<ChunkRequest> requests;
    std::vector<std::pair<int32_t, int32_t>> progress;
    int abortCalls = 0;
    int refusedRequests = 0;
    int newCalls = 0;
    int lockCalls = 0;
    int unlockCalls = 0;
    int disposeCalls = 0;
    int liveHandles = 0;
    int lockedHandles = 0;

private:
    std::vector<uint8_t> served_;  // the buffer handed out for the last request
};

// Bytes of the block held in the data slot (host handle or system global memory).
const uint8_t* StateBlockBytes(const FakeHost& host);

template <typename T>
T FakeHost::StateBlock() const {
    T block;
    std::memcpy(&block, StateBlockBytes(*this), sizeof block);
    return block;
}

// The host currently serving callbacks.
FakeHost& CurrentHost();

}  // namespace test
